#pragma once
// The draw order of one world: every active, enabled Renderer, sorted back to front by
//   sorting layer order, then sortingOrder, then sort point y (higher y first), then creation.
// A SortingGroup makes its subtree one unit: the group sorts among its siblings with its own
// layer, order and position, and its members sort among themselves inside it. The back end
// calls Build once a frame with a vector it keeps, so drawing allocates nothing once warm.
// The groups above each renderer are looked up once and kept until an object is re-parented
// or a sorting group made or destroyed; whether each is active, enabled or sorts at the root
// is read at every build.
#include <cstdint>
#include <vector>

namespace engine {

class World;
class Renderer;
class SortingGroup;

class DrawOrder {
public:
    struct SortKey {
        int layerValue = 0;  // SortingLayers::GetLayerValueFromId
        int order = 0;
        float y = 0.0f;
        std::uint64_t sequence = 0;  // creation order of the component
    };
    // Sorting groups nested deeper than this count as the outermost ones.
    static constexpr int kMaxDepth = 4;
    struct Entry {
        Renderer* renderer = nullptr;
        // keys[0] is the outermost sorting group (or the renderer itself), keys[depth - 1] the renderer.
        SortKey keys[kMaxDepth];
        int depth = 0;
    };

    explicit DrawOrder(World& world);
    ~DrawOrder();
    DrawOrder(const DrawOrder&) = delete;
    DrawOrder& operator=(const DrawOrder&) = delete;

    static DrawOrder& Of(World& world);

    // Back to front. Only valid until the scene changes (raw pointers: use within the frame).
    void Build(std::vector<Entry>& out) const;
    int rendererCount() const { return static_cast<int>(renderers_.size()); }

    // True when a draws before b.
    static bool Less(const SortKey& a, const SortKey& b);
    static bool Less(const Entry& a, const Entry& b);
    static SortKey KeyOf(const Renderer& r);
    static SortKey KeyOf(const SortingGroup& g);

    // Membership, kept by Renderer and SortingGroup activation.
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void AddGroup(SortingGroup& g);
    void RemoveGroup(SortingGroup& g);

private:
    // The first live SortingGroup of a renderer's object and of each ancestor that has one,
    // innermost first, in whatever state.
    struct GroupChain {
        static constexpr int kKept = 6;
        const SortingGroup* groups[kKept];
        int count = 0;
        bool overflow = false;      // more than kKept: walked at every build
        std::uint64_t epoch = 0;    // chainsEpoch_ when looked up; 0: not yet
    };
    // Brings every renderer's chain up to date with the hierarchy.
    void RefreshChains() const;
    // The active, enabled groups enclosing the renderer, innermost first, up to the first that
    // sorts at the root; returns how many.
    int EnclosingGroups(std::size_t index, const SortingGroup* (&out)[64]) const;

    std::vector<Renderer*> renderers_;
    std::vector<SortingGroup*> groups_;
    mutable std::vector<GroupChain> chains_;  // chains_[i] belongs to renderers_[i]
    mutable std::uint64_t chainsEpoch_ = 1;
    mutable std::uint64_t chainsParentChanges_ = 0;
    mutable std::uint64_t chainsGroupChanges_ = 0;
};

}  // namespace engine
