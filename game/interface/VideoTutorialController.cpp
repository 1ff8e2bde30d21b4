/*
 * Starts the video on activation unless it is already playing, and pauses it on deactivation; an
 * unset player is skipped.
 */
#include "game/interface/VideoTutorialController.h"

#include "engine/video/VideoPlayer.h"

void VideoTutorialController::OnActivated() {
    engine::VideoPlayer* player = videoPlayer.Get();
    if (player && !player->isPlaying()) player->Play();
}

void VideoTutorialController::OnDeactivated() {
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->Pause();
}
