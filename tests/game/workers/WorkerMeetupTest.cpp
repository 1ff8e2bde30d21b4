// Two workers meeting: the talk's one length, sitting down only while the partner walks, the
// high five held until its clip has played, and a partner lifted away.
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"
#include "tests/game/workers/WorkerFarm.h"

namespace {

// Brings two workers into a meetup without walking them there and checks how it ends. Meet gives
// each a task at its own cell and names the other as its partner; the tests then call StartAnim
// themselves and step the farm until the tasks are over. The references a and b are bound in
// declaration order, so w has to stay the first member.
struct Pair {
    WorkerFarm w;
    LittleGuy& a = w.guy();
    LittleGuy& b = w.AddWorker(2, 3);

    // Both are given the meetup; a has arrived at its own cell.
    void Meet(MeetupInteractionTypes type, float stall = 0.5f) {
        for (LittleGuy* g : {&a, &b}) {
            LittleGuy& other = g == &a ? b : a;
            g->SetTask({std::floor(g->transform().position().x), std::floor(g->transform().position().y)},
                       TasksToAccomplish::Meetup, stall);
            g->meetupType = type;
            g->fellaToMeet = engine::Ref<LittleGuy>(other);
            g->taskCompleted = false;
        }
    }
};

}  // namespace

TEST(Meetup, BothPartnersTalkForOneLengthAndBothEndWithExperience) {
    Pair p;
    p.Meet(MeetupInteractionTypes::Talking);
    p.a.StartAnim();
    p.b.StartAnim();
    EXPECT_TRUE(p.a.guyInteractionTimeSet && p.b.guyInteractionTimeSet);
    EXPECT_GE(p.a.guyInteractionTime, 10.0f);
    EXPECT_LE(p.a.guyInteractionTime, 28.0f);
    EXPECT_EQ(p.b.guyInteractionTime, p.a.guyInteractionTime);
    // The longest talk, 28 s at 50 steps a second, takes 1400 frames, so 2000 leave room for the
    // stall as well.
    ASSERT_GT(p.w.RunUntil([&] { return !p.a.doingTask && !p.b.doingTask; }, 2000), 0);
    EXPECT_EQ(p.a.levelup_ExpValue, 10);
    EXPECT_EQ(p.b.levelup_ExpValue, 10);
}

TEST(Meetup, AWorkerSitsDownOnlyWhileItsPartnerIsStillWalking) {
    struct Case {
        float draw;
        bool partnerArrived;
        bool sits;
    };
    // A draw of 0.1 seats the worker only while the partner is under way; 0.5 leaves it standing
    // even then.
    for (const Case c : {Case{0.1f, false, true}, Case{0.1f, true, false}, Case{0.5f, false, false}}) {
        Pair p;
        p.Meet(MeetupInteractionTypes::Talking);
        p.b.atMeetupLocation = c.partnerArrived;
        // The script takes over after the farm and the meetup are set up, so draws made there
        // cannot use up the pushed value.
        engine::ScriptedRandom random;
        engine::ScopedRandomSource scoped(random);
        random.PushFloat(c.draw);
        p.a.StartAnim();
        EXPECT_EQ(p.a.anim->GetBool("sitting"), c.sits) << c.draw << " " << c.partnerArrived;
        EXPECT_EQ(p.a.anim->GetBool("activelySitting"), c.sits);
        EXPECT_EQ(p.a.anim->GetBool("talking"), !c.sits);
        EXPECT_EQ(p.a.anim->GetBool("waving"), !c.sits) << "a standing worker waves";
        EXPECT_TRUE(p.a.atMeetupLocation);
    }
}

TEST(Meetup, AHighfiveWaitsForItsClipToPlayToTheEnd) {
    Pair p;
    p.Meet(MeetupInteractionTypes::Highfive);
    p.a.StartAnim();
    p.b.StartAnim();
    // The timer reads the animator as the previous frame left it.
    float seen = 0.0f;
    bool seenHighfive = false;
    float seenBefore = 0.0f;
    const int frames = p.w.RunUntil(
        [&] {
            // On the finishing frame the samples stay untouched, so seen holds the last value
            // before the finish and seenBefore the one before that. Samples of 0.985 and then
            // 0.992 pass, while a finish one frame late would leave both at 0.99 or above.
            if (p.a.nonTalkingInteractionDone) return true;
            seenBefore = seen;
            seenHighfive = LittleGuy::IsPlayingAnimationClip(p.a.anim.Get(), "Highfive", 0);
            seen = p.a.anim->GetCurrentStateInfo(0).normalizedTime;
            return false;
        },
        500);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(seenHighfive);
    EXPECT_GE(seen, 0.99f);
    EXPECT_LT(seenBefore, 0.99f);
    EXPECT_GT(frames, 10) << "the clip took its time";
    ASSERT_GT(p.w.RunUntil([&] { return !p.a.doingTask && !p.b.doingTask; }, 500), 0);
    EXPECT_EQ(p.a.levelup_ExpValue, 10);
    EXPECT_EQ(p.b.levelup_ExpValue, 10);
}

TEST(Meetup, ALiftedPartnerLeavesTheOtherToFinishItsStall) {
    Pair p;
    p.Meet(MeetupInteractionTypes::Talking, 0.5f);
    p.a.StartAnim();
    p.b.StartAnim();
    p.w.Step(3);
    // Lifting a meeting worker finishes the meetup for both and ends the lifted one's task.
    p.a.passedBackInteractionFinish = p.b.passedBackInteractionFinish = true;
    p.a.ForceCompleteTask();
    EXPECT_EQ(p.a.levelup_ExpValue, 0);
    const float left = p.b.GetStall();
    // 200 frames are 4 s, less than the shortest talk of 10 s, so b gets idle in time only if the
    // talk is cut short and just the remaining stall runs.
    const int frames = p.w.RunUntilIdle(p.b, 200);
    EXPECT_EQ(frames, WorkerFarm::RunsFor(left));
    EXPECT_EQ(p.b.levelup_ExpValue, 10);
}
