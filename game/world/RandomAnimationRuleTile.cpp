/*
 * Resolves neighbour rules into a cell's sprite, animation and spawned object, and finds the cells
 * to redraw when one changes. GetTileData, GetTileAnimationData and StartUp each match the rules
 * again for their cell and keep no result between them. RefreshTile works the other way round:
 * from the changed cell it steps back along the cached offsets to the cells that may read it. The
 * cache and the scratch lists are static and have no lock, so calls on different tiles must not
 * run at the same time.
 */
#include "game/world/RandomAnimationRuleTile.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Perlin.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

using namespace engine;

namespace Map {

// An entry can vanish whenever a tile builds its offset set, so look it up again after such a
// call.
std::unordered_map<Ref<Tilemap>, RandomAnimationRuleTile::CacheEntry>
    RandomAnimationRuleTile::m_CacheTilemapsNeighborPositions;
std::vector<TileBase*> RandomAnimationRuleTile::m_AllocatedUsedTileArr;

namespace {

// The sign flips to keep the picture in step with GetRotatedPosition, where 90 takes the offset
// (0, 1) to (1, 0). The scale applies before the turn, in the same order as RuleMatches mirrors
// and then turns.
Matrix4x4 TurnAndScale(int angle, Vec3 scale) {
    return Matrix4x4::TRS(Vec3{}, Quaternion::Euler(0.0f, 0.0f, static_cast<float>(-angle)), scale);
}

// Scratch lists for the picks, so a refresh does not allocate once they have grown.
std::vector<const RandomAnimationRuleTile::SpriteAnimation*>& PickScratch() {
    // GetTileData and GetTileAnimationData share this list. Its pointers lead into a rule's
    // m_RandomSprites, so they hold only until that list changes or the next call to Candidates.
    static std::vector<const RandomAnimationRuleTile::SpriteAnimation*> scratch;
    return scratch;
}

}  // namespace

std::unordered_map<Vec3i, int> RandomAnimationRuleTile::TilingRule::GetNeighbors() const {
    std::unordered_map<Vec3i, int> out;
    // A repeated offset keeps its first code here, whereas RuleMatches tests every pair.
    for (std::size_t i = 0; i < pairCount(); ++i) out.emplace(m_NeighborPositions[i], m_Neighbors[i]);
    return out;
}

// ---- offsets ----

Vec3i RandomAnimationRuleTile::GetRotatedPosition(Vec3i o, int angle) const {
    // Only quarter turns are handled, and other angles return the offset as it is. A subclass with
    // a different m_RotationAngle has to override this too. For example, (-1, 1) at 90 becomes (1,
    // 1).
    switch (angle) {
        case 90: return {o.y, -o.x, 0};
        case 180: return {-o.x, -o.y, 0};
        case 270: return {-o.y, o.x, 0};
        default: return o;
    }
}

Vec3i RandomAnimationRuleTile::GetMirroredPosition(Vec3i o, bool mirrorX, bool mirrorY) const {
    if (mirrorX) o.x = -o.x;
    if (mirrorY) o.y = -o.y;
    return o;
}

// ---- matching ----

bool RandomAnimationRuleTile::RuleMatch(int neighbor, const TileBase* other) const {
    // Identity decides: another instance with equal rules counts as NotThis, and so does a null
    // tile.
    switch (neighbor) {
        case Neighbor::This: return other == this;
        case Neighbor::NotThis: return other != this;
        default: return true;
    }
}

// The type of the fourth argument alone separates this overload from the next: an int 0 asks for a
// turn, a bool false for mirroring. A rule without pairs matches every cell, so it hides the rules
// after it unless it comes last.
bool RandomAnimationRuleTile::RuleMatches(const TilingRule& rule, Vec3i cell, const Tilemap& map, int angle,
                                          bool mirrorX) const {
    for (std::size_t i = 0; i < rule.pairCount(); ++i) {
        // Mirror first, then turn. Swapping them would pair the match with the wrong transform
        // from TurnAndScale.
        const Vec3i offset = GetRotatedPosition(GetMirroredPosition(rule.m_NeighborPositions[i], mirrorX, false), angle);
        if (!RuleMatch(rule.m_Neighbors[i], map.GetTile(GetOffsetPosition(cell, offset)))) return false;
    }
    return true;
}

bool RandomAnimationRuleTile::RuleMatches(const TilingRule& rule, Vec3i cell, const Tilemap& map, bool mirrorX,
                                          bool mirrorY) const {
    for (std::size_t i = 0; i < rule.pairCount(); ++i) {
        const Vec3i offset = GetMirroredPosition(rule.m_NeighborPositions[i], mirrorX, mirrorY);
        if (!RuleMatch(rule.m_Neighbors[i], map.GetTile(GetOffsetPosition(cell, offset)))) return false;
    }
    return true;
}

// The untransformed form wins over any turned or mirrored one. On failure `transform` keeps the
// value the caller gave it.
bool RandomAnimationRuleTile::RuleMatches(const TilingRule& rule, Vec3i cell, const Tilemap& map,
                                          Matrix4x4& transform) const {
    if (RuleMatches(rule, cell, map, 0, false)) {
        transform = Matrix4x4::identity();
        return true;
    }
    const int step = m_RotationAngle();
    switch (rule.m_RuleTransform) {
        case Transform::Rotated:
            // The test on step stops a rotation angle of 0 from looping for ever. With 90 the
            // forms tried are 90, 180 and 270.
            for (int angle = step; step > 0 && angle < 360; angle += step) {
                if (RuleMatches(rule, cell, map, angle, false)) {
                    transform = TurnAndScale(angle, Vec3::one());
                    return true;
                }
            }
            return false;
        case Transform::MirrorX:
            if (!RuleMatches(rule, cell, map, true, false)) return false;
            transform = Matrix4x4::Scale({-1.0f, 1.0f, 1.0f});
            return true;
        case Transform::MirrorY:
            if (!RuleMatches(rule, cell, map, false, true)) return false;
            transform = Matrix4x4::Scale({1.0f, -1.0f, 1.0f});
            return true;
        case Transform::MirrorXY: {
            // The order decides the result when several mirrored forms fit: both axes first, then
            // x alone, then y alone.
            constexpr std::pair<bool, bool> order[] = {{true, true}, {true, false}, {false, true}};
            for (auto [mx, my] : order) {
                if (RuleMatches(rule, cell, map, mx, my)) {
                    transform = Matrix4x4::Scale({mx ? -1.0f : 1.0f, my ? -1.0f : 1.0f, 1.0f});
                    return true;
                }
            }
            return false;
        }
        case Transform::RotatedMirror:
            for (int angle = 0; step > 0 && angle < 360; angle += step) {
                // Angle 0 without a mirror was tried at the top, so only its mirrored form is
                // left.
                if (angle != 0 && RuleMatches(rule, cell, map, angle, false)) {
                    transform = TurnAndScale(angle, Vec3::one());
                    return true;
                }
                if (RuleMatches(rule, cell, map, angle, true)) {
                    transform = TurnAndScale(angle, {-1.0f, 1.0f, 1.0f});
                    return true;
                }
            }
            return false;
        case Transform::Fixed: break;
    }
    return false;
}

const RandomAnimationRuleTile::TilingRule* RandomAnimationRuleTile::FirstMatch(Vec3i cell, const Tilemap& map,
                                                                               Matrix4x4& transform) const {
    // List order is priority. The returned pointer looks into m_TilingRules and must not outlive a
    // change to it.
    for (const TilingRule& rule : m_TilingRules)
        if (RuleMatches(rule, cell, map, transform)) return &rule;
    return nullptr;
}

// ---- picks and random transforms ----

std::size_t RandomAnimationRuleTile::RandomTileIndexByWeight(const std::vector<const SpriteAnimation*>& variants,
                                                             float /*perlinScale*/, Vec3i /*cell*/) {
    // A pick among one takes no draw, so a tile of plain pieces leaves the seeded draws alone.
    if (variants.size() <= 1) return 0;
    float total = 0.0f;
    for (const SpriteAnimation* v : variants) total += v->m_RandomWeight;
    // Each variant owns a stretch of the total as long as its weight. Weights 1 and 3 total 4: a
    // draw of 0.5 stops at the first, a draw of 2 passes the running sum 1 and stops at the
    // second.
    const float r = Random::Range(0.0f, total);
    float running = 0.0f;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        running += variants[i]->m_RandomWeight;
        if (running >= r) return i;
    }
    return variants.size() - 1;  // rounding left r above the last sum
}

