#pragma once
// The farm scene's progress pieces: the goal chain from content/ProgressGoals, the goal panel
// with its slots and its button, the reward drop point, the goal-complete banner with its tile
// template on a canvas of its own, the journal's achievement tiles, pop-up, overall progress and
// statistics values, the crop seeds it counts, one tracked record per statistic, and the petal
// item. BuildFarmScene calls it once the interface, the shop and the services exist.
namespace engine {
class Scene;
}
class Manager;

// The goal panel's slots: at most this many requirement and reward lines a goal.
inline constexpr int kGoalRequirementSlots = 4;
inline constexpr int kGoalRewardSlots = 3;

void BuildProgress(engine::Scene& scene, Manager& m);
