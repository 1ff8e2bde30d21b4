/*
 * Pins the exact bytes SaveSerializer writes and the rules it reads by. A record becomes a
 * MessagePack array in which position alone identifies a field, so the tests either compare whole
 * encodings as hex or cut one at element boundaries, put a hand-written header or value in its
 * place and decode the result. A default record is the baseline, and savetest::FullSaveObject is
 * the populated counterpart. Bad input has to surface as MessagePackError for the whole payload,
 * while a lone nil decodes to an empty optional.
 */
#include "game/save/SaveSerializer.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "SaveTestBytes.h"
#include "SaveTestRecords.h"
#include "game/save/MessagePackReader.h"

using savetest::Concat;
using savetest::FromHex;
using savetest::ToHex;
using R = SaveRecords;

namespace {

// Hashes with EVP_Digest, which also reports the digest length, and that length bounds the span
// passed to ToHex. ToHex separates bytes with spaces, so they are erased to match the unbroken
// digest string in the test.
std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[32];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex = ToHex(std::span<const std::uint8_t>(digest, length));
    std::erase(hex, ' ');
    return hex;
}

// The default record written out by hand, element by element, one group per line.
std::string DefaultSaveObjectHex() {
    // Each piece ends in a space so that pieces can be joined directly. Vector components keep the
    // full int 32 form (d2 and four bytes) even for 0, whereas a plain int of 0 shrinks to the
    // single byte 00.
    const std::string f = "ca 00 00 00 00 ";                 // float 0
    const std::string v2i = "92 d2 00 00 00 00 d2 00 00 00 00 ";  // Vec2i (0, 0)
    const std::string v3i = "93 d2 00 00 00 00 d2 00 00 00 00 d2 00 00 00 00 ";
    // dc is the array 16 header and 00 6a is 106. The one-byte header 9x stops at 15 elements.
    std::string h = "dc 00 6a ";
    h += "c2 c2 c2 c2 ";                          // 0-3
    h += "01 ";                                   // 4 saveFPSIndex
    h += "c2 c2 c2 c2 c2 ";                       // 5-9
    h += v2i;                                     // 10 saveWindowPos
    h += "00 ";                                   // 11
    h += v2i;                                     // 12 saveWindowSize
    h += "c2 c2 ";                                // 13, 14
    h += "00 ";                                   // 15
    h += "c2 c2 c2 c2 ";                          // 16-19
    h += "c2 c2 c2 ";                             // 20-22
    // b1 is a short string header, a0 plus the length 17, followed by the 17 characters.
    h += "b1 55 6e 74 69 74 6c 65 64 20 50 6c 6f 74 6d 65 72 65 ";  // 23 "Untitled Plotmere"
    h += "cb 00 00 00 00 00 00 00 00 ";           // 24 savePlayTime (double)
    h += "00 00 ";                                // 25, 26
    // The older arrays default to absent and are written as nil (c0), while the lists from element
    // 48 on default to present but empty (90). The reader keeps the two apart, so swapping them
    // here would describe a different record.
    h += "c0 ";                                   // 27 older array
    h += "00 ";                                   // 28 gold
    h += "c0 c0 c0 c0 c0 c0 c0 c0 c0 ";           // 29-37 older arrays
    h += f + f + f + f;                           // 38-41 volumes
    h += "00 ";                                   // 42
    h += "92 " + f + f;                           // 43 saveAnchorPos
    h += f + f;                                   // 44, 45
    h += "00 00 ";                                // 46, 47
    h += "90 90 90 90 90 90 90 90 90 90 90 90 ";  // 48-59 lists
    for (int i = 60; i <= 75; ++i) h += "00 ";    // 60-75 key codes
    h += "c2 ";                                   // 76
    h += "90 ";                                   // 77
    h += f;                                       // 78 saveUIScale
    h += "90 90 ";                                // 79, 80
    h += "c2 c2 ";                                // 81, 82
    h += "00 00 c2 00 ";                          // 83-86
    h += "90 90 ";                                // 87, 88
    h += "c2 ";                                   // 89
    // Two corners of 16 bytes each behind a one-byte header, 33 bytes in all.
    h += "92 " + v3i + v3i;                       // 90 saveCurrentBounds
    h += "90 90 90 90 ";                          // 91-94
    h += "c2 c2 c2 c2 c2 ";                       // 95-99
    h += "90 90 ";                                // 100, 101
    h += "00 00 00 00";                           // 102-105
    return h;
}

