/*
 * Exercises loading typed records from folders of JSON files, checking order, references, errors
 * and caching against real files in a temporary directory. Each fixture test writes its files
 * first and then asks a Content rooted at that directory for them, which makes Content call the
 * record type's FromJson with a RecordReader. Two record types point at each other, so loading one
 * folder pulls in the other. Static read counters on both types show whether a file was read again
 * or served from memory, and SetUp zeroes them before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/platform/App.h"
#include "engine/platform/TestTempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Declared ahead because TestItem holds a reference to a plant while TestPlant holds a list of
// references to items, so neither order of definition would do alone.
struct TestPlant;

// The item half of the cycle. It has a required field, two optional plain fields and two optional
// references, one resolved by record name and one by id.
struct TestItem {
    std::string name;
    std::string id;
    int price = 0;
    float weight = 1.0f;
    bool forPlanting = false;
    ContentRef<TestPlant> plant;
    ContentRef<TestItem> upgrade;
    // Counts calls to FromJson, including those that throw later. Being static, it outlives a test
    // and has to be reset between tests.
    inline static int reads = 0;

    static TestItem FromJson(RecordReader& r) {
        // Counted before any field is read, so a record that fails halfway still shows up as one
        // read.
        ++reads;
        TestItem i;
        i.name = r.name();
        i.id = r.Id("Id");
        i.price = r.Get<int>("price");
        // The fallback makes the field optional. Without a second argument, as for price, a
        // missing field is an error.
        i.weight = r.Get<float>("weight", 1.0f);
        i.forPlanting = r.Get<bool>("forPlanting", false);
        // The first argument is the JSON field and the second the folder to search. Here the field
        // holds a record's file name without extension, while the upgrade below is matched against
        // the Id inside the target file.
        i.plant = r.RefByName<TestPlant>("linkedPlant", "Plants");
        i.upgrade = r.RefById<TestItem>("upgradeId", "Items");
        return i;
    }
};

struct TestPlant {
    std::string name;
    float growthTime = 0;
    std::vector<ContentRef<TestItem>> outputs;
    inline static int reads = 0;

    static TestPlant FromJson(RecordReader& r) {
        ++reads;
        TestPlant p;
        p.name = r.name();
        p.growthTime = r.Get<float>("growthTimeInSeconds");
        // Entries keep their positions, so a JSON null still takes up a slot in the list.
        p.outputs = r.RefListByName<TestItem>("outputs", "Items");
        return p;
    }
};

// A record keyed by a number. Its field is spelled ID rather than Id, so the lookup by id has to
// work with the field name that the type itself asks for.
struct Creature {
    int id = 0;
    static Creature FromJson(RecordReader& r) {
        Creature c;
        // The reader hands ids over as text whether the JSON holds 7 or "8", and stoi turns both
        // into numbers. It would throw on text that does not start with a number.
        c.id = std::stoi(r.Id("ID"));
        return c;
    }
};

class ContentTest : public ::testing::Test {
protected:
    // Creates missing folders on the way and replaces a file that already exists, which the
    // failed-load test uses to repair a record.
    void Write(const std::string& relative, const std::string& text) {
        const fs::path p = tmp / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be read right after.
        std::ofstream(p) << text;
    }
    void SetUp() override {
        TestItem::reads = 0;
        TestPlant::reads = 0;
    }
    // Must stay declared before content: members are initialised in declaration order, and content
    // takes its root from tmp. Destruction runs in reverse, so the directory outlives the Content
    // that reads from it.
    test::TestTempDir tmp;
    Content content{tmp.path()};
};

// Reduces loaded records to their names so a whole order can be compared at once. It works for
// record types with a name member.
template <class T>
std::vector<std::string> Names(std::span<const T* const> records) {
    std::vector<std::string> names;
    for (const T* r : records) names.push_back(r->name);
    return names;
}

TEST_F(ContentTest, RecordsComeInOrdinalOrderOfFileNamesWhateverTheFolderOrder) {
    // Made in an order that neither matches the result nor sorts the same under a locale.
    for (const char* name :
         {"b", "Zeta", "a", "_under", "10", "9", "\xC3\xA9t\xC3\xA9", "B", "a b", "a-b", "A"})
        Write(std::string("Plants/") + name + ".json", R"({"growthTimeInSeconds": 1})");
    // Neither this file nor the hidden one may appear in the result. The hidden one also lacks the
    // required growth time, so reading it as a plant would throw instead of passing quietly.
    Write("Plants/notes.txt", "not a record");
    Write("Plants/.hidden.json", "{}");
    // Whole file names are compared byte by byte, so "a b.json" (space 0x20) and "a-b.json"
    // (0x2D) come before "a.json" (0x2E).
    const std::vector<std::string> want = {
        "10", "9", "A", "B", "Zeta", "_under", "a b", "a-b", "a", "b", "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(Names(content.LoadAll<TestPlant>("Plants")), want);
    // The listing gives file names with their extension, whereas a record's own name has it
    // stripped.
    EXPECT_EQ(Content::ListRecordFiles(tmp / "Plants").front(), "10.json");
}

TEST_F(ContentTest, FieldsAreReadAndReferencesResolveByNameAndIdAcrossFolders) {
    // The files form a loop: Wheat Seed names the plant Wheat, whose outputs name the items Wheat
    // and Flour, and the item Wheat names Flour by its id.
    Write("Items/Wheat Seed.json",
          R"({"Id": "seed_wheat", "price": 5, "forPlanting": true, "linkedPlant": "Wheat"})");
    Write("Items/Wheat.json", R"({"Id": "wheat", "price": 12, "weight": 0.5, "upgradeId": "flour"})");
    Write("Items/Flour.json", R"({"Id": "flour", "price": 30})");
    Write("Plants/Wheat.json", R"({"growthTimeInSeconds": 120.5, "outputs": ["Wheat", null, "Flour"]})");

    // Only Items is asked for. The plant is read along the way because an item links to it.
    const auto items = content.LoadAll<TestItem>("Items");
    ASSERT_EQ(items.size(), 3u);
    // Items name items and plants name items: still every file is read exactly once.
    EXPECT_EQ(TestItem::reads, 3);
    EXPECT_EQ(TestPlant::reads, 1);
    const TestItem* seed = content.Find<TestItem>("Items", "Wheat Seed");
    const TestItem* wheat = content.FindById<TestItem>("Items", "wheat");
    const TestItem* flour = content.Find<TestItem>("Items", "Flour");
    const TestPlant* plant = content.Find<TestPlant>("Plants", "Wheat");
    // Stops the test here if a lookup gave null, since the lines below dereference all four
    // pointers.
    ASSERT_TRUE(seed && wheat && flour && plant);
    EXPECT_EQ(seed->price, 5);
    EXPECT_TRUE(seed->forPlanting);
    EXPECT_EQ(wheat->weight, 0.5f);
    EXPECT_EQ(seed->plant.get(), plant);  // records are shared: the same object everywhere
    EXPECT_EQ(seed->plant->growthTime, 120.5f);
    EXPECT_EQ(wheat->upgrade, flour);
    // Flour has no upgradeId, which is allowed and leaves an empty reference. It tests false, and
    // dereferencing it throws instead of reading through null.
    EXPECT_FALSE(flour->upgrade);
    EXPECT_THROW(*flour->upgrade, NullReference);
    ASSERT_EQ(plant->outputs.size(), 3u);
    EXPECT_EQ(plant->outputs[0], wheat);
    EXPECT_EQ(plant->outputs[1], nullptr);
    EXPECT_EQ(plant->outputs[2], flour);
    // The key is the text the reference was written with, which for a reference by name is the
    // record name and not the id "wheat".
    EXPECT_EQ(plant->outputs[0].key(), "Wheat");

    // Loaded once: later calls hand out the same records without reading again.
    const int reads = TestItem::reads;
    // Comparing addresses proves that the second call returns the stored object, not an equal
    // copy.
    EXPECT_EQ(content.LoadAll<TestItem>("Items").data()[0], items[0]);
    EXPECT_EQ(TestItem::reads, reads);
    // A direct lookup that finds nothing returns null. This differs from an unresolved name inside
    // a record, which fails the load.
    EXPECT_EQ(content.Find<TestItem>("Items", "Rye"), nullptr);
    EXPECT_EQ(content.FindById<TestItem>("Items", "rye"), nullptr);
}

// One id is a JSON number and the other a JSON string, yet both are found with an integer
// argument.
TEST_F(ContentTest, WholeNumberIdsAreFoundByNumber) {
    Write("Creatures/Frog.json", R"({"ID": 7})");
    Write("Creatures/Toad.json", R"({"ID": "8"})");
    EXPECT_EQ(content.FindById<Creature>("Creatures", 7)->id, 7);
    EXPECT_EQ(content.FindById<Creature>("Creatures", 8)->id, 8);
}

// Apple is read without trouble and Pear repeats its id. The error has to give both paths and the
// shared id, so that whoever edits the data can tell which two files clash.
TEST_F(ContentTest, ADuplicateIdNamesBothFiles) {
    Write("Items/Apple.json", R"({"Id": "fruit", "price": 1})");
    Write("Items/Pear.json", R"({"Id": "fruit", "price": 2})");
    try {
        content.LoadAll<TestItem>("Items");
        // Reached only if the load did not throw. FAIL records the failure and returns from the
        // test.
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find((tmp / "Items" / "Apple.json").string()), std::string::npos) << what;
        EXPECT_NE(what.find((tmp / "Items" / "Pear.json").string()), std::string::npos) << what;
        EXPECT_NE(what.find("fruit"), std::string::npos) << what;
        EXPECT_EQ(e.field(), "Id");
    }
}

// One broken Items/Bad.json and what its error must say. The message is matched by fragment, so
// its wording may change around that text.
struct BadFileCase {
    const char* label;
    const char* text;
    const char* field;     // expected field, "" for none
    const char* fragment;  // expected in the message
};

// Covers syntax, required fields, value kinds, ranges and references. For example, 2.5 is refused
// for an int instead of being cut to 2, and 99999999999 is refused because it exceeds the int
// maximum of 2147483647.
TEST_F(ContentTest, ABadFileFailsWithAnErrorNamingTheFileAndTheField) {
    const BadFileCase cases[] = {
        {"not JSON", R"({"Id": "a", "price": )", "", "not valid JSON"},
        {"not an object", R"([1, 2])", "", "JSON object"},
        {"missing field", R"({"Id": "a"})", "price", "missing required field"},
        {"missing Id", R"({"price": 3})", "Id", "missing required field"},
        {"wrong kind", R"({"Id": "a", "price": "cheap"})", "price", "whole number"},
        {"fraction for int", R"({"Id": "a", "price": 2.5})", "price", "whole number"},
        {"out of range", R"({"Id": "a", "price": 99999999999})", "price", "out of range"},
        {"bool", R"({"Id": "a", "price": 1, "forPlanting": 1})", "forPlanting", "true or false"},
        {"unknown name", R"({"Id": "a", "price": 1, "linkedPlant": "Moonflower"})", "linkedPlant",
         "Moonflower"},
        {"unknown id", R"({"Id": "a", "price": 1, "upgradeId": "nothing"})", "upgradeId", "nothing"},
        {"reference kind", R"({"Id": "a", "price": 1, "linkedPlant": 5})", "linkedPlant", "name of a record"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new directory and a new Content for each case, so no file or loaded record carries
        // over from the case before.
        test::TestTempDir dir;
        Content fresh(dir.path());
        fs::create_directories(dir / "Items");
        // Left empty on purpose: the folder exists, so the Moonflower case fails on the missing
        // record and not on the folder.
        fs::create_directories(dir / "Plants");
        // A valid neighbour in the same folder, so the test also shows that the error picks out
        // the right file.
        std::ofstream(dir / "Items" / "Good.json") << R"({"Id": "good", "price": 1})";
        std::ofstream(dir / "Items" / "Bad.json") << c.text;
        try {
            fresh.LoadAll<TestItem>("Items");
            // Unlike FAIL, this records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "expected a ContentError";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), (dir / "Items" / "Bad.json").string());
            EXPECT_EQ(e.field(), c.field);
            const std::string what = e.what();
            EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
            if (*c.field) {
                EXPECT_NE(what.find(c.field), std::string::npos) << what;
            }
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
}

// Positions count from zero: "Wheat" is outputs[0] and resolves, "Ghost" is outputs[1] and is the
// one reported.
TEST_F(ContentTest, AListEntryThatDoesNotResolveNamesItsPosition) {
    Write("Items/Wheat.json", R"({"Id": "wheat", "price": 1})");
    Write("Plants/Wheat.json", R"({"growthTimeInSeconds": 1, "outputs": ["Wheat", "Ghost"]})");
    try {
        content.LoadAll<TestPlant>("Plants");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.field(), "outputs[1]");
        EXPECT_NE(std::string(e.what()).find("Ghost"), std::string::npos);
    }
}

TEST_F(ContentTest, NothingOfAFailedLoadIsKept) {
    // Items is fine on its own, but the plant it names is broken: the whole load fails.
    Write("Items/Seed.json", R"({"Id": "seed", "price": 1, "linkedPlant": "Wheat"})");
    // Lacks the required growth time, so the plant throws while the item's load is still under
    // way.
    Write("Plants/Wheat.json", R"({"outputs": []})");
    EXPECT_THROW(content.LoadAll<TestItem>("Items"), ContentError);
    // Both counters are 1 because each file was opened once before the load failed. They are the
    // baseline for the second attempt.
    EXPECT_EQ(TestItem::reads, 1);
    EXPECT_EQ(TestPlant::reads, 1);

    // Fixed on disk: the next load reads everything again, since nothing was kept.
    Write("Plants/Wheat.json", R"({"growthTimeInSeconds": 3})");
    const TestItem* seed = content.Find<TestItem>("Items", "Seed");
    ASSERT_NE(seed, nullptr);
    // The item itself was never broken, yet it is read a second time, because keeping it would
    // have left a record whose plant did not load.
    EXPECT_EQ(TestItem::reads, 2);
    EXPECT_EQ(TestPlant::reads, 2);
    EXPECT_EQ(seed->plant->growthTime, 3.0f);
    // The plants came with the items' load and are not read a third time.
    EXPECT_EQ(content.LoadAll<TestPlant>("Plants").size(), 1u);
    EXPECT_EQ(TestPlant::reads, 2);
}

// The first load ties the folder to its record type. Asking for it as another type is an error,
// even though the files are there.
TEST_F(ContentTest, AFolderIsReadAsOneTypeOnly) {
    Write("Items/A.json", R"({"Id": "a", "price": 1})");
    content.LoadAll<TestItem>("Items");
    EXPECT_THROW(content.LoadAll<TestPlant>("Items"), ContentError);
}

// A missing folder counts as having no records. A path that climbs out of the root or is absolute
// is a wrong argument, so it throws invalid_argument and not ContentError.
TEST_F(ContentTest, AMissingFolderIsEmptyAndFolderNamesStayInside) {
    EXPECT_TRUE(content.LoadAll<TestItem>("Nothing").empty());
    EXPECT_THROW(content.LoadAll<TestItem>("../Items"), std::invalid_argument);
    EXPECT_THROW(content.LoadAll<TestItem>("/etc"), std::invalid_argument);
}

// Text comes back whole, with tabs and line ends untouched. A missing file gives an empty
// optional, and paths follow the same rule as folder names.
TEST_F(ContentTest, TextAssetsByName) {
    Write("translations.tsv", "key\ten\tde\nhello\tHello\tHallo\n");
    Write("Names/first.txt", "Ada\nBo\n");
    EXPECT_EQ(content.Text("translations.tsv"), "key\ten\tde\nhello\tHello\tHallo\n");
    EXPECT_EQ(content.Text("Names/first.txt"), "Ada\nBo\n");
    EXPECT_FALSE(content.Text("missing.tsv").has_value());
    EXPECT_THROW(content.Text("../secret"), std::invalid_argument);
    EXPECT_THROW(content.Text("/etc/passwd"), std::invalid_argument);
}

// The shared instance is global and outlives this test, so both it and the assets path are put
// back at the end.
TEST_F(ContentTest, SharedContentFollowsTheAssetsPath) {
    App::SetAssetsPath(tmp.path().string());
    Write("Items/A.json", R"({"Id": "a", "price": 4})");
    // Drops whatever an earlier user loaded, so the lookup has to read from the path set above.
    Content::Shared().Clear();
    EXPECT_EQ(Content::Shared().Find<TestItem>("Items", "A")->price, 4);
    Content::Shared().Clear();
    App::Reset();
}

// Both items have equal fields, so only a comparison by address can tell them apart. A default
// reference equals nullptr and throws when used.
TEST(ContentRefTest, ReferencesMadeInCodeCompareByIdentity) {
    TestItem a, b;
    const auto ra = ContentRef<TestItem>::To(&a);
    EXPECT_EQ(ra, &a);
    EXPECT_FALSE(ra == &b);
    EXPECT_EQ(ra, ContentRef<TestItem>::To(&a));
    EXPECT_EQ(ContentRef<TestItem>(), nullptr);
    EXPECT_THROW(ContentRef<TestItem>()->price, NullReference);
}

}  // namespace
}  // namespace engine
