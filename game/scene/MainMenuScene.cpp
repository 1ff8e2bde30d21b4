/*
 * Builds the main menu under the scene's Canvas: three save slot panels, the delete question, the
 * cloud transition and the splash. BuildMainMenuScene runs the steps in order, with the splash
 * last so that it can be moved over what the earlier steps added beside it. Objects are wired to
 * the game in two ways: buttons call SaveManager and Manager by method name, and references to the
 * built objects are stored in both for later use. The SaveManager may be absent, and then the menu
 * is still built but without its save listeners and references. The transition is driven by an
 * animation clip that finds its targets by object path.
 */
#include "game/scene/MainMenuScene.h"

#include <string>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/CloudTransitions.h"
#include "game/interface/SplashScreenHandler.h"
#include "game/interface/Translator.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/MenuPanelsScene.h"

using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr float kClipLength = 2.0f;
// Three panels of width 420 at a step of 460 span -670 to 670, which fits the 1440 wide board
// (-720 to 720). A fourth would be centred at 920, outside it.
constexpr int kSlotCount = 3;
// Must match the number of transition.sentence keys that have a text, since the keys are generated
// from 1 up to this count.
constexpr int kSentenceCount = 8;
const Vec2 kScreen(1920.0f, 1080.0f);

// A null sprite leaves the image without one, for images whose picture is set later, such as the
// clouds that the clip animates.
engine::Image& ImageAt(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* sprite) {
    auto& image = UiRect(parent, name, at, size).object().AddComponent<engine::Image>();
    if (sprite) image.SetSprite(SpriteNamed(sprite));
    return image;
}

// A text shown in the current language.
engine::RichText& KeyLabel(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* key, float fontSize) {
    SceneObject& ob = UiRect(parent, name, at, size).object();
    auto& label = ob.AddComponent<engine::RichText>();
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAlignment::Center);
    auto& translator = ob.AddComponent<Translator>();
    // Only the key is stored on the object; no text is set on the label here.
    translator.storeBaseKey = key;
    return label;
}

// For text that is not a fixed key, such as a slot's values or the delete question. It starts
// without text and is filled through a stored reference or by name.
engine::RichText& PlainLabel(SceneObject& parent, const char* name, Vec2 at, Vec2 size, float fontSize) {
    auto& label = UiRect(parent, name, at, size).object().AddComponent<engine::RichText>();
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAlignment::Center);
    return label;
}

// The sprite name comes from the object name, so "Trashcan" shows "ui_Trashcan"; renaming a button
// also changes its picture. The button is attached to the child looked up by that name, so names
// must be unique within the parent.
engine::Button& SpriteButton(SceneObject& parent, const char* name, Vec2 at, Vec2 size) {
    ImageAt(parent, name, at, size, (std::string("ui_") + name).c_str());
    return parent.FindChild(name)->AddComponent<engine::Button>();
}

// A section of a slot panel: its label (child 0) and its value (child 1).
void Section(SceneObject& holder, const char* name, float y, const char* key) {
    SceneObject& section = UiRect(holder, name, Vec2(0, y), Vec2(360, 40)).object();
    KeyLabel(section, "Label", Vec2(-80, 0), Vec2(200, 40), key, 26);
    PlainLabel(section, "Value", Vec2(110, 0), Vec2(140, 40), 26);
}

