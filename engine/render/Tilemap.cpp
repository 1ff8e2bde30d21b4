/*
 * Stores painted cells in one dense rectangle that grows as cells are painted outside it, with
 * tiles and animations kept in side tables that cells refer to by slot number plus one, 0 meaning
 * none. SetTile is the main path: it swaps the table entries, asks the tile for its data, makes
 * the cell's object, and then calls the tile's StartUp and the refresh hooks. Those hooks may
 * paint again and move the storage, so no cell pointer may be kept across them. The getters look
 * the cell up afresh and answer with defaults when it has no tile.
 */
#include "engine/render/Tilemap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/render/Grid.h"

namespace engine {

namespace {

// Side, in cells, of the first storage block and the least slack added when it grows.
constexpr std::int64_t kInitialSpan = 16;

void RequirePaintable(Vec3i cell) {
    if (cell.z != 0) throw std::out_of_range("Tilemap cells have z 0; got cell " + ToText(cell));
    // The exclusive bounds corner must stay representable.
    if (cell.x == INT32_MAX || cell.y == INT32_MAX)
        throw std::out_of_range("Tilemap cell " + ToText(cell) + " is at the edge of the integer range");
}

}  // namespace

// ---- layout ----

Grid* Tilemap::layoutGrid() const {
    // Only the direct parent is asked, so a Grid further up is not found.
    SceneObject* p = object().parent();
    return p ? p->GetComponent<Grid>() : nullptr;
}

// World conversions go through the map's local space, and the step between local space and cells
// uses Grid's unit functions without asking layoutGrid().
Vec3i Tilemap::WorldToCell(Vec3 world) const { return LocalToCell(transform().InverseTransformPoint(world)); }
Vec3i Tilemap::LocalToCell(Vec3 local) const { return Grid::LocalToCellUnit(local); }
Vec3 Tilemap::CellToWorld(Vec3i cell) const { return transform().TransformPoint(CellToLocal(cell)); }
Vec3 Tilemap::CellToLocal(Vec3i cell) const { return Grid::CellToLocalUnit(Vec3(cell)); }
Vec3 Tilemap::CellToLocalInterpolated(Vec3 cellPosition) const { return Grid::CellToLocalUnit(cellPosition); }
Vec3 Tilemap::GetCellCenterWorld(Vec3i cell) const { return transform().TransformPoint(GetCellCenterLocal(cell)); }
Vec3 Tilemap::GetCellCenterLocal(Vec3i cell) const {
    // Half a cell is added in x and y only, so cell (2, 3) has its centre at cell position (2.5,
    // 3.5, 0).
    return CellToLocalInterpolated(Vec3(cell) + Vec3(0.5f, 0.5f, 0.0f));
}
Vec3 Tilemap::LocalToWorld(Vec3 local) const { return transform().TransformPoint(local); }
Vec3 Tilemap::WorldToLocal(Vec3 world) const { return transform().InverseTransformPoint(world); }

// ---- storage ----

std::int64_t Tilemap::IndexOf(Vec3i cell) const {
    if (cell.z != 0) return -1;
    // The subtraction is done in 64 bits because the distance between two 32-bit coordinates may
    // not fit in 32.
    const std::int64_t dx = std::int64_t(cell.x) - storeX_;
    const std::int64_t dy = std::int64_t(cell.y) - storeY_;
    if (dx < 0 || dy < 0 || dx >= storeW_ || dy >= storeH_) return -1;
    // With the origin at (-3, -5) and a width of 16, cell (5, 3) has dx 8 and dy 8, giving index 8
    // * 16 + 8 = 136.
    return dy * storeW_ + dx;
}

const Tilemap::Cell* Tilemap::Find(Vec3i cell) const {
    const std::int64_t i = IndexOf(cell);
    return i < 0 ? nullptr : &cells_[static_cast<std::size_t>(i)];
}

Tilemap::Cell* Tilemap::FindTiled(Vec3i cell) {
    const std::int64_t i = IndexOf(cell);
    if (i < 0) return nullptr;
    Cell& c = cells_[static_cast<std::size_t>(i)];
    // A stored cell without a tile is treated like one outside the storage, so callers have a
    // single empty case.
    return c.tile ? &c : nullptr;
}

const Tilemap::Cell* Tilemap::FindTiled(Vec3i cell) const {
    const Cell* c = Find(cell);
    return c && c->tile ? c : nullptr;
}

// Returns the cell's storage, growing it if needed. Growing replaces the whole vector, which
// invalidates every Cell pointer and reference taken earlier.
Tilemap::Cell& Tilemap::Ensure(Vec3i cell) {
    if (const std::int64_t i = IndexOf(cell); i >= 0) return cells_[static_cast<std::size_t>(i)];

    const auto clampInt = [](std::int64_t v) {
        // The upper limit is one past INT32_MAX because the max corner is exclusive; that is also
        // why these corners are 64-bit.
        return std::clamp<std::int64_t>(v, INT32_MIN, std::int64_t(INT32_MAX) + 1);
    };
    const std::int64_t x = cell.x, y = cell.y;
    std::int64_t minX, minY, maxX, maxY;  // max exclusive
    if (cells_.empty()) {
        // The first block is centred on the cell: painting x = 5 stores -3 to 12, with maxX 13.
        minX = x - kInitialSpan / 2;
        minY = y - kInitialSpan / 2;
        maxX = minX + kInitialSpan;
        maxY = minY + kInitialSpan;
    } else {
        // Grow toward the new cell by at least half again, so painting outward stays linear.
        minX = storeX_;
        minY = storeY_;
        maxX = minX + storeW_;
        maxY = minY + storeH_;
        // From a block spanning -3 to 12, painting x = 13 gives slack max(16, 16 / 2) = 16, so
        // maxX goes from 13 to 29 and the width from 16 to 32.
        const std::int64_t slackX = std::max<std::int64_t>(kInitialSpan, storeW_ / 2);
        const std::int64_t slackY = std::max<std::int64_t>(kInitialSpan, storeH_ / 2);
        if (x < minX) minX = std::min(x, minX - slackX);
        if (x >= maxX) maxX = std::max(x + 1, maxX + slackX);
        if (y < minY) minY = std::min(y, minY - slackY);
        if (y >= maxY) maxY = std::max(y + 1, maxY + slackY);
    }
    minX = clampInt(minX);
    minY = clampInt(minY);
    maxX = clampInt(maxX);
    maxY = clampInt(maxY);
    if ((maxX - minX) * (maxY - minY) > kMaxStorageCells) {
        // Without slack: the tight box over the old storage and the cell.
        minX = cells_.empty() ? x : std::min<std::int64_t>(x, storeX_);
        minY = cells_.empty() ? y : std::min<std::int64_t>(y, storeY_);
        maxX = cells_.empty() ? x + 1 : std::max<std::int64_t>(x + 1, std::int64_t(storeX_) + storeW_);
        maxY = cells_.empty() ? y + 1 : std::max<std::int64_t>(y + 1, std::int64_t(storeY_) + storeH_);
        // Nothing has been changed yet at this point, so the throw leaves the stored cells as they
        // were.
        if ((maxX - minX) * (maxY - minY) > kMaxStorageCells)
            throw std::length_error("Tilemap '" + object().name() + "': painting cell " + ToText(cell) +
                                    " would span more than " + std::to_string(kMaxStorageCells) + " cells");
    }

    const auto newW = static_cast<std::int32_t>(maxX - minX);
    const auto newH = static_cast<std::int32_t>(maxY - minY);
    std::vector<Cell> grown(static_cast<std::size_t>(newW) * static_cast<std::size_t>(newH));
    for (std::int32_t row = 0; row < storeH_; ++row) {
        // Cells keep their map coordinates and only their indices change: with the old origin at 0
        // and the new one at -16, old column 3 becomes column 19.
        const std::int64_t ny = std::int64_t(storeY_) + row - minY;
        for (std::int32_t col = 0; col < storeW_; ++col) {
            const std::int64_t nx = std::int64_t(storeX_) + col - minX;
            grown[static_cast<std::size_t>(ny * newW + nx)] =
                std::move(cells_[static_cast<std::size_t>(std::int64_t(row) * storeW_ + col)]);
        }
    }
    cells_ = std::move(grown);
    storeX_ = static_cast<std::int32_t>(minX);
    storeY_ = static_cast<std::int32_t>(minY);
    storeW_ = newW;
    storeH_ = newH;
    // IndexOf reads the origin and size, so it gives the new index only after all four are
    // updated.
    return cells_[static_cast<std::size_t>(IndexOf(cell))];
}

void Tilemap::GrowBounds(Vec3i cell) {
    // The flag is needed because an empty box still has a position, which would otherwise be
    // pulled into the bounds.
    if (boundsEmpty_) {
        bounds_ = Box3i(cell.x, cell.y, 0, 1, 1, 1);
        boundsEmpty_ = false;
        return;
    }
    if (bounds_.Contains(cell)) return;
    const Vec3i lo(std::min(bounds_.xMin(), cell.x), std::min(bounds_.yMin(), cell.y), 0);
    // The upper corner is exclusive: bounds with x from 0 to 3 that take in cell 5 end at 6.
    // Erasing a tile does not shrink them; that is left to ShrinkBoundsToUsed.
    const Vec3i hi(std::max(bounds_.xMax(), cell.x + 1), std::max(bounds_.yMax(), cell.y + 1), 1);
    bounds_.SetMinMax(lo, hi);
}

// Counts one more cell for the tile and returns its zero-based slot. Tiles are matched by pointer,
// so many cells share one entry and one owning reference.
std::uint32_t Tilemap::Acquire(const std::shared_ptr<TileBase>& tile) {
    if (const auto it = paletteIndex_.find(tile.get()); it != paletteIndex_.end()) {
        ++palette_[it->second].cells;
        return it->second;
    }
    std::uint32_t slot;
    // Freed slots are filled again rather than closed up, since moving entries would break the
    // numbers held by other cells.
    if (!freePalette_.empty()) {
        slot = freePalette_.back();
        freePalette_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(palette_.size());
        palette_.emplace_back();
    }
    palette_[slot] = {tile, 1};
    paletteIndex_.emplace(tile.get(), slot);
    used_.push_back(tile.get());
    return slot;
}

void Tilemap::Release(std::uint32_t slot) {
    PaletteEntry& e = palette_[slot];
    if (--e.cells > 0) return;
    // Both lookups use the raw pointer as their key, so they have to come before the reset that
    // clears it.
    paletteIndex_.erase(e.tile.get());
    used_.erase(std::find(used_.begin(), used_.end(), e.tile.get()));
    e.tile.reset();
    freePalette_.push_back(slot);
}

void Tilemap::ClearAnimation(Cell& c) {
    if (!c.anim) return;
    // Clearing the frames lets go of their sprites while the slot waits to be used again.
    animations_[c.anim - 1].frames.clear();
    freeAnimations_.push_back(c.anim - 1);
    c.anim = 0;
}

// ---- tile data ----

void Tilemap::ApplyTileData(Vec3i cell, Cell& c, bool takeAll, Template* objectTemplate) {
    TileBase& tile = *palette_[c.tile - 1].tile;
    // takeAll is set when a tile is newly painted. On a refresh it is false, so colour and
    // transform set for the cell survive unless their lock flag is on.
    TileData data;
    tile.GetTileData(cell, *this, data);
    // A refresh passes no template pointer, so it never makes the cell's object again.
    if (objectTemplate) *objectTemplate = std::move(data.gameObject);
    c.sprite = std::move(data.sprite);
    c.collider = data.colliderType;
    // The flags are replaced before the locks are tested, so the tile's current answer decides,
    // not flags set on the cell earlier.
    c.flags = data.flags & TileFlags::LockAll;
    if (takeAll || HasFlag(c.flags, TileFlags::LockColor)) c.color = data.color;
    if (takeAll || HasFlag(c.flags, TileFlags::LockTransform)) c.transform = data.transform;

    TileAnimationData anim;
    // A tile that claims to animate but gives no frames counts as static. This keeps each
    // animation in use at one frame or more, which the frame arithmetic divides by.
    if (tile.GetTileAnimationData(cell, *this, anim) && !anim.animatedSprites.empty()) {
        std::uint32_t slot;
        // An already animated cell keeps its slot, so refreshing it again and again does not grow
        // the table.
        if (c.anim) {
            slot = c.anim - 1;
        } else if (!freeAnimations_.empty()) {
            slot = freeAnimations_.back();
            freeAnimations_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(animations_.size());
            animations_.emplace_back();
        }
        Animation& a = animations_[slot];
        a.frames = std::move(anim.animatedSprites);
        a.speed = anim.animationSpeed;
        a.startTime = anim.animationStartTime;
        c.anim = slot + 1;
    } else {
        ClearAnimation(c);
    }
}

void Tilemap::DestroyCellObject(Cell& c) {
    if (SceneObject* o = c.object.Get())
        if (Scene* s = o->scene()) s->Destroy(*o);
    c.object.Reset();
}

void Tilemap::SetTile(Vec3i cell, std::shared_ptr<TileBase> tile) {
    RequirePaintable(cell);
    const Cell* existing = Find(cell);
    // This copy keeps the old tile alive for its refresh call at the end, since Release may drop
    // the map's reference.
    std::shared_ptr<TileBase> old = existing && existing->tile ? palette_[existing->tile - 1].tile : nullptr;
    if (old == tile) return;
    if (!old && !tile) return;

    Template made;
    {
        // With no new tile there must be an old one, so the index is valid. Ensure comes before
        // the old tile is released, so if it throws the cell keeps its tile. The reference ends
        // with this block because the hooks below may move the storage.
        Cell& c = tile ? Ensure(cell) : cells_[static_cast<std::size_t>(IndexOf(cell))];
        DestroyCellObject(c);
        // The slot has to be handed back while the cell still knows its number; resetting the cell
        // first would lose it.
        ClearAnimation(c);
        if (old) {
            Release(c.tile - 1);
            c.tile = 0;
            --tileCount_;
        }
        if (tile) {
            GrowBounds(cell);
            // When the old tile just lost its last cell, its slot may be the one given out here.
            c.tile = Acquire(tile) + 1;
            ++tileCount_;
            ApplyTileData(cell, c, true, &made);
        } else {
            c = Cell{};
        }
    }

    if (tile) {
        SceneObject* createdObject = nullptr;
        if (made.IsValid()) createdObject = MakeCellObject(cell, made);
        tile->StartUp(cell, *this, createdObject);
    }
    // By now the cell holds its final state, so after an erase the default refresh finds no tile
    // and does nothing, while a tile that watches its neighbours can still update them.
    if (old) old->RefreshTile(cell, *this);
    if (tile) tile->RefreshTile(cell, *this);
}

SceneObject* Tilemap::MakeCellObject(Vec3i cell, const Template& t) {
    Scene* s = object().scene();
    if (!s) return nullptr;  // a template prototype makes no objects
    const Cell* c = FindTiled(cell);
    if (!c) return nullptr;
    // The cell's own transform applies first and the map's orientation after it.
    const Matrix4x4 m = orientation_ * c->transform;
    // Column 3 is the translation, so this is the same point as the origin of GetCellLocalMatrix.
    const Vec3 local = CellToLocalInterpolated(Vec3(cell) + tileAnchor_) + m.GetColumn(3).xyz();
    const Vec3 worldPosition = transform().TransformPoint(local);
    const Quaternion worldRotation = transform().rotation() * m.rotation();
    // Copied out now because c may dangle once Instantiate has run other code.
    const std::uint32_t slot = c->tile;
    SceneObject& o = s->Instantiate(t, worldPosition, worldRotation, &object());
    // Position and rotation are passed as world values, but the scale is set locally because the
    // object is a child of the map.
    o.transform().SetLocalScale(m.lossyScale());
    // Its hooks may have repainted the cell meanwhile.
    Cell* after = FindTiled(cell);
    if (!after || after->tile != slot) {
        s->Destroy(o);
        return nullptr;
    }
    DestroyCellObject(*after);
    after->object = Ref<SceneObject>(o);
    return &o;
}

void Tilemap::SetTiles(std::span<const Vec3i> cells, std::span<const std::shared_ptr<TileBase>> tiles) {
    if (cells.size() != tiles.size())
        throw std::invalid_argument("Tilemap::SetTiles got " + std::to_string(cells.size()) + " cells and " +
                                    std::to_string(tiles.size()) + " tiles");
    // Checking each cell up front means an unpaintable one throws before the first tile is set.
    for (const Vec3i& cell : cells) RequirePaintable(cell);
    for (std::size_t i = 0; i < cells.size(); ++i) SetTile(cells[i], tiles[i]);
}

void Tilemap::ClearAllTiles() {
    for (Cell& c : cells_) {
        if (!c.tile) continue;
        DestroyCellObject(c);
        // The cells must drop their slot numbers because the tables those refer to are emptied
        // below. The storage and the bounds keep their size.
        c = Cell{};
    }
    tileCount_ = 0;
    palette_.clear();
    freePalette_.clear();
    paletteIndex_.clear();
    used_.clear();
    animations_.clear();
    freeAnimations_.clear();
}

void Tilemap::RefreshTile(Vec3i cell) {
    if (Cell* c = FindTiled(cell)) ApplyTileData(cell, *c, false);
}

TileBase* Tilemap::GetTile(Vec3i cell) const {
    const Cell* c = FindTiled(cell);
    return c ? palette_[c->tile - 1].tile.get() : nullptr;
}

// ---- cells ----

SpritePtr Tilemap::GetSprite(Vec3i cell) const {
    const Cell* c = FindTiled(cell);
    return c ? c->sprite : nullptr;
}

Color Tilemap::GetColor(Vec3i cell) const {
    const Cell* c = FindTiled(cell);
    return c ? c->color : Color::white();
}

void Tilemap::SetColor(Vec3i cell, Color color) {
    Cell* c = FindTiled(cell);
    if (c && !HasFlag(c->flags, TileFlags::LockColor)) c->color = color;
}

Matrix4x4 Tilemap::GetTransformMatrix(Vec3i cell) const {
    const Cell* c = FindTiled(cell);
    return c ? c->transform : Matrix4x4::identity();
}

void Tilemap::SetTransformMatrix(Vec3i cell, const Matrix4x4& m) {
    Cell* c = FindTiled(cell);
    if (c && !HasFlag(c->flags, TileFlags::LockTransform)) c->transform = m;
}

TileFlags Tilemap::GetTileFlags(Vec3i cell) const {
    const Cell* c = FindTiled(cell);
    return c ? c->flags : TileFlags::None;
}

void Tilemap::SetTileFlags(Vec3i cell, TileFlags flags) {
    // Flags set by hand last until the next refresh, which takes them from the tile again.
    if (Cell* c = FindTiled(cell)) c->flags = flags & TileFlags::LockAll;
}

void Tilemap::AddTileFlags(Vec3i cell, TileFlags flags) {
    if (Cell* c = FindTiled(cell)) c->flags = (c->flags | flags) & TileFlags::LockAll;
}

void Tilemap::RemoveTileFlags(Vec3i cell, TileFlags flags) {
    if (Cell* c = FindTiled(cell)) c->flags = c->flags & ~flags;
}

TileColliderType Tilemap::GetColliderType(Vec3i cell) const {
    const Cell* c = FindTiled(cell);
    return c ? c->collider : TileColliderType::None;
}

SceneObject* Tilemap::GetInstantiatedObject(Vec3i cell) const {
    const Cell* c = FindTiled(cell);
    return c ? c->object.Get() : nullptr;
}

// ---- animation ----

bool Tilemap::IsAnimated(Vec3i cell) const {
    const Cell* c = FindTiled(cell);
    return c && c->anim;
}

int Tilemap::GetAnimationFrameCount(Vec3i cell) const {
    const Cell* c = FindTiled(cell);
    return c && c->anim ? static_cast<int>(animations_[c->anim - 1].frames.size()) : 0;
}

int Tilemap::GetAnimationFrameAt(Vec3i cell, float time) const {
    const Cell* c = FindTiled(cell);
    if (!c || !c->anim) return 0;
    const Animation& a = animations_[c->anim - 1];
    const auto n = static_cast<float>(a.frames.size());
    // With start time 0, speed 2 and 4 frames, time 2.6 gives 5.2, floored to 5, and 5 mod 4 shows
    // frame 1.
    const float t = (time + a.startTime) * a.speed;
    if (!std::isfinite(t)) return 0;
    float m = std::fmod(std::floor(t), n);
    // fmod keeps the sign, so a negative time needs wrapping: -0.5 floors to -1 and becomes frame
    // 3 of 4.
    if (m < 0.0f) m += n;
    const int i = static_cast<int>(m);
    return i < static_cast<int>(a.frames.size()) ? i : 0;
}

int Tilemap::GetAnimationFrame(Vec3i cell) const { return GetAnimationFrameAt(cell, Time::time()); }

const SpritePtr& Tilemap::GetDrawSpriteAt(Vec3i cell, float time) const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call. The other results point into the map and should not be kept across painting.
    static const SpritePtr kNone;
    const Cell* c = FindTiled(cell);
    if (!c) return kNone;
    if (!c->anim) return c->sprite;
    return animations_[c->anim - 1].frames[static_cast<std::size_t>(GetAnimationFrameAt(cell, time))];
}

