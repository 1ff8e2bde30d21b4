/*
 * Builds the on-screen pieces that follow or describe the pointer and stores a Ref to each on the
 * Manager, which drives them afterwards. BuildFarmPointer fills the Manager's colours first, then
 * makes the highlighter, the honey overlay, the selected-item box with its twin, the harvest ring
 * and the wobble source. It looks up the canvas, the cursor handler and the audio manager in the
 * scene, so it has to run after those are built. Pieces that appear only on demand are switched
 * off once they are wired.
 */
#include "game/scene/FarmPointer.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/text/TextSpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/CursorHandler.h"
#include "game/interface/Translator.h"
#include "game/production/HoneyPercentDisplayer.h"
#include "game/scene/MachineTemplates.h"
#include "game/scene/FarmScene.h"
#include "game/world/AudioManager.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// World-space interface is laid out in pixels, 16 to a world unit.
constexpr float kPixelsPerUnit = 16.0f;
// The highlighter marks its cell over what stands there; what is carried and the held sprite
// draw over it.
constexpr const char* kHighlighterLayer = "Default";
// Base order for the highlighter's parts; each part adds its offset, so the shadow sorts at 100
// and the frame at 101.
constexpr int kHighlighterOrder = 100;
constexpr const char* kCarriedLayer = "Hovering";
constexpr float kTextSize = 34.0f;

// The palette's white, gold and leaf green.
const Color kBaseColor{0.965f, 0.945f, 0.890f, 1.0f};
const Color kCostColor{0.961f, 0.871f, 0.533f, 1.0f};
const Color kHighlightedColor{0.725f, 0.867f, 0.431f, 1.0f};
// The text shadow and the ring's backing share one dark tone and differ in opacity, 0.8 against
// 0.45, so the unfilled ring stays faint.
const Color kCountShadow{0.118f, 0.086f, 0.149f, 0.8f};
const Color kRingBack{0.118f, 0.086f, 0.149f, 0.45f};

RectTransform& Ui(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size) { return UiRect(parent, name, anchored, size); }

// A null sprite leaves the image without a picture; ItemBox passes null for the item, whose
// picture depends on what is selected.
engine::Image& Picture(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, const char* sprite) {
    auto& image = Ui(parent, name, anchored, size).object().AddComponent<engine::Image>();
    if (sprite) image.SetSprite(SpriteNamed(sprite));
    return image;
}

// The sheet is passed in so that the main text, its shadow and the twin resolve their inline coin
// from the same one.
engine::RichText& CountText(SceneObject& parent, const char* name, Vec2 anchored, Color colour,
                            const std::shared_ptr<const engine::TextSpriteSheet>& coin) {
    auto& text = Ui(parent, name, anchored, Vec2(200.0f, 44.0f)).object().AddComponent<engine::RichText>();
    text.SetFontSize(kTextSize);
    text.SetAlignment(engine::TextAlignment::Center);
    text.SetColor(colour);
    text.SetSpriteSheet(coin);
    return text;
}

// A highlighter part: a child sprite on the highlighter's sorting order.
void HighlighterPart(SceneObject& highlighter, const char* name, const char* sprite, int orderOffset) {
    auto& rend = highlighter.CreateChild(name).AddComponent<engine::SpriteRenderer>();
    rend.SetSprite(SpriteNamed(sprite));
    rend.SetSortingLayerName(kHighlighterLayer);
    rend.SetSortingOrder(kHighlighterOrder + orderOffset);
}

// One selected-item box: the frame on its holder, the picture with its hover area and
// translator (the title goes to the hover text).
engine::Image& ItemBox(SceneObject& group, const char* name, Vec2 at, Ref<ButtonHover>& hoverOut) {
    engine::Image& frame = Picture(group, name, at, Vec2(112.0f, 112.0f), "ui_selectedItemBox");
    // The item is a child of the frame and moves with it. At 80 pixels inside 112 it leaves 32
    // pixels of frame across each axis, and the hover area covers the item only.
    engine::Image& box = Picture(frame.object(), "Item", Vec2(0.0f, 2.0f), Vec2(80.0f, 80.0f), nullptr);
    auto& hover = box.object().AddComponent<ButtonHover>();
    auto& translator = box.object().AddComponent<Translator>();
    translator.onlyHover = true;
    translator.hover = Ref<ButtonHover>(hover);
    hoverOut = Ref<ButtonHover>(hover);
    return box;
}

