/*
 * Builds the game's production buildings in code and checks their data. Each Build function takes
 * a root object, adds the building's component, creates child pictures, sounds and world-space
 * panels, and stores references to them in the component's fields. Buttons and interaction events
 * reach the component through operations named by string. The Check functions throw a
 * runtime_error that names the template or item at the first broken rule. WireMachines ties this
 * together for a scene: it checks item recipes, compost recipes and fish catches, creates the
 * shared particle emitters, then builds a trial beehive and checks it.
 */
#include "game/scene/MachineTemplates.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Color.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/text/TextSpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/InteractHolder.h"
#include "game/interface/Translator.h"
#include "game/production/AutoSeeder.h"
#include "game/production/Bee.h"
#include "game/production/Beehive.h"
#include "game/production/HoneyPercentDisplayer.h"
#include "game/production/ItemRef.h"
#include "game/production/CookingPot.h"
#include "game/production/FishTrap.h"
#include "game/production/JuiceBarrel.h"
#include "game/production/Sprinkler.h"
#include "game/production/TreeTapController.h"
#include "game/scene/FarmScene.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/world/AudioFadeKeeper.h"
#include "game/world/AudioManager.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace machines {

namespace {

// World canvases: this many canvas units per world unit.
constexpr float kPanelUnits = 32.0f;
// Heights above the building's origin, in the parent's units: the panel's centre at 1.6, the ready
// bubble and the compost progress display lower at 0.95.
constexpr float kPanelAbove = 1.6f;
constexpr float kBubbleAbove = 0.95f;
// Sorting order shared by the world canvases made here. Bees (30) and the honey overlay's line
// (40) use higher numbers, so a change here has to keep that ranking.
constexpr int kOverOrder = 20;

const Color kPanelColor(0.18f, 0.12f, 0.1f, 0.9f);
const Color kSlotColor(0.47f, 0.29f, 0.19f, 1.0f);
const Color kSteamColor(0.95f, 0.95f, 0.95f, 0.6f);

// The heap's recipes: ingredients (Id, amount), output Id, its count and the composting time.
struct CompostSpec {
    // Items are named by Id and turned into records when CompostRecipes runs. The heap's panel has
    // two requirement slots, so two ingredients are what it has room to show.
    std::vector<std::pair<const char*, int>> ingredients;
    const char* output;
    int amount;
    float seconds;
};
// The order here is the order of the heap's recipe list, and CheckCompostRecipes reports a bad
// recipe by that index: the medium fertilizer is recipe 1.
const CompostSpec kCompostRecipes[] = {
    {{{"organics", 5}}, "fertilizer_low", 10, 5.0f},
    {{{"organics", 5}, {"wheat", 3}}, "fertilizer_medium", 8, 20.0f},
    {{{"organics", 5}, {"sap", 2}}, "fertilizer_high", 6, 40.0f},
};
// Number of sprites loaded, CompostHeap_0 to CompostHeap_5. CheckCompostRecipes gets the same
// number and refuses fewer than three.
constexpr int kHeapPictures = 6;
const char* const kFishIds[] = {"perch", "trout", "carp", "pike"};

// Looks an item up by Id and throws, naming the Id, when there is none, so callers can take the
// address without a null check. Those addresses are kept in recipes, catches and honey templates,
// so the loaded records must outlive them.
const Item& ItemById(const char* id) {
    const Item* item = engine::Content::Shared().FindById<Item>("Items", id);
    if (!item) throw std::runtime_error(std::string("The production buildings need the item with Id ") + id);
    return *item;
}

// Makes a canvas that stands in the world. The position is in the parent's units and the size in
// canvas units, since the local scale is 1/32: a 200 by 120 panel covers 6.25 by 3.75 units under
// an unscaled parent. Children are then laid out in canvas units.
SceneObject& WorldCanvas(SceneObject& parent, const char* name, Vec3 at, Vec2 size) {
    SceneObject& ob = parent.CreateChild<RectTransform>(name);
    auto& rect = static_cast<RectTransform&>(ob.transform());
    rect.SetLocalPosition(at);
    rect.SetLocalScale(Vec3(1.0f / kPanelUnits, 1.0f / kPanelUnits, 1.0f));
    rect.SetSizeDelta(size);
    auto& canvas = ob.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    canvas.SetSortingOrder(kOverOrder);
    return ob;
}

// A null sprite leaves the picture unset. Callers use that for plain coloured boxes and for icons
// whose sprite depends on the item and is set later.
engine::Image& ImageAt(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* sprite, Color color = Color::white()) {
    auto& image = UiRect(parent, name, at, size).object().AddComponent<engine::Image>();
    if (sprite) image.SetSprite(SpriteNamed(sprite));
    image.SetColor(color);
    return image;
}

// Makes an image that is also a button and binds its click to an operation of the target. The
// operation is given as text, so the compiler does not notice a misspelt or renamed method. With
// an argument the listener passes that fixed number along, which lets one operation serve both
// arrows of a pair with -1 and 1.
engine::Button& ButtonAt(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* sprite,
                         engine::Component& target, const char* op, std::optional<int> arg = std::nullopt) {
    // A button with a sprite stays white to keep the sprite's own colours; one without a sprite
    // becomes a box in the slot colour.
    engine::Image& image = ImageAt(parent, name, at, size, sprite, sprite ? Color::white() : kSlotColor);
    auto& button = image.object().AddComponent<engine::Button>();
    if (arg) button.onClick.AddPersistentListener(target, op, *arg);
    else button.onClick.AddPersistentListener(target, op);
    return button;
}

// Makes centred text in one line. With a key the object also gets a Translator holding that key;
// without one the text has no Translator, and a caller that needs one adds it itself, as the
// drone's seed name does.
engine::RichText& TextAt(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* key = nullptr) {
    SceneObject& ob = UiRect(parent, name, at, size).object();
    auto& text = ob.AddComponent<engine::RichText>();
    text.SetAlignment(engine::TextAlignment::Center);
    text.SetWordWrapping(false);
    if (key) ob.AddComponent<Translator>().storeBaseKey = key;
    return text;
}

// The "ready" bubble over a building, kept at its own scale: the holder (anti-scaled), its
// canvas, the bubble and the icon.
struct Bubble {
    // Stays active and carries no picture, so a building can counter its own scaling here while
    // the popup below it is switched on and off separately.
    SceneObject* holder;
    SceneObject* popup;
    engine::Image* icon;
};
// Builds the bubble hidden and with an empty icon; the building's component gets references to the
// popup and icon and supplies the product's picture. The pot, keg, compost-like progress display
// and hive follow the same pattern of an active holder over an inactive canvas.
Bubble ReadyBubble(SceneObject& root) {
    SceneObject& holder = root.CreateChild("PopupHolder");
    SceneObject& popup = WorldCanvas(holder, "Popup", Vec3(0.0f, kBubbleAbove, 0.0f), Vec2(24, 24));
    engine::Image& bubble = ImageAt(popup, "Bubble", Vec2(0, 0), Vec2(24, 24), "ui_readyBubble");
    engine::Image& icon = ImageAt(bubble.object(), "Icon", Vec2(0, 2), Vec2(14, 14), nullptr);
    popup.SetActive(false);
    return {&holder, &popup, &icon};
}

// Makes a building's panel with its background, hidden at the start. The background is created
// first, so the controls added afterwards are drawn over it. BuildBeehive finds it by the name
// "Background", so renaming it here would leave the hive's side panels in front.
template <class T>
SceneObject& ClickablePanel(SceneObject& root, T& component, Vec2 size) {
    SceneObject& panel = WorldCanvas(root, "Panel", Vec3(0.0f, kPanelAbove, 0.0f), size);
    ImageAt(panel, "Background", Vec2(0, 0), size, nullptr, kPanelColor);
    panel.SetActive(false);
    (void)component;
    return panel;
}

}  // namespace

