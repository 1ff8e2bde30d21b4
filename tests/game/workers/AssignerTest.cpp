// The idle assigner: workers without work meet, sit or wander; where meeting partners stand; and
// what a failure in a pass keeps.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/math/ScriptedRandom.h"
#include "tests/game/workers/BrainFarm.h"

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;

TEST(IdleAssigner, WithEveryMeetupDrawWonTheFirstTwoMeetAndTheThirdSitsOrWanders) {
    BrainFarm b;
    // With the cells emptied there is no farm work to find, so the pass falls through to the idle
    // activities.
    b.Blank();
    LittleGuy& w1 = b.guy();
    LittleGuy& w2 = b.AddWorker(2, 3);
    LittleGuy& w3 = b.AddWorker(4, 3);
    engine::ScriptedRandom random;
    engine::ScopedRandomSource scoped(random);
    // W1 and W2: the meetup chance, the centre's two offsets, the kind (not 0: a talk), the stalls.
    random.PushFloat(0.3f).PushFloat(0.0f).PushFloat(0.0f).PushFloat(0.5f).PushFloat(0.25f).PushFloat(0.25f);
    // A talk's one integer draw: which pair of neighbouring cells the partners take.
    random.PushInt(0);
    // W3 has no partner left: its draw between sitting and wandering.
    random.PushFloat(0.9f);
    // The qualified name calls Manager's own version directly, even if the farm's manager
    // overrides it.
    b.m().Manager::Update_LittleGuyTaskAssigner();
    EXPECT_EQ(w1.GetTask(), TasksToAccomplish::Meetup);
    EXPECT_EQ(w2.GetTask(), TasksToAccomplish::Meetup);
    // The link must hold in both directions, since each worker finds its partner through its own
    // reference.
    EXPECT_EQ(w1.fellaToMeet.Get(), &w2);
    EXPECT_EQ(w2.fellaToMeet.Get(), &w1);
    EXPECT_EQ(w3.GetTask(), TasksToAccomplish::Wander);
    EXPECT_FLOAT_EQ(w3.GetStall(), 1.5f);
    EXPECT_TRUE(b.m().joblessGuys.empty()) << "emptied at the end of every pass";
}

TEST(IdleAssigner, ALoneIdleWorkerSitsOrWandersAndNeverMeets) {
    struct Case {
        float draw;
        TasksToAccomplish task;
        float stall;
    };
    // The limit belongs to sitting: a draw of 0.3 still sits and 0.31 wanders.
    for (const Case c : {Case{0.0f, TasksToAccomplish::Sit, 6.5f}, Case{0.3f, TasksToAccomplish::Sit, 5.0f},
                         Case{0.31f, TasksToAccomplish::Wander, 1.5f}}) {
        BrainFarm b;
        b.Blank();
        LittleGuy& g = b.guy();
        engine::ScriptedRandom random;
        engine::ScopedRandomSource scoped(random);
        // No meetup draw without a partner: the first draw chooses between sitting and wandering.
        random.PushFloat(c.draw).PushInt(1).PushInt(2).PushFloat(0.9f).PushFloat(0.1f);
        // The two integers above are the distances and the two floats after the first their signs:
        // 0.9 adds, 0.1 subtracts. Only a sitter then draws its stall, so it is queued last; a
        // wanderer's is fixed at 1.5.
        if (c.task == TasksToAccomplish::Sit) random.PushFloat(c.stall);
        b.m().Manager::Update_LittleGuyTaskAssigner();
        EXPECT_EQ(g.GetTask(), c.task) << c.draw;
        EXPECT_FLOAT_EQ(g.GetStall(), c.stall) << c.draw;
        // From cell (3, 3): one right and two down, kept inside the farm.
        EXPECT_EQ(g.GetTarget(), Vec2(4, 1)) << c.draw;
        EXPECT_EQ(g.objectRef.Get(), nullptr);
        EXPECT_EQ(g.buildingToInteractWith.Get(), nullptr);
    }
}

