#include "engine/memory_budget.h"

#include <algorithm>

namespace glyphoria {

MemoryBudget& MemoryBudget::Process() {
    static MemoryBudget budget;
    return budget;
}

void MemoryBudget::SetLimit(std::int64_t bytes) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_limit = std::max<std::int64_t>(bytes, 0);
    m_released.notify_all();
}

std::int64_t MemoryBudget::Limit() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_limit;
}

std::int64_t MemoryBudget::InUse() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_inUse;
}

std::int64_t MemoryBudget::Peak() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}

void MemoryBudget::ResetPeak() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_peak = m_inUse;
}

int MemoryBudget::Waiting() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting;
}

void MemoryBudget::Hold::GrowTo(std::int64_t bytes) {
    if (bytes <= m_bytes) return;
    MemoryBudget& budget = m_budget;
    std::unique_lock<std::mutex> lock(budget.m_mutex);
    const std::int64_t more = bytes - m_bytes;
    if (m_bytes == 0) {
        ++budget.m_waiting;
        budget.m_released.wait(
            lock, [&] { return budget.m_inUse == 0 || budget.m_inUse + more <= budget.m_limit; });
        --budget.m_waiting;
    }
    budget.m_inUse += more;
    budget.m_peak = std::max(budget.m_peak, budget.m_inUse);
    m_bytes = bytes;
}

void MemoryBudget::Hold::Release() {
    if (m_bytes == 0) return;
    MemoryBudget& budget = m_budget;
    const std::lock_guard<std::mutex> lock(budget.m_mutex);
    budget.m_inUse -= m_bytes;
    m_bytes = 0;
    budget.m_released.notify_all();
}

}  // namespace glyphoria