// ---------------------------------------------------------------- pot and keg

void BuildRecipeMachine(SceneObject& root, bool pot) {
    // The flag picks the concrete component, and the wiring up to the ready bubble goes through
    // the base class, so pot and keg share one panel layout. A new control for both belongs in
    // that shared part.
    RecipeMachine* machine = nullptr;
    if (pot) machine = &root.AddComponent<CookingPot>();
    else machine = &root.AddComponent<JuiceBarrel>();
    RecipeMachine& m = *machine;

    SceneObject& panel = ClickablePanel(root, m, Vec2(200, 120));
    m.recipeSelectUI = Ref<SceneObject>(panel);
    TextAt(panel, "Title", Vec2(0, 46), Vec2(190, 22), "ui.machine.recipe");
    // Ingredient and product start without a sprite because they depend on the chosen recipe; the
    // arrow between them is fixed.
    m.requirementSlot = ImageAt(panel, "Ingredient", Vec2(-45, 14), Vec2(32, 32), nullptr);
    m.arrowUI = ImageAt(panel, "Arrow", Vec2(0, 14), Vec2(20, 14), "ui_machineArrow");
    m.outputSlot = ImageAt(panel, "Product", Vec2(45, 14), Vec2(32, 32), nullptr);
    // Both arrows call the same operation, with -1 for the previous recipe and 1 for the next.
    engine::Button& prev = ButtonAt(panel, "Previous", Vec2(-85, 14), Vec2(18, 18), "ui_arrowLeft", m, "SwapRecipe", -1);
    engine::Button& next = ButtonAt(panel, "Next", Vec2(85, 14), Vec2(18, 18), "ui_arrowRight", m, "SwapRecipe", 1);
    m.prevButtonComp = prev;
    m.nextButtonComp = next;
    m.prevButton = Ref<SceneObject>(prev.object());
    m.nextButton = Ref<SceneObject>(next.object());

    engine::Image& amountBg = ImageAt(panel, "AmountBackground", Vec2(0, -22), Vec2(116, 22), nullptr, kSlotColor);
    m.producesAmountBackground = Ref<RectTransform>(static_cast<RectTransform&>(amountBg.transform()));
    m.produceText = TextAt(amountBg.object(), "Count", Vec2(0, 0), Vec2(60, 22));
    // A second count in exactly the place of the first, hidden at the start so that the two do not
    // show on top of each other.
    engine::RichText& overlay = TextAt(amountBg.object(), "CountLocked", Vec2(0, 0), Vec2(60, 22));
    overlay.object().SetActive(false);
    m.produceOverlayText = overlay;
    // One row per amount button. The member pointer says which field of the machine receives the
    // button, so the loop below needs no branch per button.
    struct CountButton {
        const char* name;
        const char* label;
        float x;
        int step;
        Ref<SceneObject> RecipeMachine::*field;
    };
    // The x values mirror around the panel's middle. A 22 wide button at 82 reaches from 71 to 93,
    // inside the panel's half width of 100, and the one at 58 ends at 69, which leaves a gap of 2
    // between them.
    const CountButton counts[] = {{"Minus5", "-5", -82, -5, &RecipeMachine::minus5Button},
                                  {"Minus1", "-1", -58, -1, &RecipeMachine::minusButton},
                                  {"Plus1", "+1", 58, 1, &RecipeMachine::plusButton},
                                  {"Plus5", "+5", 82, 5, &RecipeMachine::plus5Button}};
    for (const CountButton& c : counts) {
        engine::Button& b = ButtonAt(panel, c.name, Vec2(c.x, -22), Vec2(22, 22), nullptr, m, "changeProduceAmount", c.step);
        TextAt(b.object(), "Label", Vec2(0, 0), Vec2(22, 22)).SetText(c.label);
        // Applies the row's member pointer to this machine: the row "Plus5" fills plus5Button, for
        // example.
        m.*c.field = Ref<SceneObject>(b.object());
    }
    engine::Button& lock = ButtonAt(panel, "LockIn", Vec2(-40, -48), Vec2(20, 20), "ui_focusBox_0", m, "StartProductionOfItemViaButton");
    // ButtonAt puts the Image on the button's own object, so this finds the button's picture,
    // which the machine can then change.
    m.lockInButton = Ref<engine::Image>(lock.object().GetComponent<engine::Image>());
    TextAt(panel, "LockInLabel", Vec2(15, -48), Vec2(90, 20), "ui.machine.lockin");
    engine::Image& spinner = ImageAt(panel, "Working", Vec2(75, -48), Vec2(18, 18), "ui_machineSpinner");
    // Hidden at the start; the machine holds the object itself so it can show and turn it during
    // production.
    spinner.object().SetActive(false);
    m.processingRotation = Ref<SceneObject>(spinner.object());

    const Bubble bubble = ReadyBubble(root);
    m.popupMain = Ref<SceneObject>(*bubble.popup);
    m.popupIcon = Ref<engine::Image>(*bubble.icon);
    // The machine gets the holder and not the popup, so correcting the scale does not disturb the
    // canvas's own scale of 1/32.
    m.antiScaleTransform = Ref<engine::Transform>(bubble.holder->transform());

    // From here on everything belongs to the pot alone: its steam and its animator. The keg is
    // complete at this point.
    if (!pot) return;
    // The cast holds because the same flag added a CookingPot above; the two tests of the flag
    // must stay in step.
    auto& cooking = static_cast<CookingPot&>(m);
    SceneObject& steamOb = root.CreateChild("Steam");
    steamOb.transform().SetLocalPosition(Vec3(0.0f, 0.45f, 0.0f));
    auto& steam = steamOb.AddComponent<engine::ParticleEmitter>();
    // Emission is enabled but the emitter does not start by itself, so a new pot gives no steam
    // until something plays it. At 4 particles a second living 1.2 seconds, about 5 are in the air
    // at once.
    steam.main.playOnAwake = false;
    steam.main.startColor = kSteamColor;
    steam.main.startLifetime = 1.2f;
    steam.main.startSpeed = 0.4f;
    steam.main.startSize = 0.12f;
    steam.emission.enabled = true;
    steam.emission.rateOverTime = 4.0f;
    steam.shape.radius = 0.15f;
    cooking.steamParticle = steam;
    auto controller = std::make_shared<engine::AnimatorController>();
    // The parameter's name is the link between the controller and whoever sets it, so it must
    // match the pot's code letter for letter. It starts false, the idle pot.
    controller->AddBool("Producing", false);
    auto& anim = root.AddComponent<engine::Animator>();
    anim.SetController(controller);
    cooking.anim = anim;
}

