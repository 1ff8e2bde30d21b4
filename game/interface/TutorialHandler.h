#pragma once
// The tutorial hints: one shows at a time, either in the world (a text, a bobbing picture and,
// for the farm, a pulsing outline with its shadow) or as a full-screen panel over a see-through
// backdrop. Which hints are finished is kept in the save manager's list, one entry per hint in
// index order; a hint without an entry shows but is never remembered.
#include <array>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "game/save/SaveManager.h"

namespace engine {
class Image;
class LineRenderer;
class RichText;
class SceneObject;
}  // namespace engine

struct TutorialDetails;

class TutorialHandler : public engine::Component {
public:
    static engine::Ref<TutorialHandler> instance;

    // The outline stands this much out from the farm area (a factor on world coordinates), its
    // shadow this much lower before the factor, and the text this high above it (a factor).
    static constexpr float kOutlineScale = 1.1f;
    static constexpr float kShadowDrop = 0.125f;
    static constexpr float kTextHeightScale = 1.2f;
    // A market hint's text above the market.
    static constexpr float kMarketTextHeight = 1.2f;
    // Interface pixels per world unit, for standing the picture on the text's point.
    static constexpr float kPixelsPerUnit = 100.0f;

    // The start tutorial; none means the record with index 0.
    const TutorialDetails* startTutorial = nullptr;
    // The hint showing.
    const TutorialDetails* activeTut = nullptr;

    // The world form: the outline and its shadow (four points each), the text and the picture
    // with its resting height.
    engine::Ref<engine::LineRenderer> lineRend;
    engine::Ref<engine::LineRenderer> shadowLine;
    engine::Ref<engine::RichText> textDisplay;
    engine::Ref<engine::Image> imageDisplay;
    float imageStartHeight = 0.0f;
    // The full-screen form: the see-through backdrop (Escape cancels the hint while it shows),
    // the panel's background and its text.
    engine::Ref<engine::SceneObject> scr_TransparentBackground;
    engine::Ref<engine::Image> scr_Background;
    engine::Ref<engine::RichText> scr_Text;

    void OnSceneStart() override;
    // Pulses the outline and bobs the picture.
    void OnFrame() override;

    // Shows that hint, unless it is the one showing or its entry is finished.
    virtual void SetupATutorial(const TutorialDetails* details);
    // Hides the hint. With no entry the showing hint's entry is no longer active either.
    virtual void CancelTutorial(SaveManager::Tutorials* tut);
    // Finishes the showing hint and offers the start tutorial again (a finished one stays hidden).
    virtual void StopTutorial();

    // startTutorial, else the record with index 0 (of the content's, or of those given); with
    // neither, none and one warning.
    const TutorialDetails* FindStartTutorial();
    const TutorialDetails* FindStartTutorial(std::span<const TutorialDetails* const> records);
    // The save manager's entry of that hint, or nullptr.
    static SaveManager::Tutorials* EntryOf(const TutorialDetails* details);
    // The outline's four points round a farm area (x from xBounds.x to xBounds.y, y likewise),
    // drop taken from y before the outline's factor.
    static std::array<engine::Vec3, 4> OutlinePoints(engine::Vec2 xBounds, engine::Vec2 yBounds, float drop);

private:
    bool warnedNoStart_ = false;
};
