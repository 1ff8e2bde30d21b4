// Manager: the forest on every cell the player does not own, the main-menu forest, the price and
// frontier of buyable land, buying a cell with the axe, the two world tools, the seed-placement
// refusals and random nearby cells for wandering.
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Box3i.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/Journal.h"
#include "game/interface/PopupController.h"
#include "game/save/SaveManager.h"
#include "game/shared/PlantData.h"

namespace {

// Forest kinds: entries [0, 3) are one near group, [3, 6) the other.
constexpr int kNearGroupSize = 3;
// HandleForestTreeType throws when forestPlants has fewer entries than this, because its near
// branch indexes entries 0 to 5 directly.
constexpr int kForestKindsNeeded = 2 * kNearGroupSize;
// Distances are counted in cells from column 0: up to 10 the odds between the groups are fixed,
// and from 28 on the groups no longer matter.
constexpr float kNearDistance = 10.0f;
constexpr float kFarDistance = 28.0f;
constexpr float kNearThreshold = 0.7f;
// The threshold falls by this much over the far distance (the game's single-precision value).
constexpr float kThresholdFall = 0.19999999f;
// A new forest plant starts with a random share of its growth time in this range; the top stays
// below 1, so the stored growth starts short of the full time.
constexpr float kGrownMin = 0.7f;
constexpr float kGrownMax = 0.99f;
// The price starts at 5 and rises by 1 for every 15 cells bought, so the cap of 100 is reached at
// 1425 cells (1425 / 15 + 5).
constexpr int kPriceBase = 5;
constexpr int kCellsPerPriceStep = 15;
constexpr int kPriceMax = 100;
constexpr const char* kCantPlaceTreeKey = "error.cantplacetree";
constexpr const char* kCantPlaceSeedKey = "error.cantplaceseed";

// Cells are one unit wide and named by their lower corner, so cell (3, -2) gives (3.5, -1.5).
engine::Vec3 CellCentre(engine::Vec2i cell) {
    return engine::Vec3(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0.0f);
}

// The refusal goes through the item pop-up with no item and a count of 0, so the key alone carries
// the message. With no controller in the scene the refusal is silently dropped.
void ShowRefusal(engine::Scene& scene, const char* key) {
    PopupController* popups = PopupController::instance();
    if (!popups) popups = scene.FindFirst<PopupController>(true);
    if (popups) popups->RecieveItem(nullptr, 0, key);
}

}  // namespace

// ---------------------------------------------------------------- planting the forests

void Manager::SetupForest(float delta) {
    if (tileData.empty()) return;
    engine::Transform* holder = mainGameTreeHolder.Get();
    ForEachCell(farmTilemap->cellBounds(), [&](int x, int y) {
        const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(x, y);
        // Locked cells are the unowned ones: PurchaseLand clears the flag, so bought land gets no
        // tree here.
        if (!tile || !tile->locked) return;
        // Only the column counts towards the distance, not the row: cells (-12, 40) and (12, 0)
        // both give 12.
        const float distance = std::fabs(static_cast<float>(x));
        CreateGrownPlant(tile, HandleForestTreeType(distance), CellCentre(tile->tilePos), true, delta, true,
                         holder);
    });
}

void Manager::SetupMenuForest(float delta) {
    const engine::Tilemap& map = *mainMenuTilemap;
    // Records already in the list are kept, and the planting loop below starts at this index, so
    // an earlier record is not planted twice.
    const std::size_t first = menuTreeData.size();
    // Every second painted cell, counted across columns, holds a tree.
    int painted = 0;
    int firstRow = 0;
    int highestRow = INT_MIN;
    ForEachCell(map.cellBounds(), [&](int x, int y) {
        if (!map.HasTile(engine::Vec3i(x, y, 0))) return;
        if (painted == 0) firstRow = y;
        highestRow = std::max(highestRow, y);
        ++painted;
        // The count is raised before this test, so the second, fourth and sixth painted cells get
        // a record; five painted cells give two trees.
        if (painted % 2 != 0) return;
        auto record = std::make_shared<FarmTileData>();
        record->valuesSet = true;
        record->locked = true;
        record->tilePos = engine::Vec2i(x, y);
        menuTreeData.push_back(std::move(record));
    });
    if (menuTreeData.empty()) {
        engine::Log::Error("SetupMenuForest() : the main-menu tilemap has fewer than two painted cells");
        return;
    }
    // Half the list size rounded down: 7 records give index 3. The list is not empty here, so the
    // index is always within it.
    const std::size_t middle =
        static_cast<std::size_t>(std::floor(static_cast<float>(menuTreeData.size()) * 0.5f));
    // The centre takes its column from the middle record and its row from halfway between the
    // first painted row met and the highest one. Floor rounds downwards for negative sums too:
    // rows -3 and 0 give -2.
    treeMenuCenter = engine::Vec3(static_cast<float>(menuTreeData[middle]->tilePos.x),
                                  std::floor(static_cast<float>(highestRow + firstRow) * 0.5f), 0.0f);

    engine::Transform* holder = menuTreeHolder.Get();
    for (std::size_t i = first; i < menuTreeData.size(); ++i) {
        // The shared pointer is copied, so the record stays valid during planting even if the list
        // were to grow and move its elements.
        const std::shared_ptr<FarmTileData> record = menuTreeData[i];
        const PlantData* kind = engine::Random::RandomElement(forestPlants);
        CreateGrownPlant(record, kind, CellCentre(record->tilePos), true, delta, true, holder);
    }
    menuForestSetup = true;
}

