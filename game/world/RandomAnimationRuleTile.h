#pragma once
// A tile that picks what each cell shows from ordered neighbour rules: edges, corners and
// shimmering variants of water come from which cells around it hold the same tile. A rule may
// also match turned or mirrored, add a per-cell random turn or mirror from Perlin noise (stable
// per cell) and pick a weighted variant, some animated, from the engine's random numbers.
//
// All instances share one cache per tilemap of the offsets any used rule tile reads, so a
// refresh reaches only the cells that can read the changed one.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3i.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileBase.h"
#include "engine/render/Tilemap.h"

namespace Map {

class RandomAnimationRuleTile : public engine::TileBase {
public:
    struct TilingRuleOutput {
        // Neighbour codes; any other value matches any tile.
        enum Neighbor : int { This = 1, NotThis = 2 };
        enum class Transform : int { Fixed = 0, Rotated = 1, MirrorX = 2, MirrorY = 3, MirrorXY = 4, RotatedMirror = 5 };

        struct SpriteAnimation {
            // One frame is a still variant; two or more animate.
            std::vector<engine::SpritePtr> m_Sprites{engine::SpritePtr{}};
            float m_MinAnimationSpeed = 1.0f;
            float m_MaxAnimationSpeed = 1.0f;
            bool m_RandomizeStartFrame = false;
            float m_RandomWeight = 1.0f;
        };

        int m_Id = 0;
        std::vector<SpriteAnimation> m_RandomSprites{SpriteAnimation{}};
        engine::Template m_Object;
        float m_PerlinScale = 0.5f;
        engine::TileColliderType m_ColliderType = engine::TileColliderType::Sprite;
        Transform m_RandomTransform = Transform::Fixed;
    };
    using Neighbor = TilingRuleOutput::Neighbor;
    using Transform = TilingRuleOutput::Transform;
    using SpriteAnimation = TilingRuleOutput::SpriteAnimation;

    struct TilingRule : TilingRuleOutput {
        // Codes and offsets pair by index; only the shorter list's length of pairs is read.
        std::vector<int> m_Neighbors;
        std::vector<engine::Vec3i> m_NeighborPositions{{-1, 1, 0}, {0, 1, 0},   {1, 1, 0},  {-1, 0, 0},
                                                       {1, 0, 0},  {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}};
        Transform m_RuleTransform = Transform::Fixed;

        std::size_t pairCount() const { return std::min(m_Neighbors.size(), m_NeighborPositions.size()); }
        // Offset -> code over the paired entries, in order.
        std::unordered_map<engine::Vec3i, int> GetNeighbors() const;
    };

    explicit RandomAnimationRuleTile(std::string name = {}) : TileBase(std::move(name)) {}

    engine::SpritePtr m_DefaultSprite;
    engine::Template m_DefaultObject;
    engine::TileColliderType m_DefaultColliderType = engine::TileColliderType::Sprite;
    std::vector<TilingRule> m_TilingRules;

    // ---- the tilemap's calls ----
    void RefreshTile(engine::Vec3i cell, engine::Tilemap& map) override;
    void GetTileData(engine::Vec3i cell, const engine::Tilemap& map, engine::TileData& data) override;
    bool GetTileAnimationData(engine::Vec3i cell, const engine::Tilemap& map, engine::TileAnimationData& data) override;
    bool StartUp(engine::Vec3i cell, const engine::Tilemap& map, engine::SceneObject* createdObject) override;

    // ---- matching ----
    virtual int m_RotationAngle() const { return 90; }
    int m_RotationCount() const { return m_RotationAngle() == 0 ? 0 : 360 / m_RotationAngle(); }

    // Tries the plain form, then the rule's turned or mirrored forms; `transform` gets the match's.
    virtual bool RuleMatches(const TilingRule& rule, engine::Vec3i cell, const engine::Tilemap& map,
                             engine::Matrix4x4& transform) const;
    bool RuleMatches(const TilingRule& rule, engine::Vec3i cell, const engine::Tilemap& map, int angle,
                     bool mirrorX) const;
    bool RuleMatches(const TilingRule& rule, engine::Vec3i cell, const engine::Tilemap& map, bool mirrorX,
                     bool mirrorY) const;
    virtual bool RuleMatch(int neighbor, const engine::TileBase* other) const;
    virtual engine::Matrix4x4 ApplyRandomTransform(Transform type, engine::Matrix4x4 original, float perlinScale,
                                                   engine::Vec3i cell) const;
    // The same for a given noise value p: the turn index floor(p * count), s = -1 from p = 0.5,
    // t = -1 within 0.25 of 0.5; the original on the left, so its mirror applies first.
    engine::Matrix4x4 RandomTransformForNoise(Transform type, const engine::Matrix4x4& original, float p) const;

    static std::size_t RandomTileIndexByWeight(const std::vector<const SpriteAnimation*>& variants, float perlinScale,
                                               engine::Vec3i cell);
    static float GetPerlinValue(engine::Vec3i cell, float scale, float offset);

    virtual engine::Vec3i GetRotatedPosition(engine::Vec3i offset, int angle) const;
    virtual engine::Vec3i GetMirroredPosition(engine::Vec3i offset, bool mirrorX, bool mirrorY) const;
    virtual engine::Vec3i GetOffsetPosition(engine::Vec3i cell, engine::Vec3i offset) const { return cell + offset; }
    virtual engine::Vec3i GetOffsetPositionReverse(engine::Vec3i cell, engine::Vec3i offset) const {
        return cell - offset;
    }

    // ---- the neighbour set and the shared cache ----
    // Every offset the rules can read, in any of their forms; built on first use.
    const std::unordered_set<engine::Vec3i>& neighborPositions();
    void UpdateNeighborPositions();

    static bool IsTilemapUsedTilesChange(const engine::Tilemap& map);
    static void CachingTilemapNeighborPositions(const engine::Tilemap& map);
    static bool NeedRelease();
    static void ReleaseDestroyedTilemapCacheData();
    // For tests: whether the cache holds an entry for the tilemap, and how many entries it holds.
    static bool HasCacheEntry(const engine::Tilemap& map);
    static std::size_t CacheEntryCount() { return m_CacheTilemapsNeighborPositions.size(); }

private:
    struct CacheEntry {
        std::unordered_set<const engine::TileBase*> usedTiles;
        std::unordered_set<engine::Vec3i> offsets;
    };
    // Candidates of a rule: its still variants when it has any, else all.
    static void Candidates(const TilingRule& rule, bool stillFirst, std::vector<const SpriteAnimation*>& out);
    // The first matching rule and its transform, or nullptr.
    const TilingRule* FirstMatch(engine::Vec3i cell, const engine::Tilemap& map, engine::Matrix4x4& transform) const;

    std::unordered_set<engine::Vec3i> m_NeighborPositions;
    bool neighborPositionsBuilt_ = false;

    static std::unordered_map<engine::Ref<engine::Tilemap>, CacheEntry> m_CacheTilemapsNeighborPositions;
    static std::vector<engine::TileBase*> m_AllocatedUsedTileArr;
};

}  // namespace Map
