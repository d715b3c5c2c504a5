// Hints to the host about large blocks of memory.
#pragma once

#include <cstddef>

// Asks the host to back a large block that has not been touched yet with
// large pages, so that filling it takes a few hundred faults instead of one
// per 4 KB page. Blocks smaller than a large page are left alone; a host
// that does not take the hint changes nothing.
void AdviseLargeBlock(void* p, size_t bytes);

// Backs a block with memory now, as its first writes would (pages allocated
// and cleared, in large pages where the block was advised so), without
// writing to it, so that it may run on another thread while the block is
// being filled. False where the host cannot; the block's first writes then
// fault it in as before.
bool PrefaultBlock(void* p, size_t bytes);
