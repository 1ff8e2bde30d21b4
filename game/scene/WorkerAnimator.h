#pragma once
// The workers' animator controller "Worker": the parameters the worker's code sets, the states
// of its poses with their sprite clips, and the clip events (footsteps, sitting down, the
// wobble). Built once; shared by every worker.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimatorController;
}

// The number of emotion animations: states Emotion_0 .. Emotion_{n-1}, played on the trigger
// "showEmotion" with "emotionType" set to the number.
inline constexpr int kWorkerEmotionAnimations = 7;

std::shared_ptr<const engine::AnimatorController> WorkerAnimatorController();
// Every sprite name the controller's clips show.
std::vector<std::string> WorkerAnimatorSpriteNames();
