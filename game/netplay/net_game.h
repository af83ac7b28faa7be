// The online game: opens, hosts or joins a game, runs the waiting room,
// starts it, and steps it in lockstep with the other computer, running
// ahead on a guess of its input and rolling back when the guess was wrong;
// it compares state hashes to catch a desync, brings a late joiner in, and
// ends the game with its result line. Everything runs on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/netplay/runtime_state.h"
#include "net/lobby.h"
#include "net/nat_traversal.h"
#include "net/net_args.h"
#include "net/port_mapper.h"
#include "net/session.h"
#include "net/stun_mock.h"
#include "net/wire.h"

namespace vesk::game {
class Runtime;
}

namespace vesk::net {

class NetGame {
 public:
  // One slot of the rollback ring: the state before the frame, the inputs
  // it ran with, whether the other computer's was a guess, the hash after
  // it and the sound codes it sent.
  struct Frame {
    RuntimeState state;
    net::Frame inputs{};
    bool predicted = false;
    uint64_t hash = 0;
    std::vector<uint32_t> cues;
  };
  // A complete frame of a game of three or four PCs: all four seats, laid
  // out as a frame's pair; frame -1 is an empty entry.
  struct Full {
    int64_t frame = -1;
    net::Frame seats{};
  };
  static constexpr size_t kRingSlots = 16;
  static constexpr size_t kFullSlots = 512;
  static constexpr int kMaxWindow = 12;

  // The round trip and how the link fares, for the notes over the game.
  struct Link {
    int ms = 0;
    int level = 0;  // 0 good, 1 fair, 2 bad
    bool noPeer = false, stalled = false;
  };

  NetGame();
  ~NetGame();
  NetGame(const NetGame&) = delete;
  NetGame& operator=(const NetGame&) = delete;

  // --- opening
  bool open(const NetArgs& args, std::string& error);
  std::string shownCode() const;
  Address lanAddress() const;
  std::string shareCode() const;
  std::string replyCode() const;
  bool addReply(const std::string& text, std::string& note);
  std::string natNote() const;
  void natPoll();
  bool peerIn() const;

  // --- waiting room
  // Negative: the game cannot go on (error says why); 0 keep waiting;
  // positive: the game starts (a joiner's out then holds the host's game).
  int poll(Settings& out, std::string& error, int waitMs);
  int secondSeat() const;
  int pcAt(int seat) const;
  int seatChar(int seat) const;
  int bossMode() const;
  int survival() const;
  void roster(RosterSeat* four) const;
  void sendRosters();
  void announce(bool force);
  void renewSeat(int seat);
  void takePair(int seat);
  void dropPair(int pc);

  // --- starting
  void hostStart(Settings s);
  // Connected: a joiner's settings are the host's record, the host's the
  // record it released (its mode, characters, seats and players filled in).
  bool connect(const NetArgs& args, Settings& settings, std::string& error, int timeoutSeconds);
  void close();

  // --- the running game
  bool ready(game::Runtime& runtime, std::string& error, int timeoutSeconds);
  // 0 inputs applied (run the frame, then after), 1 waiting, 2 stopped.
  int step(game::Runtime& runtime, const std::function<Input()>& local, int waitMs);
  uint64_t after(game::Runtime& runtime);
  void settle(game::Runtime& runtime, int ms);
  bool settled() const;
  std::string stats() const;
  // Samples the link once a second, so it keeps that clock in mutable members.
  Link link() const;
  void applyInputs(game::Runtime& runtime, const net::Frame& pair);
  void apply(game::Runtime& runtime, const net::Frame& pair, uint32_t at);
  Input picked(Input input) const;
  bool onlyHostSkips(game::Runtime& runtime) const;
  bool mySeat(int seat) const;
  void markRestart();

  // --- games of three or four PCs
  int stepMulti(game::Runtime& runtime, const std::function<Input()>& local, int waitMs);
  void reconcileMulti(game::Runtime& runtime);
  void relay();
  void predictFull(uint32_t at, net::Frame& out) const;
  bool realFull(uint32_t at, net::Frame& out) const;
  bool ownKnown(uint32_t at, Input& out);
  void frameHashAll(uint32_t at, uint64_t hash);
  bool anyDesync(uint32_t& at, uint32_t& here, uint32_t& there) const;
  uint8_t freeSeats() const;
  void beginJoinSeat(game::Runtime& runtime, int pc);

  // --- joining, pausing, dropping, finishing
  void beginJoin(game::Runtime& runtime);
  std::vector<uint8_t> encodeLog(uint32_t frames) const;
  // Hands the input log up to this frame to a joiner's session and gives
  // the settings that start the joiner at this frame.
  Settings joinSettings(Session& joiner);
  bool joinLog(std::vector<net::Frame>& log, std::vector<uint32_t>& restartsOut, std::string& error);
  bool decodeLog(const std::vector<uint8_t>& bytes, std::vector<net::Frame>& log,
                 std::vector<uint32_t>& restartsOut) const;
  void joinedAt(uint32_t at);
  void renewSession();
  void beginRejoinWait(game::Runtime& runtime);
  void setPaused(bool p);
  uint8_t syncPause();
  uint8_t pausedSeats() const;
  std::string pausedText() const;
  uint8_t idle();
  int dropMode() const;
  std::string dropText() const;
  void dropContinue();
  void leave(int ms);
  std::string finish(game::Runtime& runtime, int ms);

