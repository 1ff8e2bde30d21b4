/*
 * Turns each save record into a MessagePack array and back. A Layout table lists a record's
 * members in array order, and Codec walks that table, choosing a Write or Read overload by the
 * type of each member; lists and nested records recurse through the same overloads. EncodeRecord
 * and DecodeRecord wrap this walk with a writer or a reader, and the instantiations at the end
 * make them usable for the record types named there. As the bytes hold no member names, the order
 * of a table is what ties a value to its member.
 */
#include "game/save/SaveSerializer.h"

#include <cstddef>
#include <tuple>
#include <utility>

#include "game/save/MessagePackReader.h"
#include "game/save/MessagePackWriter.h"

namespace {

using R = SaveRecords;

// Descriptor tables: the fields of each record in key order. Element i of the record's array
// is the i-th entry, so these tables are the file format.
template <class T>
struct Layout;

template <>
struct Layout<R::SaveTileInfo> {
    using T = R::SaveTileInfo;
    // tilePos is element 0 and locked element 6, so a tile is written as an array of 7. A new
    // member belongs at the end: placed before locked, it would take element 6 of files already
    // written, and locked would look for its value in element 7.
    static constexpr auto fields = std::tuple{&T::tilePos, &T::fa_I, &T::fl_I, &T::bu_I, &T::wa_E, &T::wa_A, &T::locked};
};

template <>
struct Layout<R::SavePlantInfo> {
    using T = R::SavePlantInfo;
    // The order here is what counts, not the order in which the struct declares its members. The
    // two may differ without harm, because the table holds pointers to members and not offsets
    // counted from the struct.
    static constexpr auto fields = std::tuple{&T::p_Name, &T::plntd, &T::p_G, &T::p_T, &T::p_S, &T::w_Name,
                                              &T::w_G, &T::w_T, &T::w_S, &T::regrowths, &T::produces};
};

template <>
struct Layout<R::SaveFertilizerInfo> {
    using T = R::SaveFertilizerInfo;
    static constexpr auto fields = std::tuple{&T::tilePos, &T::type, &T::fertilizerUseCount};
};

template <>
struct Layout<R::SaveHoneyFrameData> {
    using T = R::SaveHoneyFrameData;
    static constexpr auto fields = std::tuple{&T::progress, &T::currentlyInUse, &T::pollenType};
};

template <>
struct Layout<Beehive::Pollen> {
    using T = Beehive::Pollen;
    // This record type is declared outside SaveRecords. Having a table is all that makes it a
    // record for Codec, so it is written and read just like the nested ones.
    static constexpr auto fields = std::tuple{&T::type, &T::pollenCount};
};

template <>
struct Layout<R::SaveBuildingInfo> {
    using T = R::SaveBuildingInfo;
    // The numbers are array positions and must stay as they are, even where related members end up
    // apart. The assertion on 29 entries catches a forgotten or extra one but not two that changed
    // places: swapped entries of the same type would read back without an error, each into the
    // other's member.
    static constexpr auto fields = std::tuple{
        &T::tilePos,                            // 0
        &T::b_Name,                             // 1
        &T::isHung,                             // 2
        &T::isProducing,                        // 3
        &T::p_ST,                               // 4
        &T::specialBuildingType,                // 5
        &T::special_FillTimer,                  // 6
        &T::special_Filled,                     // 7
        &T::special_KegLockedForProduction,     // 8
        &T::special_ItemSelected,               // 9
        &T::special_PlayerSetProduceCount,      // 10
        &T::special_RemainingProduceCount,      // 11
        &T::special_WasProducing,               // 12
        &T::special_TargetFillTime,             // 13
        &T::special_BuildRefStartTime,          // 14
        &T::special_Lvl,                        // 15
        &T::special_BoostPlantTimer,            // 16
        &T::special_HoneyFramesActive,          // 17
        &T::special_itemsWaitingForHarvest,     // 18
        &T::special_StoredPollen,               // 19
        &T::special_SavedHoneyFrameData,        // 20
        &T::internalItemID,                     // 21
        &T::special_ItemProducing,              // 22
        &T::autoSeederSeedIndex,                // 23
        &T::autoSeederPaused,                   // 24
        &T::special_lockedItemHoldingRecipe,    // 25
        &T::special_producingItemHoldingRecipe, // 26
        &T::special_wassupplied,                // 27
        &T::special_tapWaitingForTree,          // 28
    };
};

template <>
struct Layout<R::SaveLittleGuyInfo> {
    using T = R::SaveLittleGuyInfo;
    static constexpr auto fields =
        std::tuple{&T::guyName, &T::type,        &T::pos,         &T::f_W,    &T::f_P,    &T::f_C,    &T::f_H,
                   &T::hasHat,  &T::hatID,       &T::lu_SpdUpLvl, &T::lu_CryUpLvl, &T::expVal, &T::CurLvl, &T::UsedLvl};
};

template <>
struct Layout<R::SaveAnimalInfo> {
    using T = R::SaveAnimalInfo;
    static constexpr auto fields = std::tuple{&T::animalName, &T::id, &T::pos, &T::growth, &T::hunger};
};

template <>
struct Layout<R::SaveDeliveryInfo> {
    using T = R::SaveDeliveryInfo;
    static constexpr auto fields = std::tuple{&T::deliveryTimeRemaining, &T::animalIndex};
};

template <>
struct Layout<R::SaveInventoryInfo> {
    using T = R::SaveInventoryInfo;
    static constexpr auto fields = std::tuple{&T::id, &T::amount};
};

template <>
struct Layout<R::SaveCarryItems> {
    using T = R::SaveCarryItems;
    static constexpr auto fields = std::tuple{&T::id, &T::pos};
};

template <>
struct Layout<R::SaveShopInteractedWith> {
    using T = R::SaveShopInteractedWith;
    static constexpr auto fields = std::tuple{&T::id, &T::item};
};

template <>
struct Layout<R::SaveAchievementsInfo> {
    using T = R::SaveAchievementsInfo;
    static constexpr auto fields = std::tuple{&T::ID, &T::unlocked, &T::finished};
};

template <>
struct Layout<R::AchieveStat> {
    using T = R::AchieveStat;
    static constexpr auto fields = std::tuple{&T::statToTrack, &T::currentStat};
};

template <>
struct Layout<R::PondObDetails> {
    using T = R::PondObDetails;
    static constexpr auto fields = std::tuple{&T::obID, &T::obPlacement};
};

template <>
struct Layout<R::InternalPondObject> {
    using T = R::InternalPondObject;
    static constexpr auto fields = std::tuple{&T::tilePos, &T::obDetails};
};

template <>
struct Layout<R::SavePondObjects> {
    using T = R::SavePondObjects;
    // One entry still makes an array of one element, so the field's own value sits one level
    // inside the record's array. Writing the field without that outer array would change the
    // format.
    static constexpr auto fields = std::tuple{&T::pondObjects};
};

template <>
struct Layout<R::SaveObject> {
    using T = R::SaveObject;
    // Positions 0 to 105 of the top-level array. New members go after 105: an array of 102
    // elements, for example, fills positions 0 to 101 and leaves 102 to 105 at the defaults of
    // SaveObject. Removing an entry would shift each later one down by a position, so existing
    // files would be read into the wrong members.
    static constexpr auto fields = std::tuple{
        &T::saveShowListTutorial,               // 0
        &T::saveRightClickTutorial,             // 1
        &T::savedFPS,                           // 2
        &T::saveVsync,                          // 3
        &T::saveFPSIndex,                       // 4
        &T::saveSeedTutorialPart1,              // 5
        &T::saveSeedTutorialPart2,              // 6
        &T::saveWindowed,                       // 7
        &T::saveFullscreen,                     // 8
        &T::saveTopMost,                        // 9
        &T::saveWindowPos,                      // 10
        &T::savePreviousStripType,              // 11
        &T::saveWindowSize,                     // 12
        &T::saveInteractedWithFellaCreator,     // 13
        &T::saveStartedFellaCreatorProduction,  // 14
        &T::saveSeedIndex,                      // 15
        &T::saveMuteMasterOnUnfocus,            // 16
        &T::saveMuteMusicOnUnfocus,             // 17
        &T::saveMuteSFXOnUnfocus,               // 18
        &T::saveMuteWeatherOnUnfocus,           // 19
        &T::saveAlreadyInteractedWithEgg,       // 20
        &T::earlyPopupHasBeenSeen,              // 21
        &T::saveFarmNameTouched,                // 22
        &T::playerSetFarmName,                  // 23
        &T::savePlayTime,                       // 24
        &T::saveWindowStripType,                // 25
        &T::saveCurrentProgressLvl,             // 26
        &T::saveTutorialsComplete,              // 27
        &T::saveGoldAmount,                     // 28
        &T::saveFilledTiles,                    // 29
        &T::saveCropTiles,                      // 30
        &T::savePlantDatas,                     // 31
        &T::saveTileDatas,                      // 32
        &T::saveBuildingInfoDatas,              // 33
        &T::saveLittleGuys,                     // 34
        &T::saveInventoryInfo,                  // 35
        &T::saveCarryItems,                     // 36
        &T::saveShopInteracteds,                // 37
        &T::saveMasterVol,                      // 38
        &T::saveMusicVol,                       // 39
        &T::saveSFXVol,                         // 40
        &T::saveWeatherVol,                     // 41
        &T::savePurchasedTileAmount,            // 42
        &T::saveAnchorPos,                      // 43
        &T::saveWidth,                          // 44
        &T::saveHeight,                         // 45
        &T::saveSellAmount,                     // 46
        &T::saveBuyAmount,                      // 47
        &T::saveTutorialsCompleteList,          // 48
        &T::saveFilledTilesList,                // 49
        &T::saveCropTilesList,                  // 50
        &T::savePlantDatasList,                 // 51
        &T::saveTileDatasList,                  // 52
        &T::saveBuildingInfoDatasList,          // 53
        &T::saveLittleGuysList,                 // 54
        &T::saveAnimalInfos,                    // 55
        &T::saveDeliveryTimes,                  // 56
        &T::saveInventoryInfoList,              // 57
        &T::saveCarryItemsList,                 // 58
        &T::saveShopInteractedsList,            // 59
        &T::savekey_inventory,                  // 60
        &T::savekey_littleGuy,                  // 61
        &T::savekey_shop,                       // 62
        &T::savekey_plantingMethod,             // 63
        &T::savekey_buildingMode,               // 64
        &T::savekey_destructionMode,            // 65
        &T::savekey_sortVisibilityToggle,       // 66
        &T::savekey_progressGoal,               // 67
        &T::savekey_hideHud,                    // 68
        &T::savekey_highlightGuys,              // 69
        &T::savekey_seedNext,                   // 70
        &T::savekey_seedPrevious,               // 71
        &T::savekey_quickSort0,                 // 72
        &T::savekey_quickSort1,                 // 73
        &T::savekey_quickSort2,                 // 74
        &T::savekey_adjustMode,                 // 75
        &T::saveAreaPlantMode,                  // 76
        &T::saveMarkedTiles,                    // 77
        &T::saveUIScale,                        // 78
        &T::saveRegrowthDataTiles,              // 79
        &T::saveProducerCountTiles,             // 80
        &T::saveAP_buySeedsAltered,             // 81
        &T::saveAP_BuySeeds,                    // 82
        &T::saveCurrentMonitor,                 // 83
        &T::inventoryTabSelected,               // 84
        &T::savePanCameraByEdge,                // 85
        &T::saveShopTabSelected,                // 86
        &T::saveAvailableItemsInShop,           // 87
        &T::saveAchievementStats,               // 88
        &T::hasSavedBounds,                     // 89
        &T::saveCurrentBounds,                  // 90
        &T::saveFertilizerInfo,                 // 91
        &T::saveCosmeticsUnlockedList,          // 92
        &T::saveAchievementInfosList,           // 93
        &T::saveAllUnlockedItemsList,           // 94
        &T::saveTutorial_buildMoveDone,         // 95
        &T::saveTutorial_buildDestructionDone,  // 96
        &T::saveTutorial_axeExpandDone,         // 97
        &T::saveTutorial_sickleHarvestDone,     // 98
        &T::saveTutorial_markForHarvestDone,    // 99
        &T::saveDeliveryInfos,                  // 100
        &T::savePondObjects,                    // 101
        &T::savekey_animal,                     // 102
        &T::savekey_axetool,                    // 103
        &T::savekey_sickletool,                 // 104
        &T::savekey_journal,                    // 105
    };
};

// True just for types with a Layout specialization, since the primary template has no definition
// and therefore no fields. This keeps the record overloads of Codec from taking plain values and
// lists. A table must be declared before the concept is first tested for its type, so new tables
// go above this point.
template <class T>
concept Record = requires { Layout<T>::fields; };

// The table's length serves both directions: it is the array length that is written, and the
// position from which a reader skips surplus elements.
template <class T>
constexpr std::size_t ElementCount = std::tuple_size_v<std::remove_const_t<decltype(Layout<T>::fields)>>;

// Changing the length of one of these tables stops the build here until the number is changed too,
// which makes a change of the file format a deliberate step. The smaller records have no such
// check.
static_assert(ElementCount<R::SaveObject> == 106);
static_assert(ElementCount<R::SaveBuildingInfo> == 29);
static_assert(ElementCount<R::SaveLittleGuyInfo> == 14);
static_assert(ElementCount<R::SavePlantInfo> == 11);

// Members of one struct, so every overload is visible from every body whatever the order.
struct Codec {
    // Overload choice by the member's type decides the form of each value in the file, so changing
    // a member from float to double, say, also changes what is written for it.
    static void Write(MessagePackWriter& w, bool v) { w.WriteBool(v); }
    static void Write(MessagePackWriter& w, std::int32_t v) { w.WriteInt(v); }
    static void Write(MessagePackWriter& w, float v) { w.WriteFloat(v); }
    static void Write(MessagePackWriter& w, double v) { w.WriteDouble(v); }
    static void Write(MessagePackWriter& w, const R::Text& v) { w.WriteText(v); }
    static void Write(MessagePackWriter& w, const engine::Vec2& v) { w.WriteVec2(v); }
    static void Write(MessagePackWriter& w, const engine::Vec3& v) { w.WriteVec3(v); }
    static void Write(MessagePackWriter& w, const engine::Vec2i& v) { w.WriteVec2i(v); }
    static void Write(MessagePackWriter& w, const engine::Vec3i& v) { w.WriteVec3i(v); }
    static void Write(MessagePackWriter& w, const engine::Box3i& v) { w.WriteBox3i(v); }

