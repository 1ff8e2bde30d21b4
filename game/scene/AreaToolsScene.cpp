/*
 * Builds the tools for working on whole areas of the farm: the drag outlines, the pasture and
 * harvest mark templates, the marker tiles, the planting pop-up and the mode buttons.
 * BuildAreaTools runs the steps and leaves the results in Manager, whose operations the buttons
 * call by name. The outlines, the pop-up and the drawer menu are created switched off, ready for
 * the manager to show. The manager's unlit material has to be set beforehand, because the outlines
 * take it over at this point.
 */
#include "game/scene/AreaToolsScene.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "engine/text/RichText.h"
#include "engine/text/TextSpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/AreaPlantRefHolder.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/KeyID.h"
#include "game/interface/Translator.h"
#include "game/scene/FarmScene.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The outlines draw over the farm, under what is carried.
constexpr const char* kOutlineLayer = "Hovering";
constexpr int kOutlineOrder = -2;
constexpr float kOutlineWidth = 0.08f;
constexpr float kPastureWidth = 0.1f;
constexpr int kOutlineCorners = 2;
// The pasture fence's colour: the palette's light wood.
const Color kPastureColour{0.839f, 0.651f, 0.435f, 1.0f};
// The pop-up lies in the world: 64 of its units to a world unit, so its text reads at the
// usual zoom; its panel is drawn five units to an art pixel, as the rest of the interface.
constexpr float kPopupUnitsPerWorldUnit = 64.0f;
constexpr int kPopupCanvasOrder = 5;
// At 64 units to a world unit, the panel covers about 3.44 by 1.72 world units.
const Vec2 kPopupSize{220.0f, 110.0f};
constexpr float kPointerOffset = 16.54f;
constexpr float kTitleSize = 20.0f;
constexpr float kCostSize = 17.0f;
const Color kPopupText{0.965f, 0.945f, 0.890f, 1.0f};
constexpr const char* kIndividualKey = "ui.seedplacemode.individual";
constexpr const char* kSubAreaKey = "ui.subarea.mode";
constexpr const char* kPastureKey = "ui.subarea.pasture";
constexpr const char* kDecorationKey = "ui.subarea.decoration";

RectTransform& Ui(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size) { return UiRect(parent, name, anchored, size); }

engine::Image& Picture(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, const char* sprite) {
    auto& image = Ui(parent, name, anchored, size).object().AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    return image;
}

// An image and a button on one object, with the click bound to a Manager operation by its name as
// text. A misspelt name still compiles, so check it against Manager when changing either.
engine::Button& Control(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, const char* sprite, Manager& m,
                        const char* operation) {
    engine::Image& image = Picture(parent, name, anchored, size, sprite);
    auto& button = image.object().AddComponent<engine::Button>();
    button.onClick.AddPersistentListener(m, operation);
    return button;
}

// A control's hover text from a translation key (shown by the description pop-up).
ButtonHover& HoverKey(engine::Button& button, const char* key, KeyID hotkey) {
    // A ButtonHover already on the button is reused, but a Translator is added on every call, so
    // call this once per button.
    SceneObject& ob = button.object();
    auto* hover = ob.GetComponent<ButtonHover>();
    if (!hover) hover = &ob.AddComponent<ButtonHover>();
    hover->id = hotkey;
    auto& translator = ob.AddComponent<Translator>();
    // With onlyHover set, the translated text is meant for the hover and not for a label on the
    // button itself.
    translator.onlyHover = true;
    translator.hover = Ref<ButtonHover>(*hover);
    translator.storeBaseKey = key;
    return *hover;
}

// Gives the drag outlines and the pasture outline one common look. The loop joins the last point
// to the first, so a rectangle needs only its four corners. The line starts disabled, and whoever
// sets its points has to enable it as well.
engine::LineRenderer& Outline(engine::LineRenderer& line, float width, Color colour,
                              const std::shared_ptr<engine::Material>& material) {
    line.SetLoop(true);
    line.SetStartWidth(width);
    line.SetEndWidth(width);
    line.SetNumCornerVertices(kOutlineCorners);
    line.SetSharedMaterial(material);
    line.SetSortingLayerName(kOutlineLayer);
    line.SetSortingOrder(kOutlineOrder);
    line.SetStartColor(colour);
    line.SetEndColor(colour);
    line.SetEnabled(false);
    return line;
}

// One name serves both the tile and its sprite. The collider type is None so that painting a
// marker on the map never blocks anything.
std::shared_ptr<engine::TileBase> MarkerTile(const char* name) {
    auto tile = std::make_shared<engine::Tile>(name, SpriteNamed(name));
    tile->colliderType = engine::TileColliderType::None;
    return tile;
}

