/*
 * Fills the typing mode's hooks with small closures: those that need the CPU player's state share
 * one Bot, while the aim and part hooks call free functions.
 */
#include "game/bot/typing_seam.h"

#include "game/mods/aim_points.h"

namespace vesk::game {

void bindTypingBot(TypingBot& seam, const std::shared_ptr<Bot>& bot) {
  seam.kindOf = [bot](Runtime& rt, std::uint32_t task) { return static_cast<int>(bot->kindOf(rt, task)); };
  // Asked without `aimed`, so an object with no visible aim point scores 0.
  seam.threat = [bot](Runtime& rt, std::uint32_t task, bool& danger, float& x, float& y) {
    return bot->threat(rt, task, danger, x, y);
  };
  seam.trackFrame = [bot](Runtime& rt, std::uint64_t frame) { bot->trackFrame(rt, frame); };
  // Reads what trackFrame recorded, so that has to run first; an untracked task gives 0.
  seam.speed = [bot](std::uint32_t task) {
    const auto it = bot->tracks.find(task);
    return it == bot->tracks.end() ? 0.0f : it->second.approach;
  };
  seam.hostageCovers = [bot](Runtime& rt, std::uint32_t task, float x, float y) {
    return bot->hostageCovers(rt, task, x, y);
  };
  seam.aimPoint = [](Runtime& rt, std::uint32_t task, int selector, float& x, float& y, float margin) {
    return aimPoint(rt, task, static_cast<std::uint32_t>(selector), x, y, margin);
  };
  seam.partAim = [](Runtime& rt, std::uint32_t task, int index, float& x, float& y) {
    return partAim(rt, task, static_cast<std::uint32_t>(index), x, y);
  };
  seam.partHit = [](Runtime& rt, std::uint32_t task, int seat) { return partHit(rt, task, seat); };
}

}  // namespace vesk::game