// One slot panel with the children the slot refresh finds by name.
SceneObject& SlotPanel(SceneObject& parent, SaveManager* save, Manager& m, int slot) {
    const std::string name = "SaveSlot" + std::to_string(slot);
    engine::Image& board = ImageAt(parent, name.c_str(), Vec2(-460.0f + 460.0f * slot, -40), Vec2(420, 470), "ui_saveSlotPanel");
    SceneObject& panel = board.object();
    auto& choose = panel.AddComponent<engine::Button>();
    // The slot number is bound into the listener, so one SaveManager method serves all the panels.
    if (save) choose.onClick.AddPersistentListener(*save, "SetSaveFileNumber", engine::OperationArg(slot));

    SceneObject& main = UiRect(panel, "MainSection", Vec2(0, 0), Vec2(380, 430)).object();
    SceneObject& inner = ImageAt(main, "InnerBack", Vec2(0, 10), Vec2(370, 400), "ui_saveSlotFrame").object();
    SceneObject& holder = UiRect(inner, "HolderOfFilledSlot", Vec2(0, 0), Vec2(360, 390)).object();
    PlainLabel(holder, "SaveslotText", Vec2(0, 150), Vec2(340, 50), 34);
    SceneObject& info = UiRect(holder, "InfoPanel", Vec2(0, 95), Vec2(340, 40)).object();
    PlainLabel(info, "DateText", Vec2(-85, 0), Vec2(170, 40), 24);
    PlainLabel(info, "SizeText", Vec2(85, 0), Vec2(170, 40), 24);
    Section(holder, "GuyNumberSection", 20, "ui.saveslot.workers");
    Section(holder, "TimeSection", -40, "ui.saveslot.playtime");
    Section(holder, "ProgressSection", -100, "ui.saveslot.progress");
    // The panel starts in its empty look: filled part and trash can hidden, empty text visible.
    // The refresh has to switch these for a slot that holds a save.
    holder.SetActive(false);
    KeyLabel(inner, "EmptySlotText", Vec2(0, 0), Vec2(340, 200), "ui.saveslot.empty", 30);

    engine::Button& trash = SpriteButton(panel, "Trashcan", Vec2(165, -190), Vec2(56, 64));
    // Added ahead of the Manager call, so that the slot to delete is handed over as part of the
    // click that concerns the question.
    if (save) trash.onClick.AddPersistentListener(*save, "SetDeletionNumber", engine::OperationArg(slot));
    trash.onClick.AddPersistentListener(m, "Settings_CloseDeleteSaves");
    trash.object().SetActive(false);
    return panel;
}

void BuildMenu(SceneObject& menu, SaveManager* save, Manager& m) {
    ImageAt(menu, "MenuLogo", Vec2(0, 400), Vec2(784, 176), "ui_logo");
    engine::Image& slots = ImageAt(menu, "SaveSlotsMenu", Vec2(0, -60), Vec2(1440, 640), "ui_saveSlotsMenu");
    // The cast is unchecked. It holds because ImageAt creates its objects through UiRect, which
    // gives them a RectTransform.
    m.saveSlotsMenuMain = Ref<RectTransform>(static_cast<RectTransform&>(slots.transform()));
    KeyLabel(slots.object(), "SaveSlotsTitle", Vec2(0, 270), Vec2(800, 60), "ui.saveslots.title", 40);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SceneObject& panel = SlotPanel(slots.object(), save, m, slot);
        // Appended in slot order, so in a list that starts empty the index equals the slot number.
        // Building the menu twice on one SaveManager would append three more entries.
        if (save) save->saveSlotsRef.emplace_back(panel);
    }

    // The delete question over the slots.
    engine::Image& ask = ImageAt(menu, "DeleteSavesMenu", Vec2(0, 0), Vec2(820, 400), "ui_DeletePanel");
    SceneObject& askOb = ask.object();
    m.deleteSavesMenuMain = Ref<RectTransform>(static_cast<RectTransform&>(ask.transform()));
    engine::RichText& question = PlainLabel(askOb, "DeletionText", Vec2(0, 80), Vec2(760, 120), 36);
    if (save) save->deletionText = Ref<engine::RichText>(question);
    engine::Button& confirm = SpriteButton(askOb, "ConfirmDeleteButton", Vec2(-190, -100), Vec2(300, 110));
    KeyLabel(confirm.object(), "Label", Vec2(0, 0), Vec2(280, 90), "ui.delete", 34);
    // This listener carries no slot number; the slot was passed earlier by the trash can's
    // SetDeletionNumber.
    if (save) confirm.onClick.AddPersistentListener(*save, "DeleteSaveFile");
    confirm.onClick.AddPersistentListener(m, "Settings_CloseDeleteSaves");
    engine::Button& cancel = SpriteButton(askOb, "CancelDeleteButton", Vec2(190, -100), Vec2(300, 110));
    KeyLabel(cancel.object(), "Label", Vec2(0, 0), Vec2(280, 90), "ui.keep", 34);
    cancel.onClick.AddPersistentListener(m, "Settings_CloseDeleteSaves");
    askOb.SetActive(false);
}