engine::RichText& PopupText(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, float fontSize) {
    auto& text = Ui(parent, name, anchored, size).object().AddComponent<engine::RichText>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::TextAlignment::Center);
    text.SetWordWrapping(false);
    text.SetColor(kPopupText);
    return text;
}

// The pop-up is a canvas of its own at the root of the scene, not a child of the main Canvas,
// because it stands in the world next to the marked area. All positions inside it are in its own
// units and shrink with the root's scale.
void BuildPopup(engine::Scene& scene, Manager& m) {
    SceneObject& popupOb = scene.CreateObject<RectTransform>("AreaPlantPopup");
    auto& canvas = popupOb.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    canvas.SetSortingOrder(kPopupCanvasOrder);
    auto& rect = static_cast<RectTransform&>(popupOb.transform());
    rect.SetLocalScale(Vec3(1.0f / kPopupUnitsPerWorldUnit, 1.0f / kPopupUnitsPerWorldUnit, 1.0f));
    rect.SetSizeDelta(kPopupSize);
    popupOb.AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_areaPlantPopup"));
    auto& holder = popupOb.AddComponent<AreaPlantRefHolder>();

    holder.title = Ref<engine::RichText>(PopupText(popupOb, "Title", Vec2(0, 30), Vec2(200, 30), kTitleSize));
    engine::RichText& cost = PopupText(popupOb, "Cost", Vec2(0, 3), Vec2(210, 26), kCostSize);
    // The cost line needs a sheet for its coin. If no default sheet is set, a sheet with the
    // single sprite "Money" takes its place, so the text always has one.
    auto coin = engine::TextSpriteSheet::Default();
    if (!coin) coin = std::make_shared<const engine::TextSpriteSheet>("Coins", std::vector<std::string>{"Money"});
    cost.SetSpriteSheet(coin);
    holder.cost = Ref<engine::RichText>(cost);

    engine::Button& box = Control(popupOb, "BuySeedsCheckBox", Vec2(-80, -30), Vec2(30, 30), "ui_focusBox_0", m, "AP_SetSeeds");
    // Control put the image on the same object as the button; the holder keeps it so that the
    // box's picture can be changed later.
    holder.purchaseSeedsButtonSprite = Ref<engine::Image>(box.object().GetComponent<engine::Image>());
    Picture(popupOb, "BuySeedsIcon", Vec2(-47, -30), Vec2(28, 32), "ui_buySeedsIcon");
    Control(popupOb, "ConfirmButton", Vec2(45, -30), Vec2(36, 36), "ui_apConfirm", m, "AP_ConfirmPlant");
    Control(popupOb, "DenyButton", Vec2(85, -30), Vec2(36, 36), "ui_apDeny", m, "AP_DenyPlant");

    // The arrow toward the rectangle, with its shadow behind it; both sit at the lower edge
    // until the pop-up is opened.
    const Vec2 bottom(0.5f, 0.0f);
    // The shadow is created before the pointer because later siblings are drawn on top. It is set
    // off by 3 to the right and 3 down, at y -19.54 against the pointer's -16.54.
    engine::Image& shadow = Picture(popupOb, "PointerShadow", Vec2(3, -kPointerOffset - 3), Vec2(28, 20), "ui_areaPlantPointerShadow");
    auto& shadowRect = static_cast<RectTransform&>(shadow.transform());
    // Both arrow parts are anchored to the middle of the panel's lower edge, and their positions
    // are set again afterwards so that they count from there.
    shadowRect.SetAnchors(bottom, bottom);
    shadowRect.SetAnchoredPosition(Vec2(3, -kPointerOffset - 3));
    shadowRect.SetLocalScale(Vec3(1.0f, -1.0f, 1.0f));
    engine::Image& pointer = Picture(popupOb, "Pointer", Vec2(0, -kPointerOffset), Vec2(28, 20), "ui_areaPlantPointer");
    auto& pointerRect = static_cast<RectTransform&>(pointer.transform());
    pointerRect.SetAnchors(bottom, bottom);
    pointerRect.SetAnchoredPosition(Vec2(0, -kPointerOffset));
    // A y scale of -1 turns the picture upside down; the shadow gets the same so that the two
    // shapes match.
    pointerRect.SetLocalScale(Vec3(1.0f, -1.0f, 1.0f));

    m.ap_confirmationPopup = Ref<SceneObject>(popupOb);
    m.ap_PopupRef = Ref<AreaPlantRefHolder>(holder);
    m.ap_pointer = Ref<RectTransform>(pointerRect);
    m.ap_shadowPointer = Ref<RectTransform>(shadowRect);
    // Switched off only after the references are stored, so the manager can reach the pop-up while
    // it is inactive.
    popupOb.SetActive(false);
}