const SpritePtr& Tilemap::GetDrawSprite(Vec3i cell) const { return GetDrawSpriteAt(cell, Time::time()); }

Matrix4x4 Tilemap::GetCellLocalMatrix(Vec3i cell) const {
    // Read from right to left: the cell's transform, then the orientation, then the move to the
    // cell's anchor. Without a tile the first is the identity.
    return Matrix4x4::Translate(CellToLocalInterpolated(Vec3(cell) + tileAnchor_)) * orientation_ *
           GetTransformMatrix(cell);
}

// ---- the whole map ----

void Tilemap::ShrinkBoundsToUsed() {
    if (tileCount_ == 0) {
        bounds_ = Box3i(0, 0, 0, 0, 0, 1);
        // Makes the next painted cell start a new box, so painting (10, 10) gives one cell instead
        // of a box reaching from the origin.
        boundsEmpty_ = true;
        return;
    }
    // Starting from the opposite extremes lets the first tile found set all four edges, and the
    // count above ensures there is one. The scan covers the whole storage, which stays as large as
    // it was.
    std::int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (std::int32_t row = 0; row < storeH_; ++row)
        for (std::int32_t col = 0; col < storeW_; ++col) {
            if (!cells_[static_cast<std::size_t>(std::int64_t(row) * storeW_ + col)].tile) continue;
            minX = std::min(minX, storeX_ + col);
            maxX = std::max(maxX, storeX_ + col);
            minY = std::min(minY, storeY_ + row);
            maxY = std::max(maxY, storeY_ + row);
        }
    bounds_.SetMinMax({minX, minY, 0}, {maxX + 1, maxY + 1, 1});
}

int Tilemap::GetUsedTiles(std::span<TileBase*> out) const {
    // Copies no more than fits in out, in the order the tiles came into use; a tile that was fully
    // erased and painted again moves to the end.
    const std::size_t n = std::min(out.size(), used_.size());
    std::copy_n(used_.begin(), n, out.begin());
    return static_cast<int>(n);
}

}  // namespace engine