// ---------------------------------------------------------------- compost heap

std::vector<CompostHeap::NeededItems> CompostRecipes() {
    // Turns the table into the heap's recipe records, keeping its order. BuildCompostHeap and
    // WireMachines both call this, so the recipes checked at the start are the ones the heaps
    // receive. An unknown Id throws in ItemById before a recipe is finished.
    std::vector<CompostHeap::NeededItems> out;
    for (const CompostSpec& spec : kCompostRecipes) {
        CompostHeap::NeededItems r;
        r.produceTime = spec.seconds;
        r.amountToCreate = spec.amount;
        r.outputCompost = &ItemById(spec.output);
        // The stack points at the shared item record and holds the amount needed; its two
        // remaining members stay at their empty defaults.
        for (const auto& [id, amount] : spec.ingredients) r.items.push_back(Manager::InventoryItem{&ItemById(id), amount, {}, {}});
        out.push_back(std::move(r));
    }
    return out;
}

// Sets up the heap's recipes and pictures, a panel for choosing and locking in a recipe, and a
// separate progress display above the heap. The panel starts hidden and is reached through the
// interaction event bound at the end.
void BuildCompostHeap(SceneObject& root) {
    auto& heap = root.AddComponent<CompostHeap>();
    heap.neededItemsPerCompostBag = CompostRecipes();
    for (int i = 0; i < kHeapPictures; ++i) heap.compostHeapSprites.push_back(SpriteNamed("CompostHeap_" + std::to_string(i)));
    // The heap starts with picture 0. The renderer is expected on the root already; a root without
    // one simply skips this step.
    if (auto* r = root.GetComponent<engine::SpriteRenderer>()) r->SetSprite(heap.compostHeapSprites.front());
    heap.waitingSprite = SpriteNamed("ui_compostWait");
    heap.progressingSprite = SpriteNamed("ui_compostProgress");

    SceneObject& panel = ClickablePanel(root, heap, Vec2(200, 110));
    heap.canvasToEnable = Ref<RectTransform>(static_cast<RectTransform&>(panel.transform()));
    TextAt(panel, "Title", Vec2(0, 42), Vec2(190, 22), "ui.compost.title");
    SceneObject& normal = UiRect(panel, "Recipe", Vec2(0, 8), Vec2(190, 50)).object();
    heap.normalUI = Ref<SceneObject>(normal);
    for (int i = 0; i < 2; ++i) {
        // The slots stand at x = -70 and x = -25, left of the arrow at 15 and the output at 55.
        const float x = -70.0f + 45.0f * static_cast<float>(i);
        engine::Image& img = ImageAt(normal, ("Requirement" + std::to_string(i)).c_str(), Vec2(x, 4), Vec2(28, 28), nullptr);
        // The amount is a child of the ingredient's picture, so hiding an unused slot's image
        // object hides its number too.
        engine::RichText& count = TextAt(img.object(), "Amount", Vec2(10, -14), Vec2(24, 16));
        heap.requirements.push_back({Ref<engine::Image>(img), Ref<engine::RichText>(count)});
    }
    ImageAt(normal, "Arrow", Vec2(15, 4), Vec2(20, 14), "ui_machineArrow");
    heap.OutputSprite = ImageAt(normal, "Output", Vec2(55, 4), Vec2(28, 28), nullptr);
    heap.OutputText = TextAt(normal, "OutputAmount", Vec2(68, -10), Vec2(24, 16));
    // The two arrows share one parent so that the heap can hide or show recipe choice through a
    // single object, apart from the recipe itself.
    SceneObject& arrows = UiRect(panel, "RecipeArrows", Vec2(0, 8), Vec2(200, 30)).object();
    ButtonAt(arrows, "Previous", Vec2(-88, 0), Vec2(16, 16), "ui_arrowLeft", heap, "SelectNextOutput", -1);
    ButtonAt(arrows, "Next", Vec2(88, 0), Vec2(16, 16), "ui_arrowRight", heap, "SelectNextOutput", 1);
    heap.recipeSwapButtons = Ref<SceneObject>(arrows);
    engine::Button& lock = ButtonAt(panel, "LockIn", Vec2(0, -36), Vec2(120, 24), nullptr, heap, "LockIn");
    TextAt(lock.object(), "Label", Vec2(0, 0), Vec2(120, 24), "ui.compost.lockin");
    heap.lockinButton = Ref<SceneObject>(lock.object());

    // The progress display floats over the heap while a batch runs.
    SceneObject& holder = root.CreateChild("ProgressHolder");
    // The holder takes the scale correction and stays active, while the canvas inside it is what
    // gets switched on and off.
    heap.antiScaleTransform = Ref<engine::Transform>(holder.transform());
    SceneObject& progressCanvas = WorldCanvas(holder, "Progress", Vec3(0.0f, kBubbleAbove, 0.0f), Vec2(24, 24));
    engine::Image& progress = ImageAt(progressCanvas, "Fill", Vec2(0, 0), Vec2(22, 22), "ui_compostWait");
    // The filled type makes the image draw just the part given by its fill amount, which is what
    // lets it show progress.
    progress.SetType(engine::ImageType::Filled);
    heap.progressImageDisplay = progress;
    progressCanvas.SetActive(false);
    heap.progressHolder = Ref<SceneObject>(progressCanvas);

    root.AddComponent<InteractHolder>().interactEvent.AddPersistentListener(heap, "EnableUI");
}

// ---------------------------------------------------------------- trap, tap, sprinkler

std::vector<const Item*> FishCatches() {
    // Resolves the Ids in the order of the list. The trap and the check in WireMachines both use
    // this function, so they see the same catches.
    std::vector<const Item*> out;
    for (const char* id : kFishIds) out.push_back(&ItemById(id));
    return out;
}

void BuildFishTrap(SceneObject& root) {
    // The trap needs its list of catches and a ready bubble. It has no panel and no scale
    // correction, so the bubble's holder is not passed on.
    auto& trap = root.AddComponent<FishTrap>();
    trap.fishItemsToProduce = FishCatches();
    const Bubble bubble = ReadyBubble(root);
    trap.popupMain = Ref<SceneObject>(*bubble.popup);
    trap.popupIcon = Ref<engine::Image>(*bubble.icon);
}

