#include "game/netplay/net_game.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/game/netplay/net_game_fixture.h"
#include "net/codes.h"
#include "port/layout.h"
#include "tests/support/fresh_process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/weapons_board.h"

namespace {

using namespace vesk::net;
using vesk::net::test::bringIn;
using vesk::net::test::catchUp;
using vesk::net::test::hostArgs;
using vesk::net::test::joinArgs;
using vesk::net::test::joinWhilePlaying;
using vesk::net::test::kPassword;
using vesk::net::test::NetGameTest;
using vesk::net::test::Pc;
using vesk::net::test::pulls;
using vesk::net::test::replayHash;
using vesk::net::test::replayHashes;
using vesk::net::test::silence;
using vesk::net::test::strangerTries;

TEST(NetOpen, BadCodesAndAddressesAreRefusedWithTheirTexts) {
  struct Case {
    bool host;
    std::string address, code, error;
  };
  const std::string notACode =
      "That is not a code or an address. Type or paste the host's code (like ABCD-EFGH-JKMN-PQRS), or its address "
      "and port like 192.168.1.20:47800.";
  const std::string badPassword = "The password must be 4-32 letters or digits (dashes and spaces are ignored).";
  const Case cases[] = {
      {false, "nonsense", kPassword, notACode},
      {false, ":47800", kPassword, "The host's address is missing: type or paste the host's code, or address:port."},
      {false, "127.0.0.1:47800", "", "Type the host's password (or use the host's code: it holds the password)."},
      {true, "127.0.0.1:47999", "ABC", badPassword},
      {true, "127.0.0.1:47999", std::string(33, 'A'), badPassword},
      {true, "127.0.0.1:47999", "AB_CD", badPassword},
  };
  for (const Case& c : cases) {
    NetGame g;
    NetArgs a;
    (c.host ? a.host : a.join) = c.address;
    a.code = c.code;
    a.stun = "off";
    a.noLan = true;
    a.upnp = "off";
    std::string error;
    EXPECT_FALSE(g.open(a, error)) << c.address << " " << c.code;
    EXPECT_EQ(error, c.error) << c.address << " " << c.code;
  }
}

TEST(NetOpen, AHostGetsARandomPasswordOrWarnsOfAShortOne) {
  Pc a;
  NetArgs args = hostArgs();
  args.code.clear();
  std::string error;
  ASSERT_TRUE(a.net->open(args, error)) << error;
  EXPECT_EQ(a.net->password.size(), 8u);
  const std::string shown = a.net->shownCode();
  EXPECT_EQ(shown.size(), 9u);
  EXPECT_EQ(shown[4], '-');
  EXPECT_FALSE(a.logged("shorter than 8"));
  EXPECT_TRUE(a.logged("hosting on UDP 127.0.0.1:"));
  // Neither the password nor the code that holds it is logged.
  EXPECT_FALSE(a.logged(a.net->password));
  EXPECT_FALSE(a.logged(shown));
  EXPECT_FALSE(a.logged(a.net->shareCode()));
  Pc b;
  args = hostArgs();
  args.code = "ab-cd";
  ASSERT_TRUE(b.net->open(args, error)) << error;
  EXPECT_EQ(b.net->password, "ABCD");
  EXPECT_TRUE(b.logged("warning: a password shorter than 8 characters is easier to guess (fine on a LAN)"));
}

// A console host with a random password and no code file: its player is
// shown the password and the join code, and a friend joins with that code
// alone. The log still holds neither.
TEST(NetOpen, AConsoleHostsPlayerIsShownTheCodeAFriendJoinsWith) {
  Pc host, friendPc;
  std::vector<std::string> shown;
  host.net->console = [&shown](const std::string& line) { shown.push_back(line); };
  NetArgs h = hostArgs();
  h.code.clear();
  std::string error;
  ASSERT_TRUE(host.net->open(h, error)) << error;
  Settings hostSettings, joined;
  for (int i = 0; i < 20 && shown.empty(); ++i) host.net->poll(hostSettings, error, 1);
  ASSERT_EQ(shown.size(), 1u);
  const std::string prefix = "password " + host.net->shownCode() + "; join code ";
  ASSERT_EQ(shown[0].rfind(prefix, 0), 0u) << shown[0];
  NetArgs j;
  j.join = shown[0].substr(prefix.size());
  j.stun = "off";
  j.timeout = 10;
  ASSERT_TRUE(friendPc.net->open(j, error)) << error;
  for (int i = 0; i < 2000 && !host.net->session.connected; ++i) {
    host.net->poll(hostSettings, error, 1);
    friendPc.net->poll(joined, error, 1);
  }
  EXPECT_TRUE(host.net->session.connected) << error;
  EXPECT_EQ(shown.size(), 1u) << "shown once";
  for (const std::string& secret : {host.net->password, host.net->shownCode(), j.join})
    EXPECT_FALSE(host.logged(secret)) << secret;
}

TEST(NetOpen, AJoinCodeFromAFileAndTheHostsCodeFileAreUsed) {
  vesk::test::TempDir dir;
  Pc host;
  NetArgs h = hostArgs();
  h.codeOut = dir.file("code.txt");
  std::string error;
  ASSERT_TRUE(host.net->open(h, error)) << error;
  Settings unused;
  host.net->poll(unused, error, 0);
  const std::string written = vesk::test::readAll(h.codeOut);
  ASSERT_EQ(written, host.net->shareCode() + "\n");
  // The joiner reads the code's first line, which holds the password too.
  Pc joiner;
  NetArgs j;
  j.join = "@" + h.codeOut;
  j.stun = "off";
  ASSERT_TRUE(joiner.net->open(j, error)) << error;
  EXPECT_EQ(joiner.net->password, host.net->password);
  EXPECT_EQ(joiner.net->session.peer, host.net->lanAddress());
}

// The code holds the password: its file is this user's alone, and a link
// planted at its temporary name leads nowhere.
TEST(NetOpen, TheCodeFileIsPrivateAndWrittenPastAPlantedLink) {
  vesk::test::TempDir dir;
  const std::string target = dir.write("victim.txt", "keep me");
  const std::string codeFile = dir.file("code.txt");
  std::filesystem::create_symlink(target, codeFile + ".new");
  const mode_t old = ::umask(022);
  NetGame host;
  NetArgs h = hostArgs();
  h.codeOut = codeFile;
  std::string error;
  ASSERT_TRUE(host.open(h, error)) << error;
  Settings unused;
  host.poll(unused, error, 0);
  ::umask(old);
  EXPECT_EQ(vesk::test::readAll(target), "keep me");
  EXPECT_EQ(vesk::test::readAll(codeFile), host.shareCode() + "\n");
  struct stat st {};
  ASSERT_EQ(::lstat(codeFile.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(codeFile + ".new")));
}

TEST(NetOpen, ACodeFileThatCannotBeWrittenIsLogged) {
  vesk::test::TempDir dir;
  NetGame host;
  std::vector<std::string> lines;
  host.log = [&](const std::string& line) { lines.push_back(line); };
  NetArgs h = hostArgs();
  h.codeOut = dir.file("no-such-folder/code.txt");
  std::string error;
  ASSERT_TRUE(host.open(h, error)) << error;
  Settings unused;
  host.poll(unused, error, 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "cannot write " + h.codeOut + ": No such file or directory"),
            lines.end());
}

