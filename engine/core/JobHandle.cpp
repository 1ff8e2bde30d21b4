/*
 * Runs a body over copies of transform values and later writes the changes back.
 * ScheduleTransforms takes the snapshot, starts the work and registers the job with the current
 * World; Complete or Dispose ends it and withdraws that registration. The handle, the World
 * callback and the pool closure share one state object, whose finished flag makes the first of
 * Complete and Dispose the only one to act. The set keeps that state as a spare for its next job.
 */
#include "engine/core/JobHandle.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformSet.h"
#include "engine/core/World.h"
#include "engine/jobs/ThreadPool.h"

namespace engine {

bool JobHandle::IsCompleted() const { return !state_ || state_->finished || state_->task.IsCompleted(); }

namespace {
// Ticket 0 means nothing is registered, so clearing it makes a repeated call harmless.
void Withdraw(detail::TransformJobState& s) {
    if (s.world && s.ticket) s.world->RemoveOutstandingJob(s.ticket);
    s.ticket = 0;
}
}  // namespace

void JobHandle::Complete() {
    if (!state_ || state_->finished) return;
    detail::TransformJobState& s = *state_;
    s.task.Wait();
    // Set before any result is applied, so a Complete call made from inside the skip predicate
    // returns at once.
    s.finished = true;
    Withdraw(s);
    if (auto error = s.task.Exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error("TransformJob.Complete() : Error, {0}", e.what());
        } catch (...) {
            Log::Error("TransformJob.Complete() : Error, unknown exception");
        }
        return;
    }
    for (std::size_t i = 0; i < s.views.size(); ++i) {
        const TransformView& v = s.views[i];
        // A view the body never wrote to leaves its transform alone, keeping changes made to it
        // since the snapshot.
        if (!v.valid_ || v.writes_ == 0) continue;
        Transform* t = s.targets[i].Get();
        if (!t) continue;  // destroyed since scheduling
        if (s.skip) {
            bool skip = false;
            try {
                skip = s.skip(static_cast<int>(i), *t);
            } catch (const std::exception& e) {
                Log::Error("TransformJob.Skip() : Error, {0}", e.what());
                // A predicate that fails counts as a yes: the transform keeps its live values and
                // the loop goes on.
                skip = true;
            }
            if (skip) continue;
        }
        // The world value is set after the local one, so it has the last word when a view carries
        // both.
        if (v.writes_ & TransformView::kLocalPosition) t->SetLocalPosition(v.localPosition_);
        if (v.writes_ & TransformView::kPosition) t->SetPosition(v.position_);
        if (v.writes_ & TransformView::kLocalRotation) t->SetLocalRotation(v.localRotation_);
        if (v.writes_ & TransformView::kRotation) t->SetRotation(v.rotation_);
        if (v.writes_ & TransformView::kLocalScale) t->SetLocalScale(v.localScale_);
    }
}

void JobHandle::Dispose() {
    if (!state_ || state_->finished) return;
    // Waiting is needed even though the results are dropped, because workers may still be writing
    // the views. An exception from the body is not logged here.
    state_->task.Wait();
    state_->finished = true;
    Withdraw(*state_);
}

JobHandle JobHandle::ScheduleTransforms(const TransformSet& set, std::function<bool(int, Transform&)> skip,
                                        bool synchronous, std::function<void(detail::TransformJobState&, int)> body) {
    // Reuse the last finished state of this set (its vectors keep their capacity).
    std::shared_ptr<detail::TransformJobState> state;
    // A use count of 1 means only the set still holds the state, so no handle or pool closure can
    // see it being overwritten.
    if (set.spare_ && set.spare_.use_count() == 1 && set.spare_->finished) {
        state = set.spare_;
        *state = detail::TransformJobState{std::move(state->targets), std::move(state->views), {}, {}, {}, nullptr,
                                           0, false};
    } else {
        state = std::make_shared<detail::TransformJobState>();
    }
    set.spare_ = state;

    // The snapshot: weak handles and the values each transform has now.
    const std::size_t n = set.items_.size();
    // Copying the refs fixes which transform index i stands for, even if the set changes before
    // Complete.
    state->targets.assign(set.items_.begin(), set.items_.end());
    state->views.assign(n, TransformView{});
    for (std::size_t i = 0; i < n; ++i) {
        Transform* t = set.items_[i].Get();
        // A dead entry keeps its place, so the indices of targets, views and the body still agree.
        if (!t) continue;
        TransformView& v = state->views[i];
        v.valid_ = true;
        v.position_ = t->position();
        v.rotation_ = t->rotation();
        v.localPosition_ = t->localPosition();
        v.localRotation_ = t->localRotation();
        v.localScale_ = t->localScale();
    }
    state->body = std::move(body);
    state->skip = std::move(skip);

    detail::TransformJobState* raw = state.get();
    auto runAll = [raw, n] {
        for (std::size_t i = 0; i < n; ++i)
            if (raw->views[i].valid_) raw->body(*raw, static_cast<int>(i));
    };
    ThreadPool& pool = ThreadPool::Shared();
    // An exception on this path is stored in the task, so it surfaces in Complete just as one from
    // the pool does.
    if (synchronous || pool.IsSynchronous()) {
        TaskSource<void> done;
        try {
            runAll();
            done.SetResult();
        } catch (...) {
            done.SetException(std::current_exception());
        }
        state->task = done.GetTask();
    } else {
        // The pool job keeps the state alive while workers use it.
        state->task = pool.Run([state, n]() {
            ThreadPool::Shared().ParallelFor(0, static_cast<int>(n), [raw = state.get()](int i) {
                if (raw->views[static_cast<std::size_t>(i)].valid_) raw->body(*raw, i);
            });
        });
    }

    if (World* w = World::CurrentOrNull()) {
        state->world = w;
        // The callback lets the World finish the job itself, and its copy of state keeps the data
        // alive after the caller drops the handle.
        state->ticket = w->AddOutstandingJob([state] { JobHandle(state).Complete(); });
    }
    return JobHandle(state);
}

}  // namespace engine
