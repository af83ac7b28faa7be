// Whole online games over lossy links: a small game of our own played by
// sessions as the netplay driver plays them (the waiting room, the start
// check, lockstep frames, a late join, a PC that joins again, the bye), on
// the tests' clock, with a relay between every joiner and the host.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "net/session.h"
#include "tests/net/lossy_link.h"
#include "tests/net/session_fixture.h"

namespace vesk::net::test {
namespace {

constexpr int64_t kTickMs = 8;
constexpr int64_t kMsNs = 1'000'000;
constexpr uint32_t kLastFrame = 240;
constexpr int64_t kCheckMs = 20'000;  // the start check's time-out, as a console run's
constexpr uint64_t kBoot = 0x5EED00000000D00Dull;
constexpr uint32_t kLogBytes = 2500;  // three chunks

uint64_t mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// What PC pc plays at a frame of a game.
Input inputOf(int pc, uint32_t frame, uint64_t game) {
  const uint64_t r = mix(game ^ uint64_t(pc) << 40 ^ frame);
  Input in;
  in.seat[0] = {uint8_t(r & 3), float(int(r >> 8 & 1023) - 512), float(int(r >> 20 & 511) - 256)};
  return in;
}

// The game's state after a frame run on a pair of inputs.
uint64_t fold(uint64_t state, uint32_t frame, const Input pair[2]) {
  uint64_t x = state ^ frame;
  for (int i = 0; i < 2; ++i)
    for (const SeatInput& s : pair[i].seat)
      x = mix(x ^ s.buttons ^ uint64_t(std::bit_cast<uint32_t>(s.x)) << 8 ^
              uint64_t(std::bit_cast<uint32_t>(s.y)) << 32);
  return x;
}

// The input log a late joiner catches up from: the state it reaches.
Bytes logOf(uint64_t state) {
  Bytes log;
  put64(log, state);
  log.resize(kLogBytes, 0x6C);
  return log;
}

// One PC of the game: a host of two PCs, one of four (a root and three seat
// sessions) or a joiner, stepped once a tick.
class Pc {
 public:
  enum class Role { Host, Host4, Joiner };
  enum class Phase { Room, Check, Play, Finish, Done };

  Pc(Role role, int index, uint64_t game, std::function<int64_t()> clock)
      : role(role), index(index), game(game), clock(std::move(clock)) {}

  Role role;
  int index;
  uint64_t game;
  std::function<int64_t()> clock;
  std::unique_ptr<Session> session = std::make_unique<Session>();
  std::array<std::unique_ptr<Session>, 3> seats;  // a host of four PCs
  Settings settings;
  bool startAlone = false;

  Phase phase = Phase::Room;
  std::string failure;
  bool checked = false;
  uint64_t state = kBoot;
  uint32_t frame = 0;
  int64_t lastSubmitted = -1;
  std::string result;

  // The sessions this PC plays through.
  std::vector<Session*> links() {
    if (role != Role::Host4) return {session.get()};
    return {seats[0].get(), seats[1].get(), seats[2].get()};
  }
  bool done() const { return phase == Phase::Done; }

  void step() {
    switch (phase) {
      case Phase::Room: return room();
      case Phase::Check: return check();
      case Phase::Play: return play();
      case Phase::Finish: return finish();
      case Phase::Done: return;
    }
  }

 private:
  int64_t now() const { return clock(); }
  void enter(Phase p) {
    phase = p;
    phaseAt = now();
  }
  void fail(const std::string& why) {
    failure = why;
    phase = Phase::Done;
  }

