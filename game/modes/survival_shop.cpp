// Survival's seats, points and shop: the per-seat upkeep of every play
// frame, the scoring of hits and kills, and the nine wares bought between
// rounds by shooting their signs.
#include <algorithm>
#include <string>

#include "game/modes/survival.h"
#include "game/modes/weapon_defs.h"
#include "game/modes/weapons.h"
#include "game/modes/weapons_game.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using U = SurvivalMode::U;
using I = SurvivalMode::I;
using port::A;

constexpr I kPlaying = 5;
constexpr U kPickupTaken = 0xA01351;
// Indices into kSigns and into a seat's buys, so they must follow the order of that table.
constexpr int kAmmo = 0, kSmg = 1, kLife = 2, kQuickReload = 3, kBigMag = 4;
// Limit for buying lives: canBuy refuses a life to a seat that already has five.
constexpr int kMostLives = 5;
// The weapons survival sells, and the handgun's number.
constexpr int kFirstBought = 1, kLastBought = 5;

// The player record of a seat: score +0x08, lives +0x0C, start lives +0x10.
constexpr U kScore = 0x08, kLives = 0x0C, kStartLives = 0x10;

int seatCount(const Runtime& rt) { return rt.coop4 != 0 ? 4 : 2; }

// The sign rows' y ranges (middle, top, bottom) and the items by row and
// column (x -135, 0, 135).
struct SignRow {
  // Both ends count as inside. Each range runs from 36 below to 33 above the y its signs have in
  // kSigns, such as -18 to 51 around 18, so moving a sign means changing both tables.
  float low, high;
  std::array<int, 3> items;
};
constexpr SignRow kSignRows[] = {{-18, 51, {7, 8, 0}}, {54, 123, {1, 5, 6}}, {-90, -21, {2, 3, 4}}};
constexpr float kColumns[] = {-135, 0, 135};
// Half the width of a column: the three columns cover -190 to -80, -55 to 55 and 80 to 190, and
// the strips between them belong to no sign.
constexpr float kColumnReach = 55;

}  // namespace

// An item's number is its position here, and the constants above, kSignRows, the buys counters and
// testBuy all use that number, so the order must not change alone. A weapon of -1 marks a ware
// that is no weapon and costs the price given here; for the others the price is 0 because price()
// takes it from the weapon's definition.
const std::array<SurvivalMode::Sign, 9> SurvivalMode::kSigns = {{
    {"AMMO", 500, 135, 18, -1, 949, 2.15f, 0},
    {"SMG", 0, -135, 90, 1, 0xF1000719, 1.08f, -5.9f},
    {"LIFE", 1500, -135, -54, -1, 786, 1.5f, -1.0f},
    {"QUICK RELOAD", 2000, 0, -54, -1, 949, 2.15f, 0},
    {"BIG MAG", 2500, 135, -54, -1, 0xF1000719, 1.08f, -5.9f},
    {"RIFLE", 0, 0, 90, 2, 0xF1000719, 1.15f, -6.3f},
    {"DOUBLE PISTOLS", 0, 135, 90, 3, 0xF1000719, 1.08f, -5.9f},
    {"SHOTGUN", 0, -135, 18, 4, 0xF1000719, 1.2f, -6.6f},
    {"MAGICIAN'S HAND", 0, 0, 18, 5, 7276, 1.0f, 0},
}};

I SurvivalMode::startLives(const Runtime& rt) { return std::min<I>(rt.mem.u8(A::kStartLives), 3); }

// An item out of range costs 0, and canBuy treats a cost of 0 or less as not for sale. A weapon
// whose price is set to 0 in weapons.ini therefore cannot be bought, rather than being free.
I SurvivalMode::price(int item) {
  if (item < 0 || item > 8) return 0;
  const Sign& sign = kSigns[static_cast<std::size_t>(item)];
  return sign.weapon < 0 ? sign.price : Weapons::def(sign.weapon).price;
}

