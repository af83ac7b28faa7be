/*
 * Connects the pause menu to the session through lambdas that capture the audio pointer and the
 * request flags by reference, so both must outlive the callbacks; an item sets its flag and does
 * nothing else.
 */
#include "src/loop/pause_callbacks.h"

#include "game/audio/audio.h"

namespace vesk {

void wirePause(game::Pause& pause, const std::unique_ptr<game::Audio>& audio, PauseRequests& requests) {
  // pauseSound and pauseVoices
  pause.sound = [&audio](std::int32_t code) {
    if (audio) audio->pcCue(code);
  };
  pause.paused = [&audio](bool on) {
    if (audio) audio->pause(on);
  };
  // requestLeave, requestRetry, requestSettings and requestPhoto
  pause.exit = [&requests] { requests.leave = true; };
  pause.retry = [&requests] { requests.retry = true; };
  pause.settings = [&requests] { requests.settings = true; };
  pause.photo = [&requests] { requests.photo = true; };
}

}  // namespace vesk
