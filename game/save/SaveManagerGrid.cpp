// SaveManager: the grid stage of a restore. The grid's bounds are chosen, then every cell is
// rebuilt from the per-cell lists (read at the cell's place in the saved box) and from the
// tile and building records of its position: ownership, harvest marks, the four tile layers,
// water, the crop and the weed, and the building with its production state. Every part of a
// cell has its own guard, so one bad entry costs that part only.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Tilemap.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/production/Beehive.h"
#include "game/production/AutoSeeder.h"
#include "game/production/RecipeMachine.h"
#include "game/production/TreeTapController.h"
#include "game/save/SaveManager.h"
#include "game/shared/BuildingData.h"
#include "game/shared/PlantData.h"

using engine::Log;
using R = SaveRecords;

namespace {

// Fixed places in the tile index table.
constexpr int kDrySoil = 0;
// Shares its layer data with dry soil: RestoreTiles looks both up by the dry tile.
constexpr int kWateredSoil = 1;
constexpr int kWater = 10;
constexpr int kWaterUnder = 13;
// The module named in the parts' warnings.
constexpr const char* kSource = "SaveManager";

// For data a record can carry in two forms. The list wins when it has entries; an absent or empty
// one falls back to the array, so an empty list beside an array of 400 gives the array. The result
// is a reference into the record, which must outlive it.
template <class T>
const std::vector<T>& ListOrArray(const R::List<T>& list, const R::List<T>& array) {
    // A static, so that a reference can still be returned when there is no data.
    static const std::vector<T> none;
    if (list && !list->empty()) return *list;
    return array ? *array : none;
}

// The same for data with a single form: absent reads as empty, and the caller needs no null test.
template <class T>
const std::vector<T>& ListOf(const R::List<T>& list) {
    static const std::vector<T> none;
    return list ? *list : none;
}

// One part of a cell: a failure is a warning, and the cell goes on.
template <class F>
void Part(const char* text, F&& fn) {
    // Whatever fn changed before it threw stays in the cell; nothing is rolled back. Exceptions
    // not derived from std::exception pass through.
    try {
        std::forward<F>(fn)();
    } catch (const std::exception& e) {
        Log::Warning("{0}({1}){2}", text, kSource, e.what());
    }
}

std::int64_t Key(int x, int y) {
    // x fills the upper 32 bits and y the lower. Without the unsigned cast a negative y would
    // spread its sign bits over x. Cell (1, -1) gives 0x1FFFFFFFF.
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
}

// Records by cell, the first of a position winning as a search from the front would: one map
// per load instead of a search per cell.
template <class T>
std::unordered_map<std::int64_t, const T*> ByPosition(const std::vector<T>& records) {
    std::unordered_map<std::int64_t, const T*> map;
    map.reserve(records.size());
    // The map points into records, so that vector must neither change nor go away while the map is
    // used.
    for (const T& r : records) map.try_emplace(Key(r.tilePos.x, r.tilePos.y), &r);
    return map;
}

template <class T>
const T* AtCell(const std::unordered_map<std::int64_t, const T*>& map, int x, int y) {
    const auto it = map.find(Key(x, y));
    return it == map.end() ? nullptr : it->second;
}

// The entry of a per-cell list at index, or 0 where the list is shorter.
std::int32_t PerCell(const std::vector<std::int32_t>& list, std::int64_t index) {
    // The 0 for a missing entry reads as "not filled" in filled_ and as "no crop" in crops_.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : 0;
}

// A span of the box on one axis, lower bound included, whatever the sign of its size.
struct Span {
    std::int64_t from = 0;
    std::int64_t to = 0;
    static Span Of(std::int32_t position, std::int32_t size) {
        // Widened before adding, so a position near the 32-bit limit cannot overflow. Position 5
        // with size -3 gives the span from 2 to 5, holding 2, 3 and 4.
        const std::int64_t a = position, b = static_cast<std::int64_t>(position) + size;
        return {std::min(a, b), std::max(a, b)};
    }
    // A span of size 0 holds nothing.
    bool Holds(std::int64_t v) const { return v >= from && v < to; }
    std::int64_t Length() const { return to - from; }
};

void Draw(engine::Tilemap& map, int x, int y, const std::shared_ptr<engine::TileBase>& tile) {
    const engine::Vec3i cell(x, y, 0);
    map.SetTile(cell, tile);
    // Left free, as a placed tile is, so it can hop and tint later.
    map.SetTileFlags(cell, engine::TileFlags::None);
}

// One restore of the grid. The constructor takes the record's lists, indexes the tile and building
// records by cell, chooses the bounds and has the manager make its grid; Run then fills that grid
// cell by cell. It keeps references into the record, so it must not outlive it.
class GridRestore {
public:
    GridRestore(SaveManager& save, Manager& m, const R::SaveObject& record, float delta)
        : save_(save),
          m_(m),
          delta_(delta),
          marked_(ListOf(record.saveMarkedTiles)),
          regrowths_(ListOf(record.saveRegrowthDataTiles)),
          produced_(ListOf(record.saveProducerCountTiles)),
          filled_(ListOrArray(record.saveFilledTilesList, record.saveFilledTiles)),
          crops_(ListOrArray(record.saveCropTilesList, record.saveCropTiles)),
          fertilizer_(ListOf(record.saveFertilizerInfo)),
          plants_(ListOrArray(record.savePlantDatasList, record.savePlantDatas)),
          buildingRecords_(ListOrArray(record.saveBuildingInfoDatasList, record.saveBuildingInfoDatas)),
          tileAt_(ByPosition(ListOrArray(record.saveTileDatasList, record.saveTileDatas))),
          buildingAt_(ByPosition(buildingRecords_)),
          savedX_(Span::Of(record.saveCurrentBounds.position.x, record.saveCurrentBounds.size.x)),
          savedY_(Span::Of(record.saveCurrentBounds.position.y, record.saveCurrentBounds.size.y)),
          savedZ_(Span::Of(record.saveCurrentBounds.position.z, record.saveCurrentBounds.size.z)) {
        // Buildings without a tile are left out, and the first one to claim a tile keeps it. The
        // key is the tile's address, so a lookup succeeds only with the same tile object, not with
        // an equal one.
        for (const BuildingData* b : engine::Content::Shared().LoadAll<BuildingData>("Buildings"))
            if (b->buildingTile) buildingOfTile_.try_emplace(b->buildingTile.get(), b);
        ChooseBounds(record);
    }

