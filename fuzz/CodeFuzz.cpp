// Fuzzes the code command's expression language: each input is one line,
// checked by the editor's checker and run by the game's evaluator for a
// character with a target and player 1. Neither may crash, hang or read
// past a store; a line the checker accepts fails in the game only for a
// value known at play time (a divisor that is 0 there), never for its text;
// the stores keep their sizes and the values stored their ranges.
#include "common/MessageBox.h"
#include "data/CodeTables.h"
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "editor/flow/CodeCheck.h"
#include "game/core/GameRand.h"
#include "game/objects/Code.h"
#include "game/objects/ComChara.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"
#include "tests/support/FuzzSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

RecBytes Line(const std::string& text) { return RecBytes(text.begin(), text.end()); }

// The play scene, the character running the line, its target and player 1.
struct sField {
    cScenePlay scene;
    cComChara chara, target;
    std::vector<std::string> boxes;

    sField()
    {
        g_PlayStage.SetHitLevel(10);
        g_lpScenePlay = &scene;
        Player.assign(1, cPlayer());
        Player[0].m_vVar.Reset(cChara::kVars);
        for (cComChara* c : {&chara, &target}) {
            c->m_nSide = 1;
            c->m_vVar.Reset(cChara::kVars);
            c->m_Data.m_nHP = 1000;
            c->m_Data.m_nSP = 100;
        }
        SysSetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    // Every input starts from the same numbers.
    void Reset()
    {
        Progress.m_vCommonVal.assign(cProgress::kCommonValCount, 0);
        scene.m_vStageVar.assign(cScenePlay::kStageVars, 0);
        Progress.m_nLife = 3;
        Progress.m_nScore = 0;
        for (cComChara* c : {&chara, &target}) {
            c->m_nHp = 500;
            c->m_nSp = 50;
            c->m_vVar.Reset(cChara::kVars);
        }
        chara.m_lpTarget = &target;
        GameSrand(1);
        ResetCodeErrorBoxes();
        boxes.clear();
    }
};

sField* g_lpField = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInit(argc, argv,
             {Line("hp = hp + rand(1,10) * 2"), Line("C5 = rand(0,5)"), Line("my.hp = pl.mhp * 2 - tg.v3"),
              Line("S255 = C1 % 3"), Line("C1 = (1 + (2 * (3 - (4))))"), Line("sys.time = tg.v3 / sys.score"),
              Line("v8 = sys.scrlx + sys.scrly - sys.life"), Line("C0 = S256"), Line("tg.sight = -C255 * (5 / 0)")});
    g_lpField = new sField();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sField& f = *g_lpField;
    f.Reset();
    std::string text(reinterpret_cast<const char*>(data), size);
    const bool accepted = CheckCode(text, &f.chara);
    Require(accepted == f.boxes.empty());

    f.boxes.clear();
    const int ran = RunCode(text, &f.chara);
    Require(ran == 0 || ran == 1);
    Require((ran == 1) == f.boxes.empty() || !accepted);
    if (accepted)
        for (const std::string& box : f.boxes)
            Require(box.rfind("0除算が行われました！", 0) == 0);
    Require(Progress.m_vCommonVal.size() == size_t(kCodeVarCount));
    Require(f.scene.m_vStageVar.size() == size_t(kCodeVarCount));
    // The values an assignment stores stay within their ranges.
    for (int32_t v : Progress.m_vCommonVal)
        Require(v >= -999999 && v <= 999999);
    return 0;
}
