// The running game of two computers: the start check, the step that sends
// this computer's input ahead and applies both, running ahead on a guess of
// the other's input and rolling back when the guess was wrong, the hash of
// every frame, the waits and their texts, the settle, and the link's state.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "game/audio/audio.h"
#include "game/netplay/net_game.h"
#include "game/netplay/net_text.h"
#include "game/netplay/state_hash.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::net {

namespace {

double nowSeconds() { return static_cast<double>(monotonicNs()) / 1e9; }

// The frame whose work memory a test corrupts to force a desync; -1 none.
long long desyncFrame() {
  static const long long at = [] {
    const char* v = std::getenv("VESK_NET_DESYNC_AT");
    return v ? std::atoll(v) : -1LL;
  }();
  return at;
}
constexpr uint32_t kDesyncByte = 0x5FFF00;

constexpr uint8_t kTrigger = 1, kFire = 2, kJoin = 4;

bool sameInput(const Input& a, const Input& b) {
  for (int r = 0; r < 2; ++r)
    if (a.seat[r].buttons != b.seat[r].buttons || !(a.seat[r].x == b.seat[r].x) || !(a.seat[r].y == b.seat[r].y))
      return false;
  return true;
}

// The work-memory record of a seat's player.
uint32_t seatRecord(int seat) {
  return seat < 2 ? port::A::kSeats + port::A::kSeatBytes * static_cast<uint32_t>(seat)
                  : port::A::kSeatsExtra + port::A::kSeatBytes * static_cast<uint32_t>(seat - 2);
}
constexpr uint32_t kChoosing = 9;  // a seat's player state while it picks a character

}  // namespace

Input predictFrom(const Input& last) {
  Input p = last;
  for (SeatInput& r : p.seat) r.buttons &= static_cast<uint8_t>(((r.buttons << 1) & 8) ^ 9);
  return p;
}

bool NetGame::mySeat(int seat) const {
  return seat == pcNumber() || (seat >= 0 && seat == secondSeat());
}

void NetGame::markRestart() { restarts.push_back(frame); }

bool NetGame::ready(game::Runtime& rt, std::string& error, int timeoutSeconds) {
  if (session.options.host && alone) return true;
  if (session.options.host && multi) return readyMulti(rt, error, timeoutSeconds);
  const uint64_t h = bootHash(rt);
  session.setReady(h);
  const double until = nowSeconds() + timeoutSeconds;
  uint64_t there = 0;
  while (!session.peerReady(there)) {
    session.pump(10);
    if (nowSeconds() > until) {
      error = "The other PC did not start its game in time (it left, or lost the connection).";
      return false;
    }
  }
  char line[96];
  if (there == h) {
    std::snprintf(line, sizeof line, "both games started the same (state %016llx)", static_cast<unsigned long long>(h));
    logLine(line);
    return true;
  }
  std::snprintf(line, sizeof line, "the start states differ: %016llx here, %016llx there",
                static_cast<unsigned long long>(h), static_cast<unsigned long long>(there));
  logLine(line);
  error =
      "The two PCs' games are different at the start: both need the same VESK Ossuvane build and the same game "
      "files (arcade ROMs / PC files).";
  return false;
}

bool NetGame::onlyHostSkips(game::Runtime& rt) const {
  return rt.mem.s16(port::A::kMode) == 4 && rt.mem.u32(port::A::kShotsLive) == 0 && !rt.name_entry_active();
}

Input NetGame::picked(Input input) const {
  const bool chars = settings.pcMode || settings.pcChars[0] || settings.pcChars[1] || settings.pcChars[2] ||
                     settings.pcChars[3];
  if (!chars) return input;
  const int wanted[2] = {args.pcChar1, args.pcChar2};
  for (int r = 0; r < 2; ++r) {
    uint8_t& b = input.seat[r].buttons;
    if ((b & kJoin) && wanted[r] >= 1 && wanted[r] <= 19) b = static_cast<uint8_t>(wanted[r] << 3 | (b & 7));
  }
  return input;
}

