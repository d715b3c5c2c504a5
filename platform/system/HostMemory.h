// Hints to the host about large blocks of memory.
#pragma once

#include <cstddef>

// Asks the host to back a large block that has not been touched yet with
// large pages, so that filling it takes a few hundred faults instead of one
// per 4 KB page. Blocks smaller than a large page are left alone; a host
// that does not take the hint changes nothing.
void AdviseLargeBlock(void* p, size_t bytes);