float RandomAnimationRuleTile::GetPerlinValue(Vec3i cell, float scale, float offset) {
    // At a scale of 0.5 adjacent cells sample the noise half a unit apart; a smaller scale makes
    // neighbours more alike.
    return Perlin::Noise((static_cast<float>(cell.x) + offset) * scale, (static_cast<float>(cell.y) + offset) * scale);
}

Matrix4x4 RandomAnimationRuleTile::ApplyRandomTransform(Transform type, Matrix4x4 original, float perlinScale,
                                                        Vec3i cell) const {
    return RandomTransformForNoise(type, original, GetPerlinValue(cell, perlinScale, 200000.0f));
}

Matrix4x4 RandomAnimationRuleTile::RandomTransformForNoise(Transform type, const Matrix4x4& original, float p) const {
    const int n = m_RotationCount();
    // With four turns, p = 0.6 gives floor(2.4) = 2, a turn of 180. The clamp covers p = 1, which
    // would give 4, and a count of 0.
    const int index = std::clamp(static_cast<int>(std::floor(p * static_cast<float>(n))), 0, std::max(n - 1, 0));
    const int angle = index * m_RotationAngle();
    const float s = p < 0.5f ? 1.0f : -1.0f;
    const float t = std::fabs(p - 0.5f) > 0.25f ? 1.0f : -1.0f;
    switch (type) {
        // The two turned kinds build their matrix from the noise alone, while the mirror kinds
        // multiply onto the matrix of the match.
        case Transform::Rotated: return TurnAndScale(angle, Vec3::one());
        case Transform::MirrorX: return original * Matrix4x4::Scale({s, 1.0f, 1.0f});
        case Transform::MirrorY: return original * Matrix4x4::Scale({1.0f, s, 1.0f});
        case Transform::MirrorXY: return original * Matrix4x4::Scale({t, s, 1.0f});
        case Transform::RotatedMirror: return TurnAndScale(angle, {s, 1.0f, 1.0f});
        case Transform::Fixed: break;
    }
    return original;
}

