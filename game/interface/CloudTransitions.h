#pragma once
// The cloud cover between the main menu and the farm. Towards the farm it loads the chosen slot
// while the clouds cover the screen; back to the menu it holds the clouds, saves both records
// and reloads the scene under them. Its root object survives that reload so the clouds can open
// over the fresh menu; the reloaded scene's own transition serves the next run.
//
// Scene contract: the animator has the float "Direction" (the playback direction, 1 or -1) and
// the state "SaveSelectSlide" on layer 0, whose clip calls Call1 and Call2 at full cover and
// TurnOffAnimator twice in every run, the second time when the clouds are fully open.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/jobs/Task.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class Image;
class RichText;
class SceneObject;
}  // namespace engine

class CloudTransitions : public engine::Component {
public:
    static engine::Ref<CloudTransitions> instance;

    engine::Ref<engine::SceneObject> mainMenu;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Image> middleImage;
    engine::Ref<engine::Image> shadowImage;
    engine::Ref<engine::RichText> middleText;
    // Translation keys; one is shown, translated, on the way in.
    std::vector<std::string> randomSentences;

    // The current run goes from the farm back to the menu.
    bool comingBack = false;
    engine::Vec3 middleMainMenuPos;
    engine::Vec3 mainMenuPosAdjustment;
    // 1 towards the farm, -1 back to the menu.
    int currentDirection = 1;
    // End events of the current run.
    int calledClose = 0;

    void OnCreated() override;
    void OnSceneStart() override;

    // The middle of the clouds: the sprite (image and shadow only with one) and the sentence
    // (shown only when not empty), and the run's direction.
    void SetMiddleSectionOfTransition(engine::SpritePtr middleSprite, const std::vector<engine::SpritePtr>& animationSprites,
                                      const std::string& middleSentence, int direction, bool returnToMenu);
    void GoTransitionTowardsFarm();
    void StartCloudTransition();
    // Animation events.
    void Call1();
    void Call2();
    void TurnOffAnimator();
    // Every 0.02 s during a return: waits for a running save, then saves both records, then
    // reloads the scene.
    void CheckForSaveDone();
    // The middle of a run, when the clouds cover the screen.
    void CloseMainMenu();
    // A run is under way (from its start until its second end event).
    bool Running() const { return running_; }

private:
    bool running_ = false;
    bool returnSaveStarted_ = false;
    engine::Task<void> returnSave_;
};
