// Arithmetic the chart models and painters share on values that come from packets: every
// conversion of a floating value to an integer truncates towards zero as the formulas say,
// and saturates (NaN gives 0) instead of overflowing, so no packet can make it undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

inline int32_t clampToInt(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// A float that stays finite for a value read from a packet.
inline float finiteOr0(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
