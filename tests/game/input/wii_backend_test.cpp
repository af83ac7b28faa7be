#include "game/input/wii_backend.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <linux/sockios.h>

#include <optional>
#include <thread>

#include "tests/support/manual_clock.h"

namespace vesk::game::wii {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The remotes the fake bus lists; each open makes a socket pair whose other
// end the test plays the remote on.
struct FakeRemotes {
  struct Entry {
    HidInfo info;
    bool listed = true, opens = true;
    bool denied = false;  // an open that fails is the system's refusal
    std::vector<int> ends;  // the test's end of each opening
  };
  std::mutex mutex;
  std::vector<Entry> entries;
  int lists = 0, openAttempts = 0;

  ~FakeRemotes() {
    for (Entry& e : entries)
      for (int fd : e.ends) ::close(fd);
  }
};

class FakeBus final : public HidBus {
 public:
  explicit FakeBus(std::shared_ptr<FakeRemotes> remotes) : remotes_(std::move(remotes)) {}
  std::vector<HidInfo> list() override {
    std::lock_guard<std::mutex> hold(remotes_->mutex);
    ++remotes_->lists;
    std::vector<HidInfo> out;
    for (const auto& e : remotes_->entries)
      if (e.listed) out.push_back(e.info);
    return out;
  }
  std::unique_ptr<HidDevice> open(const HidInfo& info) override {
    std::lock_guard<std::mutex> hold(remotes_->mutex);
    ++remotes_->openAttempts;
    refused_ = false;
    for (auto& e : remotes_->entries) {
      if (e.info.path != info.path) continue;
      refused_ = !e.opens && e.denied;
      if (!e.opens) continue;
      int sv[2];
      if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return nullptr;
      e.ends.push_back(sv[1]);
      return std::make_unique<FdHidDevice>(sv[0]);
    }
    return nullptr;
  }

  bool accessRefused() const override { return refused_; }

 private:
  std::shared_ptr<FakeRemotes> remotes_;
  bool refused_ = false;
};

// How long the test waits for something the transport must do.
constexpr int kPatienceMs = 10000;

// The next output report on the test's end; none when the transport
// closed its end (or nothing came in time).
std::optional<Bytes> next(int fd, int timeoutMs = kPatienceMs) {
  if (fd < 0) return std::nullopt;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
  Bytes b(64);
  const ssize_t n = ::read(fd, b.data(), b.size());
  if (n <= 0) return std::nullopt;
  b.resize(std::size_t(n));
  return b;
}

bool quiet(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 50) == 0;
}

// Sends an input report and waits until the reader has taken it.
void play(int fd, const Bytes& report) {
  ASSERT_EQ(::write(fd, report.data(), report.size()), ssize_t(report.size()));
  for (int i = 0; i < kPatienceMs; ++i) {
    int pending = 0;
    ASSERT_EQ(::ioctl(fd, SIOCOUTQ, &pending), 0);
    if (pending == 0) return;
    std::this_thread::sleep_for(1ms);
  }
  FAIL() << "the reader did not take the report";
}

Bytes registerWrite(std::size_t i, bool rumble) {
  auto w = WriteRegister(kIrSetup[i].address, kIrSetup[i].data.data(), kIrSetup[i].length);
  w[1] = std::uint8_t(w[1] | (rumble ? 1 : 0));
  return Bytes(w.begin(), w.end());
}

class WiiTransportThreads : public ::testing::Test {
 protected:
  void TearDown() override { backend.reset(); }

  // A remote the bus lists from now on; its index.
  std::size_t add(const std::string& identity, std::uint16_t product = 0x0306) {
    std::lock_guard<std::mutex> hold(remotes->mutex);
    FakeRemotes::Entry e;
    e.info = {"/dev/hidraw" + std::to_string(remotes->entries.size()), 0x057E, product, identity};
    remotes->entries.push_back(e);
    return remotes->entries.size() - 1;
  }
  void set(std::size_t remote, bool FakeRemotes::Entry::*flag, bool value) {
    std::lock_guard<std::mutex> hold(remotes->mutex);
    remotes->entries[remote].*flag = value;
  }
  int lists() {
    std::lock_guard<std::mutex> hold(remotes->mutex);
    return remotes->lists;
  }
  int openAttempts() {
    std::lock_guard<std::mutex> hold(remotes->mutex);
    return remotes->openAttempts;
  }

  void start(bool continuous = false) {
    backend = CreateBackend(std::make_unique<FakeBus>(remotes), clock);
    backend->Enable(true, continuous);
    backend->Scan();
  }

