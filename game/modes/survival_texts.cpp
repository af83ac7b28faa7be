// The texts of a survival game: the title and status lines that the HUD
// draws over the arena, and the summary of the whole game.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "game/modes/survival.h"
#include "game/modes/survival_arenas.h"
#include "game/modes/weapons.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"

namespace vesk::game {

std::string SurvivalMode::titleLine() const {
  if (state < 2 || round <= 0) return {};
  // The break's title names the coming round. Frames are rounded up to seconds at 60 a second, so
  // 61 frames show 2, and 0 appears only when none are left.
  if (state == 2)
    return lang::fmt("ROUND {n} IN {s}", {{"n", std::to_string(round + 1)}, {"s", std::to_string((breakFrames + 59) / 60)}});
  if (state == 4) return lang::fmt("REACHED ROUND {r}", {{"r", std::to_string(round)}});
  return lang::fmt("ROUND {n}", {{"n", std::to_string(round)}});
}

std::string SurvivalMode::statusLine() const {
  if (state < 2 || round <= 0) return {};
  switch (state) {
    case 2: return arenaStarted ? lang::tr("SHOOT AN ITEM TO BUY") : std::string();
    // Counts both the enemies alive and those of the wave still to come.
    case 3: return lang::fmt("LEFT {k}", {{"k", std::to_string(alive + waveLeft)}});
    case 4: return lang::fmt("POINTS {p}   KILLS {k}", {{"p", std::to_string(finalScore)}, {"k", std::to_string(killed)}});
    default: return {};
  }
}

// Holds the values that titleLine and statusLine are built from, so equal keys mean equal lines as
// long as the language stays the same. Time enters as whole seconds, so the key does not change
// with every frame of a break. A value newly shown in either line must be added here too.
std::array<SurvivalMode::I, 7> SurvivalMode::linesKey() const {
  return {state, round, (breakFrames + 59) / 60, arenaStarted ? 1 : 0, alive + waveLeft, finalScore, killed};
}

namespace {

// Appends a printf-formatted part to a buffer of `room` characters; a part
// that does not fit is cut.
template <class... Args>
void appendCut(std::string& out, std::size_t room, const char* format, Args... args) {
  // One character of the room goes to the terminating zero, so the text never exceeds room - 1.
  // With 500 of 512 used, the next part gets a buffer of 12 and adds at most 11 characters.
  if (out.size() + 1 >= room) return;
  std::vector<char> part(room - out.size());
  std::snprintf(part.data(), part.size(), format, args...);
  out.append(part.data());
}

}  // namespace

// Adds up all the seats and writes one line of name=value parts. The arguments must match the
// format in number, order and type, since the template passes them on to snprintf as they are.
std::string SurvivalMode::summary(const Runtime& rt) const {
  constexpr std::size_t kRoom = 512;
  I score = 0, pts = 0, spent = 0, hitCount = 0, heads = 0;
  std::array<I, 9> buys{};
  for (const Seat& s : perSeat) {
    score += s.score;
    pts += s.points;
    spent += s.spent;
    hitCount += s.hits;
    heads += s.headKills;
    for (std::size_t i = 0; i < buys.size(); ++i) buys[i] += s.buys[i];
  }
  // An arena below 0 means none is chosen, and the key is then written as "-".
  const char* key = arena >= 0 ? survivalArenas()[static_cast<std::size_t>(arena)].key.c_str() : "-";
  std::string out;
  appendCut(out, kRoom,
            "arena=%s round=%d score=%d points=%d spent=%d hits=%d headkills=%d buys=ammo%d,smg%d,life%d,quick%d,"
            "bigmag%d,rifle%d,dual%d,shotgun%d,hand%d spawned=%d cut=%d runners=%d killed=%d alive=%d peak=%d "
            "bodies=%d frame=%llu kept=%s",
            key, round, score, pts, spent, hitCount, heads, buys[0], buys[1], buys[2], buys[3], buys[4], buys[5],
            buys[6], buys[7], buys[8], spawned, cutSpawned, runners, killed, alive, peakAlive, bodies,
            static_cast<unsigned long long>(rt.frameNumber), kept ? "ok" : "FAIL");
  const auto& c = rt.weaponCounts;
  appendCut(out, kRoom, " retired=%d blasts=%d/%d/%d hits=%d stage=%d items=%d blastkills=%d", retired, c.blasts,
            c.struckOne, c.struckTwo, c.objectsStruck, c.stageBolts, c.items, c.kills);
  // This part and the one for seats that went out appear only when their count is above 0, so a
  // reader of the line cannot expect them.
  if (c.doubles > 0) appendCut(out, kRoom, " blastdouble=%d", c.doubles);
  appendCut(out, kRoom, " dogrounds=%d dogs=%d/%d stalled=%d maxammo=%d nextdogs=%d", dogRounds, dogsSpawned,
            dogsKilled, dogsStalled, maxAmmoGiven, nextDogRound);
  if (outCount > 0) appendCut(out, kRoom, " out=%d back=%d revive=%s", outCount, backCount, reviveOk ? "ok" : "FAIL");
  // From here on the text is appended without the limit of kRoom; only the single pieces below are
  // cut, at 47 characters.
  out.append(" ").append(rt.weapons.summary()).append(" ttk");
  for (int w = 0; w <= 5; ++w) {
    const auto i = static_cast<std::size_t>(w);
    // Mean frames from first hit to kill, with 0 for a weapon without kills so that nothing is
    // divided by zero. Three kills over 90 frames give "3/30".
    const double mean = weaponKills[i] > 0 ? static_cast<double>(killFrames[i]) / weaponKills[i] : 0.0;
    std::string piece;
    appendCut(piece, 48, "%s%s=%d/%.0f", w == 0 ? "=" : ",", Weapons::def(w).id.c_str(), weaponKills[i], mean);
    out.append(piece);
  }
  return out;
}

}  // namespace vesk::game