// Finds the row by y, then the column by x. The point (100, 20) lies in the middle row and in the
// right column, 80 to 190, which gives item 0; (60, 20) falls between two columns and gives -1.
int SurvivalMode::signAt(float x, float y) {
  for (const SignRow& row : kSignRows) {
    if (y < row.low || y > row.high) continue;
    for (std::size_t c = 0; c < 3; ++c)
      if (x >= kColumns[c] - kColumnReach && x <= kColumns[c] + kColumnReach) return row.items[c];
  }
  return -1;
}

// The name a ware is shown and logged by: its weapon's, or the sign's own.
std::string SurvivalMode::itemName(int item) {
  // The item must be 0 to 8, as there is no range check here; buy and gunInput ask only after
  // canBuy or signAt has settled that.
  const Sign& sign = kSigns[static_cast<std::size_t>(item)];
  return sign.weapon < 0 ? std::string(sign.name) : Weapons::def(sign.weapon).name;
}

// Decides without changing anything, so buy, gunInput and testBuy can all rest on the same rules.
// Item and seat are checked before they index an array. Wares are sold only in state 2, after the
// arena has started and at least one round has been reached.
bool SurvivalMode::canBuy(const Runtime& rt, int seat, int item) const {
  if (item < 0 || item > 8 || state != 2 || !arenaStarted || round <= 0 || seat < 0 || seat > 3) return false;
  const U r = rt.seat_record(seat);
  if (rt.mem.s32(r) != kPlaying) return false;
  const I cost = price(item);
  if (cost <= 0 || perSeat[static_cast<std::size_t>(seat)].points < cost) return false;
  const Weapons::Seat& w = rt.weapons.seats[static_cast<std::size_t>(seat)];
  const int weapon = kSigns[static_cast<std::size_t>(item)].weapon;
  // A weapon is sold once: while the seat owns it, only the ammo ware adds to its reserve.
  if (weapon >= 0) return !w.owned[static_cast<std::size_t>(weapon)];
  switch (item) {
    case kAmmo:
      // Ammo is for sale only if it would do something: at least one owned weapon from 1 to 5 must
      // have less than its full reserve.
      for (int v = kFirstBought; v <= kLastBought; ++v)
        if (w.owned[static_cast<std::size_t>(v)] && w.reserve[static_cast<std::size_t>(v)] < rt.weapons.reserveFull(seat, v))
          return true;
      return false;
    case kLife: return rt.mem.s32(r + kLives) < kMostLives;
    case kQuickReload: return !w.quickReload;
    case kBigMag: return !w.bigMagazine;
    default: return false;
  }
}

