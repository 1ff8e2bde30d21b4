/*
 * Holds a text and its style, and lays it out only when someone asks. The setters here mark the
 * layout dirty; textInfo rebuilds it through TextLayout and keeps the result until a setter runs
 * or the rectangle changes. Parsing happens apart from layout, in SetText, so a new size or colour
 * reuses the parsed text.
 */
#include "engine/text/PlainText.h"

#include <cmath>

#include "engine/math/Color32.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRect.h"

namespace engine {

PlainText::PlainText() : font_(FontRegistry::Default()) {}

// The cached layout is not copied: dirty_ starts true, so the copy lays itself out at its first
// textInfo call.
PlainText::PlainText(const PlainText& other)
    : Component(other),
      text_(other.text_),
      font_(other.font_),
      fontSize_(other.fontSize_),
      fontStyle_(other.fontStyle_),
      alignment_(other.alignment_),
      horizontalOverflow_(other.horizontalOverflow_),
      verticalOverflow_(other.verticalOverflow_),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      layoutSize_(other.layoutSize_),
      pivot_(other.pivot_),
      parsed_(other.parsed_) {}

void PlainText::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    RichTextParser::Parse(text_, false, parsed_);
    Changed();
}

void PlainText::SetFont(std::shared_ptr<Font> font) {
    font_ = font ? std::move(font) : FontRegistry::Default();
    Changed();
}

void PlainText::SetFontSize(int size) {
    fontSize_ = size < 0 ? 0 : size;
    Changed();
}

void PlainText::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    Changed();
}

void PlainText::SetAlignment(TextAnchor anchor) {
    // An anchor past 8, such as a cast 9, becomes MiddleCenter.
    alignment_ = static_cast<int>(anchor) <= 8 ? anchor : TextAnchor::MiddleCenter;
    Changed();
}

void PlainText::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontalOverflow_ = mode;
    Changed();
}

void PlainText::SetVerticalOverflow(VerticalWrapMode mode) {
    verticalOverflow_ = mode;
    Changed();
}

void PlainText::SetColor(Color color) {
    color_ = color;
    Changed();
}

void PlainText::SetLayoutSize(Vec2 size) {
    // NaN, infinity and negatives become 0 per axis, so (-5, 20) is stored as (0, 20).
    layoutSize_ = {std::isfinite(size.x) && size.x > 0 ? size.x : 0.0f,
                   std::isfinite(size.y) && size.y > 0 ? size.y : 0.0f};
    Changed();
}

void PlainText::SetPivot(Vec2 pivot) {
    pivot_ = {std::isfinite(pivot.x) ? pivot.x : 0.5f, std::isfinite(pivot.y) ? pivot.y : 0.5f};
    Changed();
}

Rect PlainText::layoutRect() const { return TextRect(*this, layoutSize_, pivot_); }

const TextInfo& PlainText::textInfo() const {
    const Rect rect = layoutRect();
    // The rectangle is compared as well because a RectTransform can change it without any setter
    // here being called.
    if (!dirty_ && rect == laidOutRect_) return info_;
    TextLayoutSettings s;
    s.font = font_.get();
    s.fontSize = static_cast<float>(fontSize_);
    s.color = Color32(color_);
    s.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    s.alignment = AlignmentFromAnchor(static_cast<int>(alignment_));
    s.wordWrapping = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    s.overflow =
        verticalOverflow_ == VerticalWrapMode::Truncate ? TextOverflow::Truncate : TextOverflow::Overflow;
    s.rect = rect;
    // info_ is overwritten in place, so a reference returned earlier shows the new layout.
    TextLayout::Layout(parsed_, s, info_);
    laidOutRect_ = rect;
    dirty_ = false;
    return info_;
}

}  // namespace engine
