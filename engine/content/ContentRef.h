#pragma once
// A reference from one content record to another, written in the file as the other record's
// name or Id and resolved once every folder of the load has been read. Records are shared and
// immutable, so a reference is compared by the identity of the record it reaches.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Errors.h"

namespace engine {

namespace detail {
struct RefSlot {
    std::string folder;
    std::string key;  // the name or Id written in the file
    bool byId = false;
    std::type_index type = typeid(void);
    std::string typeName;
    std::string file;  // where the reference is written, for errors
    std::string field;
    const void* target = nullptr;  // filled when the load resolves references
};
}  // namespace detail

template <class T>
class ContentRef {
public:
    ContentRef() = default;
    explicit ContentRef(std::shared_ptr<detail::RefSlot> slot) : slot_(std::move(slot)) {}

    // A reference made in code (tests, records built without files).
    static ContentRef To(const T* record) {
        auto slot = std::make_shared<detail::RefSlot>();
        slot->type = typeid(T);
        slot->target = record;
        return ContentRef(std::move(slot));
    }

    // The record, or nullptr when the reference is empty.
    const T* get() const { return slot_ ? static_cast<const T*>(slot_->target) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // Checked: an empty reference throws NullReference.
    const T& operator*() const { return Deref(get(), "content reference"); }
    const T* operator->() const { return &**this; }
    // What the file wrote (empty for references made in code or left out).
    std::string_view key() const { return slot_ ? std::string_view(slot_->key) : std::string_view(); }

    friend bool operator==(const ContentRef& a, const ContentRef& b) { return a.get() == b.get(); }
    friend bool operator==(const ContentRef& a, const T* b) { return a.get() == b; }
    friend bool operator==(const ContentRef& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<detail::RefSlot> slot_;
};

}  // namespace engine
