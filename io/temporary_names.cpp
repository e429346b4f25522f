/*
 * Builds names that carry the writer's process id and parses them back, so the two directions have
 * to change together. The parser accepts no more than the builder can produce, since an accepted
 * name makes a file a candidate for removal. Both rest on the prefix, suffix length and alphabet
 * below; altering one leaves files with earlier names unrecognised.
 */
#include "io/temporary_names.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <random>

namespace glyphoria {

namespace {

constexpr std::string_view kPrefix = ".glyphoria-";
constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Six characters that make a temporary name no other writer is likely to pick at the same time.
std::string RandomSuffix() {
    static std::atomic<std::uint64_t> counter{0};
    // Seeded once per thread; the counter, shifted into the upper 32 bits, helps to keep apart
    // threads that start in the same clock tick. A forked child inherits this state, but its own
    // process id still makes its names differ.
    thread_local std::mt19937_64 random(
        std::random_device{}() ^ static_cast<std::uint64_t>(getpid()) ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        counter.fetch_add(1) << 32);
    std::string suffix(kSuffixLength, 'X');
    for (char& c : suffix) c = kAlphabet[random() % kAlphabet.size()];
    return suffix;
}

bool IsSuffix(std::string_view text) {
    return text.size() == kSuffixLength && std::all_of(text.begin(), text.end(), [](char c) {
               return kAlphabet.find(c) != std::string_view::npos;
           });
}

}  // namespace

std::string TemporaryFileName() {
    std::string name(kPrefix);
    name.append(std::to_string(getpid())).append("-").append(RandomSuffix());
    return name;
}

std::optional<pid_t> TemporaryFileWriter(std::string_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    // The alphabet has no dash, so the first one ends the process id: ".glyphoria-4711-Ab3xYz"
    // splits into "4711" and "Ab3xYz".
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !IsSuffix(name.substr(dash + 1))) return std::nullopt;
    const std::string_view digits = name.substr(0, dash);
    // Digits only, no sign, no leading zero: exactly what TemporaryFileName writes.
    if (digits.empty() || digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Digits too many for pid_t come back as an error, not as a wrapped number that could name
    // some other process.
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace glyphoria
