// Base64 with the standard alphabet and "=" padding, without line breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Str.h"

plat::WString base64Encode(const uint8_t* bytes, size_t length);
plat::WString base64Encode(std::string_view bytes);

// Decodes `text`. The result's size is the computed length: (text length / 4) x 3, less one
// for each of the text's last two characters that is "=" (never below 0). Characters
// outside the alphabet (also "=" and anything above 255) are skipped while a group of four
// is gathered; a group cut off by the end of the text decodes as if zero-filled, and bytes
// past what the text holds stay 0. Callers that need a terminated byte string take
// std::string(result.begin(), result.end()).c_str(), which also stops at the first 0 byte
// as the device's terminated buffer did.
std::vector<uint8_t> base64Decode(plat::WStringView text);
