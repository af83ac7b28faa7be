// The state of one typing game: the settings of typing.ini, the word lists,
// the statistics and the targets, one for every game object (a task record
// of work memory) that carries, or may carry, a word. The main loop's typing
// glue drives it once a game tick; everything runs on the main thread.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/typing/typing_bot.h"
#include "game/typing/typing_config.h"
#include "game/typing/typing_pack.h"
#include "game/typing/typing_stats.h"

namespace vesk::game {

class Audio;
class Runtime;

// The variants of a typing game, each named by its word in the variants
// list. Long and short words exclude each other.
struct TypingMutators {
  bool longWords = false;    // "long"
  bool shortWords = false;   // "short"
  bool oneLife = false;      // "onelife"
  bool noBackspace = false;  // "nobackspace": a word once begun cannot be dropped
  bool doubleSpeed = false;  // "double"
  bool reversed = false;     // "reverse": every word is typed backwards

  // The names of the variants on, in the order above, joined by ",".
  std::string csv() const;
  // The variants whose names the comma-separated list holds, exactly and in
  // lower case; of long and short the later one wins.
  static TypingMutators parse(const std::string& text);
};

// The name of an arcade routine without its address; empty when the name
// table has none.
std::string nameOf(Runtime& runtime, std::uint32_t routine);

class Typing {
 public:
  // One game object that carries, or may carry, a word.
  struct Target {
    std::uint32_t task = 0;
    std::uint32_t routine = 0;
    std::uint32_t generation = 0;
    std::int32_t role = 0;  // 0 enemy, 1 projectile or ball throw, 2 boss sentence, 3 scenery or item
    std::string prompt;     // empty: no word yet
    std::size_t typed = 0;  // letters of prompt typed (skipped punctuation included)
    std::int32_t extraWords = 0;
    std::uint64_t firstSeen = 0;
    std::uint64_t lastSeen = 0;
    double firstKeyTime = -1;  // clock at its first correct letter; -1 none
    bool seen = false;
    float x = 0, y = 0;
    float threat = 0;
    std::int32_t shotsLeft = 0;  // non-zero: the word is finished and the target is being shot
    std::int32_t killingShots = 0;
    std::int32_t bossShots = 0;
    std::uint64_t nextShotAt = 0;
    std::uint64_t bossShotsUntil = 0;
    bool missed = false;
    bool holding = false;  // its life is raised to keep it alive
    std::int16_t savedLife = 0;
    bool small = false;
    std::string listName;
    std::uint64_t attackStart = 0, attackDue = 0;
    std::uint64_t lastStrike = 0;
    double promptTime = 0;
    std::uint32_t lettersTyped = 0, misses = 0;
    std::int32_t band = 1;
    float zAtStart = 0;
    bool slowed = false;
    bool interrupts = false;
    std::string category;
    std::vector<std::string> pickList;
    std::int32_t pickMin = 0, pickMax = 0;
    std::uint64_t rescueDue = 0;
    std::int32_t lifeLeft = -1;
    std::uint32_t partTask = 0, partGeneration = 0;
    bool autoShot = false;  // it gets no word and is shot by itself
    std::uint64_t autoAt = 0;
    std::uint64_t nextKillShotAt = 0;
    std::int32_t itemHits = 0;
    bool quick = false;
    std::uint32_t leader = 0;
    bool pickup = false;
    std::uint64_t unshootableSince = 0;
    std::uint64_t noLockUntil = 0;
    std::uint64_t struckAt = 0;  // the frame the game took its strike; 0 not yet
    bool wentDown = false;       // it went down while a letter's shot held its life
  };

  // A word box to show.
  struct Label {
    std::uint32_t task = 0;
    float x = 0, y = 0;
    std::string text;
    std::size_t typed = 0;
    bool locked = false;
    std::int32_t kind = 0;
    std::int32_t extraWords = 0;
    bool interrupts = false;
    float windowLeft = 0;
    float attackLeft = 0;
    bool urgent = false;
    std::int32_t sinceKey = 0;
    std::int32_t sinceLock = 0;
    float depth = 0;
    std::uint32_t zero0 = 0, zero1 = 0;
    bool quick = false;
    std::int32_t groupSize = 0;
    float bandLow = 0, bandHigh = 0;
    // After each frame: how far the box's target moved on the screen in the
    // frame (0 for a boss sentence or a jump), for the box to follow it.
    float dx = 0, dy = 0;
  };

