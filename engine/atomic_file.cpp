/*
 * Carries a file from Open through Write to Commit, with two members as its state: m_file is set
 * while the stream is open, and m_tempPath while there is a temporary file to remove. Discard
 * relies on both, and can therefore run after any step.
 */
#include "engine/atomic_file.h"

#include <atomic>
#include <chrono>
#include <utility>

namespace {

// A name beside the target that no other writer of this or another process picks at the same time.
std::string TemporaryNameFor(const std::string& target, int attempt) {
    // The counter separates writers of this process even within one clock tick; a clash with
    // another process is left to the exclusive open.
    static std::atomic<unsigned> counter{0};
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return target + ".tmp-" + std::to_string(now & 0xFFFFFF) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string targetPath) : m_targetPath(std::move(targetPath)) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open() {
    for (int attempt = 0; attempt < 16 && m_file == nullptr; ++attempt) {
        m_tempPath = TemporaryNameFor(m_targetPath, attempt);
        m_file = std::fopen(m_tempPath.c_str(), "wbx");  // exclusive: never reuse a stranger's file
    }
    // The last name tried may belong to another writer's file, which Discard must not remove.
    if (m_file == nullptr) m_tempPath.clear();
    m_failed = m_file == nullptr;
    return m_file != nullptr;
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (m_file == nullptr || m_failed || size == 0) return;
    if (std::fwrite(data, 1, size, m_file) != size) m_failed = true;
}

bool AtomicFileWriter::Commit() {
    if (m_file == nullptr) return false;
    if (std::fflush(m_file) != 0) m_failed = true;
    // Runs even after a failed flush, since fclose gives up the stream either way. Clearing m_file
    // then keeps Discard from closing it twice.
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
    if (!m_failed && std::rename(m_tempPath.c_str(), m_targetPath.c_str()) == 0) {
        m_tempPath.clear();
        return true;
    }
    Discard();
    return false;
}

void AtomicFileWriter::Discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_tempPath.empty()) {
        std::remove(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
