/*
 * Builds the farm scene's animal side: records, templates and interface. BuildAnimals loads the
 * animal and purchase records from the content, gives them to the save manager, and stores
 * templates and references in Manager, the state these parts share. The delivery list, the animal
 * menu and the name pop-up hang under the Canvas, and their listeners call back into Manager.
 * Moving the menu's scrollbar runs ScrollAnimalList, which also decides which rows and tiles are
 * shown. The delivery list has to be built before the menu, since the purchase tiles register
 * their buttons with its holder.
 */
#include "game/scene/AnimalScene.h"

#include <algorithm>
#include <span>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Content.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/production/DeliverUI.h"
#include "game/production/DeliveryHolder.h"
#include "game/production/DeliveryMan.h"
#include "game/scene/FarmScene.h"
#include "game/shared/AnimalPurchaseData.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/shared/AnimalData.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/interface/layout/UIEnhancements.h"
#include "game/world/Food.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"

namespace {

constexpr const char* kAnimals = "Animals";
constexpr const char* kPurchases = "AnimalPurchases";
constexpr int kBugFoodMeals = 3;
constexpr int kDeliverySlots = 3;

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

// The animal menu: the purchase tiles above the rows, in one list that scrolls.
const Vec2 kMenuAt(170.0f, 0.0f);
const Vec2 kMenuSize(1180.0f, 1000.0f);
const Vec2 kListSize(1080.0f, 840.0f);
const Vec2 kRowSize(1040.0f, 196.0f);
const Vec2 kTileSize(240.0f, 330.0f);
// Height of a tile's centre against the list's top edge: being 330 high, a tile spans 35 to 365
// below that edge.
constexpr float kTileTop = -200.0f;
// A tile is 240 wide, so this step leaves a gap of 20 between neighbours.
constexpr float kTileStep = 260.0f;
const engine::Color kText(0.965f, 0.945f, 0.890f, 1.0f);
const engine::Color kTypedText(0.118f, 0.086f, 0.149f, 1.0f);

// A null sprite leaves the image without one, for pictures whose sprite is set afterwards.
engine::Image& Picture(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* sprite) {
    auto& image = UiRect(parent, name, at, size).object().AddComponent<engine::Image>();
    if (sprite) image.SetSprite(SpriteNamed(sprite));
    return image;
}

// A null key adds no Translator, which suits text that is written directly, such as the price. The
// sprite sheet is what lets that price show its inline icon.
engine::RichText& Text(SceneObject& parent, const char* name, Vec2 at, Vec2 size, float fontSize, const char* key) {
    auto& text = UiRect(parent, name, at, size).object().AddComponent<engine::RichText>();
    text.SetFontSize(fontSize);
    text.SetColor(kText);
    text.SetAlignment(engine::TextAlignment::Center);
    text.SetWordWrapping(false);
    text.SetSpriteSheet(engine::TextSpriteSheet::Default());
    if (key) text.object().AddComponent<Translator>().storeBaseKey = key;
    return text;
}

// A slider used only as a gauge, so the player cannot drag it. The fill is stretched over the
// whole back and then drawn in by 4 on each side: in a bar of 400 by 30 it has 392 by 22 to work
// with.
engine::Slider& Bar(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* fill) {
    engine::Image& back = Picture(parent, name, at, size, "ui_animalBarBack");
    auto& slider = back.object().AddComponent<engine::Slider>();
    slider.SetInteractable(false);
    engine::Image& fillImage = Picture(back.object(), "Fill", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), fill);
    auto& fillRect = static_cast<RectTransform&>(fillImage.transform());
    fillRect.SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    fillRect.SetOffsetMin(Vec2(4.0f, 4.0f));
    fillRect.SetOffsetMax(Vec2(-4.0f, -4.0f));
    slider.SetFillRect(&fillRect);
    return slider;
}

