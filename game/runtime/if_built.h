#pragma once

#include <type_traits>

namespace vesk::game {

// Calls f(host) when the member that f names is built, and says whether it
// was. Routines of subsystems not translated yet are thereby reported as not
// ported instead of breaking the build.
template <class R, class F>
bool callIfBuilt(R& host, F&& f) {
  if constexpr (std::is_invocable_v<F, R&>) {
    f(host);
    return true;
  } else {
    return false;
  }
}

}  // namespace vesk::game

// VESK_IF_BUILT(member(args)) inside a member of the runtime: true after the
// call, false when the member does not exist yet.
#define VESK_IF_BUILT(call) \
  ::vesk::game::callIfBuilt(*this, [&](auto& self) -> decltype(self.call, void()) { self.call; })