void BuildTreeTap(SceneObject& root) {
    auto& tap = root.AddComponent<TreeTapController>();
    // Taken from the root, so the building's SpriteRenderer has to be added before this function
    // runs.
    tap.spriteRenderer = Ref<engine::SpriteRenderer>(root.GetComponent<engine::SpriteRenderer>());
    SceneObject& drip = root.CreateChild("Drip");
    drip.transform().SetLocalPosition(Vec3(0.0f, -0.15f, 0.0f));
    auto& dripRend = drip.AddComponent<engine::SpriteRenderer>();
    dripRend.SetSprite(SpriteNamed("TreeTap_Drip"));
    dripRend.SetSortingOrder(1);
    tap.dripRenderer = dripRend;
    // The drip falls once per play of its state; the animator waits in Idle between.
    auto controller = std::make_shared<engine::AnimatorController>();
    // Both states have no clip. The names are what playing code refers to, so they must match the
    // tap's own spelling, and Idle as default keeps the drip from starting by itself.
    controller->AddState("Idle", nullptr);
    controller->AddState("TreeTapDrip", nullptr);
    controller->SetDefaultState("Idle");
    auto& anim = drip.AddComponent<engine::Animator>();
    anim.SetController(controller);
    tap.dripAnim = anim;
    // Shown once the tap knows its product.
    drip.SetActive(false);
    SceneObject& bucket = root.CreateChild("Bucket");
    auto& bucketRend = bucket.AddComponent<engine::SpriteRenderer>();
    bucketRend.SetSprite(SpriteNamed("TreeTap_Bucket"));
    bucketRend.SetSortingOrder(1);
    // Here the renderer is switched off and the object stays active, unlike the drip above, whose
    // whole object is inactive. The tap holds the renderer, so enabling that is enough to show the
    // bucket.
    bucketRend.SetEnabled(false);
    tap.filledRenderer = bucketRend;
    const Bubble bubble = ReadyBubble(root);
    tap.popupMain = Ref<SceneObject>(*bubble.popup);
    tap.popupIcon = Ref<engine::Image>(*bubble.icon);
}

// Stores the level as given; its allowed range is held by CheckSprinklerLevel. The head is a child
// with its own transform, so it can be moved or turned while the base stands still.
void BuildSprinkler(SceneObject& root, int lvl) {
    auto& sprinkler = root.AddComponent<Sprinkler>();
    sprinkler.lvl = lvl;
    SceneObject& head = root.CreateChild("Head");
    head.transform().SetLocalPosition(Vec3(0.0f, 0.2f, 0.0f));
    auto& rend = head.AddComponent<engine::SpriteRenderer>();
    rend.SetSprite(SpriteNamed("SprinklerHead"));
    rend.SetSortingOrder(1);
    sprinkler.sprinklerHead = Ref<engine::Transform>(head.transform());
}

// ---------------------------------------------------------------- seed-planting drone

void BuildAutoSeeder(SceneObject& root) {
    // Assembles the drone's station in layers: the mask, the drone itself, the front wall, the
    // lid, then its sound and panel. The drone's pieces share one parent, so moving that transform
    // moves the body, propeller and shadow together.
    auto& drone = root.AddComponent<AutoSeeder>();
    drone.thisRend = Ref<engine::SpriteRenderer>(root.GetComponent<engine::SpriteRenderer>());
    drone.autoSeederInside = SpriteNamed("Building_SeedDrone");
    drone.autoSeederOutside = SpriteNamed("SeedDrone_Open");

    SceneObject& mask = root.CreateChild("Mask");
    // The mask has its own sprite and object, so its shape can differ from the building's picture.
    mask.AddComponent<engine::SpriteMask>().SetSprite(SpriteNamed("SeedDrone_Mask"));

    SceneObject& droneOb = root.CreateChild("Drone");
    // The group sorts the drone's sprites as one unit against the rest, so the orders given to its
    // parts below matter just among themselves. The front wall gets a group too, which lets the
    // two be ranked against each other by changing their group orders.
    auto& group = droneOb.AddComponent<engine::SortingGroup>();
    group.SetSortingOrder(1);
    drone.droneGroup = group;
    drone.droneTransform = Ref<engine::Transform>(droneOb.transform());
    // The shadow comes first: the flight keeps it on the ground below the drone.
    SceneObject& shadow = droneOb.CreateChild("Shadow");
    auto& shadowRend = shadow.AddComponent<engine::SpriteRenderer>();
    shadowRend.SetSprite(SpriteNamed("SeedDrone_Shadow"));
    // Both parts have order 1 within the group and so lie over the shadow, which keeps the default
    // order.
    for (const char* part : {"SeedDrone_Body", "SeedDrone_Propeller"}) {
        SceneObject& ob = droneOb.CreateChild(part);
        auto& rend = ob.AddComponent<engine::SpriteRenderer>();
        rend.SetSprite(SpriteNamed(part));
        rend.SetSortingOrder(1);
        drone.droneParts.emplace_back(rend);
    }
    // The shadow is the first child but the last entry here: the list reads body, propeller,
    // shadow. Code that goes by index must not mix up the two orders.
    drone.droneParts.emplace_back(shadowRend);
    droneOb.SetActive(false);

    SceneObject& wall = root.CreateChild("FrontWall");
    auto& wallGroup = wall.AddComponent<engine::SortingGroup>();
    wallGroup.SetSortingOrder(1);
    wall.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteNamed("SeedDrone_Front"));
    drone.frontWallGroup = wallGroup;
    SceneObject& lid = root.CreateChild("Lid");
    auto& lidRend = lid.AddComponent<engine::SpriteRenderer>();
    lidRend.SetSprite(SpriteNamed("SeedDrone_Lid"));
    // Order 2 puts the lid above the front wall and the drone, which both start at 1.
    lidRend.SetSortingOrder(2);
    drone.coverObject = Ref<SceneObject>(lid);

    SceneObject& sound = root.CreateChild("DroneSound");
    auto& source = sound.AddComponent<engine::AudioSource>();
    source.SetLoop(true);
    // The loop starts silent, so the sound is heard when its volume is raised, not when the
    // building appears.
    source.SetVolume(0.0f);
    // Without an audio manager the source is still made and stored, just without a clip, so the
    // station can also be built where no sound is set up.
    if (AudioManager* audio = AudioManager::instance()) source.SetClip(audio->autoseeder_Loop);
    sound.AddComponent<AudioFadeKeeper>();
    drone.droneSource = source;

    SceneObject& panel = ClickablePanel(root, drone, Vec2(180, 100));
    drone.UICanvas = Ref<SceneObject>(panel);
    TextAt(panel, "Title", Vec2(0, 38), Vec2(170, 22), "ui.drone.seed");
    engine::Image& seed = ImageAt(panel, "Seed", Vec2(0, 8), Vec2(30, 30), nullptr);
    drone.seedDisplayImage = seed;
    engine::RichText& seedName = TextAt(panel, "SeedName", Vec2(0, -14), Vec2(150, 16));
    // The seed's name changes with the choice, so TextAt got no fixed key and the Translator is
    // added here for the drone to fill in.
    auto& translator = seedName.object().AddComponent<Translator>();
    drone.seedDisplayTranslator = translator;
    drone.seedCostText = TextAt(panel, "Cost", Vec2(55, 8), Vec2(50, 18));
    ButtonAt(panel, "Previous", Vec2(-50, 8), Vec2(16, 16), "ui_arrowLeft", drone, "SelectAnotherSeed", -1);
    ButtonAt(panel, "Next", Vec2(50, 8) + Vec2(-22, 0), Vec2(16, 16), "ui_arrowRight", drone, "SelectAnotherSeed", 1);
    engine::Button& pause = ButtonAt(panel, "Pause", Vec2(-30, -36), Vec2(18, 18), "ui_focusBox_0", drone, "PauseAutoSeeder");
    // Kept so the drone can change the button's picture or colour when it is paused; ButtonAt
    // placed the image on the same object.
    drone.pauseButtonImage = Ref<engine::Image>(pause.object().GetComponent<engine::Image>());
    TextAt(panel, "PauseLabel", Vec2(20, -36), Vec2(80, 18), "ui.drone.pause");

    root.AddComponent<InteractHolder>().interactEvent.AddPersistentListener(drone, "EnableUI");
}

