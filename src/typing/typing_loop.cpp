/*
 * Ties the typing mode to the game loop. installTyping hands out the hooks; bootTyping prepares
 * the shared gTyping for each game; qwelBefore runs ahead of a game tick and qwelAfter behind it.
 * Typed letters come in through qwelEvent as text events, and the scripted typist takes the same
 * way by pushing SDL events of its own. In a scripted test qwelBefore empties the event queue
 * itself, while scripted play in the window leaves that to the window's loop.
 */
#include "src/typing/typing_loop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/runtime/runtime.h"
#include "game/bot/typing_seam.h"
#include "game/session/whizzo_clock.h"
#include "game/typing/typing_hud.h"
#include "lang/language.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/loop/game_parts.h"
#include "src/start/run_options.h"
#include "src/start/startup.h"
#include "src/typing/typing_box_pictures.h"
#include "src/typing/typing_draw.h"
#include "src/typing/typing_report.h"
#include "src/typing/typing_session.h"
#include "util/tts.h"

namespace vesk {

// Two kinds of scripted run, both set by bootTyping. Either one creates the typist and keeps
// speech off; gQwelPlay sends its keys as events of the window.
bool gQwelTest = false, gQwelPlay = false;
std::uint32_t gQwelWindowId = 0;
// gQwelStray counts the stray keys pressed, and gQwelPrinted is the index of the first finished
// chapter whose line has not been printed.
std::uint64_t gQwelStray = 0, gQwelPrinted = 0;

namespace {

using A = port::A;

constexpr std::uint16_t kModePlay = 4;
constexpr std::uint32_t kPlayerContinue = 4;
// The statistics are written every half minute of play.
constexpr std::uint64_t kSyncEvery = 1800;
// In ticks: the wait after a scene begins, the length of a hold-and-release cycle, and the held
// part of it.
constexpr std::uint64_t kSkipWait = 60, kSkipCycle = 200, kSkipHeld = 180;
// The tick at which the word boxes' reference pictures are written.
constexpr std::uint64_t kBoxPicturesAt = 30;

// The marks are those that need Shift on a US keyboard: "!" does, "1" does not. The test for ch <
// 128 comes before the narrowing to char.
bool needsShift(std::uint32_t ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch < 128 && std::string_view("\"!#$%&()*+:<>?@^_{|}~").find(char(ch)) !=
                                                      std::string_view::npos);
}

// A text that outlives the event that points at it: one per character.
const char* textOf(std::uint32_t ch) {
  // The second byte of each pair stays 0 and ends the string. The index is unchecked here, so
  // callers must pass a value under 128.
  static char texts[128][2] = {};
  texts[ch][0] = char(ch);
  return texts[ch];
}

// Builds a key event for the game's window with a nonzero keyboard id; qwelPress sets both fields
// back to 0 for its own events.
SDL_Event keyEvent(bool down, SDL_Keycode key, SDL_Scancode scancode, SDL_Keymod mod) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  e.key.windowID = gQwelWindowId;
  e.key.which = 1;
  e.key.key = key;
  e.key.scancode = scancode;
  e.key.mod = mod;
  e.key.down = down;
  return e;
}

void pushText(std::uint32_t ch) {
  SDL_Event e{};
  e.type = SDL_EVENT_TEXT_INPUT;
  e.text.windowID = gQwelWindowId;
  e.text.text = textOf(ch);
  SDL_PushEvent(&e);
}

// An idle window "from,to" of ticks in which the scripted typist rests.
struct Idle {
  // The window includes its start and not its end: "600,900" rests on ticks 600 to 899. Without
  // the switch, or with one number only, no tick rests.
  long long from = -1, to = -1;
  Idle() {
    if (const char* v = devSwitch("VESK_QWEL_IDLE")) std::sscanf(v, "%lld,%lld", &from, &to);
  }
  bool rests(std::uint64_t tick) const {
    return from >= 0 && static_cast<long long>(tick) >= from && static_cast<long long>(tick) < to;
  }
};

