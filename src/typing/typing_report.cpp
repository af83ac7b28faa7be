/*
 * Turns the typing state's counters into text lines for scripted runs and tells such a run when
 * its chapter is over. The chapter check is made to be polled: it remembers the first chapter seen
 * in play and, when the end shows with no result yet, has the result made itself. The report
 * gathers its lines in one string, from the game's totals through each chapter to the verdict, and
 * writes them in one go; a normal game stops after the first line. The verdict only reads the
 * state, so it can be asked for on its own.
 */
#include "src/typing/typing_report.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "game/typing/typing_hud.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"

namespace vesk {
namespace {

using A = port::A;

constexpr std::int16_t kModePlay = 4, kSubModeChapterEnd = 8;
// Player one's record: the score and the lives.
constexpr std::uint32_t kScoreAt = 8, kLivesAt = 12;
// In the order of the first index of TypingHud::cover, which the report walks with the same b.
constexpr const char* kBands[] = {"near", "mid", "far"};

// Characters, not bytes, of a UTF-8 text.
std::size_t characters(const std::string& text) {
  // A UTF-8 continuation byte has the top bits 10, so each byte without them begins a character: é
  // is C3 A9, where C3 counts and A9 does not, giving 1.
  return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (std::uint8_t(c) & 0xC0) != 0x80; }));
}

// Appends one formatted piece to out. The values go through C varargs, so a std::string has to be
// passed as c_str() and each type has to match its format.
void print(std::string& out, const char* format, auto... values) {
  char line[1024];
  const int n = std::snprintf(line, sizeof line, format, values...);
  // snprintf returns the length the whole text would need, not what it stored, so the length is
  // capped at the 1023 characters that fit before the terminator. A negative return, a format
  // error, appends nothing.
  if (n > 0) out.append(line, std::min(std::size_t(n), sizeof line - 1));
}

std::string listsLine(const game::Typing& t) {
  std::string lists;
  for (const auto& [name, prompts] : t.lists) {
    std::size_t letters = 0;
    for (const std::string& p : prompts) letters += characters(p);
    // Prompts of 3, 4 and 8 letters print as 3 (5.0 letters); an empty list prints 0.0, which
    // avoids dividing by zero.
    print(lists, " %s %u (%.1f letters)", name.c_str(), unsigned(prompts.size()),
          prompts.empty() ? 0.0 : double(letters) / double(prompts.size()));
  }
  std::string out;
  print(out, "QWEL lists (difficulty %d, case %s):%s\n", t.difficulty,
        t.difficulty < t.config.caseFromDifficulty ? "ignored" : "as shown", lists.c_str());
  return out;
}

// The chapter result's three lines.
std::string chapterLines(const game::TypingStats& c) {
  std::string out;
  // bossBeaten is looked at only when a boss was seen, the same rule the verdict uses.
  const char* boss = !c.bossSeen ? "none" : c.bossBeaten ? "beaten" : "NOT beaten";
  print(out,
        "QWEL REPORT chapter %d: bats %u/%u/%u projectiles %u/%u/%u small %u/%u/%u (shown/typed/killed) rescued %d "
        "of %d, boss %s, grades S%u A%u B%u C%u D%u F%u, hits %u, accuracy %.1f%% wpm %.1f\n",
        c.chapter, c.batsShown, c.batsTyped, c.batsKilled, c.projectilesShown, c.projectilesTyped,
        c.projectilesKilled, c.smallShown, c.smallTyped, c.smallKilled, c.rescued, c.rescueTotal, boss, c.gradeS,
        c.gradeA, c.gradeB, c.gradeC, c.gradeD, c.gradeF, c.hitsTaken, double(c.accuracy()), double(c.wpm()));
  std::string lengths;
  for (const auto& [name, l] : c.promptLengths)
    print(lengths, " %s %.1f (%u)", name.c_str(), l.prompts == 0 ? 0.0 : double(l.letters) / double(l.prompts),
          l.prompts);
  print(out, "QWEL LENGTHS chapter %d (mean letters, prompts):%s\n", c.chapter, lengths.c_str());
  print(out, "QWEL ITEMS chapter %d: %u/%u/%u (shown/typed/broken or taken)\n", c.chapter, c.itemsShown, c.itemsTyped,
        c.itemsBroken);
  return out;
}

// The ticks of the difficulty's smallest gap between two attacks.
unsigned attackGapTicks(const game::Typing& t) {
  // The config's gap is in seconds, at 60 ticks each; the cast drops the fraction, so 1.5 gives 90
  // ticks. The clamp keeps the index within 0 to 4.
  return unsigned(t.config.attackGap[std::clamp(t.difficulty, 0, 4)] * 60);
}

}  // namespace

