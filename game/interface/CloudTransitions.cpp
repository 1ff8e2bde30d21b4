/*
 * Drives a run of the clouds from its setup to its end event. A caller first sets the middle
 * section and direction, then StartCloudTransition plays the clip, whose events come back as
 * Call1, Call2 and TurnOffAnimator. The event matching the direction runs CloseMainMenu, which
 * swaps menu and farm under cover. On a return it also freezes the clip while CheckForSaveDone
 * polls the save, and the clip moves on once the reload is asked for. The direction must be set
 * before the start, because the start frame and the choice of event both read currentDirection.
 */
#include "game/interface/CloudTransitions.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/LanguageHandler.h"
#include "game/save/SaveManager.h"

using engine::Log;

engine::Ref<CloudTransitions> CloudTransitions::instance;

namespace {

void SetActive(engine::SceneObject* ob, bool on) {
    if (ob) ob->SetActive(on);
}

void SetInteractable(Manager& manager, bool on) {
    if (engine::CanvasGroup* group = manager.fadeOutGroup.Get()) group->SetInteractable(on);
}

}  // namespace

void CloudTransitions::OnCreated() {
    // A transition kept over a reload that is not in a run serves no one any more.
    if (CloudTransitions* old = instance.Get(); old && old != this && &old->scene() == &scene() && !old->Running()) {
        // The whole tree goes, because OnCreated marked the topmost parent as persistent and not
        // just this object.
        engine::SceneObject* oldRoot = &old->object();
        while (oldRoot->parent()) oldRoot = oldRoot->parent();
        old->scene().Destroy(*oldRoot);
    }
    // Set only after the check above, which needs the previous holder of the instance.
    instance = engine::Ref<CloudTransitions>(this);
    RegisterOperation("Call1", &CloudTransitions::Call1);
    RegisterOperation("Call2", &CloudTransitions::Call2);
    RegisterOperation("TurnOffAnimator", &CloudTransitions::TurnOffAnimator);
    // InvokeRepeating and CancelInvoke find the check by this name, so the strings must stay the
    // same.
    RegisterOperation("CheckForSaveDone", &CloudTransitions::CheckForSaveDone);
    engine::SceneObject* root = &object();
    while (root->parent()) root = root->parent();
    scene().MarkPersistent(*root);
}

void CloudTransitions::OnSceneStart() {
    // Only references left empty are filled in, so values set in the scene win.
    if (!anim) anim = engine::Ref<engine::Animator>(object().GetComponent<engine::Animator>());
    if (!mainMenu) {
        if (Manager* manager = Manager::Find()) mainMenu = manager->mainMenu;
    }
}

void CloudTransitions::SetMiddleSectionOfTransition(engine::SpritePtr middleSprite,
                                                    const std::vector<engine::SpritePtr>& /*animationSprites*/,
                                                    const std::string& middleSentence, int direction,
                                                    bool returnToMenu) {
    // Taken before the move below, which leaves middleSprite empty and would make the image and
    // shadow look unwanted.
    const bool withSprite = middleSprite != nullptr;
    if (engine::Image* image = middleImage.Get()) {
        image->SetSprite(std::move(middleSprite));
        image->object().SetActive(withSprite);
    }
    if (engine::Image* shadow = shadowImage.Get()) shadow->object().SetActive(withSprite);
    if (engine::RichText* text = middleText.Get()) {
        text->SetText(middleSentence);
        text->object().SetActive(!middleSentence.empty());
    }
    Log::Info("Current Direction for transition = {0}", direction);
    currentDirection = direction;
    comingBack = returnToMenu;
}

void CloudTransitions::GoTransitionTowardsFarm() {
    std::string sentence;
    // Without any sentences the text stays empty, and SetMiddleSectionOfTransition then hides the
    // text object.
    if (!randomSentences.empty()) {
        const std::string& key =
            randomSentences[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(randomSentences.size())))];
        const LanguageHandler* language = LanguageHandler::Instance();
        sentence = language ? language->GetTranslation(key) : key;
    }
    SetMiddleSectionOfTransition(nullptr, {}, sentence, 1, false);
}

void CloudTransitions::StartCloudTransition() {
    if (Manager* manager = Manager::Find()) SetActive(manager->overlayCanvas.Get(), true);
    engine::Animator* animator = anim.Get();
    if (!animator) {
        Log::Error("StartCloudTransition() : the transition has no animator");
        return;
    }
    // While this is set, OnCreated of the transition in a reloaded scene leaves this object alone,
    // so the clouds can finish opening.
    running_ = true;
    calledClose = 0;
    animator->SetEnabled(true);
    // Needed because a return run sets the speed to 0 at full cover.
    animator->SetSpeed(1.0f);
    animator->SetFloat("Direction", static_cast<float>(currentDirection));
    // Direction 1 starts at the clip's beginning (0); -1 starts at its end (1), since the clip
    // then plays backwards.
    animator->Play("SaveSelectSlide", 0, currentDirection == 1 ? 0.0f : 1.0f);
}