// The skip test: holds the skip key through cut-scenes, 180 ticks of each
// 200 after the first second.
void skipTest(game::Runtime& rt) {
  // sceneFrom is the tick at which the scene began, with 0 for no scene; down remembers the state
  // last sent.
  static std::uint64_t sceneFrom = 0;
  static bool down = false;
  static const bool letter = [] {
    const char* v = devSwitch("VESK_QWEL_SKIP");
    return v != nullptr && std::string_view(v) == "2";
  }();
  auto& mem = rt.mem;
  const bool scene = mem.u16(A::kMode) == kModePlay && mem.u32(A::kShotsLive) == 0 && rt.letterbox > 0 &&
                     (mem.u8(A::kModeFlags) & 0x20) == 0;
  bool want = false;
  if (!scene) {
    sceneFrom = 0;
  } else {
    if (sceneFrom == 0) sceneFrom = rt.frameNumber;
    const std::uint64_t e = rt.frameNumber - sceneFrom;
    // Counted from the start of the scene, the key is held from tick 60 to 239, let go from 240 to
    // 259 and held again from 260.
    want = e >= kSkipWait && (e - kSkipWait) % kSkipCycle < kSkipHeld;
  }
  // An event is sent only on a change. As want is false outside a scene, a key still held when the
  // scene ends is let go here.
  if (want == down) return;
  down = want;
  SDL_Event ev = letter ? keyEvent(down, SDLK_K, SDL_SCANCODE_K, SDL_KMOD_NONE)
                        : keyEvent(down, SDLK_SPACE, SDL_SCANCODE_SPACE, SDL_KMOD_NONE);
  SDL_PushEvent(&ev);
  std::printf("frame %llu: QWEL skip test: %s %s\n", static_cast<unsigned long long>(rt.frameNumber),
              letter ? "K" : "Space", down ? "held" : "let go");
}

// Scripted play in the window: the typist, and the continue and stray-key
// tests.
void scriptedPlay(game::Runtime& rt, game::Typing& t, double ms) {
  static const Idle idle;
  static const bool cont = devSwitchOn("VESK_QWEL_CONTINUE"), stray = devSwitchOn("VESK_QWEL_STRAY");
  static std::uint64_t i = 0;
  const std::uint64_t tick = rt.frameNumber;
  if (!idle.rests(tick)) gTypist->tick(rt, t, ms, qwelRealKey);
  // Tried on one tick in 60, and only while the seats' word equals the continue value.
  if (cont && tick % 60 == 30 && rt.mem.u32(A::kSeats) == kPlayerContinue) {
    qwelRealKey('1');
    std::printf("frame %llu: QWEL continue test: 1 pressed\n", static_cast<unsigned long long>(tick));
  }
  // Presses a key on one tick in 23 while no word box is up, so that it belongs to no word.
  if (stray && tick % 23 == 7 && rt.mem.u16(A::kMode) == kModePlay && t.labels.empty()) {
    static constexpr char kLetters[] = "etaoinshrdlucmfwgypbvk";
    // 7 and 22 share no factor, so all 22 letters are used before one returns; the indexes run 0,
    // 7, 14, 21, 6 and so on.
    qwelRealKey(std::uint8_t(kLetters[(i * 7) % 22]));
    ++i;
    ++gQwelStray;
  }
  if (startSwitches().qwelSkip) skipTest(rt);
}

}  // namespace

// Returns true when the typing mode has used the event up. Letters are typed from text events
// alone; key events of printable keys are claimed so that they do not act twice, and the
// lock-dropping keys are handled here.
bool qwelEvent(const SDL_Event& e) {
  if (!gTyping) return false;
  game::Typing& t = *gTyping;
  if (e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP) {
    // Combinations with Ctrl, Alt or the GUI key are left to the rest of the program. Shift is not
    // in the list, as capitals need it.
    if ((e.key.mod & (SDL_KMOD_CTRL | SDL_KMOD_ALT | SDL_KMOD_GUI)) != 0) return false;
    const SDL_Keycode key = e.key.key;
    if (e.type == SDL_EVENT_KEY_DOWN && t.locked != 0) {
      // With dropLockKeys at 1 Escape drops the locked word, and at 2 Backspace does as well. The
      // no-backspace variant turns both off. Without a locked word Escape is not claimed.
      const int drops = t.mutators.noBackspace ? 0 : t.config.dropLockKeys;
      if ((key == SDLK_ESCAPE && drops >= 1) || (key == SDLK_BACKSPACE && drops >= 2)) {
        t.cancel();
        return true;
      }
    }
    // Releases are claimed like presses. Keypad Enter lies inside the keypad range and is taken
    // out of it.
    return key == SDLK_BACKSPACE || (key >= 32 && key <= 126) ||
           (key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PERIOD && key != SDLK_KP_ENTER);
  }
  if (e.type == SDL_EVENT_TEXT_INPUT) {
    // The cast to an unsigned byte keeps values above 127 from turning negative and then into huge
    // character codes.
    if (e.text.text != nullptr)
      for (const char* c = e.text.text; *c != 0; ++c) t.typed(static_cast<std::uint8_t>(*c));
    return true;
  }
  return false;
}

