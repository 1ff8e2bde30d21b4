/*
 * Builds the scene's progress interface in code and hands it to the components that run it.
 * BuildProgress drives the rest: it loads the goals, hangs the goal panel on the main canvas, then
 * makes a second canvas for the banner and the achievement pop-up. Each builder creates objects
 * through the small helpers at the top and stores Refs to them on Manager, ProgressRefHolder,
 * ProgressUnlockManager or Journal, which later move, fill and show them. Much of the result
 * starts inactive, transparent or off screen. Several readers find children by index, so the order
 * of creation matters. Nothing looks for pieces made earlier, so a second call on one scene would
 * build them twice.
 */
#include "game/scene/ProgressScene.h"

#include <stdexcept>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/text/RichText.h"
#include "engine/text/TextSpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Journal.h"
#include "game/interface/Translator.h"
#include "game/production/ProgressRefHolder.h"
#include "game/production/ProgressUnlockManager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/shared/ProgressGoalRecord.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Must match an item id under "Items" in the content, or BuildProgress throws at its end.
constexpr const char* kPetalItemId = "flower_petal";
constexpr float kFrameCorner = 20.0f;

const Color kText(0.965f, 0.945f, 0.890f, 1.0f);
const Color kDarkText(0.118f, 0.086f, 0.149f, 1.0f);

RectTransform& Ui(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size) { return UiRect(parent, name, anchored, size); }

// Ties the rect to all four corners of its parent, so the offsets act as insets and the rect
// follows the parent's size. An inset from the right or top is negative: (4, 4) and (-4, -4) leave
// a border of 4 on every side. The anchors are set first because the offsets are measured from
// them. Returns the same rect, so a call can wrap its creation.
RectTransform& Stretch(RectTransform& rect, Vec2 offsetMin = Vec2(0.0f, 0.0f), Vec2 offsetMax = Vec2(0.0f, 0.0f)) {
    rect.SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return rect;
}

// A null sprite name leaves the image without a sprite, for icons whose picture is chosen at run
// time.
engine::Image& Picture(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, const char* sprite) {
    auto& image = Ui(parent, name, anchored, size).object().AddComponent<engine::Image>();
    if (sprite) image.SetSprite(SpriteNamed(sprite));
    return image;
}

// Text starts on one line and may run past its rect. Callers with longer text, such as the
// descriptions, turn wrapping on afterwards.
engine::RichText& Text(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, float fontSize, Color colour) {
    auto& text = Ui(parent, name, anchored, size).object().AddComponent<engine::RichText>();
    text.SetFontSize(fontSize);
    text.SetColor(colour);
    text.SetAlignment(engine::TextAlignment::Center);
    text.SetWordWrapping(false);
    text.SetSpriteSheet(engine::TextSpriteSheet::Default());
    return text;
}

// A frame that keeps its corners at any size: nine pieces of base_TL ... base_BR, the edges and
// the middle stretching. Made first, so it draws under the object's other children.
void Framed(SceneObject& ob, const std::string& base, float corner = kFrameCorner) {
    SceneObject& frame = ob.CreateChild<RectTransform>(base);
    Stretch(static_cast<RectTransform&>(frame.transform()));
    frame.SetAsFirstSibling();
    // Rows run from bottom to top, the way anchor y grows, so row 0 takes the bottom pieces.
    const char* names[3][3] = {{"_BL", "_B", "_BR"}, {"_L", "_M", "_R"}, {"_TL", "_T", "_TR"}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const std::string piece = base + names[row][col];
            engine::Image& image = Picture(frame, piece.c_str(), Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), piece.c_str());
            // The frame is decoration. Without this its pieces would be pointer targets lying over
            // the object they frame.
            image.SetRaycastTarget(false);
            auto& r = static_cast<RectTransform&>(image.transform());
            // ax and bx are the low and high anchors for a column or a row: 0 to 0 pins a piece to
            // the near edge, 0 to 1 stretches it, and 1 to 1 pins it to the far edge.
            const float ax[3] = {0.0f, 0.0f, 1.0f};
            const float bx[3] = {0.0f, 1.0f, 1.0f};
            r.SetAnchors(Vec2(ax[col], ax[row]), Vec2(bx[col], bx[row]));
            // The offsets give the outer pieces a fixed thickness and the middle whatever is left.
            // With corner 20 on a panel 320 wide, the columns cover 0 to 20, 20 to 300 and 300 to
            // 320. A framed object therefore needs at least twice the corner in width and height,
            // or the middle turns negative.
            const float minX = col == 0 ? 0.0f : (col == 1 ? corner : -corner);
            const float maxX = col == 0 ? corner : (col == 1 ? -corner : 0.0f);
            const float minY = row == 0 ? 0.0f : (row == 1 ? corner : -corner);
            const float maxY = row == 0 ? corner : (row == 1 ? -corner : 0.0f);
            r.SetOffsetMin(Vec2(minX, minY));
            r.SetOffsetMax(Vec2(maxX, maxY));
        }
    }
}

