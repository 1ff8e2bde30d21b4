// The emotion bubble over a worker, the table it comes from, and the gibberish talk.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/LogCapture.h"
#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/WorkerTemplate.h"
#include "game/workers/ReactionManager.h"
#include "tests/game/workers/LifeFarm.h"

namespace {

// The scripted source for one test; the engine's own generator is back afterwards.
class Scripted {
public:
    // The source member is declared before previous_, so it is fully built when its address is
    // installed here. Swapping the two declarations would install an unbuilt object. The
    // destructor restores the old source before this one is destroyed.
    Scripted() : previous_(engine::Random::SetSource(&source)) {}
    ~Scripted() { engine::Random::SetSource(previous_); }
    engine::ScriptedRandom source{7};

private:
    engine::RandomSource* previous_;
};

// Whether this object is active is what the tests mean by a bubble being shown.
engine::SceneObject& Bubble(LittleGuy& g) { return *g.emotionRenderOb; }

TEST(WorkerEmotions, TheTableHasEveryEmotionOnceAndKeepsTheFirstOfTwo) {
    LifeFarm f;
    const ReactionManager& table = *ReactionManager::instance;
    ASSERT_EQ(table.emotionHolder.size(), 7u);
    // The animation number equals the enum value for all seven, 0 to 6, so a shifted or swapped
    // entry fails.
    for (int e = 0; e <= 6; ++e) EXPECT_EQ(table.Find(static_cast<Emotions>(e))->emotionAnimNumber, e);

    ReactionManager extra;
    extra.reactionsList = {{3, nullptr, Emotions::Happy}, {5, nullptr, Emotions::Happy}};
    engine::LogCapture log;
    auto& second = f.scene().CreateObject("Reactions2").AddComponent<ReactionManager>();
    // The list must be in place before the first step. Happy appears twice, with 3 and then 5; the
    // lookup has to give 3 and the repeat is logged as an error.
    second.reactionsList = extra.reactionsList;
    f.Step();
    EXPECT_EQ(second.Find(Emotions::Happy)->emotionAnimNumber, 3);
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "listed twice"));
}

TEST(WorkerEmotions, ARandomEmotionIsNeverRageAndTheSixComeAboutEqually) {
    LifeFarm f;
    LittleGuy& g = f.guy();
    {
        // The inner block ends the scripting before the 6000 draws below, which need the engine's
        // own generator.
        Scripted scripted;
        scripted.source.PushInt(5);
        g.ShowEmotion();
        EXPECT_EQ(g.anim->GetInteger("emotionType"), 5);
        EXPECT_EQ(g.emotionRender->sprite()->name(), "Bubble_5");
        // The draw's top is Rage, excluded: scripting it fails the draw.
        scripted.source.PushInt(6);
        // The scripted source throws when a value lies outside the range asked for, so this proves
        // that 6 cannot be drawn.
        EXPECT_THROW(g.ShowEmotion(), std::out_of_range);
    }
    // Seven slots for six possible results, so a Rage would be counted and reported instead of
    // writing past the end.
    std::array<int, 7> seen{};
    for (int i = 0; i < 6000; ++i) {
        g.ShowEmotion();
        ++seen[static_cast<std::size_t>(g.anim->GetInteger("emotionType"))];
    }
    EXPECT_EQ(seen[6], 0);
    for (int e = 0; e < 6; ++e) {
        // About 1000 are expected for each, 6000 / 6, with a standard deviation near 29. The
        // margin of 150 is about five of those, so chance alone hardly ever fails it.
        EXPECT_GT(seen[static_cast<std::size_t>(e)], 850) << e;
        EXPECT_LT(seen[static_cast<std::size_t>(e)], 1150) << e;
    }
}

TEST(WorkerEmotions, AnEmotionMissingFromTheTableShowsAndSchedulesNothing) {
    LifeFarm f;
    LittleGuy& g = f.guy();
    // Removes the entry from the live table, so the lookup fails while the worker is otherwise
    // normal. Neither the bubble nor its hide timer may start.
    ReactionManager::instance->emotionHolder.erase(Emotions::Sad);
    g.ShowEmotion(Emotions::Sad);
    EXPECT_FALSE(Bubble(g).activeSelf());
    EXPECT_FALSE(g.IsInvoking("DisableEmotion"));
}

// Showing again does not cancel the hide already scheduled, so the second emotion is cut short by
// the first one's timer.
TEST(WorkerEmotions, TwoShowsTwoSecondsApartAreHiddenByTheFirstCallsDisable) {
    LifeFarm f;
    LittleGuy& g = f.guy();
    g.ShowEmotion(Emotions::Happy);
    EXPECT_TRUE(Bubble(g).activeSelf());
    f.Step(100);
    g.ShowEmotion(Emotions::Mad);
    const int hidden = f.RunUntil([&] { return !Bubble(g).activeSelf(); }, 400);
    ASSERT_GT(hidden, 0);
    // 2 s in, the first call's hide comes 4 to 5 s after it, and its slide out takes 0.1 s.
    const float at = 2.0f + 0.02f * static_cast<float>(hidden);
    EXPECT_GE(at, 4.0f);
    EXPECT_LE(at, 5.2f);
    // Hiding resets the animator to -1, which is no emotion's number.
    EXPECT_EQ(g.anim->GetInteger("emotionType"), -1);
    // The second call's hide is still pending.
    EXPECT_TRUE(g.IsInvoking("DisableEmotion"));
}