  void room() {
    Settings out;
    std::string error;
    if (role == Role::Joiner) {
      const int rc = session->handshake(out, error, 0);
      if (rc < 0) return fail(error);
      if (rc == 0) return;
      settings = out;
      if (settings.startFrame > 0) {
        // Caught up from the log: the game goes on from its frame.
        state = get64(session->logBuffer.data());
        frame = settings.startFrame;
        session->startAt(frame);
        lastSubmitted = int64_t(frame) + session->inputDelay - 1;
      }
      return beginCheck();
    }
    if (role == Role::Host && startAlone) {
      session->inputDelay = settings.inputDelay;
      session->startAt(0);
      alone = true;
      return enter(Phase::Play);
    }
    int in = 0, samples = 99;
    for (Session* s : links()) {
      s->handshake(out, error, 0);
      if (s->connected) ++in, samples = std::min(samples, s->rttSamples);
    }
    if (in < int(links().size())) return;
    if (connectedAt < 0) connectedAt = now();
    if (samples <= 3 && now() - connectedAt <= 2000 * kMsNs) return;
    // Starts as the console host does: the delay the round trip suggests.
    int delay = 2;
    for (Session* s : links()) delay = std::max(delay, s->suggestedDelay());
    settings.inputDelay = uint8_t(delay);
    if (role == Role::Host4) {
      settings.seats = settings.pcs = 4;
      for (int k = 1; k <= 3; ++k) {
        Settings copy = settings;
        copy.seat = uint8_t(k);
        seats[size_t(k - 1)]->release(copy);
      }
      for (uint32_t f = 0; f < settings.inputDelay; ++f) fullRing[f] = {f, {}};
      relayNext = settings.inputDelay;
    } else {
      session->release(settings);
    }
    beginCheck();
  }

  void beginCheck() {
    for (Session* s : links()) s->setReady(state);
    enter(Phase::Check);
  }

  void check() {
    bool all = true;
    for (Session* s : links()) {
      s->pump(0);
      uint64_t there = 0;
      if (!s->peerReady(there)) all = false;
      else if (there != state) return fail("the start states differ");
    }
    if (all) {
      checked = true;
      return enter(Phase::Play);
    }
    if (now() - phaseAt > kCheckMs * kMsNs) fail("the other PC did not start its game in time");
  }

  void play() {
    for (Session* s : links())
      if (s->desync) return fail("desync at frame " + std::to_string(s->desyncFrame));
    if (role == Role::Host4) return playHost4();
    Session& s = *session;
    if (role == Role::Host && s.rejoinSeen) return renew();
    if (joining) {
      s.pump(0);
      uint64_t there = 0;
      if (!s.peerReady(there)) return;
      if (there != joinHash) return fail("the joiner's state differs");
      joining = alone = rejoinWait = false;
      checked = true;
    }
    if (alone || rejoinWait) {
      Settings scratch;
      std::string error;
      s.handshake(scratch, error, 0);
      if (s.connected) return beginJoin();
      if (rejoinWait) return;
      s.fillRemote(frame);
    }
    const int64_t target = int64_t(frame) + s.inputDelay;
    if (lastSubmitted < target) {
      s.submit(uint32_t(target), inputOf(index, uint32_t(target), game));
      lastSubmitted = target;
    }
    s.pump(0);
    Input pair[2];
    const bool known = s.multiPc ? s.remoteFull(frame, pair) : s.inputs(frame, pair);
    if (!known) return;
    run(pair);
  }

  // The host of four PCs: its own input and the three joiners' make each
  // frame's complete input, relayed to every joiner.
  void playHost4() {
    const int64_t target = int64_t(frame) + settings.inputDelay;
    if (lastSubmitted < target) {
      own[size_t(target) % own.size()] = {uint32_t(target), inputOf(0, uint32_t(target), game).seat[0]};
      lastSubmitted = target;
    }
    for (Session* s : links()) s->pump(0);
    while (int64_t(relayNext) <= lastSubmitted) {
      const Own& mine = own[relayNext % own.size()];
      if (mine.frame != int64_t(relayNext)) break;
      Full full{relayNext, {}};
      full.pair[0].seat[0] = mine.seat;
      bool all = true;
      for (int k = 1; k <= 3 && all; ++k) {
        Session& e = *seats[size_t(k - 1)];
        e.frameMark = std::max(e.frameMark, relayNext);
        Input in;
        all = e.remoteInput(relayNext, in);
        full.pair[k & 1].seat[k >> 1] = in.seat[0];
      }
      if (!all) break;
      fullRing[relayNext % fullRing.size()] = full;
      for (Session* s : links()) s->submitFull(relayNext, full.pair);
      ++relayNext;
    }
    const Full& f = fullRing[frame % fullRing.size()];
    if (f.frame != int64_t(frame)) return;
    run(f.pair);
  }

