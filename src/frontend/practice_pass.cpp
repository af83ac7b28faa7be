/*
 * Runs the typing drill over an open menu page, with its state in globals such as gQwelDrill,
 * gTyping and gQwelDrillMs. bindPractice sets the start and end callbacks, and installPracticePass
 * hands the event, step and draw functions to the menu pass; those do nothing unless gQwelDrill is
 * set and gTyping exists. Escape, the list page's callback and the last word all lead to the same
 * end, which opens the results page.
 */
#include "src/frontend/practice_pass.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "game/frontend/frontend.h"
#include "game/menu_pages/menu_pages.h"
#include "game/typing/typing_drill.h"
#include "game/typing/typing_hud.h"
#include "src/start/dev_switches.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_pass.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"

namespace vesk {

std::function<void()> gQwelDrillEnd;

namespace {

constexpr double kTickMs = 1000.0 / 60;
// At 60 Hz 250 ms pays for 15 ticks, the same bound as kMostTicks, so a long stall costs one burst
// and not a catch-up of the whole gap.
constexpr double kMostMs = 250;
constexpr int kMostTicks = 15;
// The main menu's typing-mode section, where the results page goes back to.
constexpr int kTypingGroup = 3;

bool drillRuns() { return gQwelDrill && gTyping != nullptr; }

}  // namespace

bool qwelDrillEvent(const SDL_Event& e) {
  if (!drillRuns()) return false;
  game::Typing& t = *gTyping;
  if (e.type == SDL_EVENT_TEXT_INPUT) {
    if (e.text.text != nullptr)
      for (const char* c = e.text.text; *c != 0; ++c) t.typed(static_cast<std::uint8_t>(*c));
    return true;
  }
  if (e.type != SDL_EVENT_KEY_DOWN && e.type != SDL_EVENT_KEY_UP) return false;
  const SDL_Keycode key = e.key.key;
  const bool down = e.type == SDL_EVENT_KEY_DOWN;
  const bool alt = (e.key.mod & SDL_KMOD_ALT) != 0;
  if (down && (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt))) return false;
  if ((e.key.mod & (SDL_KMOD_CTRL | SDL_KMOD_ALT | SDL_KMOD_GUI)) != 0) return false;
  if (key == SDLK_ESCAPE) {
    // A held Escape that dropped the word does not end the drill with its
    // repeats.
    if (down && !e.key.repeat) {
      // locked is the key in targets of the word under way; 0 stands for none.
      if (t.locked == 0) {
        if (gQwelDrillEnd) gQwelDrillEnd();
      } else {
        t.cancel();
      }
    }
    // Repeats and the release are taken too, so the page below never sees half of a press.
    return true;
  }
  if (key == SDLK_BACKSPACE) {
    if (down) {
      // Both the 0 test and the end test guard the read of typed. With one letter typed the key is
      // taken but changes nothing.
      const auto word = t.targets.find(t.locked);
      if (t.locked != 0 && word != t.targets.end() && word->second.typed >= 2) t.cancel();
    }
    return true;
  }
  // Letters arrive as text input, but their key events are swallowed as well, so typing does not
  // also work the menu. Other keys, such as the arrows, go on.
  return (key >= 32 && key <= 126) || key == SDLK_RETURN || (key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PERIOD);
}

void qwelDrillSteps(double sinceMs, game::Audio* audio, game::QwelDrillTypist* typist) {
  if (!drillRuns()) return;
  game::Typing& t = *gTyping;
  // The rest is carried between passes: 10 ms runs no tick, 10 ms more makes 20, which runs one
  // and leaves about 3.3.
  gQwelDrillMs += std::clamp(sinceMs, 0.0, kMostMs);
  for (int n = 0; n < kMostTicks && gQwelDrillMs >= kTickMs; ++n) {
    gQwelDrillMs -= kTickMs;
    // A key of 0 from the typist means no press on this tick.
    if (typist)
      if (const std::uint32_t key = typist->next(t)) qwelPress(key);
    t.drillTick(audio, kTickMs);
  }
  qwelSpeakNew(t);
  if (t.drillOver() && gQwelDrillEnd) gQwelDrillEnd();
}

