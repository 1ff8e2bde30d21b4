// The worker record: kinds and their stats, the carrying capacity, names, focus and the name
// field; the worker kinds and the name table as content.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/LogCapture.h"
#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/interface/ButtonHover.h"
#include "game/save/SaveManager.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/workers/WorkerNames.h"
#include "tests/game/TempContent.h"
#include "tests/game/workers/WorkerFarm.h"

using engine::Color;
using engine::LogLevel;

namespace {

// Checks how a worker takes on a kind, a name and a focus, and how faulty kind and name content is
// refused. Several tests run a table of cases, against a small farm, a content folder written on
// the spot or a text in memory. KindRecord picks a record by the number of its kind, which works
// only while the loaded list is in kind order, a rule that one of the kind tests holds. Random
// names are drawn from a scripted source, so the range of the draw itself can be tested.
const LittleGuyRequirements& KindRecord(GuyType type) {
    // The records the scene hands every save manager.
    return *LittleGuyRequirements::LoadAll(engine::Content::Shared())[static_cast<std::size_t>(type)];
}

}  // namespace

// A kind can be set with its record passed in or with null, where the worker has to find the
// record itself; the cases cover both ways.
TEST(WorkerKinds, EachKindTakesItsStatsAndTheLeafKindsTheirSlowdown) {
    const Color templateTint(0.2f, 0.3f, 0.4f, 1.0f);
    struct Case {
        GuyType type;
        bool passRecord;
        bool letucce;
        float walk;
        int carry;
        bool tinted;  // the record's colour, else the template's
    };
    // The starter's numbers are written out because they do not come from its record, while the
    // other kinds but Undefined are compared with their records, so retuning the content does not
    // break the test. Kale and Radicchio expect their record's full walkSpeed: what sets them
    // apart here is the letucceMan flag.
    const Case cases[] = {
        {GuyType::Starter, false, false, 1.0f, 2, false},
        {GuyType::Starter, true, false, 1.0f, 2, false},  // whatever its record says
        {GuyType::Kale, false, true, KindRecord(GuyType::Kale).walkSpeed, KindRecord(GuyType::Kale).carryAmount, true},
        {GuyType::Radicchio, true, true, KindRecord(GuyType::Radicchio).walkSpeed,
         KindRecord(GuyType::Radicchio).carryAmount, true},
        {GuyType::Wheat, false, false, KindRecord(GuyType::Wheat).walkSpeed, KindRecord(GuyType::Wheat).carryAmount, true},
        {GuyType::Undefined, false, false, 1.0f, 1, true},
    };
    for (const Case& c : cases) {
        WorkerFarm w;
        LittleGuy& g = w.AddWorker(2, 2);
        // The tint is set before the kind, and it is not white, so a colour the worker kept can be
        // told from one taken out of a record, even Undefined's white one.
        g.spriteRenderer->SetColor(templateTint);
        g.SetLittleGuyType(c.type, c.passRecord ? &KindRecord(c.type) : nullptr);
        const std::string what(GuyTypeName(c.type));
        EXPECT_EQ(g.type, c.type) << what;
        EXPECT_TRUE(g.able_Water && g.able_Plant && g.able_Carry && g.able_Harvest) << what;
        EXPECT_EQ(g.letucceMan, c.letucce) << what;
        EXPECT_FLOAT_EQ(g.walkSpeed, c.walk) << what;
        EXPECT_EQ(g.carryCapacity, c.carry) << what;
        EXPECT_EQ(g.spriteRenderer->color(), c.tinted ? KindRecord(c.type).littleGuyColor : templateTint) << what;
    }
}

TEST(WorkerKinds, AKindWithoutARecordIsLoggedAndKeepsItsStats) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    auto& kinds = SaveManager::instance->allLittleGuyTypes;
    // Any records behind Oats move down one place, so a look-up by position alone could hand Oats
    // its neighbour's stats. The error expected below requires the look-up to notice that the kind
    // itself is absent.
    kinds.erase(kinds.begin() + static_cast<int>(GuyType::Oats));
    engine::LogCapture log;
    g.SetLittleGuyType(GuyType::Oats, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoPassedInGuyStats, for type:Oats!"));
    // The kind changes even though no record was found; speed and capacity stay the starter's 1.0
    // and 2.
    EXPECT_EQ(g.type, GuyType::Oats);
    EXPECT_EQ(g.walkSpeed, 1.0f);
    EXPECT_EQ(g.carryCapacity, 2);
}

