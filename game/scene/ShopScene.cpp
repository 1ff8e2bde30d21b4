/*
 * Builds the interface for buying and selling and loads the goods on offer. BuildShop first checks
 * the cosmetic records and fills the Manager's item and building lists, then makes the two
 * quick-pick bars, the shop window with its multi-buy panel, the button that opens it, and the
 * amount row for selling. The builders keep no state of their own: the parts needed later, and the
 * templates for entries, are recorded in Manager fields. Clicks and scrolling go back to the
 * Manager through a Ref that is tested first, so they do nothing once it no longer resolves.
 */
#include "game/scene/ShopScene.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/text/RichText.h"
#include "engine/text/TextSpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/ShopSlotRefHolder.h"
#include "game/interface/SlotGrid.h"
#include "game/interface/Translator.h"
#include "game/scene/FarmScene.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/ShopStockData.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr const char* kShopFolder = "Shop";
constexpr const char* kNewFarmStock = "NewFarm";
// Indexed by tab number, the same number that goes to SortShopItems, so reordering the keys alone
// would put labels on the wrong tabs. ShopWindow makes four tabs, one for each key.
constexpr const char* kTabKeys[] = {"ui.shop.tab.all", "ui.shop.tab.seeds", "ui.shop.tab.buildings", "ui.shop.tab.items"};

// The window, 1140 x 560 (five screen units to an art pixel), clear of the store buttons, with
// room above for the multi-buy panel under the farm name.
const Vec2 kWindowAt(200.0f, 110.0f);
// Two columns of entries and two rows in view.
const Vec2 kWindowSize(1080.0f, 700.0f);
const Vec2 kMultiBuySize(920.0f, 130.0f);
// The panel's height is this row plus the label height below, 54 + 76 = 130. The label height is
// also how far the panel sinks behind the window at rest.
constexpr float kMultiBuyRowHeight = 54.0f;
constexpr float kMultiBuyLabelHeight = 76.0f;
constexpr float kCrossoutCap = 20.0f;
const Vec2 kEntrySize(500.0f, 120.0f);
// A quick-pick entry and its bar: the seed bar left of the middle, the building bar right of it.
const Vec2 kBarEntrySize(70.0f, 90.0f);
constexpr float kBarHeight = 110.0f;
constexpr float kBarY = -300.0f;
// This and the next are left edges, not centres, because Bar puts the pivot at the left end.
constexpr float kSeedBarLeft = -760.0f;
constexpr float kBuildingBarLeft = 90.0f;
constexpr float kBarCap = 30.0f;
constexpr float kBadgeCap = 15.0f;
constexpr float kArrowOut = 28.0f;
constexpr float kSmallText = 26.0f;

const Color kText(0.965f, 0.945f, 0.890f, 1.0f);
const Color kDarkText(0.118f, 0.086f, 0.149f, 1.0f);
const Color kShadow(0.118f, 0.086f, 0.149f, 0.8f);

RectTransform& Ui(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size) { return UiRect(parent, name, anchored, size); }

engine::Image& Picture(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, const char* sprite) {
    auto& image = Ui(parent, name, anchored, size).object().AddComponent<engine::Image>();
    // A null sprite leaves the picture empty, as for the icons whose sprite depends on the entry
    // shown.
    if (sprite) image.SetSprite(SpriteNamed(sprite));
    return image;
}

engine::RichText& Text(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, float fontSize, Color colour,
                       engine::TextAlignment alignment = engine::TextAlignment::Center) {
    auto& text = Ui(parent, name, anchored, size).object().AddComponent<engine::RichText>();
    text.SetFontSize(fontSize);
    text.SetColor(colour);
    text.SetAlignment(alignment);
    // One line by default; the shop entry's description turns wrapping back on.
    text.SetWordWrapping(false);
    text.SetSpriteSheet(engine::TextSpriteSheet::Default());
    return text;
}

// A label showing the translation of key.
engine::RichText& Translated(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, float fontSize,
                             const char* key) {
    engine::RichText& text = Text(parent, name, anchored, size, fontSize, kText);
    text.object().AddComponent<Translator>().storeBaseKey = key;
    return text;
}

