// The sample's second stage played from its command line, headless: the
// flower on the ledge spits its seeds at the hero. The trace tells when a
// seed is fired and where the hero is; frames dumped while it flies show
// where it goes.
#include "common/BmpFile.h"
#include "tests/programs/game/Trace.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSpitSound = 16 + 8; // the sample's sound entry 8, the flower's spit
constexpr int kDeathSound = 9;     // a character dies
constexpr double kSeedSpeed = 3.0; // px a frame (speed 30)
constexpr double kPi = 3.14159265358979323846;

// Walk right from the first frame of play, three X shots kill the slime
// on the way, stop in front of the lava gap and stand there while the
// flower's first volleys come; then a jump whose top meets the next one.
const char* const kKeys = "81:39+,110:88+,111:88-,130:88+,131:88-,150:88+,151:88-,230:39-,470:90+,500:90-";

struct sPoint {
    double x = 0, y = 0;
};

double Length(sPoint a, sPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The angle between the ways from `from` to a and to b, in degrees.
double AngleBetween(sPoint from, sPoint a, sPoint b)
{
    const double ax = a.x - from.x, ay = a.y - from.y, bx = b.x - from.x, by = b.y - from.y;
    return std::abs(std::atan2(ax * by - ay * bx, ax * bx + ay * by)) * 180 / kPi;
}

// The centres of the groups of touching pixels of one colour.
std::vector<sPoint> Blobs(const cBmpImage& img, BMPRGB colour)
{
    std::vector<int> seen(size_t(img.m_nWidth) * size_t(img.m_nHeight), 0);
    std::vector<sPoint> out;
    for (int y0 = 0; y0 < img.m_nHeight; ++y0)
        for (int x0 = 0; x0 < img.m_nWidth; ++x0) {
            if (seen[size_t(y0) * size_t(img.m_nWidth) + size_t(x0)] || !(img.Color(x0, y0) == colour))
                continue;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[size_t(y0) * size_t(img.m_nWidth) + size_t(x0)] = 1;
            double sx = 0, sy = 0;
            size_t n = 0;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                sx += x;
                sy += y;
                ++n;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= img.m_nWidth || ny >= img.m_nHeight)
                            continue;
                        int& s = seen[size_t(ny) * size_t(img.m_nWidth) + size_t(nx)];
                        if (!s && img.Color(nx, ny) == colour) {
                            s = 1;
                            todo.push_back({nx, ny});
                        }
                    }
            }
            out.push_back({sx / double(n), sy / double(n)});
        }
    return out;
}

class AimedShotProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(TestSourceDir() + "/sample", m_Prj.Root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        m_Seed = SeedColour();
    }

    // The seed's body colour: the commonest colour of its picture (shot
    // graphic 2, the sheet's third row of 16 x 16 cells) after the key.
    static BMPRGB SeedColour()
    {
        cBmpImage sheet;
        EXPECT_EQ(ReadBmpFile("bmp/Shot.bmp", sheet), eBmpResult::Ok);
        if (sheet.m_nWidth < 16 || sheet.m_nHeight < 48)
            return {};
        const BMPRGB key = sheet.Color(0, 0);
        std::map<uint32_t, int> count;
        for (int y = 32; y < 48; ++y)
            for (int x = 0; x < 16; ++x) {
                const BMPRGB c = sheet.Color(x, y);
                if (!(c == key))
                    ++count[uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b];
            }
        uint32_t best = 0;
        int most = 0;
        for (auto [c, n] : count) {
            if (n > most)
                best = c, most = n;
        }
        BMPRGB out{};
        out.r = uint8_t(best >> 16);
        out.g = uint8_t(best >> 8);
        out.b = uint8_t(best);
        return out;
    }

    // Plays stage 2 with the key script for `frames` frames; with dump > 0
    // that frame is written and read back.
    std::vector<sTraceFrame> Play(int frames, int dump = 0, cBmpImage* img = nullptr)
    {
        std::filesystem::remove("trace.txt");
        std::filesystem::remove("frame.bmp");
        std::vector<std::string> env = {"ZMB_RAND_SEED=1", std::string("ZMB_KEY_SCRIPT=") + kKeys,
                                        "ZMB_TRACE=trace.txt", "ZMB_EXIT_AFTER_FRAMES=" + std::to_string(frames),
                                        "ZMB_MSGBOX_ANSWERS=ok"};
        if (dump)
            env.push_back("ZMB_DUMP_FRAME=" + std::to_string(dump) + ":frame.bmp");
        const int rc =
            RunProgram(ZMB_GAME_BINARY, {.env = env, .args = {"data\\stg4\\c02-1.stg4_441"}, .strStderr = "stderr.txt"});
        EXPECT_EQ(rc, 0) << ProgramTails("stderr.txt");
        if (img) {
            EXPECT_EQ(ReadBmpFile("frame.bmp", *img), eBmpResult::Ok) << "frame " << dump;
        }
        return ReadTrace("trace.txt");
    }

    // The seeds in the dumped frame `n` (each frame is played once).
    const std::vector<sPoint>& SeedsAt(int n)
    {
        auto it = m_Seeds.find(n);
        if (it == m_Seeds.end()) {
            cBmpImage img;
            Play(n + 1, n, &img);
            it = m_Seeds.emplace(n, Blobs(img, m_Seed)).first;
        }
        return it->second;
    }

    cTempProject m_Prj;
    BMPRGB m_Seed{};
    std::map<int, std::vector<sPoint>> m_Seeds;
};

