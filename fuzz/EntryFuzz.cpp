// Fuzzes the reader of a character entry holding flows with conditions, key
// conditions and commands that own move and shot records and nested flows,
// then validates and writes what was read, as the programs do. A small
// database and palettes are the record context, so the index checks run.
#include "tests/support/FuzzSupport.h"

#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdDatabase.h"
#include "data/EdItem.h"
#include "data/RecordContext.h"

#include <cstdio>
#include <cstring>

namespace {

struct cFuzzWorld {
    cEdDatabase db;
    std::vector<cEdBlock> blocks = std::vector<cEdBlock>(2);
    std::vector<cEdChara> charas = std::vector<cEdChara>(3);
    std::vector<cEdItem> items = std::vector<cEdItem>(2);
    cFuzzWorld()
    {
        db.m_SwordType.resize(2);
        db.m_SwordType[1].m_SwordPos.resize(2);
        charas[1].m_nGraphic = 4;
        charas[1].m_Flow.resize(1);
        cRecordContext ctx;
        ctx.lpDatabase = &db;
        ctx.Common = {&blocks, &charas, &items};
        ctx.Stage = {&blocks, &charas, &items};
        RecordContext() = ctx;
    }
};

cFuzzWorld& World()
{
    static cFuzzWorld w;
    return w;
}

cEdCommand Cmd(int category, int kind)
{
    cEdCommand c;
    c.m_nCategory = static_cast<int8_t>(category);
    c.m_nKind = static_cast<int8_t>(kind);
    return c;
}

cEdChara SeedChara()
{
    cEdChara c;
    c.m_nGraphic = 3;
    c.m_nInheritKind = 1;
    c.m_nInheritIndex = 1;
    c.m_bbInherit[5] = 1;
    c.m_Cond.resize(1);
    cEdFlow f;
    f.m_Cond.resize(1);
    f.m_KeyCond.resize(1);
    cEdCommand move = Cmd(0, 2);
    NewShared(move.m_spMove);
    f.m_Command.push_back(move);
    cEdCommand sword = Cmd(0, 12);
    NewShared(sword.m_spShot);
    sword.m_spShot->m_nMoveType = 1;
    f.m_Command.push_back(sword);
    cEdCommand status = Cmd(0, 22);
    status.m_Param.assign(18, 3);
    status.m_strText = "text";
    f.m_Command.push_back(status);
    c.m_Flow.push_back(f);
    return c;
}

// The bytes as an item with a flow-change command: the same reader paths
// with nested flows.
cEdItem SeedItem()
{
    cEdItem i;
    i.m_nGraphic = 1;
    cEdCommand change = Cmd(1, 1);
    change.m_Flow.push_back(SeedChara().m_Flow[0]);
    i.m_Effect.push_back(change);
    return i;
}

// A seed: the record selector, then the record file with its version
// replaced (older versions run the migrations over the same bytes).
RecBytes Seed(uint8_t selector, const RecBytes& file, int32_t version)
{
    RecBytes b{selector};
    b.insert(b.end(), file.begin(), file.end());
    if (file.size() >= 4)
        std::memcpy(b.data() + 1, &version, 4);
    return b;
}

FILE* Sink()
{
    static FILE* fp = std::fopen("/dev/null", "wb");
    return fp;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    World();
    cEdChara c = SeedChara();
    cEdItem i = SeedItem();
    RecBytes chara = SaveBytes(c);
    RecBytes item = SaveBytes(i);
    FuzzInit(argc, argv,
             {Seed(0, chara, kDataVersion), Seed(0, chara, 100), Seed(1, item, kDataVersion), Seed(1, item, 210)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World();
    // The first byte picks the record so one corpus covers both.
    if (size == 0)
        return 0;
    RecBytes rest(data + 1, data + size);
    auto roundTrip = [&](auto& rec) {
        LoadBytes(rec, rest);
        rec.NormalizePaletteRefs();
        if (FILE* fp = Sink())
            rec.Save(fp);
        auto copy = rec;
        (void)(copy == rec);
    };
    if (data[0] & 1) {
        cEdItem item;
        roundTrip(item);
    } else {
        cEdChara chara;
        roundTrip(chara);
    }
    return 0;
}
