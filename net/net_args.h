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
  std::string code;  // --code: the game's password
  std::string lanName;
  std::string netName;
  std::string lobby;        // the LAN lobby's address and port
  std::string upnp = "on";  // on, off or dry-run
  std::string bind;         // the address the online menu hosts on
  int port = 0;             // 0: not given
  bool noLan = false;
  bool lanCode = false;      // --lan-code: LAN joiners type the code (the default)
  bool lanShowCode = false;  // --lan-open: the LAN announcement carries the code
  int drop = -2;       // -2 not given, -1 wait, 0 continue, else seconds
  int delay = 0;       // frames of input delay, 0 automatic
  int hashEvery = 1;   // frames between two state hashes
  int timeout = 20;    // seconds
  int lossPercent = 0;  // simulated loss and delay of the session
  int delayMs = 0;
  int fuzz = 0;
  int rollback = 8;  // frames of prediction, 0 lockstep
  bool startAlone = false;
  int soloFps = 0;
  int pcs = 2;    // 2, or 4: up to four PCs
  int wait = 1;   // joined PCs a four-PC host waits for
  int seats = 1;  // players at this PC
  // Filled by the program for a command-line game.
  bool pcMode = false;
  int pcChar1 = 0, pcChar2 = 0;
  bool charSelect = false;
  int bossMode = 0;
  int survival = 0;  // the arena index + 1, 0 none
  std::uint64_t romDigest = 0, pcDigest = 0;
  std::string stun = defaultStun();
  std::string stunMock;  // local test STUN servers: port[+offset],...
  std::string codeOut, replyOut, replyFrom;
  bool simNat = false;

  // The built-in list of public STUN servers.
  static std::string defaultStun();

  // Takes one netplay option with its value through next; false, with
  // nothing changed and next not called, for any other argument. A bad
  // value leaves its line in error and still returns true.
  bool parse(const std::string& option, const std::function<std::string()>& next,
             std::string& error);
};

}  // namespace vesk::net
