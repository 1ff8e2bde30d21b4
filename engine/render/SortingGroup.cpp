#include "engine/render/SortingGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/SortingLayers.h"

namespace engine {

SortingGroup::SortingGroup(const SortingGroup& other)
    : Component(other),
      sortingLayerId_(other.sortingLayerId_),
      sortingOrder_(other.sortingOrder_),
      sortAtRoot_(other.sortAtRoot_) {}

SortingGroup::~SortingGroup() {
    if (drawOrder_) drawOrder_->RemoveGroup(*this);
}

std::string SortingGroup::sortingLayerName() const { return SortingLayers::IdToName(sortingLayerId_); }

void SortingGroup::SetSortingLayerName(std::string_view name) {
    if (const auto id = SortingLayers::FindId(name)) {
        sortingLayerId_ = *id;
        return;
    }
    Log::Warning("Sorting layer '{0}' does not exist; '{1}' stays on '{2}'", name, object().name(),
                 sortingLayerName());
}

void SortingGroup::SetSortingLayerID(int id) {
    if (SortingLayers::IsValid(id)) {
        sortingLayerId_ = id;
        return;
    }
    Log::Warning("Sorting layer id {0} does not exist; '{1}' stays on '{2}'", id, object().name(),
                 sortingLayerName());
}

void SortingGroup::OnActivated() {
    if (drawOrder_ || object().IsPrototype()) return;
    DrawOrder::Of(scene().world()).AddGroup(*this);
}

void SortingGroup::OnDeactivated() {
    if (drawOrder_) drawOrder_->RemoveGroup(*this);
}

}  // namespace engine