void NetGame::applyInputs(game::Runtime& rt, const net::Frame& pair) {
  const int seats = rt.coop4_on() ? 4 : 2;
  const bool weapons = rt.weaponsOn != 0;
  // During a cut-scene a pull skips it: only the host's seats may, the
  // host's second seat only while it is the host PC's own.
  const bool hostSkips = onlyHostSkips(rt);
  const bool hostOwnsSeat2 = !multi && !session.multiPc;
  for (int seat = 0; seat < seats; ++seat) {
    const SeatInput& r = pair[static_cast<size_t>(seat & 1)].seat[seat >> 1];
    game::Runtime::GunInput& g = rt.gunInput[static_cast<size_t>(seat)];
    const bool mayFire = !hostSkips || seat == 0 || (seat == 2 && hostOwnsSeat2);
    g.onScreen = r.buttons & kTrigger;
    g.fire = (r.buttons & kFire) && mayFire ? 1 : 0;
    g.x = r.x;
    g.y = r.y;
    const uint8_t b = r.buttons;
    if (rt.chars_on() && (b & kJoin) && b >= 8 && b < 160 && rt.mem.u32(seatRecord(seat)) == kChoosing)
      static_cast<port::Game<port::A>&>(rt).seatCharacters[static_cast<size_t>(seat)] = b >> 3;
    // Fire held (only without a join): the automatic weapons fire on.
    g.extra = (b & 0xC) == 8;
    // The weapon codes, whatever mode carries the weapons (survival's or
    // the story's drops).
    if (weapons) {
      const int c = (b & kJoin) ? 0 : b >> 4;
      // A code past 8 is a light gun's: its shot takes the best weapon.
      rt.weapons.autoBest[static_cast<size_t>(seat)] = c > 8;
      const int d = c < 9 ? c : c - 9;
      // The weapon switch for this frame's gun input, which takes it only
      // while the weapons run: -1 the previous, +1 the next, 100 + k a weapon.
      if (d != 0 && rt.weapons.active)
        rt.weapons.switchRequest[static_cast<size_t>(seat)] = d == 1 ? -1 : d == 2 ? 1 : d + 97;
    }
    if (b & kJoin) rt.player_join(seat);
  }
}

void NetGame::record(const net::Frame& pair, uint32_t at) {
  if (inputLog.size() <= at) inputLog.resize(static_cast<size_t>(at) + 1);
  inputLog[at] = pair;
}

void NetGame::apply(game::Runtime& rt, const net::Frame& pair, uint32_t at) {
  record(pair, at);
  applyInputs(rt, pair);
}

void NetGame::pumpAll(int ms) {
  session.pump(ms);
  for (auto& e : extra)
    if (e) e->pump(0);
}

int NetGame::step(game::Runtime& rt, const std::function<Input()>& local, int waitMs) {
  syncPause();
  if (multi) return stepMulti(rt, local, waitMs);
  if (session.desync) {
    if (!desyncShown) {
      char line[112];
      std::snprintf(line, sizeof line, "NET: desync at frame %u: this PC's state hash %08x, the other's %08x",
                    session.desyncFrame, session.ourHash, session.peerHash);
      logLine(line);
      desyncShown = true;
    }
    status = cat("Out of sync with the other PC at frame ", frame, ": the game stopped (Esc)");
    // The link is still served, so the other PC receives the hashes that
    // show it the desync too rather than waiting for inputs that never come.
    session.pump(0);
    return 2;
  }
  if (session.options.host && session.rejoinSeen) {
    // Player 2's PC joined again and proved the password: it gets its seat
    // back from the last confirmed frame.
    beginRejoinWait(rt);
    return 1;
  }
  if (session.options.host) {
    // Every step keeps the game on the LAN lists, also while the host
    // waits for a player who left or brings one in.
    announce(true);
    const int held = hostWithoutPeer(rt, waitMs);
    if (held >= 0) return held;
  }
  const int64_t target = int64_t{frame} + session.inputDelay;
  if (lastSubmitted < target) {
    Input in = local ? local() : Input{};
    in = picked(in);
    session.submit(static_cast<uint32_t>(target), in);
    lastSubmitted = target;
  }
  session.pump(0);
  const int me = own(), other = 1 - me;
  if (window > 0) {
    reconcile(rt);
    if (session.desync) return step(rt, local, 0);
    Input mine;
    if (frame - confirmed < static_cast<uint32_t>(window) && session.localInput(frame, mine)) {
      net::Frame pair{};
      pair[static_cast<size_t>(me)] = mine;
      Input theirs;
      const bool known = session.remoteInput(frame, theirs);
      if (!known) {
        theirs = predictFrom(lastRemote);
        ++predictedCount;
      }
      pair[static_cast<size_t>(other)] = theirs;
      runAhead(rt, pair, !known);
      return 0;
    }
    // The wait's inputs are taken in now and this tick waits: the next step
    // checks what they brought (a desync among them) before it runs on.
    if (waitMs > 0) {
      session.pump(waitMs);
      reconcile(rt);
    }
  } else {
    net::Frame pair{};
    if (waitMs > 0 && !session.inputs(frame, pair.data())) session.pump(waitMs);
    if (session.inputs(frame, pair.data())) {
      waitStart = -1;
      status.clear();
      apply(rt, pair, frame);
      return 0;
    }
  }
  return wait(rt);
}

