/*
 * Checks how SetInheritSource records where a block or character inherits from: kind, index, flags
 * and the name of the palette entry. The fixture builds two palettes and makes them the global
 * record context for the length of a test. The context found before is put back afterwards, so
 * other tests never see these palettes.
 */
#include "data/StageServices.h"

#include "data/EdPalette.h"

#include <gtest/gtest.h>

namespace {

// A common palette of 3 block entries and a stage palette of 2, as the
// record context shows them.
class SetInheritSourceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Common.m_Block.resize(3);
        m_Common.m_Block[2].m_strName = "common 2";
        m_Stage.m_Block.resize(2);
        m_Stage.m_Block[1].m_strName = "stage 1";
        cRecordContext ctx;
        ctx.Common = m_Common.Entries();
        ctx.Stage = m_Stage.Entries();
        RecordContext() = ctx;
    }
    void TearDown() override { RecordContext() = m_Saved; }

    cRecordContext m_Saved = RecordContext();
    cEdPalette m_Common, m_Stage;
};

TEST_F(SetInheritSourceTest, SourceIndexAgainstItsPalette)
{
    // An index is good from 0 to its palette's size less one: 3 common entries accept 2 and refuse
    // 3. Source 0 has no palette to check against, so 9 passes.
    struct Case {
        int source;
        int16_t index;
        bool valid;
        const char* name;
    } cases[] = {
        {1, 2, true, "common 2"}, {1, 3, false, ""}, {2, 1, true, "stage 1"}, {2, 2, false, ""},
        {2, -1, false, ""},       {0, 9, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << "/" << c.index);
        cEdBlock b;
        b.m_nGraphic = 1;
        // Filled with 1 so that flags left over from before show up: a good source must replace
        // them, a refused one clear them.
        b.m_bbInherit.Fill(1);
        cVector<int8_t> flags(11, 0);
        flags[0] = 1; // the name
        SetInheritSource(&b, 0, c.source, c.index, flags);
        EXPECT_EQ(b.m_nInheritKind, c.valid ? c.source : 0);
        EXPECT_EQ(b.m_nInheritIndex, c.valid ? c.index : 0);
        EXPECT_EQ(b.m_bbInherit[0], c.valid ? 1 : 0);
        EXPECT_EQ(b.m_bbInherit[1], 0);
        EXPECT_EQ(b.m_strName, c.name);
    }
}

TEST_F(SetInheritSourceTest, FlagsOfAnotherLengthAreTakenAsTheyAre)
{
    cEdChara c;
    SetInheritSource(&c, 1, 0, 0, cVector<int8_t>(5, 1));
    EXPECT_EQ(c.m_bbInherit.size(), 5u);
}

} // namespace
