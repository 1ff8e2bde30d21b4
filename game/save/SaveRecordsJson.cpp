/*
 * Converts a whole save record to and from JSON text, driven by one table per record type that
 * pairs each JSON name with a pointer to the field. Reading checks size and nesting, parses the
 * text, then walks the tables: overloads of Read pick the conversion by field type and recurse
 * through optionals, lists and nested records. Writing walks the same tables in the other
 * direction, so a single row serves both. Names absent from the text leave the field at its struct
 * default, names unknown to the tables are ignored, and a value of the wrong kind throws
 * SaveRecordsJsonError. Nothing is kept between calls.
 */
#include "game/save/SaveRecordsJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace {

using R = SaveRecords;
using nlohmann::json;

// One table row: C is the record and F the field's type. F is part of the row's type, so the Read
// or Write overload is chosen at compile time for each field.
template <class C, class F>
struct Member {
    // The exact, case-sensitive JSON key. It is also the name that error messages quote.
    const char* name;
    F C::*field;
};
// Deduces C and F from the member pointer, so a row need not spell out the field's type.
template <class C, class F>
constexpr Member<C, F> M(const char* name, F C::*field) {
    return {name, field};
}

// The members of each record, by field name.
template <class T>
struct Members;

// A field without a row is silently neither read nor written, so a new struct field needs one in
// its table. The key is spelled apart from the pointer: renaming the field in C++ is harmless as
// long as the string stays, while changing the string makes older texts lose that value. Here a
// cell such as {"tilePos":{"x":3,"y":4},"locked":true} loads as cell (3,4), locked, with its three
// indices at 0, not at the -1 that means empty.
template <>
struct Members<R::SaveTileInfo> {
    using T = R::SaveTileInfo;
    static constexpr auto fields = std::tuple{
        M("tilePos", &T::tilePos),
        M("fa_I", &T::fa_I),
        M("fl_I", &T::fl_I),
        M("bu_I", &T::bu_I),
        M("wa_E", &T::wa_E),
        M("wa_A", &T::wa_A),
        M("locked", &T::locked)};
};

// Both names are optional texts: null gives an absent name, "" a present but empty one.
template <>
struct Members<R::SavePlantInfo> {
    using T = R::SavePlantInfo;
    static constexpr auto fields = std::tuple{
        M("p_Name", &T::p_Name),
        M("plntd", &T::plntd),
        M("p_G", &T::p_G),
        M("p_T", &T::p_T),
        M("p_S", &T::p_S),
        M("w_Name", &T::w_Name),
        M("w_G", &T::w_G),
        M("w_T", &T::w_T),
        M("w_S", &T::w_S),
        M("regrowths", &T::regrowths),
        M("produces", &T::produces)};
};

// The type is read as a plain whole number with no check against the enumeration, so unknown
// values pass through both ways.
template <>
struct Members<R::SaveFertilizerInfo> {
    using T = R::SaveFertilizerInfo;
    static constexpr auto fields = std::tuple{
        M("tilePos", &T::tilePos),
        M("type", &T::type),
        M("fertilizerUseCount", &T::fertilizerUseCount)};
};

// A pollenType of -1 is legal input and takes the signed path of the int32 reader.
template <>
struct Members<R::SaveHoneyFrameData> {
    using T = R::SaveHoneyFrameData;
    static constexpr auto fields = std::tuple{
        M("progress", &T::progress),
        M("currentlyInUse", &T::currentlyInUse),
        M("pollenType", &T::pollenType)};
};

