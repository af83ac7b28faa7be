/*
 * Keeps each seat's inventory: it works out ammunition, gives, refills and switches weapons,
 * grants upgrades, and hashes or prints the state. begin() loads the definitions, starts a fresh
 * set and switches the runtime over; end() undoes the runtime's part. The live count of the weapon
 * in hand is in the player record, so give(), refill() and select() write it through setGun(),
 * while other weapons change in Seat::loaded alone. Reserves, refills and the game's reload size
 * all build on magazine().
 */
#include "game/modes/weapons.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/modes/weapons_game.h"

namespace vesk::game {

using namespace weapon_game;

namespace {

// The unsigned cast turns -1 into 4294967295, so one comparison rejects negative and too large
// numbers alike.
bool inRange(int weapon) { return static_cast<unsigned>(weapon) < static_cast<unsigned>(kWeaponCount); }
std::size_t at(int i) { return static_cast<std::size_t>(i & 3); }

// 64-bit FNV-1a over little-endian bytes.
struct Fnv {
  std::uint64_t h = 0xCBF29CE484222325ull;
  // Shifting takes the lowest byte first whatever the host's byte order, so equal state hashes
  // equally on different machines.
  void bytes(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 0x100000001B3ull;
    }
  }
  void u32(std::uint32_t v) { bytes(v, 4); }
  void u64(std::uint64_t v) { bytes(v, 8); }
  void f32(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    u32(v);
  }
};

}  // namespace

const WeaponDef& Weapons::def(int weapon) { return weaponDefs()[static_cast<std::size_t>(weapon)]; }

// The upgrade rounds down and the cap comes last: 15 becomes 22; 70 becomes 105, then 99, the most
// setGun() stores.
int Weapons::magazine(int seat, int weapon) const {
  int m = def(weapon).magazine;
  if (seats[at(seat)].bigMagazine) m = m * 3 / 2;
  return std::min(m, 99);
}

// A negative reserveMagazines means an unlimited reserve, kept as 0. Otherwise the seat's present
// magazine size counts: three of 15 make 45, and 66 once bigMagazine raises them to 22.
int Weapons::reserveFull(int seat, int weapon) const {
  const int spare = def(weapon).reserveMagazines;
  return spare < 0 ? 0 : spare * magazine(seat, weapon);
}

int Weapons::reloadFrames(int seat) const {
  const Seat& s = seats[at(seat)];
  const int frames = mode == Mode::Drops && s.current == 0 ? 0 : def(s.current).reloadFrames;
  return s.quickReload ? frames / 2 : frames;
}

// The handgun passes even with no bullets. Another weapon passes on its reserve alone, so select()
// can put an empty gun in hand.
bool Weapons::usable(int seat, int weapon) const {
  if (!inRange(weapon)) return false;
  const Seat& s = seats[at(seat)];
  const auto w = static_cast<std::size_t>(weapon);
  return s.owned[w] && (weapon == 0 || s.loaded[w] > 0 || s.reserve[w] > 0);
}

bool Weapons::hasAmmo(int seat, int weapon) const { return usable(seat, weapon); }

void Weapons::begin(Runtime& rt, Mode m) {
  std::string text;
  // Comes before the loop below because magazine() reads the definitions loaded here.
  loadWeapons(weaponsIniPath(), &text);
  if (rt.logLine && !text.empty()) {
    text.pop_back();
    rt.logLine(text);
  }
  *this = Weapons{};
  mode = m;
  rt.weaponsOn = m != Mode::Off ? 1 : 0;
  for (int s = 0; s < 4; ++s) {
    seats[at(s)].loaded[0] = magazine(s, 0);
    clearPattern(rt, s, 100);
    setMagazine(rt, s, m != Mode::Off ? magazine(s, 0) : 0);
  }
  if (m == Mode::Off) return;
  rt.actorAreas[kHandModel] = kHandStage;
  for (std::uint32_t k = 0; k < kBoltModelCount; ++k) rt.actorAreas[kBoltModels + k] = kHandStage;
  log(rt, std::string("weapons: ") + (m == Mode::Survival ? "Survival" : "Drops") + " (" +
              std::to_string(kWeaponCount) + " weapons)");
}