  struct Popup {
    float x = 0, y = 0;
    std::uint8_t kind = 0;
    std::uint64_t frame = 0;
    bool boss = false;
  };

  struct Shot {
    std::uint32_t task = 0;
    std::uint32_t generation = 0;
    std::uint8_t letter = 0;  // 1 queued for a typed letter of an unfinished word, 0 a real shot
  };

  struct ProjPos {
    std::uint32_t task = 0;
    std::uint32_t generation = 0;
    std::uint32_t x = 0, y = 0, z = 0;  // raw words of the task
    float speed = 0;
  };

  struct BossHp {
    std::uint32_t task = 0;
    std::uint32_t generation = 0;
    std::int16_t life = 0;
  };

  struct Shown {
    std::uint32_t generation = 0;
    std::uint64_t lastShown = 0;
    std::string text;
    std::uint64_t textChanged = 0;
    std::uint64_t shownAgain = 0;
  };

  struct Circle {
    float x = 0, y = 0, radius = 0;
  };

  // An object remembered until a frame.
  struct Until {
    std::uint32_t generation = 0;
    std::uint64_t until = 0;
  };

  struct Point {
    float x = 0, y = 0;
  };

  // A finished small target, projectile or item, watched after its word
  // to count its kill.
  struct Follow {
    std::uint32_t task = 0;
    std::uint32_t generation = 0;
    std::uint32_t routine = 0;  // at the finish
    std::uint16_t state = 0;    // the task's state at the finish
    std::uint64_t until = 0;    // watched until this frame
    std::int32_t hitCount = 0;  // hits the player had taken at the finish
    std::int32_t kind = 0;      // 0 bat, 1 projectile, 2 small, 3 item
  };

  // Every field empty, zero or false but the settings' defaults and the few
  // starting values below.
  Typing();
  // Uninstalls the hold hooks when this state installed them.
  ~Typing();
  Typing(const Typing&) = delete;
  Typing& operator=(const Typing&) = delete;

  // Reads every typing.ini of the data roots over the settings, takes the
  // dictionary given on the command line (when not empty), then gathers the
  // word lists of the dictionary and the chosen packs (found below the data
  // roots). False, with the error text for the log, when no prompt is found
  // anywhere.
  bool load(const std::vector<std::string>& dataRoots, std::string& error, const std::string& dictionaryOverride,
            const std::vector<std::string>& packIds);
  // The same with the packs found in the data roots given.
  bool load(const std::vector<std::string>& dataRoots, std::string& error, const std::string& dictionaryOverride,
            const std::vector<std::string>& packIds, const std::vector<TypingPack>& foundPacks);
  // Entries over all lists.
  std::size_t promptCount() const;

  // Statistics: the record's line, its grade, the grade of one typed kill,
  // and the typing effort of a word in letter-equivalents.
  std::string summary(const TypingStats& stats) const;
  char grade(const TypingStats& stats) const;
  char killGrade(float accuracy, float speed) const;
  static float keyEffort(const std::string& word, bool capitalsCount, float& factor);

  // Key matching.
  bool same(std::uint8_t promptByte, std::uint32_t key) const;
  bool keyMatches(std::uint8_t promptByte, std::uint32_t key, bool afterShift) const;
  static std::uint32_t shiftOf(std::uint32_t key);
  static bool shiftedKey(std::uint32_t key);
  bool skippable(std::uint8_t byte) const;
  void skipPunct(Target& target) const;

  // A new game at the difficulty (clamped to 0..4) with the seed.
  void start(int difficulty, std::uint64_t seed);
  // Drops the word being typed; false when there is none or the variant
  // forbids it.
  bool cancel();
  // Whether typed keys count: the game in its play state, no cut scene.
  bool inPlay(Runtime& runtime) const;
  // Closes the chapter's statistics into `chapters`.
  void chapterEnd(Runtime& runtime);