// Values are found by key, so the position of special_ItemProducing, which matters to the element
// order described with the struct, has no effect on this JSON.
template <>
struct Members<R::SaveBuildingInfo> {
    using T = R::SaveBuildingInfo;
    static constexpr auto fields = std::tuple{
        M("tilePos", &T::tilePos),
        M("b_Name", &T::b_Name),
        M("isHung", &T::isHung),
        M("isProducing", &T::isProducing),
        M("p_ST", &T::p_ST),
        M("specialBuildingType", &T::specialBuildingType),
        M("special_FillTimer", &T::special_FillTimer),
        M("special_Filled", &T::special_Filled),
        M("special_KegLockedForProduction", &T::special_KegLockedForProduction),
        M("special_ItemSelected", &T::special_ItemSelected),
        M("special_PlayerSetProduceCount", &T::special_PlayerSetProduceCount),
        M("special_RemainingProduceCount", &T::special_RemainingProduceCount),
        M("special_WasProducing", &T::special_WasProducing),
        M("special_TargetFillTime", &T::special_TargetFillTime),
        M("special_BuildRefStartTime", &T::special_BuildRefStartTime),
        M("special_Lvl", &T::special_Lvl),
        M("special_BoostPlantTimer", &T::special_BoostPlantTimer),
        M("special_HoneyFramesActive", &T::special_HoneyFramesActive),
        M("special_itemsWaitingForHarvest", &T::special_itemsWaitingForHarvest),
        M("special_StoredPollen", &T::special_StoredPollen),
        M("special_SavedHoneyFrameData", &T::special_SavedHoneyFrameData),
        M("internalItemID", &T::internalItemID),
        M("special_ItemProducing", &T::special_ItemProducing),
        M("autoSeederSeedIndex", &T::autoSeederSeedIndex),
        M("autoSeederPaused", &T::autoSeederPaused),
        M("special_lockedItemHoldingRecipe", &T::special_lockedItemHoldingRecipe),
        M("special_producingItemHoldingRecipe", &T::special_producingItemHoldingRecipe),
        M("special_wassupplied", &T::special_wassupplied),
        M("special_tapWaitingForTree", &T::special_tapWaitingForTree)};
};

// A guy without a hatID key keeps the default of -1, whereas most other missing numbers here
// become 0.
template <>
struct Members<R::SaveLittleGuyInfo> {
    using T = R::SaveLittleGuyInfo;
    static constexpr auto fields = std::tuple{
        M("guyName", &T::guyName),
        M("type", &T::type),
        M("pos", &T::pos),
        M("f_W", &T::f_W),
        M("f_P", &T::f_P),
        M("f_C", &T::f_C),
        M("f_H", &T::f_H),
        M("hasHat", &T::hasHat),
        M("hatID", &T::hatID),
        M("lu_SpdUpLvl", &T::lu_SpdUpLvl),
        M("lu_CryUpLvl", &T::lu_CryUpLvl),
        M("expVal", &T::expVal),
        M("CurLvl", &T::CurLvl),
        M("UsedLvl", &T::UsedLvl)};
};

template <>
struct Members<R::SaveAnimalInfo> {
    using T = R::SaveAnimalInfo;
    static constexpr auto fields = std::tuple{
        M("animalName", &T::animalName),
        M("id", &T::id),
        M("pos", &T::pos),
        M("growth", &T::growth),
        M("hunger", &T::hunger)};
};

// A missing deliveryTimeRemaining becomes 0, not the -1 of an empty slot; the text has to state -1
// for that.
template <>
struct Members<R::SaveDeliveryInfo> {
    using T = R::SaveDeliveryInfo;
    static constexpr auto fields = std::tuple{
        M("deliveryTimeRemaining", &T::deliveryTimeRemaining),
        M("animalIndex", &T::animalIndex)};
};

template <>
struct Members<R::SaveInventoryInfo> {
    using T = R::SaveInventoryInfo;
    static constexpr auto fields = std::tuple{
        M("id", &T::id),
        M("amount", &T::amount)};
};

template <>
struct Members<R::SaveCarryItems> {
    using T = R::SaveCarryItems;
    static constexpr auto fields = std::tuple{
        M("id", &T::id),
        M("pos", &T::pos)};
};

template <>
struct Members<R::SaveShopInteractedWith> {
    using T = R::SaveShopInteractedWith;
    static constexpr auto fields = std::tuple{
        M("id", &T::id),
        M("item", &T::item)};
};

// The key is "ID" in capitals here but "id" in the inventory, carry and shop records; lookup does
// not fold case.
template <>
struct Members<R::SaveAchievementsInfo> {
    using T = R::SaveAchievementsInfo;
    static constexpr auto fields = std::tuple{
        M("ID", &T::ID),
        M("unlocked", &T::unlocked),
        M("finished", &T::finished)};
};

template <>
struct Members<R::AchieveStat> {
    using T = R::AchieveStat;
    static constexpr auto fields = std::tuple{
        M("statToTrack", &T::statToTrack),
        M("currentStat", &T::currentStat)};
};

