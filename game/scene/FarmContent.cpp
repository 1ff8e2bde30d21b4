/*
 * Fills the manager with what the farm draws on: plant lists and an item template from the shared
 * content, and emitters, an item pool and the inventory panel made in the scene. A missing forest
 * plant is logged and passed over, while a missing organics item throws. CheckForestContent then
 * holds the result to stricter rules and throws at the first one broken. It also reads the
 * main-menu tilemap, so it can run only after BuildFarmContent and after that map is painted.
 */
#include "game/scene/FarmContent.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/InventorySlotRefHolder.h"
#include "game/interface/Translator.h"
#include "game/production/ItemRef.h"
#include "game/production/ItemTracker.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// Also the range of the number passed to SortInventoryItems, 0 to 3. The tab positions in
// BuildInventoryPanel are worked out for four, so a new count needs new offsets there.
constexpr int kInventoryTabs = 4;
constexpr const char* kOrganicsItemId = "organics";

RectTransform& Ui(SceneObject& parent, const std::string& name, Vec2 anchored, Vec2 size) {
    SceneObject& ob = parent.CreateChild<RectTransform>(name);
    // The cast holds because CreateChild<RectTransform> gives the object that kind of transform;
    // on an object with a plain transform it would be undefined behaviour.
    auto& rect = static_cast<RectTransform&>(ob.transform());
    rect.SetAnchoredPosition(anchored);
    rect.SetSizeDelta(size);
    return rect;
}

engine::RichText& Text(SceneObject& parent, const std::string& name, Vec2 anchored, Vec2 size) {
    return Ui(parent, name, anchored, size).object().AddComponent<engine::RichText>();
}

engine::ParticleEmitter& Emitter(engine::Scene& scene, const char* name, Color color) {
    auto& emitter = scene.CreateObject(name).AddComponent<engine::ParticleEmitter>();
    // With this and emission both off, an emitter stays quiet until other code makes it give off
    // particles. The values below are a common start that a caller may override through the
    // returned reference, as the foot dust does.
    emitter.main.playOnAwake = false;
    emitter.main.startColor = color;
    emitter.main.startLifetime = 0.6f;
    emitter.main.startSpeed = 1.5f;
    emitter.main.startSize = 0.1f;
    emitter.emission.enabled = false;
    emitter.shape.radius = 0.3f;
    return emitter;
}

// One inventory row: icon with its name on hover, amount with its shadow, sale value and the
// sell button with the sell underlay.
engine::Template RowTemplate() {
    // WithTransform is needed here because the builder casts the root's transform to a
    // RectTransform straight away.
    return engine::Template::WithTransform<RectTransform>("InventorySlot", [](SceneObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta(Vec2(205.0f, 205.0f));
        root.AddComponent<engine::Image>().SetSprite(engine::SpriteRegistry::Global().GetSprite("ui_inventorySlot"));
        // The row's parts are reached through this holder, so a part that changes with the item
        // must be stored in it as well as created.
        auto& hold = root.AddComponent<InventorySlotRefHolder>();
        SceneObject& icon = Ui(root, "Icon", Vec2(0.0f, 20.0f), Vec2(120.0f, 120.0f)).object();
        hold.image = Ref<engine::Image>(icon.AddComponent<engine::Image>());
        hold.mainTranslator = Ref<Translator>(icon.AddComponent<Translator>());
        // Made before the amount so that it is drawn behind it, and set 2 to the right and 2
        // lower: (52, -58) against (50, -56).
        hold.amountShadowText = Ref<engine::RichText>(Text(root, "AmountShadow", Vec2(52.0f, -58.0f), Vec2(100.0f, 40.0f)));
        hold.amountText = Ref<engine::RichText>(Text(root, "Amount", Vec2(50.0f, -56.0f), Vec2(100.0f, 40.0f)));
        hold.valueText = Ref<engine::RichText>(Text(root, "Value", Vec2(-50.0f, -56.0f), Vec2(100.0f, 40.0f)));
        hold.nameText = Ref<engine::RichText>(Text(root, "Name", Vec2(0.0f, 90.0f), Vec2(200.0f, 30.0f)));
        SceneObject& sell = Ui(root, "Sell", Vec2(0.0f, -90.0f), Vec2(150.0f, 40.0f)).object();
        sell.AddComponent<engine::Image>().SetSprite(engine::SpriteRegistry::Global().GetSprite("ui_sellButton"));
        hold.button = Ref<engine::Button>(sell.AddComponent<engine::Button>());
        Text(sell, "Text", Vec2(0.0f, 0.0f), Vec2(150.0f, 40.0f));
        // The last child and the same 205 by 205 as the slot, so when switched on it tints the
        // whole row a translucent red.
        SceneObject& overlay = Ui(root, "SellOverlay", Vec2(0.0f, 0.0f), Vec2(205.0f, 205.0f)).object();
        overlay.AddComponent<engine::Image>().SetColor(Color(1.0f, 0.3f, 0.3f, 0.35f));
        overlay.SetActive(false);
        hold.overlay = Ref<SceneObject>(overlay);
    });
}

