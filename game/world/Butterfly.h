#pragma once
// A butterfly: flies to a cell near the plots, rests there (the repeating call "AnimationTime"),
// pollinates the crop under it and picks the next cell. Its wings' animation calls
// WingFlapSound.
#include "engine/core/Component.h"
#include "engine/math/Vec3i.h"

class Butterfly : public engine::Component {
public:
    engine::Vec3i targetPos;
    // The rest countdown, seconds; the template's value is the length of every rest.
    float animTime = 2.0f;
    float moveSpeed = 0.5f;

    Butterfly() = default;
    Butterfly(const Butterfly&) = default;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;

    // One physics step of the rest.
    void AnimationTime();
    void WingFlapSound();
    // A random cell near the plots; when it holds no planted crop, one more draw, kept as it is.
    void ChooseTarget();

private:
    // The template's rest: each rest starts from it (the countdown is used up by the one before).
    float restLength_ = 2.0f;
};
