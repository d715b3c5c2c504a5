// Fuzzes the replay file reader: truncated, bit-flipped and spliced replay
// files must load without crashing or hanging, and a replay that loads must
// play back within its vectors and end after exactly the frames its runs
// add up to.
#include "data/EdChara.h"
#include "data/EdStage.h"
#include "game/core/Replay.h"
#include "game/scenes/Progress.h"
#include "tests/support/FuzzSupport.h"

#include <cstring>

namespace {

// As the stage reader's harness: larger stages follow the same paths.
constexpr int32_t kFuzzMaxCells = 32;

int32_t StoredInt(const uint8_t* data, size_t size, size_t offset)
{
    int32_t v = 0;
    if (offset + 4 <= size)
        std::memcpy(&v, data + offset, 4);
    return v;
}

RecBytes SeedReplay(bool filled)
{
    cEdStage play, settings;
    play.m_Block.clear();
    play.m_Item.clear();
    play.m_Chara.clear();
    cEdChara hero;
    hero.m_nGraphic = 1;
    hero.m_nControl = 0;
    play.m_Chara.push_back(hero);
    cReplay r;
    r.Init();
    r.m_nSeed = 12345;
    for (int i = 0; filled && i < 40; ++i)
        r.Record(uint16_t(i / 7), uint16_t(i / 3 % 2));
    cProgress p;
    cFileBytes f(kDataVersion);
    play.SaveVariant(f.File(), settings);
    r.Save(f.File());
    p.Save(f.File());
    return f.Bytes();
}

[[noreturn]] void Fail()
{
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInit(argc, argv, {SeedReplay(false), SeedReplay(true)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (StoredInt(data, size, 8) > kFuzzMaxCells || StoredInt(data, size, 20) > kFuzzMaxCells)
        return 0;
    cEdStage play, settings;
    cProgress progress, spare;
    cReplay r;
    int ok = 0;
    {
        cRecordFile file(data, size, "fuzz-replay");
        if (!file)
            return 0;
        ok = r.LoadStream(file.get(), "fuzz.rpl4_441", play, settings, progress, spare);
    }
    if (!ok) {
        if (!r.IsEmpty())
            Fail();
        return 0;
    }
    if (r.m_vDir.size() != r.m_vDirRun.size() || r.m_vButton.size() != r.m_vButtonRun.size())
        Fail();
    long long dirFrames = 0, buttonFrames = 0;
    for (int32_t n : r.m_vDirRun)
        dirFrames += n;
    for (int32_t n : r.m_vButtonRun)
        buttonFrames += n;
    const long long frames = std::min(dirFrames, buttonFrames);
    // Long runs are played in part: the counting is the same all the way.
    const long long limit = std::min(frames, 100000LL);
    uint16_t d, b;
    for (long long i = 0; i < limit; ++i)
        if (r.Play(d, b) != 0)
            Fail();
    if (limit == frames && r.Play(d, b) != 1)
        Fail();
    return 0;
}
