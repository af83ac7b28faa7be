// What a game object is to the CPU player, from its record and from the
// name of the routine it runs. The name rules are cached by routine.
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/bot/bot.h"
#include "game/bot/bot_layout.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;

bool hasAny(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    // An empty word counts as found in any text.
    if (w.empty()) return true;
    if (w.size() <= text.size() && text.find(w) != std::string_view::npos) return true;
  }
  return false;
}

// A text shorter than the head yields a shorter piece and so compares unequal.
bool startsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// The routine's name: what routineName gives after its first blank.
std::string nameOf(Runtime& rt, U routine) {
  const std::string text = rt.routineName(routine);
  const std::size_t blank = text.find(' ');
  // Only the first blank splits, so "a b c" gives "b c". A text without a blank gives an empty
  // name, which kindOf treats as no name.
  return blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

bool peopleType(std::uint16_t type) {
  switch (type) {
    case 14: case 15: case 17: case 19: case 20: case 21: case 22: case 23: case 25: case 26: case 27:
      return true;
    default:
      return false;
  }
}

// The first matching rule wins, so the order carries meaning. A name with both "boss" and
// "fireball" is a projectile, and one with both "spitter" and "dead" is dead.
Bot::Kind kindByName(std::string_view name) {
  using K = Bot::Kind;
  if (startsWith(name, "kind64") || startsWith(name, "kind17_researcher")) return K::Hostage;
  if (hasAny(name, {"kenkyu", "captive"})) return K::Hostage;
  if (hasAny(name, {"death", "dead", "dying", "_sink", "slug_fall", "slug_burst"})) return K::Dead;
  // Must stand before the projectile words, because "spitter" contains "spit" and would otherwise
  // be taken for a shot.
  if (hasAny(name, {"spitter"})) return K::Enemy;
  if (hasAny(name, {"flying_axe", "held_object_flight", "fireball", "barrage", "projectile", "knife_fly", "spit",
                    "thrown"}))
    return K::Projectile;
  if (hasAny(name, {"magician", "chariot", "hermit", "hangedman", "boss"})) return K::Boss;
  if (startsWith(name, "prop") || hasAny(name, {"lock", "sign", "route_spot", "elevator", "dropped_weapon",
                                                "held_object_frame", "item_", "kind146", "_prop"}))
    return K::Scenery;
  // A named routine that no rule knows is taken for an enemy.
  return K::Enemy;
}

}  // namespace

// Decided by the routine's name alone, so one answer per routine can be cached. kindOf adds the
// people known by their body type, while classicPlay asks only this.
bool Bot::isHostage(Runtime& rt, U object) {
  const U r = rt.mem.u32(object + bot::kRoutine);
  if (auto it = hostageCache.find(r); it != hostageCache.end()) return it->second;
  const std::string name = nameOf(rt, r);
  const bool yes = startsWith(name, "hostage") || startsWith(name, "researcher") || startsWith(name, "Researcher");
  hostageCache[r] = yes;
  return yes;
}

// Depends on the object's own body, not its routine, and is therefore worked out afresh on each
// call. The type is read only when there is a body.
bool Bot::isHuman(Runtime& rt, U object) {
  return rt.mem.u32(object + bot::kBody) != 0 && peopleType(rt.mem.u16(object + bot::kBodyType));
}

bool Bot::isDecoy(Runtime& rt, U object) {
  const U r = rt.mem.u32(object + bot::kRoutine);
  // These two routines are judged by the object's current fields and must come before the cache: a
  // stored answer would hold for all objects of the routine and would not follow the armour byte
  // as it changes.
  if (r == bot::kArmourBreak) return rt.mem.u16(object + bot::kBodyType) == 35;
  if (r == bot::kArmouredBoss) return rt.mem.u8(rt.mem.u32(object + bot::kArmour) + 12) == 0;
  if (auto it = decoyCache.find(r); it != decoyCache.end()) return it->second;
  const std::string name = nameOf(rt, r);
  const bool yes = name == "iron_ball_hitbox" || name == "iron_ball_follow" || name == "iron_ball_drop";
  decoyCache[r] = yes;
  return yes;
}

Bot::Kind Bot::kindOf(Runtime& rt, U object) {
  // The checks that read the object itself come first, and the cache, which knows only routines,
  // comes after them. Otherwise one object's answer would hide another's state.
  if (isHostage(rt, object) || isHuman(rt, object)) return Kind::Hostage;
  const U r = rt.mem.u32(object + bot::kRoutine);
  if (r == bot::kSpitFlight && (rt.mem.u8(object + 91) & 0x10) != 0) return Kind::Dead;
  if (isDecoy(rt, object)) return Kind::Decoy;
  if (auto it = kindCache.find(r); it != kindCache.end()) return it->second;
  // Recognised by address, so its name is not consulted.
  if (r == bot::kBarrageShot) return kindCache[r] = Kind::Projectile;
  const std::string name = nameOf(rt, r);
  // Without a name the object itself decides, so nothing is cached.
  if (name.empty()) return rt.mem.u32(object + bot::kBody) == 0 ? Kind::Scenery : Kind::Enemy;
  return kindCache[r] = kindByName(name);
}

// The values 0 to 3 index the kills and appeared counters; 4 stands for bosses, which tallyFrame
// handles apart by hits and damage.
int Bot::category(Runtime& rt, U object) {
  const Kind k = kindOf(rt, object);
  if (k == Kind::Projectile) return 2;
  if (k == Kind::Boss) return 4;
  const U r = rt.mem.u32(object + bot::kRoutine);
  // These routines belong to a boss fight whatever their kind, so armour that currently counts as
  // a decoy still gives 4.
  if (r == bot::kBossHitBox || r == bot::kArmouredBoss || r == bot::kArmourBreak) return 4;
  const std::string text = rt.routineName(r);
  // Searched in the full text, blank included, so the word must begin with "bat_": "acrobat_" does
  // not match.
  if (hasAny(text, {" bat_"})) return 0;
  if (hasAny(text, {"ebitb", "ebita", "taran", "slug", "spitter", "molb", "leech", "worm", "frog", "_rat", "kind141",
                    "kind142"}))
    return 1;
  // Also the answer for people, scenery and the dead, so a caller that wants real enemies must
  // check the kind as well.
  return 3;
}

}  // namespace vesk::game
