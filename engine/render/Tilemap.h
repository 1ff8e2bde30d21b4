#pragma once
// A tilemap: tiles painted into unit cells (z is always 0), with per-cell colour, transform and
// flags, an optional object per cell and tile animation. Cells live in one flat array over a
// box that grows as needed, so lookups are index arithmetic and drawing allocates nothing.
//
// Refresh is synchronous: when SetTile or RefreshTile returns, the cell's sprite, colour,
// transform, flags and object already reflect the tile data.
// - SetTile gives the cell all of the tile data (flags, colour, transform, sprite, collider),
//   makes the cell object, calls the tile's StartUp, then RefreshTile of the old and the new tile.
// - A later refresh re-takes the flags, sprite, collider and animation; colour and transform
//   only when the (new) flags lock them, so unlocked per-cell values persist.
// - SetColor / SetTransformMatrix are ignored while the cell locks that property.
// - cellBounds covers every cell that holds or has held a tile; it never shrinks by itself.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Box3i.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/render/TileBase.h"

namespace engine {

class Grid;
class SceneObject;

class Tilemap : public Component {
public:
    // The most cells the storage box may span (width x height); painting farther out throws
    // std::length_error instead of exhausting memory.
    static constexpr std::int64_t kMaxStorageCells = std::int64_t(1) << 20;

    Tilemap() = default;
    Tilemap(const Tilemap&) = default;

    // ---- layout (unit cells in this object's local space) ----
    static constexpr Vec3 cellSize() { return {1.0f, 1.0f, 0.0f}; }
    // The Grid this map belongs to (its parent's), or nullptr.
    Grid* layoutGrid() const;
    // Floor of the local point, z 0 (checked like Grid::WorldToCell).
    Vec3i WorldToCell(Vec3 world) const;
    Vec3i LocalToCell(Vec3 local) const;
    Vec3 CellToWorld(Vec3i cell) const;  // the cell corner
    Vec3 CellToLocal(Vec3i cell) const;
    Vec3 CellToLocalInterpolated(Vec3 cellPosition) const;
    Vec3 GetCellCenterWorld(Vec3i cell) const;  // corner + (0.5, 0.5, 0)
    Vec3 GetCellCenterLocal(Vec3i cell) const;
    Vec3 LocalToWorld(Vec3 local) const;
    Vec3 WorldToLocal(Vec3 world) const;
    // Where in a cell its sprite's pivot sits, in cells (default the centre).
    Vec3 tileAnchor() const { return tileAnchor_; }
    void SetTileAnchor(Vec3 anchor) { tileAnchor_ = anchor; }
    // Applied to every cell before the cell transform (default identity).
    const Matrix4x4& orientationMatrix() const { return orientation_; }
    void SetOrientationMatrix(const Matrix4x4& m) { orientation_ = m; }

    // ---- tiles ----
    // The tile of the cell, or nullptr (also for z != 0).
    TileBase* GetTile(Vec3i cell) const;
    template <class T>
    T* GetTile(Vec3i cell) const {
        return dynamic_cast<T*>(GetTile(cell));
    }
    bool HasTile(Vec3i cell) const { return GetTile(cell) != nullptr; }
    // nullptr erases. Setting the tile a cell already has changes nothing. A cell with z != 0
    // (or x or y at INT32_MAX) throws std::out_of_range.
    void SetTile(Vec3i cell, std::shared_ptr<TileBase> tile);
    // Pairs in order; different lengths throw std::invalid_argument (nothing is set).
    void SetTiles(std::span<const Vec3i> cells, std::span<const std::shared_ptr<TileBase>> tiles);
    // Removes every tile and cell object; cellBounds stays.
    void ClearAllTiles();
    // Re-queries the cell's tile data and animation. Never calls the tile's RefreshTile.
    void RefreshTile(Vec3i cell);
    // Cells holding a tile.
    int tileCount() const { return tileCount_; }

    // ---- cells (empty cells read white, identity, None; writes to them are ignored) ----
    // The refreshed tile data's sprite (not the current animation frame).
    SpritePtr GetSprite(Vec3i cell) const;
    Color GetColor(Vec3i cell) const;
    void SetColor(Vec3i cell, Color color);
    Matrix4x4 GetTransformMatrix(Vec3i cell) const;
    void SetTransformMatrix(Vec3i cell, const Matrix4x4& m);
    TileFlags GetTileFlags(Vec3i cell) const;
    void SetTileFlags(Vec3i cell, TileFlags flags);
    void AddTileFlags(Vec3i cell, TileFlags flags);
    void RemoveTileFlags(Vec3i cell, TileFlags flags);
    TileColliderType GetColliderType(Vec3i cell) const;
    // The object made for the cell from its tile data, or nullptr.
    SceneObject* GetInstantiatedObject(Vec3i cell) const;

