#pragma once
// The tile asset contract. A tile is a shared asset painted into any number of tilemap cells;
// the tilemap asks it, per cell, what the cell shows. Custom tiles override the virtuals; Tile
// is the plain one. Tiles are compared by identity and told apart with dynamic_cast.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3i.h"
#include "engine/render/Sprite.h"

namespace engine {

class SceneObject;
class Tilemap;

enum class TileFlags : std::uint32_t {
    None = 0,
    // The cell's colour comes from the tile data on every refresh; SetColor is ignored.
    LockColor = 1u << 0,
    // The cell's transform comes from the tile data on every refresh; SetTransformMatrix is ignored.
    LockTransform = 1u << 1,
    LockAll = LockColor | LockTransform,
};
constexpr TileFlags operator|(TileFlags a, TileFlags b) {
    return static_cast<TileFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr TileFlags operator&(TileFlags a, TileFlags b) {
    return static_cast<TileFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr TileFlags operator~(TileFlags a) {
    return static_cast<TileFlags>(~static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(TileFlags::LockAll));
}
constexpr bool HasFlag(TileFlags flags, TileFlags f) { return (flags & f) != TileFlags::None; }

enum class TileColliderType : std::uint8_t {
    None,
    Sprite,  // the sprite's outline
    Grid,    // the whole cell
};

// What a cell shows, as the tile answers for it.
struct TileData {
    SpritePtr sprite;
    Color color = Color::white();
    Matrix4x4 transform = Matrix4x4::identity();
    TileFlags flags = TileFlags::None;
    TileColliderType colliderType = TileColliderType::None;
    // Made as a child of the tilemap when the cell gets this tile (empty: none).
    Template gameObject;
};

// Frames shown in place of the static sprite: frames[floor((time + startTime) * speed) mod n],
// time in scaled game seconds, speed in frames per second.
struct TileAnimationData {
    std::vector<SpritePtr> animatedSprites;
    float animationSpeed = 1.0f;
    float animationStartTime = 0.0f;
};

class TileBase {
public:
    explicit TileBase(std::string name = {}) : name_(std::move(name)) {}
    virtual ~TileBase() = default;
    TileBase(const TileBase&) = delete;
    TileBase& operator=(const TileBase&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The tilemap calls this for the old and the new tile whenever a cell's tile changes. The
    // default refreshes that cell only; a tile whose look depends on its neighbours refreshes
    // them too (through map.RefreshTile, which never calls back here).
    virtual void RefreshTile(Vec3i cell, Tilemap& map);
    // Fills `data` (already holding the defaults above) for the cell.
    virtual void GetTileData(Vec3i cell, const Tilemap& map, TileData& data);
    // True when the cell animates; `data` then holds at least one frame.
    virtual bool GetTileAnimationData(Vec3i cell, const Tilemap& map, TileAnimationData& data);
    // Called once when the cell gets this tile, with the object made for it (nullptr when the
    // tile data has no object template). The result is not used.
    virtual bool StartUp(Vec3i cell, const Tilemap& map, SceneObject* createdObject);

private:
    std::string name_;
};

std::string ToText(TileFlags flags);

}  // namespace engine