    void Run() {
        for (std::int64_t x = gridX_.from; x < gridX_.to; ++x)
            for (std::int64_t y = gridY_.from; y < gridY_.to; ++y) {
                // Guarded per cell, so a failure outside the inner guards loses this cell and the
                // loop goes on. RestoreGrid fills the gap afterwards.
                engine::GuardSrc("Load() : Error Loading Tile data; (source:{0}) {1}",
                                 [&] { RestoreCell(static_cast<int>(x), static_cast<int>(y)); });
            }
    }

private:
    // The saved box when it holds the tilemap's bounds, else the tilemap's bounds.
    void ChooseBounds(const R::SaveObject& record) {
        const engine::Box3i c = engine::Deref(m_.farmTilemap.Get(), "the farm tilemap").cellBounds();
        const Span cx = Span::Of(c.position.x, c.size.x), cy = Span::Of(c.position.y, c.size.y);
        gridX_ = cx;
        gridY_ = cy;
        if (record.hasSavedBounds) {
            // An axis running from 0 to 0 counts as not saved. A box from -5 to 0 is still a saved
            // one.
            const bool xSet = savedX_.from != 0 || savedX_.to != 0;
            const bool ySet = savedY_.from != 0 || savedY_.to != 0;
            // The saved box may be larger than the tilemap's but must not cut it. Against a
            // tilemap from -20 to 20, a saved -30 to 30 is taken, while -30 to 10 is refused
            // because cells 10 to 19 would be lost.
            const bool holds = savedX_.from <= cx.from && savedY_.from <= cy.from && savedX_.to >= cx.to &&
                               savedY_.to >= cy.to;
            if (xSet && ySet && holds) {
                // The product cannot overflow: a length is at most 2^31, so two of them stay
                // within 64 bits. A farm of exactly the limit is accepted.
                if (savedX_.Length() * savedY_.Length() > engine::Tilemap::kMaxStorageCells) {
                    Log::Error("Load() : the saved farm of {0} x {1} cells is larger than a farm can be; the farm's "
                               "own bounds are used",
                               savedX_.Length(), savedY_.Length());
                } else {
                    gridX_ = savedX_;
                    gridY_ = savedY_;
                }
            }
        }
        // The grid has to exist at its final size before Run stores cells in it.
        m_.MakeGrid(static_cast<int>(gridX_.from), static_cast<int>(gridY_.from), static_cast<int>(gridX_.Length()),
                    static_cast<int>(gridY_.Length()));
    }