  // Prompt choice. The next prompt of a target by its kind, the chapter, the
  // variants and the word level, recorded in the target and the statistics.
  std::string newPrompt(Runtime& runtime, Target& target);
  // Draws a word of minLetters..maxLetters bytes (below 1: no bound) from
  // the named lists, or from onlyWords, keeping to words with one of
  // focusLetters when given; a word on screen, a first letter in use, a
  // quick key's letter and a recent word are avoided. True when a word that
  // passed every rule was written; false when a fallback word was written,
  // or, for a pick restricted by onlyWords or focusLetters, nothing.
  bool pick(const std::vector<std::string>& listNames, int minLetters, int maxLetters, std::uint32_t task,
            std::string& out, const std::vector<std::string>* onlyWords = nullptr,
            const std::string* focusLetters = nullptr);
  // The next piece of the text, unless it clashes with a prompt on screen.
  bool textPick(std::uint32_t task, std::string& out);
  // A prompt from the practice material, by chance.
  bool practicePick(const std::vector<std::string>& listNames, int minLetters, int maxLetters, std::uint32_t task,
                    std::string& out);
  // The practice material: missed words and keys, each up to its count.
  void setPractice(const std::vector<std::string>& words, const std::string& letters);
  // Classification by routine name.
  bool isSmall(Runtime& runtime, std::uint32_t task) const;
  static bool isCaptor(Runtime& runtime, std::uint32_t task);
  // The distance band of a target (0 near, 1 mid, 2 far) by its depth, its
  // approach and its attack place; the depth is kept in zAtStart and
  // written to depth.
  int bandOf(Runtime& runtime, Target& target, float& depth);

  // Gives a held target its life back.
  void release(Runtime& runtime, Target& target);
  // Ends a finished word whose kill shots ran out without a kill, and gives
  // the target a new word.
  void giveUp(Runtime& runtime, Target& target);
  // Whether the target's task record still holds its object: the routine
  // word is set and the generation word is the one the target was made with.
  static bool isObject(Runtime& runtime, const Target& target);
  // Erases a target, dropping the lock when it held it.
  void drop(std::uint32_t task);
  // Leaves play for a tick that is not in play: every held target gets its
  // life back, and the targets, word boxes, keys, shots and lock go.
  void leavePlay(Runtime& runtime);
  // Whether a target counts as visible this tick for locking and for its
  // box: seen this tick, or (latching on) in the last 60 frames and not
  // kept from the lock until a later frame.
  bool lockable(const Target& target) const;
  // Frames of a duration in seconds (negative counts as 0); a due frame
  // derived from it is at least one frame away.
  static std::uint64_t framesOf(float seconds);
  static std::uint64_t dueAfter(float seconds);

  // Hold answers: whether the game logic's attack, hit on a seat, hit at the
  // screen, catch of a researcher or boss strike waits for the typing. Each
  // answers for the runtime's current task where it takes none, and no
  // while the hooks are not installed (runtime null).
  bool holds(std::uint32_t task);
  bool holdsHit(std::int32_t seat);
  bool graceHolds(const char* kind);
  bool holdsProjectile();
  bool holdsPrey(std::uint32_t task);
  bool holdsBoss(std::uint32_t task);
  // Frames the task's word box (its group leader's) has been up without a
  // break; 0 when it is not up.
  std::uint64_t boxUpFor(std::uint32_t task) const;
  // Records a hit on the player that goes through.
  void noteHit(const char* kind);
  // The current task is a finished small target or projectile.
  bool harmlessNow() const;
  // A ball-and-chain throw in flight.
  static bool isBallThrow(Runtime& runtime, std::uint32_t task);
  // The screen circles of the task's body parts; false when none is before
  // the camera.
  static bool bodyCircles(Runtime& runtime, std::uint32_t task, std::vector<Circle>& out);