// The button comes from the scene built earlier; here it gets its click, its hover text and its
// pictures. It cannot be done without, so a missing one throws.
void BuildModeButton(Manager& m) {
    engine::Button* button = m.ap_areaPlantButton.Get();
    if (!button) throw std::runtime_error("BuildAreaTools() : the scene has no area planting button");
    button->onClick.AddPersistentListener(m, "AreaPlantButton");
    m.ap_butHover = Ref<ButtonHover>(HoverKey(*button, kIndividualKey, KeyID::plantingMethod));
    m.ap_areaPlantIcon = Ref<engine::Image>(button->object().GetComponent<engine::Image>());
    // Index 0 is planting one by one and index 1 planting an area. The button starts with picture
    // 0, which agrees with the hover key given above.
    m.ap_ButtonSprites = {SpriteNamed("ui_AreaPlantIndividual"), SpriteNamed("ui_AreaPlantArea")};
    if (engine::Image* icon = m.ap_areaPlantIcon.Get()) icon->SetSprite(m.ap_ButtonSprites[0]);
}

// The menu with the two drawers is a sibling of the mode button on the canvas, placed 150 to its
// right, so it can be hidden without hiding the button.
void BuildSubAreaControls(SceneObject& canvas, Manager& m) {
    engine::Button& mode = Control(canvas, "SubAreaButton", Vec2(-880, -200), Vec2(80, 80), "ui_SubAreaButton", m,
                                   "EnableSubAreaDrag");
    HoverKey(mode, kSubAreaKey, KeyID::none);
    RectTransform& menu = Ui(canvas, "SubDragModeChildMenu", Vec2(-730, -200), Vec2(200, 90));
    HoverKey(Control(menu.object(), "PastureDrawerButton", Vec2(-50, 0), Vec2(80, 80), "ui_PastureDrawerButton", m,
                     "EnablePastureDrawer"),
             kPastureKey, KeyID::none);
    HoverKey(Control(menu.object(), "DecorationDrawerButton", Vec2(50, 0), Vec2(80, 80), "ui_DecorationDrawerButton",
                     m, "EnableDecorationDrawer"),
             kDecorationKey, KeyID::none);
    m.subDragModeChildMenu = Ref<SceneObject>(menu.object());
    menu.object().SetActive(false);
}

}  // namespace

// A missing Canvas is reported before anything is created. A missing planting button is only
// noticed in BuildModeButton, when the outlines and the pop-up are already in the scene.
void BuildAreaTools(engine::Scene& scene, Manager& m) {
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) throw std::runtime_error("BuildAreaTools() : the scene has no Canvas");

    // The outlines of the two drags.
    const std::shared_ptr<engine::Material> unlit = m.unlitSprite;
    m.ap_markedArea = Ref<engine::LineRenderer>(Outline(
        scene.CreateObject("AreaOutline").AddComponent<engine::LineRenderer>(), kOutlineWidth, Color::white(), unlit));
    m.subAreaDragMarkingRenderer = Ref<engine::LineRenderer>(Outline(
        scene.CreateObject("SubAreaOutline").AddComponent<engine::LineRenderer>(), kOutlineWidth, Color::white(), unlit));
    // The builder holds its own share of the material, so the material lives at least as long as
    // the template.
    m.baseLineRenderer = engine::Template("PastureOutline", [unlit](SceneObject& root) {
        Outline(root.AddComponent<engine::LineRenderer>(), kPastureWidth, kPastureColour, unlit);
    });

    // The mark over a crop waiting for the harvest.
    m.harvestMarkerTemplate = engine::Template("HarvestMark", [](SceneObject& root) {
        auto& rend = root.AddComponent<engine::SpriteRenderer>();
        rend.SetSprite(SpriteNamed("harvestMark"));
        rend.SetSortingLayerName(kOutlineLayer);
        // One below the outlines in the same sorting layer, -3 against -2, so a drag outline is
        // drawn over the marks.
        rend.SetSortingOrder(kOutlineOrder - 1);
    });

    m.pastureMarkerTile = MarkerTile("pastureMarker");
    m.decorationMarkerTile = MarkerTile("decorationMarker");

    BuildPopup(scene, m);
    BuildModeButton(m);
    BuildSubAreaControls(*canvas, m);
}
