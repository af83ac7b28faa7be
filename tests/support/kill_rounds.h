#pragma once

#include <functional>

namespace vesk::test {

// A save loop killed at random points. Each round forks a child that runs
// save(1), save(2), ... and tells the parent after each; the parent lets a
// random number of saves (0 to 3) pass, waits a random part of one save's
// time more (measured by a first child before the rounds) and kills the
// child with SIGKILL, then runs check(), which looks at what the killed
// loop left. The points come from a generator seeded with seed, so a
// failing round can be run again. False when a child ended by itself.
bool killSavesAtRandom(int rounds, unsigned seed, const std::function<void(unsigned)>& save,
                       const std::function<void()>& check);

}  // namespace vesk::test