bool QwelChapterWatch::over(game::Runtime& rt) {
  if (!gTyping) return false;
  game::Typing& t = *gTyping;
  const int chapter = rt.mem.s8(A::kChapter);
  const std::int16_t mode = rt.mem.s16(A::kMode);
  // Set on the first tick in play, so that a chapter number read before play is not taken for the
  // run's chapter; -1 stands for not yet seen.
  if (firstChapter < 0 && mode == kModePlay) firstChapter = chapter;
  const bool endSeen = mode == kModePlay && rt.mem.s16(A::kSubMode) == kSubModeChapterEnd;
  // With the chapter end showing and no result yet, the result is made here, provided something
  // was typed. qwelAfter then runs before the result is looked for below.
  if (endSeen && t.chapters.empty()) {
    if (t.chapterStats.letters != 0 || t.chapterStats.words != 0) t.chapterEnd(rt);
    qwelAfter(rt);
  }
  // While clearState is active the run goes on, even when the result is there and the end was
  // seen.
  if (t.chapters.empty() || rt.clearState.active != 0) return false;
  // Three things end the chapter: its end sub-mode, the game's end, or a chapter number other than
  // the first. Without the firstChapter >= 0 test, the -1 from before play would look like a
  // change of chapter.
  if (!endSeen && rt.gameEnded == 0 && !(firstChapter >= 0 && chapter != firstChapter)) return false;
  // Chapters count from 0 in memory and from 1 in print. Nothing notes that the line was printed,
  // so a caller that goes on asking after the first true can get it again.
  std::printf("QWEL TEST: chapter %d over at frame %llu\n", firstChapter + 1,
              static_cast<unsigned long long>(rt.frameNumber));
  std::fflush(stdout);
  return true;
}

bool qwelChapterOver(game::Runtime& rt) {
  // Kept between calls: a new watch each tick would take the current chapter for the first and
  // never see it change.
  static QwelChapterWatch watch;
  return watch.over(rt);
}

std::string qwelVerdict(const game::Typing& t) {
  const game::TypingStats& g = t.stats;
  const std::uint32_t typed = g.smallTyped + g.batsTyped + g.projectilesTyped;
  const std::uint32_t killed = g.smallKilled + g.batsKilled + g.projectilesKilled;
  // Nine in ten typed targets must have been killed, reckoned in whole numbers: of 20 typed, 18
  // killed pass (180 >= 180) and 17 fail (170). The products are 64-bit so that large counts
  // cannot wrap, and nothing typed passes.
  const bool smallOk = typed == 0 || std::uint64_t(killed) * 10 >= std::uint64_t(typed) * 9;
  // A chapter where no boss was seen does not count against the run. With no chapters this is true
  // as well, which is why pass asks for a chapter separately.
  const bool bossesOk =
      std::all_of(t.chapters.begin(), t.chapters.end(), [](const game::TypingStats& c) { return !c.bossSeen || c.bossBeaten; });
  const bool flickered = t.blinks != 0 || t.quickLetterChanges != 0;
  const bool unprompted = t.checksMissing != 0;
  const std::uint32_t letterKills = t.heldWentDown;
  // Only a note in the line, not a part of pass. The added 1 forgives a gap one tick short:
  // against 90 ticks, 89 is accepted and 88 is noted. UINT32_MAX means that no gap was measured.
  const bool closeAttacks =
      t.attacksBegun >= 2 && t.shortestHitGap != UINT32_MAX && std::uint64_t(t.shortestHitGap) + 1 < attackGapTicks(t);
  // At least one word and one letter are asked for, so that a run in which nothing was typed
  // cannot pass on the empty cases above.
  const bool pass = !t.chapters.empty() && g.words >= 1 && g.letters >= 1 && smallOk && bossesOk && letterKills == 0 &&
                    !flickered && !unprompted;
  std::string out;
  print(out, "QWEL TEST: %s (%zu chapter(s) with results, %u prompts typed%s%s%s%s%s%s)\n", pass ? "PASS" : "FAIL",
        t.chapters.size(), g.words, closeAttacks ? " (attacks closer than attack_gap)" : "",
        smallOk ? "" : ", small targets not killed", letterKills != 0 ? ", enemies killed by letters" : "",
        bossesOk ? "" : ", a boss not beaten", flickered ? ", boxes flickered" : "",
        unprompted ? ", thrown things with no prompt" : "");
  return out;
}

