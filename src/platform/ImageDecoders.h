// The per-format decoders behind plat::Image. Each fills `out` and returns an empty string,
// or returns the reason for refusing the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Gdi.h"

namespace plat::decode {

std::string png(const uint8_t* data, size_t size, Bitmap& out);
std::string jpeg(const uint8_t* data, size_t size, Bitmap& out);
std::string gif(const uint8_t* data, size_t size, Bitmap& out);
std::string bmp(const uint8_t* data, size_t size, Bitmap& out);

// The size check every decoder makes before allocating pixels; empty when acceptable.
std::string checkSize(long long width, long long height);

}  // namespace plat::decode