// A count badge: its rectangle takes the width of its number, the red pill reaches past it.
RectTransform& Badge(SceneObject& parent, const char* name, Vec2 at, Ref<engine::RichText>& textOut) {
    // The caller gets the badge as the result and its number through textOut, which is
    // overwritten. The badge starts inactive, so it must be switched on when there is a count to
    // show.
    RectTransform& badge = Ui(parent, name, at, Vec2(40.0f, 40.0f));
    engine::RichText& text = Text(badge.object(), "Count", Vec2(0.0f, 0.0f), Vec2(60.0f, 40.0f), kSmallText, kText);
    text.object().SetTag("NotificationText");
    StretchyPicture(badge.object(), "ui_badge", kBadgeCap, kBadgeCap);
    textOut = Ref<engine::RichText>(text);
    badge.object().SetActive(false);
    return badge;
}

// Adds a button that runs the given callable, and returns it so that AmountRow can keep the ones
// it records. The event keeps the callable after the builder has returned, so it must capture by
// value or through a Ref; a reference to a local would dangle.
template <class F>
engine::Button& Clickable(SceneObject& ob, F&& onClick) {
    auto& button = ob.AddComponent<engine::Button>();
    button.onClick.AddListener(std::forward<F>(onClick));
    return button;
}

// One entry of the shop: the plank, the picture, the description, the price with the coin and
// its shadow, the dot; its name shows on hover.
engine::Template ShopEntryTemplate() {
    // Makes the parts of an entry and records them in its ShopSlotRefHolder, so that code filling
    // an entry can reach them without searching by name. The icon's sprite, the texts and the
    // translation key are not set here.
    return engine::Template::WithTransform<RectTransform>("ShopEntry", [](SceneObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta(kEntrySize);
        root.AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_shopEntry"));
        root.AddComponent<engine::Button>();
        auto& hover = root.AddComponent<ButtonHover>();
        auto& holder = root.AddComponent<ShopSlotRefHolder>();
        auto& title = root.AddComponent<Translator>();
        title.onlyHover = true;
        title.hover = Ref<ButtonHover>(hover);
        holder.hoverRef = Ref<ButtonHover>(hover);
        holder.mainTranslator = Ref<Translator>(title);
        holder.image = Ref<engine::Image>(Picture(root, "Icon", Vec2(-190.0f, 0.0f), Vec2(90.0f, 90.0f), nullptr));
        holder.titleText = Ref<engine::RichText>(
            Text(root, "Title", Vec2(40.0f, 38.0f), Vec2(320.0f, 34.0f), kSmallText, kDarkText, engine::TextAlignment::Left));
        engine::RichText& description =
            Text(root, "Description", Vec2(40.0f, 18.0f), Vec2(320.0f, 64.0f), kSmallText, kDarkText, engine::TextAlignment::Left);
        description.SetWordWrapping(true);
        holder.descriptionText = Ref<engine::RichText>(description);
        // The shadow is made before the price so that the price is drawn over it. It stands 3
        // units right and 3 below: 143 against 140, and -37 against -34. Both texts need the same
        // amount for the effect to hold.
        holder.costShadowText = Ref<engine::RichText>(
            Text(root, "CostShadow", Vec2(143.0f, -37.0f), Vec2(140.0f, 40.0f), 30.0f, kShadow, engine::TextAlignment::Right));
        holder.costText = Ref<engine::RichText>(
            Text(root, "Cost", Vec2(140.0f, -34.0f), Vec2(140.0f, 40.0f), 30.0f, kText, engine::TextAlignment::Right));
        Picture(root, "Coin", Vec2(232.0f, -34.0f), Vec2(28.0f, 28.0f), "Money");
        engine::Image& dot = Picture(root, "Dot", Vec2(232.0f, 42.0f), Vec2(30.0f, 30.0f), "ui_shopDot");
        dot.object().SetActive(false);
        holder.notif = Ref<SceneObject>(dot.object());
    });
}