// Call1 acts only towards the farm and Call2 only on the way back, so a run that fires both events
// still swaps the scenes once.
void CloudTransitions::Call1() {
    if (currentDirection == 1) CloseMainMenu();
}

void CloudTransitions::Call2() {
    if (currentDirection != 1) CloseMainMenu();
}

void CloudTransitions::CloseMainMenu() {
    Manager* manager = Manager::Find();
    if (!manager) {
        Log::Error("CloseMainMenu() : no Manager in the scene");
        return;
    }
    // The transition's own menu reference comes first and the Manager's is the fallback. With
    // comingBack set, the menu appears and the button bar goes; towards the farm it is the
    // reverse.
    SetActive(mainMenu.Get() ? mainMenu.Get() : manager->mainMenu.Get(), comingBack);
    SetActive(manager->ButtonBar(), !comingBack);
    engine::Transform* camera = manager->cameraTransform.Get();
    if (comingBack) {
        // The toggles open a closed panel; only an open one is closed here.
        if (manager->pauseMenuMain && manager->pauseMenuMain->object().activeSelf()) manager->Settings_ClosePause();
        // Repeated after the pause menu closes, so the bar ends up hidden whatever that call did
        // to it.
        SetActive(manager->ButtonBar(), false);
        if (camera) camera->SetPosition(middleMainMenuPos + mainMenuPosAdjustment);
        // Holds the clouds closed until CheckForSaveDone sets the speed back to 1.
        if (engine::Animator* animator = anim.Get()) animator->SetSpeed(0.0f);
        returnSaveStarted_ = false;
        // This direct call cannot finish the return: with returnSaveStarted_ just cleared, it
        // either waits for a running save or starts its own. CancelInvoke is therefore not reached
        // before the repeat below exists.
        CheckForSaveDone();
        InvokeRepeating("CheckForSaveDone", 0.02f, 0.02f);
    } else {
        if (manager->saveSlotsMenuMain && manager->saveSlotsMenuMain->object().activeSelf())
            manager->Settings_CloseSaveSlots();
        if (camera) {
            const engine::Vec3 at = camera->position();
            // Only x and y go back to the origin; z is kept as it was.
            camera->SetPosition(engine::Vec3(0.0f, 0.0f, at.z));
        }
        if (SaveManager* save = SaveManager::instance.Get()) {
            save->LoadFromMenu(save->currentSaveSlotSelected);
        } else {
            Log::Error("CloseMainMenu() : no SaveManager to load the slot");
        }
        manager->RemoveAllMenuObjects();
    }
    SetInteractable(*manager, true);
}

// Moves on by one stage per call: wait while another save runs, start the return save once, wait
// for its task, then reload. A task that is not valid counts as finished, so it does not hold the
// clouds closed forever.
void CloudTransitions::CheckForSaveDone() {
    Log::Info("Saving In Progress: While Returning To Menu");
    if (SaveManager::saving) return;
    if (!returnSaveStarted_) {
        returnSaveStarted_ = true;
        returnSave_ = SaveManager::DoSave(SaveManager::SaveType::Both, true);
        return;
    }
    if (returnSave_.IsValid() && !returnSave_.IsCompleted()) return;
    Log::Info("Saving Supposed to be Done, after attempting to return to menu.");
    // Stops the repeat first, so the reload is asked for once.
    CancelInvoke("CheckForSaveDone");
    if (SaveManager* save = SaveManager::instance.Get()) {
        save->ResetMap();
    } else {
        SaveManager::resetingMap = true;
        scene().Reload();
    }
    if (engine::Animator* animator = anim.Get()) animator->SetSpeed(1.0f);
}

// The first end event of a run only raises calledClose from 0 to 1; the second finds 1 and ends
// the run.
void CloudTransitions::TurnOffAnimator() {
    if (calledClose != 1) {
        ++calledClose;
        return;
    }
    comingBack = false;
    calledClose = 0;
    running_ = false;
    if (currentDirection == 1) {
        if (engine::Animator* animator = anim.Get()) animator->SetEnabled(false);
        if (Manager* manager = Manager::Find()) SetActive(manager->overlayCanvas.Get(), false);
        // After reaching the farm the object stays in use, so it is set up for the opposite trip:
        // no sprite, no sentence, direction -1.
        SetMiddleSectionOfTransition(nullptr, {}, std::string(), -1, true);
        return;
    }
    // This is the object that survived the reload; the new scene's own transition serves on.
    engine::SceneObject* root = &object();
    while (root->parent()) root = root->parent();
    scene().Destroy(*root);
}
