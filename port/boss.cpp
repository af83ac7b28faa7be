// What the bosses share: the typing mode's hold of their attacks.
#include "port/game.h"

namespace vesk::port {

std::atomic<bool (*)(std::uint32_t)> gBossHold{nullptr};

}  // namespace vesk::port