template <>
struct Members<R::PondObDetails> {
    using T = R::PondObDetails;
    static constexpr auto fields = std::tuple{
        M("obID", &T::obID),
        M("obPlacement", &T::obPlacement)};
};

// With the tables before and after it this forms a chain: savePondObjects holds records with
// pondObjects, those hold obDetails, and those hold obID and obPlacement. Each level is reached by
// the same Read and Write recursion.
template <>
struct Members<R::InternalPondObject> {
    using T = R::InternalPondObject;
    static constexpr auto fields = std::tuple{
        M("tilePos", &T::tilePos),
        M("obDetails", &T::obDetails)};
};

template <>
struct Members<R::SavePondObjects> {
    using T = R::SavePondObjects;
    static constexpr auto fields = std::tuple{
        M("pondObjects", &T::pondObjects)};
};

// The older arrays and their "List" successors are separate keys, for example saveTileDatas and
// saveTileDatasList. Each is read into its own field; no data moves from one to the other here. An
// absent older array is written as null.
template <>
struct Members<R::SaveObject> {
    using T = R::SaveObject;
    static constexpr auto fields = std::tuple{
        M("saveShowListTutorial", &T::saveShowListTutorial),
        M("saveRightClickTutorial", &T::saveRightClickTutorial),
        M("savedFPS", &T::savedFPS),
        M("saveVsync", &T::saveVsync),
        M("saveFPSIndex", &T::saveFPSIndex),
        M("saveSeedTutorialPart1", &T::saveSeedTutorialPart1),
        M("saveSeedTutorialPart2", &T::saveSeedTutorialPart2),
        M("saveWindowed", &T::saveWindowed),
        M("saveFullscreen", &T::saveFullscreen),
        M("saveTopMost", &T::saveTopMost),
        M("saveWindowPos", &T::saveWindowPos),
        M("savePreviousStripType", &T::savePreviousStripType),
        M("saveWindowSize", &T::saveWindowSize),
        M("saveInteractedWithFellaCreator", &T::saveInteractedWithFellaCreator),
        M("saveStartedFellaCreatorProduction", &T::saveStartedFellaCreatorProduction),
        M("saveSeedIndex", &T::saveSeedIndex),
        M("saveMuteMasterOnUnfocus", &T::saveMuteMasterOnUnfocus),
        M("saveMuteMusicOnUnfocus", &T::saveMuteMusicOnUnfocus),
        M("saveMuteSFXOnUnfocus", &T::saveMuteSFXOnUnfocus),
        M("saveMuteWeatherOnUnfocus", &T::saveMuteWeatherOnUnfocus),
        M("saveAlreadyInteractedWithEgg", &T::saveAlreadyInteractedWithEgg),
        M("earlyPopupHasBeenSeen", &T::earlyPopupHasBeenSeen),
        M("saveFarmNameTouched", &T::saveFarmNameTouched),
        M("playerSetFarmName", &T::playerSetFarmName),
        M("savePlayTime", &T::savePlayTime),
        M("saveWindowStripType", &T::saveWindowStripType),
        M("saveCurrentProgressLvl", &T::saveCurrentProgressLvl),
        M("saveTutorialsComplete", &T::saveTutorialsComplete),
        M("saveGoldAmount", &T::saveGoldAmount),
        M("saveFilledTiles", &T::saveFilledTiles),
        M("saveCropTiles", &T::saveCropTiles),
        M("savePlantDatas", &T::savePlantDatas),
        M("saveTileDatas", &T::saveTileDatas),
        M("saveBuildingInfoDatas", &T::saveBuildingInfoDatas),
        M("saveLittleGuys", &T::saveLittleGuys),
        M("saveInventoryInfo", &T::saveInventoryInfo),
        M("saveCarryItems", &T::saveCarryItems),
        M("saveShopInteracteds", &T::saveShopInteracteds),
        M("saveMasterVol", &T::saveMasterVol),
        M("saveMusicVol", &T::saveMusicVol),
        M("saveSFXVol", &T::saveSFXVol),
        M("saveWeatherVol", &T::saveWeatherVol),
        M("savePurchasedTileAmount", &T::savePurchasedTileAmount),
        M("saveAnchorPos", &T::saveAnchorPos),
        M("saveWidth", &T::saveWidth),
        M("saveHeight", &T::saveHeight),
        M("saveSellAmount", &T::saveSellAmount),
        M("saveBuyAmount", &T::saveBuyAmount),
        M("saveTutorialsCompleteList", &T::saveTutorialsCompleteList),
        M("saveFilledTilesList", &T::saveFilledTilesList),
        M("saveCropTilesList", &T::saveCropTilesList),
        M("savePlantDatasList", &T::savePlantDatasList),
        M("saveTileDatasList", &T::saveTileDatasList),
        M("saveBuildingInfoDatasList", &T::saveBuildingInfoDatasList),
        M("saveLittleGuysList", &T::saveLittleGuysList),
        M("saveAnimalInfos", &T::saveAnimalInfos),
        M("saveDeliveryTimes", &T::saveDeliveryTimes),
        M("saveInventoryInfoList", &T::saveInventoryInfoList),
        M("saveCarryItemsList", &T::saveCarryItemsList),
        M("saveShopInteractedsList", &T::saveShopInteractedsList),
        M("savekey_inventory", &T::savekey_inventory),
        M("savekey_littleGuy", &T::savekey_littleGuy),
        M("savekey_shop", &T::savekey_shop),
        M("savekey_plantingMethod", &T::savekey_plantingMethod),
        M("savekey_buildingMode", &T::savekey_buildingMode),
        M("savekey_destructionMode", &T::savekey_destructionMode),
        M("savekey_sortVisibilityToggle", &T::savekey_sortVisibilityToggle),
        M("savekey_progressGoal", &T::savekey_progressGoal),
        M("savekey_hideHud", &T::savekey_hideHud),
        M("savekey_highlightGuys", &T::savekey_highlightGuys),
        M("savekey_seedNext", &T::savekey_seedNext),
        M("savekey_seedPrevious", &T::savekey_seedPrevious),
        M("savekey_quickSort0", &T::savekey_quickSort0),
        M("savekey_quickSort1", &T::savekey_quickSort1),
        M("savekey_quickSort2", &T::savekey_quickSort2),
        M("savekey_adjustMode", &T::savekey_adjustMode),
        M("saveAreaPlantMode", &T::saveAreaPlantMode),
        M("saveMarkedTiles", &T::saveMarkedTiles),
        M("saveUIScale", &T::saveUIScale),
        M("saveRegrowthDataTiles", &T::saveRegrowthDataTiles),
        M("saveProducerCountTiles", &T::saveProducerCountTiles),
        M("saveAP_buySeedsAltered", &T::saveAP_buySeedsAltered),
        M("saveAP_BuySeeds", &T::saveAP_BuySeeds),
        M("saveCurrentMonitor", &T::saveCurrentMonitor),
        M("inventoryTabSelected", &T::inventoryTabSelected),
        M("savePanCameraByEdge", &T::savePanCameraByEdge),
        M("saveShopTabSelected", &T::saveShopTabSelected),
        M("saveAvailableItemsInShop", &T::saveAvailableItemsInShop),
        M("saveAchievementStats", &T::saveAchievementStats),
        M("hasSavedBounds", &T::hasSavedBounds),
        M("saveCurrentBounds", &T::saveCurrentBounds),
        M("saveFertilizerInfo", &T::saveFertilizerInfo),
        M("saveCosmeticsUnlockedList", &T::saveCosmeticsUnlockedList),
        M("saveAchievementInfosList", &T::saveAchievementInfosList),
        M("saveAllUnlockedItemsList", &T::saveAllUnlockedItemsList),
        M("saveTutorial_buildMoveDone", &T::saveTutorial_buildMoveDone),
        M("saveTutorial_buildDestructionDone", &T::saveTutorial_buildDestructionDone),
        M("saveTutorial_axeExpandDone", &T::saveTutorial_axeExpandDone),
        M("saveTutorial_sickleHarvestDone", &T::saveTutorial_sickleHarvestDone),
        M("saveTutorial_markForHarvestDone", &T::saveTutorial_markForHarvestDone),
        M("saveDeliveryInfos", &T::saveDeliveryInfos),
        M("savePondObjects", &T::savePondObjects),
        M("savekey_animal", &T::savekey_animal),
        M("savekey_axetool", &T::savekey_axetool),
        M("savekey_sickletool", &T::savekey_sickletool),
        M("savekey_journal", &T::savekey_journal)};
};