// Asks canBuy again before touching anything, so a refusal leaves the points and the seat as they
// were. After that no step can refuse, and the cost is taken first.
bool SurvivalMode::buy(Runtime& rt, int seat, int item) {
  if (!canBuy(rt, seat, item)) return false;
  Seat& s = perSeat[static_cast<std::size_t>(seat)];
  Weapons& weapons = rt.weapons;
  Weapons::Seat& w = weapons.seats[static_cast<std::size_t>(seat)];
  const U r = rt.seat_record(seat);
  const I cost = price(item);
  s.points -= cost;
  s.spent += cost;
  // These counts feed the summary, and testBuy reads them to see whether its goal has been bought.
  s.buys[static_cast<std::size_t>(item)] += 1;
  const int weapon = kSigns[static_cast<std::size_t>(item)].weapon;
  if (weapon >= 0) {
    weapons.give(rt, seat, weapon);
    weapons.select(rt, seat, weapon);
  } else if (item == kAmmo) {
    for (int v = kFirstBought; v <= kLastBought; ++v)
      if (w.owned[static_cast<std::size_t>(v)]) weapons.refill(rt, seat, v);
  } else if (item == kLife) {
    rt.mem.set32(r + kLives, rt.mem.u32(r + kLives) + 1);
  } else if (item == kQuickReload) {
    w.quickReload = true;
  } else if (item == kBigMag) {
    // The flag is set before the sizes are asked for, so that they are read with the upgrade in
    // force. The gun in hand is then filled at once.
    w.bigMagazine = true;
    const int full = weapons.magazine(seat, w.current);
    weapon_game::setMagazine(rt, seat, full);
    weapon_game::setGun(rt, seat, full);
    // Raises the reserves of the owned weapons to their full amount; the max keeps a reserve that
    // is already higher.
    for (int v = kFirstBought; v <= kLastBought; ++v)
      if (w.owned[static_cast<std::size_t>(v)])
        w.reserve[static_cast<std::size_t>(v)] =
            std::max(w.reserve[static_cast<std::size_t>(v)], weapons.reserveFull(seat, v));
  }
  const std::string name = itemName(item);
  // The tone is found by adding the seat to Seat1, so the seats' tones must stay consecutive in
  // the enum.
  say(lang::fmt("{p}P BOUGHT {what}", {{"p", std::to_string(seat + 1)}, {"what", lang::tr(name)}}), 90,
      static_cast<Tone>(static_cast<I>(Tone::Seat1) + seat));
  rt.sound_cue(kPickupTaken);
  if (rt.logLine)
    rt.logLine(std::string("survival: ")
                   .append(std::to_string(seat + 1))
                   .append("P bought ")
                   .append(name)
                   .append(" (")
                   .append(std::to_string(s.points))
                   .append(" left) at frame ")
                   .append(std::to_string(rt.frameNumber)));
  return true;
}

// Turns a shot at a sign into a purchase. Shots that miss the signs, or come outside the break,
// keep their flag and pass on unchanged.
void SurvivalMode::gunInput(Runtime& rt, int seat, std::uint8_t& shot, std::uint8_t onScreen, std::uint8_t, float x,
                            float y) {
  if (!arenaStarted || seat < 0 || seat >= 4 || state != 2 || round <= 0 || !onScreen || !shot) return;
  if (rt.mem.s32(rt.seat_record(seat)) != kPlaying) return;
  const int item = signAt(x, y);
  if (item < 0) return;
  // Cleared before the purchase is tried, so a shot at a sign is used up even when nothing is
  // sold.
  shot = 0;
  if (buy(rt, seat, item)) return;
  const std::string what = lang::tr(itemName(item));
  const std::string p = std::to_string(seat + 1);
  // Tells a lack of points from the other refusals, such as a weapon already owned or a full
  // reserve.
  const bool poor = perSeat[static_cast<std::size_t>(seat)].points < price(item);
  say(lang::fmt(poor ? "{p}P {what} NOT ENOUGH POINTS" : "{p}P {what} NOT NOW", {{"p", p}, {"what", what}}), 60,
      Tone::Alert);
}