TEST(WorkerEmotions, TheSlidesEndOnTheirTargetsAndASlideOutTakesOverFromTheTop) {
    LifeFarm f;
    LittleGuy& g = f.guy();
    engine::Transform& bubble = *g.emotionRenderTrans;
    g.ShowEmotion(Emotions::Neutral);
    // The first part of the slide happens inside ShowEmotion, before any frame is stepped.
    EXPECT_FLOAT_EQ(bubble.localPosition().y, 1.35f);
    EXPECT_FLOAT_EQ(bubble.localScale().x, 0.925f);
    f.Step(2);
    EXPECT_LT(bubble.localPosition().y, 1.5f);
    // Called while the slide in is still below 1.5. The bubble jumps to full height and size at
    // once, then slides down from there.
    g.DisableEmotion();
    EXPECT_EQ(bubble.localPosition().y, 1.5f);
    EXPECT_EQ(bubble.localScale().x, 1.0f);
    f.Step(20);
    // Compared exactly, not within a tolerance, because a slide must finish on its target values.
    EXPECT_EQ(bubble.localPosition().y, 1.2f);
    EXPECT_EQ(bubble.localScale().x, 0.8f);
    EXPECT_FALSE(Bubble(g).activeSelf());
    // The handle must be empty once a slide ends, after sliding out and again after sliding in.
    EXPECT_FALSE(g.emotionMoveRoutine);

    g.ShowEmotion(Emotions::Neutral);
    f.Step(20);
    EXPECT_EQ(bubble.localPosition().y, 1.5f);
    EXPECT_EQ(bubble.localScale(), engine::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(g.emotionMoveRoutine);
}

TEST(WorkerTalk, TwelveSyllablesInThreeSecondsThenAnEmotion) {
    LifeFarm f;
    f.EnableSound();
    LittleGuy& g = f.guy();
    AudioManager& audio = *f.scene().FindFirst<AudioManager>();
    // 3 s at 0.25 s a syllable gives 12. The final 0 rules out pauses, which would break the
    // count.
    g.StartRoutine(g.TalkForSeconds(audio.gibberishSounds, 3.0f, {0.85f, 1.35f}, 0.25f, 0.0f));
    EXPECT_TRUE(g.currentlyTalking);
    const int ended = f.RunUntil([&] { return !g.currentlyTalking; }, 400);
    // Twelve waits of 0.25 s, each ending on the frame after it is due.
    EXPECT_GE(ended, 150);
    // A 0.25 s wait is 12.5 frames of 0.02 s, so it takes 13. Twelve of them make 156, plus one
    // frame of slack.
    EXPECT_LE(ended, 157);
    EXPECT_EQ(g.voiceBox->oneShotCount(), 12);
    EXPECT_TRUE(Bubble(g).activeSelf());
    // Each syllable's pitch: the worker's own times a draw from the range.
    EXPECT_GE(g.voiceBox->pitch(), g.talkingPitch * 0.85f - 1e-4f);
    EXPECT_LE(g.voiceBox->pitch(), g.talkingPitch * 1.35f + 1e-4f);
}

TEST(WorkerTalk, APauseWithoutAPartnerEndsTheTalkAndAPartnerWaitsThroughIt) {
    LifeFarm f;
    f.EnableSound();
    LittleGuy& g = f.guy();
    AudioManager& audio = *f.scene().FindFirst<AudioManager>();
    // A final argument of 1 makes every turn a pause, so no syllable is spoken.
    g.StartRoutine(g.TalkForSeconds(audio.gibberishSounds, 3.0f, {0.85f, 1.35f}, 0.25f, 1.0f));
    const int ended = f.RunUntil([&] { return !g.currentlyTalking; }, 100);
    EXPECT_GT(ended, 0);
    // At most 21 frames, 0.42 s, far less than the 3 s asked for: the pause ended the talk, not
    // the clock.
    EXPECT_LE(ended, 21);
    EXPECT_EQ(g.voiceBox->oneShotCount(), 0);
    EXPECT_TRUE(Bubble(g).activeSelf());

    // With a partner every pause adds to its waiting; it goes mid-pause and the talk ends.
    engine::SceneObject& other = f.scene().Instantiate(WorkerTemplate(), engine::Vec3(4.5f, 3.5f, 0.0f),
                                                       engine::Quaternion::identity());
    LittleGuy& partner = *other.GetComponent<LittleGuy>();
    g.fellaToMeet = engine::Ref<LittleGuy>(partner);
    // 30 s is far longer than the 55 frames this part can run, so the talk cannot end by running
    // out of time.
    g.StartRoutine(g.TalkForSeconds(audio.gibberishSounds, 30.0f, {0.85f, 1.35f}, 0.25f, 1.0f));
    f.Step(25);
    EXPECT_TRUE(g.currentlyTalking);
    EXPECT_GT(partner.otherTalkingTime, 0.1f);
    // With the partner destroyed in the middle of a pause, the talk must stop within 30 frames
    // instead of waiting on.
    f.scene().Destroy(other);
    EXPECT_GT(f.RunUntil([&] { return !g.currentlyTalking; }, 30), 0);
}

}  // namespace
