/*
 * Mirrors sprites as reflections and paints a byte mask of the water near the camera. Creation
 * maps the water sprites to their textures, then builds a first mask through that map. After the
 * farm has started, physics steps count up to a pass, which drops the copies of gone sources,
 * mirrors new renderers and rebuilds the mask. The mask and the point query both go through
 * ReadCell and OpaqueAt, so they judge a pixel by the same rule.
 */
#include "game/world/SpriteOverseer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vec4.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"

engine::Ref<SpriteOverseer> SpriteOverseer::instance;

void SpriteOverseer::OnCreated() {
    instance = engine::Ref<SpriteOverseer>(this);
    // Must come before the mask: ReadCell takes a sprite missing from the map as no water, so the
    // first mask would be blank.
    DuplicateAllSprites();
    CreateWaterMask();
}

void SpriteOverseer::OnDestroyed() {
    // Cleared only when it still points here, so destroying an older overseer leaves a newer one
    // registered.
    if (instance.Get() == this) instance.Reset();
    // A mask nobody rebuilds any more stops masking.
    if (waterMaskTexture && engine::Shader::GetGlobalTexture(kMaskTextureName) == waterMaskTexture)
        engine::Shader::SetGlobalTexture(kMaskTextureName, nullptr);
}

int SpriteOverseer::AvoidLayer() {
    if (const SpriteOverseer* o = instance.Get()) return o->avoidLayer;
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return -1;
    const SpriteOverseer* found = w->scene().FindFirst<SpriteOverseer>();
    return found ? found->avoidLayer : -1;
}

void SpriteOverseer::DuplicateAllSprites() {
    for (const engine::SpritePtr& sprite : waterSprites) {
        if (!sprite || !sprite->texture()) continue;
        // Keyed by the sprite's address, which is what ReadCell looks up. A tile whose sprite is
        // not in waterSprites therefore never counts as water.
        readableSpriteTextures[sprite.get()] = sprite->texture();
    }
}

void SpriteOverseer::CheckMaskValues() const {
    const auto fail = [&](const char* what, int value) {
        throw std::invalid_argument(object().name() + ": the water mask's " + what + " must be above 0, not " +
                                    std::to_string(value));
    };
    if (textureWidth <= 0) fail("textureWidth", textureWidth);
    if (textureHeight <= 0) fail("textureHeight", textureHeight);
    if (pixelsPerUnit <= 0) fail("pixelsPerUnit", pixelsPerUnit);
}

