/*
 * Puts a net::NetGame behind the OnlineGame interface. Most calls go straight through; the rest
 * translate settings, link state and frame numbers into the interface's types, or work out this
 * PC's part from the session's host option. Log lines and CPU seats travel the other way, through
 * callbacks the constructor sets on the game.
 */
#include "src/online/net_game_wiring.h"

#include <utility>

namespace vesk {

// taken must not be null. owned is declared before game, so the pointer has already been moved in
// when the reference is bound to its target. Both callbacks capture this, so the object must stay
// at its address.
NetOnline::NetOnline(std::unique_ptr<net::NetGame> taken) : owned(std::move(taken)), game(*owned) {
  // A game the online pages brought together goes on logging where they
  // had it log: its start check, its drops and its end.
  log = std::move(game.log);
  // The old sink has to be moved out before this assignment, which would otherwise discard it.
  // Since log is looked up for each line, replacing it later takes effect at once.
  game.log = [this](const std::string& line) {
    if (log) log(line);
  };
  // The seats the host's CPU players play, set by the game boot.
  game.seatFill = [this](game::Runtime& runtime, std::uint32_t frame, net::Frame& seats) {
    // Without hostSeats the seats stay as the game passed them.
    if (hostSeats) hostSeats(runtime, frame, seats);
  };
}

bool NetOnline::connect(const net::NetArgs& args, net::Settings& settings, std::string& reason, int timeoutSeconds) {
  // interactive and console are copied here, so they must be set before connect.
  game.interactive = interactive;
  game.console = console;
  return game.connect(args, settings, reason, timeoutSeconds);
}

OnlineGame::Session NetOnline::session() const {
  const net::Settings& s = game.settings;
  Session out;
  out.players = s.players;
  out.boss4p = s.boss4p;
  out.enemy4p = s.enemy4p;
  out.gamespeed = s.speed60 ? 1 : 0;
  out.survivalArena = s.survivalArena;
  for (size_t i = 0; i < 4; ++i) out.pcChars[i] = s.pcChars[i];
  out.ownSeat = firstSeat();
  // Either mark is enough: the game's own multi or the session's multiPc.
  out.onePerPc = game.multi || game.session.multiPc;
  return out;
}

bool NetOnline::ready(game::Runtime& runtime, std::string& error, int timeoutSeconds) {
  return game.ready(runtime, error, timeoutSeconds);
}
std::string NetOnline::finish(game::Runtime& runtime, int timeoutMs) { return game.finish(runtime, timeoutMs); }
void NetOnline::leave(int timeoutMs) { game.leave(timeoutMs); }
bool NetOnline::settled() const { return game.settled(); }
void NetOnline::settle(game::Runtime& runtime, int timeoutMs) { game.settle(runtime, timeoutMs); }
void NetOnline::markRestart() { game.markRestart(); }
void NetOnline::setPaused(bool paused) { game.setPaused(paused); }
void NetOnline::idle() { game.idle(); }
int NetOnline::step(game::Runtime& runtime, const std::function<net::Input()>& local, int waitMs) {
  return game.step(runtime, local, waitMs);
}
void NetOnline::after(game::Runtime& runtime) { game.after(runtime); }
// Only the host is ever told that a drop waits; a joiner gets false whatever dropCount holds.
bool NetOnline::dropWaiting() const { return !joiner() && game.dropCount > 0; }
void NetOnline::dropContinue() { game.dropContinue(); }
bool NetOnline::joiner() const { return !game.session.options.host; }
// The host gets 0, which joinerCatchUp takes as nothing to replay.
std::uint64_t NetOnline::lateJoinFrames() const { return joiner() ? game.settings.startFrame : 0; }

// The game gives its restart marks as 32-bit frame numbers and the interface wants 64-bit ones,
// hence the second list. On failure restarts is left untouched.
bool NetOnline::joinLog(std::vector<net::Frame>& frames, std::vector<std::uint64_t>& restarts, std::string& error) {
  std::vector<std::uint32_t> marks;
  if (!game.joinLog(frames, marks, error)) return false;
  restarts.assign(marks.begin(), marks.end());
  return true;
}

void NetOnline::applyInputs(game::Runtime& runtime, const net::Frame& inputs) { game.applyInputs(runtime, inputs); }
void NetOnline::joinedAt(std::uint64_t frame) { game.joinedAt(static_cast<std::uint32_t>(frame)); }
int NetOnline::secondSeat() const { return game.secondSeat(); }
bool NetOnline::manyComputers() const { return game.multi; }
int NetOnline::freeSeats() const { return game.freeSeats(); }
std::uint64_t NetOnline::frame() const { return game.frame; }
int NetOnline::inputDelay() const { return game.session.inputDelay; }
bool NetOnline::onlyHostSkips(game::Runtime& runtime) const { return game.onlyHostSkips(runtime); }
std::string NetOnline::message() const { return game.status; }
std::string NetOnline::stats() const { return game.stats(); }
// The host has seat 0. A joiner has seat 1, or in a multiPc session the seat it was given: with
// mySeat 3 this returns 3.
int NetOnline::firstSeat() const {
  if (game.session.options.host) return 0;
  return game.session.multiPc ? game.session.mySeat : 1;
}
std::string NetOnline::pausedText() const { return game.pausedText(); }
double NetOnline::silentSeconds() const { return game.session.silentSeconds(); }

OnlineGame::Link NetOnline::link() const {
  const net::NetGame::Link l = game.link();
  Link out;
  out.ms = l.ms;
  out.level = l.level;
  out.lagging = l.stalled;
  // ms counts as measured only after at least one round-trip sample and while there is a peer.
  out.measured = game.session.rttSamples > 0 && !l.noPeer;
  return out;
}

void bindOnlineGame(StartHooks& hooks) {
  // The default argument supplies a fresh game here; the online menu passes in its own instead.
  hooks.onlineGame = [] { return std::make_unique<NetOnline>(); };
}

}  // namespace vesk
