/*
 * Fits the worker creator building with its PersonCreator component and the children that
 * component drives: claw, mask, steam and a world-space panel. BuildPersonCreator loads the item
 * and kind records first, then makes the parts, using small helpers for the panel, and stores
 * references to them in the component's fields. The kind picker, the material sides, the error
 * text and the two hints are separate branches of the panel, each starting inactive, so that one
 * can show without the others. Buttons reach the component through listeners that name its
 * methods.
 */
#include "game/scene/WorkerCreatorTemplate.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/scene/FarmScene.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/Item.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/workers/PersonCreator.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The panel's units: 24 to a world unit.
constexpr float kPanelScale = 1.0f / 24.0f;
// The panel's origin, the building's middle: the panel clears the roof above it and, moved down
// for a creator high on the farm, the foundations below it.
constexpr float kPanelOrigin = 0.44f;
// In panel units: 5 is about 0.21 world units and 4 about 0.17.
constexpr float kFontSize = 5.0f;
constexpr float kSmallFontSize = 4.0f;
const Color kTextColor(0.97f, 0.94f, 0.86f, 1.0f);
const Color kShadowColor(0.12f, 0.09f, 0.15f, 1.0f);
const Color kFillDim(1.0f, 1.0f, 1.0f, 0.35f);

// A null sprite leaves the image without one. MaterialSide uses this for pictures whose item is
// not known to it.
engine::Image& Picture(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite) {
    RectTransform& rect = UiRect(parent, name, at, size);
    auto& image = rect.object().AddComponent<engine::Image>();
    if (sprite) image.SetSprite(SpriteNamed(sprite));
    return image;
}

// With wrapping off, a long translation stays on one centred line and runs past its box instead of
// breaking into a second row.
engine::RichText& Text(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, float fontSize,
                       Color color = kTextColor) {
    RectTransform& rect = UiRect(parent, name, at, size);
    auto& text = rect.object().AddComponent<engine::RichText>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetWordWrapping(false);
    text.SetAlignment(engine::TextAlignment::Center);
    return text;
}

Translator& Translated(engine::RichText& text, const char* key) {
    auto& t = text.object().AddComponent<Translator>();
    t.storeBaseKey = key;
    return t;
}

// Image and button share one object, which is why the lock button's image can later be fetched
// from the button's object.
engine::Button& PanelButton(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite) {
    engine::Image& image = Picture(parent, name, at, size, sprite);
    return image.object().AddComponent<engine::Button>();
}

// One material side: the slot, the item's picture dimmed, the same picture filling up as
// materials arrive, and the check mark once the side is full.
struct Side {
    // Plain pointers to parts owned by the scene, used only until BuildPersonCreator has stored
    // references to them.
    engine::Image* display;
    engine::Image* progress;
    SceneObject* check;
};

Side MaterialSide(SceneObject& parent, const char* name, float x) {
    SceneObject& slot = Picture(parent, name, Vec2(x, 0.0f), Vec2(12.0f, 12.0f), "ui_creatorSlot").object();
    // Made before Progress, so the dim picture lies beneath the bright one. Both are 10 by 10 in a
    // 12 by 12 slot, which leaves a rim of 1 unit.
    engine::Image& display = Picture(slot, "Display", Vec2(0.0f, 0.0f), Vec2(10.0f, 10.0f), nullptr);
    display.SetColor(kFillDim);
    engine::Image& progress = Picture(slot, "Progress", Vec2(0.0f, 0.0f), Vec2(10.0f, 10.0f), nullptr);
    // The fill amount counts only for the Filled type: at 0 just the dim picture shows, at 0.5
    // half of its height is covered by the bright one.
    progress.SetType(engine::ImageType::Filled);
    progress.SetFillMethod(engine::FillMethod::Vertical);
    progress.SetFillAmount(0.0f);
    SceneObject& check = Picture(slot, "CheckMark", Vec2(4.0f, -4.0f), Vec2(8.0f, 7.0f), "ui_creatorCheck").object();
    check.SetActive(false);
    return {&display, &progress, &check};
}