    // Absent and empty lists stay distinct in the file: an absent one becomes nil, an empty one an
    // array header of 0, and Read restores each as it was.
    template <class T>
    static void Write(MessagePackWriter& w, const R::List<T>& list) {
        if (!list) {
            w.WriteNil();
            return;
        }
        // The header counts items, not bytes: a list of 3 tiles gives a header of 3, followed by
        // three arrays with a header of 7 each.
        w.WriteArrayHeader(list->size());
        // The cast hands Write the element type itself. This matters for a list of bool, because
        // the elements of a std::vector<bool> need not come back as plain bool values.
        for (const auto& item : *list) Write(w, static_cast<const T&>(item));
    }

    // Handles the top-level record, list items and members that are records themselves. Each adds
    // its own array header, so nesting in the file follows nesting in the structs.
    template <Record T>
    static void Write(MessagePackWriter& w, const T& record) {
        // The full table length is written even when members still hold their defaults. Leaving
        // one out would move the elements after it to wrong positions.
        w.WriteArrayHeader(ElementCount<T>);
        // std::apply passes the member pointers as a pack, and the fold over the comma operator is
        // evaluated from left to right, so the elements come out in table order.
        std::apply([&](auto... field) { (Write(w, record.*field), ...); }, Layout<T>::fields);
    }

