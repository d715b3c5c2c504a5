// Commands run by the game player on stages made on a copy of the sample
// project: a key-waiting message driven by the key script, and frames of a
// message window, a picture and a character effect started by commands
// (kept as command-message.bmp, command-picture.bmp and
// command-chara-effect.bmp when ZMB_KEEP_SHOTS names a folder).
#include "common/BmpFile.h"
#include "data/EdCommand.h"
#include "data/EdDatabase.h"
#include "data/EffectCatalog.h"
#include "data/EdFlow.h"
#include "data/EdStage.h"
#include "platform/system/Text.h"
#include "tests/programs/game/Trace.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kKeyZ = 90;
constexpr int kSoundKey = 1, kSoundMessage = 11; // system sound slots in the trace

// The first frame at or after `from` that plays the slot; 0 when none.
int FirstSound(const std::vector<sTraceFrame>& frames, int slot, int from = 0)
{
    for (const sTraceFrame& f : frames)
        if (f.nFrame >= from && f.Has(slot))
            return f.nFrame;
    return 0;
}

cEdCommand Command(int kind, std::vector<int32_t> param, const std::string& textUtf8 = "")
{
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_Param = param;
    c.m_strText = SJ(textUtf8);
    return c;
}

// A flow of player 1 that runs its commands once, at the start of play,
// and then waits for good.
cEdFlow Once(std::vector<cEdCommand> commands)
{
    cEdFlow f;
    f.m_nTiming = 0;
    for (cEdCommand& c : commands)
        f.m_Command.push_back(c);
    cEdCommand wait;
    wait.m_nTime = 9999;
    f.m_Command.push_back(wait);
    return f;
}

class CommandProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(TestSourceDir() + "/sample", m_Prj.Root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // A 40 x 15 stage with a floor, player 1 standing on it with the
    // flows, no start images.
    static void WriteStage(const std::string& name, std::vector<cEdFlow> flows)
    {
        cEdStage s;
        s.Init();
        ASSERT_TRUE(s.SetSize(40, 15, false, false));
        for (int x = 0; x < 40; ++x) {
            cEdBlock& b = s.m_Block[s.CellIndex(x, 14)];
            b.m_nGraphic = 1;
            b.m_nBlockType = 1;
        }
        cEdChara& p = s.m_Chara[s.CellIndex(5, 13)];
        p.m_nGraphic = 1;
        p.m_nControl = 0;
        for (cEdFlow& f : flows)
            p.m_Flow.push_back(f);
        s.m_bShowStageImage = 0;
        s.m_bShowReady = 0;
        ASSERT_EQ(s.SaveFile("data\\stg4\\" + name), 1);
    }

    // Plays the stage for a number of frames; the trace's frames.
    std::vector<sTraceFrame> Play(const std::string& name, int frames, std::vector<std::string> env)
    {
        std::filesystem::remove("trace.txt");
        env.push_back("ZMB_TRACE=trace.txt");
        env.push_back("ZMB_EXIT_AFTER_FRAMES=" + std::to_string(frames));
        env.push_back("ZMB_MSGBOX_ANSWERS=ok");
        env.push_back("ZMB_RAND_SEED=1");
        EXPECT_EQ(RunProgram(ZMB_GAME_BINARY, {.env = env, .args = {"data\\stg4\\" + name}, .strStderr = "stderr.txt"}),
                  0)
            << ProgramTails("stderr.txt");
        return ReadTrace("trace.txt");
    }

    // Frame n of a play of the stage.
    cBmpImage Frame(const std::string& name, int n)
    {
        std::filesystem::remove("frame.bmp");
        Play(name, n + 2, {"ZMB_DUMP_FRAME=" + std::to_string(n) + ":frame.bmp"});
        cBmpImage img;
        EXPECT_EQ(ReadBmpFile("frame.bmp", img), eBmpResult::Ok);
        return img;
    }

    cTempProject m_Prj;
};

// Pixels of the rectangle that differ between two frames.
int Differs(const cBmpImage& a, const cBmpImage& b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += !(a.Color(x, y) == b.Color(x, y));
    return n;
}