  // The boss fight's steps of the per-tick step. While the boss rests its
  // sentences go; the sentence in front is chosen, its window kept, a strike
  // blocked by its letters and the counter shot owed, and sentences whose
  // window passed replaced; after the shot, whether a sentence was seen.
  void restSentences(Runtime& runtime);
  void frontSentence(Runtime& runtime);
  void sentenceFlags();
  // Only the sentence in front can be locked, once sentences are open.
  bool sentenceTypable(const Target& target) const;

  // The word boxes of the tick in `labels`, the locked one first, then by
  // threat; with the records of boxes that blink and quick letters that
  // change. The last step of the per-tick step.
  void wordBoxes(Runtime& runtime);
  // The frames of a boss sentence's window, which grows with its length.
  std::uint64_t windowFrames(const Target& target) const;

  // The hooks by which the game logic asks the answers above: installed for
  // this state (with its settings) and the runtime for the coming frame, or
  // all cleared.
  void installHooks(Runtime& runtime);
  void clearHooks();

  // The typing frame.
  // The step before each game frame, with the tick's length in
  // milliseconds: watches the threats on the screen, gives them words,
  // applies the keys typed since the last tick, fires at most one shot and
  // installs the hold hooks for the frame.
  void before(Runtime& runtime, double tickMs);

  // The practice drill.
  // Arms the drill: from the player's missed words when asked and there are
  // some, else from the chosen lists.
  void drillStart(bool fromMisses);
  // One drill tick: serves a word when one is due, takes the typed keys,
  // slides the words and rebuilds the boxes. Sounds through the audio.
  void drillTick(Audio* audio, double ms);
  // Closes the drill: its words, their boxes and the word under way go;
  // its counters stay for the results.
  void drillEnd();
  // Every word of the run was served and none is up.
  bool drillOver() const { return drillOn && drillShown >= std::uint32_t(drillTotal) && targets.empty(); }

  // After each frame.
  // The step after each game frame: releases the hooks, puts back what the
  // frame was not allowed to move, counts the attacks and hits on player
  // one, keeps boss life to the sentence rules, decides the shots of
  // finished words and lets the word boxes follow their targets.
  void after(Runtime& runtime);

  // Finished words, strikes and shots.
  // The target's prompt was typed to its end: counts and grades the word,
  // gives the next prompt where the target takes one, takes a boss
  // sentence's share of its life, and otherwise sets the target's kill
  // shots going.
  void finished(Runtime& runtime, Target& target);
  // Finishes every member of the target's group with it.
  void finishMembers(Runtime& runtime, Target& target);
  // Pulls seat 0's trigger at the shot's target; false when the target is
  // gone or shows no point that can be shot.
  bool fire(Runtime& runtime, const Shot& shot);
  // A hit reaction forced on the target without a shot.
  void strike(Runtime& runtime, Target& target);
  // The sentences a boss task takes.
  int bossSentencesFor(Runtime& runtime, std::uint32_t task) const;
  // The leader of the target's group while it has a word or kill shots.
  Target* leaderOf(const Target& target);
  // Plays a typing sound ("key", "miss" or "ding").
  void sound(Runtime& runtime, const char* name);
  // Typing sounds and typed keys.
  // Plays the typing sound through the audio (none: nothing plays): its
  // WAV file from the sound's folder, else its PC cue; the first time a
  // name plays, one line says where it came from.
  void soundTo(Audio* audio, const std::string& name);
  // Queues a typed character for the next per-tick step.
  void typed(std::uint32_t character) { keys.push_back(character); }
  // The shot cue of a letter shot.
  void shotSound(Runtime& runtime);

