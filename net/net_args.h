// The netplay options of the command line and the values the program adds
// to them before a command-line online game connects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vesk::net {

struct NetArgs {
  std::string host;  // --host: the local address to listen on
  std::string join;  // --join: the game to join
  std::string netName;
  int port = 0;      // 0: not given
  int timeout = 20;  // seconds
  int delay = 3;      // frames of input delay, 0 automatic
  int hashEvery = 1;  // frames between two state hashes
  std::string stun = defaultStun();
  // Filled by the program for a command-line game.
  bool pcMode = false;
  int pcChar1 = 0, pcChar2 = 0;
  bool charSelect = false;
  int bossMode = 0;
  int survival = 0;  // the arena index + 1, 0 none
  std::uint64_t romDigest = 0, pcDigest = 0;

  // The built-in list of public STUN servers.
  static std::string defaultStun();

  // Takes one netplay option (--host, --join) with its value through next;
  // false, with nothing changed and next not called, for any other argument.
  // A value that cannot be used would leave its line in error.
  bool parse(const std::string& option, const std::function<std::string()>& next,
             std::string& error);
};

}  // namespace vesk::net
