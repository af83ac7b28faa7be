/*
 * Connects the bot code to the rest of the program. installCpuPlayer puts factories into the
 * parts, from which the --bot player, the CPU teammates and the watchdog are made, and fills
 * autofire's services with functions that read the runtime's modes. The classes made are thin
 * adapters, each owning its Bot or Watchdog and forwarding to it. The --bot player also publishes
 * its bot in the shared wiring for as long as it lives, and botRunning reads that pointer.
 */
#include "src/game_screen/cpu_player_wiring.h"

#include <algorithm>
#include <memory>

#include "game/bot/bot.h"
#include "game/bot/watchdog.h"
#include "game/modes/survival.h"
#include "game/modes/weapons.h"
#include "game/mods/aim_points.h"
#include "game/runtime/runtime.h"
#include "game/session/autofire.h"

namespace vesk {
namespace {

// The --bot player: the CPU plays player 1, and player 2 too with two
// players, with the --bot-skill values for the first seats.
class BotPlayer final : public CpuPlayer {
 public:
  BotPlayer(CpuPlayerWiring& wiring, long long seed, int players, const std::vector<double>& skills)
      : wiring_(wiring), bot_(static_cast<std::uint64_t>(seed), players) {
    // At most four skills are used. A shorter list leaves the remaining personas as the bot's
    // constructor set them, and an empty one changes none.
    for (std::size_t i = 0; i < std::min<std::size_t>(skills.size(), 4); ++i)
      bot_.setSkill(static_cast<int>(i), static_cast<float>(skills[i]));
    wiring_.current = &bot_;
  }
  ~BotPlayer() override {
    // Clears the pointer only if it is still this bot's. If a newer player was made before this
    // one is destroyed, the newer one's registration survives.
    if (wiring_.current == &bot_) wiring_.current = nullptr;
  }
  // Copying is ruled out because the wiring holds the address of this object's own bot_ member; a
  // copy would not be registered, yet would share the wiring.
  BotPlayer(const BotPlayer&) = delete;
  BotPlayer& operator=(const BotPlayer&) = delete;

  Skills skills() const override {
    // Reports the first two personas only: skill, reaction, gap and continue chance of player 1,
    // then skill and continue chance of player 2. The order must match the fields of Skills.
    const auto& p = bot_.persona;
    return {p[0].skill, p[0].reaction, p[0].gap, p[0].continueChance, p[1].skill, p[1].continueChance};
  }
  void frame(game::Runtime& rt, std::uint64_t f) override { bot_.frame(rt, f); }
  void restarted() override { bot_.restarted(); }
  Counters counters() const override {
    return {bot_.joins, bot_.continues, bot_.retirements, bot_.dropIns, bot_.shots, bot_.reloads};
  }

 private:
  CpuPlayerWiring& wiring_;
  game::Bot bot_;
};

// The CPU teammates of one game: seeded by their seats and levels alone.
class BotTeam final : public CpuTeam {
 public:
  // The seed comes from the mask and the levels, with no clock or outside random source in it, so
  // the same team gets the same seed in each game.
  BotTeam(std::uint32_t mask, const std::array<int, 4>& levels, float halfWidth)
      : bot_(game::Bot::teamSeed(static_cast<std::uint8_t>(mask), levels), 2) {
    bot_.teammates(static_cast<std::uint8_t>(mask), levels);
    bot_.halfWidth = halfWidth;
  }
  bool seatInput(game::Runtime& rt, int seat, std::uint64_t f, game::Runtime::GunInput& gun) override {
    return bot_.seatInput(rt, seat, f, gun);
  }
  void setHalfWidth(float halfWidth) override { bot_.halfWidth = halfWidth; }
  void frame(game::Runtime& rt, std::uint64_t f) override { bot_.frame(rt, f); }
  std::uint32_t seatMask() const override { return bot_.teamMask; }
  bool aimPoint(int seat, float& x, float& y) const override {
    // Seats outside 0 to 3 are refused before the shift and the array index use them. With a team
    // mask of 2 (binary 10) seat 1 passes and seat 0 does not; on false, x and y are left as they
    // were.
    if (seat < 0 || seat > 3 || ((bot_.teamMask >> seat) & 1u) == 0) return false;
    const game::Bot::Point& sight = bot_.seat[static_cast<std::size_t>(seat)].sight;
    x = sight.x;
    y = sight.y;
    return true;
  }
  Tallies tallies() const override {
    const game::Bot& b = bot_;
    // Filled by position, so the order here has to stay that of the fields in Tallies.
    return {b.cpu_boss_shots, b.weak_aimed, b.weak,     b.held_for_hostage, b.cpu_shots_on_hostage,
            b.cpu_near_hostage, b.held_captor, b.held_hidden, b.kills, b.appeared, b.bossHits, b.bossDamage};
  }
  void printAudit(game::Runtime& rt) const override { bot_.printAudit(rt); }

