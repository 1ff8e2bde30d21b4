#pragma once
// JobHandle: a parallel transform job in flight. Workers only ever see a snapshot; Complete()
// (main thread) waits for them and writes their results into the live transforms.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TransformView.h"
#include "engine/jobs/Task.h"

namespace engine {

class Transform;
class TransformSet;
class World;

namespace detail {
struct TransformJobState {
    std::vector<Ref<Transform>> targets;  // main thread only
    std::vector<TransformView> views;     // each index written by one worker call
    std::function<void(TransformJobState&, int)> body;
    std::function<bool(int, Transform&)> skip;
    Task<void> task;
    World* world = nullptr;
    std::int64_t ticket = 0;
    bool finished = false;  // completed or disposed
};
}  // namespace detail

class JobHandle {
public:
    JobHandle() = default;
    bool IsValid() const { return state_ != nullptr; }
    // The workers are done (results are still waiting for Complete). An empty handle reads true.
    bool IsCompleted() const;
    // Waits for the workers if needed, then applies the results on this (the main) thread:
    // transforms that are gone, or that the skip predicate names, are left alone. A failure in
    // the job body is logged and nothing is applied. Once only; later calls do nothing.
    void Complete();
    // Waits for the workers and drops the results.
    void Dispose();

    // The untyped core of ScheduleParallelFor (TransformJobs.h): snapshots the set, runs body(i)
    // for every live index on the thread pool (or at once when synchronous).
    static JobHandle ScheduleTransforms(const TransformSet& set, std::function<bool(int, Transform&)> skip,
                                        bool synchronous, std::function<void(detail::TransformJobState&, int)> body);

private:
    explicit JobHandle(std::shared_ptr<detail::TransformJobState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::TransformJobState> state_;
};

}  // namespace engine
