#pragma once
// The goal panel of the HUD: the current goal's required items with owned and needed counts and
// its rewards (written by the Manager's goal operations), sliding between its two places when
// the player toggles it, and peeking toward the other place while the progress button is hovered.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Image;
class RichText;
}  // namespace engine

class ProgressRefHolder : public engine::Component {
public:
    // One slot: its picture and its text. The slot's visible object is the text's parent, which
    // also carries the slot's Translator (the hover text).
    struct Slot {
        engine::Ref<engine::Image> displayImage;
        engine::Ref<engine::RichText> progressText;
    };

    static constexpr float kOpenSpeed = 1800.0f;
    static constexpr float kCloseSpeed = 2700.0f;
    static constexpr float kFollowSpeed = 200.0f;
    static constexpr float kPeekSpeed = 300.0f;
    static constexpr float kPeek = 20.0f;

    std::vector<Slot> requirements;
    std::vector<Slot> rewards;
    bool open = false;
    // The pointer rests on the progress button.
    bool sliding = false;
    engine::Vec3 targetIn{0.0f, 0.0f, 0.0f};
    engine::Vec3 targetOut{-327.0f, 0.0f, 0.0f};

    ProgressRefHolder();
    ProgressRefHolder(const ProgressRefHolder&) = default;

    // The slow follow (and the peek) every frame.
    void OnFrame() override;
    // Opens the goal panel, or closes it when open.
    virtual void OpenProgress();
    // The named repeating call: one fast slide step toward the current place.
    void MoveMenu();
    // Moves the panel toward target by at most the current speed times the physics step; lands
    // on it when closer, and then stops "MoveMenu".
    void SlideTowardsTarget(engine::Vec3 target);
};