// A world item: its picture and the item it stands for.
engine::Template WorldItemTemplate() {
    return engine::Template("WorldItem", [](SceneObject& root) {
        auto& renderer = root.AddComponent<engine::SpriteRenderer>();
        renderer.SetSortingOrder(5);
        // The item and the picture stay unset because this one template serves all kinds of item.
        // The organics template further down fixes both instead.
        root.AddComponent<ItemRef>();
    });
}

void BuildInventoryPanel(engine::Scene& scene, Manager& m) {
    // Takes over a root of this name if there is one, so that the gold text and the panel join the
    // existing interface and don't start a second root.
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) canvas = &scene.CreateObject<RectTransform>("Canvas");

    // The gold on the HUD.
    m.goldText = Ref<engine::RichText>(Text(*canvas, "GoldText", Vec2(820.0f, 500.0f), Vec2(200.0f, 50.0f)));

    // Hangs from the side bar's top edge when it is open.
    const Vec2 panelSize(900.0f, 800.0f);
    RectTransform& panel = Ui(*canvas, "InventoryMenu", Vec2(480.0f, 0.0f), panelSize);
    panel.object().AddComponent<engine::Image>().SetSprite(engine::SpriteRegistry::Global().GetSprite("ui_menuCard"));
    // Positions count from the panel's centre. With a height of 800 the top edge is at 400, which
    // puts this text at 370 and the tab header at 305.
    m.goldHeader_Text = Ref<engine::RichText>(Text(panel.object(), "GoldHeaderText", Vec2(300.0f, panelSize.y * 0.5f - 30.0f), Vec2(200.0f, 50.0f)));
    RectTransform& header = Ui(panel.object(), "InventoryHeader", Vec2(0.0f, panelSize.y * 0.5f - 95.0f), Vec2(880.0f, 60.0f));
    for (int k = 0; k < kInventoryTabs; ++k) {
        // The tabs' centres are -330, -110, 110 and 330, which is even about the header's middle;
        // at 200 wide they leave gaps of 20.
        RectTransform& tab = Ui(header.object(), "Tab" + std::to_string(k), Vec2(-330.0f + 220.0f * k, 0.0f), Vec2(200.0f, 60.0f));
        Ui(tab.object(), "Background", Vec2(0.0f, 0.0f), Vec2(200.0f, 60.0f)).object().AddComponent<engine::Image>();
        // The listener holds a Ref instead of a bare pointer, so a click that comes after the
        // manager has gone finds null and does nothing. The tab number is copied, so each button
        // keeps its own.
        tab.object().AddComponent<engine::Button>().onClick.AddListener([self = Ref<Manager>(m), k] {
            if (Manager* mm = self.Get()) mm->SortInventoryItems(k);
        });
    }
    m.inventoryHeader_Obj = Ref<SceneObject>(header.object());
    // The panel's own size at rest at (0, 0): the slots' grid starts at its top left corner and
    // a scroll moves it up.
    m.inventoryScrollable = Ref<engine::Transform>(Ui(panel.object(), "Content", Vec2(0.0f, 0.0f), panelSize));
    engine::RichText& empty = Text(panel.object(), "EmptyText", Vec2(0.0f, 0.0f), Vec2(600.0f, 60.0f));
    empty.SetText("STORAGE IS EMPTY");
    m.inventoryEmptyText = Ref<engine::RichText>(empty);
    m.templateItemSlotDisplay = RowTemplate();
    m.unselectedTabColor = Color(0.55f, 0.5f, 0.45f, 1.0f);
    // Shown and hidden by the menus.
    panel.object().SetActive(false);
}

}  // namespace