void Weapons::end(Runtime& rt) {
  // A second call does nothing. Seats and statistics stay, so summary() can still read them
  // afterwards.
  if (mode == Mode::Off) return;
  mode = Mode::Off;
  active = false;
  rt.weaponsOn = 0;
  for (int s = 0; s < 4; ++s) {
    setMagazine(rt, s, 0);
    clearPattern(rt, s, 100);
  }
  rt.actorAreas.erase(kHandModel);
  for (std::uint32_t k = 0; k < kBoltModelCount; ++k) rt.actorAreas.erase(kBoltModels + k);
  rt.weaponBlasts.fill({});
  rt.weaponShots.fill({});
}

bool Weapons::give(Runtime& rt, int seat, int weapon) {
  if (!inRange(weapon)) return false;
  Seat& s = seats[at(seat)];
  const auto w = static_cast<std::size_t>(weapon);
  const bool had = s.owned[w];
  s.owned[w] = true;
  // The record's count is the live one for the weapon in hand; filling loaded alone would be
  // undone by the next copy back.
  if (s.current == weapon) setGun(rt, seat, magazine(seat, weapon));
  s.loaded[w] = magazine(seat, weapon);
  s.reserve[w] = reserveFull(seat, weapon);
  return !had;
}

// A negative number fills the magazine and reserve of each owned weapon; a single weapon gets only
// its reserve, and its loaded bullets stay as they are.
void Weapons::refill(Runtime& rt, int seat, int weapon) {
  Seat& s = seats[at(seat)];
  if (weapon < 0) {
    for (int k = 0; k < kWeaponCount; ++k) {
      const auto w = static_cast<std::size_t>(k);
      if (!s.owned[w]) continue;
      s.reserve[w] = reserveFull(seat, k);
      s.loaded[w] = magazine(seat, k);
      if (k == s.current) {
        setGun(rt, seat, s.loaded[w]);
        s.reloadLeft = 0;
      }
    }
  } else if (inRange(weapon) && s.owned[static_cast<std::size_t>(weapon)]) {
    s.reserve[static_cast<std::size_t>(weapon)] = reserveFull(seat, weapon);
  }
}

bool Weapons::select(Runtime& rt, int seat, int weapon) {
  Seat& s = seats[at(seat)];
  if (!inRange(weapon) || weapon == s.current || !usable(seat, weapon)) return false;
  // Must come before current changes, so that the live count is stored under the weapon being put
  // away.
  s.loaded[static_cast<std::size_t>(s.current)] = bullets(rt, seat);
  s.current = weapon;
  s.reloadLeft = s.autoCount = s.burstLeft = 0;
  ++s.switches;
  const int m = magazine(seat, weapon);
  setMagazine(rt, seat, m);
  setGun(rt, seat, std::min({m, s.loaded[static_cast<std::size_t>(weapon)], 99}));
  notice[at(seat)] = def(weapon).name;
  noticeUntil[at(seat)] = rt.frameNumber + 60;
  return true;
}

void Weapons::cycle(Runtime& rt, int seat, int direction) {
  const int current = seats[at(seat)].current;
  for (int k = 1; k < kWeaponCount; ++k) {
    // Adding kWeaponCount after the first remainder keeps backward steps in range: from 0 by -1
    // with six weapons gives -1, then 5. k stops short of a full round, so the weapon in hand is
    // not tried.
    const int candidate = ((current + k * direction) % kWeaponCount + kWeaponCount) % kWeaponCount;
    if (usable(seat, candidate)) {
      select(rt, seat, candidate);
      return;
    }
  }
}

// Starts from the handgun and asks for a strictly higher autoRank, so among equal ranks the lower
// number wins.
int Weapons::best(int seat) const {
  int chosen = 0;
  for (int w = 1; w < kWeaponCount; ++w)
    if (usable(seat, w) && def(w).autoRank > def(chosen).autoRank) chosen = w;
  return chosen;
}

// Takes away weapons and timers but carries upgrades and statistics over. Only the reload size
// reaches the game here; the bullets in the player record stay untouched.
void Weapons::resetSeat(Runtime& rt, int seat) {
  Seat& s = seats[at(seat)];
  Seat fresh;
  fresh.quickReload = s.quickReload;
  fresh.bigMagazine = s.bigMagazine;
  fresh.shots = s.shots;
  fresh.reloads = s.reloads;
  fresh.switches = s.switches;
  fresh.kills = s.kills;
  s = fresh;
  s.loaded[0] = magazine(seat, 0);
  setMagazine(rt, seat, magazine(seat, 0));
}