// Plants one crop or weed and moves it straight to a late growth stage. Both tile and data must be
// non-null, as they are dereferenced without a check. isPlant picks the matching pair of fields:
// growthAmount with objectRef, or weedGrowth with weedObjectRef.
void Manager::CreateGrownPlant(const std::shared_ptr<FarmTileData>& tile, const PlantData* data,
                               engine::Vec3 placementPos, bool isPlant, float delta, bool isForest,
                               engine::Transform* parentTransform) {
    CreateSeedObject(tile, data, placementPos, isPlant, delta, isForest, parentTransform);
    FarmTileData& cell = *tile;
    PlantSeed(cell.tilePos, tile);
    // Computed in seconds: a kind that needs 200 starts between 140 and 198. It is stored after
    // PlantSeed, so it replaces whatever growth value that call leaves behind.
    const float grown = engine::Random::Range(kGrownMin, kGrownMax) * data->growthTimeInSeconds;
    if (isPlant) {
        cell.growthAmount = grown;
    } else {
        cell.weedGrowth = grown;
    }
    // Assigned whether or not it changed: the tree shows its grown picture (and gets its trunk and
    // shadow) at once.
    bool different = false;
    engine::SpritePtr sprite = SetGrowthSprite(cell, !isPlant, data->producer, different);
    engine::SpriteRenderer& renderer =
        engine::Deref(isPlant ? cell.objectRef.Get() : cell.weedObjectRef.Get(), "the new plant's renderer");
    renderer.SetSprite(std::move(sprite));
}

// Picks a kind by distance: close to column 0 the first group is favoured, and further out the
// odds even out.
const PlantData* Manager::HandleForestTreeType(float distance) {
    if (static_cast<int>(forestPlants.size()) < kForestKindsNeeded)
        throw std::runtime_error(
            "HandleForestTreeType() : the forest needs at least six kinds, the scene has " +
            std::to_string(forestPlants.size()));
    // Drawn before the distance test, so a far tree uses up a random value too; moving it would
    // shift the values that later draws receive.
    const float r = engine::Random::value();
    // Far trees draw from the whole list, including entries past the sixth, which the near branch
    // cannot reach.
    if (distance >= kFarDistance) return engine::Random::RandomElement(forestPlants);
    // At distance 14 the threshold is 0.7 - 0.2 * 14 / 28 = 0.6. It drops from 0.7 to about 0.63
    // just past 10, then falls evenly towards 0.5 at 28.
    const float threshold = distance <= kNearDistance
                                ? kNearThreshold
                                : kNearThreshold - kThresholdFall * distance / kFarDistance;
    const int group = r <= threshold ? 0 : kNearGroupSize;
    return forestPlants[static_cast<std::size_t>(engine::Random::Range(group, group + kNearGroupSize))];
}

// ---------------------------------------------------------------- land

int Manager::GetLandPurchasePrice() const {
    // A negative count (a hand-edited save) reads as none bought, so the price is never below 5.
    const int bought = std::max(0, purchasedTileAmount);
    // Integer division makes the steps: 14 bought cells still give 5, and 15 give 6.
    return std::min(bought / kCellsPerPriceStep + kPriceBase, kPriceMax);
}

// Marks each forest cell that shares an edge with land as purchasable. It only sets the flag and
// does not clear it; PurchaseLand clears it for the cell it sells.
void Manager::CheckPurchasableLand() {
    checkedPurchasable = true;
    const engine::Tilemap& map = *farmTilemap;
    engine::Tilemap* debug = debugTilemap.Get();
    SaveManager* save = SaveManager::instance.Get();
    if (!save) save = scene().FindFirst<SaveManager>(true);
    const engine::TileBase* forest = save ? save->forestTile.get() : forestTile.get();
    // Row by row: the tilemap keeps its cells by rows, and no cell's flag depends on another's.
    const engine::Box3i bounds = map.cellBounds();
    const CellSpan xs = CellSpan::X(bounds);
    const CellSpan ys = CellSpan::Y(bounds);
    for (int y = ys.from; y < ys.to; ++y) {
        for (int x = xs.from; x < xs.to; ++x) {
            const engine::Vec3i cell(x, y, 0);
            // Without a known forest tile every cell takes this branch, so nothing becomes
            // purchasable.
            if (!forest || map.GetTile(cell) != forest) {
                if (debug) debug->SetTile(cell, farm_Unwatered);
                continue;
            }
            // Above, right, below, left.
            const bool touchesLand = CheckSideTilePurchaseable(engine::Vec3i(x, y + 1, 0), forest) ||
                                     CheckSideTilePurchaseable(engine::Vec3i(x + 1, y, 0), forest) ||
                                     CheckSideTilePurchaseable(engine::Vec3i(x, y - 1, 0), forest) ||
                                     CheckSideTilePurchaseable(engine::Vec3i(x - 1, y, 0), forest);
            if (!touchesLand) continue;
            if (const std::shared_ptr<FarmTileData>& record = GetFarmTileAt(x, y)) record->purchasable = true;
        }
    }
}

