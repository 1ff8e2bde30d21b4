/*
 * Builds the worker list's interface under the scene's Canvas and stores references to its working
 * parts in the Manager, which drives them afterwards. Small helpers place rectangles, pictures,
 * texts and buttons; the larger functions combine them into the tab bar, the master toggles, the
 * rows, and the upgrade and hat panels. Rows and tabs are templates, while the hat tile is a
 * hidden object inside its list. BuildWorkerList sets the order: shared sprites and colours go
 * into the Manager before the parts that read them, and the panel is hidden at the end.
 */
#include "game/scene/WorkerListScene.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/scene/FarmScene.h"
#include "game/workers/LittleGuySlotHandler.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The list panel, in its own units from its top-left corner (rows stand at x 531 from the
// left, 200 apart from -317 down; four fit), drawn at 0.8 on the canvas at the left side, hung
// from its top middle.
const Vec2 kPanelSize(1062.0f, 1040.0f);
// The point where the panel's top middle hangs. At 0.8 the panel measures 849.6 by 832, so it
// reaches from y 470 down to -362 on the canvas.
const Vec2 kPanelAt(-395.0f, 470.0f);
constexpr float kPanelScale = 0.8f;
const Vec2 kTabBarAt(531.0f, -55.0f);
const Vec2 kTabBarSize(1000.0f, 80.0f);
const Vec2 kTabSize(230.0f, 72.0f);
// Shared by the four toggles and the worker count, which keeps them on one line. It is negative
// because positions from the top-left corner go down as y falls.
constexpr float kTogglesY = -150.0f;
const Vec2 kRowSize(960.0f, 180.0f);
const Vec2 kUpgradeSize(330.0f, 430.0f);
const Vec2 kHatPanelSize(200.0f, 260.0f);
const Vec2 kHatTileSize(150.0f, 150.0f);

const Color kText(0.965f, 0.945f, 0.890f, 1.0f);
const Color kDarkText(0.118f, 0.086f, 0.149f, 1.0f);

// The cast is unchecked, so the component must sit on an object whose transform is a
// RectTransform, as those made through UiRect do.
RectTransform& Rect(engine::Component& c) { return static_cast<RectTransform&>(c.transform()); }

// A child placed from the parent's top-left corner.
RectTransform& TopLeft(SceneObject& parent, const char* name, Vec2 at, Vec2 size) {
    // The rectangle is made at zero and gets its real position after the anchors are set. With
    // both anchors on the corner (0, 1), the position is measured from there: x grows to the right
    // and y is negative going down.
    RectTransform& r = UiRect(parent, name, Vec2(0.0f, 0.0f), size);
    r.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
    r.SetAnchoredPosition(at);
    return r;
}

// Stretches a rectangle over its whole parent. The anchors take the four corners and the zero
// offsets leave no margin, so whatever position and size it had before is lost; callers pass zeros
// for them.
RectTransform& Fill(RectTransform& r) {
    r.SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    r.SetOffsetMin(Vec2(0.0f, 0.0f));
    r.SetOffsetMax(Vec2(0.0f, 0.0f));
    return r;
}

// A null sprite is allowed and leaves the image without a picture, for icons that are given theirs
// later.
engine::Image& Picture(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* sprite) {
    auto& image = UiRect(parent, name, at, size).object().AddComponent<engine::Image>();
    if (sprite) image.SetSprite(SpriteNamed(sprite));
    return image;
}

// Call it before adding a panel's other children, because later siblings are drawn over earlier
// ones and the backdrop would cover them.
engine::Image& Backdrop(SceneObject& parent, const char* sprite) {
    engine::Image& image = Picture(parent, "Background", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), sprite);
    Fill(Rect(image));
    return image;
}

// The text gets its words through the Translator's key; the key is stored here and no wording is
// set.
engine::RichText& Translated(SceneObject& parent, const char* name, Vec2 at, Vec2 size, float fontSize, Color colour,
                             const char* key) {
    engine::RichText& text = UiText(parent, name, at, size, fontSize, colour);
    text.object().AddComponent<Translator>().storeBaseKey = key;
    return text;
}

