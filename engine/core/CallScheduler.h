#pragma once
// Named delayed calls of one world: a heap of (due tick, scheduling order), fired in the call
// phase of the frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Operation.h"
#include "engine/core/Ticks.h"

namespace engine {

class Component;

class CallScheduler {
public:
    struct Pending {
        Ticks due;
        std::uint64_t order;  // scheduling order; kept by repeats
        Ticks rate;           // 0: once
        Handle component;
        OperationId op;
    };

    void Schedule(Component& c, OperationId op, Ticks due, Ticks rate);
    bool IsInvoking(const Component& c, OperationId op) const;
    bool IsInvoking(const Component& c) const;
    void Cancel(Component& c, OperationId op);
    void CancelAll(Component& c);
    // The call phase: fires every call due at `now` that was scheduled before the phase began.
    void Run(Ticks now);
    std::size_t pendingCount() const { return heap_.size(); }
    void Clear() { heap_.clear(); }

private:
    void Rebuild();

    std::vector<Pending> heap_;
    std::vector<Pending> later_;  // scheduled during the phase: not before the next frame
    std::uint64_t nextOrder_ = 0;
    bool running_ = false;
    std::uint64_t phaseLimit_ = 0;
    const Pending* firing_ = nullptr;
    bool firingCancelled_ = false;
    Pending firingCopy_{};
};

}  // namespace engine