// Adds the Button itself, so the object must not have one yet. Callers capture Refs and look them
// up at the click, so a click does nothing once the target can no longer be found.
template <class F>
engine::Button& Clickable(SceneObject& ob, F&& onClick) {
    auto& button = ob.AddComponent<engine::Button>();
    button.onClick.AddListener(std::forward<F>(onClick));
    return button;
}

// ---- the goal chain

void LoadGoals(Manager& m) {
    // Manager keeps the loaded goals, and the slot limits passed here are the same constants that
    // size the panel in GoalPanel.
    m.progressDatasFromContent =
        ProgressGoalRecord::LoadAll(engine::Content::Shared(), kGoalRequirementSlots, kGoalRewardSlots);
    // allProgressDatas holds the addresses of the records in progressDatasFromContent. It has to
    // be rebuilt whenever that container is refilled or resized, since the old addresses would
    // then point at nothing valid.
    m.allProgressDatas.clear();
    for (const ProgressLevelData& goal : m.progressDatasFromContent) m.allProgressDatas.push_back(&goal);
}

// ---- the goal panel: a holder on the right edge, the panel beside it off screen until opened.

ProgressRefHolder::Slot MakeSlot(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, bool hoverName) {
    // Builds one line of the panel, an icon at the left with a text beside it, and returns Refs to
    // both. Positions follow from the width: at 280 the icon's middle is at -140 + 34 = -106, so
    // it covers -134 to -78, and the text, 210 wide around 32, covers -73 to 137.
    RectTransform& visible = Ui(parent, name.c_str(), at, size);
    ProgressRefHolder::Slot slot;
    slot.displayImage = Ref<engine::Image>(Picture(visible.object(), "Icon", Vec2(-size.x / 2.0f + 34.0f, 0.0f),
                                                   Vec2(56.0f, 56.0f), nullptr));
    engine::RichText& text = Text(visible.object(), "Count", Vec2(32.0f, 0.0f), Vec2(size.x - 70.0f, 44.0f), 30.0f, kText);
    slot.progressText = Ref<engine::RichText>(text);
    // Requirement lines also get a background and a name shown on hover. The ButtonHover is added
    // before the Translator is set up because the Translator needs a Ref to it. No key is set
    // here, as the name depends on the goal.
    if (hoverName) {
        visible.object().AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_goalSlot"));
        auto& hover = visible.object().AddComponent<ButtonHover>();
        auto& translator = visible.object().AddComponent<Translator>();
        translator.onlyHover = true;
        translator.hover = Ref<ButtonHover>(hover);
    }
    // Icon and text are children of this object, so both stay hidden until it is activated. A goal
    // with fewer lines than slots can leave the spare ones off.
    visible.object().SetActive(false);
    return slot;
}

