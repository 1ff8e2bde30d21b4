// The species and purchase records: a bad file is refused at load, naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "game/shared/AnimalData.h"
#include "game/shared/AnimalPurchaseData.h"
#include "tests/game/TempContent.h"
#include "tests/game/TinyFarm.h"

namespace {

// Writes a small content folder holding one hen, loads it with a fresh Content and checks what
// comes out: good records as objects, a spoiled one as a ContentError. WriteHen lays down the good
// files first, then a case replaces or adds one. Hen and HenForSale make spoiled text by changing
// a single field, so a refusal can be put down to that field. A TinyFarm has to exist before
// loading, for the layers of the templates.
const char* kHen = R"({"ID": 0, "animalTemplate": "Animal_Chicken", "growthStages_0": ["Chicken_0", "Chicken_1"],
                       "itemToProduce": ["egg"], "produceTime": 90, "foodChunksToFullGrown": 3})";
// hatchable is left out here and the record still loads; one case below adds it as false.
const char* kHenForSale = R"({"shopDisplaySprite": "Chicken_2_Idle_0", "shopTitleId": "animal.chicken",
                              "basePurchasePrice": 250, "eggTemplate": "Egg_Chicken", "animalTemplate": "Animal_Chicken",
                              "hatchTimeInSeconds": 30})";

// A file that cannot be opened gives an empty string and no error at this point.
std::string Copy(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The hen's controllers and egg as the game has them, and the hen herself.
void WriteHen(TempContent& c) {
    const std::filesystem::path game(TILLFOLK_CONTENT_DIR);
    // These are the stages kHen names; another stage there needs its controller copied here too.
    for (const char* stage : {"Chicken_0", "Chicken_1"})
        c.Write("Animators", stage, Copy(game / "Animators" / (std::string(stage) + ".json")));
    c.Write("Items", "Egg", Copy(game / "Items" / "Egg.json"));
    c.Write("Animals", "a_Chicken", kHen);
}

// kHen with one field's value replaced ("null" takes the field out).
std::string Hen(const std::string& field, const std::string& value) {
    nlohmann::json j = nlohmann::json::parse(kHen);
    if (value == "null") j.erase(field);
    else j[field] = nlohmann::json::parse(value);
    return j.dump();
}
std::string HenForSale(const std::string& field, const std::string& value) {
    nlohmann::json j = nlohmann::json::parse(kHenForSale);
    // The value is itself JSON, so a string brings its own quotes. A field the record lacks is
    // added, which is how hatchable gets in.
    j[field] = nlohmann::json::parse(value);
    return j.dump();
}

}  // namespace

// The unspoiled records must load, or the refusals in the next test would say nothing about the
// changed field.
TEST(AnimalRecords, TheHenLoads) {
    TinyFarm farm;  // the scene's layers, which the templates are on
    TempContent c;
    WriteHen(c);
    c.Write("AnimalPurchases", "00 Chicken", kHenForSale);
    engine::Content content(c.root());
    const auto hens = content.LoadAll<AnimalData>("Animals");
    ASSERT_EQ(hens.size(), 1u);
    EXPECT_EQ(hens[0]->Species(), "chicken");
    EXPECT_EQ(hens[0]->growthStages_0.size(), 2u);
    EXPECT_FLOAT_EQ(hens[0]->produceTime, 90.0f);
    const auto sale = content.LoadAll<AnimalPurchaseData>("AnimalPurchases");
    ASSERT_EQ(sale.size(), 1u);
    EXPECT_EQ(sale[0]->basePurchasePrice, 250);
    EXPECT_TRUE(sale[0]->prefabToSpawn.IsValid());
}

TEST(AnimalRecords, ABadRecordIsRefusedNamingItsFileAndField) {
    TinyFarm farm;  // the scene's layers, which the templates are on
    struct Case {
        const char* what;
        const char* folder;
        std::function<void(TempContent&)> write;
        const char* file;
        // A part of the expected error text: the field's name, the value that leads nowhere, such
        // as pearl, or the script a template lacks.
        const char* message;
    };
    const auto hen = [](const char* field, const char* value) {
        // The inner function outlives this call, so it captures by value; the copied pointers stay
        // good because the arguments are string literals.
        return [=](TempContent& c) { c.Write("Animals", "a_Chicken", Hen(field, value)); };
    };
    const auto sale = [](const char* field, const char* value) {
        return [=](TempContent& c) { c.Write("AnimalPurchases", "00 Chicken", HenForSale(field, value)); };
    };
    // The repeated ID comes from a second file with the same text, so the error may name a_Chicken
    // or a_Hen and the case asks just for a_. The two purchase cases about templates put the
    // animal in the egg's place and the egg in the animal's: both templates exist, but lack the
    // script needed there.
    const Case cases[] = {
        {"an unknown product", "Animals", hen("itemToProduce", R"(["pearl"])"), "a_Chicken", "pearl"},
        {"no product", "Animals", hen("itemToProduce", "[]"), "a_Chicken", "itemToProduce"},
        {"an unknown controller", "Animals", hen("growthStages_0", R"(["Chicken_0", "Chicken_9"])"), "a_Chicken", "Chicken_9"},
        {"one stage", "Animals", hen("growthStages_0", R"(["Chicken_0"])"), "a_Chicken", "growthStages_0"},
        {"an unknown template", "Animals", hen("animalTemplate", R"("Animal_Dodo")"), "a_Chicken", "Animal_Dodo"},
        {"no meals to grow", "Animals", hen("foodChunksToFullGrown", "0"), "a_Chicken", "foodChunksToFullGrown"},
        {"no production time", "Animals", hen("produceTime", "0"), "a_Chicken", "produceTime"},
        {"a repeated ID", "Animals", [](TempContent& c) { c.Write("Animals", "a_Hen", kHen); }, "a_", "ID"},
        {"no egg", "AnimalPurchases", sale("hatchable", "false"), "00 Chicken", "hatchable"},
        {"an egg that does not hatch", "AnimalPurchases", sale("eggTemplate", R"("Animal_Chicken")"), "00 Chicken", "HatchingScript"},
        {"an animal without its script", "AnimalPurchases", sale("animalTemplate", R"("Egg_Chicken")"), "00 Chicken", "Animal"},
        {"a negative price", "AnimalPurchases", sale("basePurchasePrice", "-1"), "00 Chicken", "basePurchasePrice"},
        {"a negative hatch time", "AnimalPurchases", sale("hatchTimeInSeconds", "-0.5"), "00 Chicken", "hatchTimeInSeconds"},
    };
    for (const Case& c : cases) {
        TempContent content;
        WriteHen(content);
        // Comes after WriteHen, because a case may overwrite the hen's good file and needs the
        // others in place.
        c.write(content);
        engine::Content loader(content.root());
        try {
            if (std::string(c.folder) == "Animals") loader.LoadAll<AnimalData>(c.folder);
            else loader.LoadAll<AnimalPurchaseData>(c.folder);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const engine::ContentError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.file), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
        }
    }
}