void BuildFarmContent(engine::Scene& scene, Manager& m) {
    engine::Content& content = engine::Content::Shared();
    // Weeds and forest plants are appended to the manager's lists without clearing them, so a
    // second run on the same manager would list them twice.
    for (const PlantData* weed : content.LoadAll<PlantData>("Weeds")) m.allPossibleWeeds.push_back(weed);
    for (const char* name : kForestPlantNames) {
        if (const PlantData* tree = content.Find<PlantData>("Plants", name)) {
            m.forestPlants.push_back(tree);
        } else {
            // One missing name doesn't stop the build here, but it shortens the list, and
            // CheckForestContent throws when fewer than six are left.
            engine::Log::Error("BuildFarmContent() : no forest plant named {0}", name);
        }
    }

    m.litSprite = std::make_shared<engine::Material>(engine::Shader::Find(engine::Shader::kSpriteLit));
    m.particle_PlantBoost = Ref<engine::ParticleEmitter>(Emitter(scene, "PlantBoostParticles", Color(1.0f, 0.95f, 0.5f, 1.0f)));
    m.particle_HarvestDust = Ref<engine::ParticleEmitter>(Emitter(scene, "HarvestDustParticles", Color(0.6f, 0.45f, 0.3f, 1.0f)));
    m.particle_GoldSpend = Ref<engine::ParticleEmitter>(Emitter(scene, "GoldSpendParticles", Color(1.0f, 0.85f, 0.2f, 1.0f)));
    // A walking worker's foot dust: small, short puffs.
    engine::ParticleEmitter& dust = Emitter(scene, "FootDustParticles", Color(0.78f, 0.68f, 0.52f, 0.9f));
    // At a steady speed a puff travels about 0.2 units (0.45 s at 0.45), where the other emitters'
    // particles go 0.9 (0.6 s at 1.5).
    dust.main.startLifetime = 0.45f;
    dust.main.startSpeed = 0.45f;
    dust.main.startSize = 0.14f;
    dust.shape.radius = 0.06f;
    // BuildCreatures attaches the wind to this emitter and to the harvest dust, so it has to run
    // after this function.
    m.particle_FootDust = Ref<engine::ParticleEmitter>(dust);

    // The world-item pool under its own holder.
    SceneObject& poolOb = scene.CreateObject("ItemTracker");
    SceneObject& holder = poolOb.CreateChild("Items");
    auto& pool = poolOb.AddComponent<ItemTracker>();
    pool.itemHolder = Ref<engine::Transform>(holder.transform());
    pool.emptyItemRef = WorldItemTemplate();

    BuildInventoryPanel(scene, m);

    // ---- harvesting: the organics drop of a crop cleared before it ripened
    const Item* organics = content.FindById<Item>("Items", kOrganicsItemId);
    // Must stay ahead of the template, whose builder reads organics->displaySprite with no null
    // test of its own.
    if (!organics) throw std::runtime_error(std::string("BuildFarmContent() : no item with Id ") + kOrganicsItemId);
    // Captures the pointer and not a copy of the item, so the content must keep the record alive
    // for as long as the template is in use.
    m.organicsItem = engine::Template("OrganicsItem", [organics](SceneObject& root) {
        root.AddComponent<engine::SpriteRenderer>().SetSprite(organics->displaySprite);
        root.AddComponent<ItemRef>().itemRef = organics;
    });
}

namespace {

// Returns at once for a plant that isn't a tree, so callers can pass any plant. For a tree it
// throws at the first fault, with the plant's name in the message.
void CheckTree(const PlantData& plant) {
    if (!plant.IsTree()) return;
    if (!plant.treeTrunkSprite || !plant.treeShadowSprite)
        throw std::runtime_error("Plant " + plant.name + ": a tree needs trunk and shadow pictures");
    // The index must lie within the growth pictures: with 5 of them, 4 passes and 5 throws, and
    // with none every index throws. The size is cast to int to keep the comparison signed.
    if (plant.growthIndexToHopBackToOnProduce < 0 ||
        plant.growthIndexToHopBackToOnProduce >= static_cast<int>(plant.growthSprites.size()))
        throw std::runtime_error("Plant " + plant.name + ": the hop-back picture " +
                                 std::to_string(plant.growthIndexToHopBackToOnProduce) + " is past its " +
                                 std::to_string(plant.growthSprites.size()) + " growth pictures");
}

}  // namespace

void CheckForestContent(const Manager& m) {
    if (m.forestPlants.size() < 6)
        throw std::runtime_error("The forest needs six or more kinds; the scene has " + std::to_string(m.forestPlants.size()));
    for (const PlantData* plant : m.forestPlants) {
        // Has to come before the tests below, which read through the pointer.
        if (!plant) throw std::runtime_error("The forest lists an empty kind");
        if (plant->producer || plant->regrowthStages > 0 || plant->infiniteRegrow)
            throw std::runtime_error("Plant " + plant->name + ": a forest kind must not produce or regrow");
        CheckTree(*plant);
    }
    // Goes over the whole "Plants" folder, so trees outside the forest list are held to the same
    // picture rules. Forest trees, which come from there too, are simply checked twice.
    for (const PlantData* plant : engine::Content::Shared().LoadAll<PlantData>("Plants")) CheckTree(*plant);
    const engine::Tilemap* menu = m.mainMenuTilemap.Get();
    // An unset tilemap gives null and is caught before tileCount is called; it throws the same
    // message as a map with too few cells.
    if (!menu || menu->tileCount() < 2)
        throw std::runtime_error("The main-menu tilemap needs two or more painted cells for its forest");
}
