/*
 * Turns parsed elements into placed glyphs, lines and quads. Measure gives each element its
 * metrics at one base size, BreakLines cuts the elements into spans and MeasureLines sums up each
 * span; Layout then places them from the top down. Auto-size does not measure again: it searches
 * for one factor, by which the breaking width is divided and the results are multiplied. Spans and
 * line metrics live in a per-thread scratch that each breaking pass overwrites, so the pass at the
 * final width has to come last, right before placing. Elements, measures and glyphs share one
 * index.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Font.h"
#include "engine/text/TextSpriteSheet.h"

namespace engine {

namespace {

// One element measured at the layout's base size (auto-size scales all of it by one factor).
struct Measured {
    const Font* font = nullptr;  // the font that draws it; the primary for sprites and missing ones
    // In units of the font size: it is multiplied by the size, and by the auto-size factor, when
    // the box is placed.
    GlyphMetrics glyph;
    float size = 0.0f;
    float advance = 0.0f;
    float top = 0.0f;  // line box above the baseline
    float bottom = 0.0f;
    // Ascent and descent leave out the line gap that top and bottom include; geometry alignment
    // needs the difference.
    float ascent = 0.0f;
    float descent = 0.0f;
    float cap = 0.0f;
    bool drawable = false;  // has a visible shape
    bool whitespace = false;
    bool lineBreak = false;
    bool missing = false;
    bool breakBefore = false;
    bool breakAfter = false;
};

struct Span {
    int first = 0;
    int end = 0;  // exclusive
};

// Sums for one span at the base size; Layout multiplies them by the auto-size factor.
struct LineMetrics {
    float width = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float cap = 0.0f;
    int lastDrawn = -1;  // last element that is not white space or a break
    // White space before the last drawn element, which is what justified lines stretch.
    int innerSpaces = 0;
    bool endsParagraph = false;
};

struct Scratch {
    std::vector<Measured> measured;
    std::vector<Span> spans;
    std::vector<LineMetrics> metrics;
};

// One set of buffers per thread, reused so that repeated layouts need not allocate. Two layouts on
// one thread share it, so nothing may hold on to its contents across calls.
Scratch& TheScratch() {
    static thread_local Scratch s;
    return s;
}

// The no-break spaces 0xA0 and 0x202F count as white space here; Measure is what denies them a
// line break.
bool IsWhitespace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F;
}

bool IsControl(char32_t c) { return (c < 0x20 && c != U'\t') || c == 0x7F; }

// Scripts written without spaces: a line may break before or after any of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

void VerticalExtents(const Font& f, float size, Measured& m) {
    const FaceMetrics& face = f.Face();
    // The line gap is split evenly above and below. With ascent 0.8, descent 0.2 and line height
    // 1.2 the half gap is 0.1, so at size 10 top is 9 and bottom 3. A line height smaller than
    // ascent plus descent does not shrink the box.
    const float halfGap = std::max(0.0f, face.lineHeight - face.ascent - face.descent) * 0.5f;
    m.top = (face.ascent + halfGap) * size;
    m.bottom = (face.descent + halfGap) * size;
    m.ascent = face.ascent * size;
    m.descent = face.descent * size;
    m.cap = face.capHeight * size;
}

void Measure(const ParsedText& text, const Font& primary, float baseSize, bool allBold,
             std::vector<Measured>& out) {
    out.clear();
    // Every element gets exactly one entry, even those that draw nothing, because Layout uses the
    // same index for both lists.
    out.reserve(text.elements.size());
    for (const TextElement& e : text.elements) {
        Measured m;
        // A tagged size is taken at the base size too, so auto-size scales it along: with base 40
        // and factor 0.5, a tagged 20 is drawn at 10.
        m.size = e.size >= 0.0f ? e.size : baseSize;
        const FontStyle style = (allBold || e.bold) ? FontStyle::Bold : FontStyle::Normal;
        m.font = &primary;
        if (e.kind == TextElementKind::LineBreak) {
            m.lineBreak = true;
        } else if (e.kind == TextElementKind::Sprite) {
            const float descent = primary.Face().descent;
            // A square as large as the font size that stands on the descent line: with descent 0.2
            // and size 10 it reaches from 2 below the baseline to 8 above it.
            m.glyph = {1.0f, 0.0f, 1.0f, -descent, 1.0f - descent};
            m.advance = m.size;
            m.drawable = true;
            m.breakBefore = m.breakAfter = true;
        } else if (IsControl(e.character)) {
            // Nothing to draw and no room taken.
        } else if (IsWhitespace(e.character)) {
            m.whitespace = true;
            const Font* f = primary.FontFor(e.character);
            // A space the fonts lack, such as a wide one, takes the plain space's width instead of
            // showing the missing-glyph box. If there is no plain space either, the advance stays
            // 0.
            if (!f) f = primary.FontFor(U' ');
            if (f) {
                m.font = f;
                if (const GlyphMetrics* g =
                        f->Glyph(f->HasCharacter(e.character) ? e.character : U' ', style))
                    m.glyph = *g;
            }
            m.advance = m.glyph.advance * m.size;
            // Breaking after the space, not before it, leaves the space on the line that ends, so
            // the next line starts with its word.
            m.breakAfter = e.character != 0xA0 && e.character != 0x202F;  // no-break spaces hold
        } else {
            // Most characters are in the primary font: ask it first, the chain only when it lacks one.
            const GlyphMetrics* plain = primary.Glyph(e.character);
            const Font* f = plain ? &primary : primary.FontFor(e.character);
            if (f) {
                if (!plain) plain = f->Glyph(e.character);
                const GlyphMetrics* g = style == FontStyle::Normal ? plain : f->Glyph(e.character, style);
                m.font = f;
                // The regular metrics stand in when the font has no bold form of the character.
                m.glyph = g ? *g : *plain;
            } else {
                m.missing = true;
                m.glyph = primary.MissingGlyph();
            }
            m.advance = m.glyph.advance * m.size;
            // A missing character is drawable too: its box is drawn and takes up room.
            m.drawable = true;
            m.breakBefore = m.breakAfter = BreaksAnywhere(e.character);
        }
        // Uses the font that draws the element, so a tall fallback font can raise the line. Line
        // breaks get extents as well, which MeasureLines needs for empty lines.
        VerticalExtents(*m.font, m.size, m);
        out.push_back(m);
    }
}

// Tolerance for rounding, since widths are divided by the factor and multiplied back. For 100 it
// is 0.0011, enough for a text measured at its exact width not to wrap.
float Slack(float width) { return std::fabs(width) * 1e-5f + 1e-4f; }

// A rect with a NaN or infinite part lays out as an empty rect at the origin, so no glyph
// position is ever NaN.
Rect SaneRect(const Rect& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return Rect();
    return r;
}

// Greedy lines at the base size: break at white space (or anywhere in scripts without
// spaces), and inside a word only when the word alone is wider than the line.
void BreakLines(const std::vector<Measured>& ms, bool wrap, float maxWidth, std::vector<Span>& spans) {
    spans.clear();
    const int n = static_cast<int>(ms.size());
    // An empty text has no line at all, while any other text has at least one.
    if (n == 0) return;
    // lastBreak is the index where a new line could begin, or -1 when the current line has offered
    // none yet.
    int start = 0, lastBreak = -1;
    float pen = 0.0f;
    const float limit = maxWidth + Slack(maxWidth);
    for (int k = 0; k < n; ++k) {
        const Measured& m = ms[static_cast<std::size_t>(k)];
        if (m.lineBreak) {
            // The break belongs to the line it ends, so the spans cover all elements without gaps.
            spans.push_back({start, k + 1});
            start = k + 1, pen = 0.0f, lastBreak = -1;
            continue;
        }
        // White space never starts a new line; it hangs past the edge. Asking for k > start gives
        // every line at least one element, so even a tiny width moves forward.
        if (wrap && !m.whitespace && k > start && pen + m.advance > limit) {
            // With advances of 1 and a limit of 5, "ab cdef" overflows at index 5 and is cut at 3,
            // after the space. "abcdef" has no break point and is cut at 5 itself.
            const int cut = lastBreak > start ? lastBreak : k;
            spans.push_back({start, cut});
            start = cut, pen = 0.0f, lastBreak = -1;
            // The elements from the cut up to k were already passed, so their advances and break
            // points are counted again for the new line.
            for (int j = cut; j < k; ++j) {
                const Measured& mj = ms[static_cast<std::size_t>(j)];
                if (j > start && mj.breakBefore) lastBreak = j;
                pen += mj.advance;
                if (mj.breakAfter) lastBreak = j + 1;
            }
        }
        if (m.breakBefore && k > start) lastBreak = k;
        pen += m.advance;
        if (m.breakAfter) lastBreak = k + 1;
    }
    // Pushed even when empty: "a" followed by a break gives the spans 0-2 and 2-2, so a closing
    // line break shows as an empty last line.
    spans.push_back({start, n});
}

void MeasureLines(const std::vector<Measured>& ms, const std::vector<Span>& spans,
                  std::vector<LineMetrics>& out) {
    out.clear();
    for (std::size_t li = 0; li < spans.size(); ++li) {
        const Span& s = spans[li];
        LineMetrics lm;
        // An empty line takes its height from the break before it.
        const int from = s.end > s.first ? s.first : std::max(0, s.first - 1);
        const int to = s.end > s.first ? s.end : std::min(static_cast<int>(ms.size()), from + 1);
        float pen = 0.0f;
        for (int k = from; k < to; ++k) {
            const Measured& m = ms[static_cast<std::size_t>(k)];
            // Each extent is the largest on the line, so one big character or sprite sets the
            // height of the whole line.
            lm.top = std::max(lm.top, m.top);
            lm.bottom = std::max(lm.bottom, m.bottom);
            lm.ascent = std::max(lm.ascent, m.ascent);
            lm.descent = std::max(lm.descent, m.descent);
            lm.cap = std::max(lm.cap, m.cap);
        }
        for (int k = s.first; k < s.end; ++k) {
            const Measured& m = ms[static_cast<std::size_t>(k)];
            pen += m.advance;
            if (!m.whitespace && !m.lineBreak) {
                // Taken only at elements that are not white space, so trailing spaces do not
                // count: "ab" and two spaces with advances of 1 give width 2.
                lm.width = pen;
                lm.lastDrawn = k;
            }
        }
        for (int k = s.first; k < lm.lastDrawn; ++k)
            if (ms[static_cast<std::size_t>(k)].whitespace) ++lm.innerSpaces;
        lm.endsParagraph =
            li + 1 == spans.size() || (s.end > s.first && ms[static_cast<std::size_t>(s.end - 1)].lineBreak);
        out.push_back(lm);
    }
}

struct Extent {
    float width = 0.0f;
    float height = 0.0f;
};

Extent ExtentOf(const std::vector<LineMetrics>& lines) {
    Extent e;
    for (const LineMetrics& l : lines) {
        e.width = std::max(e.width, l.width);
        // Line boxes stack without extra spacing, since the line gap is already part of top and
        // bottom.
        e.height += l.top + l.bottom;
    }
    return e;
}

// The largest auto-size factor (in hundredths of a point) at which the text fits the rect.
float AutoSizeFactor(const std::vector<Measured>& ms, const TextLayoutSettings& st, float base, Scratch& sc) {
    const Rect rect = SaneRect(st.rect);
    const float w = rect.width, h = rect.height;
    // Without a rect area or a size there is nothing to fit, so the text keeps the base size.
    // Written as negated comparisons so that NaN ends up here as well.
    if (!(w > 0.0f) || !(h > 0.0f) || !(base > 0.0f)) return 1.0f;
    const bool wrap = st.wordWrapping;
    const auto fits = [&](int hundredths) {
        // 1800 hundredths with base 36 gives 0.5: a rect 100 wide is then broken at 200 base
        // units, and the resulting extent is halved before it is compared.
        const float f = static_cast<float>(hundredths) / 100.0f / base;
        BreakLines(ms, wrap, w / f, sc.spans);
        MeasureLines(ms, sc.spans, sc.metrics);
        const Extent e = ExtentOf(sc.metrics);
        return e.width * f <= w + Slack(w) && e.height * f <= h + Slack(h);
    };
    const float lo = std::min(st.autoSize.min, st.autoSize.max);
    int low = static_cast<int>(std::lround(std::max(0.0f, lo) * 100.0f));
    int high = static_cast<int>(std::lround(base * 100.0f));
    // At least a hundredth of a point, which keeps the factor above zero for the division by it.
    if (low < 1) low = 1;
    // The largest size is tried first, so a text that fits there needs a single pass.
    if (high <= low || fits(high)) return static_cast<float>(std::max(high, low)) / 100.0f / base;
    // fits(low) may fail too: the smallest size is then the answer.
    while (high - low > 1) {
        // high is known not to fit, and low either fits or is the minimum. Each turn halves the
        // gap until the two are neighbours: from 1000 and 3600 the first try is 2300.
        const int mid = low + (high - low) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid;
    }
    return static_cast<float>(low) / 100.0f / base;
}

Color32 GlyphColor(const TextElement& e, Color32 base, bool sprite) {
    // A sprite keeps its own colours, so only alpha is taken over. Everywhere the smaller alpha
    // wins, so fading the whole text also fades tagged parts: base alpha 128 with an opaque red
    // tag gives red at 128.
    if (sprite) return {255, 255, 255, e.hasColor ? std::min(e.color.a, base.a) : base.a};
    if (!e.hasColor) return base;
    return {e.color.r, e.color.g, e.color.b, std::min(e.color.a, base.a)};
}

TextSubMesh TakeSubMesh(TextInfo& out) {
    if (out.spareSubMeshes.empty()) return {};
    // The lists are empty but font and sprites still hold their former values, so the caller has
    // to set both.
    TextSubMesh m = std::move(out.spareSubMeshes.back());
    out.spareSubMeshes.pop_back();
    return m;
}

int SubMeshFor(TextInfo& out, const Font* font, bool sprites) {
    // Sprites share one sub-mesh whatever font they were measured with. An index is returned, not
    // a reference, because adding a sub-mesh can move the others.
    for (std::size_t i = 0; i < out.subMeshes.size(); ++i)
        if (out.subMeshes[i].sprites == sprites && (sprites || out.subMeshes[i].font == font))
            return static_cast<int>(i);
    out.subMeshes.push_back(TakeSubMesh(out));
    out.subMeshes.back().font = sprites ? nullptr : font;
    out.subMeshes.back().sprites = sprites;
    return static_cast<int>(out.subMeshes.size()) - 1;
}

}  // namespace

void TextLayout::Layout(const ParsedText& text, const TextLayoutSettings& st, TextInfo& out) {
    // Has to run before the first TakeSubMesh, as it is what fills the spare list. Without a font
    // the result stays empty.
    out.Clear();
    if (!st.font) return;
    const Font& primary = *st.font;
    Scratch& sc = TheScratch();

    // With auto-size on, the larger bound is the base and fontSize is not read; the search then
    // only scales down.
    const float base = st.autoSize.enabled ? std::max(st.autoSize.max, st.autoSize.min) : st.fontSize;
    Measure(text, primary, base, st.bold, sc.measured);
    const std::vector<Measured>& ms = sc.measured;
    // The primary font gets sub-mesh 0 even when no glyph uses it, so a layout with a font has at
    // least one.
    out.subMeshes.push_back(TakeSubMesh(out));
    out.subMeshes[0].font = &primary;
    out.subMeshes[0].sprites = false;

    const float f = st.autoSize.enabled ? AutoSizeFactor(ms, st, base, sc) : 1.0f;
    out.fontSize = base * f;

    // Preferred width: one line per paragraph.
    BreakLines(ms, false, 0.0f, sc.spans);
    MeasureLines(ms, sc.spans, sc.metrics);
    // Must be read now, because the next breaking pass overwrites the metrics.
    out.preferredWidth = ExtentOf(sc.metrics).width * f;

    const Rect rect = SaneRect(st.rect);
    // A rect without width turns wrapping off; otherwise every element would land on a line of its
    // own.
    const bool wrap = st.wordWrapping && rect.width > 0.0f;
    BreakLines(ms, wrap, f > 0.0f ? rect.width / f : 0.0f, sc.spans);
    MeasureLines(ms, sc.spans, sc.metrics);
    // Counts all lines, including those that truncation hides below.
    out.preferredHeight = ExtentOf(sc.metrics).height * f;

    // Lines shown: all, or with truncation those that fit below the first.
    const int lineCount = static_cast<int>(sc.spans.size());
    int shown = lineCount;
    if (st.overflow == TextOverflow::Truncate) {
        float used = 0.0f;
        const float limit = rect.height + Slack(rect.height);
        for (int i = 0; i < lineCount; ++i) {
            const LineMetrics& l = sc.metrics[static_cast<std::size_t>(i)];
            used += (l.top + l.bottom) * f;
            if (i > 0 && used > limit) {
                shown = i;
                break;
            }
        }
    }
    float shownHeight = 0.0f, shownWidth = 0.0f;
    for (int i = 0; i < shown; ++i) {
        const LineMetrics& l = sc.metrics[static_cast<std::size_t>(i)];
        shownHeight += (l.top + l.bottom) * f;
        shownWidth = std::max(shownWidth, l.width * f);
    }

    // Where the first line's top goes.
    const HorizontalAlignment ha = HorizontalPart(st.alignment);
    const VerticalAlignment va = VerticalPart(st.alignment);
    const float cy = rect.y + rect.height * 0.5f;
    // With y pointing up, this is the highest y of the text, and lines are placed downwards from
    // it.
    float blockTop = rect.yMax();
    if (shown > 0) {
        const LineMetrics& first = sc.metrics[0];
        const LineMetrics& last = sc.metrics[static_cast<std::size_t>(shown - 1)];
        switch (va) {
            case VerticalAlignment::Top:
                blockTop = rect.yMax();
                break;
            case VerticalAlignment::Middle:
                blockTop = cy + shownHeight * 0.5f;
                break;
            case VerticalAlignment::Bottom:
                blockTop = rect.y + shownHeight;
                break;
            case VerticalAlignment::Baseline:
                // The first baseline lies first.top below the block's top, so it lands exactly on
                // the centre.
                blockTop = cy + first.top * f;
                break;
            case VerticalAlignment::Capline:
                // Puts the baseline half a capital's height below the centre, so capitals reach
                // equally far above and below it.
                blockTop = cy - first.cap * f * 0.5f + first.top * f;
                break;
            case VerticalAlignment::Geometry: {
                // Offsets from the block's top to the first ascent and the last descent, leaving
                // out the outer half gaps. One line with top 9, ascent 8, bottom 3 and descent 2
                // gives -1 and -11, so the top goes 6 above the centre and the text spans 5 each
                // way.
                const float topOff = (-first.top + first.ascent) * f;
                const float bottomOff = -shownHeight + (last.bottom - last.descent) * f;
                blockTop = cy - (topOff + bottomOff) * 0.5f;
                break;
            }
            default:
                blockTop = cy + shownHeight * 0.5f;
                break;
        }
    }

    // Gathered in the loop below, because a stretched line is as wide as the rect, not as its
    // measured width.
    out.renderedWidth = 0.0f;
    out.renderedHeight = shownHeight;
    out.glyphs.reserve(ms.size());
    float lineTop = blockTop;
    // Truncated lines are walked too: they get glyphs and a line entry, so indices still match the
    // elements, but no quads.
    for (int li = 0; li < lineCount; ++li) {
        const Span& span = sc.spans[static_cast<std::size_t>(li)];
        const LineMetrics& lm = sc.metrics[static_cast<std::size_t>(li)];
        const bool lineShown = li < shown;
        const float lineWidth = lm.width * f;
        float spaceExtra = 0.0f;
        const bool stretch =
            (ha == HorizontalAlignment::Flush || (ha == HorizontalAlignment::Justified && !lm.endsParagraph));
        // 20 units left over and 4 inner spaces give 5 more per space. A line wider than the rect
        // is left alone, as its spaces would shrink.
        if (stretch && lm.innerSpaces > 0 && rect.width > lineWidth)
            spaceExtra = (rect.width - lineWidth) / static_cast<float>(lm.innerSpaces);
        float x0 = rect.x;
        switch (ha) {
            case HorizontalAlignment::Center:
            case HorizontalAlignment::Geometry:
                x0 = rect.x + (rect.width - lineWidth) * 0.5f;
                break;
            case HorizontalAlignment::Right:
                x0 = rect.xMax() - lineWidth;
                break;
            // Justified and flush lines start at the left as well; their stretched spaces carry
            // them to the right edge.
            default:
                x0 = rect.x;
                break;
        }
        TextLine line;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        line.glyphCount = span.end - span.first;
        line.width = spaceExtra > 0.0f ? rect.width : lineWidth;
        line.height = (lm.top + lm.bottom) * f;
        line.top = lineTop;
        line.baseline = lineTop - lm.top * f;
        line.visible = lineShown;
        if (lineShown) out.renderedWidth = std::max(out.renderedWidth, line.width);

        float pen = x0;
        for (int k = span.first; k < span.end; ++k) {
            const Measured& m = ms[static_cast<std::size_t>(k)];
            const TextElement& e = text.elements[static_cast<std::size_t>(k)];
            const bool sprite = e.kind == TextElementKind::Sprite;
            TextGlyph g;
            g.character = e.character;
            g.isSprite = sprite;
            g.missing = m.missing;
            g.bold = st.bold || e.bold;
            g.strikethrough = e.strikethrough;
            g.lineNumber = li;
            g.sourceIndex = e.sourceIndex;
            g.pointSize = m.size * f;
            g.origin = pen;
            g.baseline = line.baseline;
            g.advance = m.advance * f;
            g.color = GlyphColor(e, st.color, sprite);
            g.font = sprite ? nullptr : m.font;
            const float s = m.size * f;
            // The glyph's unit box scaled by the final size and moved to the pen: at size 20 and
            // factor 0.5, an xMin of 0.1 lies 1 unit right of the pen.
            g.bounds = Rect::MinMaxRect(pen + m.glyph.xMin * s, line.baseline + m.glyph.yMin * s,
                                        pen + m.glyph.xMax * s, line.baseline + m.glyph.yMax * s);
            if (sprite) {
                const TextSpriteRef& ref = text.sprites.at(static_cast<std::size_t>(e.sprite));
                std::string name = ref.name;
                // By index, the name comes from the sheet and stays empty when the sheet lacks it.
                // By name, the requested name is kept even if the lookup gives no index.
                if (ref.index >= 0) {
                    const std::string* known = st.sprites ? st.sprites->NameAt(ref.index) : nullptr;
                    g.spriteIndex = known ? ref.index : -1;
                    if (known) name = *known;
                } else {
                    g.spriteIndex = st.sprites ? st.sprites->IndexOf(ref.name) : -1;
                }
                g.spriteName = static_cast<int>(out.spriteNames.size());
                out.spriteNames.push_back(std::move(name));
            }
            if (m.missing && std::find(out.missingCharacters.begin(), out.missingCharacters.end(),
                                       e.character) == out.missingCharacters.end())
                out.missingCharacters.push_back(e.character);
            // A size of zero keeps the glyph's entry but draws no quad.
            g.visible = lineShown && m.drawable && s > 0.0f;
            if (g.visible) {
                const int mi = SubMeshFor(out, m.font, sprite);
                // Taken only after SubMeshFor, which may grow the list and so invalidate earlier
                // references.
                TextSubMesh& mesh = out.subMeshes[static_cast<std::size_t>(mi)];
                g.subMeshIndex = mi;
                g.vertexIndex = static_cast<int>(mesh.vertices.size());
                const Rect& b = g.bounds;
                mesh.vertices.push_back({b.xMin(), b.yMin(), 0.0f});
                mesh.vertices.push_back({b.xMin(), b.yMax(), 0.0f});
                mesh.vertices.push_back({b.xMax(), b.yMax(), 0.0f});
                mesh.vertices.push_back({b.xMax(), b.yMin(), 0.0f});
                for (int v = 0; v < 4; ++v) mesh.colors.push_back(g.color);
                // The glyph itself is appended further down, so the current count is the index it
                // will get.
                mesh.glyphs.push_back(static_cast<int>(out.glyphs.size()));
            }
            pen += g.advance;
            // The same condition as for innerSpaces, so the shares add up and the last drawn
            // element ends at the right edge. The glyph's own advance leaves the extra out.
            if (m.whitespace && k < lm.lastDrawn) pen += spaceExtra;
            out.glyphs.push_back(g);
        }

        // Strike-through: one bar per run of struck glyphs of one colour and size.
        if (lineShown) {
            int k = line.firstGlyph;
            const int end = line.firstGlyph + line.glyphCount;
            while (k < end) {
                const TextGlyph& g0 = out.glyphs[static_cast<std::size_t>(k)];
                if (!g0.strikethrough || g0.character == U'\n') {
                    ++k;
                    continue;
                }
                int last = -1, j = k;
                for (; j < end; ++j) {
                    const TextGlyph& gj = out.glyphs[static_cast<std::size_t>(j)];
                    if (!gj.strikethrough || gj.character == U'\n' || !(gj.color == g0.color) ||
                        gj.pointSize != g0.pointSize)
                        break;
                    if (gj.visible) last = j;
                }
                // last is the final visible glyph of the run: the bar stops there instead of
                // crossing trailing spaces, and a run of nothing but spaces gets none.
                if (last >= 0) {
                    const TextGlyph& gl = out.glyphs[static_cast<std::size_t>(last)];
                    // Taken from the primary font even for fallback glyphs, so bars of one size
                    // keep one height along the line. At size 50 the bar is 3 thick.
                    const float cap = primary.CapHeight(g0.pointSize);
                    const float y = line.baseline + cap * 0.5f;
                    out.strikethroughs.push_back(
                        {{g0.origin, y}, {gl.origin + gl.advance, y}, g0.pointSize * 0.06f, g0.color});
                }
                // j has passed at least the glyph at k, so the loop moves on, and a change of
                // colour or size starts the next bar here.
                k = j;
            }
        }
        out.lines.push_back(line);
        lineTop -= line.height;
    }
}

Vec2 TextLayout::PreferredSize(const ParsedText& text, const TextLayoutSettings& st) {
    if (!st.font) return {};
    Scratch& sc = TheScratch();
    // Measured at the plain font size, without auto-size, wrapping or the rect. It uses the same
    // scratch as Layout and overwrites it.
    Measure(text, *st.font, st.fontSize, st.bold, sc.measured);
    BreakLines(sc.measured, false, 0.0f, sc.spans);
    MeasureLines(sc.measured, sc.spans, sc.metrics);
    const Extent e = ExtentOf(sc.metrics);
    return {e.width, e.height};
}

}  // namespace engine
