#include "data/CalcPitch.h"

void CalcPitch(int n, int32_t& pitch, int32_t& shift)
{
    // The number of halvings of n - 1 before it reaches 0.
    shift = 0;
    for (long long m = static_cast<long long>(n) - 1; m > 0; m /= 2)
        ++shift;
    pitch = int32_t{1} << shift;
}