void drawQwelDrill(int width, int height) {
  static game::TypingHud hud;  // the drill screen's pictures, kept for the run
  if (drillRuns()) hud.drawDrill(*gTyping, width, height);
}

// Sets both callbacks or clears both, so a start is not left without its end. The lambdas keep
// this and l by reference, and gQwelDrillEnd is a global, so both must outlive it or be unbound
// first.
void FrontendWiring::bindPractice(MainLoop& l) {
  game::Frontend& f = *frontend;
  // No practice beside an online game: without the callback the main menu's
  // typing entry starts the typing mode itself.
  if (l.online()) {
    f.startPractice = nullptr;
    gQwelDrillEnd = nullptr;
    return;
  }
  f.startPractice = [this, &l](bool fromMisses) {
    // A begin that fails leaves the menus as they were: no page opened, no text input started.
    if (!qwelPracticeBegin(l.w.setupSettings, l.s.run.qwelDict, fromMisses, 0)) return;
    if (l.game.runtime) game::TypingHud::loadFont(*l.game.runtime);
    openList({}, "", -1, [] {
      if (gQwelDrillEnd) gQwelDrillEnd();
    });
    SDL_StartTextInput(l.w.window);
  };
  gQwelDrillEnd = [this, &l] {
    if (!gQwelDrill) return;
    // Cleared before anything else, so a second call during or after the end returns at once.
    gQwelDrill = false;
    SDL_StopTextInput(l.w.window);
    game::Frontend& f = *frontend;
    if (gTyping) {
      // The drill's keys join the all-games statistics at the next sync.
      gTyping->drillEnd();
      qwelTextSave();
    }
    // Copied here so that the results page's repeat entry starts the same kind of drill, whatever
    // the flag holds by then.
    const bool misses = gQwelDrillMisses;
    std::function<void()> again;
    if (f.startPractice) again = [&f, misses] { f.startPractice(misses); };
    openList(game::qwelPracticeRows(gTyping.get(), std::move(again)), "Practice Results", -1, [&f] {
      f.mainGroup = kTypingGroup;
      f.screenMainMenu();
    });
  };
}

void installPracticePass(MenuPassHooks& hooks, FrontendWiring& wiring) {
  hooks.menu.typingDrillEvent = qwelDrillEvent;
  // VESK_QWEL_DRILL_AUTO: one drill from the main menu, typed by the
  // scripted drill typist at the typing mode's seed, speed and accuracy.
  struct Auto {
    const char* drill = devSwitch("VESK_QWEL_DRILL_AUTO");
    bool started = false;
    std::unique_ptr<game::QwelDrillTypist> typist;
  };
  // Auto holds a unique_ptr and cannot be copied; through the shared pointer each copy of this
  // hook has the same started flag and typist.
  hooks.front.typingDrill = [&wiring, a = std::make_shared<Auto>()](const MenuView& view, double sinceMs) {
    game::Frontend* f = wiring.frontend.get();
    MainLoop* l = wiring.loop;
    if (a->drill && !a->started && f && f->startPractice && view.page == kMainMenuPage && !gQwelDrill &&
        !view.nameEntry) {
      a->started = true;
      a->typist = std::make_unique<game::QwelDrillTypist>();
      a->typist->rng.seed(l ? l->s.run.qwelSeed : 1);
      if (l) {
        a->typist->wpm = static_cast<float>(l->s.run.qwelWpm);
        a->typist->accuracy = static_cast<float>(l->s.run.qwelAcc);
      }
      f->startPractice(std::string_view(a->drill) == "misses");
    }
    // Runs on each pass, scripted or not: without the switch the typist is null and only the
    // player's keys count.
    qwelDrillSteps(sinceMs, l ? l->s.audio.get() : nullptr, a->typist.get());
  };
  hooks.front.typingDrillDraw = drawQwelDrill;
}

}  // namespace vesk