TEST(SaveSerializer, DefaultSaveObjectIsAnArrayOf106ElementsByteForByte) {
    const auto bytes = SaveSerializer::Encode(R::SaveObject{});
    // Passing the expected text through FromHex and ToHex evens out its spacing, so only byte
    // values can differ.
    EXPECT_EQ(ToHex(bytes), ToHex(FromHex(DefaultSaveObjectHex())));
    EXPECT_EQ(bytes.size(), 224u);
    // 26 bytes reach just into element 12: 3 for the header, 10 for elements 0-9, 11 for the
    // Vec2i, 1 for element 11 and the opening 92 of the next Vec2i.
    EXPECT_EQ(ToHex(std::span(bytes).first(26)),
              "dc 00 6a c2 c2 c2 c2 01 c2 c2 c2 c2 c2 92 d2 00 00 00 00 d2 00 00 00 00 00 92");
    EXPECT_EQ(Sha256Hex(bytes), "fe1e523e968ff05d6b914846fc164a8fa08c4596dddf680cbd4876e6c13d9b36");
}

TEST(SaveSerializer, DefaultRecordsOfEachKind) {
    const std::string f = "ca 00 00 00 00 ";
    const std::string v2i = "92 d2 00 00 00 00 d2 00 00 00 00 ";
    const std::string v3 = "93 " + f + f + f;
    // Generic, so one helper serves each record type; EncodeRecord picks the layout from the
    // argument's type.
    auto hex = [](const auto& record) { return ToHex(SaveSerializer::EncodeRecord(record)); };
    auto norm = [](const std::string& h) { return ToHex(FromHex(h)); };

    EXPECT_EQ(hex(R::SaveTileInfo{}), "97 92 d2 00 00 00 00 d2 00 00 00 00 00 00 00 ca 00 00 00 00 00 c2");
    // 1 header byte, 11 for the Vec2i, 3 small ints, 5 for the float, then one int and one bool:
    // 22.
    EXPECT_EQ(SaveSerializer::EncodeRecord(R::SaveTileInfo{}).size(), 22u);
    EXPECT_EQ(hex(R::SavePlantInfo{}), norm("9b c0 c2 " + f + f + f + "c0 " + f + f + f + "00 00"));
    EXPECT_EQ(hex(R::SaveFertilizerInfo{}), norm("93 " + v2i + "00 00"));
    EXPECT_EQ(hex(R::SaveHoneyFrameData{}), norm("93 " + f + "c2 00"));
    EXPECT_EQ(hex(Beehive::Pollen{}), "92 00 00");
    // hatID defaults to -1, written as the negative fixint ff.
    EXPECT_EQ(hex(R::SaveLittleGuyInfo{}), norm("9e c0 00 " + v3 + "c2 c2 c2 c2 c2 ff 00 00 00 00 00"));
    EXPECT_EQ(hex(R::SaveAnimalInfo{}), norm("95 c0 00 " + v3 + f + f));
    EXPECT_EQ(hex(R::SaveDeliveryInfo{}), norm("92 " + f + "00"));
    EXPECT_EQ(hex(R::SaveInventoryInfo{}), "92 c0 00");
    EXPECT_EQ(hex(R::SaveCarryItems{}), norm("92 c0 " + v3));
    EXPECT_EQ(hex(R::SaveShopInteractedWith{}), "92 c0 c2");
    EXPECT_EQ(hex(R::SaveAchievementsInfo{}), "93 c0 c2 c2");
    EXPECT_EQ(hex(R::AchieveStat{}), "92 00 00");
    EXPECT_EQ(hex(R::PondObDetails{}), norm("92 c0 " + v3));
    EXPECT_EQ(hex(R::InternalPondObject{}),
              "92 93 d2 00 00 00 00 d2 00 00 00 00 d2 00 00 00 00 90");
    // A record with a single field is still wrapped in its own array, so the empty list sits
    // inside a 91.
    EXPECT_EQ(hex(R::SavePondObjects{}), "91 90");
    // 1d is 29 elements, too many for a one-byte header. The four nils after the second group of
    // floats are elements 18-21, the first three of which are the beehive lists.
    EXPECT_EQ(hex(R::SaveBuildingInfo{}),
              norm("dc 00 1d " + v2i + "c0 c2 c2 " + f + "00 " + f + "c2 c2 00 00 00 c2 " + f + f + "00 " + f +
                   "00 c0 c0 c0 c0 00 00 c2 c0 c0 c2 c2"));
}