  // The test's end of the remote's nth opening (from 1), moving the clock
  // on meanwhile; -1 when it never came.
  int opened(std::size_t remote, std::size_t nth = 1) {
    for (int i = 0; i < kPatienceMs / 2; ++i) {
      {
        std::lock_guard<std::mutex> hold(remotes->mutex);
        if (remotes->entries[remote].ends.size() >= nth) return remotes->entries[remote].ends[nth - 1];
      }
      step();
    }
    ADD_FAILURE() << "remote " << remote << " was not opened " << nth << " times";
    return -1;
  }

  // Moves the clock on in small steps, so that the transport's waits end
  // one by one whenever each began.
  void step() {
    clock->advance(50ms);
    std::this_thread::sleep_for(2ms);
  }
  void run(Clock::duration d) {
    for (Clock::duration done{}; done < d; done += 50ms) step();
  }

  // Polls until the state satisfies the test (the polls hand out presses),
  // the clock standing or moving on.
  PollState until(const std::function<bool(const PollState&)>& want, bool moving = false) {
    PollState s;
    for (int i = 0; i < kPatienceMs / 2; ++i) {
      s = backend->Poll();
      if (want(s)) return s;
      if (moving)
        step();
      else
        std::this_thread::sleep_for(2ms);
    }
    ADD_FAILURE() << "the state never came";
    return s;
  }

  // The next report, moving the clock on by the IR set-up's pause while
  // none comes.
  std::optional<Bytes> nextAfterPauses(int fd) {
    for (int i = 0; fd >= 0 && i < kPatienceMs / 20; ++i) {
      if (auto b = next(fd, 20)) return b;
      clock->advance(60ms);
    }
    return std::nullopt;
  }
  // The IR set-up, then the LED report of the slot.
  void irSetUp(int fd) {
    EXPECT_EQ(next(fd), (Bytes{0x13, 0x04}));
    EXPECT_EQ(next(fd), (Bytes{0x1A, 0x04}));
    for (std::size_t i = 0; i < kIrSetup.size(); ++i) EXPECT_EQ(nextAfterPauses(fd), registerWrite(i, false)) << i;
    EXPECT_EQ(nextAfterPauses(fd), (Bytes{0x12, 0x04, 0x33}));
  }
  void setUp(int fd, int slot) {
    irSetUp(fd);
    EXPECT_EQ(next(fd), (Bytes{0x11, std::uint8_t(0x10 << slot)}));
  }
  // One remote searched for and opened; its end once the reader sent the
  // enable reports and the first register write.
  int oneRemoteToItsFirstWrite() {
    add("00:19:1d:00:00:01");
    start();
    const int fd = opened(0);
    EXPECT_EQ(next(fd), (Bytes{0x13, 0x04}));
    EXPECT_EQ(next(fd), (Bytes{0x1A, 0x04}));
    EXPECT_EQ(next(fd), registerWrite(0, false));
    return fd;
  }
  // Moves the clock 60 ms on once the reader sleeps.
  void pause60() {
    for (int i = 0; i < kPatienceMs && clock->sleepers() < 1; ++i) std::this_thread::sleep_for(1ms);
    clock->advance(60ms);
  }
  // Sends a status report and waits until the transport decoded it, so
  // that its time is taken before the clock moves again.
  void keepAlive(int fd, std::uint8_t level) {
    play(fd, {0x20, 0x00, 0x00, 0x00, 0x00, 0x00, level});
    const std::int32_t percent = std::min<std::int32_t>(100, std::int32_t((level * 1092300u) >> 21));
    until([&](const PollState& p) { return p.remotes[0].battery == percent; });
  }

  std::shared_ptr<FakeRemotes> remotes = std::make_shared<FakeRemotes>();
  std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
  std::unique_ptr<Backend> backend;
};