// A picture that is a button with a hover text (the key's translation, or fixed English).
engine::Button& PictureButton(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* sprite) {
    // The picture, the hover and the button share one object, which lets HoverKey find the hover
    // starting from the button alone.
    engine::Image& image = Picture(parent, name, at, size, sprite);
    image.object().AddComponent<ButtonHover>();
    return image.object().AddComponent<engine::Button>();
}

// Sets the Translator to serve the hover text instead of a label. The ButtonHover is looked up
// once, on the button's own object, where PictureButton puts it.
void HoverKey(engine::Button& button, const char* key) {
    auto& translator = button.object().AddComponent<Translator>();
    translator.onlyHover = true;
    translator.hover = Ref<ButtonHover>(button.object().GetComponent<ButtonHover>());
    translator.storeBaseKey = key;
}

// One worker row: the plank with the worker's icon, name field, kind and action; the hat and
// upgrade buttons at its right side; four focus boxes, each over its label picture.
engine::Template RowTemplate() {
    return engine::Template::WithTransform<RectTransform>("LittleGuySlot", [](SceneObject& root) {
        auto& rect = static_cast<RectTransform&>(root.transform());
        rect.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
        rect.SetSizeDelta(kRowSize);
        // Added before the children so that the loop at the end can register the focus buttons
        // with it.
        auto& handler = root.AddComponent<LittleGuySlotHandler>();

        // The icon, name field and texts are children of the plank, while the side buttons and
        // focus boxes hang from the root. Code that finds them by path depends on this split.
        SceneObject& back = Backdrop(root, "ui_workerRow").object();
        // The icon has no sprite yet because the template serves every kind of worker; its aspect
        // is kept so that pictures of different shapes are not stretched into the square.
        engine::Image& icon = Picture(back, "Image", Vec2(-395.0f, 0.0f), Vec2(130.0f, 130.0f), nullptr);
        icon.SetPreserveAspect(true);
        RectTransform& nameRect = UiRect(back, "NameField", Vec2(-120.0f, 45.0f), Vec2(360.0f, 56.0f));
        nameRect.object().AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_workerNameField"));
        auto& field = nameRect.object().AddComponent<engine::InputField>();
        field.SetCharacterLimit(24);
        // The field edits this child text, which is 20 narrower than the field's 360 so the
        // letters stay clear of the frame.
        field.SetTextComponent(&UiText(nameRect.object(), "Text", Vec2(0.0f, 0.0f), Vec2(340.0f, 50.0f), 34.0f, kDarkText,
                                     engine::TextAlignment::Left));
        UiText(back, "TypeText", Vec2(-120.0f, -8.0f), Vec2(360.0f, 40.0f), 28.0f, kDarkText, engine::TextAlignment::Left)
            .object()
            .AddComponent<Translator>()
            .storeBaseKey = "ui.guylabel.type";
        // Unlike the kind above, the action line carries no Translator, so its wording has to be
        // set directly.
        UiText(back, "ActionText", Vec2(-120.0f, -52.0f), Vec2(360.0f, 40.0f), 28.0f, kDarkText, engine::TextAlignment::Left);

        // The holder has no width and sits on the row's right edge, so its children's x counts
        // from that edge: 96 puts both buttons outside the plank, one 40 above the middle and one
        // 40 below.
        RectTransform& side = UiRect(root, "SideButtons", Vec2(0.0f, 0.0f), Vec2(0.0f, kRowSize.y));
        side.SetAnchors(Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f));
        side.SetAnchoredPosition(Vec2(0.0f, 0.0f));
        HoverKey(PictureButton(side.object(), "HatButton", Vec2(96.0f, 40.0f), Vec2(70.0f, 76.0f), "ui_hatButton"),
                 "ui.guylabel.hats");
        HoverKey(PictureButton(side.object(), "UpgradeButton", Vec2(96.0f, -40.0f), Vec2(70.0f, 76.0f), "ui_upgradeButton"),
                 "ui.guylabel.upgrades");

        for (int i = 0; i < 4; ++i) {
            const std::string name = "Focus" + std::to_string(i);
            // The groups stand 95 apart: x is 150, 245, 340 and 435 for i from 0 to 3.
            RectTransform& group = UiRect(root, name, Vec2(150.0f + 95.0f * static_cast<float>(i), 0.0f), Vec2(80.0f, 160.0f));
            engine::Button& box = PictureButton(group.object(), "Box", Vec2(0.0f, 30.0f), Vec2(66.0f, 66.0f), "ui_focusBox_0");
            // The label picture lets the pointer through, so it does not act as a target of its
            // own beside the box.
            Picture(group.object(), "Image", Vec2(0.0f, -45.0f), Vec2(56.0f, 56.0f), nullptr).SetRaycastTarget(false);
            // Buttons are appended in loop order, so index i in the handler is the box of "Focus"
            // i. Keep the two in step when adding or moving a box.
            handler.focusButtons.emplace_back(box);
        }
    });
}