// Scores one report of hits on a target. Each seat in hitMask gets 10, and a killer from 0 to 3
// gets 50 more, or 100 if its bit is set in headMask; a seat that hits and kills with a head shot
// thus earns 110. Any other killer value means no kill.
void SurvivalMode::hits(Runtime& rt, U task, U hitMask, I killer, U headMask) {
  if (!arenaStarted || state == 4) return;
  // Remembers the frame of a target's first hit, so that a kill can add the frames since then to
  // the totals of the killer's current weapon, from which summary works out the mean.
  auto first = std::find_if(firstHits.begin(), firstHits.end(), [&](const FirstHit& h) { return h.task == task; });
  if (first == firstHits.end()) {
    firstHits.push_back({task, rt.frameNumber});
    first = firstHits.end() - 1;
  }
  const bool kill = killer >= 0 && killer <= 3;
  if (kill) {
    const auto w = static_cast<std::size_t>(std::clamp(rt.weapons.seats[static_cast<std::size_t>(killer)].current, 0, 7));
    killFrames[w] += rt.frameNumber - first->frame;
    weaponKills[w] += 1;
    firstHits.erase(first);
  }
  // Targets that are never reported killed would pile up here. New entries go to the back, so this
  // drops the 128 oldest once there are more than 256.
  if (firstHits.size() > 256) firstHits.erase(firstHits.begin(), firstHits.begin() + 128);
  for (std::size_t s = 0; s < 4; ++s) {
    if ((hitMask >> s & 1) == 0) continue;
    perSeat[s].points += 10;
    perSeat[s].score += 10;
    perSeat[s].hits += 1;
  }
  if (kill) {
    Seat& k = perSeat[static_cast<std::size_t>(killer)];
    const bool head = (headMask >> killer & 1) != 0;
    const I value = head ? 100 : 50;
    k.points += value;
    k.score += value;
    k.kills += 1;
    k.headKills += head ? 1 : 0;
  }
  for (int s = 0; s < seatCount(rt); ++s)
    rt.mem.set32(rt.seat_record(s) + kScore, static_cast<U>(perSeat[static_cast<std::size_t>(s)].score));
}

// Does the upkeep for the seats in play: it limits the starting lives, finishes a return to the
// game, copies the score to the player record, counts lost lives and rebuilds the list of sign
// models.
void SurvivalMode::seats(Runtime& rt) {
  port::Mem& mem = rt.mem;
  Weapons& weapons = rt.weapons;
  bool held = false;
  for (int seat = 0; seat < seatCount(rt); ++seat) {
    const auto i = static_cast<std::size_t>(seat);
    const U r = rt.seat_record(seat);
    Seat& s = perSeat[i];
    Weapons::Seat& w = weapons.seats[i];
    const bool playing = mem.s32(r) == kPlaying;
    if (playing) {
      // Runs once while livesSet holds, on the first frame the seat is playing; repeating it would
      // take away lives bought beyond three.
      if (!s.livesSet) {
        s.livesSet = true;
        const I lives = std::min(mem.s32(r + kLives), 3);
        mem.set32(r + kLives, static_cast<U>(lives));
        mem.set32(r + kStartLives, static_cast<U>(lives));
      }
      if (s.back) {
        s.back = false;
        const int n = weapons.magazine(seat, w.current);
        // A negative savedRounds counts as an empty gun, and a larger count is cut to what the
        // magazine holds. The game's gun and the weapon's own record must get the same number.
        const int b = s.savedRounds < 0 ? 0 : std::min(s.savedRounds, n);
        weapon_game::setGun(rt, seat, b);
        w.loaded[static_cast<std::size_t>(w.current)] = b;
        const U owned = ownedWeapons(rt, seat);
        // Checks the return: starting lives, half the points rounded down to a multiple of ten,
        // and no earlier weapon missing. With 1250 points before, 1250 / 20 * 10 gives 620. One
        // failure keeps reviveOk false from then on.
        const bool ok = mem.s32(r + kLives) == startLives(rt) && s.points == s.pointsAtOut / 20 * 10 &&
                        (s.weaponsAtOut & ~owned) == 0;
        reviveOk = reviveOk && ok;
        if (rt.logLine)
          rt.logLine(std::string("survival: ")
                         .append(std::to_string(seat + 1))
                         .append("P is back at frame ")
                         .append(std::to_string(rt.frameNumber))
                         .append(": lives ")
                         .append(std::to_string(mem.s32(r + kLives)))
                         .append(", points ")
                         .append(std::to_string(s.points))
                         .append(" (half of ")
                         .append(std::to_string(s.pointsAtOut))
                         .append("), weapons ")
                         .append(std::to_string(owned))
                         .append(" (had ")
                         .append(std::to_string(s.weaponsAtOut))
                         .append("), players in game ")
                         .append(std::to_string(mem.s16(A::kPlayersInPlay)))
                         .append(" / ")
                         .append(std::to_string(mem.s16(A::kPlayersPresent)))
                         .append(ok ? ", ok" : ", FAIL"));
      }
    }
    mem.set32(r + kScore, static_cast<U>(s.score));
    const I lives = playing ? mem.s32(r + kLives) : 0;
    // Only a drop counts, and only in state 3; a bought life makes the difference negative and is
    // passed over.
    if (playing && lastLives[i] - lives > 0 && state == 3 && !waves.empty()) waves.back().livesLost += lastLives[i] - lives;
    lastLives[i] = lives;
    for (int v = kFirstBought; v <= kLastBought; ++v) held = held || w.owned[static_cast<std::size_t>(v)];
  }
  weaponsHeld = held;
  // Rebuilt on each call, so the models vanish as soon as the break ends. The SMG's model stands
  // at y 90 + 19 - 5.9 = 103.1.
  weapons.shopItems.clear();
  if (state == 2 && arenaStarted && round > 0)
    for (const Sign& sign : kSigns) weapons.shopItems.push_back({sign.model, sign.x, sign.y + 19 + sign.yOffset, sign.scale});
}

