// Enemy part hits: in an enemy's frame, the parts that the last shot
// resolution marked with a seat's shot bits turn into damage. A part's model
// steps down its chain, gore effects and sounds start, and every seat's damage
// is added to its tally; then the frame's damage is rescaled for three or four
// players, the killing seat is chosen and a scoring part gives 120 points.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kScoring = 0x543524;     // byte: 0xFF, or the look seats + 1 that struck a scoring part
constexpr std::uint32_t kScoring4 = 0x50C00F;    // byte: bit s, seat s struck a scoring part (four seats)
constexpr std::uint32_t kChain = 0x11DFF0;       // next model: + 32 k + 512 T + 4 n
constexpr std::uint32_t kHitsNeeded = 0x129BF0;  // byte: + 16 k + 256 T + 2 n
constexpr std::uint32_t kKindDamage = 0x12F9F0;  // half: + 16 k + 256 T + 2 n
constexpr std::uint32_t kBonusTables = 0x14BC00;
constexpr std::uint32_t kKindContext = 0x1357F0;
constexpr std::uint32_t kKindDamageBit = 0x1359A0;
constexpr std::uint32_t kBreakCount = 0x135940;
constexpr std::uint32_t kDamageRoutines = 0xC66A0;
constexpr std::uint32_t kModelRadius = 0x520B1C;  // float: + 16 model
constexpr std::uint32_t kKeepModel = 1968;        // a chain step that keeps the part's model
constexpr std::uint32_t kBreaksOff = 0x80000000;
constexpr std::int32_t kScoringKind = 1, kSparkKind = 16, kOverlayKind = 17;
constexpr std::int32_t kScoringPoints = 120;

}  // namespace

// The struck part is handled before the nodes that the walk visits, so its damage is already in
// the frame's total when theirs is added.
template <class L>
void Game<L>::part_hit(U part) {
  part_hit_one(part);
  part_tree_walk(part, [this](U node) { part_hit_one(node); });
}

