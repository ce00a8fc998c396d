// Drawing one 40-character line of mixed Chinese and ASCII text through the
// engine's text renderer on the installed fonts, with and without the glyph
// cache, and measuring it (layout alone).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/TextPainter.h"
#include "platform/Font.h"

namespace {

// 17 Chinese characters and 23 ASCII ones (three of them spaces).
const std::string kLine = "玩家Player1出牌: 炸弹 3333, 得分x2 叫分加倍底牌银子9999两";

void DrawLine(benchmark::State& state, bool cached) {
    const int size = int(state.range(0));
    plat::Font::SetGlyphCacheEnabled(cached);
    Lumarex::TextPainter painter;
    Lumarex::TextStyle style{};
    style.size = size;
    style.weight = 400;
    style.wrap = 1;
    style.alpha = 255;
    painter.RestoreState(style);
    const int width = 40 * size;
    const int height = 2 * size;
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xFF);
    for (auto _ : state) {
        painter.DrawText({pixels.data(), width, height, width}, 0, 0, kLine);
        benchmark::DoNotOptimize(pixels.data());
        painter.RestoreState(style);
    }
    state.SetItemsProcessed(state.iterations() * 40);
    plat::Font::SetGlyphCacheEnabled(true);
}

void BM_DrawLineCached(benchmark::State& state) { DrawLine(state, true); }
void BM_DrawLineUncached(benchmark::State& state) { DrawLine(state, false); }

void BM_MeasureLine(benchmark::State& state) {
    Lumarex::TextPainter painter;
    Lumarex::TextStyle style{};
    style.size = int(state.range(0));
    style.weight = 400;
    style.wrap = 1;
    painter.RestoreState(style);
    for (auto _ : state) {
        benchmark::DoNotOptimize(painter.MeasureText(200, kLine));
    }
    state.SetItemsProcessed(state.iterations() * 40);
}

BENCHMARK(BM_DrawLineCached)->Arg(12)->Arg(16);
BENCHMARK(BM_DrawLineUncached)->Arg(12)->Arg(16);
BENCHMARK(BM_MeasureLine)->Arg(12)->Arg(16);

}  // namespace
