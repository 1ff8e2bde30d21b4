// Manager: the idle task assigner. Once a frame it keeps the brain's table and its rotation,
// hands every idle worker to the brain in list order, and gives those that found no work
// something to do: a meetup with another idle worker, a rest on the ground, or a wander.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/workers/LittleGuy.h"

namespace {

constexpr float kRotationSeconds = 15.0f;
constexpr float kMeetupChance = 0.3f;
constexpr float kMeetupSpread = 3.0f;
constexpr float kHighfiveHalfGap = 0.745f;
constexpr float kMeetupStallMin = 0.2f;
constexpr float kMeetupStallMax = 0.3f;
constexpr float kSitChance = 0.3f;
constexpr float kSitStallMin = 5.0f;
constexpr float kSitStallMax = 8.0f;
constexpr float kWanderStall = 1.5f;

// joblessGuys holds workers only during a pass, even one that ends in a failure.
struct EmptiedAtEnd {
    std::vector<engine::Ref<LittleGuy>>& list;
    ~EmptiedAtEnd() { list.clear(); }
};

}  // namespace

void Manager::Update_LittleGuyTaskAssigner() {
    EmptiedAtEnd jobless{joblessGuys};
    Brain_Create();

    // The base biases move one row down the table (the last to the first); the rows stay.
    brain_Timer += engine::Time::delta();
    if (brain_Timer >= kRotationSeconds && !taskList.empty()) {
        brain_Timer = 0.0f;
        const int last = taskList.back().bias_base;
        for (std::size_t k = taskList.size() - 1; k > 0; --k) taskList[k].bias_base = taskList[k - 1].bias_base;
        taskList.front().bias_base = last;
    }

    // Idle workers in list order: the earlier ones get the first pick of the sorted table.
    bool decided = false;
    for (const engine::Ref<LittleGuy>& ref : littleGuys) {
        LittleGuy* guy = ref.Get();
        if (!guy || guy->doingTask) continue;
        if (!decided) {
            Brain_Decide();
            decided = true;
        }
        if (Checks(*guy)) continue;
        if (std::find(joblessGuys.begin(), joblessGuys.end(), ref) == joblessGuys.end()) joblessGuys.push_back(ref);
    }

    // Idle activities for those that found no work.
    std::vector<LittleGuy*>& paired = brain_paired_;
    paired.clear();
    const auto free = [&](LittleGuy* g) {
        return g && !g->doingTask && std::find(paired.begin(), paired.end(), g) == paired.end();
    };
    const std::size_t count = joblessGuys.size();
    for (std::size_t i = 0; i < count; ++i) {
        LittleGuy* guy = joblessGuys[i].Get();
        if (!free(guy)) continue;
        LittleGuy* partner = nullptr;
        for (std::size_t j = i + 1; j < count && !partner; ++j) {
            LittleGuy* other = joblessGuys[j].Get();
            if (free(other)) partner = other;
        }
        if (partner && engine::Random::value() <= kMeetupChance) {
            SetMeetup(*guy, *partner);
            paired.push_back(guy);
            paired.push_back(partner);
            continue;
        }
        const float v = engine::Random::value();
        const engine::Vec3 at = guy->transform().position();
        const engine::Tilemap* map = farmTilemap.Get();
        const engine::Vec3i cell = map ? map->WorldToCell(at)
                                       : engine::Vec3i(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)), 0);
        const engine::Vec3i spot = GetRandomPointInFarmArea(true, cell);
        const engine::Vec2 target(static_cast<float>(spot.x), static_cast<float>(spot.y));
        if (v <= kSitChance) {
            guy->SetTask(target, TasksToAccomplish::Sit, engine::Random::Range(kSitStallMin, kSitStallMax));
        } else {
            guy->SetTask(target, TasksToAccomplish::Wander, kWanderStall);
        }
    }
}

void Manager::SetMeetup(LittleGuy& a, LittleGuy& b) {
    const engine::Vec3 pa = a.transform().position();
    const engine::Vec3 pb = b.transform().position();
    const float r1 = engine::Random::Range(-kMeetupSpread, kMeetupSpread);
    const float r2 = engine::Random::Range(-kMeetupSpread, kMeetupSpread);
    const float mx = std::floor((pa.x + pb.x) / 2.0f + r1);
    const float my = std::floor((pa.y + pb.y) / 2.0f + r2);
    // Essentially always a talk: a high five needs a draw of exactly 0.
    const MeetupInteractionTypes kind =
        engine::Random::value() == 0.0f ? MeetupInteractionTypes::Highfive : MeetupInteractionTypes::Talking;
    a.meetupType = b.meetupType = kind;
    a.fellaToMeet = engine::Ref<LittleGuy>(b);
    b.fellaToMeet = engine::Ref<LittleGuy>(a);

    LittleGuy& left = pa.x <= mx ? a : b;
    LittleGuy& right = &left == &a ? b : a;
    float leftX = mx - kHighfiveHalfGap;
    float rightX = mx + kHighfiveHalfGap;
    if (kind == MeetupInteractionTypes::Talking) {
        const int k = engine::Random::Range(0, 2);
        leftX = mx + static_cast<float>(k) - 1.0f;
        rightX = mx + static_cast<float>(k);
    }
    // The right-hand worker turns to face its partner on arrival.
    left.forceFlippedAtMeetup = false;
    right.forceFlippedAtMeetup = true;
    const auto spotOf = [&](const LittleGuy& g) { return engine::Vec2(&g == &left ? leftX : rightX, my); };
    a.SetTask(spotOf(a), TasksToAccomplish::Meetup, engine::Random::Range(kMeetupStallMin, kMeetupStallMax));
    b.SetTask(spotOf(b), TasksToAccomplish::Meetup, engine::Random::Range(kMeetupStallMin, kMeetupStallMax));
    engine::Log::Info("Set Meetup: {0} <--> {1}", a.playerSetName, b.playerSetName);
}
