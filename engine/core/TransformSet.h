#pragma once
// TransformSet: the transforms a parallel job works on, held weakly (a destroyed transform is
// skipped). Its version rises whenever its contents change, so a caller can tell a rebuilt set.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class JobHandle;
namespace detail {
struct TransformJobState;
}

class TransformSet {
public:
    TransformSet() = default;
    explicit TransformSet(std::span<Transform* const> transforms) { Assign(transforms); }

    void Assign(std::span<Transform* const> transforms);
    void Add(Transform& t);
    void Clear();
    // Frees the set (IsCreated() turns false).
    void Dispose();
    bool IsCreated() const { return created_; }
    int length() const { return static_cast<int>(items_.size()); }
    // nullptr for a transform that is gone. Throws std::out_of_range outside 0..length-1.
    Transform* Get(int index) const;
    std::uint64_t version() const { return version_; }
    std::span<const Ref<Transform>> items() const { return items_; }

private:
    friend class JobHandle;
    std::vector<Ref<Transform>> items_;
    std::uint64_t version_ = 0;
    bool created_ = false;
    mutable std::shared_ptr<detail::TransformJobState> spare_;  // reused between jobs
};

}  // namespace engine
