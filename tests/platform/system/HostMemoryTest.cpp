#include "platform/system/HostMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Backing a block ahead of its writes changes none of its bytes, whatever
// its alignment and size, including while another thread fills it, and
// the block stays writable.
TEST(HostMemoryTest, PrefaultingABlockKeepsWhatItHolds)
{
    constexpr size_t kBytes = size_t(6) << 20;
    std::unique_ptr<uint8_t[]> block(new uint8_t[kBytes]);
    AdviseLargeBlock(block.get(), kBytes);
    // The first half written before, the second half while the block is
    // backed on another thread.
    constexpr size_t kStep = 997, kHalf = kBytes / 2 / kStep * kStep;
    for (size_t i = 0; i < kHalf; i += kStep)
        block[i] = static_cast<uint8_t>(i * 7 + 1);
    std::thread back([&] { PrefaultBlock(block.get() + 3, kBytes - 5); });
    for (size_t i = kHalf; i < kBytes; i += kStep)
        block[i] = static_cast<uint8_t>(i * 7 + 1);
    back.join();
    size_t wrong = 0;
    for (size_t i = 0; i < kBytes; i += kStep)
        wrong += block[i] != static_cast<uint8_t>(i * 7 + 1);
    EXPECT_EQ(wrong, 0u);
    std::memset(block.get(), 0x5a, kBytes);
    EXPECT_EQ(block[kBytes - 1], 0x5a);
    // Blocks smaller than a page, and none at all, are taken as they are.
    uint8_t small[100] = {9};
    PrefaultBlock(small + 1, 50);
    PrefaultBlock(small, 0);
    EXPECT_EQ(small[0], 9);
}

} // namespace