TEST(NetOpen, ReplyCodesArePastedOnceAndOnlyOnTheHost) {
  Pc host, joiner;
  std::string error;
  ASSERT_TRUE(host.net->open(hostArgs(), error)) << error;
  ReplyCode code;
  code.publicAddress = {0x5DB8D822, 40000};
  code.lanAddress = {0xC0A80114, 40001};
  const std::string pasted = "here: " + makeReplyCode(code) + " thanks";
  std::string note;
  EXPECT_TRUE(host.net->addReply(pasted, note));
  EXPECT_EQ(note, "1 reply code found: punching...");
  EXPECT_TRUE(host.logged("hole punching: 1 reply code pasted, punching for 10 s"));
  EXPECT_TRUE(host.net->addReply(pasted, note));
  EXPECT_EQ(note, "Waiting for your friend...");
  EXPECT_FALSE(host.net->addReply("nothing here", note));
  EXPECT_EQ(note,
            "No reply code found in what you pasted (a reply code: 20 letters and digits, from your friend's Join "
            "page).");
  ASSERT_TRUE(joiner.net->open(joinArgs(*host.net), error)) << error;
  note = "kept";
  EXPECT_FALSE(joiner.net->addReply(pasted, note));
  EXPECT_EQ(note, "kept");
}

TEST(NetOpen, AtMostTwoTestStunServersStart) {
  Pc host;
  NetArgs h = hostArgs();
  h.stun = "127.0.0.1:3478";
  h.stunMock = "0,70000,1+2";  // a bad port, an out-of-range one, and a third that is never read
  std::string error;
  ASSERT_TRUE(host.net->open(h, error)) << error;
  EXPECT_TRUE(host.logged("--stun-mock 0: "));
  EXPECT_TRUE(host.logged("--stun-mock 70000: "));
  EXPECT_FALSE(host.logged("--stun-mock 1+2"));
}

TEST(NetConnect, ALanSearchWithNoGameFailsAfterTheTimeOut) {
  Pc joiner;
  NetArgs j;
  j.join = "lan:Somebody";
  j.lobby = vesk::net::test::freeLoopback();
  j.stun = "off";
  Settings s;
  std::string error;
  EXPECT_FALSE(joiner.net->connect(j, s, error, 1));
  EXPECT_EQ(error, "no game found on the LAN");
}

