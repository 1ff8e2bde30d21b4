#pragma once
// The opening splash: the logo rises and fades in, then logo and background slide out to the
// left. Skipped when the scene was reloaded for a return to the menu.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class SplashScreenHandler : public engine::Component {
public:
    engine::Ref<engine::RectTransform> logoTransform;
    engine::Ref<engine::RectTransform> backgroundTransform;
    engine::Ref<engine::RectTransform> mainCanvasTransform;
    engine::Ref<engine::Image> logoImage;

    float waitTimer = 0.0f;
    float moveTimer = 0.0f;
    float targetX = 0.0f;
    bool calcCorners = false;
    float logoAdd = 0.0f;
    float backgroundAdd = 0.0f;
    bool done = false;

    void OnSceneStart() override;
    void OnFrame() override;
    // One frame of dt seconds (OnFrame passes the frame time).
    void Step(float dt);
};