  void run(const Input pair[2]) {
    state = fold(state, frame, pair);
    for (Session* s : links()) s->frameHash(frame, state);
    if (++frame == kLastFrame) {
      for (Session* s : links()) s->bye(frame, state);
      enter(Phase::Finish);
    }
  }

  // The host brings a joiner into the running game: the log up to this
  // frame, the settings that start it here and the state it must reach.
  void beginJoin() {
    Session& s = *session;
    s.logBuffer = logOf(state);
    s.logAcked = 0;
    Settings join = settings;
    join.startFrame = frame;
    join.logBytes = kLogBytes;
    join.inputDelay = s.inputDelay;
    s.release(join);
    joinHash = state;
    s.setReady(joinHash);
    joining = true;
  }

  // The joiner came back on a handshake of its own: the host goes on with
  // that link, keeping the inputs it submitted past this frame.
  void renew() {
    std::vector<Input> kept;
    for (int64_t f = frame; f <= lastSubmitted; ++f) {
      Input in;
      if (!session->localInput(uint32_t(f), in)) break;
      kept.push_back(in);
    }
    std::unique_ptr<Session> proven = session->takeRejoin();
    if (!proven) return;
    auto fresh = std::make_unique<Session>();
    fresh->clock = session->clock;
    fresh->takeLink(*proven, std::move(session->socket));
    proven.reset();  // before the session it hangs on
    fresh->inputDelay = session->inputDelay;
    fresh->settings = settings;
    if (!kept.empty()) fresh->seedLocal(frame, kept);
    session = std::move(fresh);
    rejoinWait = true;
  }

  void finish() {
    bool all = true;
    for (Session* s : links()) {
      s->pump(0);
      uint32_t f = 0;
      uint64_t h = 0;
      all = all && s->peerBye(f, h);
    }
    if (all && byeAt < 0) byeAt = now();
    if (now() - phaseAt < 1500 * kMsNs && (byeAt < 0 || now() - byeAt < 300 * kMsNs)) return;
    result = "ok";
    for (Session* s : links()) {
      uint32_t f = 0;
      uint64_t h = 0;
      if (s->desync) result = "desync";
      else if (!s->peerBye(f, h)) result = "nobye";
      else if (f != frame || h != state) result = "mismatch";
    }
    phase = Phase::Done;
  }

  struct Own {
    int64_t frame = -1;
    SeatInput seat;
  };
  struct Full {
    int64_t frame = -1;
    Input pair[2];
  };
  int64_t phaseAt = 0, connectedAt = -1, byeAt = -1;
  bool alone = false, rejoinWait = false, joining = false;
  uint64_t joinHash = 0;
  std::array<Own, 512> own;
  std::array<Full, 512> fullRing;
  uint32_t relayNext = 0;
};

class lossy_link : public SessionTest {
 protected:
  std::vector<std::unique_ptr<Pc>> pcs;
  std::vector<std::unique_ptr<LossyRelay>> relays;

  Pc& host(Pc::Role role = Pc::Role::Host, uint64_t game = 1) {
    pcs.push_back(std::make_unique<Pc>(role, 0, game, fakeClock()));
    Pc& h = *pcs.back();
    Options o = hostOptions();
    o.multi = role == Pc::Role::Host4;
    o.log = nullptr;
    start(*h.session, o);
    if (role == Pc::Role::Host4)
      for (int k = 1; k <= 3; ++k) {
        auto& seat = h.seats[size_t(k - 1)];
        seat = std::make_unique<Session>();
        Options so = hostOptions();
        so.seat = k;
        so.log = nullptr;
        startShared(*seat, so, *h.session);
      }
    return h;
  }