// What a passworded host tells its network: by default the game needs its
// code and the announcement holds none; --lan-open puts the code in, and
// --lan-code keeps it out even then.
TEST(NetRoom, TheLanAnnouncementCarriesTheCodeOnlyWhenTheHostOpensTheGame) {
  const struct {
    bool open, lanCode, carries;
  } cases[] = {{false, false, false}, {false, true, false}, {true, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    UdpSocket lobby;
    std::string error;
    ASSERT_TRUE(lobby.open({0x7F000001, 0}, error)) << error;
    NetGame host;
    NetArgs h = hostArgs();
    h.noLan = false;
    h.lobby = lobby.local().str();
    h.lanName = "Foo";
    h.lanShowCode = c.open;
    h.lanCode = c.lanCode;
    // The game that shows its code has one of its own, so a capture of this
    // test's traffic finds the usual password nowhere.
    if (c.carries) h.code = "LANOPEN7";
    ASSERT_TRUE(host.open(h, error)) << error;
    Settings unused;
    host.poll(unused, error, 0);
    uint8_t bytes[256];
    Address from;
    const int n = lobby.recv(bytes, sizeof bytes, from, 2000);
    const std::string code = h.code;
    ASSERT_EQ(n, c.carries ? int(26 + 3 + 1 + code.size()) : 26 + 3) << c.open << c.lanCode;
    EXPECT_EQ(bytes[11], c.carries ? 0 : 1);
    const std::string wire(reinterpret_cast<const char*>(bytes), size_t(n));
    EXPECT_EQ(wire.find(code) != std::string::npos, c.carries);
    LobbyGame heard;
    ASSERT_TRUE(decodeAnnouncement(bytes, size_t(n), heard));
    EXPECT_EQ(heard.code, c.carries ? code : "");
  }
}

TEST(NetRoom, AGameThatIsNotOpenCannotBePolled) {
  NetGame g;
  Settings s;
  std::string error;
  EXPECT_EQ(g.poll(s, error, 0), -1);
  EXPECT_EQ(error, "The online game is not open.");
}

TEST_F(NetGameTest, AJoinerWithTheWrongPasswordIsRefused) {
  openBoth(hostArgs(), [](NetArgs& a) { a.code = "WRONGCODE"; });
  Settings hs, joined;
  std::string error;
  EXPECT_EQ(joinRoom(hs, joined, error), -1);
  EXPECT_EQ(error, "Wrong code: the host refused it. Check the code with the host (or paste it).");
  EXPECT_FALSE(host.net->session.connected);
}

TEST_F(NetGameTest, AJoinerIsAdmittedSeesTheRosterAndGetsTheHostsGame) {
  NetArgs h = hostArgs();
  h.delay = 4;
  openBoth(h);
  Settings hs, joined;
  ASSERT_TRUE(room([&] { return host.net->session.connected; }, hs, joined));
  EXPECT_EQ(host.net->pcAt(1), 1);
  EXPECT_EQ(host.net->pcAt(3), 1);
  RosterSeat seats[4];
  host.net->roster(seats);
  EXPECT_TRUE(seats[0].occupied);
  EXPECT_TRUE(seats[1].occupied);
  EXPECT_FALSE(seats[2].occupied);
  Settings s;
  s.chapter = 2;
  s.inputDelay = 4;
  host.net->hostStart(s);
  EXPECT_TRUE(host.logged("starting: round trip "));
  std::string error;
  ASSERT_GT(joinRoom(hs, joined, error), 0) << error;
  EXPECT_EQ(joined.chapter, 2);
  EXPECT_EQ(joined.inputDelay, 4);
  EXPECT_TRUE(joiner.net->settingsKnown);
  for (int i = 0; i < 2000 && !joiner.net->session.rosterKnown; ++i) {
    host.net->poll(hs, error, 1);
    joiner.net->poll(joined, error, 1);
  }
  EXPECT_TRUE(joiner.logged("the waiting room's seats: 1 2 (this PC)"));
}

// Boss Mode has no characters: a joiner who brought its picks still reads
// the host's settings and plays the boss with it.
TEST_F(NetGameTest, ABossModeHostTakesAJoinerWhoBroughtCharacterPicks) {
  NetArgs h = hostArgs();
  h.bossMode = 3;
  openBoth(h, [](NetArgs& j) {
    j.pcChar1 = 4;
    j.pcChar2 = 7;
  });
  Settings hs, joined;
  ASSERT_TRUE(room([&] { return host.net->session.connected && host.net->session.peerChar1 != 0; }, hs, joined));
  host.net->hostStart(Settings{});
  std::string error;
  ASSERT_GT(joinRoom(hs, joined, error), 0) << error;
  EXPECT_EQ(joined.bossMode, 3);
  EXPECT_EQ(joined.pcMode, 0);
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(joined.pcChars[seat], 0) << seat;
  EXPECT_TRUE(host.logged("Boss Mode: "));
  EXPECT_FALSE(host.logged("Character Select"));
  bothReady();
}

TEST_F(NetGameTest, TheAutomaticDelayWithRollbackIsAtMostTwoFrames) {
  openBoth();
  Settings hs, joined;
  ASSERT_TRUE(room([&] { return host.net->session.connected; }, hs, joined));
  host.net->hostStart(Settings{});
  EXPECT_LE(host.net->settings.inputDelay, 2);
  EXPECT_EQ(host.net->settings.inputDelay, std::min(host.net->session.suggestedDelay(), 2));
}

TEST_F(NetGameTest, TwoComputersInLockstepRunTheSameFramesWithTheInputDelay) {
  NetArgs h = hostArgs();
  h.rollback = 0;
  h.delay = 3;
  host.presses = [](uint32_t f) { return pulls(f, 1); };
  joiner.presses = [](uint32_t f) { return pulls(f, 4); };
  Settings s;
  s.inputDelay = 3;
  startPair(h, s);
  ASSERT_TRUE(host.logged("both games started the same (state "));
  ASSERT_TRUE(run(90));
  EXPECT_EQ(gameHash(host.rt), gameHash(joiner.rt));
  ASSERT_EQ(host.net->inputLog.size(), 90u);
  EXPECT_EQ(host.net->inputLog, joiner.net->inputLog);
  // The first frames run on neutral input; from the delay on each
  // computer's own input is in its half of the pair.
  for (uint32_t f = 0; f < 3; ++f) EXPECT_EQ(host.net->inputLog[f], (Frame{})) << f;
  for (uint32_t f = 3; f < 90; ++f) {
    EXPECT_EQ(host.net->inputLog[f][0], pulls(f, 1)) << f;
    EXPECT_EQ(host.net->inputLog[f][1], pulls(f, 4)) << f;
  }
  EXPECT_EQ(host.net->predictedCount, 0u);
  EXPECT_FALSE(host.net->session.desync);
  EXPECT_GT(host.net->session.hashesCompared, 0u);
  EXPECT_EQ(gameHash(host.rt), replayHash(host.net->inputLog, 90));
}

TEST_F(NetGameTest, AWrongGuessIsRolledBackToTheStateOfARunWithoutGuesses) {
  NetArgs h = hostArgs();
  h.rollback = 8;
  h.delay = 1;
  host.presses = [](uint32_t f) { return pulls(f, 2); };
  joiner.presses = [](uint32_t f) { return pulls(f, 5); };
  Settings s;
  s.inputDelay = 1;
  startPair(h, s);
  // The host steps three times for each of the joiner's steps: it runs
  // ahead on guesses of the joiner's input, which keeps changing.
  ASSERT_TRUE(run(120, 3));
  host.net->settle(host.rt, 3000);
  joiner.net->settle(joiner.rt, 3000);
  EXPECT_GT(host.net->predictedCount, 0u);
  EXPECT_GT(host.net->rollbacks, 0u);
  EXPECT_GT(host.net->resimulated, 0u);
  EXPECT_TRUE(host.net->settled());
  EXPECT_EQ(host.net->inputLog, joiner.net->inputLog);
  // Every frame confirmed on either side has the hash of the same frame of
  // a run that never guessed.
  const std::vector<uint64_t> reference = replayHashes(host.net->inputLog, 120);
  EXPECT_EQ(gameHash(host.rt), reference.back());
  EXPECT_EQ(gameHash(joiner.rt), reference.back());
  for (const Pc* pc : {&host, &joiner})
    for (uint32_t f = 0; f < 120; ++f) {
      const HashEntry& e = pc->net->session.localHashes[f % Session::kRing];
      ASSERT_EQ(e.frame, f);
      EXPECT_EQ(e.hash, static_cast<uint32_t>(reference[f] ^ (reference[f] >> 32))) << f;
    }
  EXPECT_FALSE(host.net->session.desync);
  EXPECT_FALSE(joiner.net->session.desync);
}

// With rollback, a step whose frame may not run ahead (the window is full)
// takes in what arrives during its wait and then waits this tick, counting
// the wait: the next step runs on what came.
TEST_F(NetGameTest, AStepWithAFullWindowWaitsOnceItsWaitBroughtTheInput) {
  NetArgs h = hostArgs();
  h.rollback = 2;
  h.delay = 1;
  Settings s;
  s.inputDelay = 1;
  startPair(h, s);
  ASSERT_TRUE(run(10));
  // The host alone runs ahead until its window is full and it waits; one
  // more input of the joiner lets it run one frame more, which fills the
  // window again without a wait.
  int rc = 0;
  for (int i = 0; i < 20 && (rc = host.tick(0)) == 0; ++i) {
  }
  ASSERT_EQ(rc, 1);
  joiner.tick(0);
  for (int i = 0; i < 200 && (rc = host.tick(0)) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(host.net->frame - host.net->confirmed, 2u) << "the window is full";
  const uint32_t frame = host.net->frame;
  const uint64_t waits = host.net->waits;
  // The joiner's next input goes out while the host's step waits for it:
  // late enough that a slow machine has the host in its wait by then.
  auto later = std::async(std::launch::async, [this] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    joiner.tick(0);
  });
  EXPECT_EQ(host.tick(20000), 1) << "the tick waits";
  later.get();
  EXPECT_EQ(host.net->frame, frame);
  EXPECT_EQ(host.net->waits, waits + 1) << "a wait begun";
  EXPECT_EQ(host.tick(0), 0) << "the next step runs on the input the wait brought";
}

TEST_F(NetGameTest, TheInputsShowInTheHashSoTheRollbackTestMeansSomething) {
  std::vector<Frame> a(30), b(30);
  for (uint32_t f = 0; f < 30; ++f) a[f][0] = pulls(f, 1), b[f][0] = pulls(f, 0);
  EXPECT_NE(replayHash(a, 30), replayHash(b, 30));
}

// The joiner is done first, eight frames ahead of the host, which plays
// them only once the joiner's bye is in, and slowly: each of its frames
// keeps the joiner waiting for its bye, however long they take together.
TEST_F(NetGameTest, AFinishWaitsForTheOtherPcsByeWhileThatPcStillPlaysItsFrames) {
  startPair();
  for (int i = 0; i < 20000 && (host.net->frame < 12 || joiner.net->frame < 20); ++i) {
    if (host.net->frame < 12) host.tick();
    if (joiner.net->frame < 20) joiner.tick();
  }
  ASSERT_EQ(host.net->frame, 12u);
  ASSERT_EQ(joiner.net->frame, 20u);
  constexpr int kWaitMs = 1500;
  auto joined = std::async(std::launch::async, [&] { return joiner.net->finish(joiner.rt, kWaitMs); });
  uint32_t byeFrame = 0;
  uint64_t byeHash = 0;
  while (!host.net->session.peerBye(byeFrame, byeHash)) host.net->session.pump(5);
  // The host's last frames take more than twice the joiner's wait.
  while (host.net->frame < 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs / 3));
    ASSERT_EQ(host.tick(), 0);
  }
  const std::string hostResult = host.net->finish(host.rt, kWaitMs);
  const std::string joinResult = joined.get();
  EXPECT_EQ(hostResult.rfind("NET: result=ok player=1 frames=20 ", 0), 0u) << hostResult;
  EXPECT_EQ(joinResult.rfind("NET: result=ok player=2 frames=20 ", 0), 0u) << joinResult;
}

