#pragma once
// A bee picture crawling over a honey frame in a hive's panel while its bee is home: it heads
// somewhere new every few seconds, rocks as it goes and turns back at the edge of its area.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {
class RectTransform;
}

class BeeUIWiggle : public engine::Component {
public:
    // Where the picture may be, relative to its frame's anchored position.
    engine::Rect movementBounds;
    float moveSpeed = 2.0f;
    float turnSpeed = 30.0f;
    float wiggleAngle = 7.0f;
    float wiggleSpeed = 3.0f;
    float turnChangeInterval = 4.0f;
    // Headings in degrees; 0 moves up the screen.
    float targetDirection = 0.0f;
    float currentDirection = 0.0f;
    float seed = 0.0f;
    int lvlEnabledWithin = 0;
    engine::Ref<engine::RectTransform> rectTransform, frameTransform;
    engine::RoutineHandle routine;
    bool initialSpawn = true;

    BeeUIWiggle() = default;
    BeeUIWiggle(const BeeUIWiggle&) = default;

    void StartStuff();
    void OnActivated() override;
    void OnFrame() override;
    // p clamped into the rectangle, both edges included.
    static engine::Vec2 ClampToRect(engine::Vec2 p, const engine::Rect& r);

private:
    engine::Routine UpdateTargetDirection();
    engine::Vec2 FramePosition() const;
};