// MessagePack stores -32 to -1 in one byte, e0 to ff, so -1 is ff. The last check reads that byte
// back as -1 and not as 255.
TEST(SaveSerializer, NegativeEnumerationValuesAreNegativeFixints) {
    R::SaveHoneyFrameData frame;
    frame.pollenType = -1;  // PollenType Null
    EXPECT_EQ(ToHex(SaveSerializer::EncodeRecord(frame)), "93 ca 00 00 00 00 c2 ff");
    R::AchieveStat stat;
    stat.statToTrack = -1;  // forceUnlockOnly
    EXPECT_EQ(ToHex(SaveSerializer::EncodeRecord(stat)), "92 ff 00");
    EXPECT_EQ(SaveSerializer::DecodeRecord<R::AchieveStat>(FromHex("92 ff 00"))->statToTrack, -1);
}

// Positions an array reader at element `index` of the record array in `bytes`.
MessagePackReader AtElement(const std::vector<std::uint8_t>& bytes, std::uint32_t index) {
    // Skip passes over one whole value, nested contents included, so a Vec2i counts as one
    // element. For index 9 it runs nine times, over elements 0-8, and leaves the reader just
    // before element 9. The header count must be greater than the index or there is nothing to
    // stand on.
    MessagePackReader r(bytes);
    EXPECT_GT(r.ReadArrayHeader(), index);
    for (std::uint32_t i = 0; i < index; ++i) r.Skip();
    return r;
}

// Both fields default to 0, so the default bytes cannot show whether they were swapped. The
// distinct values 2 and 5 can.
TEST(SaveSerializer, BuildingRecipeIndicesSitAtElements9And22) {
    R::SaveBuildingInfo keg;
    keg.special_ItemSelected = 2;
    keg.special_ItemProducing = 5;
    const auto bytes = SaveSerializer::EncodeRecord(keg);
    EXPECT_EQ(AtElement(bytes, 9).ReadInt(), 2);
    EXPECT_EQ(AtElement(bytes, 22).ReadInt(), 5);
}

// A building without these lists writes nil at 18, 19 and 20. The hive's frame list is set but
// empty, so element 20 must be an array of 0 and not nil, and the decoded record must compare
// equal with that difference intact.
TEST(SaveSerializer, OnlyBeehivesCarryTheirThreeLists) {
    const auto other = SaveSerializer::EncodeRecord(R::SaveBuildingInfo{});
    for (std::uint32_t i : {18u, 19u, 20u}) EXPECT_TRUE(AtElement(other, i).TryReadNil()) << i;

    R::SaveBuildingInfo hive;
    hive.special_itemsWaitingForHarvest = std::vector<R::Text>{std::string("honey")};
    hive.special_StoredPollen = std::vector<Beehive::Pollen>{{1, 4}};
    hive.special_SavedHoneyFrameData = std::vector<R::SaveHoneyFrameData>{};
    const auto bytes = SaveSerializer::EncodeRecord(hive);
    EXPECT_EQ(AtElement(bytes, 20).ReadArrayHeader(), 0u);
    EXPECT_EQ(*SaveSerializer::DecodeRecord<R::SaveBuildingInfo>(bytes), hive);
}

TEST(SaveSerializer, FullyPopulatedSaveObjectRoundTrips) {
    const R::SaveObject full = savetest::FullSaveObject();
    // Without this, a fixture that happened to equal the default would let the round trip pass
    // while proving nothing.
    ASSERT_NE(full, R::SaveObject{});
    const auto bytes = SaveSerializer::Encode(full);
    const auto back = SaveSerializer::Decode(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, full);
    // Comparing bytes is stricter than comparing records: 0.0 and -0.0 are equal as floats but are
    // encoded differently.
    EXPECT_EQ(SaveSerializer::Encode(*back), bytes);
}

