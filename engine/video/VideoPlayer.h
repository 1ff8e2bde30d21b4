#pragma once
// A video by clip name with its play state. Nothing is decoded: headless, Play and Pause only
// switch the state; the SDL back end shows the clip's first frame, or a placeholder for a clip
// with no file.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class VideoPlayer : public Component {
public:
    const std::string& clip() const { return clip_; }
    // A new clip starts stopped.
    void SetClip(std::string clip);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }

    // Starts (or resumes) the clip; without a clip nothing plays.
    void Play();
    void Pause();

private:
    std::string clip_;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace engine