void GoalPanel(SceneObject& canvas, Manager& m) {
    // 960 from the middle is the right edge of a 1920 wide screen. The holder has no size and
    // serves as the point that is moved.
    RectTransform& holder = Ui(canvas, "ProgressHolder", Vec2(960.0f, 60.0f), Vec2(0.0f, 0.0f));
    m.progressHolderToMove = Ref<RectTransform>(holder);
    RectTransform& panel = Ui(holder.object(), "ProgressMenu", Vec2(0.0f, 0.0f), Vec2(320.0f, 440.0f));
    // With the pivot at its left edge the panel begins at the holder and runs 320 to the right,
    // wholly off screen. Moving the holder left by 320 brings all of it into view.
    panel.SetPivot(Vec2(0.0f, 0.5f));
    // Set again after the pivot, so that zero means the panel's left edge lies on the holder.
    panel.SetAnchoredPosition(Vec2(0.0f, 0.0f));
    Framed(panel.object(), "ui_goalPanel");
    auto& refs = panel.object().AddComponent<ProgressRefHolder>();
    m.progressRefHolder = Ref<ProgressRefHolder>(refs);
    m.progressDataMenu = Ref<engine::Transform>(panel);

    // No words are set here. The Translator carries the key for them, as on the rewards label
    // below.
    Text(panel.object(), "Title", Vec2(0.0f, 180.0f), Vec2(280.0f, 40.0f), 34.0f, kText)
        .object()
        .AddComponent<Translator>()
        .storeBaseKey = "ui.progress.title";
    // Lines are 60 tall and 66 apart, at y 120, 54, -12 and -78, so the last ends at -108, just
    // above the rewards label. A fifth would land at -144, on top of that label, so raising
    // kGoalRequirementSlots means laying the panel out anew.
    for (int i = 0; i < kGoalRequirementSlots; ++i) {
        refs.requirements.push_back(MakeSlot(panel.object(), "Requirement" + std::to_string(i),
                                             Vec2(0.0f, 120.0f - 66.0f * static_cast<float>(i)), Vec2(280.0f, 60.0f), true));
    }
    Text(panel.object(), "RewardsLabel", Vec2(0.0f, -138.0f), Vec2(280.0f, 34.0f), 28.0f, kText)
        .object()
        .AddComponent<Translator>()
        .storeBaseKey = "ui.progress.rewards";
    // The three rewards stand side by side at x -92, 0 and 92, each 90 wide, and fill the panel's
    // width. The order of the Refs is the order on screen.
    for (int i = 0; i < kGoalRewardSlots; ++i) {
        refs.rewards.push_back(MakeSlot(panel.object(), "Reward" + std::to_string(i),
                                        Vec2(-92.0f + 92.0f * static_cast<float>(i), -186.0f), Vec2(90.0f, 56.0f), false));
    }

    // The progress button beside the other HUD buttons; resting on it makes the panel peek.
    engine::Image& button = Picture(canvas, "ProgressButton", Vec2(890.0f, 330.0f), Vec2(80.0f, 80.0f), "ui_ProgressButton");
    // The click holds a Ref to the panel's component, not a pointer, and is ignored if that
    // component is gone.
    Clickable(button.object(), [panelRef = Ref<ProgressRefHolder>(refs)] {
        if (ProgressRefHolder* p = panelRef.Get()) p->OpenProgress();
    });
    auto& hover = button.object().AddComponent<ButtonHover>();
    hover.progressButton = true;
    hover.refHolder = Ref<ProgressRefHolder>(refs);
    hover.id = KeyID::progressGoal;
    // The button's name appears only on hover and shares its key with the panel's title, so
    // changing that text changes both.
    auto& name = button.object().AddComponent<Translator>();
    name.onlyHover = true;
    name.hover = Ref<ButtonHover>(hover);
    name.storeBaseKey = "ui.progress.title";
}

// ---- the banner

engine::Template UnlockTileTemplate() {
    return engine::Template::WithTransform<RectTransform>("UnlockTile", [](SceneObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta(Vec2(110.0f, 110.0f));
        root.AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_unlockTile"));
        // The first child holds the unlocked picture.
        Picture(root, "Image", Vec2(0.0f, 0.0f), Vec2(80.0f, 80.0f), nullptr).SetPreserveAspect(true);
        root.AddComponent<ButtonHover>();
        // The tile is built switched off and shows only after something activates it.
        root.SetActive(false);
    });
}