void Keep(const cBmpImage& img, const char* name)
{
    if (const char* keep = std::getenv("ZMB_KEEP_SHOTS"))
        WriteBmpFile(std::string(keep) + "/" + name, img);
}

} // namespace

// A key-waiting message in the middle of the screen: the notification
// sound when it opens; a press during its first 10 frames does nothing,
// the first press after them closes it with the key sound.
TEST_F(CommandProgramTest, AKeyWaitingMessageClosesOnAPressAfterItsDelay)
{
    WriteStage("msg.stg4_441", {Once({Command(19, {0, 0, 0, 0, 0, 1, 0, 30, 1, 0}, "メッセージ")})});
    const std::vector<sTraceFrame> quiet = Play("msg.stg4_441", 120, {});
    const int opened = FirstSound(quiet, kSoundMessage);
    ASSERT_GT(opened, 0);
    EXPECT_EQ(FirstSound(quiet, kSoundKey), 0) << "without a press it stays";
    // Z on the 4th frame of the message, released, and again on its 14th.
    const std::string z = std::to_string(kKeyZ);
    const std::string keys = std::to_string(opened + 3) + ":" + z + "+," + std::to_string(opened + 4) + ":" + z +
                             "-," + std::to_string(opened + 13) + ":" + z + "+," + std::to_string(opened + 14) +
                             ":" + z + "-";
    const std::vector<sTraceFrame> pressed = Play("msg.stg4_441", 120, {"ZMB_KEY_SCRIPT=" + keys});
    EXPECT_EQ(FirstSound(pressed, kSoundMessage), opened);
    const int closed = FirstSound(pressed, kSoundKey);
    EXPECT_GE(closed, opened + 13) << "the early press was ignored";
    EXPECT_LE(closed, opened + 14);
}

TEST_F(CommandProgramTest, FramesOfMessagesPicturesAndCharacterEffects)
{
    constexpr int kFrame = 40;
    WriteStage("plain.stg4_441", {});
    // A message until the stage ends, above player 1.
    WriteStage("message.stg4_441", {Once({Command(19, {1, 0, 0, 0, -8, 1, 1, 30, 0, 0}, "コマンドのメッセージ")})});
    // Picture 1 of the sample in front, at the screen centre, until the
    // stage ends.
    WriteStage("picture.stg4_441", {Once({Command(31, {1, 0, 0, 0, 0, 0, 1, 100, 1, 10, 0})})});
    // Character effect 1 of the sample made a turning one ("回転A" with
    // its defaults), looping.
    {
        cEdDatabase db;
        ASSERT_TRUE(db.LoadAll());
        ChangeEffectType(db.m_CharaEffect[1], 7);
        ASSERT_TRUE(db.SaveAll());
    }
    WriteStage("effect.stg4_441", {Once({Command(29, {1, 0, 1})})});
    const cBmpImage plain = Frame("plain.stg4_441", kFrame);
    const cBmpImage message = Frame("message.stg4_441", kFrame);
    const cBmpImage picture = Frame("picture.stg4_441", kFrame);
    const cBmpImage effect = Frame("effect.stg4_441", kFrame);
    ASSERT_EQ(plain.m_nWidth, 640);
    ASSERT_EQ(message.m_nWidth, 640);
    ASSERT_EQ(picture.m_nWidth, 640);
    ASSERT_EQ(effect.m_nWidth, 640);
    EXPECT_GT(Differs(plain, message, 0, 60, 640, 420), 200) << "the window shows";
    EXPECT_GT(Differs(plain, picture, 160, 120, 320, 240), 1000) << "the picture shows in the middle";
    EXPECT_GT(Differs(plain, effect, 0, 60, 640, 420), 20) << "the character is drawn through its effect";
    EXPECT_EQ(Differs(plain, effect, 0, 60, 640, 100), 0) << "nothing else changes";
    Keep(message, "command-message.bmp");
    Keep(picture, "command-picture.bmp");
    Keep(effect, "command-chara-effect.bmp");
}