int NetGame::wait(game::Runtime& rt) {
  if (waitStart < 0) {
    waitStart = nowSeconds();
    ++waits;
  }
  uint32_t byeFrame = 0;
  uint64_t byeHash = 0;
  const bool host = session.options.host;
  if (session.peerBye(byeFrame, byeHash)) {
    if (host && byeFrame == 0xFFFFFFFFu) {
      logLine("player 2 left the game (closed or quit)");
      beginRejoinWait(rt);
      return 1;
    }
    status = byeFrame == 0xFFFFFFFFu ? "The host left the game (Esc: quit)" : "The other player left the game (Esc: quit)";
    return 2;
  }
  if (host && session.connected && session.silentSeconds() > 6) {
    beginRejoinWait(rt);
    return 1;
  }
  const double s = session.silentSeconds();
  const long long secs = static_cast<long long>(s);
  if (s > 20)
    status = cat("The other PC seems gone (no signal for ", secs, " s). Esc: quit");
  else if (s > 3)
    status = cat("Connection to the other PC lost for ", secs, " s: waiting (Esc: quit)");
  else if (const std::string p = pausedText(); !p.empty())
    status = p;
  else
    status = nowSeconds() - waitStart > 0.3 ? "Waiting for the other player..." : "";
  return 1;
}

uint64_t NetGame::after(game::Runtime& rt) {
  if (desyncFrame() >= 0 && static_cast<long long>(frame) == desyncFrame() &&
      rt.mem.pages[kDesyncByte >> port::Mem::kPageBits])
    rt.mem.set8(kDesyncByte, static_cast<uint8_t>(rt.mem.u8(kDesyncByte) ^ 0x5A));
  rt.cueLog = nullptr;
  const uint64_t h = gameHash(rt);
  if (window > 0)
    ring[frame % kRingSlots].hash = h;
  else if (multi)
    frameHashAll(frame, h);
  else
    session.frameHash(frame, h);
  ++frame;
  return h;
}

Input NetGame::lastRemoteAt(uint32_t at) {
  Input in;
  for (uint32_t back = 1; back <= kRingSlots && back <= at; ++back)
    if (session.remoteInput(at - back, in)) return predictFrom(in);
  return predictFrom(lastRemote);
}

std::vector<uint32_t> NetGame::cuesOf(uint32_t from, uint32_t to) const {
  std::vector<uint32_t> all;
  for (uint32_t f = from; f < to; ++f) {
    const std::vector<uint32_t>& c = ring[f % kRingSlots].cues;
    all.insert(all.end(), c.begin(), c.end());
  }
  return all;
}

void NetGame::playLate(game::Runtime& rt, const std::vector<uint32_t>& before, const std::vector<uint32_t>& later) {
  std::map<uint32_t, int> heard;
  for (uint32_t c : before) ++heard[c];
  for (uint32_t c : later) {
    auto it = heard.find(c);
    if (it != heard.end() && it->second > 0) {
      --it->second;
      continue;
    }
    if (rt.audio) rt.audio->cue(c);
    ++lateSounds;
  }
}

void NetGame::reconcile(game::Runtime& rt) {
  const int me = own(), other = 1 - me;
  while (confirmed < frame) {
    Input real;
    if (!session.remoteInput(confirmed, real)) return;
    lastRemote = real;
    Frame& slot = ring[confirmed % kRingSlots];
    if (!slot.predicted || sameInput(slot.inputs[static_cast<size_t>(other)], real)) {
      session.frameHash(confirmed, slot.hash);
      ++confirmed;
      continue;
    }
    resimulate(rt, confirmed, frame, [&](uint32_t f, net::Frame& pair) {
      pair = {};
      session.localInput(f, pair[static_cast<size_t>(me)]);
      Input theirs;
      const bool known = session.remoteInput(f, theirs);
      pair[static_cast<size_t>(other)] = known ? theirs : lastRemoteAt(f);
      return known;
    });
  }
}