// The one table for a type declared outside SaveRecords; special_StoredPollen needs it for its
// elements. Both fields must have types that Read and Write accept, or the build fails.
template <>
struct Members<Beehive::Pollen> {
    using T = Beehive::Pollen;
    static constexpr auto fields = std::tuple{M("type", &T::type), M("pollenCount", &T::pollenCount)};
};

// True for a type that has a Members table. The general template is declared but not defined, so
// asking for its fields fails quietly and the concept is false. A new table must stand above the
// first use of the concept with that type.
template <class T>
concept Record = requires { Members<T>::fields; };

// Throws with the nearest member name. List elements carry their list's name and axes their
// vector's, so a text in saveFilledTilesList reports "the old save's member 'saveFilledTilesList'
// is not a whole number", without the index.
[[noreturn]] void Fail(std::string_view what, std::string_view name) {
    throw SaveRecordsJsonError("the old save's member '" + std::string(name) + "' " + std::string(what));
}

// ---------------------------------------------------------------- reading

// Every form, declared first so the templates below find all of them.
void Read(const json& j, bool& out, std::string_view name);
void Read(const json& j, std::int32_t& out, std::string_view name);
void Read(const json& j, double& out, std::string_view name);
void Read(const json& j, float& out, std::string_view name);
void Read(const json& j, std::string& out, std::string_view name);
void Read(const json& j, engine::Vec2& out, std::string_view name);
void Read(const json& j, engine::Vec3& out, std::string_view name);
void Read(const json& j, engine::Vec2i& out, std::string_view name);
void Read(const json& j, engine::Vec3i& out, std::string_view name);
void Read(const json& j, engine::Box3i& out, std::string_view name);
// Not a template, so overload resolution prefers it to the general vector form for a list of bool.
void Read(const json& j, std::vector<bool>& out, std::string_view name);
template <class T>
void Read(const json& j, std::optional<T>& out, std::string_view name);
template <class T>
void Read(const json& j, std::vector<T>& out, std::string_view name);
// The constraint keeps this form to types with a table; a field of any other unsupported type is a
// compile error instead of a silent skip.
template <Record T>
void Read(const json& j, T& out, std::string_view name);