// A tab of the bar: its picture takes the tab colours; a label, the worker icon, its hover.
engine::Template TabTemplate() {
    return engine::Template::WithTransform<RectTransform>("LGH_Tab", [](SceneObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta(kTabSize);
        root.AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_workerTab"));
        root.AddComponent<ButtonHover>();
        // A tab carries two Translators: this one on the root feeds the hover text, and the one on
        // "LabelText" feeds the visible label. Both keys are left for whoever makes the tab.
        auto& translator = root.AddComponent<Translator>();
        translator.onlyHover = true;
        translator.hover = Ref<ButtonHover>(root.GetComponent<ButtonHover>());
        root.AddComponent<engine::Button>();
        UiText(root, "LabelText", Vec2(22.0f, 0.0f), Vec2(170.0f, 60.0f), 28.0f, kText).object().AddComponent<Translator>();
        Picture(root, "GuyIcon", Vec2(-82.0f, 0.0f), Vec2(44.0f, 44.0f), "ui_workerTabIcon").SetRaycastTarget(false);
    });
}

// Stores the bar and the tab template in the Manager, then makes the first tab from that stored
// template, so the template has to be assigned before the Instantiate call.
void TabBar(engine::Scene& scene, SceneObject& panel, Manager& m) {
    RectTransform& bar = TopLeft(panel, "LGH_TabBar", kTabBarAt, kTabBarSize);
    m.lgh_tabBar = Ref<RectTransform>(bar);
    m.lgh_tabWithin = TabTemplate();
    // The all-workers tab comes with the scene; its click is bound at start-up.
    SceneObject& all = scene.Instantiate(m.lgh_tabWithin, &bar.object());
    all.SetName("AllWorkersTab");
    // The child is found by name and used without a null check. Renaming "LabelText" in
    // TabTemplate, or dropping either Translator, would break these two lines.
    all.FindChild("LabelText")->GetComponent<Translator>()->storeBaseKey = "ui.guylabel.alltab";
    all.GetComponent<Translator>()->storeBaseKey = "ui.guylabel.sort.all";
    // GuyType::Undefined marks the tab that belongs to no single kind of worker.
    m.lgh_guyTabs.push_back(Manager::LittleGuyTab{Ref<SceneObject>(all), GuyType::Undefined});
    // Runs last, when the bar is stored and the new tab is already in the list to be sorted.
    m.LGH_SortTab();
}

