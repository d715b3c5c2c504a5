// Positions and sizes that come from project files may hold any 32-bit
// value. Arithmetic on them is done in 64 bits and its result brought into
// ±kFarPixels: a bound far past any stage, sheet or screen, small enough
// that the sums and differences of two such values still fit an int. Every
// value a real stage can hold passes through unchanged.
#pragma once

#include <algorithm>
#include <cstdint>

constexpr int32_t kFarPixels = 1 << 28;

inline int32_t FarClamp(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kFarPixels, kFarPixels));
}

// A pixel position held as a double, cut to whole pixels toward zero as a
// cast to int cuts it, and brought into ±kFarPixels first.
inline int32_t FarWhole(double v)
{
    return static_cast<int32_t>(std::clamp<double>(v, -kFarPixels, kFarPixels));
}