engine::Image& StepButton(SceneObject& group, const char* name, Vec2 at, const char* sprite, Manager& m,
                          void (Manager::*press)(), Ref<ButtonHover>& hoverOut) {
    engine::Image& image = Picture(group, name, at, Vec2(56.0f, 56.0f), sprite);
    image.SetColor(m.ui_baseColor);
    auto& button = image.object().AddComponent<engine::Button>();
    // The listener keeps a Ref and tests it at each press, so a button that outlives the Manager
    // does nothing. The member pointer is copied in, which lets one helper serve both step
    // buttons.
    button.onClick.AddListener([self = Ref<Manager>(m), press] {
        if (Manager* mm = self.Get()) (mm->*press)();
    });
    hoverOut = Ref<ButtonHover>(image.object().AddComponent<ButtonHover>());
    return image;
}

// The group's place is given in canvas coordinates. With the middle group resting at (0, 103),
// InMiddleMenu turns (0, -440) into (0, -543), and the parent's offset brings it back to (0,
// -440). If there is no middle group, the canvas is the parent and the position is used unchanged.
void BuildSelectedItemBox(SceneObject& canvas, Manager& m) {
    auto coin = engine::TextSpriteSheet::Default();
    // The engine's own default sheet is empty, never absent.
    if (!coin || coin->IndexOf("Money") != 0) {
        // The gold coin is entry 0 of every text's inline sprites.
        coin = std::make_shared<const engine::TextSpriteSheet>("Game", std::vector<std::string>{"Money"});
        // Made the default so that texts built later through UiText, which reads Default(), find
        // the coin too.
        engine::TextSpriteSheet::SetDefault(coin);
    }

    // In the middle menu, which slides and fades it with the bars.
    RectTransform& group = Ui(MiddleMenuParent(canvas, m), "SelectedSeedGroup", InMiddleMenu(m, Vec2(0.0f, -440.0f)),
                              Vec2(360.0f, 160.0f));
    m.mm_SelectedSeedGroup = Ref<engine::CanvasGroup>(group.object().AddComponent<engine::CanvasGroup>());
    m.cs_HolderOb = Ref<engine::Transform>(group);
    m.cs_displayBox = Ref<engine::Image>(ItemBox(group.object(), "SelectedItemBox", Vec2(0.0f, 10.0f), m.cs_DisplayHover));
    m.cs_EButton = Ref<engine::Image>(StepButton(group.object(), "SeedNextButton", Vec2(110.0f, 10.0f), "ui_seedNext", m,
                                                 &Manager::CS_EButtonPress, m.cs_EHover));
    m.cs_QButton = Ref<engine::Image>(StepButton(group.object(), "SeedPreviousButton", Vec2(-110.0f, 10.0f),
                                                 "ui_seedPrevious", m, &Manager::CS_QButtonPress, m.cs_QHover));
    // Created before the main text so that it lies behind it, 3 pixels right and 3 down. It is a
    // separate text, so a changed count has to be written to both.
    m.mm_countOrCostTextShadow =
        Ref<engine::RichText>(CountText(group.object(), "CountOrCostShadow", Vec2(3.0f, -63.0f), kCountShadow, coin));
    m.mm_countOrCostText =
        Ref<engine::RichText>(CountText(group.object(), "CountOrCost", Vec2(0.0f, -60.0f), m.ui_costColor, coin));

    // The twin, shown by the side bar when it covers the middle menu.
    RectTransform& twinGroup = Ui(canvas, "SelectedSeedGroupDuplicate", Vec2(-780.0f, 380.0f), Vec2(200.0f, 160.0f));
    // The twin hangs on the canvas itself, so it neither slides nor fades with the middle menu. It
    // has no step buttons and no text shadow.
    m.cs_displayBoxDuplicate =
        Ref<engine::Image>(ItemBox(twinGroup.object(), "SelectedItemBox", Vec2(0.0f, 10.0f), m.cs_DisplayHoverDuplicate));
    m.mm_countOrCostTextDuplicate =
        Ref<engine::RichText>(CountText(twinGroup.object(), "CountOrCost", Vec2(0.0f, -60.0f), m.ui_costColor, coin));
    twinGroup.object().SetActive(false);

    m.cs_EmptyDisplaySprite = SpriteNamed("ui_emptyHand");
}

