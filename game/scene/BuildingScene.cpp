/*
 * Builds the farm's building side: the records and first market, the build-mode grid, the
 * interface for building, moving, layering and destroying, and the atlas loader. BuildBuildings
 * runs the steps in order, and the Manager ties them together: each interface step stores
 * references to its objects in it and binds buttons to its methods by name. The Manager must
 * already have its farm tilemap, and the scene a root object called \"Canvas\". Most pieces start
 * inactive, so they have to be switched on before they show. CheckBuildingContent can also be
 * called alone on a set of records.
 */
#include "game/scene/BuildingScene.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/text/RichText.h"
#include "engine/text/TextSpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/farm/AtlasHolder.h"
#include "game/farm/AtlasLoadManager.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/scene/BuildingCatalogue.h"
#include "game/scene/FarmScene.h"
#include "game/scene/MachineTemplates.h"
#include "game/shared/BuildingData.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr const char* kBuildings = "Buildings";
// The packed asset file the atlas loader reads when the scene gives it no atlas.
constexpr const char* kAtlasBundle = "Farm";
// The world-space move button: canvas units per world unit, and its lift above the building.
constexpr float kPixelsPerUnit = 16.0f;
// In world units, measured from the building's position to the button's lower edge; the pivot in
// BuildModeInterface turns it into a fraction of the button's height.
constexpr float kMoveButtonAbove = 1.25f;
constexpr float kFrameThickness = 8.0f;
// The sorting order of the grid's renderer, which decides what the cell outlines are drawn over.
constexpr int kGridOrder = 9;

const Color kBuildFrame(0.96f, 0.87f, 0.53f, 0.9f);
const Color kDestructionFrame(0.88f, 0.38f, 0.31f, 0.9f);
const Color kPanel(0.18f, 0.12f, 0.1f, 0.88f);
const Color kRow(0.47f, 0.29f, 0.19f, 1.0f);
const Color kStripe(1.0f, 1.0f, 1.0f, 0.08f);
const Color kHeader(0.18f, 0.12f, 0.1f, 0.8f);

// Stops the scene build when a record is missing, with the file to look for in the message, such
// as \"Buildings/Keg.json\". WireRecords keeps the address of the result, so the record must stay
// loaded as long as the Manager uses it.
const BuildingData& Record(const char* name) {
    const BuildingData* record = engine::Content::Shared().Find<BuildingData>(kBuildings, name);
    if (!record) throw std::runtime_error(std::string("The farm needs the building record ") + kBuildings + "/" + name + ".json");
    return *record;
}

RectTransform& Ui(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size) { return UiRect(parent, name, anchored, size); }