// An empty cell is not land, so forest at the outer edge of the painted map does not become
// purchasable through that edge.
bool Manager::CheckSideTilePurchaseable(engine::Vec3i currentPos, const engine::TileBase* forest) const {
    const engine::TileBase* tile = farmTilemap->GetTile(currentPos);
    return tile && tile != forest;
}

void Manager::PurchaseLand(bool mouseDown) {
    // 1. A press on the farm closes an open side bar that is not pinned, and buys nothing.
    if (sideBarOpen && !sb_locked) {
        if (mouseDown) {
            CloseOtherMenus("");
            CheckMenu();
        }
        return;
    }
    // The cell is known before anything is charged: the hovered tree's record, else the hovered cell.
    std::shared_ptr<FarmTileData> record;
    // The tree's own record wins over the hovered cell's; a missing renderer, holder or dataRef
    // falls back to hoveredData. Holding a shared pointer keeps the record alive through the
    // harvest below, even if the hover changes.
    if (hoveredData) {
        if (const engine::SpriteRenderer* tree = hoveredData->objectRef.Get()) {
            if (const PlantDataHolder* holder = tree->object().GetComponent<PlantDataHolder>())
                record = holder->dataRef;
        }
        if (!record) record = hoveredData;
    }
    if (!record) {
        engine::Log::Warning("PurchaseLand() : no cell under the pointer");
        return;
    }

    // 2-3.
    const int price = GetLandPurchasePrice();
    // Gold equal to the price is enough: 6 gold buys a cell at 6 and leaves 0.
    if (GoldCurrency() < price) {
        CurrencyLow("PurchaseLand");
        return;
    }
    // The price was read before this count rises, so the fifteenth cell still costs 5 and the
    // sixteenth costs 6.
    purchasedTileAmount = std::max(0, purchasedTileAmount) + 1;
    SetGoldCurrency(GoldCurrency() - price);

    // 4. The tree is cleared whatever its growth: it falls, or drops its items where it stands.
    HarvestPlant(record->tilePos, nullptr, record, true);

    // 5.
    record->purchasable = false;
    record->locked = false;
    overPurchasable = false;
    // This must come before CheckPurchasableLand, which reads the tilemap: the cell counts as land
    // for its four neighbours only once its forest tile is gone.
    farmTilemap->SetTile(engine::Vec3i(record->tilePos.x, record->tilePos.y, 0), farm_Empty);
    buildingToPlace = nullptr;
    placingPergola = false;

    // 6.
    Journal::UpAchievementStat(AchievementStat::tilesExpanded, 1, false);
    CheckTile();
    CheckPurchasableLand();
    engine::Log::Warning("PurchaseLand() : Successfully Purchased Land");
}

// ---------------------------------------------------------------- tools and refusals

void Manager::Enable_AxeTool() {
    // The sickle goes off whichever way the axe is toggled, so this method cannot leave both tools
    // on.
    sickleTool = false;
    axeTool = !axeTool;
    if (buildMode || destructionMode) DisableBuildingMoveOrDestruct();
    if (axeTool && !tutorial_axeExpandDone) Enable_Tutorial_AxeExpand(true);
}

void Manager::DisableAxeNSickle() {
    axeTool = false;
    sickleTool = false;
}

void Manager::Popup_CantPlaceTree() { ShowRefusal(scene(), kCantPlaceTreeKey); }

void Manager::Popup_CantPlaceSeed() { ShowRefusal(scene(), kCantPlaceSeedKey); }

// Moves by 1 to 2 cells on each axis when close, otherwise by 2 to 4, each axis with its own
// random sign. The integer Range leaves out its upper end, hence the + 1.
engine::Vec3i Manager::GetRandomPointInFarmArea(bool close, engine::Vec3i currentPos) {
    const engine::Box3i bounds = debugTilemap->cellBounds();
    const CellSpan xs = CellSpan::X(bounds);
    const CellSpan ys = CellSpan::Y(bounds);
    const int lowest = close ? 1 : 2;
    const int highest = close ? 2 : 4;
    int dx = engine::Random::Range(lowest, highest + 1);
    int dy = engine::Random::Range(lowest, highest + 1);
    if (engine::Random::value() < 0.5f) dx = -dx;
    if (engine::Random::value() < 0.5f) dy = -dy;
    // Clamping can shorten the move: from column 10 with the last column at 11, an offset of 3
    // ends at 11. In a corner both axes can clamp back to the starting cell.
    return engine::Vec3i(xs.Clamp(currentPos.x + dx),
                         ys.Clamp(currentPos.y + dy), close ? currentPos.z : 0);
}