  // Word sources.
  std::string packText, missingPacks, textKey;
  std::uint64_t textPos = 0;
  std::uint32_t textPicks = 0, textWraps = 0, practiceOffered = 0, practiceWordPicks = 0, practiceLetterPicks = 0;
  TypingMutators mutators;
  std::vector<Label> labels;
  std::vector<Popup> popups;
  std::uint32_t combo = 0;
  std::uint32_t missFrame = 0;
  std::uint64_t keyFrame = 0;
  std::uint32_t keyTask = 0;
  TypingStats stats, chapterStats;
  std::vector<TypingStats> chapters;
  bool chapterOver = false;
  bool wordTrace = false;
  bool trace = false;  // VESK_QWEL_TRACE
  std::uint32_t attacksBegun = 0;
  std::int32_t hitCount = 0;
  std::uint32_t shortestHitGap = UINT32_MAX;  // none measured yet
  std::uint32_t smallWordsTyped = 0;
  std::uint32_t goneAtLastLetter = 0, shotsNeverLanded = 0;
  std::map<std::string, TypingStats::Lengths> listLengths;
  std::uint32_t reachedScreen = 0;
  bool noLatch = false;  // VESK_QWEL_NOLATCH
  std::map<std::uint32_t, Shown> shown;
  std::map<std::uint32_t, Until> hitHolds;
  std::uint64_t emptySince = 0;
  std::uint64_t lockSince = 0;
  std::uint32_t lockSeen = 0;
  std::uint64_t sentenceFrom = 0;
  std::string hitNote;
  std::uint32_t hitNoteTask = 0;
  std::vector<ProjPos> projPos;
  std::map<std::uint32_t, Point> aimAt;
  std::map<std::uint32_t, Until> cooldown;
  std::uint32_t resumeTask = 0;
  std::int32_t peopleBase = INT_MIN;  // unset
  std::map<std::uint32_t, std::uint64_t> preyHeldSince;  // task -> frame it was first held
  std::map<std::uint32_t, Point> preyStart;              // task -> its x and z when first held
  bool hostageOnScreen = false;
  std::map<std::uint32_t, std::uint32_t> people;
  TypingConfig config;
  std::map<std::string, std::string> soundDirs;
  // Typing sounds: the names already reported, and "#list" once the cue
  // table was listed.
  std::set<std::string> reportedSounds;
  std::map<std::string, std::vector<std::string>> lists;
  std::map<std::uint32_t, Target> targets;
  std::uint32_t locked = 0;
  std::uint32_t bossMain = 0;
  std::vector<std::uint32_t> keys;
  std::vector<Shot> shots;
  std::mt19937_64 rng{28880};
  std::int32_t difficulty = 4;
  std::uint64_t now = 0;
  double clock = 0;
  std::uint64_t bossHpUntil = 0;
  std::vector<BossHp> bossHp;
  std::map<std::uint32_t, std::int32_t> bossLifeLeft;
  std::int32_t chapter = -1;
  bool chapterEnded = false;
  Runtime* runtime = nullptr;  // set while the hold hooks are installed
  std::uint64_t lastHitFrame = 0;
  std::uint8_t preFrameByte = 0;
  std::int32_t preFrameWord = 0;
  std::uint32_t quickKill = 0;
  bool beforeFirstSentence = true;
  // The boss fight.
  bool sentenceSeen = false, windowMissed = false;
  std::uint64_t sentenceSeenAt = 0;
  std::uint32_t letGoTask = 0;
  std::uint64_t letGoUntil = 0, noSentenceSince = 0, nextStrikeAt = 0, strikeStart = 0, counterAt = 0,
                counterUntil = 0;
  std::uint32_t strikeTask = 0;
  std::uint64_t strikeEnd = 0, counterShotAt = 0;
  bool strikeBlocked = false;
  std::uint64_t sentenceDoneAt = 0, bossRestUntil = 0;
  bool letGoHitLanded = false;
  std::deque<std::string> recentPicks;
  bool shifted = false;  // the last key was a shifted character
  std::int32_t cleanWords = 0, wordLevel = 0;
  std::vector<std::string> practiceList;
  std::string practiceLetters;
  std::vector<std::string> texts;
  // The typing frame.
  std::vector<Point> hostagePoints;  // hostages on screen this tick
  // Finished words, strikes and shots.
  std::vector<Follow> follows;
  double lastWordTime = 0;  // clock of the last finished word
  TypingBot bot;
  // The practice drill.
  bool drillOn = false, drillFromMisses = false;
  std::int32_t drillTotal = 0;
  std::uint32_t drillShown = 0, drillDone = 0, drillLost = 0, drillClashes = 0, drillRepeats = 0, drillSeq = 0;
  std::uint64_t drillNext = 0;
  std::map<std::string, std::uint32_t> drillLostWords;
  std::map<std::uint32_t, float> drillSpeed;  // word id -> step along x a tick
  std::deque<std::string> drillRecent;
  std::uint32_t strayKeys = 0;  // keys typed while no drill word was up
  // After each frame. A projectile on the screen is watched until it has a
  // word: state 0 watching, 1 a word came, 2 reported without one.
  struct PromptCheck {
    std::uint64_t firstSeen = 0;
    std::uint32_t generation = 0xFFFFFFFF;
    std::int32_t state = 0;
  };
  std::map<std::uint32_t, PromptCheck> promptChecks;
  std::uint32_t checksSeen = 0, checksTimely = 0, checksLate = 0, checksMissing = 0;
  std::map<std::string, std::uint32_t> hitsByName;  // hits on player one by what hit
  // Hits by targets whose box had been up at most 20 frames, or longer or never.
  std::uint32_t hitsFreshBox = 0, hitsStaleBox = 0;
  std::uint64_t lastAttackFrame = 0;  // 0: none yet
  std::uint64_t blockTick = 0;        // when a boss strike was last blocked
  bool bossDamaged = false;           // a boss lost life in the last frame
  std::map<std::uint32_t, std::int16_t> bossHpSeen;  // the boss life trace's memory
  // The frame's strike and grace let-through, cleared after each frame.
  std::uint32_t struckTask = 0;  // the target `strike` struck this frame (0: none)
  bool graceLetThrough = false;  // the grace hold let an attack through this frame
  // Counters for the test report.
  std::uint32_t quickTyped = 0, quickIgnored = 0, keysIgnored = 0, groupsFormed = 0, groupKills = 0,
                pickupsCollected = 0, strikesHeld = 0, bossHitsHeld = 0, bossFightHitsHeld = 0,
                offscreenHeldFrames = 0, freshStrikesHeld = 0, strikesLetGo = 0, strikesLanded = 0, bossHeldFrames = 0,
                unseenBossAsks = 0, freedStrikes = 0, strikesBlocked = 0, blockedHitsHeld = 0, blinks = 0,
                quickLetterChanges = 0, lateReturns = 0;
  // Hits taken after the grace hold let their attack through; enemies that
  // went down while a letter's shot held their life (killed by letters).
  std::uint32_t graceHits = 0, heldWentDown = 0;