    // Read takes a non-const reference, so a member must have exactly one of these types. Write is
    // looser: a std::int16_t member would be promoted and written as an int, but reading it would
    // not compile.
    static void Read(MessagePackReader& r, bool& v) { v = r.ReadBool(); }
    static void Read(MessagePackReader& r, std::int32_t& v) { v = r.ReadInt(); }
    static void Read(MessagePackReader& r, float& v) { v = r.ReadFloat(); }
    static void Read(MessagePackReader& r, double& v) { v = r.ReadDouble(); }
    static void Read(MessagePackReader& r, R::Text& v) { v = r.ReadText(); }
    static void Read(MessagePackReader& r, engine::Vec2& v) { v = r.ReadVec2(); }
    static void Read(MessagePackReader& r, engine::Vec3& v) { v = r.ReadVec3(); }
    static void Read(MessagePackReader& r, engine::Vec2i& v) { v = r.ReadVec2i(); }
    static void Read(MessagePackReader& r, engine::Vec3i& v) { v = r.ReadVec3i(); }
    static void Read(MessagePackReader& r, engine::Box3i& v) { v = r.ReadBox3i(); }

    template <class T>
    static void Read(MessagePackReader& r, R::List<T>& list) {
        // Tested before the array header is read, because nil stands in place of the whole array.
        if (r.TryReadNil()) {
            // An explicit nil clears the list even if the record's default had items. A missing
            // element differs: Read is not called for it, and the default stays.
            list.reset();
            return;
        }
        // The count comes from the file. It is widened to size_t before the multiplication below,
        // so on a 64-bit build even 4,294,967,295 items times the item size does not wrap to a
        // small charge.
        const std::uint32_t count = r.ReadArrayHeader();
        // Charged before reserving, so a long declared count cannot allocate by itself.
        r.Charge(std::size_t{count} * sizeof(T));
        // Needs a name: it has to live until the last item is read, and an unnamed temporary would
        // be gone before the first.
        MessagePackDepth level(r);
        std::vector<T> items;
        items.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // A new item each time, so a short record array is filled up with defaults and not
            // with values of the item before it. Reading into a local also works for bool, where a
            // reference to a vector element could not bind to bool&.
            T item{};
            Read(r, item);
            items.push_back(std::move(item));
        }
        // Assigned only once the last item has been read; if one throws, the caller's list is
        // unchanged.
        list = std::move(items);
    }

