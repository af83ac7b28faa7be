// A Wii Remote transport whose four slots a test writes; it keeps what it
// was asked.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/input/wii_backend.h"

namespace vesk::test {

struct WiiTransport {
  game::wii::PollState state;
  std::vector<std::string> calls;
  std::array<bool, 4> rumble{};
};

class WiiBackend final : public game::wii::Backend {
 public:
  explicit WiiBackend(std::shared_ptr<WiiTransport> t) : t_(std::move(t)) {}
  void Enable(bool enabled, bool continuous) override {
    t_->calls.push_back("enable " + std::to_string(enabled) + std::to_string(continuous));
  }
  void Scan() override { t_->calls.push_back("scan"); }
  void SetRumble(int slot, bool on) override {
    t_->calls.push_back("rumble " + std::to_string(slot) + " " + std::to_string(on));
    t_->rumble[static_cast<std::size_t>(slot)] = on;
  }
  // The slots as written; a press is seen once.
  game::wii::PollState Poll() override {
    game::wii::PollState s = t_->state;
    for (game::wii::Remote& r : t_->state.remotes) r.pressed = 0;
    return s;
  }

 private:
  std::shared_ptr<WiiTransport> t_;
};

}  // namespace vesk::test
