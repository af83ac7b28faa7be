#pragma once

// A lossy link between sessions of one process: a relay of two loopback
// sockets that drops datagrams at a seeded rate, holds each one back by a
// delay with jitter of its own (so that they reorder) and drops chosen ones
// on purpose, all on the tests' clock. The joiner sends to the front; the
// host sees the joiner at the back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/udp_socket.h"
#include "tests/net/session_fixture.h"

namespace vesk::net::test {

struct LinkShape {
  const char* name;
  int lossPercent = 0;
  int delayMs = 0, jitterMs = 0;
};

class LossyRelay {
 public:
  // Sees every datagram that comes in, with its direction; true drops it.
  using Rule = std::function<bool(bool towardsHost, const Bytes& datagram)>;

  LossyRelay(const Address& host, const LinkShape& shape, uint64_t seed)
      : host_(host), shape_(shape), rng_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    std::string error;
    EXPECT_TRUE(front_.open({kLoopback, 0}, error)) << error;
    EXPECT_TRUE(back_.open({kLoopback, 0}, error)) << error;
  }

  Address front() const { return front_.local(); }

  // Takes in what both ends sent by nowNs: the rule sees each datagram as
  // its sender left it.
  void take(int64_t nowNs) {
    take(front_, true, nowNs);
    take(back_, false, nowNs);
  }

  // Passes on what is due at nowNs, in the order it falls due.
  void deliver(int64_t nowNs) {
    std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.due < b.due; });
    size_t n = 0;
    for (; n < held_.size() && held_[n].due <= nowNs; ++n) {
      const Held& h = held_[n];
      if (h.towardsHost) back_.send(host_, h.bytes.data(), h.bytes.size());
      else front_.send(joiner_, h.bytes.data(), h.bytes.size());
    }
    held_.erase(held_.begin(), held_.begin() + long(n));
  }

  Rule drop;
  // Datagrams by direction (0 towards the joiner, 1 towards the host) and
  // kind: all that came in, and those dropped on purpose.
  std::array<std::array<int, 256>, 2> carried{}, dropped{};

 private:
  struct Held {
    int64_t due;
    bool towardsHost;
    Bytes bytes;
  };

  uint64_t next() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return rng_;
  }

  void take(UdpSocket& socket, bool towardsHost, int64_t nowNs) {
    uint8_t buffer[2048];
    Address from;
    for (;;) {
      const int n = socket.recv(buffer, sizeof buffer, from, 0);
      if (n < 0) return;
      if (towardsHost) joiner_ = from;  // a joiner that starts again is followed
      else if (!(from == host_)) continue;
      Bytes bytes(buffer, buffer + n);
      const uint8_t kind = n > 4 ? bytes[4] : 0;
      ++carried[towardsHost][kind];
      if (drop && drop(towardsHost, bytes)) {
        ++dropped[towardsHost][kind];
        continue;
      }
      if (int(next() % 100) < shape_.lossPercent) continue;
      const int64_t jitter =
          shape_.jitterMs ? int64_t(next() % uint64_t(2 * shape_.jitterMs + 1)) - shape_.jitterMs : 0;
      held_.push_back({nowNs + (shape_.delayMs + jitter) * 1'000'000, towardsHost, std::move(bytes)});
    }
  }

  UdpSocket front_, back_;
  Address host_, joiner_;
  LinkShape shape_;
  uint64_t rng_;
  std::vector<Held> held_;
};

// Drops the nth datagram of a kind going one way, and nothing else.
inline LossyRelay::Rule dropNth(bool towardsHost, uint8_t kind, int nth = 1) {
  auto seen = std::make_shared<int>(0);
  return [=](bool way, const Bytes& d) {
    return way == towardsHost && d.size() > 4 && d[4] == kind && ++*seen == nth;
  };
}

}  // namespace vesk::net::test