// Nests the banner as full-screen dim, Holder, MiddleSection, Box, with every visible part inside
// Box. Moving or scaling one level carries along all that is under it, while ProgressUnlockManager
// has Refs to the single parts to animate them separately.
void Banner(engine::Scene& scene, SceneObject& progressCanvas, SceneObject& mainCanvas) {
    SceneObject& bannerOb = progressCanvas.CreateChild<RectTransform>("ProgressBanner");
    Stretch(static_cast<RectTransform&>(bannerOb.transform()));
    auto& banner = bannerOb.AddComponent<ProgressUnlockManager>();
    auto& bannerGroup = bannerOb.AddComponent<engine::CanvasGroup>();
    // The banner covers the whole screen, so at the start it must let the pointer through, or it
    // would block the interface underneath.
    bannerGroup.SetInteractable(false);
    bannerGroup.SetBlocksRaycasts(false);
    banner.bannerGroup = Ref<engine::CanvasGroup>(bannerGroup);
    // Uses the main canvas's group if it has one, so that the fade acts on the same group as other
    // code and no second one is added.
    auto& mainGroup = mainCanvas.GetComponent<engine::CanvasGroup>() ? *mainCanvas.GetComponent<engine::CanvasGroup>()
                                                                     : mainCanvas.AddComponent<engine::CanvasGroup>();
    banner.mainGroup = Ref<engine::CanvasGroup>(mainGroup);

    engine::Image& dim = bannerOb.AddComponent<engine::Image>();
    dim.SetSprite(SpriteNamed("ui_bannerDim"));
    dim.SetColor(Color(1.0f, 1.0f, 1.0f, 0.6f));
    banner.mainImage = Ref<engine::Image>(dim);

    // Holder and MiddleSection have no size of their own. They are centre points, and the box and
    // its children are placed around them.
    RectTransform& holder = Ui(bannerOb, "Holder", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f));
    banner.mainHolderRect = Ref<RectTransform>(holder);
    SceneObject& middle = Ui(holder.object(), "MiddleSection", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f)).object();
    banner.middleSection = Ref<SceneObject>(middle);
    RectTransform& box = Ui(middle, "Box", Vec2(0.0f, 0.0f), Vec2(190.0f, 190.0f));
    Framed(box.object(), "ui_bannerBox");
    banner.mainMiddleRect = Ref<RectTransform>(box);

    // Made before the two texts so that it draws behind them. It covers y 120 to 250, which takes
    // in the title at 175 to 235 and the subtitle at 128 to 172.
    RectTransform& cloud = Ui(box.object(), "CloudBlocker", Vec2(0.0f, 185.0f), Vec2(520.0f, 130.0f));
    cloud.object().AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_bannerCloud"));
    banner.cloudBlocker = Ref<RectTransform>(cloud);
    RectTransform& title = Ui(box.object(), "Title", Vec2(0.0f, 205.0f), Vec2(640.0f, 60.0f));
    Text(title.object(), "Text", Vec2(0.0f, 0.0f), Vec2(640.0f, 60.0f), 52.0f, kDarkText);
    // The Ref is to the outer rect, not the text. The words sit in its child, so whoever sets them
    // has to go one level down.
    banner.text0Rect = Ref<RectTransform>(title);
    RectTransform& subtitle = Ui(box.object(), "Subtitle", Vec2(0.0f, 150.0f), Vec2(640.0f, 44.0f));
    Text(subtitle.object(), "Text", Vec2(0.0f, 0.0f), Vec2(640.0f, 44.0f), 34.0f, kDarkText);
    banner.text1Rect = Ref<RectTransform>(subtitle);

    RectTransform& ribbon = Ui(box.object(), "Ribbon", Vec2(0.0f, 40.0f), Vec2(820.0f, 110.0f));
    Framed(ribbon.object(), "ui_bannerRibbon");
    banner.bannerRect = Ref<RectTransform>(ribbon);

    RectTransform& okay = Ui(box.object(), "OkayButton", Vec2(0.0f, -205.0f), Vec2(220.0f, 80.0f));
    Framed(okay.object(), "ui_okayButton");
    // The frame's pieces ignore the pointer, so this fully transparent image gives the button an
    // area to click.
    okay.object().AddComponent<engine::Image>().SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    Text(okay.object(), "Text", Vec2(0.0f, 0.0f), Vec2(200.0f, 60.0f), 36.0f, kText);
    Clickable(okay.object(), [bannerRef = Ref<ProgressUnlockManager>(banner)] {
        if (ProgressUnlockManager* b = bannerRef.Get()) b->StopProgressGoal();
    });
    // Hidden at the start, so the banner cannot be dismissed by this button until something
    // activates it.
    okay.object().SetActive(false);
    banner.okayButton = Ref<RectTransform>(okay);
    banner.templateUnlockItemDisplay = UnlockTileTemplate();
    (void)scene;
}