void RandomAnimationRuleTile::Candidates(const TilingRule& rule, bool stillFirst,
                                         std::vector<const SpriteAnimation*>& out) {
    // The list is reused between calls, so old picks must go first. A variant with no sprites at
    // all counts as still.
    out.clear();
    if (stillFirst)
        for (const SpriteAnimation& v : rule.m_RandomSprites)
            if (v.m_Sprites.size() < 2) out.push_back(&v);
    if (out.empty())
        for (const SpriteAnimation& v : rule.m_RandomSprites) out.push_back(&v);
}

// ---- the tilemap's calls ----

void RandomAnimationRuleTile::GetTileData(Vec3i cell, const Tilemap& map, TileData& data) {
    // The defaults go in first, so both early returns below leave a complete result.
    data.sprite = m_DefaultSprite;
    data.gameObject = m_DefaultObject;
    data.colliderType = m_DefaultColliderType;
    data.flags = TileFlags::LockTransform;
    data.transform = Matrix4x4::identity();

    Matrix4x4 transform = Matrix4x4::identity();
    const TilingRule* rule = FirstMatch(cell, map, transform);
    if (!rule) return;
    auto& candidates = PickScratch();
    Candidates(*rule, true, candidates);
    if (candidates.empty()) return;  // a rule without variants shows the default
    // The cell does not steer this draw, so with several candidates a refresh may show another
    // variant, while the noise-based transform stays the same.
    const SpriteAnimation& pick = *candidates[RandomTileIndexByWeight(candidates, rule->m_PerlinScale, cell)];
    // An animated pick shows its first frame here; an empty list must not reach front().
    data.sprite = pick.m_Sprites.empty() ? SpritePtr{} : pick.m_Sprites.front();
    if (rule->m_RandomTransform != Transform::Fixed)
        transform = ApplyRandomTransform(rule->m_RandomTransform, transform, rule->m_PerlinScale, cell);
    data.transform = transform;
    data.gameObject = rule->m_Object;
    data.colliderType = rule->m_ColliderType;
}

bool RandomAnimationRuleTile::GetTileAnimationData(Vec3i cell, const Tilemap& map, TileAnimationData& data) {
    // RuleMatches needs somewhere to write, but the result is dropped: the cell's transform comes
    // from GetTileData.
    Matrix4x4 transform;
    auto& candidates = PickScratch();
    for (const TilingRule& rule : m_TilingRules) {
        // The search does not end at the first match, as it does in GetTileData. When the matching
        // rule's pick has fewer than two frames, a later matching rule can still supply the
        // animation.
        if (!RuleMatches(rule, cell, map, transform)) continue;
        Candidates(rule, false, candidates);
        if (candidates.empty()) continue;
        const SpriteAnimation& pick = *candidates[RandomTileIndexByWeight(candidates, rule.m_PerlinScale, cell)];
        const std::size_t count = pick.m_Sprites.size();
        if (count < 2) continue;
        data.animatedSprites.assign(pick.m_Sprites.begin(), pick.m_Sprites.end());
        if (pick.m_RandomizeStartFrame) {
            // The start is drawn from the first to the last but one frame, as the tiles were tuned.
            const int start = Random::Range(0, static_cast<int>(count) - 1);
            // Frames A B C with start 1 play as B C A, so the cycle keeps its order.
            std::rotate(data.animatedSprites.begin(), data.animatedSprites.begin() + start, data.animatedSprites.end());
        }
        // Drawn on each call, so cells with the same variant can run at different speeds.
        data.animationSpeed = Random::Range(pick.m_MinAnimationSpeed, pick.m_MaxAnimationSpeed);
        return true;
    }
    return false;
}

