// The element layout of every save record, field by field: element i of a record's array holds
// exactly the field listed at i, in that field's written form, and changing one field changes
// that element and no other. A swapped index or a wrong field type would otherwise go unseen:
// the defaults of many fields encode alike, and a round trip hides a swap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "SaveTestBytes.h"
#include "game/save/MessagePackReader.h"
#include "game/save/MessagePackWriter.h"
#include "game/save/SaveSerializer.h"

using savetest::ToHex;

namespace {

using R = SaveRecords;
using Bytes = std::vector<std::uint8_t>;
using Int = std::int32_t;
using Text = R::Text;
// An optional vector: Form below writes an unset list as nil and a set one as an array of its
// entries.
template <class X>
using List = R::List<X>;
using engine::Box3i;
using engine::Vec2;
using engine::Vec2i;
using engine::Vec3;
using engine::Vec3i;
using AchieveStat = R::AchieveStat;
using InternalPondObject = R::InternalPondObject;
using PondObDetails = R::PondObDetails;
using SaveAchievementsInfo = R::SaveAchievementsInfo;
using SaveAnimalInfo = R::SaveAnimalInfo;
using SaveBuildingInfo = R::SaveBuildingInfo;
using SaveCarryItems = R::SaveCarryItems;
using SaveDeliveryInfo = R::SaveDeliveryInfo;
using SaveFertilizerInfo = R::SaveFertilizerInfo;
using SaveHoneyFrameData = R::SaveHoneyFrameData;
using SaveInventoryInfo = R::SaveInventoryInfo;
using SaveLittleGuyInfo = R::SaveLittleGuyInfo;
using SaveObject = R::SaveObject;
using SavePlantInfo = R::SavePlantInfo;
using SavePondObjects = R::SavePondObjects;
using SaveShopInteractedWith = R::SaveShopInteractedWith;
using SaveTileInfo = R::SaveTileInfo;

// A value for element i that no default takes.
void Mark(bool& v, int) { v = true; }
// The index is part of the value, so neighbouring Int fields get different numbers: element 4 gets
// 1004, element 15 gets 1015.
void Mark(Int& v, int i) { v = 1000 + i; }
// A half is exact in binary floating point, so 38.5 for element 38 survives writing and reading
// and can be compared with ==.
void Mark(float& v, int i) { v = static_cast<float>(i) + 0.5f; }
// A quarter is exact as well; element 24 of SaveObject gets 24.25.
void Mark(double& v, int i) { v = i + 0.25; }
void Mark(Text& v, int i) { v = "e" + std::to_string(i); }
// The two components differ in sign, so a reader that exchanged them would not give back the
// marked record.
void Mark(Vec2& v, int i) { v = {static_cast<float>(i) + 0.5f, -1.0f}; }
void Mark(Vec3& v, int i) { v = {static_cast<float>(i) + 0.5f, -1.0f, 2.0f}; }
// The -1 keeps the value away from the zero vector at index 0, where i alone would leave {0, 0}.
void Mark(Vec2i& v, int i) { v = {i, -1}; }
void Mark(Vec3i& v, int i) { v = {i, -1, 2}; }
// At index 90, its one use below, the six numbers are 90, -1, 2, 3, 4 and 5, with no repeat that
// could hide two exchanged parts.
void Mark(Box3i& v, int i) { v = Box3i({i, -1, 2}, {3, 4, 5}); }
// One entry with its defaults: neither absent (nil) nor empty (0x90).
template <class X>
void Mark(List<X>& v, int) {
    // The index plays no part here, so two lists of one type get the same value. A swap still
    // shows, because the change then turns up in the wrong element.
    v = std::vector<X>(1);
}

// The written form of one value, built from the value writer alone.
template <class F>
Bytes Written(F write) {
    // A new writer for each value, so the bytes returned hold that value and nothing before it.
    MessagePackWriter w;
    write(w);
    return w.TakeBytes();
}
// These plain overloads win over the record template below when the type matches exactly, so a
// bool field is written as a bool and never taken for a record or an Int.
Bytes Form(bool v) { return Written([&](auto& w) { w.WriteBool(v); }); }
Bytes Form(Int v) { return Written([&](auto& w) { w.WriteInt(v); }); }
Bytes Form(float v) { return Written([&](auto& w) { w.WriteFloat(v); }); }
Bytes Form(double v) { return Written([&](auto& w) { w.WriteDouble(v); }); }
Bytes Form(const Text& v) { return Written([&](auto& w) { w.WriteText(v); }); }
Bytes Form(const Vec2& v) { return Written([&](auto& w) { w.WriteVec2(v); }); }
Bytes Form(const Vec3& v) { return Written([&](auto& w) { w.WriteVec3(v); }); }
Bytes Form(const Vec2i& v) { return Written([&](auto& w) { w.WriteVec2i(v); }); }
Bytes Form(const Vec3i& v) { return Written([&](auto& w) { w.WriteVec3i(v); }); }
Bytes Form(const Box3i& v) { return Written([&](auto& w) { w.WriteBox3i(v); }); }
// A nested record, as its own array (each record's layout is checked by its own table).
template <class Rec>
Bytes Form(const Rec& r) {
    // Reached for types with no plain overload above; for a list, the more specialised List
    // template below is chosen instead.
    return SaveSerializer::EncodeRecord(r);
}
template <class X>
Bytes Form(const List<X>& v) {
    // An unset list is the single nil byte, which is distinct from a set but empty list.
    if (!v) return {0xc0};
    // The header carries only the count; the entries follow with nothing between them. A list with
    // one entry is therefore the header for 1 and then that entry's own form.
    Bytes out = Written([&](auto& w) { w.WriteArrayHeader(v->size()); });
    for (const auto& e : *v) {
        // std::vector<bool> stores no real bool objects. Copying into an X makes sure that Form is
        // called with a bool there, not with whatever the vector's iterator hands out.
        const X item = e;
        const Bytes b = Form(item);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// The elements of an encoded record array, each as its bytes.
std::vector<Bytes> SplitElements(const Bytes& record) {
    // Steps through the record with the reader and cuts it at the reader's position before and
    // after each value. The record must outlive the reader here, as the slices are copied from it
    // by offset.
    MessagePackReader r(record);
    const std::uint32_t count = r.ReadArrayHeader();
    std::vector<Bytes> elements;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The reader tells only how much is left, so the position is the size less the rest. With
        // 10 bytes and 9 left after the header, the first element starts at 1; if 7 are left after
        // the skip, it covers bytes 1 and 2.
        const std::size_t from = record.size() - r.Remaining();
        // One skip has to pass a whole value with its nested arrays, so that a list of records
        // counts as one element of the outer record.
        r.Skip();
        elements.emplace_back(record.begin() + static_cast<std::ptrdiff_t>(from),
                              record.end() - static_cast<std::ptrdiff_t>(r.Remaining()));
    }
    // Bytes left over would mean that the header announces fewer elements than were written. It is
    // EXPECT because gtest's ASSERT macros return without a value, which a function returning a
    // vector does not allow.
    EXPECT_TRUE(r.AtEnd());
    return elements;
}

// One table row for a record type T. The two functions hide the field's type, so fields of
// different types fit in one vector: mark changes the field in a record, and form gives the bytes
// that the changed field should have.
template <class T>
struct Element {
    // Written by hand in each row and compared with the row's position by ExpectLayout; it also
    // feeds the value that mark stores.
    int index;
    // The field's spelling, made by AT as a string literal, so the pointer stays valid; it serves
    // the failure messages only.
    const char* name;
    // Touches this one field and leaves the rest of the record at its defaults, which is what lets
    // a change in another element count as an error.
    std::function<void(T&)> mark;
    // Builds the expected bytes from the field's value, apart from the encoding of the record T
    // that is being checked.
    std::function<Bytes(const T&)> form;
};

// Each row: the element's index, its field and the field's type.
#define AT(i, field, Type)                                                                             \
    Element<T> {                                                                                       \
        i, #field,                                                                                     \
            [](T& r) {                                                                                 \
                static_assert(std::is_same_v<decltype(r.field), Type>, #field " is not of type " #Type); \
                Mark(r.field, i);                                                                      \
            },                                                                                         \
            [](const T& r) { return Form(r.field); }                                                   \
    }

// Marks one field at a time in an otherwise default record and compares its elements with those of
// a plain record. For the row p_T of SavePlantInfo, field 3 becomes 3.5, so element 3 must hold
// the float 3.5 while elements 0 to 2 and 4 to 10 stay as they were. If the encoder swapped p_T
// and p_S, element 3 would stay unchanged and element 4 would be reported as changed too.
template <class T>
void ExpectLayout(const std::vector<Element<T>>& table) {
    // The baseline for each comparison below: the elements of a record with nothing set.
    const Bytes plainBytes = SaveSerializer::EncodeRecord(T{});
    const auto plain = SplitElements(plainBytes);
    // Fails when the encoder writes an element that has no row, or a row has no element. It must
    // stop the function, since the loop indexes plain with the table's positions.
    ASSERT_EQ(plain.size(), table.size()) << "elements written";
    for (std::size_t k = 0; k < table.size(); ++k) {
        const Element<T>& e = table[k];
        // Rows must run 0, 1, 2 and so on, without a gap or a repeat, so that k can stand for the
        // element's index from here on.
        ASSERT_EQ(e.index, static_cast<int>(k)) << "table row " << k;
        T marked{};
        // A new default record for each row; marks kept from earlier rows would show up as changes
        // in other elements.
        e.mark(marked);
        const Bytes bytes = SaveSerializer::EncodeRecord(marked);
        const auto elements = SplitElements(bytes);
        // The count must not depend on the values, and the comparisons below read both lists by
        // the same indices.
        ASSERT_EQ(elements.size(), plain.size()) << e.name;
        // Catches a field written elsewhere or not at all, and also a mark that happens to equal
        // the default, which would make the other checks prove nothing.
        EXPECT_NE(elements[k], plain[k]) << e.name << " did not change element " << k;
        // Catches a value in the right place but in the wrong form. Hex strings make the two sides
        // readable when they differ.
        EXPECT_EQ(ToHex(elements[k]), ToHex(e.form(marked))) << e.name << " at element " << k;
        for (std::size_t j = 0; j < plain.size(); ++j) {
            if (j == k) continue;
            // Catches a field written twice or an encoder that derives one element from another
            // field.
            EXPECT_EQ(elements[j], plain[j]) << e.name << " also changed element " << j;
        }
        // The checks above look at the encoder alone. Reading the marked record back shows that
        // the decoder puts element k into the same field and leaves the others at their defaults.
        EXPECT_EQ(SaveSerializer::DecodeRecord<T>(bytes), marked) << e.name << " does not read back";
    }
}

// AT refers to the record as T, so each test must declare that alias before its table. The 106
// rows cover indices 0 to 105. Ten list fields occur twice with the same type, such as
// saveFilledTiles at 29 and saveFilledTilesList at 49, and each of the two has its own element.
// The savekey_ fields are not in one run either: they fill 60 to 75 and go on at 102 to 105.
TEST(SaveRecordLayout, SaveObjectElementsSitAtTheirIndices) {
    using T = SaveObject;
    // Besides the position, each row fixes the field's type when the test is compiled: listing a
    // float field as Int trips the static_assert in AT. A new field in the record needs a row here
    // at the index where it is written, or the element count no longer matches.
    ExpectLayout<T>({
        AT(0, saveShowListTutorial, bool),
        AT(1, saveRightClickTutorial, bool),
        AT(2, savedFPS, bool),
        AT(3, saveVsync, bool),
        AT(4, saveFPSIndex, Int),
        AT(5, saveSeedTutorialPart1, bool),
        AT(6, saveSeedTutorialPart2, bool),
        AT(7, saveWindowed, bool),
        AT(8, saveFullscreen, bool),
        AT(9, saveTopMost, bool),
        AT(10, saveWindowPos, Vec2i),
        AT(11, savePreviousStripType, Int),
        AT(12, saveWindowSize, Vec2i),
        AT(13, saveInteractedWithFellaCreator, bool),
        AT(14, saveStartedFellaCreatorProduction, bool),
        AT(15, saveSeedIndex, Int),
        AT(16, saveMuteMasterOnUnfocus, bool),
        AT(17, saveMuteMusicOnUnfocus, bool),
        AT(18, saveMuteSFXOnUnfocus, bool),
        AT(19, saveMuteWeatherOnUnfocus, bool),
        AT(20, saveAlreadyInteractedWithEgg, bool),
        AT(21, earlyPopupHasBeenSeen, bool),
        AT(22, saveFarmNameTouched, bool),
        AT(23, playerSetFarmName, Text),
        AT(24, savePlayTime, double),
        AT(25, saveWindowStripType, Int),
        AT(26, saveCurrentProgressLvl, Int),
        AT(27, saveTutorialsComplete, List<bool>),
        AT(28, saveGoldAmount, Int),
        AT(29, saveFilledTiles, List<Int>),
        AT(30, saveCropTiles, List<Int>),
        AT(31, savePlantDatas, List<SavePlantInfo>),
        AT(32, saveTileDatas, List<SaveTileInfo>),
        AT(33, saveBuildingInfoDatas, List<SaveBuildingInfo>),
        AT(34, saveLittleGuys, List<SaveLittleGuyInfo>),
        AT(35, saveInventoryInfo, List<SaveInventoryInfo>),
        AT(36, saveCarryItems, List<SaveCarryItems>),
        AT(37, saveShopInteracteds, List<SaveShopInteractedWith>),
        AT(38, saveMasterVol, float),
        AT(39, saveMusicVol, float),
        AT(40, saveSFXVol, float),
        AT(41, saveWeatherVol, float),
        AT(42, savePurchasedTileAmount, Int),
        AT(43, saveAnchorPos, Vec2),
        AT(44, saveWidth, float),
        AT(45, saveHeight, float),
        AT(46, saveSellAmount, Int),
        AT(47, saveBuyAmount, Int),
        AT(48, saveTutorialsCompleteList, List<bool>),
        AT(49, saveFilledTilesList, List<Int>),
        AT(50, saveCropTilesList, List<Int>),
        AT(51, savePlantDatasList, List<SavePlantInfo>),
        AT(52, saveTileDatasList, List<SaveTileInfo>),
        AT(53, saveBuildingInfoDatasList, List<SaveBuildingInfo>),
        AT(54, saveLittleGuysList, List<SaveLittleGuyInfo>),
        AT(55, saveAnimalInfos, List<SaveAnimalInfo>),
        AT(56, saveDeliveryTimes, List<float>),
        AT(57, saveInventoryInfoList, List<SaveInventoryInfo>),
        AT(58, saveCarryItemsList, List<SaveCarryItems>),
        AT(59, saveShopInteractedsList, List<SaveShopInteractedWith>),
        AT(60, savekey_inventory, Int),
        AT(61, savekey_littleGuy, Int),
        AT(62, savekey_shop, Int),
        AT(63, savekey_plantingMethod, Int),
        AT(64, savekey_buildingMode, Int),
        AT(65, savekey_destructionMode, Int),
        AT(66, savekey_sortVisibilityToggle, Int),
        AT(67, savekey_progressGoal, Int),
        AT(68, savekey_hideHud, Int),
        AT(69, savekey_highlightGuys, Int),
        AT(70, savekey_seedNext, Int),
        AT(71, savekey_seedPrevious, Int),
        AT(72, savekey_quickSort0, Int),
        AT(73, savekey_quickSort1, Int),
        AT(74, savekey_quickSort2, Int),
        AT(75, savekey_adjustMode, Int),
        AT(76, saveAreaPlantMode, bool),
        AT(77, saveMarkedTiles, List<Int>),
        AT(78, saveUIScale, float),
        AT(79, saveRegrowthDataTiles, List<Int>),
        AT(80, saveProducerCountTiles, List<Int>),
        AT(81, saveAP_buySeedsAltered, bool),
        AT(82, saveAP_BuySeeds, bool),
        AT(83, saveCurrentMonitor, Int),
        AT(84, inventoryTabSelected, Int),
        AT(85, savePanCameraByEdge, bool),
        AT(86, saveShopTabSelected, Int),
        AT(87, saveAvailableItemsInShop, List<Text>),
        AT(88, saveAchievementStats, List<AchieveStat>),
        AT(89, hasSavedBounds, bool),
        AT(90, saveCurrentBounds, Box3i),
        AT(91, saveFertilizerInfo, List<SaveFertilizerInfo>),
        AT(92, saveCosmeticsUnlockedList, List<Int>),
        AT(93, saveAchievementInfosList, List<SaveAchievementsInfo>),
        AT(94, saveAllUnlockedItemsList, List<Text>),
        AT(95, saveTutorial_buildMoveDone, bool),
        AT(96, saveTutorial_buildDestructionDone, bool),
        AT(97, saveTutorial_axeExpandDone, bool),
        AT(98, saveTutorial_sickleHarvestDone, bool),
        AT(99, saveTutorial_markForHarvestDone, bool),
        AT(100, saveDeliveryInfos, List<SaveDeliveryInfo>),
        AT(101, savePondObjects, List<SavePondObjects>),
        AT(102, savekey_animal, Int),
        AT(103, savekey_axetool, Int),
        AT(104, savekey_sickletool, Int),
        AT(105, savekey_journal, Int),
    });
}

// fa_I, fl_I and bu_I are three Ints in a row, so their type cannot tell them apart. Their marks
// 1001, 1002 and 1003 and the element that changes do.
TEST(SaveRecordLayout, SaveTileInfoElementsSitAtTheirIndices) {
    using T = SaveTileInfo;
    ExpectLayout<T>({
        AT(0, tilePos, Vec2i),
        AT(1, fa_I, Int),
        AT(2, fl_I, Int),
        AT(3, bu_I, Int),
        AT(4, wa_E, float),
        AT(5, wa_A, Int),
        AT(6, locked, bool),
    });
}

// The p_ and w_ groups repeat the same types, but plntd sits only in the first, so the distance
// varies: p_Name to w_Name is 5 elements, p_G to w_G is 4.
TEST(SaveRecordLayout, SavePlantInfoElementsSitAtTheirIndices) {
    using T = SavePlantInfo;
    ExpectLayout<T>({
        AT(0, p_Name, Text),
        AT(1, plntd, bool),
        AT(2, p_G, float),
        AT(3, p_T, float),
        AT(4, p_S, float),
        AT(5, w_Name, Text),
        AT(6, w_G, float),
        AT(7, w_T, float),
        AT(8, w_S, float),
        AT(9, regrowths, Int),
        AT(10, produces, Int),
    });
}

// Position 0 is marked {0, -1}, and the two Ints after it get 1001 and 1002.
TEST(SaveRecordLayout, SaveFertilizerInfoElementsSitAtTheirIndices) {
    using T = SaveFertilizerInfo;
    ExpectLayout<T>({
        AT(0, tilePos, Vec2i),
        AT(1, type, Int),
        AT(2, fertilizerUseCount, Int),
    });
}

// The order follows neither type nor name: the special_ fields are broken up by internalItemID at
// 21 and the autoSeeder fields at 23 and 24. The lists at 18 to 20 are marked with one default
// entry each; the layout inside a Pollen or SaveHoneyFrameData entry is left to their own tables.
TEST(SaveRecordLayout, SaveBuildingInfoElementsSitAtTheirIndices) {
    using T = SaveBuildingInfo;
    ExpectLayout<T>({
        AT(0, tilePos, Vec2i),
        AT(1, b_Name, Text),
        AT(2, isHung, bool),
        AT(3, isProducing, bool),
        AT(4, p_ST, float),
        AT(5, specialBuildingType, Int),
        AT(6, special_FillTimer, float),
        AT(7, special_Filled, bool),
        AT(8, special_KegLockedForProduction, bool),
        AT(9, special_ItemSelected, Int),
        AT(10, special_PlayerSetProduceCount, Int),
        AT(11, special_RemainingProduceCount, Int),
        AT(12, special_WasProducing, bool),
        AT(13, special_TargetFillTime, float),
        AT(14, special_BuildRefStartTime, float),
        AT(15, special_Lvl, Int),
        AT(16, special_BoostPlantTimer, float),
        AT(17, special_HoneyFramesActive, Int),
        AT(18, special_itemsWaitingForHarvest, List<Text>),
        AT(19, special_StoredPollen, List<Beehive::Pollen>),
        AT(20, special_SavedHoneyFrameData, List<SaveHoneyFrameData>),
        AT(21, internalItemID, Text),
        AT(22, special_ItemProducing, Int),
        AT(23, autoSeederSeedIndex, Int),
        AT(24, autoSeederPaused, bool),
        AT(25, special_lockedItemHoldingRecipe, Text),
        AT(26, special_producingItemHoldingRecipe, Text),
        AT(27, special_wassupplied, bool),
        AT(28, special_tapWaitingForTree, bool),
    });
}

// Three different types, so exchanging two field names in this table would not compile.
TEST(SaveRecordLayout, SaveHoneyFrameDataElementsSitAtTheirIndices) {
    using T = SaveHoneyFrameData;
    ExpectLayout<T>({
        AT(0, progress, float),
        AT(1, currentlyInUse, bool),
        AT(2, pollenType, Int),
    });
}

// Pollen is declared in Beehive, not in SaveRecords, yet it goes through the same EncodeRecord and
// DecodeRecord, as an entry of special_StoredPollen.
TEST(SaveRecordLayout, PollenElementsSitAtTheirIndices) {
    using T = Beehive::Pollen;
    ExpectLayout<T>({
        AT(0, type, Int),
        AT(1, pollenCount, Int),
    });
}

// Elements 3 to 7 are five bools in a row, and each is marked with the same true. Only marking
// them one at a time tells them apart: with f_C set, element 5 has to change and 3, 4, 6 and 7
// must not.
TEST(SaveRecordLayout, SaveLittleGuyInfoElementsSitAtTheirIndices) {
    using T = SaveLittleGuyInfo;
    ExpectLayout<T>({
        AT(0, guyName, Text),
        AT(1, type, Int),
        AT(2, pos, Vec3),
        AT(3, f_W, bool),
        AT(4, f_P, bool),
        AT(5, f_C, bool),
        AT(6, f_H, bool),
        AT(7, hasHat, bool),
        AT(8, hatID, Int),
        AT(9, lu_SpdUpLvl, Int),
        AT(10, lu_CryUpLvl, Int),
        AT(11, expVal, Int),
        AT(12, CurLvl, Int),
        AT(13, UsedLvl, Int),
    });
}

// The neighbouring floats growth and hunger are marked 3.5 and 4.5, so reading them back in
// exchanged order would not give the marked record.
TEST(SaveRecordLayout, SaveAnimalInfoElementsSitAtTheirIndices) {
    using T = SaveAnimalInfo;
    ExpectLayout<T>({
        AT(0, animalName, Text),
        AT(1, id, Int),
        AT(2, pos, Vec3),
        AT(3, growth, float),
        AT(4, hunger, float),
    });
}

// A float and an Int: the marks are 0.5 and 1001, each compared in its own written form.
TEST(SaveRecordLayout, SaveDeliveryInfoElementsSitAtTheirIndices) {
    using T = SaveDeliveryInfo;
    ExpectLayout<T>({
        AT(0, deliveryTimeRemaining, float),
        AT(1, animalIndex, Int),
    });
}

// The marks are the text e0 and the number 1001.
TEST(SaveRecordLayout, SaveInventoryInfoElementsSitAtTheirIndices) {
    using T = SaveInventoryInfo;
    ExpectLayout<T>({
        AT(0, id, Text),
        AT(1, amount, Int),
    });
}

// Here pos is marked {1.5, -1, 2}, three different numbers that show a mixed-up axis on reading
// back.
TEST(SaveRecordLayout, SaveCarryItemsElementsSitAtTheirIndices) {
    using T = SaveCarryItems;
    ExpectLayout<T>({
        AT(0, id, Text),
        AT(1, pos, Vec3),
    });
}

// item is a bool whatever its name suggests, and the row's type check holds it to that.
TEST(SaveRecordLayout, SaveShopInteractedWithElementsSitAtTheirIndices) {
    using T = SaveShopInteractedWith;
    ExpectLayout<T>({
        AT(0, id, Text),
        AT(1, item, bool),
    });
}

// unlocked and finished take the same mark, true, so the unchanged neighbour is what tells one
// from the other.
TEST(SaveRecordLayout, SaveAchievementsInfoElementsSitAtTheirIndices) {
    using T = SaveAchievementsInfo;
    ExpectLayout<T>({
        AT(0, ID, Text),
        AT(1, unlocked, bool),
        AT(2, finished, bool),
    });
}

// Both fields are Ints; the marks 1000 and 1001 keep them distinct.
TEST(SaveRecordLayout, AchieveStatElementsSitAtTheirIndices) {
    using T = AchieveStat;
    ExpectLayout<T>({
        AT(0, statToTrack, Int),
        AT(1, currentStat, Int),
    });
}

// A record with a single field is still written as an array, of one element. There is no other
// element to compare, so the test rests on the count, the element's form and the reading back.
TEST(SaveRecordLayout, SavePondObjectsElementsSitAtTheirIndices) {
    using T = SavePondObjects;
    ExpectLayout<T>({
        AT(0, pondObjects, List<InternalPondObject>),
    });
}

// This tilePos is a Vec3i, unlike the Vec2i of the same name in the tile, fertilizer and building
// records; its mark is {0, -1, 2}.
TEST(SaveRecordLayout, InternalPondObjectElementsSitAtTheirIndices) {
    using T = InternalPondObject;
    ExpectLayout<T>({
        AT(0, tilePos, Vec3i),
        AT(1, obDetails, List<PondObDetails>),
    });
}

// The innermost record of the pond data: SavePondObjects lists InternalPondObject entries, and
// those list these. Each level's table marks its list with a default entry, so the fields in here
// are checked by this table alone.
TEST(SaveRecordLayout, PondObDetailsElementsSitAtTheirIndices) {
    using T = PondObDetails;
    ExpectLayout<T>({
        AT(0, obID, Text),
        AT(1, obPlacement, Vec3),
    });
}

#undef AT

}  // namespace