// ---- the journal's achievements and statistics

engine::Slider& Bar(SceneObject& parent, const char* name, Vec2 at, Vec2 size) {
    RectTransform& back = Ui(parent, name, at, size);
    back.object().AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_achievementBarBack"));
    auto& slider = back.object().AddComponent<engine::Slider>();
    slider.SetInteractable(false);
    engine::Image& fill = Picture(back.object(), "Fill", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), "ui_achievementBarFill");
    Stretch(static_cast<RectTransform&>(fill.transform()), Vec2(4.0f, 4.0f), Vec2(-4.0f, -4.0f));
    slider.SetFillRect(static_cast<RectTransform*>(&fill.transform()));
    return slider;
}

// Describes one achievement tile. Its children end up in the order CardFace, Background,
// ItemDisplay, ProgressBackground, TextBacking, Unlocked, and a new child must keep the first and
// the last in place.
engine::Template AchievementTileTemplate() {
    return engine::Template::WithTransform<RectTransform>("AchievementTile", [](SceneObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta(Vec2(140.0f, 140.0f));
        root.AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_achievementTile"));
        Stretch(static_cast<RectTransform&>(
            Picture(root, "Background", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), "ui_achievementTileBack").transform()),
            Vec2(10.0f, 10.0f), Vec2(-10.0f, -10.0f));
        Picture(root, "ItemDisplay", Vec2(0.0f, 20.0f), Vec2(80.0f, 80.0f), nullptr).SetPreserveAspect(true);
        RectTransform& progress = Ui(root, "ProgressBackground", Vec2(0.0f, -45.0f), Vec2(110.0f, 22.0f));
        progress.object().AddComponent<ButtonHover>();
        Bar(progress.object(), "Slider", Vec2(0.0f, 0.0f), Vec2(110.0f, 22.0f));
        RectTransform& backing = Ui(root, "TextBacking", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f));
        // On the small tile of 140 this leaves an area 120 wide and 100 tall, with the lower 30
        // free for the progress bar.
        Stretch(backing, Vec2(10.0f, 30.0f), Vec2(-10.0f, -10.0f));
        // Title and description are 260 wide, nearly twice the small tile, so they only fit once
        // it has grown into a card.
        engine::RichText& title = Text(backing.object(), "Title", Vec2(0.0f, 40.0f), Vec2(260.0f, 36.0f), 26.0f, kDarkText);
        title.object().SetActive(true);
        engine::RichText& description = Text(backing.object(), "Description", Vec2(0.0f, -10.0f), Vec2(260.0f, 70.0f), 20.0f, kDarkText);
        description.SetWordWrapping(true);
        // The unlocked mark is the last child.
        Picture(root, "Unlocked", Vec2(52.0f, 52.0f), Vec2(40.0f, 40.0f), "ui_achievementCheck").object().SetActive(false);
        // ---- journal window: a click grows the tile into a card, a second shrinks it.
        // The card's face is the first child: clear on a small tile, shown as it grows.
        engine::Image& face = Picture(root, "CardFace", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), "journal_card");
        Stretch(static_cast<RectTransform&>(face.transform()), Vec2(6.0f, 6.0f), Vec2(-6.0f, -6.0f));
        // Only the alpha is zero, so raising it is enough to fade the face in. With raycasts off
        // it never becomes a pointer target, visible or not.
        face.SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
        face.SetRaycastTarget(false);
        // The face is created after the unlocked mark and then moved to the front of the list.
        // That puts it behind the other children when drawn and keeps the mark last.
        face.object().SetAsFirstSibling();
        // The journal is looked up at the click, so the template can be built without one, and a
        // click with no journal does nothing.
        root.AddComponent<engine::Button>().onClick.AddListener([tile = Ref<RectTransform>(static_cast<RectTransform&>(root.transform()))] {
            if (Journal* journal = Journal::instance.Get()) journal->ClickAchievement(tile.Get());
        });
        // ---- end journal window
    });
}

