#include "engine/cpu_quota.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace glyphoria {

namespace {

// A whole positive number, the text being nothing else.
bool ReadPositive(const std::string& text, long long& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && value > 0;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The path of this process's cgroup v2 group ("0::/user.slice/..." in /proc/self/cgroup).
std::string OwnGroup() {
    std::istringstream lines(FileText("/proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("0::", 0) == 0) return line.substr(3);
    }
    return {};
}

}  // namespace

int ProcessorsOfQuota(const std::string& quota, const std::string& period) {
    long long q = 0;
    long long p = 0;
    if (!ReadPositive(quota, q) || !ReadPositive(period, p)) return 0;
    const long long processors = (q + p - 1) / p;
    return processors > 1 << 20 ? 0 : static_cast<int>(processors);
}

int ProcessorsOfCpuMax(const std::string& cpuMax) {
    std::istringstream fields(cpuMax);
    std::string quota;
    std::string period;
    std::string extra;
    if (!(fields >> quota >> period) || (fields >> extra)) return 0;
    return ProcessorsOfQuota(quota, period);
}

int ProcessCpuQuota() {
    const std::string group = OwnGroup();
    if (!group.empty()) {
        const int limit = ProcessorsOfCpuMax(FileText("/sys/fs/cgroup" + group + "/cpu.max"));
        if (limit > 0) return limit;
    }
    const auto trimmed = [](std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    };
    return ProcessorsOfQuota(trimmed(FileText("/sys/fs/cgroup/cpu/cpu.cfs_quota_us")),
                             trimmed(FileText("/sys/fs/cgroup/cpu/cpu.cfs_period_us")));
}

}  // namespace glyphoria
