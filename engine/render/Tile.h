#pragma once
// The plain tile: the same sprite, colour, transform, flags, collider and object for every cell.
// Plain tiles lock nothing by default, so per-cell colour and transform can be set at once.
#include "engine/render/TileBase.h"

namespace engine {

class Tile : public TileBase {
public:
    explicit Tile(std::string name = {}, SpritePtr sprite_ = nullptr)
        : TileBase(std::move(name)), sprite(std::move(sprite_)) {}

    SpritePtr sprite;
    Color color = Color::white();
    Matrix4x4 transform = Matrix4x4::identity();
    TileFlags flags = TileFlags::None;
    TileColliderType colliderType = TileColliderType::Sprite;
    Template gameObject;

    void GetTileData(Vec3i cell, const Tilemap& map, TileData& data) override;
};

}  // namespace engine