// One entry of a quick-pick bar: a first child with the picture, the count (or price) over its
// shadow, a button, and the translator of its hover text.
engine::Template BarEntryTemplate() {
    return engine::Template::WithTransform<RectTransform>("QuickPickEntry", [](SceneObject& root) {
        auto& rect = static_cast<RectTransform&>(root.transform());
        rect.SetSizeDelta(kBarEntrySize);
        // Anchored to the left middle of its parent, so an entry's x counts from the start of the
        // bar's section, whatever width that has.
        rect.SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
        root.AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_mmEntry"));
        // Made before the other children so that it is child 0; putting another one ahead of it
        // would break a lookup by position.
        Picture(root, "Icon", Vec2(0.0f, 10.0f), Vec2(50.0f, 50.0f), nullptr);
        // As in the shop entry, the shadow comes before the number, here 2 units right and 2 below
        // it.
        Text(root, "CountShadow", Vec2(2.0f, -32.0f), Vec2(90.0f, 30.0f), kSmallText, kShadow);
        Text(root, "Count", Vec2(0.0f, -30.0f), Vec2(90.0f, 30.0f), kSmallText, kText);
        root.AddComponent<engine::Button>();
        auto& hover = root.AddComponent<ButtonHover>();
        auto& translator = root.AddComponent<Translator>();
        translator.onlyHover = true;
        translator.hover = Ref<ButtonHover>(hover);
    });
}

// The amount row: a label, the four step-down buttons (100, 10, 5, 1), the amount, the four
// step-up buttons.
void AmountRow(SceneObject& parent, Vec2 at, const char* labelKey, Manager& m, bool selling) {
    // Serves both buying and selling: the flag picks the row's name, the Manager method the
    // buttons call, and the fields that receive the step-down buttons and the amount text.
    RectTransform& row = Ui(parent, selling ? "SellAmount" : "BuyAmount", at, Vec2(900.0f, 50.0f));
    Translated(row.object(), "Label", Vec2(-405.0f, 0.0f), Vec2(130.0f, 45.0f), kSmallText, labelKey)
        .SetAlignment(engine::TextAlignment::Right);
    const Ref<Manager> self(m);
    // A factory for click handlers: step(10) returns one with the change fixed at 10. Everything
    // is captured by value because the handlers outlive this function.
    const auto step = [self, selling](int change) {
        return [self, selling, change] {
            Manager* mm = self.Get();
            if (!mm) return;
            if (selling) {
                mm->ChangeAmountToSell(change);
            } else {
                mm->ChangeAmountToBuy(change);
            }
        };
    };
    // Only the step-down buttons are recorded, in the order 100, 10, 5, 1. The list is appended
    // to, so building the same row twice would leave eight in it.
    std::vector<Ref<engine::Button>>& downs = selling ? m.sellValueButtons : m.buyValueButtons;
    const int steps[] = {100, 10, 5, 1};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Minus" + std::to_string(steps[i]);
        // Step-down buttons run from x -290 to -50, largest first, and step-up buttons from 150 to
        // 390, smallest first, so the small steps sit next to the amount at 50. For i = 0 that
        // gives -100 at -290 and, through steps[3 - i], +1 at 150.
        engine::Image& down = Picture(row.object(), name.c_str(), Vec2(-290.0f + 80.0f * static_cast<float>(i), 0.0f),
                                      Vec2(70.0f, 45.0f), "ui_stepButton");
        Text(down.object(), "Text", Vec2(0.0f, 0.0f), Vec2(70.0f, 45.0f), 24.0f, kDarkText).SetText("-" + std::to_string(steps[i]));
        downs.emplace_back(Clickable(down.object(), step(-steps[i])));
        const std::string upName = "Plus" + std::to_string(steps[3 - i]);
        engine::Image& up = Picture(row.object(), upName.c_str(), Vec2(150.0f + 80.0f * static_cast<float>(i), 0.0f),
                                    Vec2(70.0f, 45.0f), "ui_stepButton");
        Text(up.object(), "Text", Vec2(0.0f, 0.0f), Vec2(70.0f, 45.0f), 24.0f, kDarkText).SetText("+" + std::to_string(steps[3 - i]));
        Clickable(up.object(), step(steps[3 - i]));
    }
    engine::Image& box = Picture(row.object(), "Amount", Vec2(50.0f, 0.0f), Vec2(100.0f, 45.0f), "ui_amountBox");
    engine::RichText& amount = Text(box.object(), "Text", Vec2(0.0f, 0.0f), Vec2(100.0f, 45.0f), 28.0f, kText);
    // Sets the text alone, not an amount in the Manager, so the two have to agree on starting at
    // 1.
    amount.SetText("1");
    (selling ? m.amountToSellText : m.amountToBuyText) = Ref<engine::RichText>(amount);
}