bool RandomAnimationRuleTile::StartUp(Vec3i cell, const Tilemap& map, SceneObject* createdObject) {
    if (!createdObject) return true;
    Matrix4x4 match = Matrix4x4::identity();
    // Only the match's turn or mirror reaches the object; the rule's random transform is not
    // applied to it.
    const Matrix4x4 a =
        FirstMatch(cell, map, match) ? map.orientationMatrix() * match : map.orientationMatrix();
    engine::Transform& t = createdObject->transform();
    const Vec3 anchor = map.tileAnchor();
    // The anchor is added in cell units, before the conversion to local space, which is why the
    // interpolated form is used.
    const Vec3 cellPoint{static_cast<float>(cell.x) + anchor.x, static_cast<float>(cell.y) + anchor.y,
                         static_cast<float>(cell.z) + anchor.z};
    t.SetLocalPosition(a.GetColumn(3).xyz() + map.CellToLocalInterpolated(cellPoint));
    // Columns 2 and 1 of the matrix are its forward and up axes, and column 3 is its translation.
    t.SetLocalRotation(Quaternion::LookRotation(a.GetColumn(2).xyz(), a.GetColumn(1).xyz()));
    t.SetLocalScale(a.lossyScale());
    return true;
}

// ---- the neighbour set and the shared cache ----

const std::unordered_set<Vec3i>& RandomAnimationRuleTile::neighborPositions() {
    if (!neighborPositionsBuilt_) UpdateNeighborPositions();
    return m_NeighborPositions;
}

// Call this after changing m_TilingRules, because neighborPositions builds the set only once. The
// whole shared cache goes, since any entry may hold offsets from the old rules.
void RandomAnimationRuleTile::UpdateNeighborPositions() {
    m_CacheTilemapsNeighborPositions.clear();
    m_NeighborPositions.clear();
    const int step = m_RotationAngle();
    for (const TilingRule& rule : m_TilingRules) {
        for (std::size_t i = 0; i < rule.pairCount(); ++i) {
            const Vec3i o = rule.m_NeighborPositions[i];
            // Goes in for every kind, as matching tries the plain form first. The cases below must
            // cover each form RuleMatches tries; a missing offset would leave a cell showing an
            // outdated match.
            m_NeighborPositions.insert(o);
            switch (rule.m_RuleTransform) {
                case Transform::Rotated:
                    for (int angle = step; step > 0 && angle < 360; angle += step)
                        m_NeighborPositions.insert(GetRotatedPosition(o, angle));
                    break;
                case Transform::MirrorX: m_NeighborPositions.insert(GetMirroredPosition(o, true, false)); break;
                case Transform::MirrorY: m_NeighborPositions.insert(GetMirroredPosition(o, false, true)); break;
                case Transform::MirrorXY:
                    m_NeighborPositions.insert(GetMirroredPosition(o, true, true));
                    m_NeighborPositions.insert(GetMirroredPosition(o, true, false));
                    m_NeighborPositions.insert(GetMirroredPosition(o, false, true));
                    break;
                case Transform::RotatedMirror:
                    for (int angle = step; step > 0 && angle < 360; angle += step)
                        m_NeighborPositions.insert(GetRotatedPosition(o, angle));
                    // Starts at 0, unlike the loop above, because the mirrored form without a turn
                    // is also tried.
                    for (int angle = 0; step > 0 && angle < 360; angle += step)
                        m_NeighborPositions.insert(GetRotatedPosition(GetMirroredPosition(o, true, false), angle));
                    break;
                case Transform::Fixed: break;
            }
        }
    }
    // Built behind a flag: a tile whose rules read no neighbour stays empty without clearing
    // every tilemap's cache on each read.
    neighborPositionsBuilt_ = true;
}