// A text field that shows what is typed as typed (never as markup: it holds a player's name).
engine::InputField& NameField(SceneObject& parent, const char* name, Vec2 at, Vec2 size, float fontSize) {
    engine::Image& back = Picture(parent, name, at, size, "ui_animalNameField");
    auto& field = back.object().AddComponent<engine::InputField>();
    // The text is 20 narrower and 8 lower than its box, so a field of 420 by 64 holds text of 400
    // by 56.
    engine::RichText& text = Text(back.object(), "Text", Vec2(0.0f, 0.0f), Vec2(size.x - 20.0f, size.y - 8.0f), fontSize, nullptr);
    text.SetRichText(false);
    text.SetColor(kTypedText);
    field.SetTextComponent(&text);
    return field;
}

// One row of the animal menu; its children are found by name.
engine::Template AnimalRowTemplate(Manager& m) {
    // The builder keeps a Ref to the manager instead of a plain reference, because rows are made
    // from this template long after the menu is built. The child names are what other code looks
    // them up by, so a name changed here must change there too.
    return engine::Template::WithTransform<RectTransform>("AnimalSlot", [self = engine::Ref<Manager>(m)](SceneObject& root) {
        auto& rect = static_cast<RectTransform&>(root.transform());
        // Anchored to the list's top left corner, a row has a y that grows more negative further
        // down, which is what ScrollAnimalList reckons with.
        rect.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
        rect.SetSizeDelta(kRowSize);
        root.AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_animalRow"));
        Text(root, "NumberText", Vec2(-470.0f, 0.0f), Vec2(70.0f, 60.0f), 44.0f, nullptr);
        engine::Image& image = Picture(root, "Image", Vec2(-350.0f, 0.0f), Vec2(150.0f, 150.0f), nullptr);
        image.SetPreserveAspect(true);
        image.object().AddComponent<engine::Button>();
        image.object().AddComponent<Translator>().onlyHover = true;
        // Their keys come with the animal.
        Text(root, "SpeciesText", Vec2(-110.0f, 50.0f), Vec2(300.0f, 44.0f), 30.0f, "");
        Text(root, "GrowthStageText", Vec2(-110.0f, -50.0f), Vec2(300.0f, 44.0f), 30.0f, "");
        engine::InputField& field = NameField(root, "NameField", Vec2(290.0f, 50.0f), Vec2(420.0f, 64.0f), 32.0f);
        // If the manager is gone when a row is made, the row is still built, but its field reports
        // to nobody.
        if (Manager* mm = self.Get()) {
            field.onSelect.AddPersistentListener(*mm, "SelectAnimalSidebar");
            field.onDeselect.AddPersistentListener(*mm, "DeselectAnimalSidebar");
        }
        Bar(root, "GrowthBar", Vec2(290.0f, -20.0f), Vec2(400.0f, 30.0f), "ui_animalGrowthFill");
        Bar(root, "HungerBar", Vec2(290.0f, -65.0f), Vec2(400.0f, 30.0f), "ui_animalHungerFill");
        // A new row starts hidden; ScrollAnimalList shows it once it lies within the view.
        root.SetActive(false);
    });
}

// True for a row, and for a tile whose animal is unlocked.
bool TileUnlocked(const Manager& m, const SceneObject& tile) {
    // Tiles are recognised by identity, not by name. An object in no entry falls through to true,
    // so rows need no registration, but a tile left out of animalPurchaseTiles would count as
    // unlocked.
    for (const Manager::UnlockAnimal& t : m.animalPurchaseTiles) {
        if (t.animalPurchaseTileToEnable.Get() != &tile) continue;
        return std::find(m.unlockedAnimals.begin(), m.unlockedAnimals.end(), t.animalToCheck) != m.unlockedAnimals.end();
    }
    return true;
}

