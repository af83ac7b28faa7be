// The start of an online game that the online menu brought together: its
// online game taken from the menu with the host's settings, the local game
// started on them, a late joiner's catch-up and the start handshake. A
// failure at any point leaves the session as it was and tells the menu.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vesk {
namespace net {
struct Settings;
}
class OnlineGame;
struct MainLoop;

// What the start asks of the online menu (built apart): the online game
// it prepared (none possible) with the game's settings filled in, and the
// failure shown on its pages.
struct OnlineMenuHooks {
  std::function<std::unique_ptr<OnlineGame>(net::Settings& settings)> take;
  std::function<void(const std::string& text)> startFailed;
};

// True when the online game runs; after a failure no online game exists.
bool startOnlineGame(MainLoop& l, const OnlineMenuHooks& menu);

}  // namespace vesk