TEST(SaveSerializer, EveryFieldOfTheFullRecordDiffersFromItsDefault) {
    // Each element of the populated record is written differently from the default one, so
    // the round trip above covers every field.
    const auto full = SaveSerializer::Encode(savetest::FullSaveObject());
    const auto plain = SaveSerializer::Encode(R::SaveObject{});
    // The two readers advance in step, one element per pass, so both always stand at the same
    // index even though the elements differ in length.
    MessagePackReader a(full), b(plain);
    ASSERT_EQ(a.ReadArrayHeader(), 106u);
    ASSERT_EQ(b.ReadArrayHeader(), 106u);
    for (int i = 0; i < 106; ++i) {
        // The offset of an element is the total size minus what remains before the skip, and its
        // end is the same sum after it. For element 0 the start is 3, just past the dc header.
        const auto fa = full.size() - a.Remaining(), fb = plain.size() - b.Remaining();
        a.Skip();
        b.Skip();
        const std::vector<std::uint8_t> ea(full.begin() + fa, full.end() - a.Remaining());
        const std::vector<std::uint8_t> eb(plain.begin() + fb, plain.end() - b.Remaining());
        EXPECT_NE(ea, eb) << "element " << i;
    }
}

// Covers both directions: an older array that is normally nil is made empty, and a list that is
// normally empty is made nil. saveCropTiles is left alone to show that its default stays absent.
TEST(SaveSerializer, AbsentAndEmptyListsStayApart) {
    R::SaveObject record;
    record.saveFilledTiles = std::vector<std::int32_t>{};  // an older array, present but empty
    record.saveMarkedTiles.reset();                        // a list, absent
    const auto back = SaveSerializer::Decode(SaveSerializer::Encode(record));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->saveFilledTiles.has_value());
    EXPECT_TRUE(back->saveFilledTiles->empty());
    EXPECT_FALSE(back->saveMarkedTiles.has_value());
    EXPECT_FALSE(back->saveCropTiles.has_value());
}

// The first `count` elements of an encoded record, as raw bytes.
std::vector<std::uint8_t> FirstElements(const std::vector<std::uint8_t>& record, int count) {
    // The header is left out of the result, so a caller has to prepend one whose count matches the
    // elements it joins.
    MessagePackReader r(record);
    r.ReadArrayHeader();
    // Measured from the reader, so it holds for the one-byte header and the three-byte one alike.
    const std::size_t start = record.size() - r.Remaining();
    for (int i = 0; i < count; ++i) r.Skip();
    return {record.begin() + static_cast<std::ptrdiff_t>(start), record.end() - static_cast<std::ptrdiff_t>(r.Remaining())};
}

// Elements [from, to) of an encoded record, as raw bytes.
std::vector<std::uint8_t> Elements(const std::vector<std::uint8_t>& record, int from, int to) {
    // The first `from` elements are a prefix of the first `to`, so the shorter run's length is the
    // offset at which the wanted range begins.
    const auto upTo = FirstElements(record, to);
    const auto before = FirstElements(record, from);
    return {upTo.begin() + static_cast<std::ptrdiff_t>(before.size()), upTo.end()};
}

TEST(SaveSerializer, ShorterRecordsLoadWithDefaultsForTheMissingElements) {
    const R::SaveObject full = savetest::FullSaveObject();
    // 3c is 60, so elements 0-59 are present and element 60 is the first that must come from the
    // defaults.
    const auto bytes = Concat({FromHex("dc 00 3c"), FirstElements(SaveSerializer::Encode(full), 60)});
    const auto back = SaveSerializer::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->saveShopInteractedsList, full.saveShopInteractedsList);  // element 59
    EXPECT_EQ(back->saveTutorialsCompleteList, full.saveTutorialsCompleteList);
    EXPECT_EQ(back->saveGoldAmount, full.saveGoldAmount);
    const R::SaveObject defaults;
    EXPECT_EQ(back->savekey_inventory, defaults.savekey_inventory);  // element 60
    EXPECT_EQ(back->saveCurrentBounds, defaults.saveCurrentBounds);
    EXPECT_EQ(back->savePondObjects, defaults.savePondObjects);
    EXPECT_EQ(back->savekey_journal, defaults.savekey_journal);

    // An empty array is a record of defaults.
    EXPECT_EQ(SaveSerializer::Decode(FromHex("90")), R::SaveObject{});
    // One element, the text "Bob". hatID must fall back to its own default of -1, which a reader
    // filling gaps with zeros would get wrong.
    EXPECT_EQ(SaveSerializer::DecodeRecord<R::SaveLittleGuyInfo>(FromHex("91 a3 42 6f 62"))->hatID, -1);
}

