/*
 * Checks that copies of a shared string use one block until a holder is changed, and that a holder
 * otherwise reads and compares like std::string. The first test takes several copies of one
 * original, changes each by a different route and then looks at the original again, so a write
 * into shared storage would show there. The second test covers conversion, comparison and the
 * sharing of many copies.
 */
#include "common/SharedString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A data member added beside the pointer would stop the build here.
static_assert(sizeof(cSharedString) == sizeof(void*));

// Every way of changing one holder leaves the holders it shared with as
// they were, for empty, short and long texts.
TEST(SharedString, ChangingOneHolderLeavesItsCopies)
{
    for (const std::string& text : {std::string(), std::string("a"), std::string(40, 'x')}) {
        SCOPED_TRACE(text.size());
        const cSharedString original = text;
        EXPECT_EQ(original, text);
        EXPECT_EQ(original.empty(), text.empty());
        EXPECT_STREQ(original.c_str(), text.c_str());

        cSharedString edited = original;
        EXPECT_EQ(edited.SharesWith(original), !text.empty()) << "an empty text holds no block";
        edited.Edit() += "+";
        cSharedString assigned = original;
        assigned = "other";
        cSharedString cleared = original;
        cleared.clear();
        cSharedString reassigned = original;
        reassigned.assign(text + "!");
        // Comes after the edit, the assignment, the clear and the reassignment, so a leak from one
        // of them is caught.
        EXPECT_EQ(original, text);
        EXPECT_EQ(edited, text + "+");
        EXPECT_EQ(assigned, "other");
        EXPECT_TRUE(cleared.empty());
        EXPECT_EQ(reassigned, text + "!");

        // Unlike std::string, whose moved-from content is unspecified, the source must be empty
        // afterwards.
        cSharedString moved = std::move(edited);
        EXPECT_EQ(moved, text + "+");
        EXPECT_TRUE(edited.empty());
    }
}

TEST(SharedString, ReadsAsAStringAndCompares)
{
    const cSharedString name = std::string("スライム");
    const std::string& view = name;
    EXPECT_EQ(view, "スライム");
    EXPECT_EQ(name + "A", "スライムA");
    EXPECT_TRUE(name == std::string("スライム"));
    EXPECT_FALSE(name != "スライム");
    EXPECT_TRUE(cSharedString("a") < cSharedString("b"));
    // Holders of equal texts compare equal whether or not they share.
    EXPECT_EQ(cSharedString("same"), cSharedString("same"));
    // The fill constructor copies name 1000 times; each copy must share its block rather than
    // duplicate the text.
    std::vector<cSharedString> copies(1000, name);
    for (const cSharedString& c : copies)
        ASSERT_TRUE(c.SharesWith(name));
}

} // namespace
