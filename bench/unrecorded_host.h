#pragma once

// A test host whose coprocessor calls are served without being recorded, so
// that a benchmark measures the game and not the recording.
#include "tests/support/game_host.h"

namespace vesk::bench {

template <class Host = test::TestHost>
struct Unrecorded : Host {
  using Host::Host;
  bool copro(std::int32_t fn, const std::uint32_t* args, std::int32_t n, port::Gxu::Out& out) override {
    return port::Game<port::A>::copro(fn, args, n, out);
  }
};

}  // namespace vesk::bench