// Picks what an automatic buyer should take next, or -1 to keep its points. It only chooses; the
// purchase is left to the caller.
int SurvivalMode::testBuy(const Runtime& rt, int seat) const {
  struct Buyer {
    bool set = false;
    std::string value;
    int goal = 8;
    bool single = false;
  };
  // The setting is read on the first call and kept for the life of the process. A value that names
  // no other goal aims for item 8.
  static const Buyer buyer = [] {
    Buyer b;
    const char* v = survivalEnv("BUYER");
    if (!v) return b;
    b.set = true;
    b.value = v;
    b.goal = b.value == "rifle" ? 5 : b.value == "dual" ? 6 : b.value == "shotgun" ? 7 : b.value == "smg" ? 1 : 8;
    b.single = b.value != "saver" && b.value != "upgrades";
    return b;
  }();
  const auto can = [&](int item) { return canBuy(rt, seat, item); };
  const Weapons& weapons = rt.weapons;
  const Weapons::Seat& w = weapons.seats[static_cast<std::size_t>(seat)];
  // Low means less than two magazines in reserve: below 60 for a magazine of 30.
  const auto low = [&](int v) {
    return w.owned[static_cast<std::size_t>(v)] && w.reserve[static_cast<std::size_t>(v)] < 2 * weapons.magazine(seat, v);
  };
  if (can(kSmg)) return kSmg;
  // Until the goal has been bought once, the buyer saves for it and returns -1 instead of spending
  // on other wares. With "upgrades", quick reload and then the big magazine come before the goal,
  // and low SMG ammo before both.
  if (buyer.set && perSeat[static_cast<std::size_t>(seat)].buys[static_cast<std::size_t>(buyer.goal)] == 0) {
    if (buyer.value == "upgrades") {
      if (low(kSmg) && can(kAmmo)) return kAmmo;
      if (can(kQuickReload)) return kQuickReload;
      if (!w.quickReload) return -1;
      if (can(kBigMag)) return kBigMag;
      if (!w.bigMagazine) return -1;
    }
    return can(buyer.goal) ? buyer.goal : -1;
  }
  // Past the goal, or without a setting, the order is ammo, a life when two or fewer are left, the
  // upgrades, other weapons, and last a spare life.
  for (int v = kFirstBought; v <= kLastBought; ++v)
    if (low(v) && can(kAmmo)) return kAmmo;
  if (rt.mem.s32(rt.seat_record(seat) + kLives) <= 2 && can(kLife)) return kLife;
  if (can(kQuickReload)) return kQuickReload;
  if (can(kBigMag)) return kBigMag;
  for (int item : {5, 6, 7, 8})
    if ((!buyer.single || item == buyer.goal) && can(item)) return item;
  return can(kLife) ? kLife : -1;
}

}  // namespace vesk::game