// The sickle's ring: a dim ring with the progress drawn over it, beside the cursor.
void BuildHarvestRing(engine::Scene& scene, Manager& m) {
    CursorHandler* cursor = scene.FindFirst<CursorHandler>();
    if (cursor) {
        // BuildServices creates the held sprite without naming a layer, so it gets its layer here.
        if (engine::SpriteRenderer* held = cursor->heldSpr.Get()) held->SetSortingLayerName(kCarriedLayer);
    }
    // The ring's parent is the handler's object, not its "Cursor" sprite, so scaling that sprite
    // leaves the ring's size alone. Without a handler the ring becomes a root object.
    SceneObject& ringOb =
        cursor ? cursor->object().CreateChild<RectTransform>("ClickHarvestHold") : scene.CreateObject<RectTransform>("ClickHarvestHold");
    ringOb.AddComponent<engine::Canvas>().SetRenderMode(engine::RenderMode::WorldSpace);
    auto& rect = static_cast<RectTransform&>(ringOb.transform());
    // At a scale of 1/16 the 16-pixel ring measures one world unit, while the offset set next is
    // in the parent's units.
    rect.SetLocalScale(Vec3(1.0f / kPixelsPerUnit, 1.0f / kPixelsPerUnit, 1.0f));
    rect.SetLocalPosition(Vec3(0.7f, 0.7f, 0.0f));
    rect.SetSizeDelta(Vec2(16.0f, 16.0f));
    auto& back = ringOb.AddComponent<engine::Image>();
    back.SetSprite(SpriteNamed("ui_harvestHoldRing"));
    back.SetColor(kRingBack);
    engine::Image& fill = Picture(ringOb, "Fill", Vec2(0.0f, 0.0f), Vec2(16.0f, 16.0f), "ui_harvestHoldRing");
    // The fill amount runs from 0 to 1, clockwise from the top: 0.25 shows the upper right
    // quarter. It starts at 0, leaving just the dim ring.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Radial360);
    fill.SetFillOrigin(engine::Origin360::Top);
    fill.SetFillClockwise(true);
    fill.SetFillAmount(0.0f);
    m.clickHarvestHoldOb = Ref<SceneObject>(ringOb);
    m.clickHarvestHoldImage = Ref<engine::Image>(fill);
    ringOb.SetActive(false);
}

}  // namespace

void BuildFarmPointer(engine::Scene& scene, Manager& m) {
    // The colours must be set before BuildSelectedItemBox runs, because its buttons and count
    // texts copy them from the Manager while being built.
    m.ui_baseColor = kBaseColor;
    m.ui_costColor = kCostColor;
    m.ui_highlightedColor = kHighlightedColor;
    m.ui_circleBase = SpriteNamed("ui_circleBase");
    m.unlitSprite = std::make_shared<engine::Material>(engine::Shader::Find(engine::Shader::kSpriteUnlit));

    // The highlighter: a soft shadow under the frame that takes the judgement's tint.
    SceneObject& highlighter = scene.CreateObject("Highlighter");
    // Creation order matters: the frame must be child 1, the index under which the tinted part is
    // looked up. Swapping the two calls would put the tint on the shadow.
    HighlighterPart(highlighter, "Shadow", "highlighter", 0);
    HighlighterPart(highlighter, "Frame", "highlighter_tint", 1);
    m.highlighterObject = Ref<SceneObject>(highlighter);

    SceneObject& overlay = scene.CreateObject("HoneyPercentDisplayer");
    machines::BuildHoneyOverlay(overlay);
    // Relies on BuildHoneyOverlay having added the displayer to this object; the pointer is
    // dereferenced without a check.
    m.honeyDisplayerRef = Ref<HoneyPercentDisplayer>(*overlay.GetComponent<HoneyPercentDisplayer>());
    overlay.SetActive(false);

    SceneObject* canvas = scene.FindRoot("Canvas");
    // The fallback is a bare rectangle without a Canvas component, enough for the pieces below to
    // be parented and wired.
    if (!canvas) canvas = &scene.CreateObject<RectTransform>("Canvas");
    m.eggPopup = Ref<SceneObject>(Ui(*canvas, "EggPopup", Vec2(0.0f, 300.0f), Vec2(300.0f, 80.0f)).object());
    m.eggPopup->SetActive(false);
    BuildSelectedItemBox(*canvas, m);
    BuildHarvestRing(scene, m);

    // The lifted worker's wobble loops on its own source beside the sound effects' one.
    if (AudioManager* audio = scene.FindFirst<AudioManager>()) {
        // Looping is a setting of the whole source, so sharing the effects' source would make
        // one-shot sounds repeat.
        auto& wobble = audio->object().CreateChild("WobbleSource").AddComponent<engine::AudioSource>();
        wobble.SetLoop(true);
        // Using the effects' output group puts the wobble under the same mixer volume.
        if (const engine::AudioSource* sfx = audio->sfxSource.Get()) wobble.SetOutputGroup(sfx->outputGroup());
        audio->sfxWobbleSource = Ref<engine::AudioSource>(wobble);
    }
}