 private:
  // The typing frame's steps, in the order of a tick.
  bool housekeeping(Runtime& runtime, double tickMs);
  void scan(Runtime& runtime, bool busy);
  bool scenery(Runtime& runtime, std::uint32_t task, bool busy, float& x, float& y);
  Target makeTarget(Runtime& runtime, std::uint32_t task, int role, const std::string& name);
  void updateTarget(Runtime& runtime, Target& target, const std::string& name, float x, float y, float threat);
  void joinGroup(Runtime& runtime, Target& target, const std::string& name);
  void personTrace(Runtime& runtime);
  void dropTargets(Runtime& runtime);
  void repick(Runtime& runtime);
  // Typed keys and shots.
  void attackTiming(Runtime& runtime);
  void takeKeys(Runtime& runtime);
  bool quickKey(Runtime& runtime, std::uint32_t key, Target* lock);
  void takeKey(Runtime& runtime, Target& lock);
  void miss(Runtime& runtime, bool soundAlways);
  void holdAfterKeys(Runtime& runtime);
  void shootOnce(Runtime& runtime);
  bool killShot(Runtime& runtime, Target& target);
  void bossLives(Runtime& runtime);
  void afterHooks(Runtime& runtime);
  // After each frame: attacks and hits, boss life, the finished words' shots.
  void afterAttacks(Runtime& runtime);
  void afterBossLives(Runtime& runtime);
  void afterFollows(Runtime& runtime);
  void afterStrike(Runtime& runtime);
  void afterHeldDown(Runtime& runtime);
};

}  // namespace vesk::game