// Does nothing when the Manager has no splash holder, and the menu then appears without a splash.
void BuildSplash(SceneObject& canvas, Manager& m) {
    SceneObject* holder = m.splashScreenHolder.Get();
    if (!holder) return;
    holder->SetActive(true);
    auto& splash = holder->AddComponent<SplashScreenHandler>();
    engine::Image& background = ImageAt(*holder, "SplashBackground", Vec2(0, 0), kScreen, "ui_splashBackground");
    engine::Image& logo = ImageAt(*holder, "SplashLogo", Vec2(0, -80), Vec2(980, 220), "ui_logo");
    // Alpha 0 makes the logo start fully transparent, while the background is visible at once.
    logo.SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // The splash only shows: what lies under it takes the pointer.
    background.SetRaycastTarget(false);
    logo.SetRaycastTarget(false);
    splash.backgroundTransform = Ref<RectTransform>(static_cast<RectTransform&>(background.transform()));
    splash.logoTransform = Ref<RectTransform>(static_cast<RectTransform&>(logo.transform()));
    // The canvas object must itself carry a RectTransform, as this cast does not check it.
    splash.mainCanvasTransform = Ref<RectTransform>(static_cast<RectTransform&>(canvas.transform()));
    // Over everything else of the interface.
    holder->SetAsLastSibling();
}

// Makes the two second clip that closes the clouds, holds them and opens them again. The binding
// paths are relative to the object with the Animator, so they must match the names that
// BuildTransition gives to OverlayCanvas, Clouds and Middle.
engine::AnimationClip CloudClip() {
    engine::AnimationClip clip("SaveSelectSlide", kClipLength, false);
    engine::ObjectCurve clouds;
    clouds.binding = {"OverlayCanvas/Clouds", "Image", "sprite"};
    // Open, closing in five frames, full cover around the middle, opening again.
    const std::pair<float, const char*> frames[] = {
        {0.0f, ""},            {0.1f, "ui_clouds_0"},  {0.26f, "ui_clouds_1"}, {0.42f, "ui_clouds_2"},
        {0.58f, "ui_clouds_3"}, {0.74f, "ui_clouds_4"}, {1.26f, "ui_clouds_3"}, {1.42f, "ui_clouds_2"},
        {1.58f, "ui_clouds_1"}, {1.74f, "ui_clouds_0"}, {1.9f, ""},
    };
    // The key times mirror around 1.0: 0.74 pairs with 1.26 and 0.58 with 1.42. The full cover
    // frame ui_clouds_4 therefore stays for 0.52 seconds.
    for (const auto& [time, sprite] : frames) clouds.keys.push_back({time, sprite, nullptr, false});
    clip.objectCurves.push_back(std::move(clouds));
    engine::FloatCurve middle;
    middle.binding = {"OverlayCanvas/Middle", "CanvasGroup", "alpha"};
    // The middle group fades in over 0.08 seconds and is opaque exactly when full cover begins at
    // 0.74. It starts to fade at 1.26, when the clouds begin to open, so it is gone by 1.34.
    middle.keys = {{0.66f, 0.0f}, {0.74f, 1.0f}, {1.26f, 1.0f}, {1.34f, 0.0f}};
    clip.floatCurves.push_back(std::move(middle));
    // Full cover at the middle; the run ends on the second TurnOffAnimator, with the clouds open.
    clip.events = {{0.05f, "TurnOffAnimator", {}},
                   {1.0f, "Call1", {}},
                   {1.0f, "Call2", {}},
                   {1.95f, "TurnOffAnimator", {}}};
    clip.Validate();
    return clip;
}

