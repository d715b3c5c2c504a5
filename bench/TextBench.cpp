// A 640 x 480 frame of text in each personality: the back buffer cleared,
// then 40 lines of 30 Japanese characters each drawn with the second game
// font (glyphs cached after the first frame). And the first drawing of a
// line whose glyphs are not cached yet.
#include "game/core/Font.h"
#include "platform/font/GlyphFont.h"
#include "platform/system/Text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct sMode {
    int bUseD3D, nDepth;
};
constexpr sMode kModes[] = {{1, 32}, {0, 8}, {0, 16}, {0, 32}};

// 40 lines of 30 characters: kana and kanji of menus and messages.
std::vector<std::string> Lines()
{
    const char* const rows[] = {
        "ゲームを始めますか？セーブする・やっぱりやめる漢字と仮名の字",
        "ステージ選択画面で決定ボタンを押すと次の世界へ進みます。。。",
        "体力が少なくなったら回復アイテムを探しましょう！残り時間は？",
        "敵を倒すと得点が入り一定の点数ごとに残り人数が増えますよ！。",
    };
    std::vector<std::string> out;
    for (int i = 0; i < 40; ++i)
        out.push_back(SJ(rows[i % 4]));
    return out;
}

class cTextScene {
public:
    explicit cTextScene(const sMode& m)
    {
        DDInit(m.bUseD3D, nullptr, 640, 480, m.nDepth, 0, 0, 1, 60, 0, nullptr, nullptr, 0);
        for (int i = 0; i < 256; ++i)
            g_PalLoaded[i] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
        m_Font.Create(g_FontInfo[1].szFace, 0, 15, 16, 16, 241, nullptr, 1, 240, nullptr);
        m_vLines = Lines();
    }
    ~cTextScene()
    {
        m_Font.Release();
        DDRelease();
    }
    void Frame()
    {
        DDFillRect(&g_sdBackBuffer, 0, 0, 640, 480, 3);
        for (size_t i = 0; i < m_vLines.size(); ++i)
            m_Font.Draw(&g_sdBackBuffer, 0, int(i) * 12, m_vLines[i].c_str());
    }
    cDDFont m_Font;
    std::vector<std::string> m_vLines;
};

void BM_TextFrame(benchmark::State& state)
{
    cTextScene scene(kModes[state.range(0)]);
    scene.Frame();
    for (auto _ : state)
        scene.Frame();
    state.counters["glyphs"] = double(scene.m_Font.Glyphs()->CachedGlyphs());
}
BENCHMARK(BM_TextFrame)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One line whose glyphs must all be rendered first.
void BM_TextLineUncached(benchmark::State& state)
{
    cTextScene scene(kModes[state.range(0)]);
    for (auto _ : state) {
        scene.m_Font.Glyphs()->DropCache();
        scene.m_Font.Draw(&g_sdBackBuffer, 0, 0, scene.m_vLines[1].c_str());
    }
}
BENCHMARK(BM_TextLineUncached)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
