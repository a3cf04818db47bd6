// The fuzz input as text, twice: read as UTF-8, and its bytes as UTF-16 units (to reach
// surrogates and units above 255).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Str.h"

template <class Run>
void forEachText(const uint8_t* data, size_t size, Run run) {
    run(plat::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    plat::WString units(size / 2, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2) units[i / 2] = char16_t(data[i] | (data[i + 1] << 8));
    run(units);
}