// A joiner that still answers but plays no further frame holds the host's
// finish no longer than its wait.
TEST_F(NetGameTest, AFinishGivesUpOnAPcThatAnswersButPlaysNoFurther) {
  startPair();
  ASSERT_TRUE(run(20));
  std::atomic<bool> done{false};
  auto served = std::async(std::launch::async, [&] {
    while (!done) joiner.net->session.pump(5);
  });
  const std::string result = host.net->finish(host.rt, 300);
  done = true;
  served.get();
  EXPECT_EQ(result.rfind("NET: result=nobye player=1 frames=20 ", 0), 0u) << result;
}

TEST_F(NetGameTest, AStateThatDriftsApartStopsBothComputers) {
  NetArgs h = hostArgs();
  h.rollback = 0;
  Settings s;
  s.inputDelay = 2;
  startPair(h, s);
  ASSERT_TRUE(run(10));
  joiner.board.mem.set8(0x540000, 0x77);
  run(60);
  int hostRc = 0, joinRc = 0;
  // The main loop keeps stepping a stopped game while it shows the text.
  for (int i = 0; i < 3000 && (hostRc != 2 || joinRc != 2); ++i) {
    hostRc = host.tick();
    joinRc = joiner.tick();
  }
  EXPECT_EQ(hostRc, 2) << host.net->status;
  EXPECT_EQ(joinRc, 2);
  EXPECT_EQ(host.net->status.rfind("Out of sync with the other PC at frame ", 0), 0u) << host.net->status;
  EXPECT_TRUE(host.logged("NET: desync at frame 10: this PC's state hash "));
  const std::string result = host.net->finish(host.rt, 300);
  EXPECT_EQ(result.rfind("NET: result=desync player=1 ", 0), 0u) << result;
}

// The switch is read once a process: the check runs in a fresh copy.
TEST(NetDesync, TheTestSwitchCorruptsOneWorkMemoryByteAtItsFrame) {
  vesk::test::inFreshProcess([] {
    vesk::test::ScopedEnvValue at("VESK_NET_DESYNC_AT", "3");
    Pc a;
    for (int f = 0; f < 5; ++f) {
      const uint8_t before = a.board.mem.u8(0x5FFF00);
      a.rt.frame();
      a.net->after(a.rt);
      EXPECT_EQ(a.board.mem.u8(0x5FFF00) != before, f == 3) << f;
    }
  });
}