void Read(const json& j, bool& out, std::string_view name) {
    if (!j.is_boolean()) Fail("is not true or false", name);
    out = j.get<bool>();
}
// Accepts JSON integers that fit 32 bits. A number written with a fraction or exponent, such as
// 5.0, is a floating value to the parser and is refused.
void Read(const json& j, std::int32_t& out, std::string_view name) {
    if (!j.is_number_integer()) Fail("is not a whole number", name);
    // The parser stores non-negative integers as unsigned and negative ones as signed. Checking
    // the unsigned form first keeps huge values from wrapping: 3000000000 exceeds 2147483647 and
    // fails here.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) Fail("is out of range", name);
        out = static_cast<std::int32_t>(v);
        return;
    }
    // Reached by negative numbers from the parser: -1 passes, -2147483649 is out of range.
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        Fail("is out of range", name);
    out = static_cast<std::int32_t>(v);
}
// Integers count as numbers too, so a volume written as 1 reads as 1.0.
void Read(const json& j, double& out, std::string_view name) {
    if (!j.is_number()) Fail("is not a number", name);
    out = j.get<double>();
}
// Goes through double, the type the parser holds. A float that was widened on writing narrows back
// to the same float.
void Read(const json& j, float& out, std::string_view name) {
    double v = 0.0;
    Read(j, v, name);
    out = static_cast<float>(v);
}
void Read(const json& j, std::string& out, std::string_view name) {
    if (!j.is_string()) Fail("is not a text", name);
    out = j.get<std::string>();
}
// A missing axis leaves out as it was. V selects the float or the int32 reader, so 1.5 is refused
// for a tile position but fine for a Vec3.
template <class V>
void ReadAxis(const json& j, const char* axis, V& out, std::string_view name) {
    if (const auto it = j.find(axis); it != j.end()) Read(*it, out, name);
}
void Read(const json& j, engine::Vec2& out, std::string_view name) {
    if (!j.is_object()) Fail("is not a vector", name);
    ReadAxis(j, "x", out.x, name);
    ReadAxis(j, "y", out.y, name);
}
void Read(const json& j, engine::Vec3& out, std::string_view name) {
    if (!j.is_object()) Fail("is not a vector", name);
    ReadAxis(j, "x", out.x, name);
    ReadAxis(j, "y", out.y, name);
    ReadAxis(j, "z", out.z, name);
}
void Read(const json& j, engine::Vec2i& out, std::string_view name) {
    if (!j.is_object()) Fail("is not a vector", name);
    ReadAxis(j, "x", out.x, name);
    ReadAxis(j, "y", out.y, name);
}
void Read(const json& j, engine::Vec3i& out, std::string_view name) {
    if (!j.is_object()) Fail("is not a vector", name);
    ReadAxis(j, "x", out.x, name);
    ReadAxis(j, "y", out.y, name);
    ReadAxis(j, "z", out.z, name);
}
void Read(const json& j, engine::Box3i& out, std::string_view name) {
    if (!j.is_object()) Fail("is not a box", name);
    // Both parts start from the present box, so a text with only "size" keeps the old position.
    // The box is then rebuilt through its constructor from the two parts.
    engine::Vec3i position = out.position;
    engine::Vec3i size = out.size;
    if (const auto it = j.find("position"); it != j.end()) Read(*it, position, name);
    if (const auto it = j.find("size"); it != j.end()) Read(*it, size, name);
    out = engine::Box3i(position, size);
}
template <class T>
void Read(const json& j, std::optional<T>& out, std::string_view name) {
    // Null and a missing key differ: "saveMarkedTiles": null makes the list absent, while leaving
    // the key out keeps the default empty list, because this function is then not called.
    if (j.is_null()) {
        out.reset();
        return;
    }
    // Reads into a fresh value and assigns only on success, so a failure leaves out unchanged and
    // old contents never mix with new.
    T value{};
    Read(j, value, name);
    out = std::move(value);
}
template <class T>
void Read(const json& j, std::vector<T>& out, std::string_view name) {
    if (!j.is_array()) Fail("is not a list", name);
    out.clear();
    out.reserve(j.size());
    for (const json& e : j) {
        // A new value for each element, so a record that lacks a key gets the struct default and
        // not the previous element's value.
        T value{};
        Read(e, value, name);
        out.push_back(std::move(value));
    }
}
// std::vector<bool> hands out proxies; its elements are read one by one.
void Read(const json& j, std::vector<bool>& out, std::string_view name) {
    if (!j.is_array()) Fail("is not a list", name);
    out.clear();
    for (const json& e : j) {
        bool value = false;
        Read(e, value, name);
        out.push_back(value);
    }
}
// Fills a record from its table. The caller passes a record already holding its defaults, as only
// keys present in the object are assigned. Null is accepted for optional fields alone; for a plain
// number or bool it fails the type check.
template <Record T>
void ReadRecord(const json& j, T& out, std::string_view name) {
    if (!j.is_object()) Fail("is not a record", name);
    std::apply(
        [&](const auto&... member) {
            (
                [&] {
                    // The statement sits in a lambda called on the spot because a fold expression
                    // can repeat expressions but not an if. The comma fold runs the rows in table
                    // order, so the first bad member in that order is the one reported.
                    if (const auto it = j.find(member.name); it != j.end()) Read(*it, out.*(member.field), member.name);
                }(),
                ...);
        },
        Members<T>::fields);
}
// Lets optionals, lists and outer records reach nested records through the common name Read.
template <Record T>
void Read(const json& j, T& out, std::string_view name) {
    ReadRecord(j, out, name);
}