  // A joiner behind a relay of its own that has the link's shape.
  Pc& joiner(Pc& host, const LinkShape& link, uint64_t seed, const std::string& password = kPassword) {
    relays.push_back(std::make_unique<LossyRelay>(host.session->socket.local(), link, seed));
    return joinVia(*relays.back(), host, password);
  }
  Pc& joinVia(LossyRelay& relay, Pc& host, const std::string& password = kPassword) {
    pcs.push_back(std::make_unique<Pc>(Pc::Role::Joiner, int(pcs.size()), host.game, fakeClock()));
    Pc& j = *pcs.back();
    Options o = joinOptions(*host.session, password);
    o.address = relay.front();
    o.log = nullptr;
    start(*j.session, o);
    return j;
  }

  // Ticks until every PC is done or the time runs out; between(ms) runs
  // before each tick.
  bool playAll(int64_t limitMs = 60'000, const std::function<void(int64_t)>& between = {}) {
    for (int64_t t = 0; t < limitMs; t += kTickMs) {
      if (between) between(t);
      for (auto& r : relays) r->deliver(clockNs);
      bool all = true;
      for (auto& pc : pcs) {
        pc->step();
        for (auto& r : relays) r->take(clockNs);
        all = all && pc->done();
      }
      if (all) return true;
      advanceMs(kTickMs);
    }
    return false;
  }

  // Every PC started, played to the last frame and ended with the others'
  // frame and hash.
  void expectGameEndsEqual(const std::string& what) {
    for (auto& pc : pcs) {
      SCOPED_TRACE(what + ", PC " + std::to_string(pc->index));
      EXPECT_EQ(pc->failure, "");
      EXPECT_TRUE(pc->checked);
      EXPECT_EQ(pc->frame, kLastFrame);
      EXPECT_EQ(pc->result, "ok");
      EXPECT_EQ(pc->state, pcs[0]->state);
    }
  }

  void reset() {
    pcs.clear();
    relays.clear();
  }

  enum class Scenario { NewGame, LateJoin, Rejoin };

  // A game of two PCs over one relay: a new game; a late joiner that comes
  // to a host playing alone; or a joiner that goes at frame 100 without a
  // word and starts again from scratch 1.5 s later. rule is given to the
  // relay when the scenario's traffic begins (for the one that joins again,
  // when its first PC went). Returns what to run between the ticks.
  std::function<void(int64_t)> twoPcs(Scenario scenario, const LinkShape& link, uint64_t seed,
                                      const std::function<LossyRelay::Rule()>& rule) {
    reset();
    Pc& h = host(Pc::Role::Host, seed);
    if (scenario == Scenario::NewGame) {
      joiner(h, link, seed);
      relays[0]->drop = rule();
      return {};
    }
    relays.push_back(std::make_unique<LossyRelay>(h.session->socket.local(), link, seed));
    if (scenario == Scenario::LateJoin) {
      h.startAlone = true;
      return [this, rule, &h](int64_t t) {
        if (t < 100 || pcs.size() > 1) return;
        joinVia(*relays[0], h);
        relays[0]->drop = rule();
      };
    }
    joinVia(*relays[0], h);
    auto wentAt = std::make_shared<int64_t>(-1);
    return [this, rule, wentAt, &h](int64_t t) {
      if (*wentAt < 0 && pcs.size() == 2 && pcs[1]->frame >= 100) {
        *wentAt = t;
        pcs.pop_back();
        relays[0]->drop = rule();
      } else if (*wentAt >= 0 && pcs.size() == 1 && t >= *wentAt + 1500) {
        joinVia(*relays[0], h);
      }
    };
  }
};

const LinkShape kClean{"0 %"};
const LinkShape kLossy{"10 % / 100 +- 30 ms", 10, 100, 30};
const LinkShape kBad{"20 % / 150 +- 50 ms", 20, 150, 50};

TEST_F(lossy_link, TwoPcsStartPlayAndEndEqualOnEveryLink) {
  struct Case {
    LinkShape link;
    bool dropFirstReadies;
  } cases[] = {{kClean, false}, {kLossy, false}, {kBad, false}, {kLossy, true}};
  for (const Case& c : cases)
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      const std::string what = std::string(c.link.name) +
                               (c.dropFirstReadies ? ", first readies dropped" : "") + ", seed " +
                               std::to_string(seed);
      reset();
      Pc& h = host(Pc::Role::Host, seed);
      joiner(h, c.link, seed);
      if (c.dropFirstReadies) {
        auto toHost = dropNth(true, 18), toJoiner = dropNth(false, 18);
        relays[0]->drop = [=](bool way, const Bytes& d) { return toHost(way, d) || toJoiner(way, d); };
      }
      EXPECT_TRUE(playAll()) << what;
      expectGameEndsEqual(what);
      if (c.dropFirstReadies) {
        EXPECT_EQ(relays[0]->dropped[1][18], 1) << what;
        EXPECT_EQ(relays[0]->dropped[0][18], 1) << what;
      }
    }
}

TEST_F(lossy_link, FourPcsStartPlayAndEndEqual) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    const std::string what = "seed " + std::to_string(seed);
    reset();
    Pc& h = host(Pc::Role::Host4, seed);
    for (int k = 0; k < 3; ++k) joiner(h, kLossy, seed * 3 + uint64_t(k));
    EXPECT_TRUE(playAll()) << what;
    expectGameEndsEqual(what);
  }
  // On a clean link, one datagram of the start lost on each joiner's link.
  reset();
  Pc& h = host(Pc::Role::Host4);
  const std::pair<bool, uint8_t> lost[] = {{true, 18}, {false, 18}, {false, 21}};
  for (const auto& [towardsHost, kind] : lost) {
    joiner(h, {"0 % / 30 +- 10 ms", 0, 30, 10}, kind);
    relays.back()->drop = dropNth(towardsHost, kind);
  }
  EXPECT_TRUE(playAll());
  expectGameEndsEqual("a ready or the seat lost");
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(relays[k]->dropped[lost[k].first][lost[k].second], 1) << k;
}