// ---------------------------------------------------------------- beehive

namespace {

// Ties a pollen kind to the honey item it gives, the picture in the frame and the two ends of its
// colour range.
struct HoneySpec {
    PollenType type;
    const char* item;
    const char* fill;
    Color min, max;
};
// CheckBeehive wants a row for each of the three pollen kinds. The first row also has a second
// role: BuildBeehive takes its template as the hive's starting honey, so the base kind has to stay
// on top.
const HoneySpec kHoneys[] = {
    {PollenType::Base, "honey", "Beehive_Fill_Base", Color(0.95f, 0.7f, 0.2f, 1.0f), Color(1.0f, 0.87f, 0.45f, 1.0f)},
    {PollenType::Wildflower, "wildflower_honey", "Beehive_Fill_Wildflower", Color(0.75f, 0.5f, 0.85f, 1.0f),
     Color(0.95f, 0.78f, 0.95f, 1.0f)},
    {PollenType::Tree, "forest_honey", "Beehive_Fill_Tree", Color(0.55f, 0.32f, 0.12f, 1.0f), Color(0.85f, 0.6f, 0.3f, 1.0f)},
};
// Frames bought at most, per level.
constexpr int kFramesPerLevel[] = {1, 3, 5};
// Indexed by hive level, so there must be at least as many sprites as levels; CheckBeehive
// compares the two counts.
const char* const kHiveSprites[] = {"Building_Beehive", "Building_LargeBeehive", "Building_GrandBeehive"};
// Building records looked up by exact name. A name without a record leaves an empty entry, which
// CheckBeehive reports with its index.
const char* const kHiveUnlocks[] = {"Large Beehive", "Grand Beehive"};
// Above the world canvases at 20. The bee's shadow takes one less, 29, so it lies under the bee
// but still over the canvases.
constexpr int kBeeOrder = 30;

// The template is made once, at the first call, and the same one is handed to later hives. It
// describes a bee flying in the world; the small picture inside the hive's panel has its own
// template below.
const engine::Template& BeeTemplate() {
    static const engine::Template bee("Bee", [](SceneObject& root) {
        auto& body = root.AddComponent<engine::SpriteRenderer>();
        body.SetSprite(SpriteNamed("Bee_Body"));
        body.SetSortingOrder(kBeeOrder);
        SceneObject& shadowOb = root.CreateChild("Shadow");
        shadowOb.transform().SetLocalPosition(Vec3(0.0f, -0.3f, 0.0f));
        auto& shadow = shadowOb.AddComponent<engine::SpriteRenderer>();
        shadow.SetSprite(SpriteNamed("Bee_Shadow"));
        shadow.SetSortingOrder(kBeeOrder - 1);
        auto& buzz = root.AddComponent<engine::AudioSource>();
        buzz.SetLoop(true);
        buzz.SetVolume(0.12f);
        if (AudioManager* audio = AudioManager::instance()) buzz.SetClip(audio->bee_Buzz);
        auto& b = root.AddComponent<Bee>();
        b.spriteRenderer = body;
        b.shadowRenderer = shadow;
        b.beeBuzz = buzz;
        // Entry 0 is the same picture the body starts with, entry 1 the bee with pollen.
        b.beeSprites = {SpriteNamed("Bee_Body"), SpriteNamed("Bee_Pollen")};
    });
    return bee;
}

// The builder keeps a reference to the item and not a copy, and the template may run it after this
// function has returned. The argument must therefore be a lasting record, such as one from
// ItemById, and not a temporary.
engine::Template HoneyItemTemplate(const Item& item) {
    return engine::Template("Honey_" + item.Id, [&item](SceneObject& root) { root.AddComponent<ItemRef>().itemRef = &item; });
}

// Builds one entry per row of kHoneys in the same order. A honey Id without an item throws here,
// before the hive has any template.
std::vector<Beehive::HoneyTemplate> HoneyTemplates() {
    std::vector<Beehive::HoneyTemplate> out;
    for (const HoneySpec& h : kHoneys) {
        Beehive::HoneyTemplate t;
        t.type = h.type;
        t.templateHoney = HoneyItemTemplate(ItemById(h.item));
        t.honeyFrameSprite = SpriteNamed(h.fill);
        t.honeyColorMin = h.min;
        t.honeyColorMax = h.max;
        out.push_back(std::move(t));
    }
    return out;
}

// Panel size in canvas units, about 6.25 by 3.4 world units. The fonts below use the same units,
// so 11 is roughly a third of a world unit.
const Vec2 kHivePanel(200, 110);
constexpr float kHiveFont = 11.0f;
constexpr float kHiveSmallFont = 7.0f;
// Where a bee picture crawls, relative to its frame's centre.
const engine::Rect kBeeOnFrame(-9.0f, -9.0f, 18.0f, 18.0f);

// This bee lives inside a UI panel, so its root is created with a RectTransform, which the cast
// below relies on. It hangs from its parent's top middle like the honey frames, so bee and frame
// positions can be compared directly.
const engine::Template& InHiveBeeTemplate() {
    static const engine::Template bee = engine::Template::WithTransform<RectTransform>("BeeInHive", [](SceneObject& root) {
        auto& rect = static_cast<RectTransform&>(root.transform());
        rect.SetSizeDelta(Vec2(8, 8));
        rect.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
        root.AddComponent<engine::Image>().SetSprite(SpriteNamed("Bee_InHive"));
    });
    return bee;
}

// A hive text at its own size (canvas units), in one line unless wrapped.
engine::RichText& HiveText(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const char* key, float font,
                           bool wrap = false) {
    engine::RichText& text = TextAt(parent, name, at, size, key);
    text.SetFontSize(font);
    text.SetWordWrapping(wrap);
    return text;
}

// Adds a level-up button with its cost and registers both with the hive. It runs twice: first for
// side panel 1, then for the level 0 strip. Both lists therefore hold the side panel's entry first
// and the strip's second.
void HiveLevelUp(SceneObject& parent, Beehive& hive, Vec2 at) {
    engine::Button& up = ButtonAt(parent, "LevelUp", at, Vec2(62, 14), nullptr, hive, "LevelUP");
    engine::RichText& label = HiveText(up.object(), "Cost", Vec2(0, 0), Vec2(62, 14), "ui.beehive.levelup", kHiveSmallFont);
    // The Translator is there because a key was passed, which makes TextAt add one. Passing no key
    // here would mean dereferencing null.
    hive.upgradeCostTexts.emplace_back(*label.object().GetComponent<Translator>());
    hive.slideOutButtons.emplace_back(up.object());
}

const Color kOverlayLine(1.0f, 0.85f, 0.3f, 0.9f);
const Color kOverlayFull(1.0f, 0.95f, 0.7f, 1.0f);
const Color kOverlayLow(0.6f, 0.6f, 0.6f, 1.0f);
constexpr float kOverlayLineWidth = 0.06f;
// Above the bees at 30, so the range line is not covered by them.
constexpr int kOverlayOrder = 40;
// One line per pollen kind.
constexpr int kOverlayTexts = 3;

}  // namespace