void SpriteOverseer::CreateWaterMask() {
    // Checked before anything is allocated or divided: a negative size would turn into a huge
    // std::size_t below, and a pixelsPerUnit of 0 would make the world size infinite.
    CheckMaskValues();
    // The texture is replaced only when the size changes; otherwise the same object is refilled on
    // each pass.
    if (!waterMaskTexture || waterMaskTexture->width() != textureWidth || waterMaskTexture->height() != textureHeight) {
        waterMaskTexture = std::make_shared<engine::Texture2D>(textureWidth, textureHeight, engine::TextureFormat::R8);
        waterMaskTexture->SetName(kMaskTextureName);
        waterMaskTexture->SetFilterMode(engine::FilterMode::Point);
    }
    engine::Shader::SetGlobalTexture(kMaskTextureName, waterMaskTexture);

    engine::Vec3 camera;
    if (const engine::Camera* c = engine::Camera::Main()) camera = c->transform().position();
    const float ppu = static_cast<float>(pixelsPerUnit);
    const float worldW = static_cast<float>(textureWidth) / ppu;
    const float worldH = static_cast<float>(textureHeight) / ppu;
    // The lower left corner of the masked area. The default 256 by 144 pixels at 16 per unit cover
    // 16 by 9 units, so a camera at (0, 0) gives (-8, -4.5).
    maskOrigin = engine::Vec2(camera.x - worldW * 0.5f, camera.y - worldH * 0.5f);
    // Samples on the 1/ppu grid; halves go to even (the default rounding mode).
    const auto snap = [ppu](float origin, int index) {
        // With ppu 16 and origin -7.97, index 0 gives -127.52, rounded to -128, so -8; index 1
        // gives -7.9375. Samples thus stay on fixed world positions while the camera moves by
        // fractions of a pixel.
        return std::nearbyint((origin + static_cast<float>(index) / ppu) * ppu) / ppu;
    };
    // Each map's world-to-local matrix and world box once, and each cell read once per run of
    // samples in it; samples outside a map's box hold none of its tiles.
    samplers_.clear();
    for (const engine::Ref<engine::Tilemap>& ref : waterTilemaps) {
        const engine::Tilemap* map = ref.Get();
        if (!map || map->tileCount() == 0) continue;
        MapSampler s{map, map->transform().worldToLocalMatrix(), 0, 0, 0, 0, {}};
        const engine::Box3i b = map->cellBounds();
        const engine::Matrix4x4 toWorld = map->transform().localToWorldMatrix();
        bool first = true;
        // All four corners are transformed because a rotated or flipped map can put its smallest
        // world x or y at any of them. The first corner seeds the box; starting from 0 would
        // stretch it to the world's origin.
        for (const int cx : {b.xMin(), b.xMax()})
            for (const int cy : {b.yMin(), b.yMax()}) {
                const engine::Vec3 w = toWorld.MultiplyPoint3x4(map->CellToLocal(engine::Vec3i(cx, cy, 0)));
                s.x0 = first ? w.x : std::min(s.x0, w.x);
                s.x1 = first ? w.x : std::max(s.x1, w.x);
                s.y0 = first ? w.y : std::min(s.y0, w.y);
                s.y1 = first ? w.y : std::max(s.y1, w.y);
                first = false;
            }
        samplers_.push_back(s);
    }
    columnX_.resize(static_cast<std::size_t>(textureWidth));
    for (int j = 0; j < textureWidth; ++j) columnX_[static_cast<std::size_t>(j)] = snap(maskOrigin.x, j);
    // Zeroed on each rebuild: old water would otherwise stay, since the loop below skips samples
    // that are already set.
    maskBytes_.assign(static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(textureHeight), 0);
    for (int i = 0; i < textureHeight; ++i) {
        const float wy = snap(maskOrigin.y, i);
        // Row 0 holds the lowest world y, so the bytes run from the bottom row up.
        std::uint8_t* row = maskBytes_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(textureWidth);
        for (MapSampler& s : samplers_) {
            if (wy < s.y0 || wy > s.y1) continue;
            for (int j = 0; j < textureWidth; ++j) {
                const float wx = columnX_[static_cast<std::size_t>(j)];
                // A sample set by an earlier map is done. Maps only ever add water, so their order
                // does not change the mask.
                if (row[j] != 0 || wx < s.x0 || wx > s.x1) continue;
                const engine::Vec3i cell = s.map->LocalToCell(s.toLocal.MultiplyPoint3x4(engine::Vec3(wx, wy, 0.0f)));
                // The known flag starts false, so the first sample is read whatever coordinates
                // the fresh WaterCell holds. The cell read last carries over from row to row.
                if (!s.last.known || s.last.cell != cell) s.last = ReadCell(*s.map, cell);
                if (OpaqueAt(s.last, wx, wy)) row[j] = 255;
            }
        }
    }
    waterMaskTexture->SetPixelData(maskBytes_);
    waterMaskTexture->Apply();
    debugWaterMaskPreview = waterMaskTexture;
    // Where the mask lies and which layer it masks, so the drawing can place it.
    engine::Shader::SetGlobalVector(kMaskRectName, engine::Vec4(maskOrigin.x, maskOrigin.y, worldW, worldH));
    engine::Shader::SetGlobalFloat(kMaskLayerName, static_cast<float>(avoidLayer));
}

// Reads the tilemaps directly and not the mask, so it also answers for points outside the masked
// area and for tiles changed since the last rebuild.
bool SpriteOverseer::IsVisibleWaterAt(float x, float y) const {
    for (const engine::Ref<engine::Tilemap>& ref : waterTilemaps) {
        const engine::Tilemap* map = ref.Get();
        if (map && OpaqueAt(ReadCell(*map, map->WorldToCell(engine::Vec3(x, y, 0.0f))), x, y)) return true;
    }
    return false;
}

SpriteOverseer::WaterCell SpriteOverseer::ReadCell(const engine::Tilemap& map, engine::Vec3i cell) const {
    WaterCell w;
    w.cell = cell;
    // Set before the early returns, so that an empty cell is remembered as well and not read again
    // for its next sample.
    w.known = true;
    if (!map.HasTile(cell)) return w;
    const engine::SpritePtr sprite = map.GetSprite(cell);
    if (!sprite) return w;
    const auto it = readableSpriteTextures.find(sprite.get());
    if (it == readableSpriteTextures.end() || !it->second) return w;
    // Plain pointers that own nothing: a WaterCell is for use within one rebuild or query.
    w.sprite = sprite.get();
    w.texture = it->second.get();
    // The sprite's pivot is drawn at the cell's centre.
    w.centre = map.GetCellCenterWorld(cell);
    return w;
}