// One purchase tile: the animal, its name and its price; a click buys it.
void PurchaseTile(SceneObject& list, int index, const AnimalPurchaseData& data, Manager& m, DeliveryHolder* holder) {
    // Gives the tile's centre: index 0 lands at 150, index 1 at 410, index 2 at 670. The index
    // counts null records too, so a null one leaves its place empty.
    const float x = kTileStep * (static_cast<float>(index) + 0.5f) + 20.0f;
    engine::Image& tile = Picture(list, ("AnimalTile" + std::to_string(index)).c_str(), Vec2(x, kTileTop), kTileSize, "ui_animalTile");
    auto& rect = static_cast<RectTransform&>(tile.transform());
    rect.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
    // The position is given again after the anchors change, so that x and kTileTop are measured
    // from the list's top left corner.
    rect.SetAnchoredPosition(Vec2(x, kTileTop));
    engine::Image& picture = Picture(tile.object(), "Picture", Vec2(0.0f, 40.0f), Vec2(170.0f, 170.0f), nullptr);
    picture.SetSprite(data.shopDisplaySprite);
    picture.SetPreserveAspect(true);
    Text(tile.object(), "Title", Vec2(0.0f, -80.0f), Vec2(220.0f, 44.0f), 30.0f, data.shopTitleId.c_str());
    Text(tile.object(), "Price", Vec2(0.0f, -130.0f), Vec2(220.0f, 44.0f), 32.0f, nullptr)
        .SetText(std::to_string(data.basePurchasePrice) + " <sprite=0>");
    auto& button = tile.object().AddComponent<engine::Button>();
    // The listener keeps the record's address, not a copy, so the record has to outlive the tile.
    // The manager is looked up at each click, and a click after it has gone does nothing.
    button.onClick.AddListener([self = engine::Ref<Manager>(m), record = &data] {
        if (Manager* mm = self.Get()) mm->PurchaseAnimal(record);
    });
    if (holder) holder->allAnimalButtons.emplace_back(button);
    // This entry ties the tile to the animal its template produces; TileUnlocked reads it to
    // decide whether the tile may be shown.
    m.animalPurchaseTiles.push_back(Manager::UnlockAnimal{AnimalData::ForTemplate(data.prefabAnimal.name()),
                                                          engine::Ref<SceneObject>(tile.object())});
    // Hidden until ScrollAnimalList finds it both unlocked and in view.
    tile.object().SetActive(false);
}

// The list moves up by the scroll value's share of the range. It has no mask: what lies outside
// the view is hidden.
void ScrollAnimalList(Manager& m, float value) {
    auto* list = m.animalMenuScrollable ? RectTransform::AsRectTransform(*m.animalMenuScrollable) : nullptr;
    if (!list) return;
    // A value outside 0 to 1 is clamped, and a negative maxHeight counts as no range at all. With
    // a maxHeight of 600, a value of 0.5 moves the list up by 300.
    const float offset = std::clamp(value, 0.0f, 1.0f) * std::max(0.0f, m.animalMenuScrollbar.maxHeight);
    list->SetAnchoredPosition(Vec2(0.0f, offset));
    // Visibility is worked out afresh for every rect child on each call, so a row added or an
    // animal unlocked in between is taken into account here at the next call.
    for (int i = 0; i < list->childCount(); ++i) {
        engine::Transform& child = list->GetChild(i);
        const RectTransform* rect = RectTransform::AsRectTransform(child);
        if (!rect) continue;
        // Edges are measured from the top of the view, taking the child's position as its centre.
        // A tile at -200 and 330 high has its top at -35 and its bottom at -365 with no offset, so
        // it fits the 840 high view. With an offset of 300 its top is at 265 and it is hidden. A
        // child must fit whole, since there is no mask to cut it; the half unit of slack absorbs
        // rounding.
        const float top = rect->anchoredPosition().y + rect->sizeDelta().y * 0.5f + offset;
        const float bottom = top - rect->sizeDelta().y;
        // A tile also stays hidden while its animal is locked.
        child.object().SetActive(top <= 0.5f && bottom >= -kListSize.y - 0.5f && TileUnlocked(m, child.object()));
    }
}