  // --- state
  std::function<void(const std::string&)> log;
  // The console host's player: the password and the join code, shown once
  // the code is known and never logged; empty where nobody sees a console.
  std::function<void(const std::string&)> console;
  std::string status;
  Session session;
  NetArgs args;
  std::string password;
  LobbyAnnouncer announcer;
  PortMapper mapper;
  NatTraversal traversal;
  StunMock stunMocks[2];
  bool punching = false;
  double openedAt = 0, repliedAt = -1, replyReadAt = -1;
  bool codeWritten = false, codeShown = false, replyWritten = false;
  std::vector<std::string> replies;
  std::string replyText;
  bool mapperShown = true;
  Options options;
  int window = 0;
  std::vector<Frame> ring;
  bool multi = false;
  // The host of three or four PCs: the session of each of PCs 1 to 3, their
  // state (0 free, 1 joining, 2 playing), first relayed frame and expected
  // start hash; its own input and the complete frames by frame.
  std::array<std::unique_ptr<Session>, 3> extra;
  std::array<uint32_t, 3> joinFrame{};
  std::array<uint64_t, 3> expectedHash{};
  std::vector<Full> ownRing, fullRing;
  uint32_t relayNext = 0;
  net::Frame lastFull{};
  int pendingJoiner = 0;
  std::function<void(game::Runtime&, uint32_t, net::Frame&)> seatFill;

  std::array<uint8_t, 3> present{};
  std::array<int, 4> pairs{};
  std::array<int, 4> seatOwner{-1, -1, -1, -1};
  bool started = false, alone = false;
  Settings settings;
  bool settingsKnown = false, charsChosen = false;
  uint8_t chapter = 0;
  std::string roomNote;
  double rosterAt = 0;
  int seatMask = -1;

  uint32_t frame = 0;
  int64_t lastSubmitted = -1;
  std::vector<net::Frame> inputLog;
  uint32_t confirmed = 0;
  Input lastRemote{};
  double waitStart = -1;
  uint64_t predictedCount = 0, rollbacks = 0, resimulated = 0, lateSounds = 0, waits = 0;
  bool desyncShown = false;
  mutable double linkSampleAt = -1, badUntil = 0;
  mutable uint64_t sampledResim = 0, sampledWaits = 0;

  bool rejoinWait = false, joining = false;
  uint64_t joinHash = 0;
  uint8_t dropFlags = 0;
  int dropCount = 0;
  double dropStart = 0;
  bool paused = false, leftGame = false, finished = false;
  std::vector<uint32_t> restarts;
  bool interactive = false;

 private:
  double soloNext = 0;
  void logLine(const std::string& line) const;
  void writeLine(const std::string& path, const std::string& line) const;
  // This computer's index in a frame's pair: 0 on the host, 1 on a joiner.
  int own() const { return session.options.host ? 0 : 1; }
  // This computer's PC number: 0 on the host, 1 on the joiner of a game of
  // two, a client's own PC number (its seat) in a game of three or four.
  int pcNumber() const { return multi ? myPc() : own(); }
  void reconcile(game::Runtime& runtime);
  std::vector<uint32_t> cuesOf(uint32_t from, uint32_t to) const;
  void playLate(game::Runtime& runtime, const std::vector<uint32_t>& before,
                const std::vector<uint32_t>& after);
  Input lastRemoteAt(uint32_t at);
  // A wait for the other PC: its ms count from the wait's start or from the
  // last input of the other PC for a frame not seen before.
  struct PeerWait {
    double since;
    uint32_t next;  // the first frame whose input from the other PC is not in
  };
  bool stillWaiting(PeerWait& w, int ms) const;
  void pumpAll(int ms);
  int hostWithoutPeer(game::Runtime& runtime, int waitMs);
  // Keeps a host's frames to the --net-solo-fps rate.
  void paceSolo();
  // Runs frames from..end-1 again from the state saved before `from`, on
  // the inputs pairOf gives (false: a guess), with the sound and the log
  // off, then plays the sounds the corrected frames add.
  void resimulate(game::Runtime& runtime, uint32_t from, uint32_t end,
                  const std::function<bool(uint32_t at, net::Frame& pair)>& pairOf);
  int hostCare(game::Runtime& runtime, int waitMs);
  bool runFull(game::Runtime& runtime);
  void runAhead(game::Runtime& runtime, const net::Frame& pair, bool predicted);
  // The session of PC k (1 to 3), or null.
  Session* pcSession(int pc) const;
  int myPc() const;
  bool readyMulti(game::Runtime& runtime, std::string& error, int timeoutSeconds);
  void hostStartMulti(Settings& s);
  std::string finishMulti(uint64_t hash, int ms);
  int pollSeats();
  int wait(game::Runtime& runtime);
  void record(const net::Frame& pair, uint32_t at);
};

// Keeps, of a guessed input's buttons, the held trigger and (without a
// join request) the held-fire bit: the bits that last over many frames.
Input predictFrom(const Input& last);

}  // namespace vesk::net
