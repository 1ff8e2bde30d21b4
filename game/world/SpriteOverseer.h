#pragma once
// Reflections in the water: once a second after the start, every newly seen sprite renderer
// gets a still, half-transparent, upside-down copy on the reserved layer, and a one-channel
// mask of the water around the camera is rebuilt and published to every shader as
// "_WaterMaskTex", with its place as "_WaterMaskRect" (origin x, origin y, width, height in
// world units) and the reserved layer as "_WaterMaskLayer". The back end draws the reserved
// layer only where the mask shows water.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class Texture2D;
class Tilemap;
class Transform;
}  // namespace engine

class SpriteOverseer : public engine::Component {
public:
    struct ReflectionHolder {
        float currentReflectionAlpha = 0.0f;  // never set
        engine::Ref<engine::SpriteRenderer> spriteRenderer;  // the copy's
        engine::Ref<engine::Transform> transform;            // the copy's
        engine::Ref<engine::SceneObject> gameObject;         // the source's object
        engine::Ref<engine::SpriteRenderer> source;          // so a gone source takes its copy along
    };

    static constexpr const char* kMaskTextureName = "_WaterMaskTex";
    static constexpr const char* kMaskRectName = "_WaterMaskRect";
    static constexpr const char* kMaskLayerName = "_WaterMaskLayer";
    // Physics steps between two reflection passes.
    static constexpr int kPassSteps = 50;

    // Renderers already mirrored, by component handle (a handle is never reused).
    std::unordered_set<std::uint64_t> seen;
    std::vector<ReflectionHolder> allReflections;
    engine::Color reflectionColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    int avoidLayer = 0;
    int frameSkip = 0;
    std::vector<engine::Ref<engine::Tilemap>> waterTilemaps;
    std::vector<engine::SpritePtr> waterSprites;
    int pixelsPerUnit = 16;
    int textureWidth = 256;
    int textureHeight = 144;
    std::shared_ptr<engine::Texture2D> waterMaskTexture;
    std::unordered_map<const engine::Sprite*, std::shared_ptr<engine::Texture2D>> readableSpriteTextures;
    engine::Vec2 maskOrigin;
    std::shared_ptr<engine::Texture2D> debugWaterMaskPreview;

    static engine::Ref<SpriteOverseer> instance;

    SpriteOverseer() = default;
    SpriteOverseer(const SpriteOverseer&) = default;

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

    // The CPU-readable copy of every water sprite that has a texture (its own: engine textures
    // keep their pixels).
    void DuplicateAllSprites();
    // Refills the mask around the camera and publishes it.
    void CreateWaterMask();
    // True when a water tilemap shows an opaque water pixel at the world point.
    bool IsVisibleWaterAt(float x, float y) const;
    // One pass: copies of the renderers not seen yet, the copies of gone sources removed, and
    // the mask rebuilt.
    void DuplicateNewSprites();

    // The overseer's avoidLayer (the first one in the scene while the instance is unset); -1
    // when there is none.
    static int AvoidLayer();
    static std::uint64_t Key(engine::Handle h) { return std::uint64_t(h.index) << 32 | h.generation; }
    // Throws std::invalid_argument naming the object when the mask size or pixelsPerUnit is 0 or less.
    void CheckMaskValues() const;

private:
    // What a water tilemap shows on one cell, as the mask reads it.
    struct WaterCell {
        engine::Vec3i cell;
        bool known = false;
        const engine::Sprite* sprite = nullptr;
        const engine::Texture2D* texture = nullptr;  // the readable copy; none: no water
        engine::Vec3 centre;                         // where the sprite's pivot is drawn
    };
    // A rebuild's view of one water tilemap: its world-to-local matrix and the last cell read.
    struct MapSampler {
        const engine::Tilemap* map = nullptr;
        engine::Matrix4x4 toLocal;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the world box around every cell it may hold
        WaterCell last;
    };
    WaterCell ReadCell(const engine::Tilemap& map, engine::Vec3i cell) const;
    static bool OpaqueAt(const WaterCell& w, float x, float y);
    void RemoveGoneReflections();
    void MirrorRenderer(engine::SpriteRenderer& source);

    std::vector<engine::SpriteRenderer*> found_;  // the pass's renderers, kept between passes
    std::vector<MapSampler> samplers_;
    std::vector<float> columnX_;
    std::vector<std::uint8_t> maskBytes_;
};
