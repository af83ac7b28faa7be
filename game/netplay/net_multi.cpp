// A game of three or four PCs: a star around the host, which collects every
// PC's input, puts the complete frame of all four seats together and sends
// it to every PC. Each PC runs complete frames as a game of two runs its
// pairs: in lockstep, or ahead on a guess of the complete frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "game/netplay/net_game.h"
#include "game/netplay/net_text.h"
#include "game/netplay/state_hash.h"
#include "game/runtime/runtime.h"

namespace vesk::net {

namespace {

// Runs a game of up to four seats spread over several PCs, for the host as well as for the PCs
// that join it. In the waiting room the host polls the seat sessions, hands out second seats and
// releases the connected PCs into the game. After that, stepMulti submits this PC's input a fixed
// delay ahead, relay merges the inputs into complete frames on the host, and runFull plays them.
// With a window above 0 a frame may run on a guess, which reconcileMulti later confirms or
// replays. The host tracks PCs in present: 0 absent, 1 joining, 2 in the game.
double nowSeconds() { return static_cast<double>(monotonicNs()) / 1e9; }

// A frame holds two inputs of two seats each: the low bit of the seat number picks the input, the
// next bit the place in it. Seats 0 and 2 are the two places of f[0], seats 1 and 3 those of f[1].
SeatInput& seatOf(net::Frame& f, int seat) { return f[static_cast<size_t>(seat & 1)].seat[seat >> 1]; }
const SeatInput& seatOf(const net::Frame& f, int seat) { return f[static_cast<size_t>(seat & 1)].seat[seat >> 1]; }

bool sameFull(const net::Frame& a, const net::Frame& b) {
  for (int s = 0; s < 4; ++s) {
    const SeatInput &x = seatOf(a, s), &y = seatOf(b, s);
    if (x.buttons != y.buttons || !(x.x == y.x) || !(x.y == y.y)) return false;
  }
  return true;
}

// Takes seats 1 to 3 only, as t - 1 indexes the sessions. A seat with a handshake under way
// (replyCached) doesn't count as free, so it can't be given away as a second seat while a PC is
// joining on it.
bool seatFree(const NetGame& g, int t) {
  const Session* s = g.extra[static_cast<size_t>(t - 1)].get();
  return g.seatOwner[static_cast<size_t>(t)] < 0 && g.pairs[static_cast<size_t>(t)] == 0 &&
         g.present[static_cast<size_t>(t - 1)] == 0 && s && !s->connected && !s->replyCached;
}

}  // namespace

// Null for PC 0, the host, which has no session with itself, so callers that may pass 0 must
// check.
Session* NetGame::pcSession(int pc) const {
  return pc >= 1 && pc <= 3 ? extra[static_cast<size_t>(pc - 1)].get() : nullptr;
}

int NetGame::myPc() const {
  if (session.options.host) return 0;
  const int seat = session.settings.seat;
  return seat >= 1 && seat <= 3 ? seat : 1;
}

// Puts a seat back to the state where a new PC can join it. The PC's second seat goes first, since
// that link is lost once pairs is cleared; the nested call goes no deeper, because a seat given as
// a second one has no pair of its own.
void NetGame::renewSeat(int s) {
  if (s < 1 || s > 3) return;
  const size_t i = static_cast<size_t>(s);
  if (const int t = pairs[i]; t > 0) {
    pairs[i] = 0;
    seatOwner[static_cast<size_t>(t)] = -1;
    renewSeat(t);
  }
  // A PC that joined the seat again and proved the password on a handshake
  // of its own keeps it with that session.
  std::unique_ptr<Session> rejoined = extra[i - 1] ? extra[i - 1]->takeRejoin() : nullptr;
  // This destroys the old session, so a rejoin has to be taken out of it beforehand, and
  // references to it are dead after renewSeat.
  extra[i - 1].reset();
  if (rejoined) {
    extra[i - 1] = std::move(rejoined);
    session.children[i - 1] = extra[i - 1].get();
  } else {
    extra[i - 1] = std::make_unique<Session>();
    Options o = options;
    o.seat = s;
    std::string error;
    if (!extra[i - 1]->startShared(o, session, error)) logLine(cat("seat ", s + 1, ": ", error));
  }
  // A seat that still belongs to another PC stays marked as taken on its new session.
  extra[i - 1]->taken = seatOwner[i] >= 0;
  present[i - 1] = 0;
}

// Gives PC s a second seat when it asked for two. The next seat up is preferred, then the lowest
// free one: PC 1 tries seat 2, then 3, while PC 3 tries 1, then 2. With none free it plays on with
// one seat. Does nothing if s already has a pair.
void NetGame::takePair(int s) {
  Session* own = pcSession(s);
  if (!own || pairs[static_cast<size_t>(s)] != 0 || own->peerSeats != 2) return;
  int t = 0;
  if (s + 1 <= 3 && seatFree(*this, s + 1)) t = s + 1;
  for (int k = 1; k <= 3 && t == 0; ++k)
    if (k != s && seatFree(*this, k)) t = k;
  if (t == 0) {
    own->clientSeats = 1;
    return;
  }
  // pairs leads from a PC to its second seat and seatOwner from that seat back to the PC; the two
  // must be changed together.
  pairs[static_cast<size_t>(s)] = t;
  seatOwner[static_cast<size_t>(t)] = s;
  extra[static_cast<size_t>(t - 1)]->taken = true;
  own->clientSeats = 2;
  logLine(cat("player ", s + 1, "'s PC plays seats ", s + 1, " and ", t + 1));
}

void NetGame::dropPair(int pc) {
  if (pc < 1 || pc > 3) return;
  const int t = pairs[static_cast<size_t>(pc)];
  // No second seat is stored as 0, which can't be mistaken for a real one because seat 0 is the
  // host's own.
  if (t == 0) return;
  pairs[static_cast<size_t>(pc)] = 0;
  seatOwner[static_cast<size_t>(t)] = -1;
  renewSeat(t);
}

// The seat sessions of the waiting room: handshakes, players who left and
// second seats; 1 once the game started.
int NetGame::pollSeats() {
  for (int s = 1; s <= 3; ++s) {
    // A seat owned by another PC is played through that PC's session, so its own session isn't
    // polled.
    if (seatOwner[static_cast<size_t>(s)] >= 0) continue;
    Session& seat = *extra[static_cast<size_t>(s - 1)];
    Settings scratch;
    std::string text;
    const int h = seat.handshake(scratch, text, 0);
    if (h < 0) {
      logLine(cat("player ", s + 1, ": ", text));
      renewSeat(s);
    } else if (!started && seat.connected) {
      if (seat.silentSeconds() > 5 || seat.rejoinSeen) {
        // The name is copied before renewSeat, which destroys the session that holds it.
        const std::string name = seat.peerName.empty() ? cat("Player ", s + 1) : seat.peerName;
        roomNote = cat(name, " left. Seat ", s + 1, " is free again.");
        logLine(cat("player ", s + 1, " left the waiting room: the seat is free again"));
        renewSeat(s);
        rosterAt = -1;
      } else if (pairs[static_cast<size_t>(s)] == 0 && seat.peerSeats == 2) {
        takePair(s);
        rosterAt = -1;
      }
    }
  }
  sendRosters();
  return started ? 1 : 0;
}

void NetGame::hostStartMulti(Settings& s) {
  s.seats = 4;
  s.pcs = 4;
  // A delay of 0 in the arguments means choose one here. With rollback it is 2; in lockstep it is
  // the largest delay a connected PC suggests, but at least 2. Suggestions of 1, 4 and 3 give 4.
  if (args.delay == 0) {
    int d = 0;
    for (const auto& e : extra)
      if (e && e->connected) d = std::max(d, e->suggestedDelay());
    s.inputDelay = static_cast<uint8_t>(window >= 1 ? 2 : std::max(d, 2));
  }
  // Counts the seats played without a gap from seat 0. With seats 1 and 3 played and seat 2 empty,
  // players is 2. A second seat counts as played if its owner is the host or a connected PC.
  int players = 4;
  for (int k = 1; k <= 3; ++k) {
    const int owner = seatOwner[static_cast<size_t>(k)];
    const Session* who = pcSession(owner > 0 ? owner : k);
    const bool played = owner == 0 || (who && who->connected);
    if (!played) {
      players = k;
      break;
    }
  }
  s.players = static_cast<uint8_t>(players);
  settings = s;
  session.inputDelay = s.inputDelay;
  for (int k = 1; k <= 3; ++k) {
    Session* e = pcSession(k);
    if (seatOwner[static_cast<size_t>(k)] >= 0 || !e || !e->connected) continue;
    // Each PC gets its own copy of the settings, differing only in its seat numbers. PCs are
    // released once, through their first seat; owned second seats are skipped above.
    Settings copy = s;
    copy.seat = static_cast<uint8_t>(k);
    copy.secondSeat = static_cast<uint8_t>(pairs[static_cast<size_t>(k)]);
    if (e->peerSeats == 2 && pairs[static_cast<size_t>(k)] == 0)
      logLine(cat("player ", k + 1, " asked for two seats; only one was free"));
    e->release(copy);
    present[static_cast<size_t>(k - 1)] = 2;
    joinFrame[static_cast<size_t>(k - 1)] = 0;
  }
  // Nobody can give input for the first inputDelay frames, because input made at frame 0 is meant
  // for frame inputDelay. With a delay of 2, frames 0 and 1 are blank and relay starts at frame 2.
  for (uint32_t f = 0; f < s.inputDelay; ++f) {
    ownRing[f % kFullSlots] = Full{f, {}};
    fullRing[f % kFullSlots] = Full{f, {}};
  }
  relayNext = s.inputDelay;
  started = true;
  logLine(cat("starting with ", players, " player(s), input delay ", s.inputDelay,
              " frames; free seats can join the running game"));
}

// Waits until all present PCs have reported the same boot hash as this one. A different hash fails
// at once, without waiting for the others, since lockstep and rollback both need identical
// starting states.
bool NetGame::readyMulti(game::Runtime& rt, std::string& error, int timeoutSeconds) {
  const uint64_t h = bootHash(rt);
  for (int k = 1; k <= 3; ++k)
    if (present[static_cast<size_t>(k - 1)] != 0) pcSession(k)->setReady(h);
  const double until = nowSeconds() + timeoutSeconds;
  for (;;) {
    // This pump may wait up to 10 ms and so paces the loop; the seat sessions are then pumped
    // without waiting.
    session.pump(10);
    for (auto& e : extra)
      if (e) e->pump(0);
    bool waiting = false;
    for (int k = 1; k <= 3; ++k) {
      if (present[static_cast<size_t>(k - 1)] == 0) continue;
      uint64_t there = 0;
      if (!pcSession(k)->peerReady(there)) {
        waiting = true;
      } else if (there != h) {
        error = cat("Player ", k + 1,
                    "'s game is different at the start: every PC needs the same VESK Ossuvane build and the same "
                    "game files (arcade ROMs / PC files).");
        return false;
      }
    }
    if (!waiting) {
      logLine("every PC's game started the same");
      return true;
    }
    if (nowSeconds() > until) {
      error = "A joined PC did not start its game in time (it left, or lost the connection).";
      return false;
    }
  }
}

// Returns a bit per joinable seat, bit 1 for seat 1 and so on: seats 2 and 3 free gives 12. A
// second seat is judged by whether its owner is present, and one owned by the host is never free.
uint8_t NetGame::freeSeats() const {
  if (!multi) return 0;
  uint8_t bits = 0;
  for (int s = 1; s <= 3; ++s) {
    const int owner = seatOwner[static_cast<size_t>(s)];
    if (owner == 0) continue;
    const int pc = owner < 0 ? s : owner;
    if (present[static_cast<size_t>(pc - 1)] == 0) bits |= static_cast<uint8_t>(1 << s);
  }
  return bits;
}

// Finds the earliest desync among the sessions in use, so the report names the frame where the
// states first parted. The output values are left untouched when there is none.
bool NetGame::anyDesync(uint32_t& at, uint32_t& here, uint32_t& there) const {
  bool any = false;
  auto take = [&](const Session& s) {
    if (!s.desync || (any && s.desyncFrame >= at)) return;
    any = true;
    at = s.desyncFrame;
    here = s.ourHash;
    there = s.peerHash;
  };
  take(session);
  if (session.options.host)
    for (int k = 1; k <= 3; ++k)
      if (present[static_cast<size_t>(k - 1)] != 0) take(*pcSession(k));
  return any;
}

// A joined PC compares hashes with the host only; the host compares with all present PCs.
void NetGame::frameHashAll(uint32_t at, uint64_t hash) {
  if (!session.options.host) {
    session.frameHash(at, hash);
    return;
  }
  for (int k = 1; k <= 3; ++k)
    if (present[static_cast<size_t>(k - 1)] != 0) pcSession(k)->frameHash(at, hash);
}

bool NetGame::ownKnown(uint32_t at, Input& out) {
  if (!session.options.host) return session.localInput(at, out);
  // The rings are reused every kFullSlots frames, so the stored frame number must match before a
  // slot is believed.
  const Full& f = ownRing[at % kFullSlots];
  if (f.frame != int64_t{at}) return false;
  out = Input{};
  // Repacks the seats into the local layout: this PC's first seat, then its second, wherever that
  // one sits in the complete frame.
  out.seat[0] = seatOf(f.seats, 0);
  if (pairs[0] > 0) out.seat[1] = seatOf(f.seats, pairs[0]);
  return true;
}

// Gives only complete frames, never guesses: from the host's own ring, or from what the host sent
// to a joined PC.
bool NetGame::realFull(uint32_t at, net::Frame& out) const {
  if (!session.options.host) return session.remoteFull(at, out.data());
  const Full& f = fullRing[at % kFullSlots];
  if (f.frame != int64_t{at}) return false;
  out = f.seats;
  return true;
}

// Builds a guess in layers: the newest complete frame before this one, or lastFull if none is
// found, goes through predictFrom, and then the inputs already known here replace the guessed
// ones. That keeps this PC's own controls exact even while others are guessed.
void NetGame::predictFull(uint32_t at, net::Frame& out) const {
  out = lastFull;
  for (uint32_t back = 1; back <= kRingSlots && back <= at; ++back) {
    net::Frame known;
    if (realFull(at - back, known)) {
      out = known;
      break;
    }
  }
  for (Input& in : out) in = predictFrom(in);
  const bool host = session.options.host;
  if (host) {
    const Full& own = ownRing[at % kFullSlots];
    // Without the own input for this frame the plain guess stands.
    if (own.frame != int64_t{at}) return;
    seatOf(out, 0) = seatOf(own.seats, 0);
    if (pairs[0] > 0) seatOf(out, pairs[0]) = seatOf(own.seats, pairs[0]);
    // Seats without a PC are filled by the host itself, so their input is already in its own ring
    // and needs no guess.
    if (seatFill)
      for (int s = 1; s <= 3; ++s) {
        const int owner = seatOwner[static_cast<size_t>(s)];
        if (owner == 0) continue;
        const int pc = owner < 0 ? s : owner;
        if (present[static_cast<size_t>(pc - 1)] == 0 || at < joinFrame[static_cast<size_t>(pc - 1)])
          seatOf(out, s) = seatOf(own.seats, s);
      }
    return;
  }
  Input mine;
  if (!const_cast<Session&>(session).localInput(at, mine)) return;
  seatOf(out, myPc()) = mine.seat[0];
  if (const int second = secondSeat(); second > 0) seatOf(out, second) = mine.seat[1];
}

// Completes frames strictly in order and stops at the first one that lacks a PC's input. If frame
// 10 lacks the input of PC 2, frame 11 waits too, even if all of its inputs have arrived.
void NetGame::relay() {
  while (int64_t{relayNext} <= lastSubmitted) {
    const Full& own = ownRing[relayNext % kFullSlots];
    if (own.frame != int64_t{relayNext}) return;
    // Starts from the host's own entry, which also carries the input filled in for empty seats;
    // present PCs then overwrite their seats.
    net::Frame full = own.seats;
    for (int k = 1; k <= 3; ++k) {
      if (present[static_cast<size_t>(k - 1)] == 0 || relayNext < joinFrame[static_cast<size_t>(k - 1)]) continue;
      Session& e = *pcSession(k);
      // Raised before the input is looked up, so the mark names the frame being waited for even
      // when the lookup fails.
      e.frameMark = std::max(e.frameMark, relayNext);
      Input in;
      if (!e.remoteInput(relayNext, in)) return;
      seatOf(full, k) = in.seat[0];
      if (const int t = pairs[static_cast<size_t>(k)]; t > 0) seatOf(full, t) = in.seat[1];
    }
    fullRing[relayNext % kFullSlots] = Full{relayNext, full};
    for (int k = 1; k <= 3; ++k)
      if (present[static_cast<size_t>(k - 1)] != 0) pcSession(k)->submitFull(relayNext, full.data());
    ++relayNext;
  }
}

void NetGame::runAhead(game::Runtime& rt, const net::Frame& pair, bool predicted) {
  Frame& slot = ring[frame % kRingSlots];
  slot.predicted = predicted;
  // The state has to be saved before apply, as a rollback to this frame restarts from the state
  // before its input took effect.
  slot.state.save(rt);
  slot.cues.clear();
  rt.cueLog = &slot.cues;
  slot.inputs = pair;
  waitStart = -1;
  status.clear();
  apply(rt, pair, frame);
}

// Moves confirmed up over the frames whose complete input is now known, replaying from the first
// wrong guess. Hashes go out only for confirmed frames, so a wrong guess never shows up as a
// desync.
void NetGame::reconcileMulti(game::Runtime& rt) {
  if (window == 0) {
    confirmed = frame;  // in lockstep every frame ran on its complete frame
    return;
  }
  while (confirmed < frame) {
    net::Frame real;
    if (!realFull(confirmed, real)) return;
    lastFull = real;
    Frame& slot = ring[confirmed % kRingSlots];
    if (!slot.predicted || sameFull(slot.inputs, real)) {
      frameHashAll(confirmed, slot.hash);
      ++confirmed;
      continue;
    }
    // With confirmed at 101, frame at 104 and a wrong guess in 101, frames 101 to 103 run again.
    // The callback returns true for a complete frame and false for a new guess. confirmed isn't
    // moved here: the loop looks at the same frame once more.
    resimulate(rt, confirmed, frame, [&](uint32_t f, net::Frame& pair) {
      if (realFull(f, pair)) return true;
      predictFull(f, pair);
      return false;
    });
  }
}

// Must be called with confirmed equal to frame, as hostCare ensures, so that the joiner starts
// from a state without guesses.
void NetGame::beginJoinSeat(game::Runtime& rt, int k) {
  Session& e = *pcSession(k);
  Settings s = joinSettings(e);
  s.seat = static_cast<uint8_t>(k);
  s.secondSeat = static_cast<uint8_t>(pairs[static_cast<size_t>(k)]);
  e.release(s);
  std::vector<net::Frame> ahead;
  // Frames from here up to relayNext were completed before this PC joined, so it gets them now. At
  // frame 500 with relayNext at 503, it is sent 500 to 502, and its own input is first needed for
  // 503.
  for (uint32_t f = frame; f < relayNext; ++f) {
    const Full& full = fullRing[f % kFullSlots];
    if (full.frame != int64_t{f}) break;
    ahead.push_back(full.seats);
  }
  if (!ahead.empty()) e.seedFull(frame, ahead);
  joinFrame[static_cast<size_t>(k - 1)] = relayNext;
  expectedHash[static_cast<size_t>(k - 1)] = bootHash(rt);
  e.setReady(expectedHash[static_cast<size_t>(k - 1)]);
  present[static_cast<size_t>(k - 1)] = 1;
  logLine(cat("player ", k + 1, " is joining at frame ", frame, " (log ", s.logBytes, " bytes)"));
}

// The host's care of the joined PCs each tick: joins, readiness and
// departures; 1 (with the status) when the game holds for them, else -1.
int NetGame::hostCare(game::Runtime& rt, int waitMs) {
  bool someoneJoining = false;
  for (int k = 1; k <= 3; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    Session* e = pcSession(k);
    if (!e) continue;
    if (present[i] == 1) {
      uint64_t there = 0;
      if (e->peerReady(there)) {
        if (there == expectedHash[i]) {
          present[i] = 2;
          logLine(cat("player ", k + 1, " joined the running game at frame ", frame));
          if (dropCount > 0) {
            // A PC that joins makes up for one that left. If it covers a seat marked in dropFlags,
            // its seats are cleared there; otherwise the lowest marked seat is. With seats 1 and 2
            // marked, a joiner on seat 3 clears seat 1.
            const uint8_t mine = static_cast<uint8_t>(1 << k | (pairs[static_cast<size_t>(k)] ? 1 << pairs[static_cast<size_t>(k)] : 0));
            if (dropFlags & mine)
              dropFlags = static_cast<uint8_t>(dropFlags & ~mine);
            else
              dropFlags = static_cast<uint8_t>(dropFlags & (dropFlags - 1));
            if (--dropCount <= 0) dropCount = 0, dropFlags = 0;
          }
        } else {
          logLine(cat("player ", k + 1, "'s game came out different: not joined"));
          renewSeat(k);
        }
      } else if (e->silentSeconds() > 10 || e->rejoinSeen) {
        logLine(cat("player ", k + 1, "'s PC went away while joining"));
        renewSeat(k);
      } else {
        someoneJoining = true;
      }
    } else if (present[i] == 2) {
      uint32_t byeFrame = 0;
      uint64_t byeHash = 0;
      const bool bye = e->peerBye(byeFrame, byeHash);
      // A goodbye that names a frame counts only once this PC has reached that frame; 0xFFFFFFFF
      // means the PC left at once.
      const bool ended = bye && byeFrame != 0xFFFFFFFFu && frame >= byeFrame;
      if (e->silentSeconds() > 6 || e->rejoinSeen || (bye && byeFrame == 0xFFFFFFFFu) || ended) {
        logLine(cat("player ", k + 1, " left (frame ", frame, "): the seat is free to join again"));
        const int mode = dropMode();
        // A PC that finished normally doesn't hold the game. For the others, a drop argument of -2
        // leaves the choice to interactive.
        if (!ended && (args.drop == -2 ? interactive : args.drop != 0) && mode != 0) {
          dropFlags = static_cast<uint8_t>(dropFlags | 1 << k);
          // The second seat must be marked before renewSeat below clears the pair.
          if (const int t = pairs[static_cast<size_t>(k)]; t > 0) dropFlags = static_cast<uint8_t>(dropFlags | 1 << t);
          ++dropCount;
          dropStart = nowSeconds();
          logLine(cat("the game waits for player ", k + 1, " (or the host goes on without them)"));
        }
        renewSeat(k);
      }
    } else if (seatOwner[static_cast<size_t>(k)] < 0) {
      Settings scratch;
      std::string text;
      if (e->handshake(scratch, text, 0) < 0)
        renewSeat(k);
      else if (e->connected && pendingJoiner == 0) {
        // The second seat is settled before the join begins, because beginJoinSeat writes it into
        // the joiner's settings. Only one PC is taken at a time; others stay connected until
        // pendingJoiner is 0 again.
        takePair(k);
        pendingJoiner = k;
      }
    }
  }
  sendRosters();
  announce(true);
  const int shortWait = std::min(waitMs, 5);
  // The game holds until the joiner has reported its hash, so it doesn't fall behind while it
  // catches up.
  if (someoneJoining) {
    pumpAll(shortWait);
    status = "A player is joining...";
    return 1;
  }
  if (pendingJoiner != 0) {
    relay();
    reconcileMulti(rt);
    // Frames that ran on guesses must be confirmed first; in lockstep this holds at once.
    if (confirmed < frame) {
      pumpAll(waitMs);
      status = cat("Player ", pendingJoiner + 1, " is joining...");
      return 1;
    }
    beginJoinSeat(rt, pendingJoiner);
    pendingJoiner = 0;
    pumpAll(shortWait);
    status = "A player is joining...";
    return 1;
  }
  if (dropCount > 0) {
    const int mode = dropMode();
    // Mode 0 goes on without the player, a positive mode after that many seconds, and a negative
    // one waits without a limit. The time counts from the latest departure.
    if (mode == 0 || (mode > 0 && nowSeconds() - dropStart >= mode)) {
      dropContinue();
    } else {
      syncPause();
      pumpAll(shortWait);
      status = dropText();
      return 1;
    }
  }
  paceSolo();
  return -1;
}

// Runs the frame when its complete frame is known, or ahead on a guess
// within the window; true when it ran.
bool NetGame::runFull(game::Runtime& rt) {
  net::Frame pair;
  // In lockstep only a complete frame runs.
  if (window == 0) {
    if (!realFull(frame, pair)) return false;
    waitStart = -1;
    status.clear();
    apply(rt, pair, frame);
    return true;
  }
  Input mine;
  // Limits how far the game gets ahead: with a window of 8 and confirmed at 100, frames 100 to 107
  // may run and 108 waits. It also needs this PC's own input, which is never guessed.
  if (frame - confirmed >= static_cast<uint32_t>(window) || !ownKnown(frame, mine)) return false;
  const bool known = realFull(frame, pair);
  if (!known) {
    predictFull(frame, pair);
    ++predictedCount;
  }
  runAhead(rt, pair, !known);
  return true;
}

// Returns 0 when the frame ran, 1 when the game waits, and 2 when it has ended or gone out of
// sync. Call it again with the same frame while it returns 1.
int NetGame::stepMulti(game::Runtime& rt, const std::function<Input()>& local, int waitMs) {
  uint32_t at = 0, here = 0, there = 0;
  if (anyDesync(at, here, there)) {
    if (!desyncShown) {
      char line[112];
      std::snprintf(line, sizeof line, "NET: desync at frame %u: this PC's state hash %08x, the other's %08x", at,
                    here, there);
      logLine(line);
      desyncShown = true;
    }
    status = cat("Out of sync with another PC at frame ", frame, ": the game stopped (Esc)");
    pumpAll(0);
    return 2;
  }
  pumpAll(0);
  const bool host = session.options.host;
  if (host) {
    const int held = hostCare(rt, waitMs);
    if (held >= 0) return held;
  }
  const int64_t target = int64_t{frame} + session.inputDelay;
  // Input is read once per target frame, so repeated calls while waiting don't replace what was
  // already sent. At frame 100 with a delay of 3 it is for frame 103.
  if (lastSubmitted < target) {
    Input in = picked(local ? local() : Input{});
    const bool second = host ? pairs[0] > 0 : session.settings.secondSeat > 0;
    if (!second) in.seat[1] = SeatInput{};
    if (host) {
      Full& own = ownRing[static_cast<size_t>(target) % kFullSlots];
      own = Full{target, {}};
      seatOf(own.seats, 0) = in.seat[0];
      seatOf(own.seats, 2) = in.seat[1];
      if (seatFill) seatFill(rt, static_cast<uint32_t>(target), own.seats);
      // Written again after seatFill, so whatever that puts in the host's seats can't replace the
      // real input.
      seatOf(own.seats, 0) = in.seat[0];
      if (pairs[0] > 0) seatOf(own.seats, pairs[0]) = in.seat[1];
    } else {
      session.submit(static_cast<uint32_t>(target), in);
    }
    // relay stops at lastSubmitted, so this has to be set before it runs.
    lastSubmitted = target;
  }
  if (host) relay();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (window > 0) {
      reconcileMulti(rt);
      // A replay or confirmation can bring a desync to light; the nested call takes the branch at
      // the top, which logs it and stops the game.
      if (anyDesync(at, here, there)) return stepMulti(rt, local, 0);
    }
    if (runFull(rt)) return 0;
    // Waits for the network once at most, then tries the frame a second time with whatever came
    // in.
    if (attempt == 1 || waitMs <= 0) break;
    pumpAll(waitMs);
    if (host) relay();
  }
  // waitStart stays set until a frame runs, so waits counts separate stalls, not calls.
  if (waitStart < 0) {
    waitStart = nowSeconds();
    ++waits;
  }
  if (!host) {
    uint32_t byeFrame = 0;
    uint64_t byeHash = 0;
    const double s = session.silentSeconds();
    // Checked only when no frame could run, so frames already received are still played after the
    // host has said goodbye.
    if (session.peerBye(byeFrame, byeHash)) {
      status = "The host ended the game (Esc: quit)";
      return 2;
    }
    if (s > 20) {
      status = cat("The host seems gone (no signal for ", static_cast<long long>(s), " s). Esc: quit");
      return 1;
    }
    if (s > 3) {
      status = cat("Connection to the host lost for ", static_cast<long long>(s), " s: waiting (Esc: quit)");
      return 1;
    }
  }
  if (const std::string p = pausedText(); !p.empty())
    status = p;
  else
    status = nowSeconds() - waitStart > 0.3 ? "Waiting for the other players..." : "";
  return 1;
}