    // The cell's place in the saved box's per-cell lists; -1 outside it.
    std::int64_t IndexOf(int x, int y) const {
        // The lists describe the plane at z 0, so a saved box whose z span does not hold 0 gives
        // no index, and every cell is then restored as bare ground.
        if (!savedX_.Holds(x) || !savedY_.Holds(y) || !savedZ_.Holds(0)) return -1;
        // The lists run column by column, y fastest. In a box starting at (-10, -5) with 20 by 30
        // cells, cell (-8, 1) is at 2 * 30 + 6 = 66.
        return (x - savedX_.from) * savedY_.Length() + (y - savedY_.from);
    }

    std::shared_ptr<Manager::BuildingRefInTile> LayerOf(const std::shared_ptr<engine::TileBase>& tile) const {
        const auto it = buildingOfTile_.find(tile.get());
        if (it == buildingOfTile_.end()) {
            // Logged and answered with null, not thrown: the callers have already drawn the tile,
            // which stays, and only the layer's data is missing.
            Log::Error("Missing Building Data for tile of name: {0}", tile ? tile->name() : std::string());
            return nullptr;
        }
        return Manager::MakeBuildingRefInTile(it->second);
    }

    const std::shared_ptr<engine::TileBase>& TableTile(int index) const { return engine::At(save_.allTiles, index); }

    void RestoreCell(int x, int y) {
        auto cell = std::make_shared<Manager::FarmTileData>();
        Manager::FarmTileData& c = *cell;
        c.valuesSet = true;
        // The starting value. Bare ground may clear it and a tile record replaces it; a filled
        // cell without a tile record stays locked.
        c.locked = true;
        c.tilePos = engine::Vec2i(x, y);
        const std::int64_t index = IndexOf(x, y);

        if (index >= 0) {
            Part("Issue with marked tile loading, ", [&] {
                // A list shorter than the box leaves the cell's default, here and in the next two
                // parts.
                if (static_cast<std::size_t>(index) < marked_.size()) c.isMarkedForHarvest = marked_[index] == 1;
            });
            Part("Issue with regrowth tile loading, ", [&] {
                // For a cell with a plant, RestoreCrop later replaces this and producedXTimes with
                // the plant record's own values.
                if (static_cast<std::size_t>(index) < regrowths_.size()) c.regrowthsLeft = regrowths_[index];
            });
            Part("Issue with produceXTime tile loading, ", [&] {
                if (static_cast<std::size_t>(index) < produced_.size()) c.producedXTimes = produced_[index];
            });
        }

        // A cell outside the saved box has no entry to read and is treated like one saved as
        // unfilled.
        if (index < 0 || PerCell(filled_, index) != 1) {
            // Bare ground: owned unless its tile is the forest's.
            const engine::TileBase* shown = m_.farmTilemap->GetTile(engine::Vec3i(x, y, 0));
            // With no forest tile set in the scene data, nothing can count as forest and the cell
            // is unlocked.
            if (!save_.forestTile || shown != save_.forestTile.get()) c.locked = false;
        } else {
            if (const R::SaveTileInfo* tile = AtCell(tileAt_, x, y)) RestoreTiles(cell, *tile, index);
            // Must come before the building: RestoreProduction reads wasFullGrown, which is set
            // here.
            RestoreCrop(cell, index);
            RestoreBuilding(cell);
        }
        // Stored at the end, when the parts have had their turn; a throw on the way skips this
        // line.
        m_.SetFarmTileAt(x, y, std::move(cell));
    }