// The pop-up, in the child layout its motion reads: child 1 holds the texts (title, description),
// the icon's holder and the flash.
RectTransform& AchievementPopup(SceneObject& canvas) {
    RectTransform& popup = Ui(canvas, "AchievementPopup", Vec2(0.0f, 180.0f), Vec2(475.0f, 126.0f));
    // Anchor and pivot are at the top middle, so y counts from the screen's top edge. At 180 the
    // lower edge of the 126 tall pop-up is still 54 above the screen, which hides it without
    // switching it off.
    popup.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
    popup.SetPivot(Vec2(0.5f, 1.0f));
    popup.SetAnchoredPosition(Vec2(0.0f, 180.0f));
    RectTransform& back = Stretch(Ui(popup.object(), "Backdrop", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f)));
    // The frame goes into Backdrop and not into the pop-up itself. There it would become child 0
    // and push Body from place 1 to 2.
    Framed(back.object(), "ui_achievementPopup");
    RectTransform& body = Stretch(Ui(popup.object(), "Body", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f)));
    RectTransform& texts = Ui(body.object(), "Texts", Vec2(0.0f, 0.0f), Vec2(330.0f, 110.0f));
    texts.SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
    texts.SetPivot(Vec2(0.0f, 0.5f));
    // Texts begin 125 from the left edge and end at 455 of 475. The icon holder, 100 wide around
    // 63, ends at 113, so the two do not touch.
    texts.SetAnchoredPosition(Vec2(125.0f, 0.0f));
    Ui(texts.object(), "TitleHolder", Vec2(0.0f, 25.0f), Vec2(330.0f, 44.0f));
    // Fetched by index, so TitleHolder must be the first child made under Texts and
    // DescriptionHolder the second.
    Text(texts.object().GetChild(0), "Title", Vec2(0.0f, 0.0f), Vec2(330.0f, 44.0f), 32.0f, kText);
    Ui(texts.object(), "DescriptionHolder", Vec2(0.0f, -20.0f), Vec2(330.0f, 50.0f));
    Text(texts.object().GetChild(1), "Description", Vec2(0.0f, 0.0f), Vec2(330.0f, 50.0f), 22.0f, kText).SetWordWrapping(true);
    RectTransform& iconHolder = Ui(body.object(), "IconHolder", Vec2(63.0f, 0.0f), Vec2(100.0f, 100.0f));
    iconHolder.SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
    iconHolder.SetAnchoredPosition(Vec2(63.0f, 0.0f));
    // The icon has neither size nor sprite yet and shows nothing until both are set.
    Picture(iconHolder.object(), "Icon", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), nullptr).SetPreserveAspect(true);
    // Made last in Body so that it draws over the texts and the icon. It covers the pop-up and
    // stays invisible until its alpha is raised.
    engine::Image& flash = Picture(body.object(), "Flash", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), "ui_achievementFlash");
    Stretch(static_cast<RectTransform&>(flash.transform()));
    flash.SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    flash.SetRaycastTarget(false);
    return popup;
}