TEST(WorkerKinds, CarryingCapacityGrowsWithUpgradesInSinglePrecision) {
    // Each entry is the capacity plus the whole part of capacity x 0.2 x level. Capacity 3 at
    // level 4 gives 3 + floor(2.4) = 5. Levels 5 and 10 are the delicate columns: the product
    // lands on a whole number there, and rounding to just below it would cost the worker an item.
    const int expected[3][11] = {
        {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3},
        {2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6},
        {3, 3, 4, 4, 5, 6, 6, 7, 7, 8, 9},
    };
    LittleGuy g;
    for (int capacity = 1; capacity <= 3; ++capacity) {
        for (int level = 0; level <= 10; ++level) {
            g.carryCapacity = capacity;
            g.levelup_CarryUpgradeLevel = level;
            EXPECT_EQ(g.EffectiveCarryCapacity(), expected[capacity - 1][level]) << capacity << " at level " << level;
        }
    }
}

TEST(WorkerKinds, TheShippedKindsAreOnePerKindInKindOrder) {
    const auto kinds = LittleGuyRequirements::LoadAll(engine::Content::Shared());
    ASSERT_EQ(kinds.size(), static_cast<std::size_t>(kGuyTypeCount));
    // Code that indexes the list by kind, as KindRecord does, relies on this order.
    for (int i = 0; i < kGuyTypeCount; ++i) EXPECT_EQ(static_cast<int>(kinds[static_cast<std::size_t>(i)]->littleGuyType), i);
    EXPECT_EQ(kinds[0]->littleGuyColor, Color::white());
    EXPECT_EQ(kinds[0]->walkSpeed, 1.0f);
    EXPECT_EQ(kinds[0]->carryAmount, 1);
    EXPECT_EQ(kinds[1]->walkSpeed, 1.0f);
    EXPECT_EQ(kinds[1]->carryAmount, 2);
    // From Wheat on, a kind needs an item to be made from and a colour of its own, since the
    // colour is what tints the worker's sprite. The inner loop looks only at earlier kinds, which
    // compares each pair once.
    for (int i = static_cast<int>(GuyType::Wheat); i < kGuyTypeCount; ++i) {
        const LittleGuyRequirements& k = *kinds[static_cast<std::size_t>(i)];
        EXPECT_NE(k.itemTypeRequired.get(), nullptr) << k.name;
        EXPECT_NE(k.littleGuyColor, Color::white()) << k.name;
        for (int j = static_cast<int>(GuyType::Wheat); j < i; ++j)
            EXPECT_NE(kinds[static_cast<std::size_t>(j)]->littleGuyColor, k.littleGuyColor) << k.name;
    }
}