    void RestoreTiles(const std::shared_ptr<Manager::FarmTileData>& cell, const R::SaveTileInfo& r, std::int64_t index) {
        Manager::FarmTileData& c = *cell;
        const int x = c.tilePos.x, y = c.tilePos.y;
        c.locked = r.locked;
        Part("Issue with fertilizer tile loading, ", [&] {
            if (fertilizer_.empty()) return;
            const R::SaveFertilizerInfo& f = engine::At(fertilizer_, static_cast<std::ptrdiff_t>(index));
            // The list is read by place, and the entry's own position confirms it. A list laid out
            // for another box would otherwise put fertiliser on the wrong cells.
            if (f.tilePos != c.tilePos)
                throw std::runtime_error(engine::Format("the fertiliser entry is for cell ({0}, {1}), not ({2}, {3})",
                                                        f.tilePos.x, f.tilePos.y, c.tilePos.x, c.tilePos.y));
            // Left before the search, so that the error after the loop is kept for a kind that no
            // holder has.
            if (f.type == static_cast<std::int32_t>(FertilizerType::none)) return;
            for (const SaveManager::FertilizerHolder& holder : save_.fertilizerHolders) {
                if (static_cast<std::int32_t>(holder.fertilizerType) != f.type) continue;
                c.fertilizerData = Manager::MakeBuildingRefInTile(holder.dataRef);
                c.isFertilized = true;
                c.fertilizerUseCount = f.fertilizerUseCount;
                Draw(engine::Deref(m_.fertilizerTilemap.Get(), "the fertiliser tilemap"), x, y, holder.fertilizerTile);
                return;
            }
            Log::Error("Searched for a Non-Empty fertilizer tile, and Didn't Find It!");
        });
        Part("Issue with farm tile loading, ", [&] {
            // A negative index means the layer has no tile here; the floor and building parts use
            // the same rule.
            if (r.fa_I < 0) return;
            const std::shared_ptr<engine::TileBase>& t = TableTile(r.fa_I);
            // Index 1 sets both isWatered and isDirt, index 0 sets isDirt alone.
            if (r.fa_I == kWateredSoil) c.isWatered = true;
            if (r.fa_I == kDrySoil || r.fa_I == kWateredSoil) c.isDirt = true;
            // The size test is for the tile under the water, read from the table further down, so
            // at least 14 entries are needed. With a shorter table the cell only gets its tile
            // drawn.
            if (r.fa_I == kWater && save_.allTiles.size() > kWaterUnder) {
                const BuildingData* water = nullptr;
                for (const BuildingData* b : engine::Content::Shared().LoadAll<BuildingData>("Buildings")) {
                    if (b->isTile && b->buildingTile == t) {
                        water = b;
                        break;
                    }
                }
                if (water) {
                    // A building record for the water tile lets the manager do the placement;
                    // without one, the branch below sets the flag and draws the lower tile
                    // directly.
                    m_.FullBuildingPlacement(cell, water, true, false, false, true);
                } else {
                    c.isWaterTile = true;
                    Draw(engine::Deref(m_.waterTilemap.Get(), "the water tilemap"), x, y, TableTile(kWaterUnder));
                }
            }
            // Drawn after the water step, so the farm tilemap ends up with the saved tile
            // whichever branch ran.
            Draw(*m_.farmTilemap, x, y, t);
            // Watered soil takes the dry tile's data; its own tile is not looked up.
            if (r.fa_I == kDrySoil || r.fa_I == kWateredSoil) c.farmData = LayerOf(TableTile(kDrySoil));
        });
        Part("Issue with floor tile loading, ", [&] {
            if (r.fl_I < 0) return;
            const std::shared_ptr<engine::TileBase>& t = TableTile(r.fl_I);
            // A floor marks the cell as detailed but leaves isOccupied alone; the building part
            // sets both.
            c.isDetailed = true;
            Draw(engine::Deref(m_.flooringTilemap.Get(), "the flooring tilemap"), x, y, t);
            c.floorData = LayerOf(t);
        });
        Part("Issue with building tile loading, ", [&] {
            if (r.bu_I < 0) return;
            const std::shared_ptr<engine::TileBase>& t = TableTile(r.bu_I);
            c.isOccupied = true;
            c.isDetailed = true;
            Draw(engine::Deref(m_.buildingTilemap.Get(), "the building tilemap"), x, y, t);
            c.buildingData = LayerOf(t);
        });
        // Set outside the guards and after them, so the saved amounts stand even if a layer
        // failed, and replace anything the water placement may have left.
        c.waterAmount = r.wa_A;
        c.waterEvaporationTime = r.wa_E;
    }

