/*
 * Keeps a template's name and builder in a shared State and builds the prototype tree from them on
 * first request, so copies of a Template share one prototype.
 */
#include "engine/core/Template.h"

#include <stdexcept>

#include "engine/core/Transform.h"

namespace engine {

Template::Template(std::string name, Builder builder) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
    state_->builder = std::move(builder);
}

Template::State::~State() = default;

const std::string& Template::name() const {
    static const std::string empty;
    return state_ ? state_->name : empty;
}

SceneObject& Template::prototype() const {
    if (!state_) throw std::invalid_argument("An empty template has no prototype");
    if (!state_->prototype) {
        auto factory = state_->factory ? state_->factory : &SceneObject::MakeTransform<Transform>;
        auto proto = SceneObject::MakePrototype(state_->name, factory());
        if (state_->builder) state_->builder(*proto);
        // Stored only after the builder has returned: if it throws, the partial tree is freed and
        // the next call builds afresh.
        state_->prototype = std::move(proto);
    }
    return *state_->prototype;
}

}  // namespace engine
