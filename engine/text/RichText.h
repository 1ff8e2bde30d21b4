#pragma once
// The game's text: rich-text tags, a font with fallbacks, auto-size, alignment, wrapping and
// truncation, measured and laid out on demand, with per-character access for text effects.
// Under a RectTransform it lays out in that rect (canvas text); otherwise it is a world text:
// it lays out in its own size around its pivot, in world units, and draws in the world's
// sorting order like a sprite.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextInfo.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSpriteSheet.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

enum class FontWeight : std::uint16_t { Regular = 400, Bold = 700 };

class RichText : public Renderer, public UiGraphic {
public:
    RichText();
    RichText(const RichText& other);

    // ---- content and style ----
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    Color color() const { return color_; }
    void SetColor(Color color);
    const std::shared_ptr<Font>& font() const { return font_; }
    // nullptr means the registry's default font.
    void SetFont(std::shared_ptr<Font> font);
    // The size in use: after auto-size when that is on.
    float fontSize() const;
    // The size without auto-size (negative or NaN reads as 0).
    void SetFontSize(float size);
    bool enableAutoSizing() const { return autoSize_.enabled; }
    void SetEnableAutoSizing(bool enabled);
    float fontSizeMin() const { return autoSize_.min; }
    void SetFontSizeMin(float size);
    float fontSizeMax() const { return autoSize_.max; }
    void SetFontSizeMax(float size);
    FontWeight fontWeight() const { return weight_; }
    void SetFontWeight(FontWeight weight);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    HorizontalAlignment horizontalAlignment() const { return HorizontalPart(alignment_); }
    void SetHorizontalAlignment(HorizontalAlignment h);
    VerticalAlignment verticalAlignment() const { return VerticalPart(alignment_); }
    void SetVerticalAlignment(VerticalAlignment v);
    bool wordWrapping() const { return wordWrapping_; }
    void SetWordWrapping(bool wrap);
    TextOverflow overflowMode() const { return overflow_; }
    void SetOverflowMode(TextOverflow overflow);
    // Off: tags are shown as typed (player-typed names).
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    bool raycastTarget() const override { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    const std::shared_ptr<const TextSpriteSheet>& spriteSheet() const { return sprites_; }
    // nullptr means the default sheet.
    void SetSpriteSheet(std::shared_ptr<const TextSpriteSheet> sheet);

    // ---- the rect ----
    // A world text's size and pivot; ignored under a RectTransform, whose rect is used. Size 0
    // on an axis: no wrapping on x, and nothing to truncate against on y.
    Vec2 layoutSize() const { return layoutSize_; }
    void SetLayoutSize(Vec2 size);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    // The rect laid out in, local units, y up.
    Rect layoutRect() const;
    // True under a RectTransform (drawn by its canvas, not in the world's sorting order).
    bool isInCanvas() const;

    // ---- measuring ----
    // Lays out now (edits made to the vertices are dropped).
    void ForceLayout();
    // One line per paragraph, no wrapping.
    float preferredWidth() const;
    // Wrapped at the rect's width when wrapping is on.
    float preferredHeight() const;
    // The size any text would take in this text's font, size and weight, unconstrained.
    Vec2 PreferredSize(std::string_view text) const;
    // The lines shown, as laid out in the rect.
    float renderedWidth() const;
    float renderedHeight() const;

    // ---- characters and vertices ----
    // The layout, made when something changed. Edit its sub-mesh vertices and colours, then
    // UploadVertices() to have them drawn.
    TextInfo& textInfo();
    const TextInfo& textInfo() const;
    void UploadVertices();
    // What the back end draws: the layout's sub-meshes as last laid out or uploaded.
    const std::vector<TextSubMesh>& drawnSubMeshes() const;
    // Raised by every layout and upload (the back end rebuilds its buffers when it changes).
    std::uint64_t meshVersion() const;

    // Characters of the text no font of the chain has, each once; each is also logged once
    // per text as a warning.
    const std::vector<char32_t>& missingCharacters() const { return missing_; }

    Bounds bounds() const override;
    void OnActivated() override;

private:
    void Changed() { dirty_ = true; }
    void Reparse();
    void CheckCharacters();
    void EnsureLayout() const;
    TextLayoutSettings Settings() const;

    std::string text_;
    Color color_ = Color::white();
    std::shared_ptr<Font> font_;
    float fontSize_ = 36.0f;
    TextAutoSize autoSize_;
    FontWeight weight_ = FontWeight::Regular;
    TextAlignment alignment_ = TextAlignment::TopLeft;
    bool wordWrapping_ = true;
    TextOverflow overflow_ = TextOverflow::Overflow;
    bool richText_ = true;
    bool raycastTarget_ = true;
    std::shared_ptr<const TextSpriteSheet> sprites_;
    Vec2 layoutSize_ = Vec2::zero();
    Vec2 pivot_ = Vec2(0.5f, 0.5f);

    ParsedText parsed_;
    std::vector<char32_t> missing_;
    std::vector<char32_t> reported_;
    mutable bool dirty_ = true;
    mutable Rect laidOutRect_;
    mutable const Material* laidOutMaterial_ = nullptr;  // a new material re-lays out, as a new font does
    mutable TextInfo info_;
    mutable std::vector<TextSubMesh> drawn_;
    mutable std::uint64_t meshVersion_ = 0;
};

}  // namespace engine