// Fills the manager's menu references as it goes. The purchase list is only read during this call,
// but the records it points to are kept by the tiles. A null holder is allowed: the tiles then
// work without being registered for deliveries.
void AnimalMenu(SceneObject& canvas, Manager& m, std::span<const AnimalPurchaseData* const> purchases,
                DeliveryHolder* holder) {
    SceneObject& panel = UiRect(canvas, "AnimalMenu", kMenuAt, kMenuSize).object();
    m.animalMenuMain = engine::Ref<SceneObject>(panel);
    Picture(panel, "Frame", Vec2(0.0f, 0.0f), kMenuSize, "ui_shopPanel");
    Text(panel, "Title", Vec2(0.0f, 450.0f), Vec2(600.0f, 60.0f), 40.0f, "ui.animal.menu");
    RectTransform& view = UiRect(panel, "AnimalList", Vec2(-20.0f, -30.0f), kListSize);
    RectTransform& content = UiRect(view.object(), "Content", Vec2(0.0f, 0.0f), Vec2(kListSize.x, 0.0f));
    // Anchors and pivot both sit at the top centre, so the content's anchored y is exactly the
    // scroll offset: 0 shows the top of the list and a larger y moves it up.
    content.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
    content.SetPivot(Vec2(0.5f, 1.0f));
    content.SetAnchoredPosition(Vec2(0.0f, 0.0f));
    m.animalMenuScrollable = engine::Ref<engine::Transform>(content);
    m.prefabAnimalSlotObject = AnimalRowTemplate(m);
    for (std::size_t i = 0; i < purchases.size(); ++i)
        if (purchases[i]) PurchaseTile(content.object(), static_cast<int>(i), *purchases[i], m, holder);

    engine::Image& track = Picture(panel, "Scrollbar", Vec2(550.0f, -30.0f), Vec2(20.0f, kListSize.y), "ui_shopScrollTrack");
    auto& scrollbar = track.object().AddComponent<engine::Scrollbar>();
    scrollbar.SetDirection(engine::ScrollbarDirection::TopToBottom);
    scrollbar.SetSize(0.3f);
    engine::Image& handle = Picture(track.object(), "Handle", Vec2(0.0f, 0.0f), Vec2(20.0f, 120.0f), "ui_shopScrollHandle");
    scrollbar.SetHandleRect(static_cast<RectTransform*>(&handle.transform()));
    // The scrollbar only reports a value; ScrollAnimalList does the moving. The Ref makes a change
    // after the manager has gone harmless.
    scrollbar.onValueChanged.AddListener([self = engine::Ref<Manager>(m)](float v) {
        if (Manager* mm = self.Get()) ScrollAnimalList(*mm, v);
    });
    m.animalMenuScrollSet = engine::Ref<engine::Scrollbar>(scrollbar);
    // The menu starts closed; the click listener added in BuildAnimals asks the manager to open
    // it.
    panel.SetActive(false);
}

// The name pop-up: its first child the body that wobbles, whose first child is the title above
// the field.
void NamePopup(SceneObject& canvas, Manager& m) {
    // The panel has no size of its own and serves as the handle that is switched on and off, while
    // the body below it carries the picture and the controls.
    SceneObject& panel = UiRect(canvas, "AnimalNamePopup", Vec2(0.0f, 330.0f), Vec2(0.0f, 0.0f)).object();
    engine::Image& body = Picture(panel, "Body", Vec2(0.0f, 0.0f), Vec2(660.0f, 240.0f), "ui_shopPanel");
    body.object().AddComponent<UIEnhancements>();
    engine::RichText& title = Text(body.object(), "Title", Vec2(0.0f, 45.0f), Vec2(600.0f, 110.0f), 36.0f, nullptr);
    // Text turns wrapping off, so it is turned on again here for a title that may need more than
    // one line.
    title.SetWordWrapping(true);
    engine::InputField& field = NameField(body.object(), "NameField", Vec2(0.0f, -60.0f), Vec2(520.0f, 70.0f), 36.0f);
    // These operations are bound by their names as text, so the compiler will not notice when one
    // is renamed in Manager.
    field.onSelect.AddPersistentListener(m, "SelectAnimalName");
    field.onDeselect.AddPersistentListener(m, "DeselectAnimalName");
    field.onValueChanged.AddPersistentListener(m, "ChangeAnimalName");
    field.onSubmit.AddPersistentListener(m, "SubmitAnimalName");
    m.animalNameMenuField = engine::Ref<engine::InputField>(field);
    m.animalNameMenuMain = engine::Ref<SceneObject>(panel);
    panel.SetActive(false);
}

