// The online game of the command line and the online menu, as the program
// sees it: the netplay driver behind the start-up's interface.
#pragma once

#include <memory>

#include "game/netplay/net_game.h"
#include "src/start/start_hooks.h"

namespace vesk {

class NetOnline final : public OnlineGame {
 public:
  // A fresh game for the command line, or the one the online menu set up.
  explicit NetOnline(std::unique_ptr<net::NetGame> taken = std::make_unique<net::NetGame>());
  bool connect(const net::NetArgs& args, net::Settings& settings, std::string& reason, int timeoutSeconds) override;
  Session session() const override;
  bool ready(game::Runtime& runtime, std::string& error, int timeoutSeconds) override;
  std::string finish(game::Runtime& runtime, int timeoutMs) override;
  void leave(int timeoutMs) override;
  bool settled() const override;
  void settle(game::Runtime& runtime, int timeoutMs) override;
  void markRestart() override;
  void setPaused(bool paused) override;
  void idle() override;
  int step(game::Runtime& runtime, const std::function<net::Input()>& local, int waitMs) override;
  void after(game::Runtime& runtime) override;
  bool dropWaiting() const override;
  void dropContinue() override;
  bool joiner() const override;
  std::uint64_t lateJoinFrames() const override;
  bool joinLog(std::vector<net::Frame>& frames, std::vector<std::uint64_t>& restarts, std::string& error) override;
  void applyInputs(game::Runtime& runtime, const net::Frame& inputs) override;
  void joinedAt(std::uint64_t frame) override;
  int secondSeat() const override;
  bool manyComputers() const override;
  int freeSeats() const override;
  std::uint64_t frame() const override;
  int inputDelay() const override;
  bool onlyHostSkips(game::Runtime& runtime) const override;
  std::string message() const override;
  int firstSeat() const override;
  std::string pausedText() const override;
  double silentSeconds() const override;
  std::string stats() const override;
  Link link() const override;

  std::unique_ptr<net::NetGame> owned;
  net::NetGame& game;
};

// Makes the start-up's online game the netplay driver.
void bindOnlineGame(StartHooks& hooks);

}  // namespace vesk