// Pushes what a keyboard would send: for "A", Shift down, "a" down with the Shift modifier, the
// text "A", "a" up and Shift up. Codes outside 1 to 127 are ignored, which also keeps textOf
// within its table.
void qwelRealKey(std::uint32_t ch) {
  if (ch < 1 || ch > 127) return;
  const bool shift = needsShift(ch);
  const SDL_Keycode key = ch == 27 || ch == 32 ? ch : SDL_Keycode(std::tolower(int(ch)));
  const SDL_Keymod mod = shift ? SDL_KMOD_LSHIFT : SDL_KMOD_NONE;
  const SDL_Scancode scancode = SDL_GetScancodeFromKey(key, nullptr);
  SDL_Event e{};
  if (shift) {
    e = keyEvent(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, SDL_KMOD_LSHIFT);
    SDL_PushEvent(&e);
  }
  e = keyEvent(true, key, scancode, mod);
  SDL_PushEvent(&e);
  // Control characters such as Escape send the key without a text event. The text goes between the
  // press and the release.
  if (ch >= 32 && ch <= 126) pushText(ch);
  e = keyEvent(false, key, scancode, mod);
  SDL_PushEvent(&e);
  if (shift) {
    e = keyEvent(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, SDL_KMOD_NONE);
    SDL_PushEvent(&e);
  }
}

// The press for scripted tests without the window's loop: no separate Shift key, no scancode, and
// window and keyboard ids of 0. The first call starts SDL's event subsystem if nothing has, and
// when that fails no later call pushes anything.
void qwelPress(std::uint32_t ch) {
  static const bool events = SDL_WasInit(SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_EVENTS);
  if (ch < 1 || ch > 127 || !events) return;
  const SDL_Keycode key = ch == 27 ? SDLK_ESCAPE : SDL_Keycode(std::tolower(int(ch)));
  const SDL_Keymod mod = ch >= 'A' && ch <= 'Z' ? SDL_KMOD_LSHIFT : SDL_KMOD_NONE;
  SDL_Event e = keyEvent(true, key, SDL_SCANCODE_UNKNOWN, mod);
  e.key.windowID = 0;
  e.key.which = 0;
  SDL_PushEvent(&e);
  if (ch >= 32 && ch <= 126) {
    SDL_Event text{};
    text.type = SDL_EVENT_TEXT_INPUT;
    text.text.text = textOf(ch);
    SDL_PushEvent(&text);
  }
  e.type = SDL_EVENT_KEY_UP;
  e.key.down = false;
  SDL_PushEvent(&e);
}

// Compares each box's text with what was last spoken for its task, so a box is read out once and
// again only if its text changes. With the log switch on, the words are printed instead of spoken.
void qwelSpeakNew(const game::Typing& t) {
  static const bool logOnly = devSwitchOn("VESK_QWEL_TTS_LOG");
  // What was spoken last for each box, and the boxes of this call.
  static std::map<std::uint32_t, std::string> spoken, now;
  // Forgetting the spoken texts while speech is off means that boxes on show are read out when it
  // comes on.
  if (!gQwelTts && !logOnly) {
    spoken.clear();
    return;
  }
  now.clear();
  for (const auto& box : t.labels) {
    // A box that shows only its initial has no word to read out: speaking
    // it would push the words to type out of the speech's short queue.
    if (box.quick || box.text.empty()) continue;
    // Noted before the comparison, so a box already spoken stays remembered. A box skipped above
    // is not noted and is read out once it shows its word.
    now[box.task] = box.text;
    const auto said = spoken.find(box.task);
    if (said != spoken.end() && said->second == box.text) continue;
    if (logOnly)
      std::printf("QWEL SPEAK: %s\n", box.text.c_str());
    else
      util::tts::speak(box.text);
  }
  // Keeps the boxes of this call only; a task that has gone and later comes back is spoken again.
  spoken.swap(now);
}

