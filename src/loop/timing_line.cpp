/*
 * Keeps the totals of the last note and turns the growth since then into rates, so the caller only
 * passes running totals after each present.
 */
#include "src/loop/timing_line.h"

#include "util/printf_text.h"

namespace vesk {

std::optional<std::string> TimingLine::consider(std::uint64_t now, std::uint64_t ticksNow, std::uint64_t rendersNow,
                                                std::uint64_t notOneNow) {
  // The first test must come first: with a clock behind notedAt the unsigned difference would wrap
  // and pass as 5 s.
  if (now < notedAt || now - notedAt < kEvery) return std::nullopt;
  std::optional<std::string> line;
  if (noted) {
    const double s = static_cast<double>(now - notedAt) / 1e9;
    line = util::printfText("timing: %.2f ticks/s, %.1f renders/s, %llu frames not one tick",
                            static_cast<double>(ticksNow - ticks) / s, static_cast<double>(rendersNow - renders) / s,
                            static_cast<unsigned long long>(notOneNow - notOneTick));
  }
  noted = true;
  notedAt = now;
  ticks = ticksNow;
  renders = rendersNow;
  notOneTick = notOneNow;
  return line;
}

}  // namespace vesk
