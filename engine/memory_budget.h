// The memory that pictures being decoded at once may take together, in the whole process: the
// pictures of a batch, the library's converters on many threads and the desktop program's
// workers share it. A decoder reserves what it declares it will hold (checked against the one
// picture's budget first) and gives it back once the picture is decoded and fitted; a picture
// that would go beyond what the others leave waits for them. Alone, a picture may have it all.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace glyphoria {

class MemoryBudget {
  public:
    // 768 MB: four pictures at the largest one picture may take to decode (192 MB).
    static constexpr std::int64_t kDefaultBytes = std::int64_t{768} << 20;

    explicit MemoryBudget(std::int64_t bytes = kDefaultBytes) : m_limit(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // The process's budget.
    static MemoryBudget& Process();

    // From the next reservation on.
    void SetLimit(std::int64_t bytes);
    std::int64_t Limit() const;
    // Reserved now; the most reserved at once so far; reservations waiting now.
    std::int64_t InUse() const;
    std::int64_t Peak() const;
    int Waiting() const;
    // Starts the peak anew from what is reserved now.
    void ResetPeak();

    // What one decoding holds, given back when it goes. Only the first reservation waits: a
    // hold that has some never waits to grow, so that no two decodings wait for each other.
    class Hold {
      public:
        explicit Hold(MemoryBudget& budget) : m_budget(budget) {}
        ~Hold() { Release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        // Holds `bytes` in all (never less than it holds).
        void GrowTo(std::int64_t bytes);
        void Release();
        std::int64_t Bytes() const { return m_bytes; }

      private:
        MemoryBudget& m_budget;
        std::int64_t m_bytes = 0;
    };

  private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::int64_t m_limit;
    std::int64_t m_inUse = 0;
    std::int64_t m_peak = 0;
    int m_waiting = 0;
};

}  // namespace glyphoria