// The typing clock's milliseconds for one tick. A rate of 20 gives q = 42, so a tick at 60 Hz
// lasts the plain 16.67 ms; a rate of 40 would give 21 and half of that. Double speed halves the
// result once more. The rate is a divisor and must not be zero.
double qwelTickMs(double tickHz, int whizzoLevel, int whizzoPhase, bool doubleSpeed) {
  const int q = 840 / game::whizzoRate(whizzoLevel, whizzoPhase);
  return q * (1000.0 / tickHz) / 42 / (doubleSpeed ? 2 : 1);
}

// Feeds the scripted keys in before t.before, so that they are already typed when the typing state
// takes its step.
void qwelBefore(game::Runtime& rt, double tickHz) {
  if (!rt.typingMode || !gTyping) return;
  game::Typing& t = *gTyping;
  // The phase is asked for only when a level is set; otherwise the rate is taken for phase 0.
  const int phase = game::gWhizzo.level != 0 ? game::whizzoPhase(rt) : 0;
  const double ms = qwelTickMs(tickHz, game::gWhizzo.level, phase, t.mutators.doubleSpeed);
  if (gTypist && gQwelPlay) {
    scriptedPlay(rt, t, ms);
  } else if (gTypist) {
    static const Idle idle;
    if (!idle.rests(rt.frameNumber)) gTypist->tick(rt, t, ms, qwelPress);
    const bool play = t.inPlay(rt);
    // The queue is emptied even outside play, where the events are dropped, so that old presses do
    // not reach the next stretch of play.
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (play) qwelEvent(e);
  }
  t.before(rt, ms);
}

void qwelAfter(game::Runtime& rt) {
  if (!rt.typingMode || !gTyping) return;
  static const std::string boxes = envText("VESK_QWEL_BOXES");
  // Compared for equality, so the pictures are written at that one tick and not on each later one.
  if (!boxes.empty() && rt.frameNumber == kBoxPicturesAt) qwelBoxTest(rt, boxes, stdout);
  game::Typing& t = *gTyping;
  t.after(rt);
  qwelSpeakNew(t);
  // Prints each chapter finished since the last call and writes the statistics after it. The index
  // lives outside the function because bootTyping sets it back for a new game.
  for (; gQwelPrinted < t.chapters.size(); ++gQwelPrinted) {
    const game::TypingStats& c = t.chapters[gQwelPrinted];
    std::printf("QWEL chapter %d: %s\n", c.chapter, t.summary(c).c_str());
    std::fflush(stdout);
    qwelStatsSync();
  }
  if (rt.frameNumber % kSyncEvery == 0) qwelStatsSync();
}