TEST(IdleAssigner, MeetingPartnersStandSideBySideAtTheirCentreCell) {
    struct Case {
        const char* name;
        float ax, bx;  // the workers' x; both stand at y 3.5 and the centre is cell (7, 4)
        float kindDraw;
        int k;
        float leftX, rightX;  // walking targets (the spot plus half a cell)
        MeetupInteractionTypes kind;
    };
    // For a talk, k says which side of the pair the centre cell is on: k 0 uses cells 6 and 7, k 1
    // uses cells 7 and 8. A high five ignores cells and puts the partners 0.745 either side of
    // 7.5.
    const Case cases[] = {
        {"talking, k 0", 6.2f, 8.2f, 0.5f, 0, 6.5f, 7.5f, MeetupInteractionTypes::Talking},
        {"talking, k 1", 6.2f, 8.2f, 0.5f, 1, 7.5f, 8.5f, MeetupInteractionTypes::Talking},
        {"talking, the first on the right", 8.2f, 6.2f, 0.5f, 0, 6.5f, 7.5f, MeetupInteractionTypes::Talking},
        {"a high five", 6.2f, 8.2f, 0.0f, -1, 6.755f, 8.245f, MeetupInteractionTypes::Highfive},
    };
    for (const Case& c : cases) {
        BrainFarm b;
        LittleGuy& a = b.guy();
        LittleGuy& other = b.AddWorker(2, 3);
        a.playerSetName = "Ana";
        other.playerSetName = "Bo";
        WorkerFarm::Place(a, c.ax, 3.5f);
        WorkerFarm::Place(other, c.bx, 3.5f);
        engine::ScriptedRandom random;
        engine::ScopedRandomSource scoped(random);
        // In order: the centre's x and y offsets, the kind, then the stalls. The workers' midpoint
        // (7.2, 3.5) plus (0, 1) is (7.2, 4.5), which lies in cell (7, 4).
        random.PushFloat(0.0f).PushFloat(1.0f).PushFloat(c.kindDraw).PushFloat(0.2f).PushFloat(0.3f);
        // A high five draws no integer; -1 marks that.
        if (c.k >= 0) random.PushInt(c.k);
        engine::LogCapture log;
        b.m().SetMeetup(a, other);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Set Meetup: Ana <--> Bo")) << c.name;
        EXPECT_EQ(a.meetupType, c.kind) << c.name;
        EXPECT_EQ(other.meetupType, c.kind) << c.name;
        // Sides follow where the workers stand, not the argument order; the third case has the
        // first worker on the right.
        LittleGuy& left = c.ax < c.bx ? a : other;
        LittleGuy& right = &left == &a ? other : a;
        EXPECT_FLOAT_EQ(left.WalkingTarget()->x, c.leftX) << c.name;
        EXPECT_FLOAT_EQ(right.WalkingTarget()->x, c.rightX) << c.name;
        EXPECT_FLOAT_EQ(left.WalkingTarget()->y, 4.5f) << c.name;
        EXPECT_FALSE(left.forceFlippedAtMeetup) << c.name;
        EXPECT_TRUE(right.forceFlippedAtMeetup) << c.name << ": the right-hand worker faces its partner";
        EXPECT_EQ(a.GetTask(), TasksToAccomplish::Meetup);
        // Stalls follow the argument order instead, so the first worker gets 0.2 even when it
        // stands on the right.
        EXPECT_FLOAT_EQ(a.GetStall(), 0.2f) << "each draws its own stall";
        EXPECT_FLOAT_EQ(other.GetStall(), 0.3f);
    }
}

TEST(IdleAssigner, AFailingActionEndsOnlyThatWorkersTrial) {
    BrainFarm b;
    b.Blank();
    // One dry crop for each worker, so the second would also water if its call did not fail.
    b.DryCrop(3, 2);
    b.DryCrop(2, 2);
    LittleGuy& second = b.AddWorker(2, 3);
    // Builds the task table, which has to exist before a row can be looked up and its action
    // removed.
    b.m().Brain_Create();
    b.m().FindTaskRow(Manager::PossibleTasks::Interact)->action = nullptr;
    // The first worker's watering is call 1 and succeeds; the second worker's is call 2 and fails.
    b.m().waterFailsOnCall = 2;
    engine::LogCapture log;
    b.m().Manager::Update_LittleGuyTaskAssigner();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Method Null for task: Interact")) << "the row is skipped";
    EXPECT_EQ(b.guy().GetTask(), TasksToAccomplish::Water);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Checks() : Error, (source:0, task being Checked = Water) the can leaks"));
    // No draws are scripted here, so either idle task may come up. A meetup cannot, because the
    // only other worker is already watering.
    EXPECT_TRUE(second.GetTask() == TasksToAccomplish::Sit || second.GetTask() == TasksToAccomplish::Wander)
        << "no task found: an idle one";
}

TEST(IdleAssigner, AFailureInThePassEndsItAndTheWorkersServedKeepTheirTasks) {
    BrainFarm b;
    b.Blank();
    // A single crop: the first worker takes it, and the second has to go on to the idle
    // activities, where the failure waits.
    b.DryCrop(3, 2);
    LittleGuy& second = b.AddWorker(2, 3);
    b.m().assignIdleWorkers = true;
    // The idle activities need the farm's area, which has gone.
    b.m().debugTilemap = nullptr;
    engine::LogCapture log;
    // Runs the pass as part of a farm step, which the flag above switches on, instead of calling
    // it directly.
    b.Step();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Update_LittleGuyTaskAssigner() : Error, "));
    EXPECT_EQ(b.guy().GetTask(), TasksToAccomplish::Water) << "served before the failure";
    // Left free rather than half assigned, so a later pass can still serve it.
    EXPECT_FALSE(second.doingTask);
    // The list is emptied even when the pass ends early; otherwise its workers would still be
    // listed when the next pass begins.
    EXPECT_TRUE(b.m().joblessGuys.empty());
}