// Returns the image, not the rectangle. Callers that need the rectangle cast the object's
// transform, which is valid because Ui makes the object with a RectTransform.
engine::Image& Panel(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, Color color) {
    engine::Image& image = Ui(parent, name, anchored, size).object().AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

// A label showing the translation of key.
engine::RichText& Translated(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, const char* key) {
    SceneObject& ob = Ui(parent, name, anchored, size).object();
    auto& text = ob.AddComponent<engine::RichText>();
    text.SetAlignment(engine::TextAlignment::Center);
    // A label stays on one line unless its caller turns wrapping on again, as the empty-list text
    // does.
    text.SetWordWrapping(false);
    ob.AddComponent<Translator>().storeBaseKey = key;
    return text;
}

// The image and the button sit on the same object, so a caller can get the image back from the
// returned button, as the sorting button and the layer toggles do to swap pictures later.
engine::Button& IconButton(SceneObject& parent, const char* name, Vec2 anchored, Vec2 size, const char* sprite) {
    RectTransform& rect = Ui(parent, name, anchored, size);
    rect.object().AddComponent<engine::Image>().SetSprite(SpriteNamed(sprite));
    return rect.object().AddComponent<engine::Button>();
}

// ---- the records the Manager tells kinds apart by, and the starting market

void WireRecords(engine::Scene& scene, const FarmLayout& l, Manager& m) {
    // Covers every loaded building record, not only those named below, and comes first so that a
    // clash stops the build before the Manager is given any record.
    CheckBuildingContent(engine::Content::Shared().LoadAll<BuildingData>(kBuildings));
    m.storage = &Record("Storage");
    // The same record as the storage, so the starting market placed below is a storage building.
    m.marketRef = m.storage;
    m.personCreator = &Record("Worker Creator");
    m.compostHeap = &Record("Compost Heap");
    m.feedingSpot = &Record("Feeding Spot");
    m.juiceBarrel = &Record("Keg");
    m.cookingPot = &Record("Cooking Pot");
    m.beehive_0 = &Record("Beehive");
    m.beehive_1 = &Record("Large Beehive");
    m.beehive_2 = &Record("Grand Beehive");
    m.watertileRef = &Record("Pond");
    m.pergolaData = &Record("Pergola");
    // Taken from the record instead of looked up by name, so both hold the same tile object, which
    // matters because tiles compare by identity.
    m.pergolaTile = m.pergolaData->buildingTile;
    machines::WireMachines(scene, m);

    // The market the farm starts with, on the building layer like every object building.
    const Vec3 at(l.storageCell.x + 0.5f, l.storageCell.y + 0.5f, 0.0f);
    // The half unit puts the object in the middle of its cell: a storage cell of (3, -2) gives the
    // position (3.5, -1.5), where the one-unit collider fills exactly that cell.
    SceneObject& market = scene.Instantiate(m.storage->templateBuildingObject, at, engine::Quaternion::identity());
    market.SetName("Storage");
    // The template adds an empty BuildingRef; the record is set on each placed object, since a
    // template does not know which record it was made for.
    market.GetComponent<BuildingRef>()->dataRef = m.storage;
}

// ---- the build-mode grid over the farm, the frames and the header

void BuildGridOverlay(const FarmLayout& l, Manager& m) {
    // Made beside the farm tilemap under the same parent, so both follow the parent's transform
    // and their cells line up. The farm tilemap must therefore be set and have a parent.
    SceneObject& gridOb = m.farmTilemap->object().parent()->CreateChild("BuildModeGrid");
    auto& map = gridOb.AddComponent<engine::Tilemap>();
    gridOb.AddComponent<engine::TilemapRenderer>().SetSortingOrder(kGridOrder);
    // One shared tile serves the whole grid, and Tile throws if the name is unknown, so an empty
    // pointer never reaches SetTile.
    const std::shared_ptr<engine::TileBase> line = BuildingCatalogue::Tile("buildGrid");
    // The upper bounds are left out: a farm starting at x 2 with a width of 3 gets outlines in
    // columns 2, 3 and 4. A width or height of zero lays nothing.
    for (int x = l.farm.x; x < l.farm.x + l.farm.width; ++x)
        for (int y = l.farm.y; y < l.farm.y + l.farm.height; ++y) map.SetTile(engine::Vec3i(x, y, 0), line);
    gridOb.SetActive(false);
    m.buildModeGrid = Ref<SceneObject>(gridOb);
}

// A frame of four bars round the screen with the mode's title at the top.
SceneObject& Frame(SceneObject& canvas, const char* name, Color color, const char* titleKey,
                   Ref<engine::RichText>& title) {
    // The canvas is laid out as 1920 by 1080 round its centre, so its edges lie at 960 and 540.
    // Each bar is moved in by half its thickness to stay on screen: the top one is centred at 536
    // and covers 532 to 540.
    RectTransform& frame = Ui(canvas, name, Vec2(0, 0), Vec2(1920, 1080));
    SceneObject& ob = frame.object();
    Panel(ob, "Top", Vec2(0, 540 - kFrameThickness / 2), Vec2(1920, kFrameThickness), color);
    Panel(ob, "Bottom", Vec2(0, -540 + kFrameThickness / 2), Vec2(1920, kFrameThickness), color);
    Panel(ob, "Left", Vec2(-960 + kFrameThickness / 2, 0), Vec2(kFrameThickness, 1080), color);
    Panel(ob, "Right", Vec2(960 - kFrameThickness / 2, 0), Vec2(kFrameThickness, 1080), color);
    // Handed back through the reference parameter, so the caller's Manager field can set the title
    // text later while the frame itself is returned.
    title = Ref<engine::RichText>(Translated(ob, "Title", Vec2(0, 470), Vec2(400, 50), titleKey));
    ob.SetActive(false);
    return ob;
}

// Builds what the build and destruction modes share, then the two mode buttons and the world-space
// move button. Listeners are given as strings, so renaming one of these Manager methods means
// changing its name here too.
void BuildModeInterface(engine::Scene& scene, SceneObject& canvas, Manager& m) {
    // The header first, so the frames' titles draw over it.
    engine::Image& header = Panel(canvas, "ModeHeader", Vec2(0, 470), Vec2(300, 64), kHeader);
    // A child of the header, so it is shown and hidden together with it and one button closes
    // either mode.
    IconButton(header.object(), "CloseModesButton", Vec2(0, -50), Vec2(40, 40), "ui_ModeCloseButton")
        .onClick.AddPersistentListener(m, "DisableBuildingMoveOrDestruct");
    header.object().SetActive(false);
    m.shadowBehindDestructNName = Ref<RectTransform>(static_cast<RectTransform&>(header.transform()));
    // Frame fills the title field named in its last argument while its result goes into the
    // outline field, so one call sets two members of the Manager.
    m.buildModeOverlayOutline = Ref<SceneObject>(Frame(canvas, "BuildModeFrame", kBuildFrame, "ui.buildmode.title", m.buildModeText));
    m.destructionOutline =
        Ref<SceneObject>(Frame(canvas, "DestructionModeFrame", kDestructionFrame, "ui.destructionmode.title", m.destructionModeText));

    // The two mode buttons hang directly on the canvas and stay active, as they are the way into
    // the modes.
    IconButton(canvas, "BuildModeButton", Vec2(-560, -400), Vec2(80, 80), "ui_BuildModeButton")
        .onClick.AddPersistentListener(m, "BuildModeButton");
    IconButton(canvas, "DestructionModeButton", Vec2(-460, -400), Vec2(80, 80), "ui_DestructionModeButton")
        .onClick.AddPersistentListener(m, "DestructionModeButton");

    // The move button hangs over the chosen building in the world.
    SceneObject& moveOb = scene.CreateObject<RectTransform>("BuildMoveUI");
    // A canvas of its own in world space, separate from the screen canvas, so the button can be
    // placed at a building's position.
    moveOb.AddComponent<engine::Canvas>().SetRenderMode(engine::RenderMode::WorldSpace);
    auto& moveRect = static_cast<RectTransform&>(moveOb.transform());
    // Sixteen canvas units make one world unit, so the 12-unit button is 0.75 world units wide.
    moveRect.SetLocalScale(Vec3(1.0f / kPixelsPerUnit, 1.0f / kPixelsPerUnit, 1.0f));
    moveRect.SetSizeDelta(Vec2(12.0f, 12.0f));
    // A pivot below the rectangle lifts the button without an offset in its position. Here it is
    // -1.25 * 16 / 12, about -1.67 heights, which puts the lower edge 20 canvas units, or 1.25
    // world units, above the point the object is placed at. Changing the button's height means
    // changing the 12 here as well.
    moveRect.SetPivot(Vec2(0.5f, -kMoveButtonAbove * kPixelsPerUnit / 12.0f));
    moveOb.AddComponent<engine::Image>().SetSprite(SpriteNamed("ui_BuildMoveUI"));
    moveOb.AddComponent<engine::Button>().onClick.AddPersistentListener(m, "MoveBuilding");
    moveOb.SetActive(false);
    m.buildMoveUI_Ob = Ref<SceneObject>(moveOb);
}

// ---- the edit-layer controls

void EditLayerInterface(SceneObject& canvas, Manager& m) {
    engine::Button& toggle = IconButton(canvas, "SortingButton", Vec2(-360, -400), Vec2(80, 80), "ui_layersOff");
    toggle.onClick.AddPersistentListener(m, "SortingVisible");
    m.sortingButtonRef = Ref<engine::Image>(toggle.object().GetComponent<engine::Image>());
    // Index 0 is the off picture and 1 the on picture. The button is created with the off picture,
    // so it agrees with the hidden layer controls below.
    m.sortingVisibility = {SpriteNamed("ui_layersOff"), SpriteNamed("ui_layersOn")};

    // The up and down buttons and the layer text share this parent, so one SetActive shows or
    // hides all three.
    RectTransform& group = Ui(canvas, "SortingChangeButtons", Vec2(-360, -265), Vec2(60, 140));
    engine::Button& up = IconButton(group.object(), "SortingUp", Vec2(0, 45), Vec2(44, 44), "ui_layerUp");
    // The listener carries a fixed argument, so both buttons use one method: 1 for up and -1 for
    // down.
    up.onClick.AddPersistentListener(m, "SortingChangeLayer", 1);
    engine::Button& down = IconButton(group.object(), "SortingDown", Vec2(0, -45), Vec2(44, 44), "ui_layerDown");
    down.onClick.AddPersistentListener(m, "SortingChangeLayer", -1);
    SceneObject& labelOb = Ui(group.object(), "SortingLayerText", Vec2(0, 0), Vec2(60, 40)).object();
    auto& label = labelOb.AddComponent<engine::RichText>();
    label.SetAlignment(engine::TextAlignment::Center);
    m.sortingButtonUp = Ref<engine::Button>(up);
    m.sortingButtonDown = Ref<engine::Button>(down);
    m.sortingLayerText = Ref<engine::RichText>(label);
    group.object().SetActive(false);
    m.sortingChangeButtons = Ref<SceneObject>(group.object());
}

// ---- the destruction list

// A row: child 0/0/0 the title, child 1 destroy, child 2 take off the list. Hovered, the camera
// glides to the row's cell.
engine::Template RowTemplate() {
    // The children are found by their position, so their order and nesting must stay as they are.
    // Across the 400-wide row, Info covers -190 to 70, the destroy button 105 to 145 and the
    // remove button 155 to 195, which keeps them apart and inside the right edge at 200.
    return engine::Template::WithTransform<RectTransform>("DestructionRow", [](SceneObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta(Vec2(400, 50));
        root.AddComponent<engine::Image>().SetColor(kRow);
        root.AddComponent<ButtonHover>().moveCameraOnHover = true;
        SceneObject& info = Ui(root, "Info", Vec2(-60, 0), Vec2(260, 40)).object();
        SceneObject& name = Ui(info, "Name", Vec2(0, 0), Vec2(260, 40)).object();
        SceneObject& text = Ui(name, "Text", Vec2(0, 0), Vec2(260, 40)).object();
        auto& label = text.AddComponent<engine::RichText>();
        label.SetWordWrapping(false);
        // The key is left unset, as it depends on the building the row is made for.
        text.AddComponent<Translator>();
        // Neither button gets a listener here; that has to be bound on each row made from the
        // template, once its building is known.
        IconButton(root, "DestroyButton", Vec2(125, 0), Vec2(40, 40), "ui_destroyButton");
        IconButton(root, "RemoveButton", Vec2(175, 0), Vec2(40, 40), "ui_removeButton");
    });
}

// Ten wider and five taller than a row, so a stripe placed behind one shows round its edges.
engine::Template StripeTemplate() {
    return engine::Template::WithTransform<RectTransform>("DestructionStripe", [](SceneObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta(Vec2(410, 55));
        root.AddComponent<engine::Image>().SetColor(kStripe);
    });
}

// Builds the panel's children in the order numbered below. The numbers are child positions, so a
// new child belongs after the last one, or the later positions shift. The references go into the
// Manager at the end, when all the parts exist.
void DestructionInterface(SceneObject& canvas, Manager& m) {
    // Grows upward from the bottom of the screen; its rows stack upward from the content.
    engine::Image& panelImage = Panel(canvas, "DestructionList", Vec2(700, -520), Vec2(430, 114), kPanel);
    auto& panel = static_cast<RectTransform&>(panelImage.transform());
    // With the pivot on the lower edge, a greater height only moves the top. The lower edge stays
    // at -520, which is 20 above the bottom of the screen.
    panel.SetPivot(Vec2(0.5f, 0.0f));
    SceneObject& p = panel.object();

    // 0: the content the rows go in, at the panel's lower left.
    RectTransform& content = Ui(p, "Content", Vec2(207, 33), Vec2(0, 0));
    content.SetAnchors(Vec2(0, 0), Vec2(0, 0));
    content.SetPivot(Vec2(0, 0));
    // Given again after the anchors and pivot have changed, because the same numbers now count
    // from the panel's lower left corner instead of its centre.
    content.SetAnchoredPosition(Vec2(207, 33));
    // 1: the refund section; child 0 holds the label and the two total texts (shadow, total).
    RectTransform& refund = Ui(p, "RefundSection", Vec2(0, -30), Vec2(400, 50));
    // Anchored to the panel's top edge, so the section rides up as the panel grows. It covers 5 to
    // 55 below that edge, and the destroy-all button, anchored the same way, 58 to 102, which fits
    // the starting height of 114.
    refund.SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
    SceneObject& totals = Ui(refund.object(), "Totals", Vec2(0, 0), Vec2(400, 50)).object();
    Translated(totals, "RefundLabel", Vec2(-100, 0), Vec2(200, 40), "ui.destruction.refund");
    // "<sprite=0>" is the coin.
    const auto coins = std::make_shared<engine::TextSpriteSheet>("Coins", std::vector<std::string>{"Money"});
    // Both texts have the same place and size, and the shadow is made first so that the total
    // draws over it. Whoever changes the sum must write it to both.
    for (const char* name : {"TotalShadow", "Total"}) {
        auto& text = Ui(totals, name, Vec2(100, 0), Vec2(200, 40)).object().AddComponent<engine::RichText>();
        text.SetAlignment(engine::TextAlignment::Center);
        text.SetSpriteSheet(coins);
        text.SetText("0 <sprite=0>");
    }
    // 2: destroy all.
    engine::Image& all = Panel(p, "DestroyAllButton", Vec2(0, -80), Vec2(300, 44), kDestructionFrame);
    static_cast<RectTransform&>(all.transform()).SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
    all.object().AddComponent<engine::Button>().onClick.AddPersistentListener(m, "DestroyAllBuildingsInDestructionList");
    Translated(all.object(), "Text", Vec2(0, 0), Vec2(300, 44), "ui.destruction.destroyall");
    // 3: the text shown while nothing is listed.
    engine::RichText& none = Translated(p, "NoSelectText", Vec2(0, 0), Vec2(400, 80), "ui.destruction.empty");
    // Translated turns wrapping off, and this text may need more than one line in its 400 by 80
    // box.
    none.SetWordWrapping(true);
    // 4: the scrollbar, shown past seven rows.
    RectTransform& bar = Ui(p, "Scrollbar", Vec2(-12, 0), Vec2(16, 300));
    bar.SetAnchors(Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f));
    bar.object().AddComponent<engine::Image>().SetColor(kStripe);
    auto& scrollbar = bar.object().AddComponent<engine::Scrollbar>();
    scrollbar.SetDirection(engine::ScrollbarDirection::TopToBottom);
    scrollbar.SetSize(0.25f);
    engine::Image& handle = Panel(bar.object(), "Handle", Vec2(0, 0), Vec2(16, 60), kRow);
    scrollbar.SetHandleRect(static_cast<RectTransform*>(&handle.transform()));
    // Holds a Ref instead of a plain pointer, so a scroll event that arrives after the Manager is
    // gone does nothing.
    scrollbar.onValueChanged.AddListener([self = Ref<Manager>(m)](float v) {
        if (Manager* mm = self.Get()) mm->ScrollDestructionList(v);
    });
    // Starts hidden because a new list has no rows to scroll.
    bar.object().SetActive(false);
    // 5: the three layer toggles, beside the list.
    RectTransform& layers = Ui(p, "LayerSelect", Vec2(-10, 257.55f), Vec2(180, 211.65f));
    layers.SetAnchors(Vec2(0, 0), Vec2(0, 0));
    // The pivot on the right edge, with the anchor at the panel's lower left corner, keeps the box
    // 10 units to the left of the panel however tall the panel gets.
    layers.SetPivot(Vec2(1.0f, 0.5f));
    layers.object().AddComponent<engine::Image>().SetColor(kPanel);
    const char* layerKeys[] = {"ui.destruction.layer.ground", "ui.destruction.layer.floor", "ui.destruction.layer.building"};
    for (int i = 0; i < 3; ++i) {
        // Spaces the toggles 60 apart from the top down: 60 for the ground, 0 for the floor and
        // -60 for the building layer.
        const float y = 60.0f - 60.0f * static_cast<float>(i);
        engine::Button& toggle =
            IconButton(layers.object(), ("LayerToggle" + std::to_string(i)).c_str(), Vec2(-60, y), Vec2(36, 36), "ui_focusBox_1");
        // Passes the loop index as the layer, so the order of layerKeys must match the layer
        // numbers the Manager uses.
        toggle.onClick.AddPersistentListener(m, "SetDestructionLayerCheck", i);
        // Appended in loop order, so a toggle's place in the list equals its layer number as long
        // as the list was empty before.
        m.destructionLayerButtons.emplace_back(toggle.object().GetComponent<engine::Image>());
        Translated(layers.object(), ("LayerLabel" + std::to_string(i)).c_str(), Vec2(25, y), Vec2(120, 36), layerKeys[i]);
    }

    m.destructionListUI = Ref<RectTransform>(panel);
    m.destructionListScrollableUI = Ref<RectTransform>(content);
    m.destructionListRefundSection = Ref<SceneObject>(refund.object());
    m.destructionListDestroyAllButton = Ref<SceneObject>(all.object());
    m.destructionListNoSelectText = Ref<SceneObject>(none.object());
    m.destructionListScrollbar = Ref<engine::Scrollbar>(scrollbar);
    m.destructionListScrollbarOb = Ref<SceneObject>(bar.object());
    // The hover helper gets the same scrollbar as the field above, so both must be changed
    // together if the scrollbar is ever replaced.
    m.hov_destructScrollbar.scrollbar = Ref<engine::Scrollbar>(scrollbar);
    m.destructionListLayerSelect = Ref<RectTransform>(layers);
    m.destructionListTemplate = RowTemplate();
    m.destructionListBackgroundTemplate = StripeTemplate();
    // Hides the whole list, children included. The children's own active flags stay as set above,
    // so only the scrollbar remains hidden when the panel is shown.
    p.SetActive(false);
}