// Makes a hidden box with a hand and a translated text. handAt is relative to the box, so moving
// the box afterwards takes the hand along.
SceneObject& Hint(SceneObject& parent, const char* name, const char* key, Vec3 handAt) {
    RectTransform& hint = UiRect(parent, name, Vec2(0.0f, 0.0f), Vec2(80.0f, 10.0f));
    // Child 0: the pointing hand, placed from the hint vectors.
    RectTransform& hand = static_cast<RectTransform&>(Picture(hint.object(), "Pointer", Vec2(0.0f, 0.0f), Vec2(8.0f, 7.0f), "ui_creatorHint").transform());
    hand.SetLocalPosition(handAt);
    Translated(Text(hint.object(), "Text", Vec2(0.0f, 4.0f), Vec2(90.0f, 6.0f), kSmallFontSize), key);
    hint.object().SetActive(false);
    return hint.object();
}

}  // namespace

// Each call adds another component and another set of children, so it should run once per
// building. The root's own SpriteRenderer, if it is to be used, must be there already.
void BuildPersonCreator(SceneObject& root) {
    engine::Content& content = engine::Content::Shared();
    auto& creator = root.AddComponent<PersonCreator>();
    creator.newGuyTemplate = WorkerTemplate();
    creator.gearItemRef = content.FindById<Item>("Items", kGearItemId);
    // Checked here because the gear pictures further down read this item's sprite without a test
    // of their own.
    if (!creator.gearItemRef) throw std::runtime_error(std::string("The worker creator needs the item with Id ") + kGearItemId);
    // The kinds it makes, in kind order (Wheat to Organics).
    for (const LittleGuyRequirements* type : LittleGuyRequirements::LoadAll(content)) {
        if (type && LittleGuyRequirements::IsMadeKind(type->littleGuyType)) creator.allTypesOfGuys.push_back(type);
    }
    auto* body = root.GetComponent<engine::SpriteRenderer>();
    creator.spriteRenderer = Ref<engine::SpriteRenderer>(body);
    // Takes the sprite the building shows at this moment, so the renderer must have its normal
    // sprite before this runs. Without a renderer the named sprite is used.
    creator.baseSprite = body ? body->sprite() : SpriteNamed("Building_WorkerCreator");
    creator.filledSprite = SpriteNamed("WorkerCreator_Filled");
    creator.outputSprite = SpriteNamed("WorkerCreator_Output");

    // The claw swings out over the creator's left side; the new worker shows only inside the mask
    // there, as if it left through the wall.
    SceneObject& claw = root.CreateChild("GuyClaw");
    claw.transform().SetLocalPosition(PersonCreator::kClawRest);
    auto& clawSprite = claw.AddComponent<engine::SpriteRenderer>();
    clawSprite.SetSprite(SpriteNamed("WorkerCreator_Claw"));
    // The sorting orders belong together: claw head 2, claw 3, steam 4, panel 6. The head thus
    // lies behind the claw, and the panel over all of them.
    clawSprite.SetSortingOrder(3);
    // As a child of the claw the head follows its moves, while its transform is also handed over
    // on its own below.
    SceneObject& head = claw.CreateChild("ClawHead");
    head.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
    auto& headSprite = head.AddComponent<engine::SpriteRenderer>();
    headSprite.SetSprite(SpriteNamed("WorkerCreator_ClawHead"));
    headSprite.SetSortingOrder(2);
    creator.guyClaw = Ref<engine::Transform>(claw.transform());
    creator.clawHead = Ref<engine::Transform>(head.transform());
    SceneObject& mask = root.CreateChild("ClawMask");
    mask.transform().SetLocalPosition(Vec3(-1.25f, -0.5f, 0.0f));
    mask.AddComponent<engine::SpriteMask>().SetSprite(SpriteNamed("WorkerCreator_Mask"));

    SceneObject& steam = root.CreateChild("SteamParticles");
    steam.transform().SetLocalPosition(Vec3(0.19f, 1.15f, 0.0f));
    auto& steamSprite = steam.AddComponent<engine::SpriteRenderer>();
    steamSprite.SetSprite(SpriteNamed("WorkerCreator_Steam"));
    steamSprite.SetSortingOrder(4);
    steam.SetActive(false);
    creator.steamParticles = Ref<SceneObject>(steam);

    // ---- the world panel
    SceneObject& canvasOb = root.CreateChild<RectTransform>("CreatorUI");
    auto& canvas = canvasOb.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    canvas.SetSortingOrder(6);
    auto& canvasRect = static_cast<RectTransform&>(canvasOb.transform());
    canvasRect.SetLocalPosition(Vec3(0.0f, kPanelOrigin, 0.0f));
    // At this scale the 80 units of the canvas are about 3.33 world units. Positions below are in
    // panel units from the panel's origin: the frame at 38 has its centre at 38 / 24 + 0.44, about
    // 2.02 world units above the building's origin.
    canvasRect.SetLocalScale(Vec3(kPanelScale, kPanelScale, 1.0f));
    canvasRect.SetSizeDelta(Vec2(80.0f, 80.0f));

    // The kind picker.
    RectTransform& panel = UiRect(canvasOb, "ShowUIParent", Vec2(0.0f, 0.0f), Vec2(80.0f, 80.0f));
    Picture(panel.object(), "Frame", Vec2(0.0f, 38.0f), Vec2(64.0f, 38.0f), "ui_creatorPanel");
    // The arrows, the picture and the two stat texts share this parent, so they can be hidden
    // together while the frame and the lock button stay.
    RectTransform& unlocked = UiRect(panel.object(), "NonLockedParent", Vec2(0.0f, 0.0f), Vec2(80.0f, 80.0f));
    // The method is given as text, so the compiler does not notice here when it is renamed in
    // PersonCreator. The number is the argument passed on: -1 for this arrow, 1 for the other.
    PanelButton(unlocked.object(), "PreviousKind", Vec2(-26.0f, 49.0f), Vec2(6.0f, 10.0f), "ui_creatorArrow")
        .onClick.AddPersistentListener(creator, "SelectNextGuy", -1);
    engine::Button& next = PanelButton(unlocked.object(), "NextKind", Vec2(26.0f, 49.0f), Vec2(6.0f, 10.0f), "ui_creatorArrow");
    next.transform().SetLocalScale(Vec3(-1.0f, 1.0f, 1.0f));
    next.onClick.AddPersistentListener(creator, "SelectNextGuy", 1);
    creator.personDisplay = Ref<engine::Image>(Picture(unlocked.object(), "PersonDisplay", Vec2(-13.0f, 49.0f), Vec2(10.0f, 12.0f), "Worker_Idle0_0"));
    engine::RichText& carry = Text(unlocked.object(), "CarryText", Vec2(6.0f, 52.0f), Vec2(30.0f, 5.0f), kSmallFontSize);
    engine::RichText& speed = Text(unlocked.object(), "SpeedText", Vec2(6.0f, 46.0f), Vec2(30.0f, 5.0f), kSmallFontSize);
    creator.carryText = Ref<engine::RichText>(carry);
    creator.speedText = Ref<engine::RichText>(speed);
    creator.carryTranslate = Ref<Translator>(Translated(carry, "ui.personcreator.carry"));
    creator.speedTranslate = Ref<Translator>(Translated(speed, "ui.personcreator.speed"));
    creator.nonLockedParent = Ref<SceneObject>(unlocked.object());

    // Made before the button at the same spot, so it is drawn behind it; 12 units against 9 leave
    // an edge of 1.5 all round.
    SceneObject& lockBack = Picture(panel.object(), "LockInBackground", Vec2(22.0f, 33.0f), Vec2(12.0f, 12.0f), "ui_creatorLockBack").object();
    engine::Button& lock = PanelButton(panel.object(), "LockInButton", Vec2(22.0f, 33.0f), Vec2(9.0f, 9.0f), "ui_focusBox_0");
    lock.onClick.AddPersistentListener(creator, "LockIn");
    auto& lockHover = lock.object().AddComponent<ButtonHover>();
    lockHover.hoverText = PersonCreator::kLockInText;
    lockHover.plainText = true;
    creator.lockInButtonImage = Ref<engine::Image>(lock.object().GetComponent<engine::Image>());
    creator.lockInHover = Ref<ButtonHover>(lockHover);
    creator.lockInButtonBackground = Ref<SceneObject>(lockBack);
    engine::Button& eject = PanelButton(panel.object(), "EjectButton", Vec2(-22.0f, 33.0f), Vec2(10.0f, 10.0f), "ui_creatorEject");
    eject.onClick.AddPersistentListener(creator, "Eject");
    auto& ejectHover = eject.object().AddComponent<ButtonHover>();
    ejectHover.hoverText = PersonCreator::kEjectText;
    ejectHover.plainText = true;
    // Has a switch of its own besides the panel's, so opening the panel does not by itself bring
    // up the eject button.
    eject.object().SetActive(false);
    creator.ejectButton = Ref<SceneObject>(eject.object());
    panel.object().SetActive(false);
    creator.showUIParent = Ref<SceneObject>(panel.object());

    // The two material sides, bobbing just over the roof.
    RectTransform& requirements = UiRect(canvasOb, "RequirementParent", Vec2(0.0f, 33.0f), Vec2(30.0f, 14.0f));
    // A separate holder for the bobbing: it can swing around zero while the parent keeps its place
    // at 33.
    RectTransform& bob = UiRect(requirements.object(), "RequirementSinHolder", Vec2(0.0f, 0.0f), Vec2(30.0f, 14.0f));
    // Centres at -7 and 7 with slots 12 wide leave a gap of 2 between the sides and take up 26 of
    // the holder's 30 units.
    const Side gear = MaterialSide(bob.object(), "GearSide", -7.0f);
    const Side resource = MaterialSide(bob.object(), "ResourceSide", 7.0f);
    const Item* gearItem = creator.gearItemRef;
    // The gear item is fixed for the creator, so its pictures can be set now. The resource side
    // gets no sprite here and needs one before it is shown.
    for (engine::Image* image : {gear.display, gear.progress}) image->SetSprite(gearItem->displaySprite);
    creator.leftSideDisplay = Ref<engine::Image>(*gear.display);
    creator.leftSideProgress = Ref<engine::Image>(*gear.progress);
    creator.rightSideDisplay = Ref<engine::Image>(*resource.display);
    creator.rightSideProgress = Ref<engine::Image>(*resource.progress);
    creator.leftCheckMark = Ref<SceneObject>(*gear.check);
    creator.rightCheckMark = Ref<SceneObject>(*resource.check);
    engine::RichText& leftText = Text(bob.object(), "LeftProgressText", Vec2(-7.0f, 9.0f), Vec2(14.0f, 5.0f), kSmallFontSize);
    leftText.object().SetActive(false);
    creator.leftProgressText = Ref<engine::RichText>(leftText);
    // Set 0.4 units right and down, and made before the bright text so that it is drawn under it.
    // It is a text of its own, so a change of the amount has to be written to both.
    engine::RichText& shadow = Text(bob.object(), "RightProgressShadow", Vec2(7.4f, 8.6f), Vec2(14.0f, 5.0f), kSmallFontSize, kShadowColor);
    engine::RichText& rightText = Text(bob.object(), "RightProgressText", Vec2(7.0f, 9.0f), Vec2(14.0f, 5.0f), kSmallFontSize);
    shadow.object().SetActive(false);
    rightText.object().SetActive(false);
    creator.rightProgressText = Ref<engine::RichText>(rightText);
    creator.rightProgressTextShadow = Ref<engine::RichText>(shadow);
    requirements.object().SetActive(false);
    creator.requirementParent = Ref<SceneObject>(requirements.object());
    creator.requirementSinHolder = Ref<engine::Transform>(bob.transform());

    // What storage still lacks.
    engine::RichText& error = Text(canvasOb, "ErrorObj", Vec2(0.0f, 17.5f), Vec2(80.0f, 10.0f), kFontSize, Color(1.0f, 0.55f, 0.45f, 1.0f));
    // Unlike in Translated, no key is set, so one has to be chosen through errorTranslator before
    // the message is shown.
    auto& errorTranslator = error.object().AddComponent<Translator>();
    error.object().SetActive(false);
    creator.ErrorObj = Ref<SceneObject>(error.object());
    creator.errorTranslator = Ref<Translator>(errorTranslator);

    // The first-use hints: click the creator, then lock a kind in.
    creator.ui_mousePos = Vec3(0.0f, 26.0f, 0.0f);
    creator.ui_mousePointPos = Vec3(0.0f, -5.0f, 0.0f);
    creator.ui_mousePointScal = Vec3(1.0f, -1.0f, 1.0f);
    creator.mousePopupTutorial = Ref<SceneObject>(Hint(canvasOb, "MousePopupTutorial", "ui.personcreator.hint.click", creator.ui_mousePointPos));
    SceneObject& startHint = Hint(canvasOb, "PopupStartProductionTutorial", "ui.personcreator.hint.lockin", Vec3(20.0f, 16.0f, 0.0f));
    startHint.transform().SetLocalPosition(Vec3(0.0f, 62.0f, 0.0f));
    creator.popupStartProductionTutorial = Ref<SceneObject>(startHint);
}
