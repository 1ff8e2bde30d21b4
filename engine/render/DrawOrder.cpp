/*
 * Keeps the list of drawable renderers and turns it into a sorted vector on request. Add and
 * Remove keep renderers_ and chains_ in step, and each renderer stores its own index so that
 * removal needs no search. Build brings the cached group chains up to date, gives each renderer an
 * Entry of up to four SortKeys with the outermost group first, and sorts the entries with Less.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"

namespace engine {

DrawOrder::DrawOrder(World&) {}

// Clears the back pointers so that a renderer outliving this list does not call Remove on it from
// its own destructor.
DrawOrder::~DrawOrder() {
    for (Renderer* r : renderers_) {
        r->drawOrder_ = nullptr;
        r->drawIndex_ = -1;
    }
    for (SortingGroup* g : groups_) g->drawOrder_ = nullptr;
}

void DrawOrder::AddGroup(SortingGroup& g) {
    if (g.drawOrder_) return;
    g.drawOrder_ = this;
    groups_.push_back(&g);
}

void DrawOrder::RemoveGroup(SortingGroup& g) {
    if (g.drawOrder_ != this) return;
    std::erase(groups_, &g);
    g.drawOrder_ = nullptr;
}

DrawOrder& DrawOrder::Of(World& world) { return world.Extension<DrawOrder>(); }

void DrawOrder::Add(Renderer& r) {
    if (r.drawOrder_) return;
    r.drawOrder_ = this;
    r.drawIndex_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
    chains_.emplace_back();
}

// Moves the last renderer and its chain into the freed slot, so list order is not kept; Build
// sorts anyway. If r is itself the last one, the moves are self-assignments, and resetting its
// index must come last to undo the write made above.
void DrawOrder::Remove(Renderer& r) {
    if (r.drawOrder_ != this) return;
    const auto i = static_cast<std::size_t>(r.drawIndex_);
    renderers_[i] = renderers_.back();
    renderers_[i]->drawIndex_ = static_cast<int>(i);
    renderers_.pop_back();
    chains_[i] = chains_.back();
    chains_.pop_back();
    r.drawOrder_ = nullptr;
    r.drawIndex_ = -1;
}

bool DrawOrder::Less(const SortKey& a, const SortKey& b) {
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    if (a.order != b.order) return a.order < b.order;
    if (a.y != b.y) return a.y > b.y;
    return a.sequence < b.sequence;
}

// Compares level by level from the outermost key; the first level that differs decides. If one
// entry's keys are a prefix of the other's, the shallower one draws first.
bool DrawOrder::Less(const Entry& a, const Entry& b) {
    const int n = std::min(a.depth, b.depth);
    for (int i = 0; i < n; ++i) {
        if (Less(a.keys[i], b.keys[i])) return true;
        if (Less(b.keys[i], a.keys[i])) return false;
    }
    return a.depth < b.depth;
}

DrawOrder::SortKey DrawOrder::KeyOf(const Renderer& r) {
    return {SortingLayers::GetLayerValueFromId(r.sortingLayerID()), r.sortingOrder(), r.SortPoint().y, r.sequence()};
}

DrawOrder::SortKey DrawOrder::KeyOf(const SortingGroup& g) {
    return {SortingLayers::GetLayerValueFromId(g.sortingLayerID()), g.sortingOrder(), g.transform().position().y,
            g.sequence()};
}

void DrawOrder::RefreshChains() const {
    const std::uint64_t parents = SceneObject::parentChangeCount();
    const std::uint64_t groups = SortingGroup::existenceCount();
    // A new epoch makes every chain stale at once. Cached group pointers are raw, so a destroyed
    // group must change this count before a chain is read again.
    if (parents != chainsParentChanges_ || groups != chainsGroupChanges_) {
        chainsParentChanges_ = parents;
        chainsGroupChanges_ = groups;
        ++chainsEpoch_;
    }
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        GroupChain& c = chains_[i];
        if (c.epoch == chainsEpoch_) continue;
        c.epoch = chainsEpoch_;
        c.count = 0;
        c.overflow = false;
        for (const SceneObject* o = &renderers_[i]->object(); o; o = o->parent()) {
            const SortingGroup* g = o->GetComponent<SortingGroup>();
            if (!g) continue;
            if (c.count == GroupChain::kKept) {
                c.overflow = true;
                break;
            }
            c.groups[c.count++] = g;
        }
    }
}

int DrawOrder::EnclosingGroups(std::size_t index, const SortingGroup* (&out)[64]) const {
    int found = 0;
    // Returns whether to keep walking outward. A disabled group is skipped without ending the
    // walk, even if it sorts at the root; the limit of 64 keeps writes inside out.
    auto take = [&](const SortingGroup* g) {
        if (!g->isActiveAndEnabled()) return true;
        out[found++] = g;
        return !g->sortAtRoot() && found < 64;
    };
    const GroupChain& c = chains_[index];
    if (!c.overflow) {
        for (int k = 0; k < c.count; ++k)
            if (!take(c.groups[k])) break;
        return found;
    }
    for (const SceneObject* o = &renderers_[index]->object(); o; o = o->parent())
        if (const SortingGroup* g = o->GetComponent<SortingGroup>(); g && !take(g)) break;
    return found;
}

void DrawOrder::Build(std::vector<Entry>& out) const {
    out.clear();
    // With no group listed the chains may go stale; the counts are compared again once a group is
    // added, before any chain is read.
    if (!groups_.empty()) RefreshChains();
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        Entry e;
        e.renderer = r;
        if (!groups_.empty()) {
            // Enclosing groups, innermost first, up to the first that sorts at the root.
            const SortingGroup* chain[64];
            // With five groups found, chain[4], chain[3] and chain[2] become keys[0] to keys[2],
            // and the renderer's own key takes keys[3].
            const int found = EnclosingGroups(i, chain);
            // Outermost first; the deepest ones beyond the limit are dropped.
            const int keep = std::min(found, kMaxDepth - 1);
            for (int k = 0; k < keep; ++k) e.keys[e.depth++] = KeyOf(*chain[found - 1 - k]);
        }
        e.keys[e.depth++] = KeyOf(*r);
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return Less(a, b); });
}

}  // namespace engine
