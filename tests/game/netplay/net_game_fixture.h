#pragma once

// Online games of two computers in one process: each driver over its own
// runtime on a synthetic board, talking over UDP on 127.0.0.1 with ports
// the system picks. The tests step both sides in turn, frame by frame.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "game/netplay/net_game.h"
#include "game/netplay/state_hash.h"
#include "net/udp_socket.h"
#include "tests/support/runtime_board.h"

namespace vesk::net::test {

inline constexpr char kPassword[] = "ZQXJWVKY";

// One computer: its board, its driver and the lines its driver logged.
struct Pc {
  vesk::test::RuntimeBoard board;
  game::Runtime& rt = board.rt;
  std::unique_ptr<NetGame> net = std::make_unique<NetGame>();
  std::vector<std::string> lines;
  // The presses this computer's player makes on a frame, handed to the
  // driver as its local input.
  std::function<Input(uint32_t frame)> presses = [](uint32_t) { return Input{}; };

  Pc() {
    // Four seats in PC Mode, every seat choosing its character: a frame's
    // inputs then show in the hash (the seats' presses and characters).
    board.logic.coop4 = 1;
    board.logic.pcMode = 1;
    for (uint32_t seat : {0x51F284u, 0x51F350u, 0x50C104u, 0x50C1D0u}) board.mem.set32(seat, 9);
    net->log = [this](const std::string& line) { lines.push_back(line); };
  }
  bool logged(const std::string& part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // One tick: 0 ran a frame, 1 waited, 2 stopped.
  int tick(int waitMs = 1) {
    const int rc = net->step(rt, [this] { return presses(net->frame + net->session.inputDelay); }, waitMs);
    if (rc == 0) {
      rt.frame();
      net->after(rt);
    }
    return rc;
  }
};

// A UDP port of 127.0.0.1 that the system just handed out and took back.
inline std::string freeLoopback() {
  UdpSocket probe;
  std::string error;
  EXPECT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
  return probe.local().str();
}

inline NetArgs hostArgs() {
  NetArgs a;
  a.host = freeLoopback();
  a.code = kPassword;
  a.noLan = true;
  a.stun = "off";
  a.upnp = "off";
  a.timeout = 10;
  return a;
}

inline NetArgs joinArgs(const NetGame& host) {
  NetArgs a;
  a.join = host.lanAddress().str();
  a.code = kPassword;
  a.stun = "off";
  a.timeout = 10;
  return a;
}

// Makes the host's players silent for `ns` without waiting: what they sent
// so far is read, then the host's session clock runs that far ahead of the
// system's.
inline void silence(Pc& host, int64_t ns) {
  auto ahead = std::make_shared<int64_t>(0);
  host.net->session.clock = [ahead] { return monotonicNs() + *ahead; };
  for (int i = 0; i < 20; ++i) host.tick();
  *ahead = ns;
}

// Somebody else at this PC's address: it sends the host real hellos and then
// its join sealed with a wrong password, while the host plays on, until it
// is refused. Its address.
inline Address strangerTries(Pc& host) {
  Session stranger;
  Options o;
  o.address = host.net->lanAddress();
  o.password = "WRONGPASS";
  std::string error;
  EXPECT_TRUE(stranger.start(o, error)) << error;
  Settings out;
  for (int i = 0; i < 2000 && stranger.error.empty(); ++i) {
    stranger.handshake(out, error, 1);
    host.tick();
  }
  EXPECT_EQ(stranger.error, refusalText(1));
  return stranger.socket.local();
}

// A PC's waiting room polled while the host plays on, until it ends: its
// last result (positive: the PC got the host's game in `joined`).
inline int joinWhilePlaying(Pc& host, Pc& pc, Settings& joined, std::string& error) {
  int rc = 0;
  for (int i = 0; i < 3000 && rc == 0; ++i) {
    host.tick();
    rc = pc.net->poll(joined, error, 1);
  }
  return rc;
}

// A late joiner's catch-up: it replays the host's input log (kept in log)
// up to its start frame, starts there, and its start check runs while
// `others` steps the PCs already playing. False, with the reason, when the
// log is not valid or the check fails.
inline bool catchUp(Pc& late, uint32_t start, const std::function<void()>& others, std::vector<Frame>& log,
                    std::string& error) {
  std::vector<uint32_t> marks;
  if (!late.net->joinLog(log, marks, error)) return false;
  for (uint32_t f = 0; f < start; ++f) {
    late.net->applyInputs(late.rt, log[f]);
    late.rt.frame();
  }
  late.net->joinedAt(start);
  auto ready = std::async(std::launch::async, [&] { return late.net->ready(late.rt, error, 10); });
  for (int i = 0; i < 5000 && ready.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++i)
    others();
  return ready.get();
}

// A PC brought into the running game: its waiting room polled while the
// host plays on, the host's line that it joins at its start frame, and its
// catch-up from the log. The start frame, or 0 with the reason in error.
inline uint32_t bringIn(Pc& host, Pc& pc, std::vector<Frame>& log, std::string& error) {
  Settings joined;
  if (joinWhilePlaying(host, pc, joined, error) <= 0) return 0;
  const uint32_t start = joined.startFrame;
  if (!host.logged("player 2 is joining at frame " + std::to_string(start) + " (log ")) {
    error = "the host did not say it brings player 2 in at frame " + std::to_string(start);
    return 0;
  }
  return catchUp(pc, start, [&] { host.tick(); }, log, error) ? start : 0;
}

// A pattern of trigger pulls, character picks and aim points that differs
// between frames.
inline Input pulls(uint32_t frame, int salt) {
  Input in;
  const uint32_t k = frame + static_cast<uint32_t>(salt);
  if (k % 3 == 0)
    in.seat[0].buttons = static_cast<uint8_t>(4 | (1 + (k * 7) % 19) << 3);
  else
    in.seat[0].buttons = static_cast<uint8_t>(1 | (k % 7 < 2 ? 2 : 0));
  in.seat[0].x = static_cast<float>(static_cast<int>(frame * 13 + static_cast<uint32_t>(salt)) % 300 - 150);
  in.seat[0].y = static_cast<float>(salt);
  return in;
}

class NetGameTest : public ::testing::Test {
 protected:
  Pc host, joiner;