// Each call grants the next step: quick reload, big magazine, then a full refill every time after.
// The upgrades counter includes those refills.
std::string Weapons::givePerk(Runtime& rt, int seat) {
  Seat& s = seats[at(seat)];
  ++upgrades;
  if (!s.quickReload) {
    s.quickReload = true;
    return "QUICK RELOAD";
  }
  if (!s.bigMagazine) {
    s.bigMagazine = true;
    const int m = magazine(seat, s.current);
    setMagazine(rt, seat, m);
    if (playing(rt, seat)) {
      setGun(rt, seat, m);
      s.loaded[static_cast<std::size_t>(s.current)] = m;
    }
    for (int w = 1; w < kWeaponCount; ++w) {
      const auto k = static_cast<std::size_t>(w);
      if (s.owned[k]) s.reserve[k] = std::max(s.reserve[k], reserveFull(seat, w));
    }
    return "BIG MAG";
  }
  refill(rt, seat, -1);
  return "MAX AMMO";
}

// A linear congruential step modulo 2^32. Its low bits repeat after short periods, so the lowest 8
// are dropped, leaving 0 to 16777215. Each call moves rng, which digest() hashes.
std::uint32_t Weapons::next() {
  rng = rng * 1103515245u + 12345u;
  return rng >> 8;
}

// Hashes field by field, so padding bytes never enter. Shot, reload and kill counts, notices and
// shop items are left out; sets differing only there give the same digest.
std::uint64_t Weapons::digest() const {
  Fnv f;
  f.u32(static_cast<std::uint32_t>(mode) | (active ? 1u << 8 : 0u));
  f.u32(rng);
  for (std::size_t i = 0; i < 4; ++i) {
    const Seat& s = seats[i];
    f.u32(autoBest[i] ? 1 : 0);
    f.u32(static_cast<std::uint32_t>(switchRequest[i]));
    // Packs each weapon into one word: owned in bit 0, loaded from bit 8, reserve from bit 32. The
    // 24 bits for loaded are ample for 99.
    for (std::size_t w = 0; w < kWeaponCount; ++w)
      f.u64(static_cast<std::uint64_t>(s.owned[w] ? 1 : 0) |
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.loaded[w])) << 8) |
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.reserve[w])) << 32));
    for (std::int32_t v : {s.current, s.reloadLeft, s.autoCount, s.burstLeft}) f.u32(static_cast<std::uint32_t>(v));
    f.u64(static_cast<std::uint64_t>((s.quickReload ? 1 : 0) | (s.bigMagazine ? 2 : 0)) | (s.lastShotFrame << 8));
  }
  f.u64(pickups.size());
  for (const Pickup& p : pickups) {
    for (float c : p.pos) f.f32(c);
    f.u32(static_cast<std::uint32_t>(p.weapon));
    f.u64(static_cast<std::uint32_t>(p.life));
  }
  f.u32(dropped);
  f.u32(taken);
  f.u64(static_cast<std::uint32_t>(lastReloader));
  return f.h;
}

std::string Weapons::summary() const {
  std::string out = "weapons(shots/reloads/kills)=";
  char piece[160];
  int switchesAll = 0;
  for (const Seat& s : seats) switchesAll += s.switches;
  for (int w = 0; w < kWeaponCount; ++w) {
    int shots = 0, reloads = 0, kills = 0;
    for (const Seat& s : seats) {
      const auto k = static_cast<std::size_t>(w);
      shots += s.shots[k], reloads += s.reloads[k], kills += s.kills[k];
    }
    std::snprintf(piece, sizeof piece, "%s%s=%d/%d/%d", w == 0 ? "" : ",", def(w).id.c_str(), shots, reloads, kills);
    out.append(piece);
  }
  std::snprintf(piece, sizeof piece, " switches=%d pickups=%u/%u", switchesAll, taken, dropped);
  out.append(piece);
  out.append(" held(frames/reloading)");
  for (int w = 0; w < kWeaponCount; ++w) {
    const auto k = static_cast<std::size_t>(w);
    std::snprintf(piece, sizeof piece, "%s%s=%lld/%lld", w == 0 ? "=" : ",", def(w).id.c_str(),
                  static_cast<long long>(heldFrames[k]), static_cast<long long>(reloadingFrames[k]));
    out.append(piece);
  }
  // end() sets the mode to Off, so the upgrade count shows only in a summary taken before it.
  if (mode == Mode::Drops) out.append(" upgrades=").append(std::to_string(upgrades));
  return out;
}

}  // namespace vesk::game