void BuildTransition(engine::Scene& scene, Manager& m) {
    SceneObject& root = scene.CreateObject("CloudTransitions");
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(CloudTransitionController());
    // The animator stays off until a transition is started, so building the scene plays nothing.
    animator.SetEnabled(false);
    auto& clouds = root.AddComponent<CloudTransitions>();
    clouds.anim = Ref<engine::Animator>(animator);
    // These are translation keys, not sentences, running from transition.sentence.1 to
    // transition.sentence.8.
    for (int i = 1; i <= kSentenceCount; ++i) clouds.randomSentences.push_back("transition.sentence." + std::to_string(i));

    // The overlay is a child of the animated root, not the root itself, so it can be hidden while
    // the object holding the Animator and CloudTransitions stays active.
    SceneObject& overlay = scene.CreateObject<RectTransform>("OverlayCanvas", &root);
    // A high sorting order draws the clouds above canvases with a lower one.
    overlay.AddComponent<engine::Canvas>().SetSortingOrder(100);
    auto& scaler = overlay.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(kScreen);
    scaler.SetMatchWidthOrHeight(0.5f);
    ImageAt(overlay, "Clouds", Vec2(0, 0), kScreen, nullptr);
    SceneObject& middle = UiRect(overlay, "Middle", Vec2(0, 0), Vec2(600, 400)).object();
    // One group alpha fades the shadow, the picture and the text together. Starting at 0 agrees
    // with the clip's first alpha key.
    middle.AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    // Created before MiddleImage, so as the earlier sibling it is drawn beneath it.
    clouds.shadowImage = Ref<engine::Image>(ImageAt(middle, "ShadowImage", Vec2(0, 40), Vec2(192, 72), "ui_transitionShadow"));
    clouds.middleImage = Ref<engine::Image>(ImageAt(middle, "MiddleImage", Vec2(0, 100), Vec2(192, 192), nullptr));
    engine::RichText& text = PlainLabel(middle, "MiddleText", Vec2(0, -80), Vec2(900, 80), 40);
    text.SetColor(engine::Color(0.12f, 0.09f, 0.15f, 1.0f));
    clouds.middleText = Ref<engine::RichText>(text);
    overlay.SetActive(false);
    m.overlayCanvas = Ref<SceneObject>(overlay);
}

}  // namespace

// The controller is built on the first call and shared by all later callers, so a change made to
// it would affect every animator that uses it.
std::shared_ptr<const engine::AnimatorController> CloudTransitionController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        // The clip's alpha curve refers to this setter by the same two strings, "CanvasGroup" and
        // "alpha"; change them together.
        engine::AnimationBindings::RegisterFloat<engine::CanvasGroup>(
            "CanvasGroup", "alpha", [](engine::CanvasGroup& group, float v) { group.SetAlpha(v); });
        auto c = std::make_shared<engine::AnimatorController>("CloudTransition");
        c->AddFloat("Direction", 1.0f);
        c->AddState("Idle", nullptr);
        engine::AnimatorState slide;
        slide.name = "SaveSelectSlide";
        slide.clip = c->AddClip(CloudClip());
        // Playback speed is read from the Direction parameter, whose default of 1 plays the clip
        // forward at normal speed.
        slide.speedParameter = "Direction";
        slide.loop = false;
        c->AddState(std::move(slide));
        // Idle has no clip, so an enabled animator changes nothing until the slide state is
        // entered.
        c->SetDefaultState("Idle");
        return c;
    }();
    return controller;
}

// Without a root object named Canvas nothing is built, not even the transition. A missing main
// menu object skips only the slots and the delete question.
void BuildMainMenuScene(engine::Scene& scene, Manager& m) {
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) return;
    SaveManager* save = scene.FindFirst<SaveManager>(true);
    // The interface's fade group: a running transition makes it non-interactive.
    m.fadeOutGroup = Ref<engine::CanvasGroup>(canvas->AddComponent<engine::CanvasGroup>());
    if (SceneObject* menu = m.mainMenu.Get()) BuildMenu(*menu, save, m);
    BuildMenuPanels(scene, m);
    BuildTransition(scene, m);
    BuildSplash(*canvas, m);
}
