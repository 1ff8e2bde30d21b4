#pragma once
// One bee of a hive: flies to a cell in the hive's range, hovers there 3 s and takes a pollen
// from the crop, flies home, stays hidden inside for 5 to 8 s and hands the pollen over. On the
// way it boosts the cells it passes and drops pollen while it carries some.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"
#include "game/shared/FarmTypes.h"
#include "game/shared/Motion.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
}  // namespace engine
class Beehive;

class Bee : public engine::Component {
public:
    static constexpr float kHover = 3.0f;
    static constexpr float kHomeSpeed = 0.85f;
    static constexpr float kLoadedSpeed = 0.7f;
    static constexpr float kCheckEvery = 0.65f;
    static constexpr float kStep = 0.02f;

    engine::Ref<Beehive> hive;
    engine::Vec3 homePos;
    engine::Vec2i targetPlant;
    bool wander = false;
    bool goingToPlant = false;
    bool goingHome = false;
    bool atPos = false;
    bool insideHive = false;
    float animTime = 0.0f;
    int pollenHeld = 0;
    PollenType pollenTypeHeld = PollenType::Base;
    bool pollenated = false;
    float moveSpeed = 0.0f;
    engine::Vec3 actualPos;
    engine::Vec2 currentSinAdd, actualSinAdd;
    float sinSpeed = 4.0f;
    float sinStrength = 0.2f;
    float startTime = 0.0f;
    motion::SpringValue beeSpringX, beeSpringY;
    float startTimeForSpring = 0.0f;
    engine::Vec2 startPosSpring;
    bool reversedSpin = false;
    float timer = 0.0f;
    engine::Vec2i currentTile;
    engine::Ref<engine::AudioSource> beeBuzz;
    engine::Ref<engine::SpriteRenderer> spriteRenderer, shadowRenderer;
    std::array<engine::SpritePtr, 2> beeSprites;

    Bee() = default;
    Bee(const Bee&) = default;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;

    void StartPath(engine::Vec3 home);
    bool GrabPlantNCheck(bool close);
    void PollinateStuff(float delta, engine::Vec3 pos);
    void AnimationTime();
    void Appear();
    void SetSprite(const engine::SpritePtr& beeSprite);

private:
    void Bounce();
};