// The four master toggles, each a box over its label picture, and the count of workers.
void MasterToggles(SceneObject& panel, Manager& m) {
    // One row of the table below: the object's name, the index of its label sprite, the Manager
    // field that receives the box's image, and the Manager method a click runs.
    struct Toggle {
        const char* name;
        int label;
        engine::Ref<engine::Image> Manager::*image;
        void (Manager::*op)();
    };
    // Rows are in screen order, left to right, which differs from the label order: "FocusCarry"
    // stands first but uses label 2, and "FocusWater" stands last with label 0.
    const std::array<Toggle, 4> toggles = {{
        {"FocusCarry", 2, &Manager::lgh_guyfocusCarry, &Manager::LGH_FocusCarry},
        {"FocusHarvest", 3, &Manager::lgh_guyfocusHarvest, &Manager::LGH_FocusHarvest},
        {"FocusPlant", 1, &Manager::lgh_guyfocusPlant, &Manager::LGH_FocusPlant},
        {"FocusWater", 0, &Manager::lgh_guyfocusWater, &Manager::LGH_FocusWater},
    }};
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        const Toggle& t = toggles[i];
        // Toggles are 150 apart, at x 110, 260, 410 and 560.
        RectTransform& group = TopLeft(panel, t.name, Vec2(110.0f + 150.0f * static_cast<float>(i), kTogglesY), Vec2(140.0f, 80.0f));
        engine::Button& box = PictureButton(group.object(), "Box", Vec2(-33.0f, 0.0f), Vec2(66.0f, 66.0f), "ui_focusBox_1");
        // The listener outlives this function, so it copies the method pointer out of the local
        // table and holds the Manager by Ref. If the Manager is gone when the box is clicked, Get
        // gives null and nothing runs.
        box.onClick.AddListener([self = Ref<Manager>(m), op = t.op] {
            if (Manager* mm = self.Get()) (mm->*op)();
        });
        // Writes through the member pointer, so each row of the table fills its own field and the
        // Manager can change that box's picture later.
        m.*t.image = Ref<engine::Image>(box.object().GetComponent<engine::Image>());
        // The index is unchecked: focusButtonLabels must already hold its four sprites, which
        // BuildWorkerList assigns before calling this function.
        Picture(group.object(), "Image", Vec2(35.0f, 0.0f), Vec2(56.0f, 56.0f), nullptr)
            .SetSprite(m.focusButtonLabels[static_cast<std::size_t>(t.label)]);
    }
    RectTransform& count = TopLeft(panel, "GuyAmount", Vec2(900.0f, kTogglesY), Vec2(220.0f, 80.0f));
    Picture(count.object(), "Icon", Vec2(-60.0f, 0.0f), Vec2(56.0f, 56.0f), "ui_workerTabIcon");
    m.lgh_guyAmountText = Ref<engine::RichText>(UiText(count.object(), "Amount", Vec2(30.0f, 0.0f), Vec2(120.0f, 70.0f), 44.0f, kText));
    HoverKey(count.object().AddComponent<engine::Button>(), "ui.guylabel.workers");
}

// A bar of the experience group: its back and its fill.
engine::Slider& Bar(SceneObject& parent, const char* name, const char* back, const char* fill) {
    // Both bars of a group take the same place and size, so they lie exactly on top of each other.
    // A null back adds no image, which keeps the upper bar from hiding the lower one.
    RectTransform& r = UiRect(parent, name, Vec2(0.0f, 10.0f), Vec2(260.0f, 30.0f));
    if (back) r.object().AddComponent<engine::Image>().SetSprite(SpriteNamed(back));
    auto& slider = r.object().AddComponent<engine::Slider>();
    engine::Image& f = Picture(r.object(), "Fill", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), fill);
    f.SetRaycastTarget(false);
    Fill(Rect(f));
    slider.SetFillRect(&Rect(f));
    // The bar just displays a value; the player cannot drag it.
    slider.SetInteractable(false);
    return slider;
}

// One upgrade: the gain text, the buy button and the icon.
void UpgradeGroup(SceneObject& body, const char* name, float y, const char* icon, const char* hoverKey) {
    // The gain text, button and icon are added in this order, and both upgrades share it. Keep it
    // if children are reached by place.
    RectTransform& group = UiRect(body, name, Vec2(0.0f, y), Vec2(300.0f, 70.0f));
    UiText(group.object(), "Text", Vec2(-5.0f, 0.0f), Vec2(150.0f, 60.0f), 30.0f, kText);
    HoverKey(PictureButton(group.object(), "Button", Vec2(110.0f, 0.0f), Vec2(60.0f, 60.0f), "ui_upgradePlus"), hoverKey);
    Picture(group.object(), "Icon", Vec2(-115.0f, 0.0f), Vec2(60.0f, 60.0f), icon);
}

