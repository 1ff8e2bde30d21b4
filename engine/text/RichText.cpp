/*
 * Keeps a text's content and style and turns them into drawable quads on demand. Setters store a
 * value and set a dirty flag; a new text or a switch of tag reading also parses again. Readers of
 * laid-out sizes, glyphs or vertices go through EnsureLayout, which does work only when the flag,
 * the rect or the material has changed. The result is held twice: info_ is the copy callers may
 * edit, drawn_ the copy handed to the renderer. An edit therefore shows only after UploadVertices,
 * and is lost if a setter causes a new layout first.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextRect.h"

namespace engine {

namespace {
// Zero stands for every unusable size, which keeps NaN, infinity and negatives out of the layout
// arithmetic: -3 gives 0, 12.5 stays 12.5.
float SaneSize(float size) { return std::isfinite(size) && size > 0.0f ? size : 0.0f; }

std::string CodePointText(char32_t c) {
    char buf[16];
    // At most eight hex digits, so with the prefix and the terminator 11 of the 16 bytes are used.
    // Shorter values are padded to four digits: 0xE9 gives U+00E9.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}
}  // namespace

RichText::RichText() : font_(FontRegistry::Default()), sprites_(TextSpriteSheet::Default()) {}

// The layout cache (info_, drawn_, the laid-out rect and material) is not copied: the new object
// starts dirty and lays out in its own rect on first use. The parsed elements are copied, which
// saves a parse, and so is reported_, so a copy does not log the same missing characters again.
RichText::RichText(const RichText& other)
    : Renderer(other),
      text_(other.text_),
      color_(other.color_),
      font_(other.font_),
      fontSize_(other.fontSize_),
      autoSize_(other.autoSize_),
      weight_(other.weight_),
      alignment_(other.alignment_),
      wordWrapping_(other.wordWrapping_),
      overflow_(other.overflow_),
      richText_(other.richText_),
      raycastTarget_(other.raycastTarget_),
      sprites_(other.sprites_),
      layoutSize_(other.layoutSize_),
      pivot_(other.pivot_),
      parsed_(other.parsed_),
      missing_(other.missing_),
      reported_(other.reported_) {}

void RichText::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Reparse();
}

void RichText::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void RichText::SetFont(std::shared_ptr<Font> font) {
    if (!font) font = FontRegistry::Default();
    if (font == font_) return;
    font_ = std::move(font);
    // Which characters are missing depends on the font, so that list is made again; the parsed
    // elements do not depend on it and are kept.
    CheckCharacters();
    Changed();
}

float RichText::fontSize() const {
    if (!autoSize_.enabled) return fontSize_;
    // With auto-size the size is a result of the layout, so reading it can trigger one.
    EnsureLayout();
    return info_.fontSize;
}

void RichText::SetFontSize(float size) {
    size = SaneSize(size);
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}

void RichText::SetEnableAutoSizing(bool enabled) {
    if (enabled == autoSize_.enabled) return;
    autoSize_.enabled = enabled;
    Changed();
}

void RichText::SetFontSizeMin(float size) {
    autoSize_.min = SaneSize(size);
    Changed();
}

void RichText::SetFontSizeMax(float size) {
    autoSize_.max = SaneSize(size);
    Changed();
}

void RichText::SetFontWeight(FontWeight weight) {
    if (weight == weight_) return;
    weight_ = weight;
    Changed();
}

void RichText::SetAlignment(TextAlignment alignment) {
    // Refused before anything is stored, so alignment_ keeps its old value. An enum cast from a
    // number can hold any bits, such as 0x303 with two set in each half.
    if (!IsValidAlignment(static_cast<int>(alignment))) {
        Log::Warning("Text alignment {0} on '{1}' is not a known alignment; it stays {2}.",
                     static_cast<int>(alignment), object().name(), static_cast<int>(alignment_));
        return;
    }
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Changed();
}

void RichText::SetHorizontalAlignment(HorizontalAlignment h) {
    // Only the horizontal half changes: 257 (top-left) combined with Right gives 0x100 | 0x4 =
    // 260.
    SetAlignment(CombineAlignment(h, verticalAlignment()));
}

void RichText::SetVerticalAlignment(VerticalAlignment v) {
    SetAlignment(CombineAlignment(horizontalAlignment(), v));
}

void RichText::SetWordWrapping(bool wrap) {
    if (wrap == wordWrapping_) return;
    wordWrapping_ = wrap;
    Changed();
}

void RichText::SetOverflowMode(TextOverflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    Changed();
}

void RichText::SetRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    Reparse();
}

void RichText::SetSpriteSheet(std::shared_ptr<const TextSpriteSheet> sheet) {
    sprites_ = sheet ? std::move(sheet) : TextSpriteSheet::Default();
    Changed();
}

void RichText::SetLayoutSize(Vec2 size) {
    layoutSize_ = {SaneSize(size.x), SaneSize(size.y)};
    Changed();
}

void RichText::SetPivot(Vec2 pivot) {
    // Each axis falls back to the centre by itself, so (NaN, 1) becomes (0.5, 1).
    pivot_ = {std::isfinite(pivot.x) ? pivot.x : 0.5f, std::isfinite(pivot.y) ? pivot.y : 0.5f};
    Changed();
}

Rect RichText::layoutRect() const { return TextRect(*this, layoutSize_, pivot_); }

bool RichText::isInCanvas() const { return TextInCanvas(*this); }

void RichText::Reparse() {
    // The parse has to come first, since CheckCharacters walks parsed_.
    RichTextParser::Parse(text_, richText_, parsed_);
    CheckCharacters();
    Changed();
}

void RichText::CheckCharacters() {
    missing_.clear();
    if (!font_) return;
    for (const TextElement& e : parsed_.elements) {
        if (e.kind != TextElementKind::Character || e.character <= U' ' || e.character == 0x7F) continue;
        if (std::find(missing_.begin(), missing_.end(), e.character) != missing_.end()) continue;
        if (!font_->FontFor(e.character)) missing_.push_back(e.character);
    }
    // missing_ is rebuilt for each text and font, while reported_ only grows: a character that
    // goes away and comes back is not logged twice, even under another font.
    for (char32_t c : missing_) {
        if (std::find(reported_.begin(), reported_.end(), c) != reported_.end()) continue;
        reported_.push_back(c);
        Log::Warning("The character {0} is not in the font '{1}' or its fallbacks (text '{2}').",
                     CodePointText(c), font_->name(), object().name());
    }
}

TextLayoutSettings RichText::Settings() const {
    TextLayoutSettings s;
    // Raw pointers, good only while this text holds its font and sheet, so the settings are for
    // immediate use.
    s.font = font_.get();
    s.sprites = sprites_.get();
    s.fontSize = fontSize_;
    s.color = Color32(color_);
    s.bold = weight_ == FontWeight::Bold;
    s.alignment = alignment_;
    s.wordWrapping = wordWrapping_;
    s.overflow = overflow_;
    s.autoSize = autoSize_;
    s.rect = layoutRect();
    return s;
}

void RichText::EnsureLayout() const {
    // The rect and the material can change without a setter of this class being called, so they
    // are compared on each call as well as the flag.
    const Rect rect = layoutRect();
    const Material* material = sharedMaterial().get();
    if (!dirty_ && rect == laidOutRect_ && material == laidOutMaterial_) return;
    TextLayoutSettings s = Settings();
    s.rect = rect;
    TextLayout::Layout(parsed_, s, info_);
    laidOutRect_ = rect;
    laidOutMaterial_ = material;
    dirty_ = false;
    // The drawn copy reuses its storage.
    drawn_.resize(info_.subMeshes.size());
    for (std::size_t i = 0; i < drawn_.size(); ++i) drawn_[i] = info_.subMeshes[i];
    ++meshVersion_;
}

void RichText::ForceLayout() {
    dirty_ = true;
    EnsureLayout();
}

float RichText::preferredWidth() const {
    EnsureLayout();
    return info_.preferredWidth;
}

float RichText::preferredHeight() const {
    EnsureLayout();
    return info_.preferredHeight;
}

Vec2 RichText::PreferredSize(std::string_view text) const {
    TextLayoutSettings s = Settings();
    // Parses into a temporary, so the shown text and its layout stay as they are. The size used is
    // fontSize_, even when auto-size is on.
    return TextLayout::PreferredSize(RichTextParser::Parse(text, richText_), s);
}

float RichText::renderedWidth() const {
    EnsureLayout();
    return info_.renderedWidth;
}

float RichText::renderedHeight() const {
    EnsureLayout();
    return info_.renderedHeight;
}

TextInfo& RichText::textInfo() {
    EnsureLayout();
    return info_;
}

const TextInfo& RichText::textInfo() const {
    EnsureLayout();
    return info_;
}

void RichText::UploadVertices() {
    // Must come before the copy: if something changed since the edit, this lays out again and the
    // edit is gone; otherwise it does nothing and the edited vertices are copied.
    EnsureLayout();
    drawn_.resize(info_.subMeshes.size());
    for (std::size_t i = 0; i < drawn_.size(); ++i) drawn_[i] = info_.subMeshes[i];
    ++meshVersion_;
}

const std::vector<TextSubMesh>& RichText::drawnSubMeshes() const {
    EnsureLayout();
    return drawn_;
}

std::uint64_t RichText::meshVersion() const {
    EnsureLayout();
    return meshVersion_;
}

Bounds RichText::bounds() const {
    EnsureLayout();
    // Measured from the drawn copy, so uploaded vertex edits count and edits not yet uploaded do
    // not.
    Bounds local;
    bool any = false;
    for (const TextSubMesh& m : drawn_)
        for (const Vec3& v : m.vertices) {
            if (!any)
                local = Bounds(v, Vec3::zero()), any = true;
            else
                local.Encapsulate(v);
        }
    if (!any) {
        // With nothing drawn, as for an empty text or one of only spaces, the layout rect stands
        // in.
        const Rect r = layoutRect();
        local.SetMinMax(Vec3(r.xMin(), r.yMin(), 0.0f), Vec3(r.xMax(), r.yMax(), 0.0f));
    }
    return TransformBounds(transform().localToWorldMatrix(), local);
}

void RichText::OnActivated() {
    // Canvas texts are drawn by their canvas; only world texts join the world's sorting order.
    if (!isInCanvas()) Renderer::OnActivated();
}

}  // namespace engine
