// Rich-text layout of a 1,000-character text: parsing, and laying out (wrapping, alignment,
// quads) into storage that is reused from call to call, as a live text does.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/BuiltinFont.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/TextLayout.h"

namespace {

// About 1,000 shown characters with the tags the game writes: colours, sizes, sprites, strikes.
std::string ThousandCharacterText() {
    const std::string piece =
        "Cost: <color=red><s>120</s></color> <color=green>60</color>(3)<sprite=0> "
        "<size=40>Total</size> <br><color=#EDDF62>harvest the wheat before the rain comes. ";
    std::string text;
    engine::ParsedText probe;
    while (true) {
        // The whole text is parsed again for each piece, because tags take up characters without
        // being shown, so string length does not tell the element count.
        engine::RichTextParser::Parse(text + piece, true, probe);
        if (probe.elements.size() > 1000) break;
        text += piece;
    }
    // Top up with plain letters to exactly 1,000 elements.
    engine::RichTextParser::Parse(text, true, probe);
    // The loop ends with probe holding the piece that did not fit, hence the parse just before.
    // The count is then at most 1,000, so the unsigned subtraction cannot wrap: 960 elements get
    // 40 letters.
    text.append(1000 - probe.elements.size(), 'x');
    return text;
}

void BM_RichTextParse1000(benchmark::State& state) {
    const std::string text = ThousandCharacterText();
    engine::ParsedText parsed;
    for (auto _ : state) {
        engine::RichTextParser::Parse(text, true, parsed);
        benchmark::DoNotOptimize(parsed.elements.data());
    }
    // Each iteration counts as 1,000 items, so the items per second reported are characters per
    // second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RichTextParse1000);

void BM_RichTextLayout1000(benchmark::State& state) {
    const std::string text = ThousandCharacterText();
    engine::BuiltinFont font("Bench");
    // Parsed once outside the loop, so only the layout is timed.
    const engine::ParsedText parsed = engine::RichTextParser::Parse(text, true);
    engine::TextLayoutSettings settings;
    settings.font = &font;
    settings.fontSize = 24.0f;
    // A box 400 wide and 600 high, centred on the origin.
    settings.rect = engine::Rect(-200, -300, 400, 600);
    settings.alignment = engine::TextAlignment::Center;
    engine::TextInfo info;
    for (auto _ : state) {
        engine::TextLayout::Layout(parsed, settings, info);
        benchmark::DoNotOptimize(info.glyphs.data());
    }
    state.counters["glyphs"] = static_cast<double>(info.glyphCount());
    state.counters["lines"] = static_cast<double>(info.lineCount());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RichTextLayout1000);

void BM_RichTextAutoSizeLayout1000(benchmark::State& state) {
    const std::string text = ThousandCharacterText();
    engine::BuiltinFont font("Bench");
    const engine::ParsedText parsed = engine::RichTextParser::Parse(text, true);
    engine::TextLayoutSettings settings;
    settings.font = &font;
    // Turns on automatic sizing between 8 and 72 in place of a fixed size. The box is half as high
    // as in the fixed-size benchmark, and the fontSize counter reports the size the layout settled
    // on.
    settings.autoSize = {true, 8.0f, 72.0f};
    settings.rect = engine::Rect(-200, -150, 400, 300);
    engine::TextInfo info;
    for (auto _ : state) {
        engine::TextLayout::Layout(parsed, settings, info);
        benchmark::DoNotOptimize(info.glyphs.data());
    }
    state.counters["fontSize"] = info.fontSize;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RichTextAutoSizeLayout1000);

}  // namespace