 private:
  game::Bot bot_;
};

// The watchdog of a CPU player's run.
class BotWatchdog final : public RunWatchdog {
 public:
  void check(game::Runtime& rt) override { dog_.check(rt); }
  // A fresh watchdog replaces the old one, which drops the reason, its frame and the maxima
  // together.
  void reset() override { dog_ = game::Watchdog{}; }
  std::string problem() const override { return dog_.reason; }
  std::uint64_t problemFrame() const override { return dog_.reasonFrame; }
  Maxima maxima() const override {
    return {static_cast<std::size_t>(dog_.maxTasks), static_cast<std::size_t>(dog_.maxShootable),
            static_cast<std::size_t>(dog_.maxDraw)};
  }

 private:
  game::Watchdog dog_;
};

// Survival's states: the break between rounds, when the shop is open.
constexpr int kSurvivalBreak = 2;

// What autofire asks of the extra modes: survival and its shop, the sign of
// the ware the test buyer picks, the seat's automatic weapon and the
// weapons feature's pick-ups.
void bindAutofireModes(game::AutofireServices& af) {
  af.survival = [](game::Runtime& rt) { return rt.survival.state != 0 && rt.survival.arena >= 0; };
  af.survivalShop = [](game::Runtime& rt) {
    // The shop counts as open only while break frames remain, not for the whole break state.
    return rt.survival.state == kSurvivalBreak && rt.survival.breakFrames > 0;
  };
  af.buySign = [](game::Runtime& rt, int seat, float& x, float& y) {
    // An item of -1 stands for nothing to buy, and is also used for a seat out of range, so the
    // one check below covers both before the sign table is indexed.
    const int item = seat >= 0 && seat < 4 ? rt.survival.testBuy(rt, seat) : -1;
    if (item < 0 || item >= static_cast<int>(game::SurvivalMode::kSigns.size())) return false;
    const game::SurvivalMode::Sign& sign =
        game::SurvivalMode::kSigns[static_cast<std::size_t>(item)];
    x = sign.x;
    y = sign.y;
    return true;
  };
  af.automatic = [](game::Runtime& rt, int seat) {
    if (seat < 0 || seat >= 4) return false;
    const int weapon = rt.weapons.seats[static_cast<std::size_t>(seat)].current;
    // The weapon number is checked before its definition is looked up; a weapon counts as
    // automatic when its fire period is above 0.
    return weapon >= 0 && weapon < game::kWeaponCount && game::Weapons::def(weapon).firePeriod > 0;
  };
  af.pickups = [](game::Runtime& rt) {
    // Outside the Drops mode the count is 0, even if the list of pick-ups still holds entries.
    return rt.weapons.mode == game::Weapons::Mode::Drops
               ? static_cast<int>(rt.weapons.pickups.size())
               : 0;
  };
  af.pickupScreen = [](game::Runtime& rt, int index, float& x, float& y) {
    return rt.weapons.pickupScreen(rt, index, x, y);
  };
}

}  // namespace

// The lambdas for the bot and for botRunning capture wiring by reference, so it must outlive the
// parts and any player made from them.
void installCpuPlayer(CpuPlayerWiring& wiring, GameParts& parts) {
  parts.session.bot = [&wiring](long long seed, int players, const std::vector<double>& skills) {
    return std::unique_ptr<CpuPlayer>(std::make_unique<BotPlayer>(wiring, seed, players, skills));
  };
  parts.start.boot.team = [](std::uint32_t mask, const std::array<int, 4>& levels, float halfWidth) {
    return std::unique_ptr<CpuTeam>(std::make_unique<BotTeam>(mask, levels, halfWidth));
  };
  parts.session.watchdog = [] { return std::unique_ptr<RunWatchdog>(std::make_unique<BotWatchdog>()); };
  parts.session.crashHandler = [](const std::uint64_t& frames) {
    // The cast below reads the counter through another integer type, which needs both to have the
    // same size; the build stops if they do not.
    static_assert(sizeof(std::uint64_t) == sizeof(unsigned long long));
    game::installCrashHandler(reinterpret_cast<const unsigned long long*>(&frames));
  };
  parts.loop.game.botRunning = [&wiring] { return wiring.current != nullptr; };
  game::autofireServices().aimPoint = [](game::Runtime& rt, std::uint32_t object, int shot, float& x, float& y,
                                         float halfW) {
    return game::aimPoint(rt, object, static_cast<std::uint32_t>(shot), x, y, halfW);
  };
  bindAutofireModes(game::autofireServices());
}

}  // namespace vesk