TEST_F(WiiTransportThreads, TheIrSetUpInOrderEachWriteFollowedBy60ms) {
  const int fd = oneRemoteToItsFirstWrite();
  for (int i = 0; i < kPatienceMs && clock->sleepers() < 1; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(quiet(fd));
  clock->advance(59ms);
  EXPECT_TRUE(quiet(fd));
  clock->advance(1ms);
  EXPECT_EQ(next(fd), registerWrite(1, false));
  EXPECT_EQ(registerWrite(1, false)[5], 9);
  for (std::size_t i = 2; i < kIrSetup.size(); ++i) {
    pause60();
    EXPECT_EQ(next(fd), registerWrite(i, false)) << i;
  }
  for (int i = 0; i < kPatienceMs && clock->sleepers() < 1; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(quiet(fd));
  clock->advance(60ms);
  EXPECT_EQ(next(fd), (Bytes{0x12, 0x04, 0x33}));
  EXPECT_EQ(next(fd), (Bytes{0x11, 0x10}));  // LED 1 for slot 0

  const PollState s = until([](const PollState& p) { return p.remotes[0].connected; });
  EXPECT_TRUE(s.remotes[0].known);
  EXPECT_FALSE(s.remotes[1].known || s.remotes[1].connected);
  EXPECT_EQ(s.remotes[0].battery, -1);
  EXPECT_TRUE(s.searching);
  EXPECT_EQ(s.status, kStatusSearching);
}

// A remote that the system refuses to open is told as such while it is
// refused; one that fails otherwise, or opens, is not.
TEST_F(WiiTransportThreads, ARemoteRefusedAccessIsToldUntilAPassOpensIt) {
  const std::size_t r = add("00:19:1d:00:00:01");
  set(r, &FakeRemotes::Entry::opens, false);
  set(r, &FakeRemotes::Entry::denied, true);
  start(true);
  EXPECT_TRUE(until([](const PollState& p) { return p.noPermission; }, true).searching);
  set(r, &FakeRemotes::Entry::denied, false);
  until([](const PollState& p) { return !p.noPermission; }, true);
  set(r, &FakeRemotes::Entry::denied, true);
  until([](const PollState& p) { return p.noPermission; }, true);
  set(r, &FakeRemotes::Entry::opens, true);
  opened(r);
  until([](const PollState& p) { return !p.noPermission; }, true);
}

TEST_F(WiiTransportThreads, TheMotorBitRidesInEveryReportAndTheStatusIsAskedEvery10s) {
  const int fd = oneRemoteToItsFirstWrite();
  until([](const PollState& p) { return p.remotes[0].connected; });  // in its slot
  backend->SetRumble(0, true);
  backend->SetRumble(4, true);   // no slot
  backend->SetRumble(-1, true);  // no slot
  for (std::size_t i = 1; i < kIrSetup.size(); ++i) {
    pause60();
    EXPECT_EQ(next(fd), registerWrite(i, true)) << i;
  }
  pause60();
  EXPECT_EQ(next(fd), (Bytes{0x12, 0x05, 0x33}));
  EXPECT_EQ(next(fd), (Bytes{0x11, 0x11}));
  EXPECT_EQ(next(fd), (Bytes{0x10, 0x01}));
  backend->SetRumble(0, false);
  EXPECT_EQ(next(fd), (Bytes{0x10, 0x00}));
  backend->SetRumble(0, true);
  EXPECT_EQ(next(fd), (Bytes{0x10, 0x01}));

  // Input every 4 s keeps the remote; the status request comes after 10 s.
  clock->advance(4s);
  keepAlive(fd, 96);
  clock->advance(4s);
  keepAlive(fd, 191);
  clock->advance(1999ms);
  EXPECT_TRUE(quiet(fd));
  clock->advance(2ms);
  EXPECT_EQ(next(fd), (Bytes{0x15, 0x01}));

  // Going away, the remote is told to stop the motor and switch its LEDs off.
  backend.reset();
  EXPECT_EQ(next(fd), (Bytes{0x10, 0x00}));
  EXPECT_EQ(next(fd), (Bytes{0x11, 0x00}));
  EXPECT_EQ(next(fd), std::nullopt);
}

TEST_F(WiiTransportThreads, SilenceClearsTheAimAndALostRemoteComesBackToItsSlot) {
  const std::size_t a = add("00:19:1d:00:00:0a");
  start();
  const int fd = opened(a);
  setUp(fd, 0);
  // A held, two dots far apart.
  play(fd, {0x33, 0x00, 0x08, 0x80, 0x80, 0x80, 0x38, 0x80, 0x13, 0xC8, 0x80, 0x23, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF, 0xFF});
  PollState s = until([](const PollState& p) { return p.remotes[0].irValid; });
  EXPECT_EQ(s.remotes[0].buttons, kA);
  EXPECT_EQ(s.remotes[0].pressed, kA);
  EXPECT_EQ(s.remotes[0].dots, 2);
  EXPECT_EQ(backend->Poll().remotes[0].pressed, 0);  // handed out once

  clock->advance(299ms);
  std::this_thread::sleep_for(30ms);
  s = backend->Poll();
  EXPECT_TRUE(s.remotes[0].irValid);
  EXPECT_EQ(s.remotes[0].buttons, kA);
  clock->advance(2ms);
  s = until([](const PollState& p) { return !p.remotes[0].irValid; });
  EXPECT_EQ(s.remotes[0].buttons, 0);
  EXPECT_TRUE(s.remotes[0].connected);

  // Five seconds without input close it; the slot keeps its remote.
  set(a, &FakeRemotes::Entry::listed, false);
  clock->advance(4698ms);
  EXPECT_TRUE(quiet(fd));
  clock->advance(2ms);
  EXPECT_EQ(next(fd), (Bytes{0x11, 0x00}));
  EXPECT_EQ(next(fd), std::nullopt);
  s = until([](const PollState& p) { return !p.remotes[0].connected; });
  EXPECT_TRUE(s.remotes[0].known);

  // Listed again after a new remote, a Wii Remote Plus: each finds a slot,
  // the old one its own.
  const std::size_t b = add("00:19:1d:00:00:0b", 0x0330);
  {
    std::lock_guard<std::mutex> hold(remotes->mutex);
    std::swap(remotes->entries[a], remotes->entries[b]);
    remotes->entries[b].listed = true;
  }
  const int again = opened(b, 2), other = opened(a);
  setUp(again, 0);
  setUp(other, 1);
  s = until([](const PollState& p) { return p.remotes[0].connected && p.remotes[1].connected; });
  EXPECT_FALSE(s.remotes[2].known);
}

TEST_F(WiiTransportThreads, AScanSearchesFor20sAndContinuousAlways) {
  backend = CreateBackend(std::make_unique<FakeBus>(remotes), clock);
  EXPECT_EQ(backend->Poll().status, kStatusFresh);
  until([](const PollState& p) { return p.status == kStatusOff; }, true);
  EXPECT_EQ(lists(), 0);

  backend->Enable(true, false);
  until([](const PollState& p) { return p.status == kStatusIdle && !p.searching; }, true);
  EXPECT_EQ(lists(), 0);

  // A device that will not open is tried again on every pass; others than
  // remotes are never opened.
  const std::size_t r = add("00:19:1d:00:00:01");
  set(r, &FakeRemotes::Entry::opens, false);
  {
    std::lock_guard<std::mutex> hold(remotes->mutex);
    FakeRemotes::Entry pad;
    pad.info = {"/dev/hidraw9", 0x057E, 0x0337, "a game pad adapter"};
    remotes->entries.push_back(pad);
  }
  backend->Scan();
  until([](const PollState& p) { return p.searching && p.status == kStatusSearching; });
  run(19s);
  EXPECT_GT(lists(), 5);
  until([](const PollState& p) { return !p.searching && p.status == kStatusIdle; }, true);
  std::this_thread::sleep_for(30ms);
  const int searched = lists();
  EXPECT_EQ(openAttempts(), searched);
  run(3s);
  EXPECT_EQ(lists(), searched);

  set(r, &FakeRemotes::Entry::opens, true);
  backend->Enable(true, true);
  setUp(opened(r), 0);
  run(25s);
  const PollState s = backend->Poll();
  EXPECT_TRUE(s.searching);
  EXPECT_EQ(s.status, kStatusSearching);
  EXPECT_GT(lists(), searched + 5);
}

TEST_F(WiiTransportThreads, DisablingClosesTheRemotesAndForgetsThem) {
  add("00:19:1d:00:00:01");
  start();
  const int fd = opened(0);
  setUp(fd, 0);
  until([](const PollState& p) { return p.remotes[0].connected; });
  backend->Enable(false, false);
  EXPECT_EQ(next(fd), (Bytes{0x11, 0x00}));
  EXPECT_EQ(next(fd), std::nullopt);
  const PollState s = until([](const PollState& p) { return p.status == kStatusOff; });
  for (const Remote& r : s.remotes) EXPECT_FALSE(r.known || r.connected);
  EXPECT_FALSE(s.searching);
}

TEST_F(WiiTransportThreads, ReportsTheDecoderRefusesBringTheSetUpAgain) {
  add("00:19:1d:00:00:01");
  start();
  const int fd = opened(0);
  setUp(fd, 0);
  // Refused reports for a while: the set-up again, and then not again
  // within a second.
  int steps = 0;
  const auto refusedUntilSetUp = [&] {
    for (steps = 0; steps < 100; ++steps) {
      play(fd, {0x3D, 0, 0, 0});
      if (auto b = next(fd, 5)) return *b;
      clock->advance(20ms);
    }
    return Bytes{};
  };
  EXPECT_EQ(refusedUntilSetUp(), (Bytes{0x13, 0x04}));
  EXPECT_GE(steps, 5);  // 100 ms of them
  EXPECT_EQ(next(fd), (Bytes{0x1A, 0x04}));
  for (std::size_t i = 0; i < kIrSetup.size(); ++i) EXPECT_EQ(nextAfterPauses(fd), registerWrite(i, false)) << i;
  EXPECT_EQ(nextAfterPauses(fd), (Bytes{0x12, 0x04, 0x33}));
  EXPECT_EQ(refusedUntilSetUp(), (Bytes{0x13, 0x04}));
  EXPECT_GE(steps, 35);  // a second after the last one began
}

TEST_F(WiiTransportThreads, DestroyingTheTransportJoinsAReaderInItsSetUp) {
  const int fd = oneRemoteToItsFirstWrite();
  backend.reset();  // the reader sleeps on a clock that no longer moves
  EXPECT_EQ(next(fd), std::nullopt);  // closed without a word: the set-up never ended
}

}  // namespace
}  // namespace vesk::game::wii
