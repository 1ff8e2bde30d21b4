/*
 * Registers a sorting group with its world's DrawOrder and counts births and deaths, so that the
 * draw order can tell when to look again for enclosing groups. Activation adds the group unless
 * drawOrder_ is already set or the object is a prototype; deactivation and destruction take it
 * out.
 */
#include "engine/render/SortingGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/SortingLayers.h"

namespace engine {

// drawOrder_ is left out, so a copy starts with null and registers itself on its own activation.
SortingGroup::SortingGroup(const SortingGroup& other)
    : Component(other),
      sortingLayerId_(other.sortingLayerId_),
      sortingOrder_(other.sortingOrder_),
      sortAtRoot_(other.sortAtRoot_) {
    ++existenceCount_;
}

SortingGroup::~SortingGroup() {
    ++existenceCount_;
    if (drawOrder_) drawOrder_->RemoveGroup(*this);
}

std::string SortingGroup::sortingLayerName() const { return SortingLayers::IdToName(sortingLayerId_); }

void SortingGroup::SetSortingLayerName(std::string_view name) {
    SortingLayers::AssignByName(sortingLayerId_, name, object().name());
}

void SortingGroup::SetSortingLayerID(int id) { SortingLayers::AssignById(sortingLayerId_, id, object().name()); }

void SortingGroup::OnActivated() {
    if (drawOrder_ || object().IsPrototype()) return;
    DrawOrder::Of(scene().world()).AddGroup(*this);
}

void SortingGroup::OnDeactivated() {
    if (drawOrder_) drawOrder_->RemoveGroup(*this);
}

// Gone from GetComponent from now on, before it is freed.
void SortingGroup::OnDestroyed() { ++existenceCount_; }

}  // namespace engine