bool SpriteOverseer::OpaqueAt(const WaterCell& w, float x, float y) {
    if (!w.texture) return false;
    const engine::Vec2 p = w.sprite->pivot();
    const float k = w.sprite->pixelsPerUnit();
    const engine::Rect& r = w.sprite->rect();
    // The point's height within the sprite, 0 at the bottom edge and 1 at the top. With a 16 pixel
    // high rect, pivot 8, k 16 and centre 3.5, a y of 3.75 gives (0.25 + 0.5) / 1 = 0.75.
    const float v = (y - w.centre.y + p.y / k) / (r.height / k);
    const float u = (x - w.centre.x + p.x / k) / (r.width / k);
    // Written as a negation so that NaN, as from a rect of no size, also counts as outside.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return false;
    const engine::Texture2D& tex = *w.texture;
    // At u = 1 on the texture's right edge the floor would be one past the last column; the clamp
    // holds it at width - 1.
    const int px = std::clamp(static_cast<int>(std::floor(r.xMin() + u * r.width)), 0, tex.width() - 1);
    const int py = std::clamp(static_cast<int>(std::floor(r.yMin() + v * r.height)), 0, tex.height() - 1);
    // Alpha strictly above one half (a one-channel texture is opaque).
    if (tex.format() != engine::TextureFormat::RGBA8) return true;
    // Four bytes a pixel with alpha last: px 2, py 1 in a texture 16 wide is byte (16 + 2) * 4 + 3
    // = 75.
    const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(tex.width()) + px) * 4 + 3;
    return tex.data()[at] >= 128;
}

void SpriteOverseer::OnPhysicsStep() {
    const Manager* m = Manager::Find();
    if (!m || !m->started) return;
    // Steps before the manager has started are not counted, so the first pass comes on the 50th
    // step after that.
    if (++frameSkip < kPassSteps) return;
    frameSkip = 0;
    DuplicateNewSprites();
}

void SpriteOverseer::DuplicateNewSprites() {
    RemoveGoneReflections();
    // The list is complete before the loop starts, because MirrorRenderer adds renderers to the
    // scene while the loop runs.
    object().scene()->FindAll(found_);
    for (engine::SpriteRenderer* r : found_) {
        // Active: enabled, on an active object. A disabled one waits until it is enabled.
        if (!r->enabled() || r->object().layer() == avoidLayer) continue;
        // The insert tests and marks in one step. Renderers skipped above stay unmarked, so a
        // later pass can still mirror them.
        if (!seen.insert(Key(r->handle())).second) continue;
        MirrorRenderer(*r);
    }
    // Drops the plain pointers, which could outlive their renderers before the next pass, but
    // keeps the vector's capacity.
    found_.clear();
    CreateWaterMask();
}

void SpriteOverseer::RemoveGoneReflections() {
    std::erase_if(allReflections, [this](const ReflectionHolder& h) {
        if (h.source) return false;
        seen.erase(Key(h.source.handle()));
        // The copy may have been destroyed by other means, so its Ref is checked first.
        if (engine::Transform* t = h.transform.Get()) engine::Destroy(t->object());
        return true;
    });
}

void SpriteOverseer::MirrorRenderer(engine::SpriteRenderer& source) {
    engine::SceneObject& copy = object().scene()->CreateObject(source.object().name() + " reflection");
    copy.SetParent(&object(), true);
    // DuplicateNewSprites skips this layer, which keeps a copy from being mirrored in its turn.
    copy.SetLayer(avoidLayer);
    auto& r = copy.AddComponent<engine::SpriteRenderer>();
    r.SetSortingLayerName("Ground");
    r.SetSortingOrder(0);
    r.SetFlipX(source.flipX());
    r.SetFlipY(source.flipY());
    r.SetSprite(source.sprite());
    const engine::Color c = source.color();
    // The tint multiplies channel by channel: red 0.8 under a reflection red of 0.5 gives 0.4.
    // Alpha is 0.5 whatever the source's own is.
    r.SetColor(engine::Color(c.r * reflectionColor.r, c.g * reflectionColor.g, c.b * reflectionColor.b, 0.5f));
    const engine::Transform& from = source.transform();
    engine::Transform& to = copy.transform();
    to.SetRotation(from.rotation());
    const engine::Vec3 s = from.localScale();
    // The negative y scale turns the copy over about its pivot, which stays at the source's
    // position.
    to.SetLocalScale(engine::Vec3(s.x, -s.y, 0.0f));
    to.SetPosition(from.position());
    ReflectionHolder holder;
    holder.spriteRenderer = engine::Ref<engine::SpriteRenderer>(r);
    holder.transform = engine::Ref<engine::Transform>(to);
    holder.gameObject = engine::Ref<engine::SceneObject>(source.object());
    holder.source = engine::Ref<engine::SpriteRenderer>(source);
    allReflections.push_back(holder);
}