TEST_F(NetGameTest, ALateJoinerCatchesUpFromTheHostsInputLog) {
  NetArgs h = hostArgs();
  h.rollback = 0;
  h.startAlone = true;
  h.delay = 2;
  host.presses = [](uint32_t f) { return pulls(f, 3); };
  std::string error;
  Settings s;
  s.inputDelay = 2;
  ASSERT_TRUE(host.net->connect(h, s, error, 5)) << error;
  EXPECT_TRUE(host.logged("playing alone, open for player 2 to join (input delay 2 frames)"));
  EXPECT_TRUE(host.net->ready(host.rt, error, 1));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(host.tick(), 0);
  ASSERT_EQ(host.net->frame, 40u);

  ASSERT_TRUE(joiner.net->open(joinArgs(*host.net), error)) << error;
  std::vector<Frame> log;
  const uint32_t start = bringIn(host, joiner, log, error);
  // The host ran on alone while the joiner's handshake went on.
  ASSERT_GE(start, 40u) << error;
  ASSERT_EQ(log.size(), start);
  EXPECT_EQ(log[35][0], pulls(35, 3));
  joiner.presses = [](uint32_t f) { return pulls(f, 6); };
  ASSERT_TRUE(run(100));
  EXPECT_TRUE(host.logged("player 2 joined the running game at frame " + std::to_string(start)));
  EXPECT_FALSE(host.net->alone);
  EXPECT_EQ(gameHash(host.rt), gameHash(joiner.rt));
  EXPECT_FALSE(host.net->session.desync);
}

TEST_F(NetGameTest, APlayerWhoLeavesFreesTheSeatAndTheHostGoesOnAlone) {
  NetArgs h = hostArgs();
  h.rollback = 0;
  h.drop = 0;  // go on without them
  Settings s;
  s.inputDelay = 2;
  startPair(h, s);
  ASSERT_TRUE(run(20));
  joiner.net->leave(300);
  EXPECT_TRUE(joiner.logged("left the online game at frame 20"));
  int rc = 1;
  for (int i = 0; i < 2000 && host.net->frame < 40; ++i) rc = host.tick();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(host.logged("player 2 left the game (closed or quit)"));
  EXPECT_TRUE(host.logged("player 2 lost the connection at frame "));
  EXPECT_TRUE(host.logged("the host goes on without the players who left"));
  EXPECT_TRUE(host.net->alone);
  EXPECT_FALSE(host.net->session.connected);
  RosterSeat seats[4];
  host.net->roster(seats);
  EXPECT_FALSE(seats[1].occupied);
  EXPECT_EQ(joiner.net->finish(joiner.rt, 100), "NET: result=left frames=20");
}

// While the host of two PCs waits for a player who left, its game stays on
// the LAN lists with the seat free, so the friend can click it again.
TEST_F(NetGameTest, AHostWaitingForAPlayerWhoLeftIsStillAnnouncedWithTheSeatFree) {
  UdpSocket lobby;
  std::string error;
  ASSERT_TRUE(lobby.open({0x7F000001, 0}, error)) << error;
  NetArgs h = hostArgs();
  h.noLan = false;
  h.lobby = lobby.local().str();
  h.rollback = 0;
  h.drop = -1;  // wait for them
  startPair(h);
  ASSERT_TRUE(run(20));
  joiner.net->leave(300);
  for (int i = 0; i < 2000 && !host.net->rejoinWait; ++i) host.tick();
  ASSERT_TRUE(host.net->rejoinWait);
  // The announcer's second runs by hand: each step below is past its gap.
  auto at = std::make_shared<int64_t>(monotonicNs());
  host.net->announcer.clock = [at] { return *at; };
  uint8_t bytes[256];
  Address from;
  while (lobby.recv(bytes, sizeof bytes, from, 0) > 0) {
  }
  for (int round = 0; round < 3; ++round) {
    *at += 1'500'000'000;
    EXPECT_EQ(host.tick(), 1);
    const int n = lobby.recv(bytes, sizeof bytes, from, 2000);
    ASSERT_GT(n, 0) << "round " << round;
    LobbyGame heard;
    ASSERT_TRUE(decodeAnnouncement(bytes, size_t(n), heard));
    EXPECT_EQ(heard.players, 1);
    EXPECT_EQ(heard.full, 0);
  }
}

