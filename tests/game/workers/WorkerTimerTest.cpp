// The work timer: one run per physics step from the start of work, the stall counted down in
// single precision, and a seated worker standing up before it completes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/LogCapture.h"
#include "tests/game/workers/WorkerFarm.h"

namespace {

// Gives a task at the worker's own cell: it arrives in its first physics step with a path, and
// the work starts there. Returns the timer's runs until the task is done: one in the frame of
// arrival, then one per frame (a physics step each).
int WorkRuns(WorkerFarm& w, TasksToAccomplish task, float stall, bool startTwice = false) {
    LittleGuy& g = w.guy();
    g.SetTask({3, 3}, task, stall);
    if (w.RunUntil([&] { return g.IsInvoking("AnimationTime"); }, 10) < 0) return -1;
    if (startTwice) g.StartAnim();
    return 1 + w.RunUntilIdle(g);
}

}  // namespace

TEST(WorkTimer, AStallLastsItsRunsCountedInFloatTheFirstAtOnce) {
    const std::pair<float, int> stalls[] = {{0.2f, 11}, {0.3f, 16}, {0.58f, 29}, {0.62f, 32},
                                            {1.0f, 51}, {1.5f, 76}, {1.6f, 81}};
    for (const auto& [stall, runs] : stalls) {
        EXPECT_EQ(WorkerFarm::RunsFor(stall), runs) << stall;
        WorkerFarm w;
        EXPECT_EQ(WorkRuns(w, TasksToAccomplish::Wander, stall), runs) << stall;
    }
}

TEST(WorkTimer, ASecondStartDoesNotScheduleTheTimerTwice) {
    WorkerFarm w;
    EXPECT_EQ(WorkRuns(w, TasksToAccomplish::Wander, 0.2f, true), 11);
    EXPECT_FALSE(w.guy().IsInvoking("AnimationTime"));
}

TEST(WorkTimer, ASeatedWorkerStandsUpBeforeTheSitEnds) {
    WorkerFarm w;
    const float standUp = LittleGuy::GetAnimationClipLength(w.guy().anim.Get(), "StandUp_0");
    ASSERT_GT(standUp, 0.0f);
    EXPECT_EQ(WorkRuns(w, TasksToAccomplish::Sit, 6.0f), WorkerFarm::RunsFor(6.0f) + WorkerFarm::RunsFor(standUp + 0.02f));
    EXPECT_FALSE(w.guy().anim->GetBool("sitting"));
    EXPECT_FALSE(w.guy().anim->GetBool("activelySitting"));
}

TEST(WorkTimer, WithoutAStandUpClipTheSitEndsAStepLater) {
    WorkerFarm w;
    auto plain = std::make_shared<engine::AnimatorController>("Plain");
    plain->AddBool("sitting");
    plain->AddState("Idle", nullptr);
    w.guy().anim->SetController(plain);
    engine::LogCapture log;
    EXPECT_EQ(WorkRuns(w, TasksToAccomplish::Sit, 6.0f), WorkerFarm::RunsFor(6.0f) + 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Animation clip 'StandUp_0' not found."));
}