    // A record inside a list: a nil has no place there.
    template <Record T>
    static void Read(MessagePackReader& r, T& record) {
        // A T held by value has no absent state that could stand for nil. DecodeRecord does accept
        // nil at the top level, as it can return an empty optional, and so it calls
        // ReadRecordArray directly instead of this overload.
        if (r.TryReadNil()) throw MessagePackError("nil in place of a record in a list");
        ReadRecordArray(r, record);
    }

    // Reads one array into a record, accepting a length other than the table's. The caller must
    // have dealt with nil already, as the first thing expected here is an array header.
    template <Record T>
    static void ReadRecordArray(MessagePackReader& r, T& out) {
        const std::uint32_t length = r.ReadArrayHeader();
        MessagePackDepth level(r);
        // Starts from the defaults of T, which are what members past the end of a short array
        // keep.
        T record{};
        std::apply(
            [&](auto... field) {
                // Counts table entries as the fold goes through them in order. With a length of 3,
                // entries 0, 1 and 2 are read; for the rest the condition is false and nothing is
                // taken from the reader.
                std::uint32_t index = 0;
                ((index++ < length ? Read(r, record.*field) : void()), ...);
            },
            Layout<T>::fields);
        // An array of 108 elements for SaveObject has elements 106 and 107 skipped here. Without
        // this the reader would stop inside the record, and whatever follows it would be read from
        // the wrong place. For a short or exact array the loop does not run.
        for (std::uint32_t i = ElementCount<T>; i < length; ++i) r.Skip();
        // Reached only when the whole array was read, so a failure part way leaves out as it was.
        out = std::move(record);
    }
};

}  // namespace