// Says goodbye with the final frame and hash, waits up to ms milliseconds for the others' goodbyes
// and returns a one-line result.
std::string NetGame::finishMulti(uint64_t h, int ms) {
  for (int k = 1; k <= 3; ++k)
    if (present[static_cast<size_t>(k - 1)] != 0) pcSession(k)->bye(frame, h);
  const double until = nowSeconds() + ms / 1000.0;
  double allAt = -1;
  // Once all goodbyes are in, the network is kept going for another 0.3 s, still within the
  // overall limit.
  while (nowSeconds() < until && (allAt < 0 || nowSeconds() - allAt < 0.3)) {
    pumpAll(5);
    bool all = true;
    for (int k = 1; k <= 3; ++k) {
      uint32_t f = 0;
      uint64_t hh = 0;
      if (present[static_cast<size_t>(k - 1)] != 0 && !pcSession(k)->peerBye(f, hh)) all = false;
    }
    if (all && allAt < 0) allAt = nowSeconds();
  }
  uint32_t at = 0, here = 0, there = 0;
  const bool desync = anyDesync(at, here, there);
  std::string result = desync ? "desync" : "ok";
  std::string list;
  int pcs = 1;
  uint32_t compared = 0;
  for (int k = 1; k <= 3; ++k) {
    if (present[static_cast<size_t>(k - 1)] == 0) continue;
    ++pcs;
    Session& e = *pcSession(k);
    compared += e.hashesCompared;
    uint32_t f = 0;
    uint64_t hh = 0;
    const bool bye = e.peerBye(f, hh);
    // The first problem found decides the result: a desync outranks the rest, then the lowest PC
    // with a missing goodbye or a different final frame or hash. A PC without a goodbye is listed
    // with zeros.
    if (result == "ok") {
      if (!bye)
        result = "nobye";
      else if (f != frame || hh != h)
        result = "mismatch";
    }
    char part[80];
    std::snprintf(part, sizeof part, " p%d_frames=%u p%d_hash=%016llx", k + 1, bye ? f : 0, k + 1,
                  static_cast<unsigned long long>(bye ? hh : 0));
    list += part;
  }
  char line[640];
  std::snprintf(line, sizeof line,
                "NET: result=%s player=1 pcs=%d frames=%u hash=%016llx%s desync_frame=%d rollback=%d predicted=%llu "
                "rollbacks=%llu resimulated=%llu late_sounds=%llu waits=%llu hashes_compared=%u",
                result.c_str(), pcs, frame, static_cast<unsigned long long>(h), list.c_str(),
                desync ? static_cast<int>(at) : -1, window, static_cast<unsigned long long>(predictedCount),
                static_cast<unsigned long long>(rollbacks), static_cast<unsigned long long>(resimulated),
                static_cast<unsigned long long>(lateSounds), static_cast<unsigned long long>(waits), compared);
  return line;
}

}  // namespace vesk::net
