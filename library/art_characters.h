// The characters of the boards' double-byte encodings by their two bytes, and back: tables made
// once for the process from the codecs (common/gbk_codec, common/big5_codec), so that reading and
// writing art looks a character up instead of converting it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace glyphoria {

enum class DoubleByteSet { Gbk, Big5Uao };

// The character of lead byte `lead` and trail byte `trail`; 0 when the pair is none.
char32_t DoubleByteCharacter(DoubleByteSet set, std::uint8_t lead, std::uint8_t trail);

// Whether `byte` may start a double-byte character of the set.
bool IsLeadByte(DoubleByteSet set, std::uint8_t byte);

// The GBK bytes of `code`, a character GBK writes in two bytes; none when it has no such code.
std::optional<std::array<char, 2>> GbkPairOf(char32_t code);

// Every character GBK writes in two bytes, in the order of their codes.
const std::vector<char32_t>& GbkDoubleByteCharacters();

}  // namespace glyphoria