// Turns the shot marks of one node into model steps, damage and effects. The byte at part + 120 is
// the step reached in the model chain; the byte at part + 121 counts the hits left before the next
// step, and -1 there means that no step follows. The owner must already be in L::kBodyOwner.
template <class L>
void Game<L>::part_hit_one(U part) {
  const U type = mem.u32(L::kCreatureType), obj = mem.u32(L::kBodyOwner);
  const U partClass = mem.u32(part + 56);
  const U row = part_row(type, partClass);
  const auto k = static_cast<U>(static_cast<I>(mem.s8(row + 3)));
  const U rule = mem.u8(row + 4);
  const bool breaks = rule == 1 || rule == 2;
  const bool gore = mem.s16(L::kMode) == 4 || gAttractGore.load(std::memory_order_relaxed) != 0;
  const bool protect = (mem.u8(obj + 965) & 2) != 0;
  const auto chain = [&](U n) { return mem.u32(kChain + 32 * k + 512 * type + 4 * n); };
  const auto damageBit = [&] {
    const std::int8_t bit = mem.s8(kKindDamageBit + k);
    if (bit >= 0) mem.set8(obj + 740, static_cast<std::uint8_t>(mem.u8(obj + 740) | (1u << bit)));
  };
  const U flags = mem.u32(part + 60);
  if (mem.u32(part) != 0 && (flags & 6) != 0) {
    // Bits 1 and 2 of the flags are the marks of seats 0 and 1. With four seats the wider mask
    // replaces them, unless it is empty.
    U seats = (flags >> 1) & 3;
    if (coop4_on()) {
      const U m = coop4_hit_seats(part);
      if (m != 0) seats = m;
    }
    bool killEffect = false;
    for (U s = 0; s < 4; ++s) {
      if ((seats & (1u << s)) == 0) continue;
      // Seats 2 and 3 share the looks of seats 0 and 1, while tallies and hit masks keep the real
      // seat number.
      const I look = coop4_on() ? static_cast<I>(s & 1) : static_cast<I>(s);
      seatsThatHit |= 1u << s;
      if (static_cast<I>(k) == kScoringKind) {
        // The byte starts at 0xFF and wraps: seat 0 alone leaves 0, seat 1 alone leaves 1, and one
        // hit from each leaves 2.
        mem.set8(kScoring, static_cast<std::uint8_t>(mem.u8(kScoring) + look + 1));
        if (coop4_on()) mem.set8(kScoring4, static_cast<std::uint8_t>(mem.u8(kScoring4) | (1u << s)));
      }
      // With 2 hits left, the first hit only counts down to 1 and the second reaches 0 and takes
      // the step at once. The loop runs per seat, so two seats in one frame count as two hits.
      if (mem.s8(part + 121) > 0) mem.set8(part + 121, static_cast<std::uint8_t>(mem.u8(part + 121) - 1));
      if (mem.s8(part + 121) == 0) {
        // A model step.
        const U next = chain(static_cast<U>(static_cast<I>(mem.s8(part + 120))));
        if (next == 0) {
          // The chain has ended. A part whose rule is 1 or 2 is marked to break off unless the
          // owner is protected, and the counter goes to -1 so that later hits do damage without
          // coming back here.
          if (breaks) {
            if (mem.u32(obj + 776) != 0) killEffect = true;
            if (!protect) mem.set32(part + 60, mem.u32(part + 60) | kBreaksOff);
            mem.set8(L::kHitPart, mem.u8(kKindContext + k));
            damageBit();
          }
          mem.set8(part + 121, 0xFF);
        } else {
          mem.set8(L::kHitPart, mem.u8(kKindContext + k));
          if (gore) {
            damageBit();
            // The step index below advances even when the model is kept, so a protected part or a
            // keep-model entry still moves along its chain.
            if (next != kKeepModel && (!breaks || !protect)) mem.set32(part, next);
            mem.set8(part + 120, static_cast<std::uint8_t>(mem.u8(part + 120) + 1));
            const U model = mem.u32(part);
            const auto n = static_cast<U>(static_cast<I>(mem.s8(part + 120)));
            if (model == 0) {
              mem.set8(part + 121, 0xFF);
            } else {
              // The new model has its own hit radius, scaled like the body.
              mem.setf32(part + 116, mem.f32(kModelRadius + 16 * model) * mem.f32(obj + 148));
              mem.set8(part + 121, mem.u8(kHitsNeeded + 16 * k + 256 * type + 2 * n));
              // A breakable part that has just received the last model of its chain is marked now,
              // without waiting for another hit. Model 1 also loses its radius.
              if (breaks && chain(n) == 0 && !protect) {
                mem.set32(part + 60, mem.u32(part + 60) | kBreaksOff);
                if (model == 1) mem.setf32(part + 116, 0);
              }
              // The routine for the creature type comes after the model is stored, because it
              // reads the node's model to decide which children to cut.
              if (!protect) part_damage_callback(mem.u32(kDamageRoutines + 4 * type), part);
            }
            if (static_cast<I>(k) == kScoringKind) {
              if (n == 2) eyeball_pop_spawn(look, mem.f32(part + 92), mem.f32(part + 96), mem.f32(part + 100));
              // The blow-off reads the step at part + 120 to choose its model, so it must follow
              // the increment above.
              if (n == mem.u8(kBreakCount + type)) {
                part_blow_off(look, part);
                killEffect = true;
              }
            }
          }
        }
      }
      // The damage of this seat's hit.
      I h = 0;
      // Kind 0 takes its damage from the part's row and kinds 16 and 17 start from none. The
      // others look it up by the step, which is already the new one if this hit moved the model
      // on.
      switch (static_cast<I>(k)) {
        case 0: h = mem.s8(row + 1); break;
        case kSparkKind:
        case kOverlayKind: break;
        default: h = mem.u16(kKindDamage + 16 * k + 256 * type + 2 * static_cast<U>(mem.s8(part + 120)));
      }
      // The bonus depends on difficulty and part class and is signed, so it can cancel a hit; only
      // a positive result is counted below.
      if (const U bonus = mem.u32(kBonusTables + 4 * type); bonus != 0)
        h += mem.s8(bonus + static_cast<U>(difficulty_get()) + 16 * partClass);
      if (pm_on())
        h = util::truncToInt32(static_cast<F>(static_cast<std::int16_t>(h)) *
                               pm_table(pm_seat_char(static_cast<I>(s))).power);
      if (static_cast<std::int16_t>(h) > 0) {
        const U tally = part_tally_at(static_cast<I>(s));
        mem.set16(tally, static_cast<std::uint16_t>(mem.u16(tally) + static_cast<U>(h)));
        mem.set16(L::kFrameDamage, static_cast<std::uint16_t>(mem.u16(L::kFrameDamage) + static_cast<U>(h)));
      }
    }
    // This stands outside the seat loop, so a part struck by several seats starts its effects
    // once.
    if (gore) {
      if (static_cast<I>(k) == kSparkKind) {
        part_hit_spark(part);
        sound_cue(0xA0122A);
      } else if (static_cast<I>(k) == kOverlayKind) {
        part_hit_class17(part);
        sound_cue(0xA0120A);
      } else {
        blood_burst_spawn(part);
      }
      // The total holds only the damage added so far, so bleeding starts at the part that brings
      // it up to the owner's life and at struck parts after it.
      if (mem.s16(obj + 112) <= mem.s16(L::kFrameDamage)) {
        if (killEffect)
          part_bleed_start(part);
        else
          part_bleed_spawn(part);
      }
    }
  }
}

