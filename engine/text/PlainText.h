#pragma once
// The plain text component: no tags, an anchor 0..8 for alignment, and overflow chosen per
// axis. Laid out with the same fonts and metrics as RichText.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/text/Font.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextInfo.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

enum class HorizontalWrapMode : std::uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : std::uint8_t { Truncate, Overflow };

class PlainText : public Component, public UiGraphic {
public:
    PlainText();
    PlainText(const PlainText& other);

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    const std::shared_ptr<Font>& font() const { return font_; }
    // nullptr means the registry's default font.
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return fontSize_; }
    // Negative reads as 0.
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    Color color() const { return color_; }
    void SetColor(Color color);
    bool raycastTarget() const override { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // As RichText: a world text's own size and pivot; a canvas text takes its RectTransform's rect.
    Vec2 layoutSize() const { return layoutSize_; }
    void SetLayoutSize(Vec2 size);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    Rect layoutRect() const;

    // The layout, made when something changed (for drawing).
    const TextInfo& textInfo() const;

private:
    void Changed() { dirty_ = true; }

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    Color color_ = Color::black();
    bool raycastTarget_ = true;
    Vec2 layoutSize_ = Vec2::zero();
    Vec2 pivot_ = Vec2(0.5f, 0.5f);

    ParsedText parsed_;
    mutable bool dirty_ = true;
    mutable Rect laidOutRect_;
    mutable TextInfo info_;
};

}  // namespace engine