namespace {

// Every typing game starts from this seed: the same prompts in the same
// order, while the kept text position moves the in-order texts on.
constexpr std::uint64_t kTypingSeed = 0x70D0;

// The typing game of a boot: the lists and packs loaded, the text position,
// the statistics synchronised and the game counted, the practice words,
// variants and speech taken, the scripted typist made for a scripted run,
// and the game started; its lines go to the start-up's output.
TypingStart bootTyping(Startup& s) {
  gQwelTest = s.run.qwelTest;
  gQwelPlay = s.run.qwelPlay;
  gQwelPracticeTest = s.run.qwelPracticeTest;
  if (!s.settingsFolder.empty()) gQwelFolder = s.settingsFolder;
  // The object is kept from game to game, so what an earlier game left in it has to be saved or
  // replaced by the steps below.
  if (!gTyping) gTyping = std::make_unique<game::Typing>();
  game::Typing& t = *gTyping;
  // Comes before load, which takes in new lists, and before the saved positions are read back.
  qwelTextSave();
  std::string error;
  // A failed load is logged and the start goes on with what the object holds.
  if (!t.load(lang::dataDirs(), error, s.run.qwelDict, qwelPacksFor(s.settings))) SDL_Log("Keyfright 0: %s", error.c_str());
  if (!t.packText.empty())
    std::fprintf(s.out, "QWEL packs: %s%s%s\n", t.packText.c_str(), t.missingPacks.empty() ? "" : "; not found: ",
                 t.missingPacks.c_str());
  const bool kept = qwelFilesKept();
  if (!t.textKey.empty() && kept) {
    // Positions are stored by text key, so each text resumes at its own place; a key without an
    // entry leaves textPos as it is.
    const auto positions = qwelTextRead();
    if (const auto stored = positions.find(t.textKey); stored != positions.end()) t.textPos = stored->second;
  }
  // Has to come before t.start, so that what an earlier game counted is written before the new one
  // begins on the same object.
  qwelStatsSync();
  // Clamped because it also indexes the game speeds further down.
  const int difficulty = std::clamp(s.settings.difficulty, 0, 4);
  t.start(difficulty, kTypingSeed);
  // The typing mode's eyes: a CPU player of its own that plays no seat,
  // fresh for each game.
  game::bindTypingBot(t.bot, std::make_shared<game::Bot>(kTypingSeed, 1));
  gQwelTaken = {};
  if (kept) {
    qwelStatsRead();
    ++gQwelSession.games;
    ++gQwelLife.games;
  }
  game::TypingHud::liveLine = s.settings.qwel_live != 0 || devSwitch("VESK_QWEL_LIVE") != nullptr;

  std::vector<std::string> words;
  std::string label;
  // The developer switch goes first; the practice setting is looked at only when the switch gives
  // nothing.
  if (!qwelPracticeSwitch(words, label) && s.settings.qwel_practice != 0) qwelMisses(words, label);
  // Called with empty lists too, so that practice words of an earlier game do not carry over.
  t.setPractice(words, label);
  if (!words.empty() || !label.empty()) std::fprintf(s.out, "QWEL: Practice Your Misses on\n");

  // The switch replaces the variants from the settings; the two are not combined.
  const char* variants = devSwitch("VESK_QWEL_MUTATORS");
  t.mutators = game::TypingMutators::parse(variants != nullptr ? std::string(variants) : s.settings.qwel_mutators);
  const game::TypingMutators& m = t.mutators;
  TypingStart start;
  start.variants = m.longWords || m.shortWords || m.oneLife || m.noBackspace || m.doubleSpeed || m.reversed;
  start.oneLife = m.oneLife;
  // A configured speed of 1.5 becomes 3.0 with the double-speed variant.
  start.speed = double(t.config.gameSpeed[difficulty]) * (m.doubleSpeed ? 2 : 1);
  if (start.variants) std::fprintf(s.out, "QWEL mutators: %s (no high score table)\n", m.csv().c_str());

  // A drill or an earlier game must not leave speech on for this one.
  gQwelTts = (s.settings.qwel_tts != 0 || devSwitchOn("VESK_QWEL_TTS")) && !gQwelTest && !gQwelPlay;
  gQwelPrinted = 0;
  // Dropping the old typist first matters because qwelBefore goes by the pointer: an ordinary game
  // after a scripted one must find it null.
  gTypist.reset();
  if (gQwelTest || gQwelPlay)
    gTypist = std::make_unique<game::Typist>(s.run.qwelSeed, float(s.run.qwelWpm), float(s.run.qwelAcc));
  std::fprintf(s.out, "QWEL: The Keyfright 0, dictionary %s (%zu prompts), difficulty %d%s\n",
               t.config.dictionary.c_str(), t.promptCount(), s.settings.difficulty,
               gTypist ? ", the scripted typist" : "");
  return start;
}

}  // namespace

// The hooks are installed before a game exists, and gTyping is made by the boot hook. Each hook
// defined here therefore tests it for null before use.
void installTyping(GameParts& parts) {
  parts.start.boot.typing = bootTyping;
  parts.session.typingWindow = [](SDL_WindowID window) { gQwelWindowId = window; };
  parts.loop.game.qwelEvent = qwelEvent;
  parts.loop.game.typingInPlay = [](const game::Runtime& rt) {
    // inPlay takes a runtime that is not const, while the hook's signature promises a const one.
    return gTyping != nullptr && gTyping->inPlay(const_cast<game::Runtime&>(rt));
  };
  parts.loop.game.qwelBefore = qwelBefore;
  parts.loop.game.qwelAfter = qwelAfter;
  parts.loop.game.qwelChapterOver = qwelChapterOver;
  parts.loop.game.qwelReport = qwelReport;
  parts.loop.game.typingUnsaved = [] {
    // Work counts as unsaved once the current chapter has a letter or a word in its statistics.
    return gTyping != nullptr && (gTyping->chapterStats.letters != 0 || gTyping->chapterStats.words != 0);
  };
  parts.loop.game.typingChapterEnd = [](game::Runtime& rt) {
    if (gTyping) gTyping->chapterEnd(rt);
  };
  parts.loop.game.typingHud = [](game::Runtime& rt, int pw, int ph, int ww, int wh, float alpha) {
    static game::TypingHud hud;  // the window's boxes, kept for the run
    drawTypingHud(hud, rt, pw, ph, ww, wh, alpha);
  };
  parts.loop.leave.qwelStatsSync = qwelStatsSync;
}

}  // namespace vesk