    void RestoreCrop(const std::shared_ptr<Manager::FarmTileData>& cell, std::int64_t index) {
        Manager::FarmTileData& c = *cell;
        Part("Issue with crop loading, ", [&] {
            const std::int32_t number = PerCell(crops_, index);
            if (number == 0) return;
            // The numbers count from 1, with 0 meaning no crop: a 3 in the list is plants_[2].
            const R::SavePlantInfo& p = engine::At(plants_, static_cast<std::ptrdiff_t>(number) - 1);
            // The middle of the cell: (4, -2) gives (4.5, -1.5).
            const engine::Vec3 centre(c.tilePos.x + 0.5f, c.tilePos.y + 0.5f, 0.0f);
            engine::Content& content = engine::Content::Shared();
            // One record can hold a plant, a weed or both. An unknown plant throws out of the
            // whole part, so the weed and the shake values below are skipped too.
            if (p.p_Name && !p.p_Name->empty()) {
                const PlantData* plant = content.Find<PlantData>("Plants", *p.p_Name);
                if (!plant) throw std::runtime_error("there is no plant " + *p.p_Name);
                m_.CreateSeedObject(cell, plant, centre, true, delta_, false, nullptr);
                // The saved state is written after the object is made, so it stands whatever the
                // creation put into these fields.
                c.cropData = plant;
                c.isPlanted = p.plntd;
                c.regrowthsLeft = p.regrowths;
                c.producedXTimes = p.produces;
                // Measured against the plant's growth time: 90 of 120 seconds is 0.75 and not
                // grown, 120 is 1 and grown.
                c.growthAmount = p.p_G;
                c.produceTime = p.p_T;
                // A plant without a growth time is grown at once, never a division by 0.
                c.wasFullGrown = plant->growthTimeInSeconds > 0.0f ? p.p_G / plant->growthTimeInSeconds >= 1.0f : true;
                if (p.plntd) m_.PlantSeed(c.tilePos, cell);
                // SetGrowthSprite takes it as an argument; its value is not read here. The sprite
                // is chosen last because the call is given the cell with its restored growth.
                bool changed = false;
                if (engine::SpriteRenderer* r = c.objectRef.Get())
                    r->SetSprite(m_.SetGrowthSprite(c, false, plant->producer, changed));
            }
            if (p.w_Name && !p.w_Name->empty()) {
                const PlantData* weed = content.Find<PlantData>("Weeds", *p.w_Name);
                if (!weed) throw std::runtime_error("there is no weed " + *p.w_Name);
                m_.CreateSeedObject(cell, weed, centre, false, delta_, false, nullptr);
                c.weedData = weed;
                c.isWeed = true;
                // The weed has its own growth and object, so it does not disturb the plant's
                // values on the same cell.
                c.weedGrowth = p.w_G;
                bool changed = false;
                if (engine::SpriteRenderer* r = c.weedObjectRef.Get())
                    r->SetSprite(m_.SetGrowthSprite(c, true, false, changed));
            }
            c.timeSinceWeedCheck = p.w_T;
            // A saved value of 0 or less becomes 1, while 0.4 stays 0.4; the weed's follows the
            // same rule.
            c.p_shakeAmount = p.p_S > 0.0f ? p.p_S : 1.0f;
            c.w_shakeAmount = p.w_S > 0.0f ? p.w_S : 1.0f;
        });
    }

    void RestoreBuilding(const std::shared_ptr<Manager::FarmTileData>& cell) {
        Manager::FarmTileData& c = *cell;
        engine::GuardSrc("Issue with building internals loading; (source:{0}) {1}", [&] {
            if (buildingRecords_.empty()) return;
            // Goes by the building records alone: a cell whose building tile failed to load still
            // gets its building.
            const R::SaveBuildingInfo* b = AtCell(buildingAt_, c.tilePos.x, c.tilePos.y);
            if (!b) return;
            // Set before CreateBuilding, which is handed this cell.
            c.isHung = b->isHung;
            const BuildingData* data =
                b->b_Name ? engine::Content::Shared().Find<BuildingData>("Buildings", *b->b_Name) : nullptr;
            // A record without a name ends here as well, with an empty name in the message. The
            // surrounding guard keeps the failure to this building.
            if (!data) throw std::runtime_error("there is no building " + b->b_Name.value_or(std::string()));
            engine::SceneObject* ob = m_.CreateBuilding(cell, data);
            if (!ob) return;
            RestoreProduction(c, *b, *data, *ob);
        });
    }

