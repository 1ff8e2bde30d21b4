#pragma once
// The goal-complete banner: a box slides in, squashes, grows and shakes, a ribbon and two texts
// pop in, a row of tiles shows what the goal unlocked, and an okay button sends it all away.
// progressUnlockActive is set from the start of a banner until okay, and holds achievement
// pop-ups back meanwhile.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Vec2.h"
#include "game/shared/Motion.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine
class ButtonHover;
struct ProgressLevelData;

class ProgressUnlockManager : public engine::Component {
public:
    using SpringValue = motion::SpringValue;

    // The tile row.
    static constexpr float kRowWidth = 800.0f;
    static constexpr float kRowY = -93.0f;
    static constexpr float kExtraSpace = 115.0f;
    static constexpr int kMaxPopins = 4;

    static engine::Ref<ProgressUnlockManager> instance;
    static bool progressUnlockActive;

    engine::Ref<engine::CanvasGroup> mainGroup;
    engine::Ref<engine::CanvasGroup> bannerGroup;
    engine::Ref<engine::RectTransform> mainHolderRect;
    engine::Ref<engine::RectTransform> mainMiddleRect;
    // The ribbon; new tiles are made under it.
    engine::Ref<engine::RectTransform> bannerRect;
    // Title and subtitle; each holds its text in its children.
    engine::Ref<engine::RectTransform> text0Rect;
    engine::Ref<engine::RectTransform> text1Rect;
    engine::Ref<engine::RectTransform> cloudBlocker;
    engine::Ref<engine::RectTransform> okayButton;
    // One unlock tile: its first child holds the image; it carries a ButtonHover.
    engine::Template templateUnlockItemDisplay;
    std::vector<engine::Ref<engine::RectTransform>> unlockedItemDisplays;
    std::vector<engine::Ref<engine::RectTransform>> holderPreSpawnedDisplays;
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::SceneObject> middleSection;
    std::optional<SpringValue> mainMiddleRot;
    std::optional<SpringValue> mainMiddleScale;
    std::optional<SpringValue> bannerRot;

    ProgressUnlockManager();
    ProgressUnlockManager(const ProgressUnlockManager&) = default;

    void OnCreated() override;
    void OnSceneStart() override;
    // The named delayed call 3 s after scene start: makes the springs that are still missing.
    void StartStuff();
    // A goal just completed: the banner for it.
    void StartProgressGoal(const ProgressLevelData* currentUnlock);
    // The okay button.
    void StopProgressGoal();
    // A free tile (reused, else made under the ribbon), active.
    engine::RectTransform* GetDisplayTile();

    engine::Routine ProgressGoalHandler(const ProgressLevelData* goal);
    engine::Routine SlideDisplays();
    engine::Routine SlideAwayDisplay();

    // The tile row's x places: n tiles spread over the row.
    static float LayoutX(int index, int count);
    // Where tile i heads while tile h (at x hx) is hovered.
    static float HoveredX(int index, int hovered, float hx, int count);

    // The running routines (tests read them).
    engine::RoutineHandle handlerRoutine;
    engine::RoutineHandle slideDisplaysRoutine;
    engine::RoutineHandle slideAwayRoutine;
    // The last banner's pop-in budget.
    int popinBudget = 0;

private:
    void MakeMissingSprings();
    float openWaitTime_ = 0.0f;
    float buttonTime_ = 0.0f;
};