// The multi-buy panel: a tab on the window's top edge, behind the window. At rest (docked) only
// its buy-amount row shows above the window; it rises to 0 to show the total cost below the row.
// The row slides down behind the window for a building, crossed out.
void MultiBuyPanel(SceneObject& window, Manager& m) {
    RectTransform& panel = Ui(window, "MultiBuyMenu", Vec2(0.0f, 0.0f), Vec2(kMultiBuySize.x, kMultiBuyRowHeight + kMultiBuyLabelHeight));
    panel.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
    panel.SetPivot(Vec2(0.5f, 0.0f));
    // The pivot is on the panel's lower edge and the anchor on the window's upper edge, so y is
    // the height of the panel's bottom over that edge. At -76 the panel reaches from 76 below the
    // edge to 54 above it, and just the row shows; at 0 all 130 units stand above.
    panel.SetAnchoredPosition(Vec2(0.0f, -kMultiBuyLabelHeight));
    StretchyPicture(panel.object(), "ui_multiBuy", kBarCap, 0.0f);

    RectTransform& row = Ui(panel.object(), "BuyButtons", Vec2(0.0f, 0.0f), Vec2(kMultiBuySize.x, kMultiBuyRowHeight));
    // Hung from the panel's top edge, so y 0 is the resting place and a negative y slides the row
    // down.
    row.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
    row.SetPivot(Vec2(0.5f, 1.0f));
    row.SetAnchoredPosition(Vec2(0.0f, 0.0f));
    AmountRow(row.object(), Vec2(0.0f, 0.0f), "ui.shop.buyamount", m, false);
    // A child of the row, so the crossing-out moves along when the row slides. It is 40 narrower
    // than the panel, 880 wide.
    RectTransform& crossout = Ui(row.object(), "Crossout", Vec2(0.0f, 0.0f), Vec2(kMultiBuySize.x - 40.0f, kMultiBuyRowHeight));
    StretchyPicture(crossout.object(), "ui_multiBuyCrossout", kCrossoutCap, 0.0f);
    crossout.object().SetActive(false);

    engine::RichText& total = Text(panel.object(), "TotalCost", Vec2(0.0f, 0.0f), Vec2(kMultiBuySize.x - 40.0f, kMultiBuyLabelHeight),
                                   kSmallText, kText);
    auto& totalRect = static_cast<RectTransform&>(total.transform());
    // Fixed to the panel's bottom edge, in the 76 units that are behind the window at rest, so it
    // comes into view as the panel rises.
    totalRect.SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
    totalRect.SetPivot(Vec2(0.5f, 0.0f));
    totalRect.SetAnchoredPosition(Vec2(0.0f, 0.0f));

    m.multiBuyMenu = Ref<RectTransform>(panel);
    m.multi_buyButtonsMenu = Ref<RectTransform>(row);
    m.multiBuyCrossout = Ref<RectTransform>(crossout);
    m.multi_totalCostText = Ref<engine::RichText>(total);
}

