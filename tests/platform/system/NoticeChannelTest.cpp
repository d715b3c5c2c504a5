#include "platform/system/NoticeChannel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kClass = "ZembrintokalNoticeTest";

TEST(NoticeChannelTest, FramesArriveInOrderWithTheirPayload)
{
    cNoticeReceiver rx;
    ASSERT_TRUE(rx.Listen(kClass));
    int32_t one = 1;
    ASSERT_TRUE(SysSendNotice(kClass, COPYDATA_TESTPLAY_START, &one, 4));
    ASSERT_TRUE(SysSendNotice(kClass, COPYDATA_TESTPLAY_END, &one, 4));
    std::vector<sNotice> got;
    for (int i = 0; i < 50 && got.size() < 2; ++i)
        for (sNotice& n : rx.Poll(100))
            got.push_back(n);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].dwData, COPYDATA_TESTPLAY_START);
    EXPECT_EQ(got[1].dwData, COPYDATA_TESTPLAY_END);
    ASSERT_EQ(got[0].data.size(), 4u);
    EXPECT_EQ(got[0].data, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST(NoticeChannelTest, NobodyListeningHasNoEffect)
{
    int32_t one = 1;
    EXPECT_FALSE(SysSendNotice("ZembrintokalNobodyListens", COPYDATA_TESTPLAY_START, &one, 4));
}

TEST(NoticeChannelTest, OnlyTheOwnerCanReachTheSocket)
{
    cNoticeReceiver rx;
    ASSERT_TRUE(rx.Listen(kClass));
    struct stat st;
    ASSERT_EQ(::stat(NoticeSocketPath(kClass).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(NoticeChannelTest, FramesFromAnotherUserAreIgnored)
{
    cNoticeReceiver rx;
    ASSERT_TRUE(rx.Listen(kClass));
    rx.SetAcceptedUid(::getuid() + 1);
    int32_t one = 1;
    ASSERT_TRUE(SysSendNotice(kClass, COPYDATA_TESTPLAY_END, &one, 4));
    EXPECT_TRUE(rx.Poll(200).empty());
}

TEST(NoticeChannelTest, AStaleSocketIsReplacedAndClosedOnRelease)
{
    {
        cNoticeReceiver first;
        ASSERT_TRUE(first.Listen(kClass));
        cNoticeReceiver second;
        ASSERT_TRUE(second.Listen(kClass));
        int32_t one = 1;
        EXPECT_TRUE(SysSendNotice(kClass, 1, &one, 4));
        EXPECT_EQ(second.Poll(500).size(), 1u);
    }
    EXPECT_NE(::access(NoticeSocketPath(kClass).c_str(), F_OK), 0);
}

} // namespace
