/*
 * Turns two constant tables into building templates and tiles and answers lookups by name.
 * Whichever public function is called first builds the one Catalogue inside Shared, and later
 * calls read the same maps. A template's builder runs BuildObject on an empty root, which adds the
 * common parts, hands over to AddKindComponent for the part of its kind, then adds the light and
 * the door. Tiles are made once and afterwards only changed in place by Refresh, so whoever holds
 * one sees its new picture. A tile name missing from the table is passed on to the rule tiles.
 */
#include "game/scene/BuildingCatalogue.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/DoorFunctionality.h"
#include "game/production/Beehive.h"
#include "game/world/AnimalHome.h"
#include "game/world/RuleTileRecord.h"
#include "game/scene/MachineTemplates.h"
#include "game/scene/WorldScene.h"
#include "game/scene/WorkerCreatorTemplate.h"

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kBuildingsLayer = 6;
constexpr int kCoopSlots = 4;
// A building fills its cell; a door opens for a worker anywhere beside it.
constexpr Vec2 kCellCollider{1.0f, 1.0f};
// Larger than the one-unit cell by 0.4 each way, so the trigger reaches past the building's own
// collider to someone standing next to it.
constexpr Vec2 kDoorTrigger{1.4f, 1.4f};

// Picks the branch in AddKindComponent. That switch has no default, so a new kind needs its own
// case there or its buildings get no component of their own.
enum class Kind { Plain, Coop, Sprinkler, TreeTap, CompostHeap, PersonCreator, AutoSeeder, Beehive, FishTrap, Keg, CookingPot };

// One row per object building. The name is the map key and must be unique, since emplace keeps the
// first row and drops a later one of the same name. The level is read only for sprinklers.
struct TemplateSpec {
    const char* name;
    const char* sprite;
    const char* tag;
    Kind kind;
    // The door's pictures (a framed sprite: _0 closed, _1 open) and its foot's place on the
    // building; none without a door.
    const char* door;
    // Local to the building's root, so zero puts the door at the building's own origin.
    Vec3 doorAt;
    // The sprinkler's pattern level.
    int lvl = 0;
    // Its light at night: none, a lamp on the post, or a lantern hung on the front.
    enum class Light { None, Post, Lantern } light = Light::None;
};

// The builders in Catalogue keep references to these rows, which works because the array lives for
// the whole run. Row order has no effect on lookups or on TemplateNames, as the map sorts by name.
constexpr TemplateSpec kTemplates[] = {
    {"Storage", "storage", "Building", Kind::Plain, "Door_Storage", Vec3(0.0f, 0.0f, 0.0f), 0, TemplateSpec::Light::Lantern},
    {"Sprinkler", "Building_Sprinkler", "Building", Kind::Sprinkler, nullptr, {}, 0},
    {"Big Sprinkler", "Building_BigSprinkler", "Building", Kind::Sprinkler, nullptr, {}, 1},
    {"Great Sprinkler", "Building_GreatSprinkler", "Building", Kind::Sprinkler, nullptr, {}, 2},
    {"Grand Sprinkler", "Building_GrandSprinkler", "Building", Kind::Sprinkler, nullptr, {}, 3},
    {"Tree Tap", "Building_TreeTap", "TreeTap", Kind::TreeTap, nullptr, {}},
    {"Fish Trap", "Building_FishTrap", "FishTrap", Kind::FishTrap, nullptr, {}},
    {"Coop", "Building_Coop", "Building", Kind::Coop, nullptr, {}},
    {"Compost Heap", "Building_CompostHeap", "Building", Kind::CompostHeap, nullptr, {}},
    {"Feeding Spot", "Building_FeedingSpot", "Building", Kind::Plain, nullptr, {}},
    {"Keg", "Building_Keg", "Keg", Kind::Keg, nullptr, {}},
    {"Cooking Pot", "Building_CookingPot", "CookingPot", Kind::CookingPot, nullptr, {}},
    {"Worker Creator", "Building_WorkerCreator", "Building", Kind::PersonCreator, "Door_WorkerCreator",
     Vec3(0.0f, 0.0f, 0.0f)},
    {"Seed Drone", "Building_SeedDrone", "Building", Kind::AutoSeeder, nullptr, {}},
    {"Beehive", "Building_Beehive", "Building", Kind::Beehive, nullptr, {}},
    {"Large Beehive", "Building_LargeBeehive", "Building", Kind::Beehive, nullptr, {}},
    {"Grand Beehive", "Building_GrandBeehive", "Building", Kind::Beehive, nullptr, {}},
    {"Flower Pot", "Building_FlowerPot", "Building", Kind::Plain, nullptr, {}},
    {"Bench", "Building_Bench", "Building", Kind::Plain, nullptr, {}},
    {"Scarecrow", "Building_Scarecrow", "Building", Kind::Plain, nullptr, {}},
    {"Lamp Post", "Building_LampPost", "Building", Kind::Plain, nullptr, {}, 0, TemplateSpec::Light::Post},
};