  void openBoth(NetArgs h = hostArgs(), std::function<void(NetArgs&)> editJoin = {}) {
    std::string error;
    ASSERT_TRUE(host.net->open(h, error)) << error;
    NetArgs j = joinArgs(*host.net);
    if (editJoin) editJoin(j);
    ASSERT_TRUE(joiner.net->open(j, error)) << error;
  }

  // Both waiting rooms polled until cond holds; false when it never did.
  bool room(const std::function<bool()>& cond, Settings& hostSettings, Settings& joined, int rounds = 2000) {
    std::string error;
    for (int i = 0; i < rounds && !cond(); ++i) {
      host.net->poll(hostSettings, error, 1);
      joiner.net->poll(joined, error, 1);
    }
    return cond();
  }

  // Both waiting rooms polled until the joiner's ends: its last result.
  int joinRoom(Settings& hostSettings, Settings& joined, std::string& error) {
    int rc = 0;
    for (int i = 0; i < 2000 && rc == 0; ++i) {
      host.net->poll(hostSettings, error, 1);
      rc = joiner.net->poll(joined, error, 1);
    }
    return rc;
  }

  // Opens, connects, starts and runs the start check on both sides.
  void startPair(NetArgs h = hostArgs(), Settings s = Settings{}) {
    openBoth(h);
    Settings hs, joined;
    ASSERT_TRUE(room([&] { return host.net->session.connected; }, hs, joined));
    host.net->hostStart(s);
    std::string error;
    ASSERT_GT(joinRoom(hs, joined, error), 0) << error;
    bothReady();
  }

  void bothReady() {
    std::string hostError, joinError;
    auto hostReady = std::async(std::launch::async, [&] { return host.net->ready(host.rt, hostError, 10); });
    const bool joined = joiner.net->ready(joiner.rt, joinError, 10);
    ASSERT_TRUE(hostReady.get()) << hostError;
    ASSERT_TRUE(joined) << joinError;
  }

  // Steps both sides in turn (the host `hostSteps` times a round) until
  // both have run `frames` frames or a side stops.
  bool run(uint32_t frames, int hostSteps = 1, int rounds = 20000) {
    for (int i = 0; i < rounds; ++i) {
      if (host.net->frame >= frames && joiner.net->frame >= frames) return true;
      for (int k = 0; k < hostSteps; ++k)
        if (host.net->frame < frames && host.tick() == 2) return false;
      if (joiner.net->frame < frames && joiner.tick() == 2) return false;
    }
    return false;
  }
};

// Replays an input log frame by frame on a fresh board, with no network
// and no guesses: the state the online game must arrive at.
inline std::vector<uint64_t> replayHashes(const std::vector<net::Frame>& log, uint32_t frames) {
  Pc solo;
  std::vector<uint64_t> hashes;
  for (uint32_t f = 0; f < frames; ++f) {
    solo.net->applyInputs(solo.rt, log.at(f));
    solo.rt.frame();
    hashes.push_back(gameHash(solo.rt));
  }
  return hashes;
}
inline uint64_t replayHash(const std::vector<net::Frame>& log, uint32_t frames) {
  return replayHashes(log, frames).back();
}

}  // namespace vesk::net::test