template <class T>
std::vector<std::uint8_t> SaveSerializer::EncodeRecord(const T& record) {
    MessagePackWriter writer;
    Codec::Write(writer, record);
    return writer.TakeBytes();
}

// Returns an empty optional for nil, a record for an array, and throws for anything that cannot be
// read as either.
template <class T>
std::optional<T> SaveSerializer::DecodeRecord(std::span<const std::uint8_t> bytes) {
    MessagePackReader reader(bytes);
    std::optional<T> result;
    if (!reader.TryReadNil()) {
        // Accounts for the top-level record itself; lists inside it charge for their items as they
        // are met.
        reader.Charge(sizeof(T));
        // Creates the record with its defaults, giving ReadRecordArray an object to assign to.
        result.emplace();
        Codec::ReadRecordArray(reader, *result);
    }
    // Also checked after a nil, so a nil followed by further bytes is an error and not an absent
    // record.
    if (!reader.AtEnd()) throw MessagePackError("bytes after the end of the save record");
    return result;
}

std::vector<std::uint8_t> SaveSerializer::Encode(const SaveRecords::SaveObject& record) {
    return EncodeRecord(record);
}

std::optional<SaveRecords::SaveObject> SaveSerializer::Decode(std::span<const std::uint8_t> bytes) {
    return DecodeRecord<SaveRecords::SaveObject>(bytes);
}