TEST(WorkerKinds, ABadKindFileIsALoadErrorNamingIt) {
    // A valid record's fields without the braces, so that a case can append one bad value and have
    // nothing else wrong with it.
    const std::string good = R"("littleGuyType": "Wheat", "itemTypeRequired": "wheat", "resourceQuantityRequired": 5)";
    struct Case {
        const char* name;
        std::string json;
        const char* file;  // the file the error names
    };
    // The last case is valid taken alone: it fails because Starter.json already claims that kind,
    // and the error has to name the second claimant.
    const Case cases[] = {
        {"walk 0", "{" + good + R"(, "walkSpeed": 0})", "Wheat.json"},
        {"carry 0", "{" + good + R"(, "carryAmount": 0})", "Wheat.json"},
        {"gears 0", "{" + good + R"(, "gearAmountRequired": 0})", "Wheat.json"},
        {"time under 1", "{" + good + R"(, "timeToProduce": 0.5})", "Wheat.json"},
        {"no resource count", R"({"littleGuyType": "Wheat", "itemTypeRequired": "wheat"})", "Wheat.json"},
        {"no resource item", R"({"littleGuyType": "Wheat", "resourceQuantityRequired": 5})", "Wheat.json"},
        {"unknown item", R"({"littleGuyType": "Wheat", "itemTypeRequired": "gold", "resourceQuantityRequired": 5})",
         "Wheat.json"},
        {"unknown kind", R"({"littleGuyType": "Wizard"})", "Wheat.json"},
        {"kind twice", R"({"littleGuyType": "Starter"})", "Wheat.json"},
    };
    for (const Case& c : cases) {
        TempContent t;
        // The kinds below refer to this item, so it must exist for them to load; "gold" has no
        // file and is therefore unknown.
        t.Write("Items", "Wheat", R"({"Id": "wheat"})");
        for (const char* kind : {"Undefined", "Starter"}) t.Write("WorkerTypes", kind, std::string(R"({"littleGuyType": ")") + kind + "\"}");
        // The other kinds all get a valid record, since a missing kind is an error too and would
        // hide the one under test.
        for (int i = static_cast<int>(GuyType::Wood); i < kGuyTypeCount; ++i) {
            const std::string kind(GuyTypeName(static_cast<GuyType>(i)));
            t.Write("WorkerTypes", kind, R"({"littleGuyType": ")" + kind + R"(", "itemTypeRequired": "wheat", "resourceQuantityRequired": 1})");
        }
        t.Write("WorkerTypes", "Wheat", c.json);
        engine::Content content(t.root());
        try {
            LittleGuyRequirements::LoadAll(content);
            // Reached only if loading did not throw. An exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << c.name << ": " << e.what();
        }
    }
    TempContent t;
    t.Write("WorkerTypes", "Starter", R"({"littleGuyType": "Starter"})");
    engine::Content content(t.root());
    EXPECT_THROW(LittleGuyRequirements::LoadAll(content), engine::ContentError) << "kinds without a record";
}

// The draw's upper end is exclusive and set to the last index, so with 168 names it yields 0 to
// 166 and the name at 167 never comes up.
TEST(WorkerNames, TheTableHoldsTheShippedNamesAndTheTopDrawIsTheOneBeforeLast) {
    const std::vector<std::string>& names = WorkerNames::Shared();
    ASSERT_EQ(names.size(), 168u);
    engine::ScriptedRandom random;
    engine::ScopedRandomSource scoped(random);
    random.PushInt(166);
    engine::LogCapture log;
    EXPECT_EQ(LittleGuy::GetRandomName(), names[166]);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GetRandomName, returned:" + names[166]));
    // The draw excludes the last name: 167 is out of its range.
    random.PushInt(167);
    // The table does have an entry 167, so this exception is about the range of the draw and not
    // about the table.
    EXPECT_THROW(LittleGuy::GetRandomName(), std::out_of_range);
}

TEST(WorkerNames, ATableFailingItsChecksIsALoadErrorNamingTheFile) {
    std::vector<std::string> good;
    for (int i = 0; i < WorkerNames::kCount; ++i) {
        std::string n = "Nam";
        // Writes i in base 26 with the lowest digit first, which keeps the names distinct and
        // three to five letters long: 0 gives "Nam", 1 gives "Namb", 26 gives "Namab" and 167
        // gives "Namlg".
        for (int k = i; k > 0; k /= 26) n += static_cast<char>('a' + k % 26);
        good.push_back(n);
    }
    const auto json = [](const std::vector<std::string>& names) {
        std::string s = R"({"Names": [)";
        for (std::size_t i = 0; i < names.size(); ++i) s += (i ? ",\"" : "\"") + names[i] + "\"";
        return s + "]}";
    };
    EXPECT_EQ(WorkerNames::FromJsonText(json(good), "names.json").size(), 168u);
    // Replaces one name in a copy of the valid list, so the count stays right and the replaced
    // name is the only thing to object to.
    const auto with = [&](std::size_t at, std::string name) {
        auto n = good;
        n[at] = std::move(name);
        return json(n);
    };
    const std::pair<const char*, std::string> bad[] = {
        {"too few", json({good.begin(), good.end() - 1})},
        {"repeated", with(5, good[4])},
        {"lower case", with(3, "nadia")},
        {"capital inside", with(3, "NaDia")},
        {"too short", with(3, "Al")},
        {"too long", with(3, "Alexandra")},
        {"not a letter", with(3, "Ana-Li")},
        {"not ASCII", with(3, "Zoë")},
        {"not a list", R"({"Names": "Ada"})"},
        {"not JSON", "Names: Ada"},
    };
    for (const auto& [what, text] : bad) {
        try {
            WorkerNames::FromJsonText(text, "names.json");
            ADD_FAILURE() << what << " passed";
        } catch (const engine::ContentError& e) {
            // The text is passed in directly, so "names.json" is just a label that the error has
            // to carry through.
            EXPECT_EQ(e.file(), "names.json") << what;
        }
    }
}