// The upgrade panel: its picture, then the body the upgrades read by place, then the title.
void UpgradePanel(SceneObject& list, Manager& m) {
    RectTransform& panel = TopLeft(list, "LittleGuyUpgradeMenu", Vec2(995.0f, -317.0f), kUpgradeSize);
    // With the pivot on the right middle, x 995 is the panel's right edge. It is 330 wide, so it
    // covers 665 to 995 of the list and is centred on the first row's height.
    panel.SetPivot(Vec2(1.0f, 0.5f));
    Backdrop(panel.object(), "ui_upgradePanel");
    RectTransform& body = Fill(UiRect(panel.object(), "Body", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f)));
    // Places in the body follow the order of creation: levels left 0, carry 1, speed 2, experience
    // 3, level 4. Putting a new child between them would shift the ones after it.
    UiText(body.object(), "LevelsLeft", Vec2(20.0f, 118.0f), Vec2(120.0f, 60.0f), 44.0f, kText);
    UpgradeGroup(body.object(), "Carry", 50.0f, "ui_upgradeCarryIcon", "ui.upgrade.carry");
    UpgradeGroup(body.object(), "Speed", -30.0f, "ui_upgradeSpeedIcon", "ui.upgrade.speed");
    RectTransform& exp = UiRect(body.object(), "Experience", Vec2(0.0f, -120.0f), Vec2(300.0f, 110.0f));
    // The fast bar carries the back; the slow one is drawn over it.
    Bar(exp.object(), "Fast", "ui_expBack", "ui_expFast");
    Bar(exp.object(), "Slow", nullptr, "ui_expSlow");
    UiText(exp.object(), "LevelLeft", Vec2(-85.0f, -35.0f), Vec2(120.0f, 40.0f), 26.0f, kText);
    UiText(exp.object(), "LevelRight", Vec2(85.0f, -35.0f), Vec2(120.0f, 40.0f), 26.0f, kText);
    RectTransform& level = UiRect(body.object(), "Level", Vec2(-60.0f, 118.0f), Vec2(70.0f, 70.0f));
    Picture(level.object(), "Icon", Vec2(0.0f, 0.0f), Vec2(64.0f, 64.0f), "ui_upgradeLevelIcon");
    Translated(panel.object(), "Title", Vec2(0.0f, 180.0f), Vec2(300.0f, 50.0f), 32.0f, kText, "ui.upgrade.title");
    panel.object().SetActive(false);
    m.littleGuyUpgradeMenu = Ref<RectTransform>(panel);
}

// The hat panel: one type button per kind of cosmetic under "overlay", and the hat list beside
// it with its hidden tile (the hat's picture, then its count).
void HatPanel(SceneObject& list, Manager& m) {
    // Uses the same anchor point as the upgrade panel, so the two would overlap if both were
    // shown.
    RectTransform& panel = TopLeft(list, "LittleGuyCosmeticMenu", Vec2(995.0f, -317.0f), kHatPanelSize);
    panel.SetPivot(Vec2(1.0f, 0.5f));
    Backdrop(panel.object(), "ui_hatPanel");
    Translated(panel.object(), "Title", Vec2(0.0f, 95.0f), Vec2(190.0f, 50.0f), 30.0f, kText, "ui.cosmetic.title");
    RectTransform& overlay = UiRect(panel.object(), "overlay", Vec2(0.0f, -20.0f), Vec2(180.0f, 160.0f));
    HoverKey(PictureButton(overlay.object(), "Hat", Vec2(0.0f, 0.0f), Vec2(120.0f, 120.0f), "ui_hatTypeButton"),
             "ui.cosmetic.hat");

    // The list hangs off the panel's left side. The panel's left edge is at 995 - 200 = 795 in the
    // list panel, so this one's right edge lies at 795 - 240 = 555 and its left edge at 335. The
    // position is set again below because the anchors and pivot change what it is measured from.
    RectTransform& hats = UiRect(panel.object(), "CosmeticList", Vec2(-240.0f, 0.0f), Vec2(220.0f, 220.0f));
    hats.SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
    hats.SetPivot(Vec2(1.0f, 0.5f));
    hats.SetAnchoredPosition(Vec2(-240.0f, 0.0f));
    // Its picture is its own: new tiles go first among its children.
    hats.object().AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_hatList"));
    RectTransform& tile = UiRect(hats.object(), "CosmeticTile", Vec2(0.0f, 0.0f), kHatTileSize);
    // Tiles are placed from the list's top-right corner, the side nearest the hat panel.
    tile.SetAnchors(Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f));
    tile.object().AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_hatTile"));
    tile.object().AddComponent<engine::Button>();
    Picture(tile.object(), "Hat", Vec2(0.0f, 12.0f), Vec2(110.0f, 110.0f), nullptr).SetPreserveAspect(true);
    UiText(tile.object(), "Count", Vec2(38.0f, -52.0f), Vec2(80.0f, 40.0f), 28.0f, kText);
    // The tile is the pattern for the real ones, so it stays hidden itself. The list is hidden
    // apart from the panel, which lets the panel open without it.
    tile.object().SetActive(false);
    hats.object().SetActive(false);
    panel.object().SetActive(false);
    m.littleGuyCosmetic_MainMenu = Ref<RectTransform>(panel);
    m.littleGuyCosmetic_PopulatedMenu = Ref<RectTransform>(hats);
    m.littleGuyCosmeticTileTemplate = Ref<RectTransform>(tile);
}

}  // namespace