void BuildHoneyOverlay(SceneObject& root) {
    // The overlay shows a hive's range as a closed line, a ring of particles and three lines of
    // text. Its component gets a reference to each; this function gives them their look, while the
    // actual shares and range are left to the component.
    auto& overlay = root.AddComponent<HoneyPercentDisplayer>();
    overlay.textColorFull = kOverlayFull;
    overlay.textColorLow = kOverlayLow;
    auto& line = root.AddComponent<engine::LineRenderer>();
    // Joins the last point to the first, so the range closes without repeating a point.
    line.SetLoop(true);
    line.SetStartWidth(kOverlayLineWidth);
    line.SetEndWidth(kOverlayLineWidth);
    line.SetStartColor(kOverlayLine);
    line.SetEndColor(kOverlayLine);
    line.SetSortingOrder(kOverlayOrder);
    overlay.lineRenderer = line;

    SceneObject& ringOb = root.CreateChild("Ring");
    auto& ring = ringOb.AddComponent<engine::ParticleEmitter>();
    ring.main.startColor = kOverlayLine;
    ring.main.startLifetime = 0.8f;
    ring.main.startSpeed = 0.05f;
    ring.main.startSize = 0.07f;
    // With a life of 0.8 seconds this keeps about 32 particles on the ring at once.
    ring.emission.rateOverTime = 40.0f;
    ring.shape.kind = engine::ParticleShapeKind::Ring;
    ring.shape.radius = 0.5f;
    overlay.radiusParticles = ring;

    // The icon sheet is made once and shared by the texts of all overlays. Its order gives the
    // icon numbers, so rearranging the names would change which picture a number shows.
    static const auto icons = std::make_shared<const engine::TextSpriteSheet>(
        "PollenIcons", std::vector<std::string>{"Pollen_Icons_0", "Pollen_Icons_1", "Pollen_Icons_2"});
    SceneObject& canvas = WorldCanvas(root, "Shares", Vec3(0.0f, 1.4f, 0.0f), Vec2(60, 16.0f * kOverlayTexts));
    // Rows are 16 high and centred on the canvas: with three texts they stand at y = 16, 0 and
    // -16, so text 0 is on top.
    for (int i = 0; i < kOverlayTexts; ++i) {
        engine::RichText& text = HiveText(canvas, ("Share" + std::to_string(i)).c_str(),
                                          Vec2(0, 16.0f * (static_cast<float>(kOverlayTexts - 1) * 0.5f - static_cast<float>(i))),
                                          Vec2(60, 16), nullptr, kHiveFont);
        text.SetSpriteSheet(icons);
        overlay.textsToDisplay.emplace_back(text);
    }
}