void ShopWindow(SceneObject& canvas, Manager& m) {
    SceneObject& panel = Ui(canvas, "ShopMenu", kWindowAt, kWindowSize).object();
    m.shopMenuMain = Ref<SceneObject>(panel);
    // First, so the window's frame covers the panel's lower part.
    MultiBuyPanel(panel, m);
    Picture(panel, "Frame", Vec2(0.0f, 0.0f), kWindowSize, "ui_shopPanel");

    // The tabs: child k is tab k, its first child the picture the sort colours.
    RectTransform& header = Ui(panel, "ShopHeader", Vec2(0.0f, kWindowSize.y * 0.5f - 130.0f), Vec2(1040.0f, 60.0f));
    // Tab centres stand 260 apart, at -390, -130, 130 and 390; with a width of 220 that leaves 40
    // between neighbours.
    for (int k = 0; k < 4; ++k) {
        RectTransform& tab = Ui(header.object(), ("Tab" + std::to_string(k)).c_str(),
                                Vec2(-390.0f + 260.0f * static_cast<float>(k), 0.0f), Vec2(220.0f, 60.0f));
        Picture(tab.object(), "Background", Vec2(0.0f, 0.0f), Vec2(220.0f, 60.0f), "ui_shopTab");
        engine::RichText& label = Translated(tab.object(), "Label", Vec2(0.0f, 0.0f), Vec2(200.0f, 50.0f), 30.0f, kTabKeys[k]);
        label.SetColor(kDarkText);
        Manager::ShopTabNotifs badge;
        // Badge fills notifTextAmount through its last argument, so the record has both references
        // before it is copied into the list. Its position there is the tab number, provided the
        // list starts empty.
        badge.notifRef = Ref<RectTransform>(Badge(tab.object(), "Badge", Vec2(95.0f, 28.0f), badge.notifTextAmount));
        m.shopTabNotifs.push_back(badge);
        // k is captured by value, since the loop variable is gone by the time of a click.
        Clickable(tab.object(), [self = Ref<Manager>(m), k] {
            if (Manager* mm = self.Get()) mm->SortShopItems(k);
        });
    }
    m.shopHeader_Obj = Ref<SceneObject>(header.object());

    // The list: the window's own size at rest at (0, 0); the entries' grid starts at its top left
    // corner and the scroll control moves it up.
    RectTransform& view = Ui(panel, "ShopList", Vec2(0.0f, 0.0f), kWindowSize);
    RectTransform& content = Ui(view.object(), "Content", Vec2(0.0f, 0.0f), kWindowSize);
    m.shopMenuScrollable = Ref<engine::Transform>(content);
    // ViewBottom counts y from the window's top edge, with down as negative, so the sign is turned
    // to store a height.
    m.shopMenuViewHeight = -SlotGrid::ViewBottom(kWindowSize.y);
    m.templateShopSlotObject = ShopEntryTemplate();

    // The track beside the entries' band.
    const float bandTop = kWindowSize.y * 0.5f + SlotGrid::kShop.ViewTop();
    // Both offsets count from the window's top edge while the track is placed from its centre, so
    // half the height, 350, is added. An offset of -600, for example, would become -250.
    const float bandBottom = kWindowSize.y * 0.5f + SlotGrid::ViewBottom(kWindowSize.y);
    // The track is centred between the two ends and as tall as the distance between them; its x is
    // 540 - 20 = 520.
    engine::Image& track = Picture(panel, "Scrollbar", Vec2(kWindowSize.x * 0.5f - 20.0f, (bandTop + bandBottom) * 0.5f),
                                   Vec2(20.0f, bandTop - bandBottom), "ui_shopScrollTrack");
    auto& scrollbar = track.object().AddComponent<engine::Scrollbar>();
    scrollbar.SetDirection(engine::ScrollbarDirection::TopToBottom);
    scrollbar.SetSize(0.3f);
    engine::Image& handle = Picture(track.object(), "Handle", Vec2(0.0f, 0.0f), Vec2(20.0f, 120.0f), "ui_shopScrollHandle");
    scrollbar.SetHandleRect(static_cast<RectTransform*>(&handle.transform()));
    // Added after the direction, size and handle are set, so that setting up the scrollbar cannot
    // scroll the list.
    scrollbar.onValueChanged.AddListener([self = Ref<Manager>(m)](float v) {
        if (Manager* mm = self.Get()) mm->ScrollShopMenu(v);
    });
    // Two Manager fields refer to this one scrollbar, so replacing it means updating both.
    m.shopMenuScrollbar.scrollbar = Ref<engine::Scrollbar>(scrollbar);
    m.shopMenuScrollSet = Ref<engine::Scrollbar>(scrollbar);

    // The window starts hidden; its parts are already recorded in the Manager.
    panel.SetActive(false);
}

