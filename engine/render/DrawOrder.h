#pragma once
// The draw order of one world: every active, enabled Renderer, sorted back to front by
//   sorting layer order, then sortingOrder, then sort point y (higher y first), then creation.
// A SortingGroup makes its subtree one unit: the group sorts among its siblings with its own
// layer, order and position, and its members sort among themselves inside it. The back end
// calls Build once a frame with a vector it keeps, so drawing allocates nothing once warm.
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
    std::vector<Renderer*> renderers_;
    std::vector<SortingGroup*> groups_;
};

}  // namespace engine