// Must run after the scene's Canvas exists. It throws when there is none, before the Manager has
// been touched.
void BuildWorkerList(engine::Scene& scene, Manager& m) {
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) throw std::runtime_error("BuildWorkerList() : the scene has no Canvas");
    // The order is a contract with MasterToggles, which picks from this list by number: plant is
    // 1, carry is 2. It has to be filled before that call.
    m.focusButtonLabels = {SpriteNamed("ui_focusLabel_0"), SpriteNamed("ui_focusLabel_1"), SpriteNamed("ui_focusLabel_2"),
                           SpriteNamed("ui_focusLabel_3")};
    m.selectedTabColor = Color(0.965f, 0.945f, 0.890f, 1.0f);
    m.ui_shadowColor = Color(0.118f, 0.086f, 0.149f, 1.0f);

    RectTransform& panel = UiRect(*canvas, "LittleGuyMenu", Vec2(0.0f, 0.0f), kPanelSize);
    // The scale works around the pivot, so with the pivot at the top middle the panel shrinks
    // towards its top edge and that edge stays at kPanelAt.
    panel.SetPivot(Vec2(0.5f, 1.0f));
    panel.SetAnchoredPosition(kPanelAt);
    panel.SetLocalScale(Vec3(kPanelScale, kPanelScale, 1.0f));
    Backdrop(panel.object(), "ui_workerListPanel");
    m.littleGuyMenuMain = Ref<SceneObject>(panel.object());

    TabBar(scene, panel.object(), m);
    MasterToggles(panel.object(), m);

    // The rows hang from the panel's top; the scroll control moves them up.
    RectTransform& rows = TopLeft(panel.object(), "LittleGuyMenuScrollable", Vec2(0.0f, 0.0f), Vec2(kPanelSize.x, 0.0f));
    // The holder has no height of its own; it is just the moving origin of the rows, starting
    // level with the panel's top-left corner.
    rows.SetPivot(Vec2(0.0f, 1.0f));
    rows.SetAnchoredPosition(Vec2(0.0f, 0.0f));
    m.littleGuyMenuScrollable = Ref<engine::Transform>(rows);
    m.littleGuySlotTemplate = RowTemplate();

    // The track is first made at zero and then re-anchored to the panel's top-left corner, the
    // same two steps TopLeft takes, because it needs the picture as well.
    engine::Image& track = Picture(panel.object(), "Scrollbar", Vec2(0.0f, 0.0f), Vec2(22.0f, 800.0f), "ui_shopScrollTrack");
    RectTransform& trackRect = Rect(track);
    trackRect.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
    trackRect.SetAnchoredPosition(Vec2(1040.0f, -617.0f));
    auto& scrollbar = track.object().AddComponent<engine::Scrollbar>();
    // The value runs from the top down, matching a list that starts at its first row.
    scrollbar.SetDirection(engine::ScrollbarDirection::TopToBottom);
    scrollbar.SetSize(0.3f);
    engine::Image& handle = Picture(track.object(), "Handle", Vec2(0.0f, 0.0f), Vec2(22.0f, 120.0f), "ui_shopScrollHandle");
    scrollbar.SetHandleRect(&Rect(handle));
    m.littleGuyMenuScrollSet = Ref<engine::Scrollbar>(scrollbar);

    // Both panels are made after the row holder, so they are drawn over the rows they open beside.
    UpgradePanel(panel.object(), m);
    HatPanel(panel.object(), m);
    // Hides the whole list, including the tab bar and toggles; the Manager's references still
    // reach the hidden objects.
    panel.object().SetActive(false);
}
