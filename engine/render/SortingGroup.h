#pragma once
// Makes the renderers of this object and everything below it sort as one unit: the group takes
// its place among the other renderers by its own layer, order and position, and its members
// are ordered among themselves inside it. sortAtRoot ignores enclosing groups.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class DrawOrder;

class SortingGroup : public Component {
public:
    SortingGroup() { ++existenceCount_; }
    SortingGroup(const SortingGroup& other);
    ~SortingGroup() override;

    // Raised whenever a sorting group is made or destroyed: the draw order then looks again for
    // the groups above each renderer.
    static std::uint64_t existenceCount() { return existenceCount_; }

    std::string sortingLayerName() const;
    // An unknown name logs a warning and keeps the current layer.
    void SetSortingLayerName(std::string_view name);
    int sortingLayerID() const { return sortingLayerId_; }
    void SetSortingLayerID(int id);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool sortAtRoot() const { return sortAtRoot_; }
    void SetSortAtRoot(bool atRoot) { sortAtRoot_ = atRoot; }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class DrawOrder;
    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    bool sortAtRoot_ = false;
    DrawOrder* drawOrder_ = nullptr;
    static inline std::uint64_t existenceCount_ = 0;
};

}  // namespace engine
