// The horde's step once a frame and the rewards that make its larger crowds
// worth fighting: per-seat kill chains with bonus points, bursts of quick
// kills, points pop-ups, weapons and upgrades from broken crates, weapons for
// rescued researchers and in one bonus room, and perks at a chapter's clear
// for saving every researcher and for taking no damage. It also keeps the
// list of spawned creatures tidy and sends away copies that will never come
// to attack.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/modes/horde.h"
#include "game/modes/horde_parts.h"

namespace vesk::game {

using namespace horde;
using port::A;

namespace {

// All of these are counted in frames, by steps that run once a frame. The burst window is much
// shorter than the chain's, so a run of kills can lose its burst and keep its chain.
constexpr I kChainFrames = 150, kBurstFrames = 24, kBurstShown = 75, kPopFrames = 47, kBannerFrames = 239;
constexpr I kPlaying = 5;
// A byte offset into a seat's record, not a number of lives.
constexpr U kLives = 12;
constexpr float kFocal = 496;
// The chapter and event are compared with the raw bytes, which count from 0; the award log adds 1
// to the chapter it prints.
constexpr int kBonusRoomChapter = 3, kBonusRoomEvent = 3, kBonusRoomWait = 230;

}  // namespace

// With size 0 only the trace step runs. The other steps depend on being called once a frame, since
// they count timers down and compare this frame's camera, lives and clear state with the last
// one's.
void HordeMode::tick(Runtime& rt) {
  port::Mem& mem = rt.mem;
  if (size > 0) {
    if (switches().places) placeAtStop(rt);
    if (!switches().standsOff) standAtStop(rt);
    activate(rt);
    feedbackTick(rt);
    giftsTick(rt);
    awardsTick(rt);
    trailsTick(rt);
    walkersTick(rt);
  }
  traceTick(rt, *this);
  if (size <= 0) return;
  // Parked creatures are in the enemy count but not yet in the fight: 14 enemies with 5 parked
  // make a peak of 9.
  peak = std::max(peak, static_cast<I>(mem.s16(A::kEnemyCount)) - static_cast<I>(pending.size()));
  if (switches().alivePeriod > 0) aliveReport(rt, *this);
  bodies = std::max(bodies, static_cast<I>(bodiesNow(rt)));
  for (const Made& m : made) {
    // The serial check skips entries whose task now belongs to another creature. Parked copies are
    // skipped too, as they stand idle on purpose and would look like ones that never attack.
    if (!m.isCopy || m.serial == 0 || mem.u32(m.task + kSerial) != static_cast<U>(m.serial) || parked(rt, m.task))
      continue;
    // An empty answer means the copy may stay; any other text is the reason, which goes into the
    // log.
    const std::string why = watch.check(rt, m.task, static_cast<U>(m.serial));
    if (why.empty()) continue;
    EngageWatch::retire(rt, m.task);
    watch.forget(m.task);
    ++watch.sentAway;
    if (rt.logLine)
      rt.logLine(std::string("horde: a copy will never attack (")
                     .append(why)
                     .append("): sent away at frame ")
                     .append(std::to_string(rt.frameNumber)));
  }
  // Stale entries may stay in the list for up to 300 frames, because the loop above ignores them
  // by their serial. Erasing here, after that loop, keeps its iteration valid.
  if (rt.frameNumber % 300 == 0)
    std::erase_if(made, [&](const Made& m) { return m.serial == 0 || mem.u32(m.task + kSerial) != static_cast<U>(m.serial); });
}

void HordeMode::killed(Runtime& rt, U task, I seat) {
  if (size <= 0) return;
  // A kill without a valid seat is credited to the first seat, which also keeps the index below in
  // range.
  if (seat < 0 || seat > 3) seat = 0;
  ChainSeat& c = chains[static_cast<std::size_t>(seat)];
  ++c.kills;
  c.chainTimer = kChainFrames;
  // Integer division raises the factor every five kills up to 5: kills 1 to 4 give 1, the fifth
  // gives 2, and the twentieth and later give 5. The new kill is already counted, so the fifth
  // itself earns 200 points.
  c.multiplier = std::min(c.kills / 5, 4) + 1;
  // A single kill only opens the window. From the second one on, each kill restarts the 24 frames
  // and shows the new count from the start.
  if (c.burstWindow <= 0) {
    c.burst = 1;
    c.burstWindow = kBurstFrames;
  } else {
    ++c.burst;
    c.burstWindow = kBurstFrames;
    c.burstShown = c.burst;
    c.burstAge = 0;
  }
  bestChain = std::max(bestChain, c.kills);
  bestBurst = std::max(bestBurst, c.burst);
  const I points = c.multiplier * 100;
  if (tracing())
    std::printf("HKILL %llu seat %d chain %d x%d\n", static_cast<unsigned long long>(rt.frameNumber), seat, c.kills,
                c.multiplier);
  rt.add_score(seat, points);
  bonus += points;
  const float x = rt.mem.f32(task + kViewX), y = rt.mem.f32(task + kViewY), depth = rt.mem.f32(task + kDepth);
  // The score is already added; only the pop-up is left out for a creature behind the camera or so
  // near that the division would throw it far off.
  if (depth > 5) {
    if (pops.size() >= kMostPops) pops.erase(pops.begin());
    // Perspective projection, then a clamp that keeps the number in view: x 20 at depth 80 gives
    // 20 * 496 / 80 = 124, while x 50 would give 310 and is held at 236.
    pops.push_back({std::clamp(x * kFocal / depth, -236.0f, 236.0f), std::clamp(y * kFocal / depth + 12, -150.0f, 150.0f),
                    points, 0, seat});
  }
}

void HordeMode::feedbackTick(Runtime& rt) {
  port::Mem& mem = rt.mem;
  for (Pop& p : pops) ++p.age;
  std::erase_if(pops, [](const Pop& p) { return p.age > kPopFrames; });
  // The timer is -1 when there is no banner. Otherwise it counts from 0 to 239 in ordinary play
  // and holds its value elsewhere, so a banner set at a chapter's clear starts to run after the
  // clear has ended.
  if (bannerTimer >= 0 && mem.s16(A::kMode) == kPlayMode && mem.u8(A::kLetterboxTarget) == kOrdinaryScene &&
      !rt.clearState.active)
    bannerTimer = bannerTimer < kBannerFrames ? bannerTimer + 1 : -1;
  for (int s = 0; s < 4; ++s) {
    ChainSeat& c = chains[static_cast<std::size_t>(s)];
    const I life = mem.s32(rt.seat_record(s) + kLives);
    if (c.lastLife >= 0 && life < c.lastLife) {
      c.chainTimer = 0;
    } else if (c.chainTimer > 0 && --c.chainTimer == 0) {
      // Reached when 150 frames have passed without a kill. The test for a timer above 0 comes
      // first, so an idle seat's timer does not run below 0.
      c.kills = 0;
      c.multiplier = 1;
    }
    c.lastLife = life;
    if (c.burstWindow > 0) --c.burstWindow;
    // The age starts at 0 with each burst kill, so the count disappears on the 75th step after the
    // latest one.
    if (c.burstShown > 0 && c.burstAge++ >= kBurstShown - 1) c.burstShown = 0;
  }
}

void HordeMode::propBroken(Runtime& rt, U prop) {
  port::Mem& mem = rt.mem;
  if (size <= 0 || !rt.weapons.active || mem.u32(A::kShotsLive) == 0) return;
  // The second draw happens only if the first fails. With even draws that is 1/6 for an upgrade
  // and 5/6 * 1/3 = 5/18 for a weapon, so 4 crates in 9 try to drop something.
  const bool upgrade = next() % 6 == 0;
  if (!upgrade && next() % 3 != 0) return;
  const float x = mem.f32(prop + kViewX), y = mem.f32(prop + kViewY), depth = mem.f32(prop + kDepth);
  const float length = std::sqrt(x * x + y * y + depth * depth);
  if (depth < 12 || length < 1) return;
  // Pulled 8 units towards the camera (at most halfway), a little higher.
  const float s = std::max(1.0f - 8.0f / length, 0.5f);
  // Scaling all three parts moves the point along the line of sight, so it keeps its place on the
  // screen apart from the added height. At length 40 the factor is 0.8; at 12 it would be 0.33 and
  // is held at 0.5.
  const std::array<float, 3> at = {x * s, y * s + 6, depth * s};
  if (upgrade) {
    if (rt.weapons.dropAt(rt, at, 0, 420, false, "a crate", true)) ++upgradesCrate;
    return;
  }
  const int w = rt.weapons.pickDrop();
  if (w >= 0 && rt.weapons.dropAt(rt, at, w, 420, false, "a crate", false)) ++giftsCrate;
}

void HordeMode::giftsTick(Runtime& rt) {
  port::Mem& mem = rt.mem;
  const I chapter = chapterByte(rt), saved = mem.s16(A::kHostagesRescued);
  // The rescue count at this moment becomes the new baseline, so earlier rescues earn nothing
  // here, and weapons still owed from the last chapter are dropped.
  if (chapter != giftChapter) {
    giftChapter = chapter;
    savedSeen = saved;
    bonusRoomDone = false;
    bonusRoomFrames = 0;
    savesOwed = 0;
  }
  if (rt.weapons.mode == Weapons::Mode::Off) return;
  if (saved > savedSeen) savesOwed += saved - savedSeen;
  savedSeen = saved;
  const bool inPlay = mem.u32(A::kShotsLive) != 0 && mem.s16(A::kMode) == kPlayMode;
  const I camState = mem.s32(A::kCameraMode);
  if (camState == kCameraStopped) {
    // The weapons for the rescues come in a row across the screen.
    if (savesOwed > 0 && giftCamState != kCameraStopped && inPlay && rt.letterbox == 0) {
      // The row is centred on x 0 with 14 units between places: three rescues give -14, 0 and 14,
      // two give -7 and 7.
      for (I j = 0; j < savesOwed; ++j) {
        const int w = rt.weapons.pickDrop();
        if (w < 0) continue;
        const float x = (static_cast<float>(savesOwed - 1) * -0.5f + static_cast<float>(j)) * 14.0f;
        if (rt.weapons.dropAt(rt, {x, -5, 45}, w, 600, true, "a researcher saved", false)) ++giftsSaved;
      }
      savesOwed = 0;
    }
    // Recorded even if nothing could be handed out, so weapons still owed wait for the camera's
    // next stop.
    giftCamState = kCameraStopped;
  } else {
    giftCamState = camState;
  }
  if (chapter == kBonusRoomChapter && eventByte(rt) == kBonusRoomEvent && !bonusRoomDone && inPlay) {
    // Only frames in play are counted, and the weapons come on the 230th of them.
    if (bonusRoomFrames++ < kBonusRoomWait - 1) return;
    bonusRoomDone = true;
    std::vector<int> tried;
    int n = 0;
    // Looks for three different weapons. A repeated or empty draw uses up a try, and the limit of
    // 40 ends the search when fewer than three kinds can be drawn.
    for (int tries = 0; tries < 40 && n < 3; ++tries) {
      const int w = rt.weapons.pickDrop();
      if (w < 0 || std::find(tried.begin(), tried.end(), w) != tried.end()) continue;
      tried.push_back(w);
      if (rt.weapons.dropAt(rt, {static_cast<float>(n - 1) * 16.0f, -6, 45}, w, 1200, true, "the bonus room", false))
        ++giftsBonusRoom;
      ++n;
    }
  }
}

void HordeMode::awardsTick(Runtime& rt) {
  port::Mem& mem = rt.mem;
  const I chapter = chapterByte(rt);
  if (chapter != awardChapter) {
    awardChapter = chapter;
    // The count of researchers met runs on through the game, so its value now is what the clear
    // subtracts to get this chapter's number.
    researchersAtStart = mem.s16(kPeopleMet);
    played = {};
    hurt = {};
    lastLife = {-1, -1, -1, -1};
  }
  const int seats = rt.seat_count();
  for (int s = 0; s < seats; ++s) {
    const std::size_t i = static_cast<std::size_t>(s);
    const U record = rt.seat_record(s);
    const I life = mem.s32(record + kLives);
    if (mem.s32(record) == kPlaying && mem.s16(A::kMode) == kPlayMode) {
      played[i] = true;
      // Compared with the previous frame in play, so losing a life just gained also counts as
      // damage. A negative value means that no life has been read yet in this chapter.
      if (lastLife[i] >= 0 && life < lastLife[i]) hurt[i] = true;
      lastLife[i] = life;
    } else if (life <= 0 && played[i]) {
      // Catches the last life, when the seat leaves the playing state in the same frame and the
      // comparison above does not run.
      hurt[i] = true;
    }
  }
  const bool clear = rt.clearState.active != 0;
  // True on the first frame of a clear, so the perks are given once however long the clear lasts.
  if (clear && !lastClear) {
    const I met = mem.s16(kPeopleMet) - researchersAtStart, saved = mem.s16(A::kHostagesRescued);
    // A chapter in which no researcher was met does not count as all saved. With 12 met at its
    // start and 17 now, 5 rescues are needed.
    const bool allSaved = met > 0 && saved >= met;
    bool noDamage = false;
    std::string line;
    for (int s = 0; s < seats; ++s) {
      const std::size_t i = static_cast<std::size_t>(s);
      if (!played[i]) continue;
      std::string text;
      if (allSaved) {
        text = rt.weapons.givePerk(rt, s);
        ++upgradesSaved;
      }
      // Damage is judged seat by seat, while the rescue perk goes to every seat that played. A
      // seat that earns both gets two perks, joined by a plus sign.
      if (!hurt[i]) {
        const std::string perk = rt.weapons.givePerk(rt, s);
        if (!text.empty()) text.append(" + ");
        text.append(perk);
        ++upgradesNoDamage;
        noDamage = true;
      }
      if (text.empty()) continue;
      if (!line.empty()) line.append("  ");
      line.append(std::to_string(s + 1)).append("P ").append(text);
    }
    if (rt.logLine) {
      std::string log = std::string("horde: chapter ")
                            .append(std::to_string(chapter + 1))
                            .append(" clear: researchers ")
                            .append(std::to_string(saved))
                            .append(" of ")
                            .append(std::to_string(met));
      if (allSaved) log.append(" (all saved)");
      if (noDamage) log.append(", no damage");
      if (!line.empty()) log.append(": ").append(line);
      rt.logLine(log);
    }
    if (!line.empty()) {
      // The heading speaks for the whole group: one unhurt seat is enough for it to mention no
      // damage. The line below it names the seats.
      awardText = allSaved && noDamage ? "ALL SAVED + NO DAMAGE" : allSaved ? "ALL RESEARCHERS SAVED" : "NO DAMAGE";
      awardLine = line;
      bannerTimer = 0;
    }
  }
  lastClear = clear;
}

}  // namespace vesk::game