// ---------------------------------------------------------------- writing

json Write(bool v);
json Write(std::int32_t v);
json Write(float v);
json Write(double v);
json Write(const std::string& v);
json Write(engine::Vec2 v);
json Write(engine::Vec3 v);
json Write(engine::Vec2i v);
json Write(engine::Vec3i v);
json Write(const engine::Box3i& b);
json Write(const std::vector<bool>& list);
template <class T>
json Write(const std::optional<T>& v);
template <class T>
json Write(const std::vector<T>& list);
template <Record T>
json Write(const T& record);

json Write(bool v) { return v; }
json Write(std::int32_t v) { return v; }
// Widening to double is exact, so the text may look longer (0.1f becomes about 0.10000000149) yet
// reads back to the same float.
json Write(float v) { return static_cast<double>(v); }
json Write(double v) { return v; }
json Write(const std::string& v) { return v; }
// The library turns a braced list into an object when every element is a pair starting with a
// string, giving {"x":1.0,"y":2.0} here.
json Write(engine::Vec2 v) { return {{"x", static_cast<double>(v.x)}, {"y", static_cast<double>(v.y)}}; }
json Write(engine::Vec3 v) {
    return {{"x", static_cast<double>(v.x)}, {"y", static_cast<double>(v.y)}, {"z", static_cast<double>(v.z)}};
}
json Write(engine::Vec2i v) { return {{"x", v.x}, {"y", v.y}}; }
json Write(engine::Vec3i v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
json Write(const engine::Box3i& b) { return {{"position", Write(b.position)}, {"size", Write(b.size)}}; }
template <class T>
json Write(const std::optional<T>& v) {
    // Absent values are written as null and not left out. Without the key, a field whose default
    // is an empty list or the standard farm name would come back as that default.
    return v ? Write(*v) : json(nullptr);
}
template <class T>
json Write(const std::vector<T>& list) {
    // Starts as an array, since a default json is null: an empty list must be written as [] or it
    // would be read back as absent.
    json out = json::array();
    for (const auto& e : list) out.push_back(Write(static_cast<const T&>(e)));
    return out;
}
// Copies each bit out as a real bool, which the json constructor takes directly.
json Write(const std::vector<bool>& list) {
    json out = json::array();
    for (const bool e : list) out.push_back(e);
    return out;
}
template <Record T>
json Write(const T& record) {
    // Every row is written, even when the field equals its default. The library's standard object
    // sorts its keys, so the text is in alphabetical and not table order.
    json out = json::object();
    std::apply([&](const auto&... member) { ((out[member.name] = Write(record.*(member.field))), ...); },
               Members<T>::fields);
    return out;
}

// The deepest nesting of objects and arrays, counted outside strings, before any parsing.
void CheckDepth(std::string_view text) {
    // For [{"a":"[["}] the depth peaks at 2, since the brackets inside the string are skipped.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string,
            // and in "\\" the second backslash is not taken for a new escape. A backslash at the
            // very end just ends the loop.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            // Nesting of exactly kMaxDepth passes; the next opening bracket throws.
            if (++depth > SaveRecordsJson::kMaxDepth) throw SaveRecordsJsonError("the old save is nested too deeply");
        } else if (c == '}' || c == ']') {
            // Kinds of bracket are not matched here; json::parse rejects unbalanced text
            // afterwards.
            --depth;
        }
    }
}

}  // namespace