    // The production state of each kind; the honey comes with the beehive.
    static void RestoreProduction(const Manager::FarmTileData& c, const R::SaveBuildingInfo& b, const BuildingData& data,
                                  engine::SceneObject& ob) {
        BuildingRef* ref = ob.GetComponent<BuildingRef>();
        // The tap is recognised by its data, the other kinds by the component on the object. Each
        // branch returns, so the order decides if an object had several of these components.
        if (data.specialBuildingType == SpecialBuildingType::TreeTap) {
            if (TreeTapController* tap = ob.GetComponent<TreeTapController>()) {
                tap->timer = b.special_FillTimer;
                tap->SetFilled(b.special_Filled);
                // On a fully grown tree the tap does not wait, whatever was saved. This relies on
                // RestoreCrop having run for the cell.
                tap->SetWaitingForTree(c.wasFullGrown ? false : b.special_tapWaitingForTree, true);
            }
            return;
        }
        if (RecipeMachine* machine = ob.GetComponent<RecipeMachine>()) {
            if (ref) ref->productionStartTime = b.special_BuildRefStartTime;
            machine->RestoreFrom(b);
            return;
        }
        if (AutoSeeder* drone = ob.GetComponent<AutoSeeder>()) {
            // Before the drone's start, which chooses its stack.
            const std::string id = b.internalItemID.value_or(std::string());
            // An absent or empty id leaves the seeder without a seed.
            drone->seedToPlant = id.empty() ? nullptr : engine::Content::Shared().FindById<Item>("Items", id);
            drone->paused = b.autoSeederPaused;
            return;
        }
        if (Beehive* hive = ob.GetComponent<Beehive>()) {
            hive->lvl = b.special_Lvl;
            hive->boostNearbyPlants = b.special_BoostPlantTimer;
            hive->honeyFramesActive = b.special_HoneyFramesActive;
            hive->pollenTypes = b.special_StoredPollen.value_or(std::vector<Beehive::Pollen>{});
            for (const R::Text& id : b.special_itemsWaitingForHarvest.value_or(std::vector<R::Text>{})) {
                const Item* item = engine::Content::Shared().FindById<Item>("Items", id.value_or(std::string()));
                // An unknown id costs that one honey; the rest of the list is still spawned.
                if (!item) engine::Log::Warning("Load() : the beehive's waiting honey " + id.value_or(std::string()) + " is no item");
                else hive->SpawnAHoney(-1, item);
            }
            std::vector<Beehive::HoneyFrame>& frames = hive->CurrentFrames();
            const auto saved = b.special_SavedHoneyFrameData.value_or(std::vector<R::SaveHoneyFrameData>{});
            // Stops at the shorter of the two: five saved frames in a hive of three restore the
            // first three, and three saved in a hive of five leave the last two as they are.
            for (std::size_t i = 0; i < saved.size() && i < frames.size(); ++i) {
                frames[i].currentlyInUse = saved[i].currentlyInUse;
                frames[i].honeyProgress = saved[i].progress;
                // The fallback when no template has the saved pollen type: the first template, or
                // -1 when there are none.
                frames[i].honeyToProduce = hive->honeyTemplates.empty() ? -1 : 0;
                // The first template of the saved type wins. The template's place is looked up
                // anew because the record stores the type, not the index.
                for (std::size_t t = 0; t < hive->honeyTemplates.size(); ++t)
                    if (static_cast<std::int32_t>(hive->honeyTemplates[t].type) == saved[i].pollenType) {
                        frames[i].honeyToProduce = static_cast<int>(t);
                        break;
                    }
            }
            if (ref) ref->productionStartTime = b.special_BuildRefStartTime;
            // Called last, once the hive's level, frames and start time are in place.
            hive->ExternalStart();
        }
    }

    SaveManager& save_;
    Manager& m_;
    float delta_;
    // This and the references after it point into the record, or at a shared empty vector where
    // the record has no data.
    const std::vector<std::int32_t>& marked_;
    const std::vector<std::int32_t>& regrowths_;
    const std::vector<std::int32_t>& produced_;
    const std::vector<std::int32_t>& filled_;
    const std::vector<std::int32_t>& crops_;
    const std::vector<R::SaveFertilizerInfo>& fertilizer_;
    const std::vector<R::SavePlantInfo>& plants_;
    const std::vector<R::SaveBuildingInfo>& buildingRecords_;
    std::unordered_map<std::int64_t, const R::SaveTileInfo*> tileAt_;
    // Must stay declared after buildingRecords_: members are initialised in declaration order, and
    // this one is built from it.
    std::unordered_map<std::int64_t, const R::SaveBuildingInfo*> buildingAt_;
    std::unordered_map<const engine::TileBase*, const BuildingData*> buildingOfTile_;
    // Kept apart from the grid's spans: the per-cell lists are laid out by the saved box even when
    // the grid takes the tilemap's bounds.
    Span savedX_, savedY_, savedZ_;
    Span gridX_, gridY_;
};

}  // namespace

void SaveManager::RestoreGrid(Manager& manager, const SaveObject& record, float delta) {
    // The restore object is a temporary that ends with this statement, so its references into
    // record do not outlast the call.
    GridRestore(*this, manager, record, delta).Run();
    // A cell whose restore failed as a whole gets the bare record its tiles show, so the farm
    // has no hole in it that the next save would write as nothing.
    manager.SetTiles();
    manager.farmAreaStale = true;
}