// The name does double duty: it is the key the tile is found by and the name of its sprite in the
// registry.
struct TileSpec {
    const char* name;
    // Shown on a placeholder picture, so tiles without art still tell apart.
    Color tint;
    // Building tiles stand in the workers' way; ground, floors and fertiliser do not.
    engine::TileColliderType collider;
    // The area marker is never drawn and has no picture.
    bool drawn = true;
};

// The tint is used only while the registry answers with a placeholder; real art is drawn in white,
// which leaves its colours unchanged. Rows with drawn set to false keep the sprite and colour a
// new tile starts with.
const TileSpec kTiles[] = {
    {"farm_Empty", Color(0.45f, 0.7f, 0.35f, 1.0f), engine::TileColliderType::None},
    {"farm_Unwatered", Color(0.6f, 0.42f, 0.25f, 1.0f), engine::TileColliderType::None},
    {"farm_Watered", Color(0.42f, 0.28f, 0.16f, 1.0f), engine::TileColliderType::None},
    {"forest", Color(0.16f, 0.4f, 0.2f, 1.0f), engine::TileColliderType::None},
    // The farm layer's pond cell draws nothing: the water layer's rule tile shows the pond.
    {"pond", Color(0.25f, 0.5f, 0.85f, 1.0f), engine::TileColliderType::None, false},
    {"pond_Water", Color(0.2f, 0.45f, 0.8f, 1.0f), engine::TileColliderType::None},
    {"river", Color(0.2f, 0.45f, 0.8f, 1.0f), engine::TileColliderType::None},
    {"debug", Color(1.0f, 0.0f, 1.0f, 0.25f), engine::TileColliderType::None, false},
    {"pergola", Color(0.75f, 0.6f, 0.45f, 1.0f), engine::TileColliderType::None},
    // The build-mode grid's cell outline.
    {"buildGrid", Color(1.0f, 1.0f, 1.0f, 0.2f), engine::TileColliderType::None},
    {"path_Gravel", Color(0.7f, 0.68f, 0.62f, 1.0f), engine::TileColliderType::None},
    {"path_Stone", Color(0.55f, 0.55f, 0.6f, 1.0f), engine::TileColliderType::None},
    {"deck_Wood", Color(0.7f, 0.5f, 0.3f, 1.0f), engine::TileColliderType::None},
    {"fence_Wood", Color(0.6f, 0.4f, 0.25f, 1.0f), engine::TileColliderType::Grid},
    {"hedge", Color(0.2f, 0.45f, 0.2f, 1.0f), engine::TileColliderType::Grid},
    {"wall_Stone", Color(0.5f, 0.5f, 0.55f, 1.0f), engine::TileColliderType::Grid},
    {"fertilizer_Low", Color(0.55f, 0.45f, 0.3f, 0.6f), engine::TileColliderType::None},
    {"fertilizer_Medium", Color(0.6f, 0.6f, 0.65f, 0.6f), engine::TileColliderType::None},
    {"fertilizer_High", Color(0.85f, 0.7f, 0.3f, 0.6f), engine::TileColliderType::None},
};

// Expects a root that already has its sprite, collider and BuildingRef, as BuildObject adds those
// first. Plain buildings get nothing more.
void AddKindComponent(SceneObject& root, const TemplateSpec& spec) {
    switch (spec.kind) {
        case Kind::Plain: break;
        case Kind::Coop: {
            auto& home = root.AddComponent<AnimalHome>();
            // The closed picture is the same sprite the root's renderer already shows, so a new
            // coop looks closed from the start.
            home.closedSprite = engine::SpriteRegistry::Global().GetSprite(spec.sprite);
            home.openedSprite = engine::SpriteRegistry::Global().GetSprite("Building_Coop_Open");
            home.animalSlots = kCoopSlots;
            break;
        }
        case Kind::Sprinkler: machines::BuildSprinkler(root, spec.lvl); break;
        case Kind::TreeTap: machines::BuildTreeTap(root); break;
        case Kind::CompostHeap: machines::BuildCompostHeap(root); break;
        case Kind::PersonCreator: BuildPersonCreator(root); break;
        case Kind::AutoSeeder: machines::BuildAutoSeeder(root); break;
        case Kind::Beehive: machines::BuildBeehive(root); break;
        case Kind::FishTrap: machines::BuildFishTrap(root); break;
        // The flag is the only difference between the two recipe machines here: false makes the
        // keg, true the cooking pot.
        case Kind::Keg: machines::BuildRecipeMachine(root, false); break;
        case Kind::CookingPot: machines::BuildRecipeMachine(root, true); break;
    }
}

