// The game-logic class as a whole: construction, the accessors, the hooks the
// core itself gives bodies, and the one instantiation of the class for the
// arcade layout (its vtable and the base bodies of the hook table).
#include "port/game.h"

namespace vesk::port {

namespace {

// PC Mode's characters 7 to 19.
constexpr PmExtra kPmExtra[] = {
    {"Researcher (1)", 17, 6, "r1", 1},
    {"Researcher (2)", 19, 6, "r2", 1},
    {"Researcher (3)", 20, 6, "r3", 1},
    {"Researcher (4)", 21, 6, "r4", 1},
    {"Researcher (5)", 22, 6, "r5", 1},
    {"Researcher (6)", 49, 6, "r6", 1},
    {"Researcher (woman)", 23, 5, "w1", 1},
    {"Researcher (woman, 2)", 25, 5, "w2", 1},
    {"Researcher (woman, 3)", 26, 5, "w3", 1},
    {"Researcher (woman, 4)", 27, 5, "w4", 1},
    {"Dr. Morthane", 60, 6, "morthane", 1},
    {"Dr. Morthane (Dead)", 78, 6, "morthane2", 1},
    {"Tamsel (zombie)", 67, 5, "ztamsel", 0},
};
constexpr int kFirstExtra = 7;

}  // namespace

template <class L>
Game<L>::Game(Mem& m, Gxu& g) : mem(m), gxu(g) {}

// The host lists go in reverse order of declaration: body poses first.
template <class L>
Game<L>::~Game() = default;

template <class L>
typename Game<L>::I Game<L>::text_region() const {
  return fixedTextRegion ? 0 : mem.u8(L::kRegion);
}

template <class L>
void Game<L>::boss_event(I e) {
  if (e == 4) bossEvent4Count += 1;
  if (bossMode == 0) return;
  if (e == 1) bossNextOn = 0;
  bossEvents |= e;
}

template <class L>
const PmExtra* Game<L>::pm_extra(I n) {
  constexpr I count = static_cast<I>(std::size(kPmExtra));
  return n >= kFirstExtra && n < kFirstExtra + count ? &kPmExtra[n - kFirstExtra] : nullptr;
}

template <class L>
typename Game<L>::I Game<L>::pm_rules_char(I n) {
  const PmExtra* e = pm_extra(n);
  return e ? e->rulesChar : n;
}

template <class L>
bool Game<L>::copro(I fn, const U* args, I n, Gxu::Out& out) {
  return gxu.call(fn, args, n, out);
}

template <class L>
bool Game<L>::models_pc_humans() const {
  return models_pc();
}

// The arcade program stops here for good after an error text; the run ends
// with a clear message instead. The host's version leaves the routine.
template <class L>
void Game<L>::debug_halt() {
  throw GameHalt();
}

template class Game<A>;

}  // namespace vesk::port