TEST_F(lossy_link, EveryOneShotMessageGetsThroughWhenItIsTheOneDropped) {
  constexpr bool kToHost = true, kToJoiner = false;
  struct Case {
    const char* what;
    Scenario scenario;
    bool towardsHost;
    uint8_t kind;
  } cases[] = {
      {"hello", Scenario::NewGame, kToHost, 1},
      {"reply", Scenario::NewGame, kToJoiner, 2},
      {"join", Scenario::NewGame, kToHost, 16},
      {"seat", Scenario::NewGame, kToJoiner, 21},
      {"settings", Scenario::NewGame, kToJoiner, 17},
      {"host's ready", Scenario::NewGame, kToJoiner, 18},
      {"joiner's ready", Scenario::NewGame, kToHost, 18},
      {"host's bye", Scenario::NewGame, kToJoiner, 20},
      {"joiner's bye", Scenario::NewGame, kToHost, 20},
      {"late joiner's hello", Scenario::LateJoin, kToHost, 1},
      {"late joiner's join", Scenario::LateJoin, kToHost, 16},
      {"settings of the running game", Scenario::LateJoin, kToJoiner, 17},
      {"first log chunk", Scenario::LateJoin, kToJoiner, 24},
      {"first log acknowledgement", Scenario::LateJoin, kToHost, 25},
      {"host's ready for the late joiner", Scenario::LateJoin, kToJoiner, 18},
      {"late joiner's ready", Scenario::LateJoin, kToHost, 18},
      {"rejoin hello", Scenario::Rejoin, kToHost, 1},
      {"rejoin reply", Scenario::Rejoin, kToJoiner, 2},
      {"rejoin join", Scenario::Rejoin, kToHost, 16},
      {"rejoin seat", Scenario::Rejoin, kToJoiner, 21},
      {"settings for the rejoined PC", Scenario::Rejoin, kToJoiner, 17},
      {"host's ready for the rejoined PC", Scenario::Rejoin, kToJoiner, 18},
      {"rejoined PC's ready", Scenario::Rejoin, kToHost, 18},
  };
  const LinkShape link{"0 % / 30 +- 10 ms", 0, 30, 10};
  for (const Case& c : cases) {
    const auto between = twoPcs(c.scenario, link, 7, [&] { return dropNth(c.towardsHost, c.kind); });
    EXPECT_TRUE(playAll(60'000, between)) << c.what;
    EXPECT_EQ(relays[0]->dropped[c.towardsHost][c.kind], 1) << c.what;
    EXPECT_EQ(pcs.size(), 2u) << c.what;
    expectGameEndsEqual(c.what);
  }
  // The acknowledgement of the whole log, which only a chunk sent again can
  // ask for once more.
  Pc* late = nullptr;
  const auto between = twoPcs(Scenario::LateJoin, link, 7, [&] {
    late = pcs.back().get();
    return [&, done = false](bool towardsHost, const Bytes& d) mutable {
      if (done || !towardsHost || d[4] != 25 || late->session->logReceived != kLogBytes) return false;
      return done = true;
    };
  });
  EXPECT_TRUE(playAll(60'000, between));
  EXPECT_EQ(relays[0]->dropped[kToHost][25], 1);
  expectGameEndsEqual("last log acknowledgement");
}

TEST_F(lossy_link, ARefusalReachesTheJoinerWhenTheFirstIsLost) {
  struct Case {
    const char* password;
    uint64_t hostRom, joinerRom;
    uint8_t code;
  } cases[] = {{"WRONGPASS", 0, 0, 1}, {kPassword, 1, 2, 5}};
  for (const Case& c : cases) {
    reset();
    Pc& h = host();
    h.session->options.romDigest = c.hostRom;
    Pc& j = joiner(h, {"0 % / 30 ms", 0, 30, 0}, 1, c.password);
    j.session->options.romDigest = c.joinerRom;
    relays[0]->drop = dropNth(false, 9);
    // Within the joiner's own time-out, which would end it with another text.
    for (int64_t t = 0; t < 10'000 && !j.done(); t += kTickMs) {
      relays[0]->deliver(clockNs);
      for (Pc* pc : {&h, &j}) pc->step(), relays[0]->take(clockNs);
      advanceMs(kTickMs);
    }
    EXPECT_EQ(relays[0]->dropped[0][9], 1) << int(c.code);
    EXPECT_EQ(j.failure, refusalText(c.code));
    EXPECT_FALSE(h.session->connected);
  }
}

// On a clean link no one-shot message goes out again once the answer that
// shows it arrived is in, and a late joiner's log acknowledgements stop
// with the log.
TEST_F(lossy_link, ResendsStopOnceTheAnswerIsIn) {
  const LinkShape links[] = {{"0 %"}, {"0 % / 100 ms", 0, 100, 0}};
  for (const LinkShape& link : links)
    for (Scenario scenario : {Scenario::NewGame, Scenario::LateJoin}) {
      const std::string what = std::string(link.name) + (scenario == Scenario::LateJoin ? ", late join" : "");
      std::array<int, 256> extra{};
      const auto between = twoPcs(scenario, link, 3, [&] {
        return [&](bool towardsHost, const Bytes& d) {
          const Pc& sender = *pcs[towardsHost ? 1 : 0];
          const Session& s = *sender.session;
          const uint8_t kind = d[4];
          const bool answered = kind == 1    ? s.helloAnswered
                                : kind == 16 ? s.connected
                                : kind == 17 ? s.peerActive
                                : kind == 18 ? s.peerStarted()
                                : kind == 25 ? sender.phase != Pc::Phase::Room &&
                                                   sender.frame >= sender.settings.startFrame + 100
                                             : false;
          extra[kind] += answered;
          return false;
        };
      });
      EXPECT_TRUE(playAll(60'000, between)) << what;
      expectGameEndsEqual(what);
      for (int kind : {1, 16, 17, 18, 25}) EXPECT_EQ(extra[size_t(kind)], 0) << what << ", kind " << kind;
      EXPECT_LT(pcs[1]->settings.startFrame + 100, kLastFrame) << what;  // acknowledgements were watched
      EXPECT_EQ(relays[0]->carried[1][1], 1) << what;  // one hello
      EXPECT_EQ(relays[0]->carried[1][16], 1) << what;  // one join
    }
}

}  // namespace
}  // namespace vesk::net::test