void BuildObject(SceneObject& root, const TemplateSpec& spec) {
    engine::SpriteRegistry& sprites = engine::SpriteRegistry::Global();
    root.SetTag(spec.tag);
    root.SetLayer(kBuildingsLayer);
    root.AddComponent<engine::SpriteRenderer>().SetSprite(sprites.GetSprite(spec.sprite));
    root.AddComponent<engine::BoxCollider>().SetSize(kCellCollider);
    root.AddComponent<BuildingRef>();
    AddKindComponent(root, spec);
    // Lights come before the door test below, because that test returns early and a lamp post has
    // no door.
    if (spec.light == TemplateSpec::Light::Post) AddLamp(root, 1.2f, 3.4f, Vec3(0.0f, 0.85f, 0.0f));
    if (spec.light == TemplateSpec::Light::Lantern) AddLantern(root);
    if (!spec.door) return;
    // The door is a child with its own renderer and collider, so its wide trigger stays apart from
    // the one-cell collider on the root.
    SceneObject& door = root.CreateChild("Door");
    door.transform().SetLocalPosition(spec.doorAt);
    auto& rend = door.AddComponent<engine::SpriteRenderer>();
    // One above the order a renderer is given by default on the root, which BuildObject leaves
    // alone, so the door is meant to draw over the wall.
    rend.SetSortingOrder(1);
    auto& trigger = door.AddComponent<engine::BoxCollider>();
    trigger.SetSize(kDoorTrigger);
    trigger.SetIsTrigger(true);
    auto& d = door.AddComponent<DoorFunctionality>();
    d.spriteRend = engine::Ref<engine::SpriteRenderer>(rend);
    const std::string base = spec.door;
    // Index 0 is closed and 1 is open. For the storage the base \"Door_Storage\" gives
    // \"Door_Storage_0\" and \"Door_Storage_1\", and the renderer starts on the first.
    d.doorSprites = {sprites.GetSprite(base + "_0"), sprites.GetSprite(base + "_1")};
    rend.SetSprite(d.doorSprites[0]);
}

// The transparent comparator std::less<> lets find take a string_view without making a string. Map
// nodes don't move and nothing is erased, so the template addresses given out by FindTemplate hold
// for the whole run.
struct Catalogue {
    std::map<std::string, engine::Template, std::less<>> templates;
    std::map<std::string, std::shared_ptr<engine::Tile>, std::less<>> tiles;

    Catalogue() {
        // A separate pass, so the sprinkler levels are checked before the first template is made.
        for (const TemplateSpec& spec : kTemplates)
            if (spec.kind == Kind::Sprinkler) machines::CheckSprinklerLevel(spec.name, spec.lvl);
        for (const TemplateSpec& spec : kTemplates)
            templates.emplace(spec.name, engine::Template(spec.name, [&spec](SceneObject& root) { BuildObject(root, spec); }));
        for (const TileSpec& spec : kTiles) {
            auto tile = std::make_shared<engine::Tile>(spec.name);
            tile->colliderType = spec.collider;
            tiles.emplace(spec.name, std::move(tile));
        }
        // Must follow the loop above: Refresh fetches tiles with at, which throws for a name not
        // yet in the map.
        Refresh();
    }

    // Can run again at any time after construction. It writes into the existing tile objects
    // instead of replacing them, because tiles compare by identity and a new object would no
    // longer match the cells and records holding the old one.
    void Refresh() {
        for (const TileSpec& spec : kTiles) {
            if (!spec.drawn) continue;
            engine::Tile& tile = *tiles.at(spec.name);
            tile.sprite = engine::SpriteRegistry::Global().GetSprite(spec.name);
            // Sets the colour both ways, so a tile that was tinted over a placeholder goes back to
            // white once its art is found.
            tile.color = tile.sprite->isPlaceholder() ? spec.tint : Color::white();
        }
    }
};

Catalogue& Shared() {
    // Built on the first call, not at program start. Should the constructor throw, the next call
    // tries again.
    static Catalogue catalogue;
    return catalogue;
}

}  // namespace

const engine::Template* BuildingCatalogue::FindTemplate(std::string_view name) {
    const auto& map = Shared().templates;
    const auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

// The table wins over a rule tile of the same name. A name known to neither gives whatever
// RuleTileRecord::Find returns for it.
std::shared_ptr<engine::TileBase> BuildingCatalogue::FindTile(std::string_view name) {
    const auto& map = Shared().tiles;
    const auto it = map.find(name);
    if (it != map.end()) return it->second;
    // ---- water: the authored rule tiles
    return RuleTileRecord::Find(name);
}

std::shared_ptr<engine::TileBase> BuildingCatalogue::Tile(std::string_view name) {
    std::shared_ptr<engine::TileBase> tile = FindTile(name);
    if (!tile) throw std::invalid_argument("BuildingCatalogue: no tile is named '" + std::string(name) + "'");
    return tile;
}

// The names come in the map's sorted order, not the table's: \"Beehive\" is first although
// \"Storage\" heads the table.
std::vector<std::string> BuildingCatalogue::TemplateNames() {
    std::vector<std::string> names;
    for (const auto& [name, t] : Shared().templates) names.push_back(name);
    return names;
}

// Lists the table's tiles only, sorted, including the undrawn \"pond\" and \"debug\". Rule tiles
// that FindTile can also return are not among them.
std::vector<std::string> BuildingCatalogue::TileNames() {
    std::vector<std::string> names;
    for (const auto& [name, t] : Shared().tiles) names.push_back(name);
    return names;
}

void BuildingCatalogue::RefreshTileSprites() { Shared().Refresh(); }