TEST(WorkerFocus, ABoxTogglesItsFocusAndEveryClickRefreshesTheList) {
    // Stands in for the farm's manager and counts the refreshes a worker asks for; the flags it
    // returns are all false.
    struct ListSpy : Manager {
        int refreshes = 0;
        std::array<bool, 4> LGH_CheckButtonStuff(GuyType) override { return ++refreshes, std::array<bool, 4>{}; }
    };
    TinyFarm farm({.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<ListSpy>(); }});
    auto& spy = dynamic_cast<ListSpy&>(farm.manager());
    LittleGuy& g = *spy.littleGuys.front();
    auto& box = farm.scene().CreateObject("Box").AddComponent<engine::Image>();
    // Building the farm may already have refreshed the list, so only the difference is checked.
    const int before = spy.refreshes;
    g.SetFocus("carry", &box);
    EXPECT_TRUE(g.focus_Carry);
    EXPECT_EQ(box.sprite(), spy.focusButtonCheckBoxes[1]);
    g.SetFocus("carry", &box);
    EXPECT_FALSE(g.focus_Carry);
    EXPECT_EQ(box.sprite(), spy.focusButtonCheckBoxes[0]);
    // An unknown focus changes no flag and shows the empty box, but still refreshes the list:
    // carry on, carry off and fish make the three counted below.
    g.SetFocus("fish", &box);
    EXPECT_FALSE(g.focus_Carry || g.focus_Harvest || g.focus_Plant || g.focus_Water);
    EXPECT_EQ(box.sprite(), spy.focusButtonCheckBoxes[0]);
    EXPECT_EQ(spy.refreshes - before, 3);
    // A null box is allowed: the flag flips without a picture to update.
    for (const char* focus : {"harvest", "plant", "water"}) g.SetFocus(focus, nullptr);
    EXPECT_TRUE(g.focus_Harvest && g.focus_Plant && g.focus_Water);
}

TEST(WorkerName, ATypedNameIsShownAsTyped) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    engine::SceneObject& row = w.scene().CreateObject("Row");
    auto& field = row.AddComponent<engine::InputField>();
    auto& text = row.CreateChild("Text").AddComponent<engine::RichText>();
    field.SetTextComponent(&text);
    auto& hover = row.AddComponent<ButtonHover>();
    g.nameTextRef = engine::Ref<engine::InputField>(field);
    g.buthover = engine::Ref<ButtonHover>(hover);
    // The text is placed without telling listeners, so the explicit SetName call is what carries
    // it over.
    field.SetTextWithoutNotify("<size=90>Ada");
    g.SetName();
    EXPECT_EQ(g.playerSetName, "<size=90>Ada");
    // The markup has to survive as plain characters. That needs rich text switched off in both
    // places that show the name, the field's text and the hover label; otherwise the tag would
    // vanish and enlarge the rest.
    EXPECT_EQ(hover.hoverText, "Follow <size=90>Ada");
    EXPECT_TRUE(hover.plainText);
    EXPECT_FALSE(text.richText());
    // A worker without a hover label can still be renamed.
    g.buthover = nullptr;
    field.SetTextWithoutNotify("Ben");
    g.SetName();
    EXPECT_EQ(g.playerSetName, "Ben");
}

TEST(WorkerWobble, AWobbleCountsTheStatistic) {
    WorkerFarm w;
    w.guy().DoWobble();
    // The second wobble is called by name, the way the Grabbed clip's event reaches the worker,
    // and must count like the direct call.
    w.guy().CallOperation("DoWobble");
    EXPECT_EQ(w.journal().Count(AchievementStat::timesWobbled), 2);
}