// The steps run from cheap to costly: the size test, then one pass over the characters, and only
// then the parser that builds the whole tree. Any failure throws, so the caller never receives a
// half-filled record.
R::SaveObject SaveRecordsJson::Read(std::string_view text) {
    // A text of exactly kMaxBytes is accepted. The message states the limit in words, so the two
    // must be changed together.
    if (text.size() > kMaxBytes) throw SaveRecordsJsonError("the old save is larger than 64 MiB");
    CheckDepth(text);
    json j;
    try {
        j = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        throw SaveRecordsJsonError(std::string("the old save is not JSON: ") + e.what());
    }
    R::SaveObject record;
    // Calls ReadRecord by name because inside this member function a plain Read would find
    // SaveRecordsJson::Read and hide the overloads above. "SaveObject" appears in the message if
    // the top level is not an object.
    ReadRecord(j, record, "SaveObject");
    return record;
}

// The leading :: is needed for the same hiding reason; it reaches the Write overloads of the
// unnamed namespace. dump without arguments gives compact text on one line.
std::string SaveRecordsJson::Write(const R::SaveObject& record) { return ::Write(record).dump(); }

// Counts the table's rows at compile time, not the struct's fields, so a field added without a row
// leaves the number unchanged.
std::size_t SaveRecordsJson::SaveObjectMemberCount() { return std::tuple_size_v<decltype(Members<R::SaveObject>::fields)>; }
