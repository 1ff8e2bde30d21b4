#pragma once
// The rain effect: streaks falling across the view and splashing where they land. It rides on
// the camera, so the rain covers whatever the player looks at; the weather shows and hides it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

class RainShower : public engine::Component {
public:
    struct Drop {
        engine::Ref<engine::SpriteRenderer> renderer;
        float landY = 0.0f;       // where it splashes, in the view (camera-local units)
        float splashLeft = 0.0f;  // seconds the splash still shows; 0 while falling
    };

    int dropCount = 70;
    float fallSpeed = 16.0f;  // units a second
    float drift = 4.0f;       // sideways, with the wind
    float splashTime = 0.16f;
    engine::SpritePtr streak;
    engine::SpritePtr splashOpen, splashWide;
    std::vector<Drop> drops;

    RainShower() = default;
    RainShower(const RainShower&) = default;

    void OnCreated() override;
    void OnFrame() override;

private:
    // Half the view's width and height, from the camera this rides on.
    void ViewHalfSize(float& halfW, float& halfH) const;
    void Restart(Drop& d, bool anywhere);
};