void NetGame::resimulate(game::Runtime& rt, uint32_t from, uint32_t end,
                         const std::function<bool(uint32_t at, net::Frame& pair)>& pairOf) {
  ++rollbacks;
  const std::vector<uint32_t> before = cuesOf(from, end);
  ring[from % kRingSlots].state.restore(rt);
  game::Audio* audio = rt.audio;
  const auto keptLog = rt.logLine;
  rt.audio = nullptr;
  rt.logLine = [](const std::string&) {};
  for (uint32_t f = from; f < end; ++f) {
    Frame& s = ring[f % kRingSlots];
    net::Frame pair;
    s.predicted = !pairOf(f, pair);
    if (f != from) s.state.save(rt);
    s.inputs = pair;
    record(pair, f);
    applyInputs(rt, pair);
    s.cues.clear();
    rt.cueLog = &s.cues;
    rt.frame();
    rt.cueLog = nullptr;
    s.hash = gameHash(rt);
    ++resimulated;
  }
  rt.audio = audio;
  rt.logLine = keptLog;
  playLate(rt, before, cuesOf(from, end));
}

void NetGame::paceSolo() {
  if (args.soloFps <= 0) return;
  const double now = nowSeconds();
  if (soloNext < now - 1) soloNext = now;
  if (soloNext > now) std::this_thread::sleep_for(std::chrono::duration<double>(soloNext - now));
  soloNext += 1.0 / args.soloFps;
}

bool NetGame::stillWaiting(PeerWait& w, int ms) const {
  // A PC slow to get to the same point still plays on its way there, and
  // each of its frames starts the wait again. It cannot play more than its
  // lead on this PC's inputs, so the wait still ends; a PC that is gone,
  // paused or stuck gives no new frame. A game of 3-4 PCs keeps the plain
  // wait of ms.
  Input in;
  while (!multi && session.remoteInput(w.next, in)) {
    ++w.next;
    w.since = nowSeconds();
  }
  return nowSeconds() - w.since < ms / 1000.0;
}

void NetGame::settle(game::Runtime& rt, int ms) {
  if (window == 0) return;
  PeerWait w{nowSeconds(), confirmed};
  uint32_t at = 0, here = 0, there = 0;
  while (confirmed < frame && !anyDesync(at, here, there) && stillWaiting(w, ms)) {
    if (multi) {
      pumpAll(5);
      if (session.options.host) relay();
      reconcileMulti(rt);
    } else {
      session.pump(5);
      reconcile(rt);
    }
  }
}

bool NetGame::settled() const { return window == 0 || confirmed >= frame; }

std::string NetGame::stats() const {
  char text[256];
  std::snprintf(text, sizeof text, "ping %d ms (last %d)\ndelay %d  frame %u\nrollback %d: %llu (%llu resim)\nwaited %llu  %s",
                static_cast<int>(std::lround(session.rttMs)), static_cast<int>(std::lround(session.rttLastMs)),
                session.inputDelay, frame, window, static_cast<unsigned long long>(rollbacks),
                static_cast<unsigned long long>(resimulated), static_cast<unsigned long long>(waits),
                session.desync ? "DESYNC" : "in sync");
  return text;
}

NetGame::Link NetGame::link() const {
  Link l;
  bool nobody = session.options.host && (alone || !session.connected);
  double rtt = session.rttMs;
  if (session.options.host && multi) {
    // The host of three or four PCs: the slowest of the PCs playing.
    nobody = true;
    rtt = 0;
    for (int pc = 1; pc <= 3; ++pc)
      if (present[static_cast<size_t>(pc - 1)] == 2) {
        nobody = false;
        rtt = std::max(rtt, pcSession(pc)->rttMs);
      }
  }
  l.ms = nobody ? 0 : static_cast<int>(std::lround(rtt));
  l.noPeer = nobody;
  const double now = nowSeconds();
  if (linkSampleAt < 0 || now - linkSampleAt >= 1) {
    if (linkSampleAt >= 0 && (resimulated - sampledResim >= 30 || waits - sampledWaits >= 2)) badUntil = now + 3;
    linkSampleAt = now;
    sampledResim = resimulated;
    sampledWaits = waits;
  }
  l.stalled = !l.noPeer && (now < badUntil || (waitStart >= 0 && now - waitStart > 0.2));
  l.level = l.stalled || l.ms >= 150 ? 2 : l.ms >= 80 ? 1 : 0;
  return l;
}

}  // namespace vesk::net
