/*
 * Keeps delayed calls in a heap and fires the due ones in Run, through Component::CallOperation.
 * Calls refer to their component by handle, which is resolved again at firing time, so a component
 * may go away while calls are waiting. Calls scheduled during Run wait in a second list until the
 * phase ends. Each component's pendingCalls_ must match its calls here, including the one being
 * fired.
 */
#include "engine/core/CallScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

namespace {
// A min-heap on (due, order) through the std heap functions (which keep the largest on top).
struct Later {
    // True when a fires after b, which puts the earliest call at the front. With (due 5, order 2)
    // and (due 5, order 1), order 1 goes first.
    bool operator()(const CallScheduler::Pending& a, const CallScheduler::Pending& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};
Component* Resolve(Handle h) { return static_cast<Component*>(HandleTable::Resolve(h, HandleKind::Component)); }
}  // namespace

void CallScheduler::Schedule(Component& c, OperationId op, Ticks due, Ticks rate) {
    Pending p{due, nextOrder_++, rate > 0 ? rate : 0, c.handle(), op};
    ++c.pendingCalls_;
    if (running_) {
        later_.push_back(p);  // not before the next frame's call phase
        return;
    }
    heap_.push_back(p);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

bool CallScheduler::IsInvoking(const Component& c, OperationId op) const {
    const Handle h = c.handle();
    auto match = [&](const Pending& p) { return p.component == h && p.op == op; };
    // The call being fired is in neither list, so it is checked separately. It counts as pending
    // only if it will repeat; a one-time call is already used up.
    if (firing_ && !firingCancelled_ && firingCopy_.rate > 0 && match(firingCopy_)) return true;
    return std::any_of(heap_.begin(), heap_.end(), match) || std::any_of(later_.begin(), later_.end(), match);
}

bool CallScheduler::IsInvoking(const Component& c) const {
    const Handle h = c.handle();
    auto match = [&](const Pending& p) { return p.component == h; };
    if (firing_ && !firingCancelled_ && firingCopy_.rate > 0 && match(firingCopy_)) return true;
    return std::any_of(heap_.begin(), heap_.end(), match) || std::any_of(later_.begin(), later_.end(), match);
}

void CallScheduler::Cancel(Component& c, OperationId op) {
    const Handle h = c.handle();
    auto match = [&](const Pending& p) { return p.component == h && p.op == op; };
    // The firing call can't be erased from a list, so it is flagged; Run then drops it and lowers
    // the count itself.
    if (firing_ && match(firingCopy_) && !firingCancelled_) firingCancelled_ = true;
    const std::size_t before = heap_.size() + later_.size();
    std::erase_if(heap_, match);
    std::erase_if(later_, match);
    c.pendingCalls_ -= static_cast<int>(before - heap_.size() - later_.size());
    // Erasing from the middle breaks the heap order that Run relies on.
    Rebuild();
}

void CallScheduler::CancelAll(Component& c) {
    const Handle h = c.handle();
    auto match = [&](const Pending& p) { return p.component == h; };
    // Same flag as in Cancel, for whichever operation of this component is firing.
    if (firing_ && match(firingCopy_) && !firingCancelled_) firingCancelled_ = true;
    const std::size_t before = heap_.size() + later_.size();
    std::erase_if(heap_, match);
    std::erase_if(later_, match);
    c.pendingCalls_ -= static_cast<int>(before - heap_.size() - later_.size());
    Rebuild();
}

void CallScheduler::Rebuild() { std::make_heap(heap_.begin(), heap_.end(), Later{}); }

void CallScheduler::Run(Ticks now) {
    running_ = true;
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        // Copied and removed before the call, because the operation may cancel calls and so
        // rearrange heap_.
        Pending p = heap_.back();
        heap_.pop_back();
        Component* c = Resolve(p.component);
        if (!c) continue;  // its component is gone
        firingCopy_ = p;
        firing_ = &firingCopy_;
        firingCancelled_ = false;
        c->CallOperation(p.op);
        firing_ = nullptr;
        // The operation may have destroyed its own component, so the old pointer must not be used
        // for the count.
        c = Resolve(p.component);
        if (!c) continue;
        if (firingCancelled_) {
            --c->pendingCalls_;  // Cancel counted what was in the lists; this one was out
            continue;
        }
        // With due 100, rate 30 and now 170, it fires at 100, 130 and 160, then waits at 190. The
        // order number is kept, so ties still go by first scheduling.
        if (p.rate > 0) {
            // The k-th firing is due at start + k*rate: exact in ticks, and every elapsed
            // interval fires (catch-up) within this phase.
            p.due += p.rate;
            heap_.push_back(p);
            std::push_heap(heap_.begin(), heap_.end(), Later{});
        } else {
            --c->pendingCalls_;
        }
    }
    // Merged only after the loop: a call with delay 0 made during the phase is already due and
    // would otherwise fire in it, endlessly if it reschedules itself.
    running_ = false;
    for (const Pending& p : later_) {
        heap_.push_back(p);
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    later_.clear();
}

}  // namespace engine