// ---- the sprite atlas loader, answering from the scene's own atlas

void AtlasServices(engine::Scene& scene) {
    SceneObject& ob = scene.CreateObject("AtlasLoadManager");
    auto& loader = ob.AddComponent<AtlasLoadManager>();
    loader.bundleName = kAtlasBundle;
    // Looked up under the same name as the bundle, so the atlas in memory and the packed file
    // stand for the same content.
    loader.spriteAtlas = engine::SpriteRegistry::Global().GetAtlas(kAtlasBundle);
    ob.AddComponent<AtlasHolder>().atlases = engine::SpriteRegistry::Global().atlases();
}

}  // namespace

// Throws at the first clash and names both files; returning normally means that no two records
// share a tile or a translation key root. It changes nothing, so it can be run on any set of
// records, and an empty set passes.
void CheckBuildingContent(std::span<const BuildingData* const> records) {
    std::map<const engine::TileBase*, const BuildingData*> tiles;
    std::map<std::string, const BuildingData*> roots;
    const auto file = [](const BuildingData* b) { return std::string(kBuildings) + "/" + b->name + ".json"; };
    for (const BuildingData* b : records) {
        // Records without a tile skip this test, since they would otherwise all clash on the null
        // pointer. Tiles are compared by address: two records that both lay \"hedge\" hold the one
        // shared object and are caught here.
        if (b->buildingTile) {
            const auto [it, fresh] = tiles.emplace(b->buildingTile.get(), b);
            if (!fresh)
                throw std::runtime_error(file(it->second) + " and " + file(b) + " lay the same tile '" +
                                         b->buildingTile->name() + "'");
        }
        // Compares the derived root, not the building name, because two different names can still
        // come out as the same root and would then show each other's texts.
        const std::string root = Manager::BuildingNameToTranslatorString(b->buildingName);
        // On a clash emplace keeps the earlier entry and returns it, so the message can name the
        // first record as well as the current one.
        const auto [it, fresh] = roots.emplace(root, b);
        if (!fresh) throw std::runtime_error(file(it->second) + " and " + file(b) + " share the key root '" + root + "'");
    }
}

// The records come first, as the market is made from one of them. The canvas is looked up among
// the root objects only, after the market and grid are made, and the three interface steps need
// it.
void BuildBuildings(engine::Scene& scene, const FarmLayout& layout, Manager& m) {
    WireRecords(scene, layout, m);
    BuildGridOverlay(layout, m);
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) throw std::runtime_error("BuildBuildings() : the scene has no Canvas");
    BuildModeInterface(scene, *canvas, m);
    EditLayerInterface(*canvas, m);
    DestructionInterface(*canvas, m);
    AtlasServices(scene);
}