engine::SpriteRenderer& Renderer(engine::SceneObject& ob, const char* sprite, int order) {
    auto& r = ob.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(engine::SpriteRegistry::Global().GetSprite(sprite));
    r.SetSortingOrder(order);
    return r;
}

// The courier: its first child holds the egg (hidden until arrival), whose own first child marks
// the egg's place.
engine::Template CourierTemplate() {
    // The order of creation matters: EggHolder has to come before Shadow to remain the first
    // child, and EggPlace has to be the first child of EggHolder.
    return engine::Template("DeliveryMan", [](engine::SceneObject& root) {
        Renderer(root, "Courier_Walk_0", 1);
        engine::SceneObject& holder = root.CreateChild("EggHolder");
        holder.transform().SetLocalPosition(engine::Vec3(0.35f, 0.45f, 0.0f));
        holder.CreateChild("EggPlace");
        holder.SetActive(false);
        engine::SceneObject& shadow = root.CreateChild("Shadow");
        shadow.transform().SetLocalPosition(engine::Vec3(0.0f, 0.02f, 0.0f));
        Renderer(shadow, "Animal_Shadow", 0);
        // The shared_ptr made below has an empty owner, so it points at the controller without
        // ever deleting it. When the content has no "Courier" controller, the animator is left
        // without one and the courier is still built.
        auto& animator = root.AddComponent<engine::Animator>();
        // The controller lives as long as the content.
        if (const auto* walk = engine::Content::Shared().Find<engine::AnimatorController>("Animators", "Courier"))
            animator.SetController(std::shared_ptr<const engine::AnimatorController>(std::shared_ptr<void>(), walk));
        root.AddComponent<DeliveryMan>();
    });
}

// The HUD list: three slots with a bar, a countdown and an arrival mark.
void DeliveryList(engine::SceneObject& canvas) {
    engine::RectTransform& list = UiRect(canvas, "DeliveryHolder", engine::Vec2(-860.0f, 300.0f), engine::Vec2(0.0f, 0.0f));
    auto& holder = list.object().AddComponent<DeliveryHolder>();
    // The mark hangs under the canvas and not under the list, so switching the list off does not
    // hide it.
    engine::RectTransform& notif = UiRect(canvas, "DeliveryNotification", engine::Vec2(-900.0f, 360.0f), engine::Vec2(40.0f, 40.0f));
    notif.object().AddComponent<engine::Image>().SetSprite(engine::SpriteRegistry::Global().GetSprite("ui_DeliveryMark"));
    notif.object().SetActive(false);
    holder.notifRef = engine::Ref<engine::SceneObject>(notif.object());
    // Each slot gets its references before it joins deliverySlots, and the slots stand there in
    // index order, 0 to 2. All of them start hidden, as do their arrival marks.
    for (int i = 0; i < kDeliverySlots; ++i) {
        engine::RectTransform& slotRect =
            UiRect(list.object(), "DeliverySlot" + std::to_string(i), engine::Vec2(0.0f, 0.0f), engine::Vec2(200.0f, 50.0f));
        slotRect.object().AddComponent<engine::Image>().SetSprite(engine::SpriteRegistry::Global().GetSprite("ui_DeliverySlot"));
        auto& slot = slotRect.object().AddComponent<DeliverUI>();
        engine::RectTransform& bar = UiRect(slotRect.object(), "Bar", engine::Vec2(10.0f, -12.0f), engine::Vec2(160.0f, 10.0f));
        auto& slider = bar.object().AddComponent<engine::Slider>();
        // The bar only displays progress, so input on it is turned off.
        slider.SetInteractable(false);
        slot.slideRef = engine::Ref<engine::Slider>(slider);
        engine::RectTransform& text = UiRect(slotRect.object(), "Countdown", engine::Vec2(10.0f, 8.0f), engine::Vec2(160.0f, 24.0f));
        slot.text = engine::Ref<engine::RichText>(text.object().AddComponent<engine::RichText>());
        engine::RectTransform& mark = UiRect(slotRect.object(), "Arrived", engine::Vec2(90.0f, 0.0f), engine::Vec2(30.0f, 30.0f));
        mark.object().AddComponent<engine::Image>().SetSprite(engine::SpriteRegistry::Global().GetSprite("ui_DeliveryMark"));
        mark.object().SetActive(false);
        slot.notification = engine::Ref<engine::SceneObject>(mark.object());
        holder.deliverySlots.emplace_back(slot);
        slotRect.object().SetActive(false);
    }
}