// Where a seed is aimed on the screen: the middle of the hero's picture,
// 32 x 32, drawn 8 pixels left of and above his 16 x 24 box. The view
// follows him with the box's left edge at x 312 once he is past the
// stage's first 312 pixels; the stage is one screen high, so the view
// stays at the top of the field (320 pixels of margin on each axis).
sPoint HeroOnScreen(const sTraceFrame& f)
{
    EXPECT_GE(f.dX - 320, 312.0) << "the view follows the hero at frame " << f.nFrame;
    return {312 - 8 + 16, std::trunc(f.dY) - 320 - 8 + 16};
}

// The seed nearest to (or, with farthest, farthest from) a point.
sPoint Nearest(const std::vector<sPoint>& seeds, sPoint to, bool farthest = false)
{
    sPoint best = seeds.front();
    for (sPoint s : seeds)
        if (farthest ? Length(s, to) > Length(best, to) : Length(s, to) < Length(best, to))
            best = s;
    return best;
}

} // namespace

// The flower aims each seed once, when it is fired, at where the hero is
// then: standing on the ground the seeds go down to him, at the top of his
// jump nearly level; each flies at 3 px a frame toward that point.
TEST_F(AimedShotProgramTest, TheFlowersSeedsFlyAtTheHero)
{
    const std::vector<sTraceFrame> trace = Play(510);
    ASSERT_GE(trace.size(), 510u);
    ASSERT_EQ(trace[509].nFrame, 510) << "a line for every frame";
    int slimeDead = 0;
    std::vector<int> spits;
    for (const sTraceFrame& f : trace) {
        if (f.Has(kDeathSound) && !slimeDead)
            slimeDead = f.nFrame;
        if (f.Has(kSpitSound))
            spits.push_back(f.nFrame);
    }
    ASSERT_NE(slimeDead, 0) << "the hero's shots clear the way";
    EXPECT_LT(slimeDead, 230);
    for (int i = 279; i < 469; ++i) {
        ASSERT_TRUE(trace[size_t(i)].bPlayer) << "frame " << i + 1;
        EXPECT_EQ(trace[size_t(i)].dX, trace[279].dX) << "the hero stands still at frame " << i + 1;
        EXPECT_LT(std::abs(trace[size_t(i)].dY - trace[279].dY), 1.0) << "on the ground at frame " << i + 1;
    }
    const double ground = trace[279].dY;
    // The first seed fired at the standing hero, and the one fired nearest
    // to the top of the jump.
    int standing = 0, jumping = 0;
    for (int f : spits) {
        if (!standing && f > 280 && f < 469)
            standing = f;
        if (f > 470 && (!jumping || trace[size_t(f - 1)].dY < trace[size_t(jumping - 1)].dY))
            jumping = f;
    }
    ASSERT_NE(standing, 0) << "the flower spits while the hero stands in front of the gap";
    ASSERT_NE(jumping, 0) << "the flower spits while the hero jumps";
    ASSERT_LT(trace[size_t(jumping - 1)].dY, ground - 48) << "a volley meets the jump high up (frame " << jumping
                                                          << "); the key script's jump no longer does";

    struct sCase {
        const char* what;
        int fired, later;
    } cases[] = {{"standing", standing, standing + 4}, {"jumping", jumping, jumping + 4}, {"jumping", jumping, jumping + 40}};
    double angle[2] = {0, 0};
    for (size_t k = 0; k < std::size(cases); ++k) {
        const sCase& c = cases[k];
        SCOPED_TRACE(testing::Message() << c.what << ": fired at frame " << c.fired << ", seen at " << c.later);
        const sPoint hero = HeroOnScreen(trace[size_t(c.fired - 1)]);
        // Fired on the right, at the flower: the new seed is the one
        // farthest from the hero then, and the one nearest to where it set
        // out afterwards (no seed is fired in between, older ones are
        // further on).
        const std::vector<sPoint> first = SeedsAt(c.fired);
        ASSERT_FALSE(first.empty()) << "the seed shows where it is fired";
        const sPoint start = Nearest(first, hero, true);
        EXPECT_GT(start.x, hero.x + 150) << "it starts at the flower, far to the right of the hero";
        const std::vector<sPoint> then = SeedsAt(c.later);
        ASSERT_FALSE(then.empty()) << "the seed still flies";
        const sPoint seed = c.later - c.fired > 6 ? Nearest(then, hero) : Nearest(then, start);
        const double flown = double(c.later - c.fired) * kSeedSpeed;
        EXPECT_LT(AngleBetween(start, seed, hero), k == 2 ? 1.0 : 5.0)
            << "from (" << start.x << ", " << start.y << ") to (" << seed.x << ", " << seed.y
            << "), the hero at (" << hero.x << ", " << hero.y << ")";
        EXPECT_NEAR(Length(start, hero) - Length(seed, hero), flown, 3.0) << "it comes nearer by its flight";
        if (k < 2)
            angle[k] = std::atan2(hero.y - start.y, start.x - hero.x) * 180 / kPi;
    }
    // Down to the standing hero about 25 degrees, level with the jump's top
    // about 6: the aim follows him.
    EXPECT_GT(angle[0] - angle[1], 10.0) << angle[0] << " and " << angle[1] << " degrees below the level";
}
