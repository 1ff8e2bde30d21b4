/*
 * Edits the weak list and raises the version on every edit, even if the contents end up the same.
 * Assign and Add make a disposed set usable again, while Clear leaves the created flag as it was.
 */
#include "engine/core/TransformSet.h"

#include <stdexcept>
#include <string>

namespace engine {

void TransformSet::Assign(std::span<Transform* const> transforms) {
    items_.clear();
    items_.reserve(transforms.size());
    for (Transform* t : transforms) items_.emplace_back(t);
    created_ = true;
    ++version_;
}

void TransformSet::Add(Transform& t) {
    items_.emplace_back(t);
    created_ = true;
    ++version_;
}

void TransformSet::Clear() {
    items_.clear();
    ++version_;
}

void TransformSet::Dispose() {
    items_.clear();
    items_.shrink_to_fit();
    // Drops this set's hold on the job state kept for reuse.
    spare_.reset();
    created_ = false;
    ++version_;
}

Transform* TransformSet::Get(int index) const {
    if (index < 0 || index >= length())
        throw std::out_of_range("TransformSet index " + std::to_string(index) + " of " + std::to_string(length()));
    return items_[static_cast<std::size_t>(index)].Get();
}

}  // namespace engine
