// The pause menu's callbacks into the session: its sounds as PC cues, the
// pause of the voices, and the four requests.
#include "src/loop/pause_callbacks.h"

#include <gtest/gtest.h>

#include "game/audio/audio.h"

namespace {

// Whether the one sample voice playing is paused.
bool voicePaused(vesk::game::Audio& audio) {
  for (const auto& v : audio.voicesNow())
    if (v.data) return v.paused;
  ADD_FAILURE() << "no voice plays";
  return false;
}

TEST(PauseCallbacks, SoundsAndPauseReachTheAudioAndItemsSetTheRequests) {
  std::unique_ptr<vesk::game::Audio> audio;
  vesk::PauseRequests requests;
  vesk::game::Pause pause;
  vesk::wirePause(pause, audio, requests);
  pause.sound(267);
  pause.paused(true);  // no audio yet: nothing happens

  audio = std::make_unique<vesk::game::Audio>();
  audio->cues.resize(300);
  const std::vector<std::uint8_t> sound(4000, 200);
  vesk::game::Audio::SampleInfo info{};
  info.volume = 255;
  info.length = 4000;
  info.present = 1;
  audio->samples.push_back(info);
  ASSERT_TRUE(audio->play(0, sound.data(), 4000));
  pause.sound(267);
  pause.sound(268);
  pause.sound(268);
  EXPECT_EQ(audio->rowCounts, (std::map<int, std::uint64_t>{{267, 1}, {268, 2}}));
  pause.paused(true);
  EXPECT_TRUE(voicePaused(*audio));
  pause.paused(false);
  EXPECT_FALSE(voicePaused(*audio));

  EXPECT_FALSE(requests.leave || requests.retry || requests.settings || requests.photo);
  pause.exit();
  EXPECT_TRUE(requests.leave);
  pause.retry();
  EXPECT_TRUE(requests.retry);
  pause.settings();
  EXPECT_TRUE(requests.settings);
  EXPECT_FALSE(requests.photo);
  pause.photo();
  EXPECT_TRUE(requests.photo);
}

}  // namespace