engine::Template BugFoodTemplate() {
    return engine::Template("BugFood", [](engine::SceneObject& root) {
        auto& r = root.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(engine::SpriteRegistry::Global().GetSprite("BugFood"));
        auto& food = root.AddComponent<Food>();
        food.bugs = true;
        food.foodValue = kBugFoodMeals;
    });
}

}  // namespace

// Templates, records and the egg hint come first because they need no interface; the rest depends
// on the Canvas. The save manager is optional, and without one the records are still loaded for
// the menu.
void BuildAnimals(engine::Scene& scene, Manager& m) {
    const auto animals = engine::Content::Shared().LoadAll<AnimalData>(kAnimals);
    if (SaveManager* save = scene.FindFirst<SaveManager>(true)) {
        // Assigning replaces whatever the list held, so building the scene again does not double
        // the animals.
        save->allAnimals.assign(animals.begin(), animals.end());
    }
    m.prefabBugFood = BugFoodTemplate();
    // The hint over the courier's egg stands in the world beside it.
    if (engine::SceneObject* old = m.eggPopup.Get()) scene.Destroy(*old);
    // Any earlier hint was destroyed just above, so a single one remains and eggPopup is pointed
    // at its replacement.
    engine::SceneObject& hint = scene.CreateObject("EggPopup");
    Renderer(hint, "EggHint", 5).SetSortingLayerName("Hovering");
    hint.SetActive(false);
    m.eggPopup = engine::Ref<engine::SceneObject>(hint);
    m.prefabDeliveryMan = CourierTemplate();
    const auto purchases = engine::Content::Shared().LoadAll<AnimalPurchaseData>(kPurchases);
    if (SaveManager* save = scene.FindFirst<SaveManager>(true)) save->animalPurchaseDatas.assign(purchases.begin(), purchases.end());
    engine::SceneObject* canvas = scene.FindRoot("Canvas");
    // Without a Canvas the templates, the records and the hint are in place, but there is no
    // delivery list, menu or name pop-up.
    if (!canvas) return;
    DeliveryList(*canvas);
    // Find is called after DeliveryList so that the holder just made can be found and collect the
    // tile buttons.
    AnimalMenu(*canvas, m, purchases, DeliveryHolder::Find(scene));
    NamePopup(*canvas, m);
    // Both the image and a Button on it must exist for the menu to get its opening click; if
    // either is lacking, this step is skipped without an error.
    if (engine::Image* button = m.animalButton.Get()) {
        if (auto* click = button->object().GetComponent<engine::Button>()) {
            click->onClick.AddListener([self = engine::Ref<Manager>(m)] {
                if (Manager* mm = self.Get()) mm->OpenAnimalMenu();
            });
        }
    }
}
