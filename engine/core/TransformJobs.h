#pragma once
// Parallel jobs over transforms.
//
//   NativeBuffer<Vec3> positions(n);  ...fill...
//   JobHandle h = ScheduleParallelFor(set, [t = now](int i, TransformView& v, std::span<const Vec3> pos) {
//       v.SetRotation(Quaternion::Euler(0, 0, Lean(pos[i], t)));
//   }, positions);
//   ... next frame: h.Complete();
//
// The body runs on worker threads: it must own what it captures (plain values) and touch no
// scene object. The inputs are copied when the job is scheduled, so the buffers may change right
// after; the results reach the transforms only in Complete().
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/JobHandle.h"
#include "engine/core/NativeBuffer.h"
#include "engine/core/TransformSet.h"
#include "engine/core/TransformView.h"

namespace engine {

struct TransformJobOptions {
    // Asked at Complete, on the main thread: true leaves that transform as it is.
    std::function<bool(int index, Transform& t)> skip;
    // Run the body at once on this thread (tests); the results still wait for Complete().
    bool synchronous = false;
};

template <class F, class... T>
JobHandle ScheduleParallelFor(const TransformSet& set, const TransformJobOptions& options, F body,
                              const NativeBuffer<T>&... inputs) {
    static_assert(std::is_invocable_v<F&, int, TransformView&, std::span<const T>...>,
                  "the body takes (int index, TransformView&, std::span<const T>... inputs)");
    [[maybe_unused]] const int n = set.length();  // unused when there are no inputs
    ((inputs.length() < n ? throw std::invalid_argument("ScheduleParallelFor: an input has " +
                                                        std::to_string(inputs.length()) + " values for " +
                                                        std::to_string(n) + " transforms")
                          : void()),
     ...);
    auto copies = std::make_shared<std::tuple<std::vector<T>...>>(
        std::vector<T>(inputs.span().begin(), inputs.span().end())...);
    return JobHandle::ScheduleTransforms(set, options.skip, options.synchronous,
                                [body = std::move(body), copies](detail::TransformJobState& s, int i) mutable {
                                    std::apply(
                                        [&](auto&... v) {
                                            body(i, s.views[static_cast<std::size_t>(i)],
                                                 std::span<const typename std::decay_t<decltype(v)>::value_type>(v)...);
                                        },
                                        *copies);
                                });
}

template <class F, class... T>
    requires(!std::is_same_v<std::decay_t<F>, TransformJobOptions>)
JobHandle ScheduleParallelFor(const TransformSet& set, F body, const NativeBuffer<T>&... inputs) {
    return ScheduleParallelFor(set, TransformJobOptions{}, std::move(body), inputs...);
}

}  // namespace engine