// Builds the whole hive: its sprites and templates, the fading panel with side panels and one
// strip per level, the hover hint, the ready bubble and the range overlay. Many of the hive's
// lists are matched by position, so the order in which the loops below append to them is part of
// the result. CheckBeehive checks the main rules of what is built here.
void BuildBeehive(SceneObject& root) {
    auto& hive = root.AddComponent<Beehive>();
    hive.spriteRenderer = Ref<engine::SpriteRenderer>(root.GetComponent<engine::SpriteRenderer>());
    hive.honeyTemplates = HoneyTemplates();
    for (const char* s : kHiveSprites) hive.hiveSprites.push_back(SpriteNamed(s));
    for (const char* b : kHiveUnlocks) hive.unlocksRequired.push_back(engine::Content::Shared().Find<BuildingData>("Buildings", b));
    hive.beeTemplateObject = BeeTemplate();
    if (AudioManager* audio = AudioManager::instance()) {
        hive.beeGoInside = audio->bee_GoInside;
        hive.beeLeave = audio->bee_Leave;
    }
    root.AddComponent<engine::AudioSource>();

    // The panel, kept unscaled by the hive's bounces, fades in and out on its group.
    SceneObject& holder = root.CreateChild("PanelHolder");
    hive.antiScaleTransform = Ref<engine::Transform>(holder.transform());
    SceneObject& panel = ClickablePanel(holder, hive, Vec2(kHivePanel.x, kHivePanel.y));
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    // Three settings go together: the group starts invisible, and its controls neither react nor
    // catch the pointer. Raising just the alpha would show a panel that cannot be clicked.
    group.SetAlpha(0.0f);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    hive.group = group;
    // The side panels lie behind the panel's background until they slide out to its left.
    SceneObject* background = nullptr;
    // The background is found by the name ClickablePanel gave it. This runs before the side panels
    // are added, while the panel holds nothing else.
    for (int i = 0; i < panel.transform().childCount(); ++i)
        if (panel.transform().GetChild(i).object().name() == "Background") background = &panel.transform().GetChild(i).object();
    // Levels 1 and 2 have a side panel, so slideUIs[0] belongs to level 1 and slideUIs[1] to level
    // 2.
    for (int level = 1; level < 3; ++level) {
        RectTransform& side = UiRect(panel, "Side" + std::to_string(level), Vec2(65, 8), Vec2(64, 40));
        // Anchored to the panel's left edge with the pivot on its own right edge, a side panel at
        // x = 65 and 64 wide lies from 1 to 65 inside the panel, wholly behind the background.
        // Moving x to 0 brings it fully out to the left.
        side.SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
        side.SetPivot(Vec2(1.0f, 0.5f));
        side.object().AddComponent<engine::Image>().SetColor(kPanelColor);
        // Earlier siblings are drawn first, so taking over the background's index pushes the
        // background one place up. Side1 goes in at 0 and moves the background to 1; Side2 goes in
        // at 1 and moves it to 2. Both then lie behind it.
        if (background) side.transform().SetSiblingIndex(background->transform().GetSiblingIndex());
        hive.slideUIs.emplace_back(side);
        if (level == 1) HiveLevelUp(side.object(), hive, Vec2(0, 0));
        side.object().SetActive(level == 1);
    }
    HiveText(panel, "Title", Vec2(0, 42), Vec2(150, 16), "ui.beehive.title", kHiveFont);
    HiveText(panel, "Hint", Vec2(0, -40), Vec2(186, 24), "ui.beehive.hint", kHiveSmallFont, true);
    // Bound to the same operation as the interaction that opens the panel.
    ButtonAt(panel, "Close", Vec2(88, 42), Vec2(14, 14), "ui_arrowRight", hive, "EnableUI");
    ButtonAt(panel, "Slide", Vec2(-88, 42), Vec2(14, 14), "ui_arrowLeft", hive, "SlideOutUI");
    // One strip per level, all in the same place, with just level 0 active at the start. Each turn
    // appends one entry to beeHiveUIs, honeyFrames and beeOnFrameMovementMask, so the level is the
    // index in all three.
    for (int level = 0; level < 3; ++level) {
        RectTransform& strip = UiRect(panel, "Level" + std::to_string(level), Vec2(0, 26), Vec2(190, 36));
        // Hung from the top: level 0 grows downward to show its level-up control.
        strip.SetPivot(Vec2(0.5f, 1.0f));
        SceneObject& levelUi = strip.object();
        hive.beeHiveUIs.emplace_back(levelUi);
        Beehive::AllHoneyFrames frames;
        const int count = kFramesPerLevel[level];
        for (int i = 0; i < count; ++i) {
            // Centres the row with 30 between frames, then shifts it 20 to the left. One frame
            // stands at -20, three at -50, -20 and 10, five at -80, -50, -20, 10 and 40.
            const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 30.0f - 20.0f;
            engine::Image& frame = ImageAt(levelUi, ("Frame" + std::to_string(i)).c_str(), Vec2(x, 0), Vec2(24, 24), "Beehive_Frame");
            auto& frameRect = static_cast<RectTransform&>(frame.transform());
            // Frames hang from the strip's top, so they stay in place when the strip grows
            // downward. At -18 they sit in the middle of its starting height of 36.
            frameRect.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
            frameRect.SetAnchoredPosition(Vec2(x, -18));
            engine::Image& fill = ImageAt(frame.object(), "Fill", Vec2(0, 0), Vec2(16, 16), "Beehive_Fill_Base");
            fill.SetType(engine::ImageType::Filled);
            // Starts empty; the fill amount then shows how much honey the frame holds.
            fill.SetFillAmount(0.0f);
            frames.frames.push_back({Ref<SceneObject>(frame.object()), Ref<engine::Image>(fill)});
        }
        // Levels 1 and 2 can buy frames. Level 0 gets a level-up control instead and leaves
        // frameAddButton empty, as CheckBeehive demands.
        if (level > 0) {
            engine::Button& add = ButtonAt(levelUi, "AddFrame", Vec2(0, 0), Vec2(70, 14), nullptr, hive, "AddFrame");
            auto& addRect = static_cast<RectTransform&>(add.transform());
            addRect.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
            // The strip is 36 high, so a 14 high button centred at -44 spans -37 to -51 and sits
            // just below it.
            addRect.SetAnchoredPosition(Vec2(0, -44));
            engine::RichText& label = HiveText(add.object(), "Cost", Vec2(0, 0), Vec2(70, 14), "ui.beehive.addframe", kHiveSmallFont);
            // Level 0 adds nothing here, so this list is one behind the level: entry 0 is the text
            // of level 1.
            hive.addFrameTexts.emplace_back(*label.object().GetComponent<Translator>());
            frames.frameAddButton = Ref<SceneObject>(add.object());
        } else {
            RectTransform& at = UiRect(levelUi, "LevelUpHolder", Vec2(0, 4), Vec2(70, 14));
            // Fixed to the strip's bottom edge, so the control moves down with it as level 0
            // grows.
            at.SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
            at.SetPivot(Vec2(0.5f, 0.0f));
            HiveLevelUp(at.object(), hive, Vec2(0, 0));
        }
        hive.honeyFrames.push_back(std::move(frames));
        hive.beeOnFrameMovementMask.push_back(kBeeOnFrame);
        levelUi.SetActive(level == 0);
    }
    hive.beeInsideHiveTemplate = InHiveBeeTemplate();
    // The first template is the base honey, the top row of kHoneys. The list must be filled before
    // this line, since front() of an empty one is undefined.
    hive.honeyTemplateObject = hive.honeyTemplates.front().templateHoney;

    // While the panel is closed a small honeycomb beside the hive says it opens.
    SceneObject& hintCanvas = WorldCanvas(root, "HoverUI", Vec3(0.42f, -0.3f, 0.0f), Vec2(10, 10));
    ImageAt(hintCanvas, "Icon", Vec2(0, 0), Vec2(10, 10), "Beehive_Frame");
    hive.hoverUI = Ref<SceneObject>(hintCanvas);

    auto& interact = root.AddComponent<InteractHolder>();
    // One interaction triggers two operations: the panel and the display of the honey's kind.
    interact.interactEvent.AddPersistentListener(hive, "EnableUI");
    interact.interactEvent.AddPersistentListener(hive, "ShowHoneyType");

    const Bubble bubble = ReadyBubble(root);
    hive.popupMain = Ref<SceneObject>(*bubble.popup);
    hive.popupDisplay = Ref<engine::Image>(*bubble.icon);

    SceneObject& overlay = root.CreateChild("RangeOverlay");
    // The overlay's component must exist before the next line dereferences it, and the object is
    // switched off last, so the range stays hidden until it is asked for.
    BuildHoneyOverlay(overlay);
    hive.honeyPercentDisplayer = Ref<HoneyPercentDisplayer>(*overlay.GetComponent<HoneyPercentDisplayer>());
    overlay.SetActive(false);
}

// Throws at the first rule the built hive breaks, with the template's name in front of the
// message. It covers frames and sprites per level, the honey templates, the range overlay and the
// building records for the upgrades.
void CheckBeehive(std::string_view templateName, const Beehive& hive) {
    const std::string t = "Template " + std::string(templateName) + ": ";
    for (std::size_t l = 0; l < hive.honeyFrames.size(); ++l) {
        const std::string at = t + "hive level " + std::to_string(l);
        const std::size_t n = hive.honeyFrames[l].frames.size();
        if (n == 0) throw std::runtime_error(at + " has no honey frame");
        if (l == 0 && hive.honeyFrames[l].frameAddButton) throw std::runtime_error(at + " has a frame control");
        // A higher level may have as many frames as the one below but not fewer, so levelling up
        // has a place for each frame already there. The counts 1, 3, 5 pass; 1, 5, 3 fails at
        // level 2.
        if (l > 0 && n < hive.honeyFrames[l - 1].frames.size()) throw std::runtime_error(at + " has fewer frames than the level below");
    }
    if (hive.honeyFrames.size() < 3) throw std::runtime_error(t + "the hive needs frames for levels 0 to 2");
    if (hive.hiveSprites.size() < hive.honeyFrames.size()) throw std::runtime_error(t + "the hive has fewer sprites than levels");
    for (const Beehive::HoneyTemplate& h : hive.honeyTemplates) {
        // An unset template is tested first, so the component is looked up just on a valid one.
        // Both a missing ItemRef and one without an item end in the same error.
        const ItemRef* ref = h.templateHoney.IsValid() ? h.templateHoney.GetComponent<ItemRef>() : nullptr;
        if (!ref || !ref->itemRef) throw std::runtime_error(t + "a honey template names no item");
    }
    // Having enough templates is not sufficient: two for one kind and none for another must fail
    // too, so each kind is searched for by itself.
    for (PollenType kind : {PollenType::Base, PollenType::Wildflower, PollenType::Tree}) {
        const bool has = std::any_of(hive.honeyTemplates.begin(), hive.honeyTemplates.end(),
                                     [&](const Beehive::HoneyTemplate& h) { return h.type == kind; });
        if (!has) throw std::runtime_error(t + "pollen kind " + std::to_string(static_cast<int>(kind)) + " has no honey template");
    }
    const HoneyPercentDisplayer* overlay = hive.honeyPercentDisplayer.Get();
    if (!overlay) throw std::runtime_error(t + "the hive has no range overlay");
    // The overlay needs a text line for each honey template, so a new pollen kind also needs a
    // higher kOverlayTexts.
    if (overlay->textsToDisplay.size() < hive.honeyTemplates.size())
        throw std::runtime_error(t + "the range overlay has fewer texts than pollen kinds");
    for (std::size_t i = 0; i < hive.unlocksRequired.size(); ++i)
        if (!hive.unlocksRequired[i])
            throw std::runtime_error(t + "unlocksRequired[" + std::to_string(i) + "] is no building record");
}