void qwelReport(game::Runtime& rt) {
  if (!rt.typingMode || !gTyping) return;
  const game::Typing& t = *gTyping;
  std::string out;
  print(out, "QWEL game: %s score %d lives %d\n", t.summary(t.stats).c_str(), rt.mem.s32(A::kSeats + kScoreAt),
        rt.mem.s32(A::kSeats + kLivesAt));
  if (!gQwelTest && !gQwelPlay) {
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    return;
  }
  const game::TypingStats& g = t.stats;
  const int d = std::clamp(t.difficulty, 0, 4);
  out += listsLine(t);
  // textPos may run past the number of texts, so the remainder gives the place: position 12 with
  // 10 pieces prints next piece 3 of 10. The empty test also keeps the remainder from dividing by
  // zero.
  if (!t.texts.empty())
    print(out, "QWEL TEXT: %u pieces served in order, next piece %zu of %zu, typed through %u times\n", t.textPicks,
          std::size_t(t.textPos % t.texts.size()) + 1, t.texts.size(), t.textWraps);
  // A negative hitCount prints as 0 instead of a huge unsigned number, and so does a closest gap
  // of UINT32_MAX, which means none was measured.
  print(out, "QWEL attacks: %u begun, %u hits taken, closest %u frames apart (attack_gap %u), wait %.1f s + %.2f s a letter\n",
        t.attacksBegun, unsigned(std::max(t.hitCount, 0)), t.shortestHitGap == UINT32_MAX ? 0u : t.shortestHitGap,
        attackGapTicks(t), double(t.config.attackWait[d]), double(t.config.attackPerLetter[d]));
  print(out,
        "QWEL small targets / projectiles: %u typed, %u gone at the last letter, %u killing shots that never landed; "
        "letter kills %u\n",
        t.smallWordsTyped, t.goneAtLastLetter, t.shotsNeverLanded, t.heldWentDown);
  std::string from;
  for (const auto& [name, count] : t.hitsByName) print(from, " %s x%u", name.c_str(), count);
  print(out, "QWEL HITS FROM:%s; typed things that reached the screen without a hit: %u\n",
        from.empty() ? " none" : from.c_str(), t.reachedScreen);
  print(out,
        "QWEL QUICK: %u typed (G / H), %u G / H ignored (nothing on that side), %u keys ignored (nothing up), %llu "
        "stray keys sent; groups %u (%u taken down with their leader), pickups collected %u; misses %u, best streak %u\n",
        t.quickTyped, t.quickIgnored, t.keysIgnored, static_cast<unsigned long long>(gQwelStray), t.groupsFormed,
        t.groupKills, t.pickupsCollected, g.misses, g.maxCombo);
  print(out,
        "QWEL FLICKER: %u boxes gone and back within 60 frames (blinks), %u quick keys changing letter, %u back after "
        "longer gaps\n",
        t.blinks, t.quickLetterChanges, t.lateReturns);
  const auto* boxes = game::TypingHud::boxStats;
  print(out, "QWEL BOX EDGES: %llu boxes drawn, %llu kept inside the picture (their place was past its edge), %llu past the edge\n",
        static_cast<unsigned long long>(boxes[0]), static_cast<unsigned long long>(boxes[1]),
        static_cast<unsigned long long>(boxes[2]));
  if (devSwitch("VESK_QWEL_COVER"))
    for (int b = 0; b < 3; ++b) {
      const double* c = game::TypingHud::cover[b];
      // c[0] is the band's number of boxes and the entries printed after it are sums over them, so
      // the share is a mean in percent: c[0] = 200 with c[4] = 50 prints 25.0 %. A band without
      // boxes prints 0.0.
      const auto share = [&](double sum) { return c[0] > 0 ? sum * 100 / c[0] : 0.0; };
      print(out, "QWEL BOX COVER %s: %.0f boxes, body hidden %.1f %%, head hidden %.1f %% (head over half hidden in %.1f %% of boxes)\n",
            kBands[b], c[0], share(c[1]), share(c[3]), share(c[4]));
    }
  print(out, "QWEL PROMPT CHECK: %u thrown things on the screen, %u prompted within 20 frames, %u later, %u not within 20 frames\n",
        t.checksSeen, t.checksTimely, t.checksLate, t.checksMissing);
  print(out,
        "QWEL CREATURE HITS: %u with the box up, %u with no box on the screen (over 20 frames); attacks held with the "
        "box off the screen %u frames, strikes with their box just up held %u\n",
        t.hitsFreshBox, t.hitsStaleBox, t.offscreenHeldFrames, t.freshStrikesHeld);
  if (!t.practiceList.empty() || !t.practiceLetters.empty())
    print(out, "QWEL PRACTICE: %u creature words, %u your missed words, %u with your missed keys\n", t.practiceOffered,
          t.practiceWordPicks, t.practiceLetterPicks);
  print(out,
        "QWEL HELD STRIKES:%u creature strikes with no damage (word still up), %u boss hits held (sentence in time), %u "
        "other hits held in boss fights; boss strikes let go %u (%u free: %u blocked, their hits held %u), landed %u "
        "(held %u frames, %u asks with no boss seen)\n",
        t.strikesHeld, t.bossHitsHeld, t.bossFightHitsHeld, t.strikesLetGo, t.freedStrikes, t.strikesBlocked,
        t.blockedHitsHeld, t.strikesLanded, t.bossHeldFrames, t.unseenBossAsks);
  for (const game::TypingStats& c : t.chapters) out += chapterLines(c);
  // The verdict stays last, after the chapters' lines, since it is promised as the report's last
  // line.
  out += qwelVerdict(t);
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace vesk