TEST(SaveSerializer, ExtraElementsOfAnyKindAreSkipped) {
    const R::SaveObject full = savetest::FullSaveObject();
    // 6d is 109: the 106 known elements and three extra ones. Each extra must be skipped as a
    // complete value, or the reader would end in the middle of one and see trailing bytes.
    const auto bytes = Concat({FromHex("dc 00 6d"), FirstElements(SaveSerializer::Encode(full), 106),
                               FromHex("92 93 01 02 03 90"),              // nested arrays
                               FromHex("82 a1 61 81 01 c0 02 92 c3 cb 00 00 00 00 00 00 00 00"),  // a map
                               FromHex("c4 02 ff ff")});                  // bin
    EXPECT_EQ(SaveSerializer::Decode(bytes), full);
}

TEST(SaveSerializer, NilIsAnAbsentRecordButNotAnElementOfARecordList) {
    EXPECT_EQ(SaveSerializer::Decode(FromHex("c0")), std::nullopt);
    // SaveAnimalInfo list at element 55 holding a nil.
    auto bytes = Concat({FromHex("dc 00 38"), FirstElements(SaveSerializer::Encode(R::SaveObject{}), 55),
                         FromHex("91 c0")});
    // 38 is 56, so the last element is the list at 55. A list of records has no way to hold an
    // absent entry, so the nil that is valid for the whole record is an error here.
    EXPECT_THROW(SaveSerializer::Decode(bytes), MessagePackError);
    // A nil text inside a list of texts is an absent text.
    R::SaveObject record;
    record.saveAvailableItemsInShop = std::vector<R::Text>{std::nullopt, std::string("seed")};
    EXPECT_EQ(SaveSerializer::Decode(SaveSerializer::Encode(record)), record);
}

TEST(SaveSerializer, ValuesReadByTheirElementRules) {
    const auto defaults = SaveSerializer::Encode(R::SaveObject{});
    // Element 24 (a double) written as a float 32 and element 38 (a float) as the integer 5.
    const auto bytes = Concat({FromHex("dc 00 27"), Elements(defaults, 0, 24), FromHex("ca 3f c0 00 00"),
                               Elements(defaults, 25, 38), FromHex("05")});
    const auto back = SaveSerializer::Decode(bytes);
    ASSERT_TRUE(back);
    // 3f c0 00 00 is 1.5, which float and double both hold exactly, so widening leaves nothing to
    // round.
    EXPECT_EQ(back->savePlayTime, 1.5);
    EXPECT_EQ(back->saveMasterVol, 5.0f);
    // The header count 27 is 39, which ends at element 38. Element 39 is missing and keeps its
    // default.
    EXPECT_EQ(back->saveMusicVol, 0.0f);

    // Unknown enumeration numbers are kept.
    R::SaveLittleGuyInfo guy;
    guy.type = 99;
    EXPECT_EQ(SaveSerializer::DecodeRecord<R::SaveLittleGuyInfo>(SaveSerializer::EncodeRecord(guy))->type, 99);
}

TEST(SaveSerializer, SpecialFloatValuesKeepTheirExactBits) {
    R::SaveObject record;
    record.saveMasterVol = std::bit_cast<float>(0x7fc01234u);  // a NaN with a payload
    record.saveMusicVol = std::numeric_limits<float>::infinity();
    record.saveSFXVol = -0.0f;
    record.saveWeatherVol = std::numeric_limits<float>::denorm_min();
    record.savePlayTime = std::bit_cast<double>(0x7ff8000000000abcull);
    const auto bytes = SaveSerializer::Encode(record);
    // Elements 38-41 are the four volumes, each ca and the value's bits with the highest byte
    // first. A conversion through another type could alter the NaN payload 01234 or flush the
    // smallest denormal to 0.
    EXPECT_EQ(ToHex(Elements(bytes, 38, 42)), "ca 7f c0 12 34 ca 7f 80 00 00 ca 80 00 00 00 ca 00 00 00 01");
    EXPECT_EQ(ToHex(Elements(bytes, 24, 25)), "cb 7f f8 00 00 00 00 0a bc");
    const auto back = SaveSerializer::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::isnan(back->saveMasterVol));
    // -0.0f == 0.0f holds, so only the sign bit can tell them apart.
    EXPECT_TRUE(std::signbit(back->saveSFXVol));
    // A NaN never equals itself, so the records cannot be compared directly. Equal bytes after a
    // second encoding show that the payloads survived decoding.
    EXPECT_EQ(SaveSerializer::Encode(*back), bytes);
}