// Without a Journal in the scene nothing here is built, the pop-up included, and the rest of the
// progress pieces still work.
void JournalPieces(engine::Scene& scene, SceneObject& canvas, SceneObject& progressCanvas, Manager& m) {
    Journal* journal = scene.FindFirst<Journal>(true);
    if (!journal) return;
    // The journal window's pages; the window itself comes with the journal.
    RectTransform& window = Ui(canvas, "JournalMenu", Vec2(0.0f, 0.0f), Vec2(1300.0f, 800.0f));
    RectTransform& page = Ui(window.object(), "AchievementPage", Vec2(0.0f, 0.0f), Vec2(1200.0f, 700.0f));
    journal->achievementParent = Ref<engine::Transform>(page);
    journal->achievementObject = AchievementTileTemplate();
    journal->NonUnlockedIcon = SpriteNamed("ach_Locked");
    journal->unlockedAchievementColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    journal->lockedAchievementColor = Color(0.62f, 0.6f, 0.66f, 1.0f);
    journal->lockedAchievementIconColor = Color(0.12f, 0.09f, 0.15f, 0.85f);
    journal->unlockedBackgroundColor = Color(0.96f, 0.87f, 0.53f, 1.0f);
    journal->lockedBackgroundColor = Color(0.53f, 0.5f, 0.56f, 1.0f);
    RectTransform& overall = Ui(window.object(), "AchievementProgress", Vec2(0.0f, 370.0f), Vec2(600.0f, 30.0f));
    overall.object().AddComponent<ButtonHover>();
    Bar(overall.object(), "Slider", Vec2(0.0f, 0.0f), Vec2(600.0f, 30.0f));
    // The journal gets the holder, not the bar. The holder carries the ButtonHover and has the
    // slider as its child, the same shape as ProgressBackground on a tile.
    journal->achievementProgressMain = Ref<SceneObject>(overall.object());
    // The pop-up hangs on the progress canvas, outside the window, so it can appear while the
    // journal is closed.
    journal->achievementPopup = Ref<RectTransform>(AchievementPopup(progressCanvas));

    RectTransform& stats = Ui(window.object(), "StatsPage", Vec2(0.0f, 0.0f), Vec2(1200.0f, 700.0f));
    for (int s = 0; s < kAchievementStatCount; ++s) {
        const std::string name = "Stat" + std::to_string(s);
        engine::RichText& value = Text(stats.object(), name.c_str(), Vec2(300.0f, 300.0f - 45.0f * static_cast<float>(s)),
                                       Vec2(300.0f, 40.0f), 28.0f, kText);
        // The cast needs the AchievementStat values to run from 0 without gaps up to
        // kAchievementStatCount. Rows go down by 45, so statistic 2 stands at y 210.
        journal->allStatPanels.push_back({Ref<engine::RichText>(value), static_cast<AchievementStat>(s)});
    }
    window.object().SetActive(false);

    // The crop seeds the plant pages show: every seed of a crop, in content order.
    for (const Item* item : engine::Content::Shared().LoadAll<Item>("Items")) {
        // An item for planting that has no linked plant is left out. Nothing removes duplicates by
        // plant, so two seeds of one crop both count.
        const PlantData* plant = item->forPlanting ? item->FirstLinkedPlant() : nullptr;
        if (plant) journal->allPlantSeeds.push_back(item);
    }
    (void)m;
}

}  // namespace

// Needs a root object named "Canvas", and m.cameraTransform if the rewards are to drop in view. It
// throws when the canvas or the petal item is missing, and pieces built before that stay in the
// scene.
void BuildProgress(engine::Scene& scene, Manager& m) {
    LoadGoals(m);
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) throw std::runtime_error("BuildProgress() : the scene has no Canvas");
    GoalPanel(*canvas, m);

    // The rewards drop in the middle of the starting view.
    SceneObject& drop = scene.CreateObject("ProgressRewardSpawn");
    // Only x and y come from the camera: one at (12, 8, -10) gives a drop point of (12, 8, 0).
    // Without a camera the point stays where the scene created it.
    if (const engine::Transform* camera = m.cameraTransform.Get())
        drop.transform().SetPosition(Vec3(camera->position().x, camera->position().y, 0.0f));
    m.progressRewardSpawnOb = Ref<engine::Transform>(drop.transform());
    // Only its position is of use, so the object can stay inactive.
    drop.SetActive(false);

    // The banner and the pop-up draw above the interface, which the banner fades.
    SceneObject& progressCanvas = scene.CreateObject<RectTransform>("ProgressCanvas");
    progressCanvas.AddComponent<engine::Canvas>().SetSortingOrder(10);
    auto& scaler = progressCanvas.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Vec2(1920.0f, 1080.0f));
    // Width and height count equally in the scale. At 3840 by 2160 both are twice the reference,
    // and so is everything on this canvas.
    scaler.SetMatchWidthOrHeight(0.5f);
    Banner(scene, progressCanvas, *canvas);
    JournalPieces(scene, *canvas, progressCanvas, m);

    if (SaveManager* save = scene.FindFirst<SaveManager>(true)) {
        // Starts a zero count for each statistic, with the index equal to the statistic. This
        // wipes whatever was there, so saved counts must be loaded after BuildProgress, not
        // before.
        save->achievementStatsToTrack.clear();
        for (int s = 0; s < kAchievementStatCount; ++s) save->achievementStatsToTrack.push_back({s, 0});
    }
    m.flowerPetalItem = engine::Content::Shared().FindById<Item>("Items", kPetalItemId);
    if (!m.flowerPetalItem) throw std::runtime_error(std::string("BuildProgress() : no petal item ") + kPetalItemId);
}