// Divides the damage by a percentage that grows with each player beyond two. With f = 0.5, four
// players give a factor of 200, and 30 damage becomes 15. Results round to the nearest whole, and
// a positive value stays at least 1.
template <class L>
void Game<L>::coop4_enemy_damage() {
  const F f = coopEnemyDamage;
  if (!coop4_on() || !(f > 0) || mem.u8(L::kLifeBarUp) != 0) return;
  I players = 0;
  for (I s = 0; s < 4; ++s) players += seat_state(s) == 5;
  if (players <= 2) return;
  const I factor = util::truncToInt32((f * static_cast<F>(players - 2) + 1) * 100 + 0.5f);
  const auto scale = [&](U at) {
    const I v = mem.s16(at);
    if (v > 0) mem.set16(at, static_cast<std::uint16_t>(std::max(1, (v * 100 + factor / 2) / factor)));
  };
  // The total and the tallies are rounded separately and need not agree afterwards: at factor 150,
  // tallies of 5 and 5 become 3 and 3 while their total of 10 becomes 7.
  scale(L::kFrameDamage);
  for (I s = 0; s < 4; ++s) scale(part_tally_at(s));
}

// Handles one enemy for one frame: resets the records, collects the part hits, then settles the
// killer and the score. An enemy that fails the first test returns before anything is reset, so
// its killer byte keeps its old value.
template <class L>
typename Game<L>::I Game<L>::enemy_part_hits(U obj) {
  const bool shootable = mem.u32(L::kCameraMode) == 2 && (mem.u32(obj + 88) & 1) != 0;
  if (!shootable && mem.s8(L::kChapter) != 5) return 0;
  // The part routines find the enemy through this word, so it must be set before any of them runs.
  mem.set32(L::kBodyOwner, obj);
  mem.set8(kScoring, 0xFF);
  seatsThatHit = 0;
  for (I s = 0; s < seat_count(); ++s) mem.set16(part_tally_at(s), 0);
  if (coop4_on()) mem.set8(kScoring4, 0);
  if (weaponsOn != 0) weapon_blast_hit(obj);
  const U body = mem.u32(obj + 200);
  for (U j = 0; j < mem.u32(body + 52); ++j) part_hit(node_child(body, j));
  // Rescaling needs the complete sums, so it follows the part loop; it comes before the weapon
  // damage, which is therefore not rescaled here.
  coop4_enemy_damage();
  if (weaponsOn != 0) weapon_damage();

  const std::int16_t life = mem.s16(mem.u32(L::kBodyOwner) + 112);
  const std::int16_t damage = mem.s16(L::kFrameDamage);
  const bool dies = life <= damage;
  const auto tally = [&](I s) { return mem.s16(part_tally_at(s)); };
  I killer = -1;
  if (dies) {
    if (coop4_on()) {
      std::vector<I> lone, contributors;
      for (I s = 0; s < 4; ++s) {
        if (tally(s) >= life) lone.push_back(s);
        if (tally(s) >= 1) contributors.push_back(s);
      }
      // One seat whose own tally covers the life is the killer. Otherwise the draw is among all
      // who did damage: with life 20 and tallies 25, 22 and 3, the seat with 3 can be drawn too.
      if (lone.size() == 1)
        killer = lone[0];
      else if (!contributors.empty())
        killer = contributors[rand() % contributors.size()];
      else
        killer = static_cast<I>(rand() & 1);
    } else {
      const bool alone0 = tally(0) >= life, alone1 = tally(1) >= life;
      if (alone0 != alone1) {
        killer = alone0 ? 0 : 1;
        if (pc_path()) lastKiller = killer;
      } else if (pc_path()) {
        const bool in0 = seat_state(0) == 5, in1 = seat_state(1) == 5;
        // When both or neither seat could have killed alone, the PC path draws no random number:
        // it takes the only seat in state 5, or else the last seat that was the clear killer.
        killer = in0 && !in1 ? 0 : in1 && !in0 ? 1 : lastKiller;
      } else {
        killer = static_cast<I>(rand() & 1);
      }
    }
  }
  // A surviving enemy stores -1 here, and the scoring below reads the byte back as signed.
  mem.set8(obj + 747, static_cast<std::uint8_t>(killer));

  // Scoring: the seat whose shot struck a scoring part.
  const std::int8_t v = mem.s8(kScoring);
  const auto report = [&] {
    const U y = coop4_on() ? mem.u8(kScoring4) : v == 2 ? 3u : 1u << (static_cast<U>(v) & 1);
    if (coop4_on() && (seatsThatHit | y) == 0) return;
    survival_hits(obj, seatsThatHit | y, dies ? mem.s8(obj + 747) : -1, y);
  };
  I scorer = -1;
  if (v == -1) {
    if (noScoring && seatsThatHit != 0) report();
  } else if (coop4_on()) {
    std::vector<I> set;
    for (I s = 0; s < 4; ++s)
      if (mem.u8(kScoring4) & (1u << s)) set.push_back(s);
    const I recorded = mem.s8(obj + 747);
    if (set.empty()) {
      if (noScoring) report();
    } else if (set.size() == 1) {
      // Only one seat is paid per call. When several struck scoring parts, the killer comes first
      // if it is among them, and otherwise one of them is drawn.
      scorer = set[0];
    } else if (recorded >= 0 && recorded <= 3 && std::find(set.begin(), set.end(), recorded) != set.end()) {
      scorer = recorded;
    } else {
      scorer = set[rand() % set.size()];
    }
  } else if (v == 2) {
    // Both seats struck: the killer takes the points, and if the enemy lives on, a random one of
    // the two does.
    scorer = mem.s8(obj + 747) != -1 ? mem.s8(obj + 747) : static_cast<I>(rand() & 1);
  } else if (v == 0 || v == 1) {
    scorer = v;
  }
  if (scorer >= 0) {
    if (noScoring)
      report();
    else
      add_score(scorer, kScoringPoints);
  }
  // The test for positive life leaves out an enemy that was already at zero before this frame's
  // damage.
  if (weaponsOn != 0 && life > 0 && damage > 0 && dies) weapon_kill_report(obj);
  // Marked parts are dealt with last, since the loop above still walks the tree they hang on.
  body_free_cut_parts(body);
  return 0;
}

template void Game<A>::part_hit(U);
template void Game<A>::part_hit_one(U);
template void Game<A>::coop4_enemy_damage();
template Game<A>::I Game<A>::enemy_part_hits(U);

}  // namespace vesk::port