TEST(SaveSerializer, MalformedPayloadsFailAsAWhole) {
    const auto defaults = SaveSerializer::Encode(R::SaveObject{});
    // Each payload goes wrong at one place, and where it is a cut record its header counts only
    // the elements up to that place. 95 is five elements, which ends at saveFPSIndex, element 4;
    // ce b2 d0 5e 00 there is 3,000,000,000, above the int limit of 2,147,483,647.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"a map in place of the record", FromHex("81 00 c3")},
        {"a map in place of a listed record", Concat({FromHex("dc 00 35"), FirstElements(defaults, 52), FromHex("91 80")})},
        {"a bool where the int saveFPSIndex is", FromHex("95 c2 c2 c2 c2 c3")},
        {"3e9 into an int", FromHex("95 c2 c2 c2 c2 ce b2 d0 5e 00")},
        {"nil for a Vec2i", Concat({FromHex("9b"), FirstElements(defaults, 10), FromHex("c0")})},
        {"nil for the Box3i", Concat({FromHex("dc 00 5b"), FirstElements(defaults, 90), FromHex("c0")})},
        {"an integer for a text", Concat({FromHex("dc 00 18"), FirstElements(defaults, 23), FromHex("05")})},
        {"bin for a text", Concat({FromHex("dc 00 18"), FirstElements(defaults, 23), FromHex("c4 01 41")})},
        {"a text for a list", Concat({FromHex("dc 00 32"), FirstElements(defaults, 49), FromHex("a0")})},
        {"a float in an int list", Concat({FromHex("dc 00 32"), FirstElements(defaults, 49), FromHex("91 ca 00 00 00 00")})},
        {"an integer where the record is", FromHex("05")},
        {"nothing at all", {}},
        {"trailing bytes after the record", Concat({defaults, FromHex("c0")})},
        {"trailing bytes after a nil", FromHex("c0 c0")},
    };
    for (const auto& c : cases) EXPECT_THROW(SaveSerializer::Decode(c.bytes), MessagePackError) << c.what;
}

TEST(SaveSerializer, EveryTruncationOfAValidPayloadFails) {
    const auto bytes = SaveSerializer::Encode(savetest::FullSaveObject());
    // The header states how many elements follow, so every shorter prefix leaves something unread.
    // n = 0 is the empty payload.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(SaveSerializer::Decode(std::span(bytes).first(n)), MessagePackError) << n;
}

TEST(SaveSerializer, NestingDeeperThan500Fails) {
    // The record is level 1; an extra element of k nested arrays reaches level 1 + k.
    const auto defaults = SaveSerializer::Encode(R::SaveObject{});
    auto withExtraNesting = [&](int k) {
        auto bytes = Concat({FromHex("dc 00 6b"), Elements(defaults, 0, 106)});
        // k - 1 arrays of one element and a final empty one make k levels. With k = 499 the
        // deepest is level 500, which is accepted; k = 500 reaches 501. The element is beyond the
        // known 106, so the limit holds for skipped data too.
        bytes.insert(bytes.end(), static_cast<std::size_t>(k - 1), 0x91);
        bytes.push_back(0x90);
        return bytes;
    };
    EXPECT_EQ(SaveSerializer::Decode(withExtraNesting(499)), R::SaveObject{});
    EXPECT_THROW(SaveSerializer::Decode(withExtraNesting(500)), MessagePackError);
}

TEST(SaveSerializer, ADeclaredCountCannotAllocateBeyondTheBudget) {
    // A million empty building records take a million bytes but far more memory.
    auto bytes = Concat({FromHex("dc 00 36"), FirstElements(SaveSerializer::Encode(R::SaveObject{}), 53),
                         FromHex("dd 00 0f 42 40")});
    // 00 0f 42 40 is 1,000,000 and that many records really follow, so checking the count against
    // the bytes left would let it through. The memory the decoded records need is what has to stop
    // it.
    bytes.insert(bytes.end(), 1000000, 0x90);
    EXPECT_THROW(SaveSerializer::Decode(bytes), MessagePackError);
}

}  // namespace