// The shop's button with the tools, and the total badge on its corner.
void ShopButton(SceneObject& canvas, Manager& m) {
    engine::Image& image = Picture(canvas, "ShopButton", Vec2(-260.0f, -400.0f), Vec2(80.0f, 80.0f), "ui_ShopButton");
    image.SetColor(m.ui_baseColor);
    Clickable(image.object(), [self = Ref<Manager>(m)] {
        if (Manager* mm = self.Get()) mm->OpenShopMenu();
    });
    auto& hover = image.object().AddComponent<ButtonHover>();
    // The id gives the hover the shortcut that belongs to this button.
    hover.id = KeyID::shop;
    auto& name = image.object().AddComponent<Translator>();
    name.onlyHover = true;
    name.hover = Ref<ButtonHover>(hover);
    name.storeBaseKey = "ui.shop.title";
    m.shopButton = Ref<engine::Image>(image);

    if (RectTransform* badge = m.notificationParent.Get()) {
        // This badge is not made here, only moved and restyled. The button's upper right corner is
        // at -260 + 40 = -220 and -400 + 40 = -360, so the badge's position lies 2 units inside
        // it; moving the button means moving this too.
        badge->SetAnchoredPosition(Vec2(-222.0f, -362.0f));
        // Last among its siblings, the badge is drawn over them.
        badge->SetAsLastSibling();
        if (engine::RichText* text = m.notificationText.Get()) {
            text->SetFontSize(kSmallText);
            text->SetAlignment(engine::TextAlignment::Center);
            text->SetColor(kText);
        }
        StretchyPicture(badge->object(), "ui_badge", kBadgeCap, kBadgeCap);
    }
}

// One quick-pick bar: its picture, the section its entries slide in, its two arrows.
RectTransform& Bar(SceneObject& canvas, const char* name, float left, Ref<engine::Transform>& section,
                   std::vector<Ref<SceneObject>>& arrows, Manager& m, bool seeds) {
    // In the middle menu, which slides and fades the bars together.
    SceneObject& parent = MiddleMenuParent(canvas, m);
    // The bar's parent is the middle menu and not the canvas, so the position goes through
    // InMiddleMenu first.
    const Vec2 at = InMiddleMenu(m, Vec2(left, kBarY));
    // The starting width is two caps, 2 * 30 = 60, with no room for entries yet.
    RectTransform& bar = Ui(parent, name, at, Vec2(2.0f * kBarCap, kBarHeight));
    // With the pivot at the left end, the position is the bar's left edge, and a change of width
    // moves only the right end.
    bar.SetPivot(Vec2(0.0f, 0.5f));
    bar.SetAnchoredPosition(at);
    StretchyPicture(bar.object(), "ui_mmBar", kBarCap, 0.0f);
    RectTransform& slide = Ui(bar.object(), "Section", Vec2(0.0f, 0.0f), Vec2(0.0f, kBarHeight));
    // The section has no width and starts at the bar's left edge. Entries parented to it move
    // together when it is moved, without the bar itself moving.
    slide.SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
    slide.SetPivot(Vec2(0.0f, 0.5f));
    slide.SetAnchoredPosition(Vec2(0.0f, 0.0f));
    section = Ref<engine::Transform>(slide);
    // The number is the end of the bar, 0 for left and 1 for right. As the arrow's anchor it keeps
    // the arrow at that end when the width changes; it also picks the sign of the offset and of
    // the scroll step.
    const std::pair<const char*, float> ends[] = {{"ui_mmArrowBack", 0.0f}, {"ui_mmArrowForward", 1.0f}};
    for (const auto& [sprite, side] : ends) {
        engine::Image& arrow = Picture(bar.object(), sprite, Vec2(0.0f, 0.0f), Vec2(44.0f, 44.0f), sprite);
        auto& r = static_cast<RectTransform&>(arrow.transform());
        r.SetAnchors(Vec2(side, 0.5f), Vec2(side, 0.5f));
        r.SetAnchoredPosition(Vec2(side == 0.0f ? -kArrowOut : kArrowOut, 0.0f));
        const int add = side == 0.0f ? -1 : 1;
        Clickable(arrow.object(), [self = Ref<Manager>(m), seeds, add] {
            Manager* mm = self.Get();
            if (!mm) return;
            if (seeds) {
                mm->ScrollSeedMM(add);
            } else {
                mm->ScrollBuildingMM(add);
            }
        });
        // Both arrows start hidden. They are stored back first, then forward, so in a list that
        // was empty index 0 is the back arrow.
        arrow.object().SetActive(false);
        arrows.emplace_back(arrow.object());
    }
    return bar;
}

