// Which pictures the page's browser decodes: every kind but the BMP files the engine reads
// itself. The library's door checks a picture's headers first and refuses it as the command
// line would; a picture it lets through is marked here, and the page decodes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace glyphoria {

// Clears the mark before a picture goes through the door.
void ForgetBrowserDecoding();
// Whether the last picture passed the header checks and waits for the browser's decoder.
bool LeftToBrowser();
// "PNG" for a PNG file's bytes, "picture" when they start like no known kind.
std::string PictureKindName(std::span<const std::uint8_t> bytes);

}  // namespace glyphoria
