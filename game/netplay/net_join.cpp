// Around the running game: a player joining it from the host's input log,
// the host's wait when a player left and the rule that ends it, the pause
// state of every seat, leaving, and the end of the game with its result.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "game/netplay/net_game.h"
#include "game/netplay/net_text.h"
#include "game/netplay/state_hash.h"
#include "game/runtime/runtime.h"

namespace vesk::net {

namespace {

double nowSeconds() { return static_cast<double>(monotonicNs()) / 1e9; }

constexpr uint32_t kLeftFrame = 0xFFFFFFFFu;  // a bye's frame when the PC left before the end

// Bit 0, the first player's seat, is never named. Bits 10 (binary 1010) give "P2 + P4".
std::string seatList(uint8_t bits) {
  std::string out;
  for (int s = 1; s <= 3; ++s)
    if (bits & (1 << s)) out += cat(out.empty() ? "P" : " + P", s + 1);
  return out;
}

bool samePair(const net::Frame& a, const net::Frame& b) {
  for (size_t i = 0; i < 2; ++i)
    for (int r = 0; r < 2; ++r)
      if (a[i].seat[r].buttons != b[i].seat[r].buttons || !(a[i].seat[r].x == b[i].seat[r].x) ||
          !(a[i].seat[r].y == b[i].seat[r].y))
        return false;
  return true;
}

}  // namespace

// The host of two PCs while it has no playing peer: alone, waiting for
// player 2 to come back, or bringing a joiner in. -1 lets the step go on.
int NetGame::hostWithoutPeer(game::Runtime& rt, int waitMs) {
  // While a PC is joining, the host's game stands still: 1 is returned until the joiner reports
  // its start hash. That keeps joinHash, taken in beginJoin, valid for the comparison.
  if (joining) {
    session.pump(std::min(waitMs, 5));
    uint64_t there = 0;
    if (session.peerReady(there)) {
      if (there == joinHash) {
        alone = rejoinWait = joining = false;
        dropFlags = 0;
        dropCount = 0;
        logLine(cat("player 2 joined the running game at frame ", frame));
        return -1;
      }
      logLine("the joining PC's game came out different (another build or other game files): not joined");
      // renewSession clears joining but leaves alone and rejoinWait as they were, so the code
      // below goes on with the same kind of wait on a new session.
      renewSession();
    } else if (session.silentSeconds() > 10) {
      logLine("the joining PC went away");
      renewSession();
    } else {
      status = "Player 2 is joining...";
      return 1;
    }
  }
  if (!alone && !rejoinWait) return -1;
  Settings scratch;
  std::string error;
  // With a timeout of 0 this is one look per step; what counts afterwards is session.connected,
  // not the scratch settings.
  session.handshake(scratch, error, 0);
  // A game that has run no frame has no log to send: a PC that connects
  // before the first frame is brought in after it.
  if (session.connected && frame > 0) {
    beginJoin(rt);
    status = "Player 2 is joining...";
    return 1;
  }
  if (rejoinWait && !session.connected) {
    const int mode = dropMode();
    // Mode 0 goes on at once, a positive mode after that many seconds, and a negative one waits
    // until dropContinue is called from elsewhere. After dropContinue the host is alone and falls
    // through to run the frame.
    if (mode == 0 || (mode > 0 && nowSeconds() - dropStart >= mode)) {
      dropContinue();
    } else {
      status = dropText();
      return 1;
    }
  }
  session.fillRemote(frame);
  paceSolo();
  return -1;
}

Settings NetGame::joinSettings(Session& joiner) {
  // The log is cut to exactly the frames before the current one, since joinLog refuses a log whose
  // length is not startFrame.
  inputLog.resize(frame);
  joiner.logBuffer = encodeLog(frame);
  joiner.logAcked = 0;
  // A copy is changed, so the host's own settings keep their start frame.
  Settings s = settings;
  s.startFrame = frame;
  s.logBytes = static_cast<uint32_t>(joiner.logBuffer.size());
  s.inputDelay = session.inputDelay;
  return s;
}

void NetGame::beginJoin(game::Runtime& rt) {
  const Settings s = joinSettings(session);
  session.release(s);
  // The hash is of the state at the frame where the sent log ends, the state the joiner has to
  // reach by itself. No frame may run between this and its answer.
  joinHash = bootHash(rt);
  session.setReady(joinHash);
  joining = true;
  logLine(cat("player 2 is joining at frame ", frame, " (log ", s.logBytes, " bytes)"));
}

// The layout is 'V', then '4' or 'L' for four seats or fewer, the frame count, the restart marks,
// and runs of equal input, each a 16-bit length and the seats' inputs. Frames past the end of
// inputLog are written as neutral input.
std::vector<uint8_t> NetGame::encodeLog(uint32_t frames) const {
  const bool four = settings.seats == 4;
  std::vector<uint8_t> out = {'V', static_cast<uint8_t>(four ? '4' : 'L')};
  put32(out, frames);
  std::vector<uint32_t> marks;
  for (uint32_t r : restarts)
    if (r <= frames) marks.push_back(r);
  put16(out, static_cast<unsigned>(marks.size()));
  for (uint32_t r : marks) put32(out, r);
  const net::Frame none{};
  auto at = [&](uint32_t f) -> const net::Frame& { return f < inputLog.size() ? inputLog[f] : none; };
  for (uint32_t f = 0; f < frames;) {
    const net::Frame& pair = at(f);
    // A run stops at 65535 because its length is written in 16 bits: 70000 equal frames become
    // runs of 65535 and 4465.
    uint32_t run = 1;
    while (f + run < frames && run < 65535 && samePair(at(f + run), pair)) ++run;
    put16(out, run);
    putSeat(out, pair[0].seat[0]);
    if (four) putSeat(out, pair[0].seat[1]);
    putSeat(out, pair[1].seat[0]);
    if (four) putSeat(out, pair[1].seat[1]);
    f += run;
  }
  return out;
}

bool NetGame::decodeLog(const std::vector<uint8_t>& bytes, std::vector<net::Frame>& log,
                        std::vector<uint32_t>& restartsOut) const {
  return decodeInputLog(bytes, kMaxLogFrames, log, restartsOut);
}

bool NetGame::joinLog(std::vector<net::Frame>& log, std::vector<uint32_t>& restartsOut, std::string& error) {
  // The length must match the start frame exactly; a log of 599 frames for start frame 600 is
  // refused, as the joiner would begin in the wrong state.
  const uint32_t start = session.settings.startFrame;
  if (!decodeInputLog(session.logBuffer, start, log, restartsOut) || log.size() != start) {
    error = "the host's game log is not valid";
    return false;
  }
  return true;
}

void NetGame::joinedAt(uint32_t at) {
  session.startAt(at);
  frame = confirmed = at;
  // The frames covered by the input delay count as submitted. Joining at 600 with a delay of 3
  // gives 602, so this PC's first own input is for frame 603.
  lastSubmitted = int64_t{at} + session.inputDelay - 1;
  inputLog.resize(at);
}

void NetGame::renewSession() {
  // This PC's inputs from the frame on: those it submitted, and before its
  // first submission the neutral ones the start put in the delay's frames.
  std::vector<Input> kept;
  // With frame 100, a delay of 3 and inputs submitted up to 104, frames 100 to 104 are kept; the
  // loop ends early at the first frame without an input.
  const int64_t last = std::max(lastSubmitted, int64_t{frame} + session.inputDelay - 1);
  for (int64_t f = frame; f <= last; ++f) {
    Input in;
    if (!session.localInput(static_cast<uint32_t>(f), in)) break;
    kept.push_back(in);
  }
  const uint8_t delay = session.inputDelay;
  // The session object is destroyed below, so whatever must outlive it is taken out first: the
  // wrong codes, the clock, the delay, the kept inputs and, for a rejoined PC, the socket.
  const auto wrong = session.wrongCodes;
  const auto clock = session.clock;
  // A PC that joined again on a handshake of its own goes on with that link,
  // on the same socket.
  std::unique_ptr<Session> rejoined = session.takeRejoin();
  UdpSocket socket;
  if (rejoined) socket = std::move(session.socket);
  // The new session is built in the same storage, so references to the member stay usable. Nothing
  // may read the old session's values after this.
  session.~Session();
  new (&session) Session();
  session.clock = clock;
  std::string error;
  if (rejoined)
    session.takeLink(*rejoined, std::move(socket));
  else if (!session.start(options, error))
    logLine("hosting again failed: " + error);
  session.wrongCodes = wrong;
  // These are set on the new session whichever way its link came about, and before seedLocal puts
  // the kept inputs back.
  session.inputDelay = delay;
  session.seatsPerPc = settings.seats < 4 ? 1 : 2;
  session.settings = settings;
  if (!kept.empty()) session.seedLocal(frame, kept);
  joining = false;
}

void NetGame::beginRejoinWait(game::Runtime& rt) {
  // Frames from confirmed on ran on guesses of the lost player's input, so the game goes back to
  // the state saved before the first of them. With frame 120 and confirmed 115 that is slot 115 %
  // 16 = 3. The largest window, 12, is below the 16 slots, so the state has not been overwritten.
  if (window > 0 && confirmed < frame) {
    ring[confirmed % kRingSlots].state.restore(rt);
    frame = confirmed;
    // The last submission goes back with the frame: at frame 115 with a delay of 3 it is at most
    // 117.
    lastSubmitted = std::min<int64_t>(lastSubmitted, int64_t{frame} + session.inputDelay - 1);
  }
  inputLog.resize(frame);
  if (!session.rejoinSeen) logLine(cat("player 2 lost the connection at frame ", frame, ": open for them to join again"));
  renewSession();
  rejoinWait = true;
  // 10 is bits 1 and 3, the joiner's seats P2 and P4 in a game of four seats; 2 is P2 alone.
  dropFlags = settings.seats == 4 ? 10 : 2;
  dropCount = 1;
  dropStart = nowSeconds();
}

namespace {

// The seats this PC plays: its first seat and its second one.
uint8_t ownSeats(const NetGame& g) {
  // The result has bit s set for seat s. With two PCs and four seats the host has 1 | 4 = 5 (P1
  // and P3) and the joiner 2 | 8 = 10 (P2 and P4).
  const bool host = g.session.options.host;
  if (g.multi || g.session.multiPc) {
    const int first = host ? 0 : std::clamp<int>(g.session.settings.seat, 1, 3);
    const int second = g.secondSeat();
    return static_cast<uint8_t>(1 << first | (second > 0 ? 1 << second : 0));
  }
  uint8_t own = host ? 1 : 2;
  if (g.settings.seats == 4) own = static_cast<uint8_t>(own | (host ? 4 : 8));
  return own;
}

}  // namespace

// The low four bits are the paused seats, the high four the seats of players who left, which only
// the host fills in: dropFlags 10 becomes 0xA0.
uint8_t NetGame::pausedSeats() const {
  const bool host = session.options.host;
  const uint8_t own = ownSeats(*this);
  uint8_t b = paused ? own : 0;
  if (host) b = static_cast<uint8_t>(b | dropFlags << 4);
  if (host && multi) {
    for (int k = 1; k <= 3; ++k) {
      const Session* e = extra[static_cast<size_t>(k - 1)].get();
      if (!e || !e->connected || present[static_cast<size_t>(k - 1)] == 0) continue;
      const int t = pairs[static_cast<size_t>(k)];
      // A client's report counts only for its own seat and the second seat paired with it, so it
      // cannot pause the others.
      b = static_cast<uint8_t>(b | (e->peerPaused & (1 << k | (t > 0 ? 1 << t : 0))));
    }
  } else if (session.connected) {
    // The host's byte repeats this PC's own pause; without the mask a joiner would go on reading
    // itself as paused after it resumed. The host takes only the low four bits, as the left-seat
    // bits are its own to set.
    b = static_cast<uint8_t>(b | (session.peerPaused & (host ? 0x0F : 0xFF) & ~own));
  }
  return b;
}

void NetGame::setPaused(bool p) {
  if (p != paused) logLine(p ? "this PC paused" : "this PC goes on");
  paused = p;
  syncPause();
}

uint8_t NetGame::syncPause() {
  const uint8_t b = pausedSeats();
  session.setPausedOut(b);
  for (size_t k = 0; k < 3; ++k)
    if (extra[k] && present[k] != 0) extra[k]->setPausedOut(b);
  return b;
}

uint8_t NetGame::idle() {
  // The first sync sends this PC's state, the pump brings in the others' states, and the second
  // sync lets a host pass those on and returns the up-to-date bits.
  syncPause();
  pumpAll(0);
  return syncPause();
}

std::string NetGame::pausedText() const {
  const bool host = session.options.host;
  const uint8_t own = ownSeats(*this);
  const uint8_t b = pausedSeats();
  const uint8_t drops = static_cast<uint8_t>(b >> 4);
  if (!host && drops != 0) return seatList(drops) + " left: the host waits for them or goes on";
  std::string out;
  // Only seats of other PCs are named, and the bits of players who left are not reached: bits 10
  // give "P2 P4 PAUSED" on a host with seats P1 and P3.
  for (int s = 0; s < 4; ++s)
    if ((b & ~own) & (1 << s)) out += cat("P", s + 1, " ");
  return out.empty() ? out : out + "PAUSED";
}

int NetGame::dropMode() const {
  // -2 stands for no choice in the arguments. The default then waits without limit, except in a
  // non-interactive game of three or four PCs, which goes on at once.
  if (args.drop != -2) return args.drop;
  if (interactive) return -1;
  return multi ? 0 : -1;
}

std::string NetGame::dropText() const {
  std::string who = seatList(dropFlags);
  if (who.empty()) who = "A player";
  std::string text = who + " left: waiting for them to join again (same code). Enter / Start: go on without them";
  const int mode = dropMode();
  if (mode >= 1) {
    // Adding 0.999 before the floor rounds up, so 29.4 seconds left shows as 30.
    const double left = std::floor(dropStart + mode - nowSeconds() + 0.999);
    text += cat(" (on by itself in ", static_cast<long long>(std::max(0.0, left)), " s)");
  }
  return text;
}

void NetGame::dropContinue() {
  // With no one missing the call does nothing, so it may be made at any time.
  if (dropCount <= 0) return;
  logLine(cat("the host goes on without the players who left (frame ", frame, "): their seats are free to join"));
  if (rejoinWait) {
    rejoinWait = false;
    alone = true;
  }
  dropFlags = 0;
  dropCount = 0;
  syncPause();
}

void NetGame::leave(int ms) {
  if (leftGame || finished) return;
  leftGame = true;
  if (multi && session.options.host) {
    for (size_t k = 0; k < 3; ++k)
      if (extra[k] && present[k] != 0) extra[k]->bye(frame, 0);
  } else {
    session.bye(kLeftFrame, 0);
  }
  // The link is pumped for the whole time given, so that the bye has a chance to go out before the
  // caller shuts down.
  const double until = nowSeconds() + ms / 1000.0;
  while (nowSeconds() < until) pumpAll(5);
  logLine(cat("left the online game at frame ", frame));
}

std::string NetGame::finish(game::Runtime& rt, int ms) {
  if (leftGame) return cat("NET: result=left frames=", frame);
  finished = true;
  // Settling comes before the hash, since frames run on guessed input could still change the
  // state.
  settle(rt, ms);
  const uint64_t h = gameHash(rt);
  if (multi && session.options.host) return finishMulti(h, ms);
  session.bye(frame, h);
  // The other PC's bye may come well after this one's while it still plays
  // its last frames. Once it is in, 0.3 s more let this PC's byes reach it.
  PeerWait w{nowSeconds(), window > 0 ? confirmed : frame};
  double byeAt = -1;
  uint32_t peerFrame = 0;
  uint64_t peerHash = 0;
  while (stillWaiting(w, ms) && (byeAt < 0 || nowSeconds() - byeAt < 0.3)) {
    session.pump(5);
    if (byeAt < 0 && session.peerBye(peerFrame, peerHash)) byeAt = nowSeconds();
  }
  const bool bye = session.peerBye(peerFrame, peerHash);
  // The first case that holds wins: a desync outweighs a missing bye, and "ok" needs both the
  // frame count and the hash to agree. Equal frames with different hashes give "mismatch".
  const char* result = session.desync ? "desync" : !bye ? "nobye" : peerFrame == frame && peerHash == h ? "ok" : "mismatch";
  if (!bye) peerFrame = 0, peerHash = 0;
  char line[512];
  std::snprintf(line, sizeof line,
                "NET: result=%s player=%d frames=%u hash=%016llx peer_frames=%u peer_hash=%016llx desync_frame=%d "
                "rollback=%d predicted=%llu rollbacks=%llu resimulated=%llu late_sounds=%llu waits=%llu %s",
                result, pcNumber() + 1, frame, static_cast<unsigned long long>(h), peerFrame,
                static_cast<unsigned long long>(peerHash), session.desync ? static_cast<int>(session.desyncFrame) : -1,
                window, static_cast<unsigned long long>(predictedCount), static_cast<unsigned long long>(rollbacks),
                static_cast<unsigned long long>(resimulated), static_cast<unsigned long long>(lateSounds),
                static_cast<unsigned long long>(waits), session.counters().c_str());
  return line;
}

}  // namespace vesk::net