TEST_F(NetGameTest, AStrangersHelloFromThePlayersAddressLeavesTheGameAsItWas) {
  NetArgs h = hostArgs();
  h.rollback = 4;
  host.presses = [](uint32_t f) { return pulls(f, 1); };
  joiner.presses = [](uint32_t f) { return pulls(f, 2); };
  startPair(h);
  ASSERT_TRUE(run(20));
  silence(host, 1'500'000'000);
  const Address from = strangerTries(host);
  EXPECT_EQ(host.net->session.wrongCodesFrom(from), 1);
  EXPECT_TRUE(host.net->session.connected);
  const uint32_t before = host.net->frame;
  ASSERT_TRUE(run(60));
  EXPECT_GT(host.net->frame, before);
  EXPECT_FALSE(host.logged("lost the connection"));
  EXPECT_FALSE(host.logged("joining again"));
  EXPECT_FALSE(host.net->rejoinWait);
  for (Pc* pc : {&host, &joiner}) pc->net->settle(pc->rt, 3000);
  EXPECT_EQ(host.net->inputLog, joiner.net->inputLog);
  EXPECT_EQ(gameHash(host.rt), gameHash(joiner.rt));
}

// The player's PC starts its game again and joins with the password from a
// new port: it gets its seat back at the last confirmed frame.
TEST_F(NetGameTest, APlayerWhosePcJoinsAgainWithThePasswordGetsTheSeatBack) {
  NetArgs h = hostArgs();
  h.rollback = 4;
  host.presses = [](uint32_t f) { return pulls(f, 1); };
  startPair(h);
  ASSERT_TRUE(run(20));
  silence(host, 1'500'000'000);
  Pc again;
  std::string error;
  ASSERT_TRUE(again.net->open(joinArgs(*host.net), error)) << error;
  Settings joined;
  ASSERT_GT(joinWhilePlaying(host, again, joined, error), 0) << error;
  EXPECT_TRUE(host.logged("player 2's PC is joining again from " + again.net->session.socket.local().str() +
                          ": its seat back at once"));
  EXPECT_FALSE(host.logged("lost the connection"));
  const uint32_t start = joined.startFrame;
  EXPECT_TRUE(host.logged("player 2 is joining at frame " + std::to_string(start) + " (log "));
  std::vector<Frame> log;
  ASSERT_TRUE(catchUp(again, start, [&] { host.tick(); }, log, error)) << error;
  EXPECT_TRUE(host.logged("player 2 joined the running game at frame " + std::to_string(start)));
  again.presses = [](uint32_t f) { return pulls(f, 5); };
  for (int i = 0; i < 20000 && (host.net->frame < start + 30 || again.net->frame < start + 30); ++i) {
    if (host.net->frame < start + 30) {
      ASSERT_NE(host.tick(), 2);
    }
    if (again.net->frame < start + 30) {
      ASSERT_NE(again.tick(), 2);
    }
  }
  for (Pc* pc : {&host, &again}) pc->net->settle(pc->rt, 3000);
  EXPECT_EQ(host.net->frame, again.net->frame);
  EXPECT_EQ(gameHash(host.rt), gameHash(again.rt));
  EXPECT_FALSE(host.net->session.desync);
}

// The player's PC joins again before the host ran its first frame (the
// host's pause menu was open from the start): it is brought in once there
// is a frame to send it, and both play on.
TEST_F(NetGameTest, APcJoiningAgainBeforeTheFirstFrameGetsItsSeatAfterIt) {
  NetArgs h = hostArgs();
  h.rollback = 0;
  startPair(h);
  host.net->setPaused(true);
  // What player 2's PC sent so far is read; then it is silent for 1.5 s.
  auto ahead = std::make_shared<int64_t>(0);
  host.net->session.clock = [ahead] { return monotonicNs() + *ahead; };
  for (int i = 0; i < 20; ++i) host.net->idle();
  *ahead = 1'500'000'000;
  Pc again;
  std::string error;
  ASSERT_TRUE(again.net->open(joinArgs(*host.net), error)) << error;
  Settings joined;
  for (int i = 0; i < 3000 && !host.net->session.rejoinSeen && error.empty(); ++i) {
    host.net->idle();
    again.net->poll(joined, error, 1);
  }
  ASSERT_TRUE(host.net->session.rejoinSeen) << error;
  ASSERT_EQ(host.net->frame, 0u);
  host.net->setPaused(false);
  std::vector<Frame> log;
  const uint32_t start = bringIn(host, again, log, error);
  ASSERT_GE(start, 1u) << error;
  for (int i = 0; i < 20000 && (host.net->frame < start + 20 || again.net->frame < start + 20); ++i) {
    if (host.net->frame < start + 20) {
      ASSERT_NE(host.tick(), 2);
    }
    if (again.net->frame < start + 20) {
      ASSERT_NE(again.tick(), 2);
    }
  }
  EXPECT_TRUE(host.logged("player 2 joined the running game at frame " + std::to_string(start)));
  EXPECT_EQ(host.net->frame, again.net->frame);
  EXPECT_EQ(gameHash(host.rt), gameHash(again.rt));
  EXPECT_FALSE(host.net->session.desync);
}

TEST_F(NetGameTest, BothSidesFinishWithTheSameFramesAndHash) {
  NetArgs h = hostArgs();
  h.rollback = 4;
  host.presses = [](uint32_t f) { return pulls(f, 1); };
  joiner.presses = [](uint32_t f) { return pulls(f, 2); };
  startPair(h);
  ASSERT_TRUE(run(50));
  std::string joinResult;
  auto other = std::async(std::launch::async, [&] { return joiner.net->finish(joiner.rt, 3000); });
  const std::string hostResult = host.net->finish(host.rt, 3000);
  joinResult = other.get();
  EXPECT_EQ(hostResult.rfind("NET: result=ok player=1 frames=50 ", 0), 0u) << hostResult;
  EXPECT_EQ(joinResult.rfind("NET: result=ok player=2 frames=50 ", 0), 0u) << joinResult;
}

TEST(NetInputs, TheSeatsOfAPairGoToTheirGunsAndCharacterPicksNeedTheChoice) {
  Pc pc;
  vesk::port::Game<vesk::port::A>& logic = pc.board.logic;
  Frame pair{};
  pair[0].seat[0] = {3, 10.0f, 20.0f};  // seat 0: on screen, fire
  pair[1].seat[0] = {1, -5.0f, 6.0f};   // seat 1: on screen
  pair[0].seat[1] = {2, 7.0f, 8.0f};    // seat 2
  pair[1].seat[1] = {0x54, 1.0f, 2.0f};  // seat 3: a pick of character 10
  pc.net->applyInputs(pc.rt, pair);
  EXPECT_EQ(pc.rt.gunInput[0].onScreen, 1);
  EXPECT_EQ(pc.rt.gunInput[0].fire, 1);
  EXPECT_EQ(pc.rt.gunInput[0].x, 10.0f);
  EXPECT_EQ(pc.rt.gunInput[1].fire, 0);
  EXPECT_EQ(pc.rt.gunInput[1].y, 6.0f);
  EXPECT_EQ(pc.rt.gunInput[2].fire, 1);
  EXPECT_EQ(pc.rt.gunInput[2].onScreen, 0);
  EXPECT_EQ(logic.seatCharacters[3], 10);
  EXPECT_EQ(pc.rt.startLatch[3], 1) << "the pick is a join request too";
  // A seat that is not choosing keeps its character; outside PC Mode and
  // Character Select the byte only asks to join.
  pc.board.mem.set32(0x51F284, 5);
  pair[0].seat[0].buttons = 0x54;
  pc.net->applyInputs(pc.rt, pair);
  EXPECT_NE(logic.seatCharacters[0], 10);
  logic.pcMode = 0;
  logic.charsOn = 0;
  pc.board.mem.set32(0x51F350, 9);
  pair[1].seat[0].buttons = 0x5C;  // character 11
  pc.net->applyInputs(pc.rt, pair);
  EXPECT_NE(logic.seatCharacters[1], 11);
  EXPECT_EQ(pc.rt.startLatch[1], 1);
}

// Outside survival too (the weapons dropped about in a story game): the
// seat's fire held goes on firing the SMG in its hand, at its rate.
TEST(NetInputs, FireHeldFiresTheSmgOnOutsideSurvivalToo) {
  for (const auto& [heldFrames, shots] : {std::pair{1, 3}, std::pair{40, 8}}) {
    Pc pc;
    vesk::test::weaponsInPlay(pc.rt, vesk::game::Weapons::Mode::Drops);
    const int fired = vesk::test::smgShots(pc.rt, 0, 40, [&, heldFrames = heldFrames](int f) {
      Frame pair{};
      // On screen; a pull at the first frame; fire held (bit 3) while held.
      pair[0].seat[0].buttons = static_cast<uint8_t>(1 | (f == 0 ? 2 : 0) | (f < heldFrames ? 8 : 0));
      pc.net->applyInputs(pc.rt, pair);
    });
    EXPECT_EQ(fired, shots) << "held for " << heldFrames << " frames";
  }
  Pc pc;
  Frame pair{};
  pair[0].seat[0].buttons = 0x0D;  // a join: bit 3 is no fire held then
  pc.net->applyInputs(pc.rt, pair);
  EXPECT_EQ(pc.rt.gunInput[0].extra, 0);
}

// A cut-scene in play: the game running with its shots off.
void scene(Pc& pc, bool on) {
  pc.board.mem.set16(vesk::port::A::kMode, 4);
  pc.board.mem.set32(vesk::port::A::kShotsLive, on ? 0 : 1);
}

TEST(NetInputs, DuringACutSceneOnlyTheHostsSeatsPull) {
  const struct {
    const char* what;
    bool inScene, multi;
    std::array<int, 4> fire;
  } cases[] = {
      {"in play every seat pulls", false, false, {1, 1, 1, 1}},
      {"a scene of two PCs: the host's two seats", true, false, {1, 0, 1, 0}},
      {"a scene of up to four PCs: seat 2 is another PC's", true, true, {1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Pc pc;
    scene(pc, c.inScene);
    pc.net->multi = c.multi;
    Frame pair{};
    for (Input& in : pair)
      for (SeatInput& r : in.seat) r = {3, 1.0f, 2.0f};  // on screen, a pull
    pc.net->applyInputs(pc.rt, pair);
    for (size_t seat = 0; seat < 4; ++seat) {
      EXPECT_EQ(pc.rt.gunInput[seat].fire, c.fire[seat]) << c.what << ", seat " << seat;
      EXPECT_EQ(pc.rt.gunInput[seat].onScreen, 1) << c.what << ", seat " << seat;
    }
  }
}

// A seat's weapon code: bits 4-7, past 8 a light gun's, read in every mode
// that has the weapons (survival's and the story's drops) and in none
// other. A switch is asked only while the weapons take one this frame.
TEST(NetInputs, WeaponCodesSwitchWhileTheWeaponsTakeASwitch) {
  using Mode = vesk::game::Weapons::Mode;
  const struct {
    const char* what;
    Mode mode;
    bool active;
    uint8_t buttons;
    int32_t request;
    bool lightGun;
  } cases[] = {
      {"the next weapon", Mode::Survival, true, 0x21, 1, false},
      {"the previous one", Mode::Survival, true, 0x11, -1, false},
      {"weapon 2 by its number", Mode::Survival, true, 0x51, 102, false},
      {"a light gun's next weapon", Mode::Survival, true, 0xB1, 1, true},
      {"a light gun's pull", Mode::Survival, true, 0x93, 0, true},
      {"a switch while the weapons take none", Mode::Survival, false, 0x21, 0, false},
      {"a join carries no code", Mode::Survival, true, 0x24, 0, false},
      {"the drops' next weapon", Mode::Drops, true, 0x21, 1, false},
      {"the drops' previous one", Mode::Drops, true, 0x11, -1, false},
      {"a light gun's pull among the drops", Mode::Drops, true, 0x93, 0, true},
      {"a game without the weapons", Mode::Off, true, 0xB1, 0, false},
  };
  for (const auto& c : cases) {
    Pc pc;
    if (c.mode != Mode::Off) vesk::test::weaponsInPlay(pc.rt, c.mode);
    if (c.mode == Mode::Survival) pc.rt.survival.state = 1;
    pc.rt.weapons.active = c.active;
    Frame pair{};
    pair[0].seat[0].buttons = c.buttons;
    pc.net->applyInputs(pc.rt, pair);
    EXPECT_EQ(pc.rt.weapons.switchRequest[0], c.request) << c.what;
    EXPECT_EQ(pc.rt.weapons.autoBest[0], c.lightGun) << c.what;
    EXPECT_FALSE(pc.rt.weapons.autoBest[1]) << c.what;
  }
}

// Both computers in a cut-scene: the joiner pulls every frame, the host
// every fourth. Each pull reaches both, and on both only the host's skips.
TEST_F(NetGameTest, AJoinersPullDuringACutSceneSkipsNothingOnEitherComputer) {
  scene(host, true);
  scene(joiner, true);
  NetArgs h = hostArgs();
  h.rollback = 0;
  Settings s;
  s.inputDelay = 1;
  host.presses = [](uint32_t f) {
    Input in;
    in.seat[0].buttons = f % 4 == 0 ? 3 : 1;
    return in;
  };
  joiner.presses = [](uint32_t) {
    Input in;
    in.seat[0].buttons = 3;
    return in;
  };
  startPair(h, s);
  // Each computer's guns as its frames left them.
  std::vector<std::array<int, 2>> hostFire, joinerFire;
  const auto tick = [](Pc& pc, std::vector<std::array<int, 2>>& fire) {
    const int rc = pc.tick();
    if (rc == 0) fire.push_back({pc.rt.gunInput[0].fire, pc.rt.gunInput[1].fire});
    return rc;
  };
  for (int i = 0; i < 20000 && (hostFire.size() < 40 || joinerFire.size() < 40); ++i) {
    if (hostFire.size() < 40) {
      ASSERT_NE(tick(host, hostFire), 2);
    }
    if (joinerFire.size() < 40) {
      ASSERT_NE(tick(joiner, joinerFire), 2);
    }
  }
  ASSERT_EQ(hostFire.size(), 40u);
  ASSERT_EQ(joinerFire.size(), 40u);
  for (uint32_t f = host.net->session.inputDelay; f < 40; ++f) {
    ASSERT_EQ(host.net->inputLog[f][1].seat[0].buttons, 3) << "the joiner's pull reached the host, frame " << f;
    const int hostPull = f % 4 == 0 ? 1 : 0;
    EXPECT_EQ(hostFire[f], (std::array<int, 2>{hostPull, 0})) << "the host's computer, frame " << f;
    EXPECT_EQ(joinerFire[f], (std::array<int, 2>{hostPull, 0})) << "the joiner's computer, frame " << f;
  }
  EXPECT_EQ(gameHash(host.rt), gameHash(joiner.rt));
  EXPECT_FALSE(host.net->session.desync);
}

// A story game with the weapons dropped about (not survival): the joiner's
// pad steps to its next weapon, which its computer sends as code 2 on one
// frame; on both computers its seat takes the SMG it holds besides the
// handgun, and the host's seat keeps its handgun.
TEST_F(NetGameTest, AJoinersWeaponStepSwitchesItsWeaponOnBothComputersAmongTheDrops) {
  constexpr int kHandgun = 0, kSmg = 1;
  constexpr uint32_t kStepAt = 6, kFrames = 20;
  for (Pc* pc : {&host, &joiner}) {
    vesk::test::weaponsInPlay(pc->rt, vesk::game::Weapons::Mode::Drops);
    for (int seat : {0, 1}) pc->rt.weapons.give(pc->rt, seat, kSmg);
  }
  NetArgs h = hostArgs();
  h.rollback = 0;
  Settings s;
  s.inputDelay = 1;
  host.presses = [](uint32_t) {
    Input in;
    in.seat[0].buttons = 1;
    return in;
  };
  joiner.presses = [](uint32_t f) {
    Input in;
    in.seat[0].buttons = static_cast<uint8_t>(1 | (f == kStepAt ? 2 << 4 : 0));
    return in;
  };
  startPair(h, s);
  // Each frame's gun input is taken by the weapons, as the game's input
  // step does.
  std::vector<std::array<int, 2>> hostHeld, joinerHeld;
  const auto tick = [](Pc& pc, std::vector<std::array<int, 2>>& held) {
    const int rc = pc.tick();
    if (rc == 0) {
      for (int seat : {0, 1}) vesk::game::modes::gunInput(pc.rt, seat);
      held.push_back({pc.rt.weapons.seats[0].current, pc.rt.weapons.seats[1].current});
    }
    return rc;
  };
  for (int i = 0; i < 20000 && (hostHeld.size() < kFrames || joinerHeld.size() < kFrames); ++i) {
    if (hostHeld.size() < kFrames) {
      ASSERT_NE(tick(host, hostHeld), 2);
    }
    if (joinerHeld.size() < kFrames) {
      ASSERT_NE(tick(joiner, joinerHeld), 2);
    }
  }
  ASSERT_EQ(hostHeld.size(), kFrames);
  ASSERT_EQ(joinerHeld.size(), kFrames);
  for (uint32_t f = 0; f < kFrames; ++f) {
    const std::array<int, 2> want{kHandgun, f < kStepAt ? kHandgun : kSmg};
    EXPECT_EQ(hostHeld[f], want) << "the host's computer, frame " << f;
    EXPECT_EQ(joinerHeld[f], want) << "the joiner's computer, frame " << f;
  }
  EXPECT_EQ(gameHash(host.rt), gameHash(joiner.rt));
  EXPECT_FALSE(host.net->session.desync);
}

TEST(NetInputs, AFixedCharacterReplacesThePickWhenTheGameHasCharacters) {
  NetGame g;
  g.args.pcChar1 = 7;
  Input in;
  in.seat[0].buttons = 0x54;
  in.seat[1].buttons = 0x54;
  EXPECT_EQ(g.picked(in), in) << "no characters in the game";
  g.settings.pcMode = true;
  const Input out = g.picked(in);
  EXPECT_EQ(out.seat[0].buttons, (7 << 3) | 4);
  EXPECT_EQ(out.seat[1].buttons, 0x54) << "no second character asked for";
}

TEST(NetInputs, AGuessKeepsTheHeldBitsOfTheLastInput) {
  Input last;
  last.seat[0] = {0x0B, 3.0f, 4.0f};  // on screen, fire, held fire
  last.seat[1] = {0x0D, 1.0f, 1.0f};  // on screen, join request, bit 3
  const Input p = predictFrom(last);
  EXPECT_EQ(p.seat[0].buttons, 0x09);
  EXPECT_EQ(p.seat[0].x, 3.0f);
  EXPECT_EQ(p.seat[1].buttons, 0x01);
}

TEST(NetLog, RunsOfOneInputAreWrittenOnceAndOnlyEarlierRestartsKept) {
  NetGame g;
  EXPECT_EQ(g.encodeLog(0), (std::vector<uint8_t>{'V', 'L', 0, 0, 0, 0, 0, 0}));
  g.inputLog.assign(70000, Frame{});
  g.inputLog[0][1].seat[0].buttons = 3;
  g.restarts = {5, 69999, 70001};
  const std::vector<uint8_t> bytes = g.encodeLog(70000);
  // Header, two restart marks, then runs of 1, 65535 and 4464 frames.
  ASSERT_EQ(bytes.size(), 8u + 8u + 3u * (2u + 18u));
  std::vector<Frame> back;
  std::vector<uint32_t> marks;
  ASSERT_TRUE(g.decodeLog(bytes, back, marks));
  EXPECT_EQ(back, g.inputLog);
  EXPECT_EQ(marks, (std::vector<uint32_t>{5, 69999}));
}

TEST(NetPause, TextsNameTheOtherSeatsAndTheDropWait) {
  NetGame g;
  g.dropFlags = 10;
  EXPECT_EQ(g.dropText().rfind("P2 + P4 left: waiting for them to join again (same code). Enter / Start: go on without them", 0), 0u);
  g.args.drop = 30;
  g.dropStart = static_cast<double>(monotonicNs()) / 1e9;
  EXPECT_NE(g.dropText().find(" (on by itself in 30 s)"), std::string::npos) << g.dropText();
  g.paused = true;
  EXPECT_EQ(g.pausedText(), "") << "this PC's own seat is not named";
}

}  // namespace
