// An audio output that never opens: a headless run goes on without sound.
#pragma once

#include <string>

#include "game/audio/audio.h"

namespace vesk::test {

struct SilentAudio : game::Audio {
  bool init(const std::string&, bool, std::string& error) override {
    error = "no output";
    return false;
  }
};

}  // namespace vesk::test