// ---------------------------------------------------------------- checks

void CheckCompostRecipes(std::string_view templateName, const std::vector<CompostHeap::NeededItems>& recipes,
                         std::size_t pictures) {
    const std::string t(templateName);
    if (recipes.empty()) throw std::runtime_error("Template " + t + ": the compost heap has no recipe");
    if (pictures < 3) throw std::runtime_error("Template " + t + ": the compost heap needs three or more pictures");
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const CompostHeap::NeededItems& r = recipes[i];
        const std::string at = "Template " + t + ": compost recipe " + std::to_string(i);
        // One usable ingredient is enough: a recipe passes with an empty entry as long as another
        // one has an item and an amount of at least 1.
        const bool hasIngredient = std::any_of(r.items.begin(), r.items.end(),
                                               [](const Manager::InventoryItem& s) { return s.itemRef && s.amountInStack >= 1; });
        if (!hasIngredient) throw std::runtime_error(at + " needs an ingredient of amount 1 or more");
        if (!r.outputCompost) throw std::runtime_error(at + " has no output item");
        // Written as a negated comparison so that a time that is not a number is refused along
        // with 0 and negative ones.
        if (!(r.produceTime > 0.0f)) throw std::runtime_error(at + " needs a composting time above 0");
        if (r.amountToCreate < 1) throw std::runtime_error(at + " must make 1 or more items");
    }
}

// Refuses an empty list and a list with a null entry. FishCatches already throws on an unknown Id,
// so this mainly guards lists put together some other way.
void CheckFishCatches(std::string_view templateName, const std::vector<const Item*>& catches) {
    const std::string t(templateName);
    if (catches.empty()) throw std::runtime_error("Template " + t + ": the fish trap has no catch");
    if (std::find(catches.begin(), catches.end(), nullptr) != catches.end())
        throw std::runtime_error("Template " + t + ": a catch of the fish trap has no item");
}

// Both ends are allowed: 0 and kMaxLevel pass, -1 and kMaxLevel + 1 throw.
void CheckSprinklerLevel(std::string_view templateName, int lvl) {
    if (lvl < 0 || lvl > Sprinkler::kMaxLevel)
        throw std::runtime_error("Template " + std::string(templateName) + ": sprinkler level " + std::to_string(lvl) +
                                 " is outside 0 to 3");
}

// Checks the crafting recipes of the items themselves. Null items are skipped. A recipe must name
// a keg or a cooking pot, and an item may have one recipe per building, so that the building and
// the product together settle which recipe is meant.
void CheckItemRecipes(const std::vector<const Item*>& items) {
    for (const Item* item : items) {
        if (!item) continue;
        // Starts empty for each item, so two different items may use the same keg. Buildings are
        // compared by record address, so one item may have a recipe for a keg and another for a
        // pot.
        std::vector<const BuildingData*> machines;
        for (std::size_t i = 0; i < item->recipes.size(); ++i) {
            const BuildingData* b = item->recipes[i].buildingUsedToCraft.get();
            const std::string at = "Items/" + item->name + ".json: recipes[" + std::to_string(i) + "]";
            if (!b || (b->specialBuildingType != SpecialBuildingType::Keg && b->specialBuildingType != SpecialBuildingType::CookingPot))
                throw std::runtime_error(at + ".buildingUsedToCraft must be a keg or a cooking pot");
            if (std::find(machines.begin(), machines.end(), b) != machines.end())
                throw std::runtime_error(at + " is a second recipe of the item for " + b->name);
            machines.push_back(b);
        }
    }
}

void WireMachines(engine::Scene& scene, Manager& m) {
    engine::Content& content = engine::Content::Shared();
    // The recipes are checked over all loaded items before anything is added to the scene, so bad
    // item data stops the start with the file and recipe named.
    const auto items = content.LoadAll<Item>("Items");
    CheckItemRecipes(std::vector<const Item*>(items.begin(), items.end()));
    CheckCompostRecipes("Compost Heap", CompostRecipes(), kHeapPictures);
    CheckFishCatches("Fish Trap", FishCatches());
    // Makes one of the shared emitters in the scene itself, not under a building. Both automatic
    // start and steady emission are off, so it stays quiet until code makes it emit. The callers
    // differ in speed alone: 1.6 for the splatter, 0.5 for the bubbles.
    auto emitter = [&scene](const char* name, float speed) -> engine::ParticleEmitter& {
        auto& e = scene.CreateObject(name).AddComponent<engine::ParticleEmitter>();
        e.main.playOnAwake = false;
        e.main.startLifetime = 0.7f;
        e.main.startSpeed = speed;
        e.main.startSize = 0.08f;
        e.emission.enabled = false;
        e.shape.radius = 0.2f;
        return e;
    };
    m.particle_kegSplatter = emitter("KegSplatterParticles", 1.6f);
    m.particle_kegBubbles = emitter("KegBubbleParticles", 0.5f);
    m.particle_PollenDrop = emitter("PollenDropParticles", 0.2f);
    // The colour goes through the manager's reference, so it must come after the assignment above;
    // the other emitters keep their default colour.
    m.particle_PollenDrop->main.startColor = Color(0.98f, 0.86f, 0.35f, 1.0f);
    m.particle_Beehive = emitter("BeehiveParticles", 1.2f);
    // Builds a hive from the same function as the real template just to check it, and drops it at
    // the end of this function. A mistake in the hive's tables thus shows when the scene is wired
    // and not when a player places the first hive.
    const engine::Template probe("BeehiveCheck", BuildBeehive);
    CheckBeehive("Beehive", engine::Deref(probe.GetComponent<Beehive>(), "the hive template's Beehive"));
}

}  // namespace machines