void QuickPickBars(SceneObject& canvas, Manager& m) {
    // Bar returns the bar's rectangle and fills the section and the arrow list through its
    // reference arguments; the last flag picks the scroll method the arrows call.
    m.seedDisplayParent = Ref<RectTransform>(Bar(canvas, "SeedBar", kSeedBarLeft, m.seedScrollSection, m.seedScrollButtons, m, true));
    m.buildingDisplayParent = Ref<RectTransform>(
        Bar(canvas, "BuildingBar", kBuildingBarLeft, m.buildingScrollSection, m.buildingScrollButtons, m, false));
    m.template_displayWithinSeedPopup = BarEntryTemplate();

    // At 80 by 100 the ring reaches 5 units past a 70 by 90 entry on each side. It is a child of
    // the seed bar and moves with it.
    engine::Image& ring = Picture(m.seedDisplayParent->object(), "SelectedHighlighter", Vec2(0.0f, 0.0f), Vec2(80.0f, 100.0f), "ui_mmHighlighter");
    m.selectedHighlighter = Ref<RectTransform>(static_cast<RectTransform&>(ring.transform()));
    // The ring lies over an entry, so it must not catch the clicks meant for that entry's button.
    ring.SetRaycastTarget(false);
    ring.object().SetActive(false);

    // The eye beside the middle menu shows and hides both bars.
    if (RectTransform* eye = m.visibilityButton.Get()) {
        // The eye is not made here. Without it, or without a Button on it, the bars are still
        // built but this switch is not connected.
        if (auto* button = eye->object().GetComponent<engine::Button>()) {
            button->onClick.AddListener([self = Ref<Manager>(m)] {
                if (Manager* mm = self.Get()) mm->EnableSeedNBuildSelector();
            });
        }
    }
}

// The starting offer of a new farm; the full lists are every purchasable item and building.
void ShopLists(Manager& m) {
    engine::Content& content = engine::Content::Shared();
    const ShopStockData* stock = content.Find<ShopStockData>(kShopFolder, kNewFarmStock);
    // There is no fallback: a missing offer stops the building of the shop, with a message naming
    // the record.
    if (!stock) throw std::runtime_error(std::string("The shop needs its starting offer in ") + kShopFolder + "/" + kNewFarmStock + ".json");
    // Plain pointers go into the lists, so the records must outlive their use by the Manager. The
    // lists are appended to and not cleared, so a second run on the same Manager would double
    // them.
    for (const auto& item : stock->availableItemsForShop) m.availableItemsForShop.push_back(item.get());
    for (const auto& building : stock->availableBuildingsForShop) m.availableBuildingsForShop.push_back(building.get());
    m.overrideUnlockShop = stock->overrideUnlockShop;
    for (const Item* item : content.LoadAll<Item>("Items")) {
        if (item->purchasable) m.allItemsForShop.push_back(item);
    }
    for (const BuildingData* building : content.LoadAll<BuildingData>("Buildings")) {
        // The two flags are opposite: an item is listed only when marked purchasable, a building
        // unless it is marked notPurchasable.
        if (!building->notPurchasable) m.allBuildingsForShop.push_back(building);
    }
}

}  // namespace

void CheckCosmeticContent(std::span<const CosmeticData* const> records) {
    std::map<std::pair<int, int>, const CosmeticData*> seen;
    for (const CosmeticData* c : records) {
        // Type and number together form the key, so number 3 may occur in two types but only once
        // in each. When the key is taken, emplace keeps the earlier record and returns its place,
        // which is how the message can name both. An empty list passes.
        const auto [it, fresh] = seen.emplace(std::make_pair(static_cast<int>(c->cosmeticType), c->idNum), c);
        if (!fresh)
            throw std::runtime_error("Cosmetics/" + it->second->name + ".json and Cosmetics/" + c->name + ".json are both " +
                                     std::string(CosmeticTypeName(c->cosmeticType)) + " " + std::to_string(c->idNum));
    }
}

void BuildShop(engine::Scene& scene, Manager& m) {
    // Runs before anything is built or added to the Manager, so duplicate records stop BuildShop
    // with nothing half done.
    CheckCosmeticContent(engine::Content::Shared().LoadAll<CosmeticData>("Cosmetics"));
    ShopLists(m);
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) throw std::runtime_error("BuildShop() : the scene has no Canvas");
    QuickPickBars(*canvas, m);
    ShopWindow(*canvas, m);
    ShopButton(*canvas, m);
    // The sell row goes into the inventory menu, which has to exist by now; without it the sell
    // buttons and their amount text are not made or recorded.
    if (SceneObject* inventory = canvas->FindChild("InventoryMenu"))
        AmountRow(*inventory, Vec2(0.0f, -415.0f), "ui.shop.sellamount", m, true);
}
