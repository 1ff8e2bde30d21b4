#pragma once
// One object's own reflection: a child drawn upside down and squashed below it, that takes the
// object's new sprite at once and its flip and rotation (undone) every 0.02 s. The child stays
// hidden until something else (an animation) enables its renderer. Started by name
// ("SelfStart") from a scene control or an animation event.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class SceneObject;
}

class ReflectionAdder : public engine::Component {
public:
    bool flipX = false;
    engine::Ref<engine::SpriteRenderer> parentRend;
    engine::Ref<engine::SpriteRenderer> rend;
    engine::Ref<engine::SceneObject> obj;

    ReflectionAdder() = default;
    ReflectionAdder(const ReflectionAdder& other);

    void OnCreated() override;
    void OnDestroyed() override;

    void SelfStart();
    void ChangeSprite(engine::SpriteRenderer& changed);
    void FlipX();
    engine::Routine Handler();

private:
    engine::SpriteRenderer::CallbackId spriteCallback_ = 0;
};
