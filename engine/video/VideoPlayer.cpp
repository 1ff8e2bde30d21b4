/*
 * Moves a clip between stopped, playing and paused; its two flags are never both true, and both
 * false means stopped.
 */
#include "engine/video/VideoPlayer.h"

namespace engine {

void VideoPlayer::SetClip(std::string clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = paused_ = false;
}

void VideoPlayer::Play() {
    if (clip_.empty()) return;
    playing_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

}  // namespace engine