    // ---- animation ----
    bool IsAnimated(Vec3i cell) const;
    int GetAnimationFrameCount(Vec3i cell) const;
    // floor((time + startTime) * speed) mod n; 0 for a cell that does not animate.
    int GetAnimationFrameAt(Vec3i cell, float time) const;
    // At the current scaled game time.
    int GetAnimationFrame(Vec3i cell) const;

    // ---- the whole map ----
    // Multiplied into every cell.
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // z position 0 and size.z 1 always; an empty map that never held a tile is (0, 0, 0) sized
    // (0, 0, 1).
    Box3i cellBounds() const { return bounds_; }
    Vec3i origin() const { return bounds_.position; }
    Vec3i size() const { return bounds_.size; }
    // Shrinks cellBounds to the cells that hold a tile now.
    void ShrinkBoundsToUsed();
    // Distinct tiles in use, in the order they were first used.
    int GetUsedTilesCount() const { return static_cast<int>(used_.size()); }
    // Fills up to out.size() of them; returns how many were written.
    int GetUsedTiles(std::span<TileBase*> out) const;

    // ---- for the back end ----
    // The sprite to draw now: the animation frame, else the static sprite (null for an empty
    // cell). The reference stays valid until the map changes; read the clock once and use
    // GetDrawSpriteAt when drawing many cells.
    const SpritePtr& GetDrawSprite(Vec3i cell) const;
    const SpritePtr& GetDrawSpriteAt(Vec3i cell, float time) const;
    // Cell colour x map colour.
    Color GetDrawColor(Vec3i cell) const { return GetColor(cell) * color_; }
    // Where the cell's sprite pivot goes, in this object's local space: the cell's tile anchor
    // point, then orientation x cell transform (so the cell transform turns about the anchor).
    // Multiply by transform().localToWorldMatrix() for world space.
    Matrix4x4 GetCellLocalMatrix(Vec3i cell) const;

private:
    struct Cell {
        SpritePtr sprite;
        Color color = Color::white();
        Matrix4x4 transform = Matrix4x4::identity();
        Ref<SceneObject> object;
        std::uint32_t tile = 0;  // palette index + 1; 0: empty
        std::uint32_t anim = 0;  // animation slot + 1; 0: static
        TileFlags flags = TileFlags::None;
        TileColliderType collider = TileColliderType::None;
    };
    struct PaletteEntry {
        std::shared_ptr<TileBase> tile;
        int cells = 0;
    };
    struct Animation {
        std::vector<SpritePtr> frames;
        float speed = 1.0f;
        float startTime = 0.0f;
    };

    // Index of the cell in cells_, or -1 when it is outside the storage box.
    std::int64_t IndexOf(Vec3i cell) const;
    const Cell* Find(Vec3i cell) const;
    Cell* FindTiled(Vec3i cell);
    const Cell* FindTiled(Vec3i cell) const;
    Cell& Ensure(Vec3i cell);
    std::uint32_t Acquire(const std::shared_ptr<TileBase>& tile);
    void Release(std::uint32_t paletteSlot);
    void ApplyTileData(Vec3i cell, Cell& c, bool takeAll, Template* objectTemplate = nullptr);
    void ClearAnimation(Cell& c);
    SceneObject* MakeCellObject(Vec3i cell, const Template& t);
    void DestroyCellObject(Cell& c);
    void GrowBounds(Vec3i cell);

    Vec3 tileAnchor_{0.5f, 0.5f, 0.0f};
    Matrix4x4 orientation_ = Matrix4x4::identity();
    Color color_ = Color::white();
    Box3i bounds_{0, 0, 0, 0, 0, 1};
    bool boundsEmpty_ = true;

    // Storage box (x, y) and its cells, row by row.
    std::int32_t storeX_ = 0, storeY_ = 0, storeW_ = 0, storeH_ = 0;
    std::vector<Cell> cells_;
    int tileCount_ = 0;

    std::vector<PaletteEntry> palette_;
    std::vector<std::uint32_t> freePalette_;
    std::unordered_map<const TileBase*, std::uint32_t> paletteIndex_;
    std::vector<TileBase*> used_;  // first-use order

    std::vector<Animation> animations_;
    std::vector<std::uint32_t> freeAnimations_;
};

}  // namespace engine