namespace {
// The span looks into the scratch list and covers just the tiles written, so it is good only until
// the next call with that list. The list grows but never shrinks, to save allocations.
std::span<TileBase*> ReadUsedTiles(const Tilemap& map, std::vector<TileBase*>& scratch) {
    const auto count = static_cast<std::size_t>(map.GetUsedTilesCount());
    if (scratch.size() < count) scratch.resize(count);
    const int written = map.GetUsedTiles(std::span<TileBase*>(scratch.data(), count));
    return {scratch.data(), static_cast<std::size_t>(written)};
}
// The cast is there only to form the key.
Ref<Tilemap> KeyOf(const Tilemap& map) { return Ref<Tilemap>(const_cast<Tilemap&>(map)); }
}  // namespace

bool RandomAnimationRuleTile::IsTilemapUsedTilesChange(const Tilemap& map) {
    const auto it = m_CacheTilemapsNeighborPositions.find(KeyOf(map));
    // A map without an entry counts as changed, which makes RefreshTile build one.
    if (it == m_CacheTilemapsNeighborPositions.end()) return true;
    const auto used = ReadUsedTiles(map, m_AllocatedUsedTileArr);
    if (used.size() != it->second.usedTiles.size()) return true;
    // Equal sizes alone are not enough: with A and B cached and A and C in use, C gives the change
    // away.
    return std::ranges::any_of(used, [&](const TileBase* t) { return !it->second.usedTiles.contains(t); });
}

void RandomAnimationRuleTile::CachingTilemapNeighborPositions(const Tilemap& map) {
    CacheEntry entry;
    // Nothing in this loop may call ReadUsedTiles, as that would overwrite the list being walked.
    for (TileBase* tile : ReadUsedTiles(map, m_AllocatedUsedTileArr)) {
        entry.usedTiles.insert(tile);
        // Building a tile's set the first time clears the cache, so every set is built before
        // the entry goes in.
        if (auto* rule = dynamic_cast<RandomAnimationRuleTile*>(tile))
            entry.offsets.insert(rule->neighborPositions().begin(), rule->neighborPositions().end());
    }
    // Replaces an outdated entry as well; a plain insert would keep the old one.
    m_CacheTilemapsNeighborPositions.insert_or_assign(KeyOf(map), std::move(entry));
}

bool RandomAnimationRuleTile::NeedRelease() {
    // The key of a destroyed tilemap compares equal to null.
    return std::ranges::any_of(m_CacheTilemapsNeighborPositions, [](const auto& kv) { return kv.first == nullptr; });
}

void RandomAnimationRuleTile::ReleaseDestroyedTilemapCacheData() {
    // This runs on every refresh, so the copy of the whole map below is made only when an entry
    // has to go.
    if (!NeedRelease()) return;
    std::erase_if(m_CacheTilemapsNeighborPositions, [](const auto& kv) { return kv.first == nullptr; });
    // A fresh map drops the buckets the removed entries left behind.
    auto fresh = m_CacheTilemapsNeighborPositions;
    m_CacheTilemapsNeighborPositions.swap(fresh);
}

bool RandomAnimationRuleTile::HasCacheEntry(const Tilemap& map) {
    return m_CacheTilemapsNeighborPositions.contains(KeyOf(map));
}

// Dead entries go first, then this map's entry is brought up to date, and only then are the
// offsets read. The changed cell itself is refreshed whatever the cache holds.
void RandomAnimationRuleTile::RefreshTile(Vec3i cell, Tilemap& map) {
    map.RefreshTile(cell);
    ReleaseDestroyedTilemapCacheData();
    if (IsTilemapUsedTilesChange(map)) CachingTilemapNeighborPositions(map);
    const auto it = m_CacheTilemapsNeighborPositions.find(KeyOf(map));
    if (it == m_CacheTilemapsNeighborPositions.end()) return;
    // Every used rule tile's set is built by now, so the reads below cannot clear the cache.
    for (const Vec3i o : it->second.offsets) {
        // The subtraction finds who reads the cell: for cell (5, 5) and offset (1, 0) the reader
        // stands at (4, 5) and looks right.
        const Vec3i reader = GetOffsetPositionReverse(cell, o);
        // Null for an empty cell or another kind of tile. The offsets are a union over all used
        // rule tiles, so a different tile found here is asked whether it reads this one.
        auto* tile = map.GetTile<RandomAnimationRuleTile>(reader);
        if (tile && (tile == this || tile->neighborPositions().contains(o))) map.RefreshTile(reader);
    }
}

}  // namespace Map