// The two templates are defined in this source file, so other files can link only against the
// types instantiated here. A new record type needs both a Layout table above and a line in this
// list.
#define SAVE_RECORD_CODEC(T)                                                         \
    template std::vector<std::uint8_t> SaveSerializer::EncodeRecord<T>(const T&);   \
    template std::optional<T> SaveSerializer::DecodeRecord<T>(std::span<const std::uint8_t>);
SAVE_RECORD_CODEC(SaveRecords::SaveObject)
SAVE_RECORD_CODEC(SaveRecords::SaveTileInfo)
SAVE_RECORD_CODEC(SaveRecords::SavePlantInfo)
SAVE_RECORD_CODEC(SaveRecords::SaveFertilizerInfo)
SAVE_RECORD_CODEC(SaveRecords::SaveHoneyFrameData)
SAVE_RECORD_CODEC(SaveRecords::SaveBuildingInfo)
SAVE_RECORD_CODEC(SaveRecords::SaveLittleGuyInfo)
SAVE_RECORD_CODEC(SaveRecords::SaveAnimalInfo)
SAVE_RECORD_CODEC(SaveRecords::SaveDeliveryInfo)
SAVE_RECORD_CODEC(SaveRecords::SaveInventoryInfo)
SAVE_RECORD_CODEC(SaveRecords::SaveCarryItems)
SAVE_RECORD_CODEC(SaveRecords::SaveShopInteractedWith)
SAVE_RECORD_CODEC(SaveRecords::SaveAchievementsInfo)
SAVE_RECORD_CODEC(SaveRecords::AchieveStat)
SAVE_RECORD_CODEC(SaveRecords::PondObDetails)
SAVE_RECORD_CODEC(SaveRecords::InternalPondObject)
SAVE_RECORD_CODEC(SaveRecords::SavePondObjects)
SAVE_RECORD_CODEC(Beehive::Pollen)
#undef SAVE_RECORD_CODEC
