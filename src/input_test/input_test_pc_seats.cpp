// The input test's PC Mode seats and the players' choice by a pad (stage
// 6): the character page for four, three and two players driven by the
// seats' keys, a virtual Xbox pad and a click, the picks, ready flags and
// computer seats that reach the game's start, the extra characters, then
// the players' dialog by the pad. The page's start is recorded, never run.
#include <algorithm>

#include "game/frontend/frontend.h"
#include "game/input/pads.h"
#include "game/settings/launch_config.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_walk.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_requests.h"
#include "util/printf_text.h"

namespace vesk {
namespace {

// SDL's gamepad buttons the script taps.
constexpr int kSouth = 0, kEast = 1, kStart = 6, kLeftShoulder = 9, kRightShoulder = 10, kDpadLeft = 13;
// The front end's pages.
constexpr int kMainMenu = 1, kPcModePage = 16, kPlayersPage = 22;
// The page's seat actions.
constexpr int kPrevious = 0, kNext = 1, kToggleCpu = 4;

// Compares all four seats in order, so a caller gives the full {1, 3, 4, 3} and not just the seat
// that changed.
bool picksAre(const game::Frontend& fe, std::array<int, 4> want) {
  return std::equal(want.begin(), want.end(), fe.pcPick);
}

}  // namespace

// -1 is none of the page numbers used here, so a missing front end can't pass for a page.
int InputTest::frontendPage(const game::Frontend* fe) { return fe ? fe->pageId : -1; }

// The state added to a check's text, so that a failed line can be read by itself. Four panels just
// opened give " (screen 16, panels 4, characters 1 2 3 4, ready 0000, cpu 0000)".
std::string InputTest::pcModeState() const {
  const game::Frontend* fe = links.frontend ? links.frontend() : nullptr;
  if (fe == nullptr) return " (no front end)";
  return util::printfText(" (screen %d, panels %d, characters %d %d %d %d, ready %d%d%d%d, cpu %d%d%d%d)", fe->pageId,
                          fe->pcPanels, fe->pcPick[0], fe->pcPick[1], fe->pcPick[2], fe->pcPick[3], fe->pcReady[0],
                          fe->pcReady[1], fe->pcReady[2], fe->pcReady[3], fe->pcCpu[0], fe->pcCpu[1], fe->pcCpu[2],
                          fe->pcCpu[3]);
}

// A script by step numbers, one step a call. A case as a rule checks what the presses of the case
// before did and then sends the next ones; the empty steps between give the menus time to follow.
// A new case needs such a gap on both sides.
void InputTest::pcSeatsMenu(game::Runtime&, int width, int height) {
  game::Frontend* fe = links.frontend ? links.frontend() : nullptr;
  game::LaunchConfig* settings = links.settings;
  PcSeatsFields& p = t.pcSeats;
  // Counted up at once and put back below while the script waits, so a wait can't jump over a
  // case. Step 0 doesn't wait, since it is the one that makes the pad.
  const int step = t.step++;
  // The script waits while the hand plays a click (the mouse's on player 1's
  // Ready, the pad's A in the players' dialog): it activates only then. It
  // also waits until the pads take the new pad's presses.
  if (step > 0 && (clickUnderWay(*this) || (p.pad && padSettling(*p.pad)))) {
    t.step = step;
    return;
  }
  if (fe == nullptr || settings == nullptr) {
    recordCheck(false, "PC Mode seats: no front end to drive");
    t.stage = kStagePadsInMenus;
    t.step = 0;
    return;
  }
  const auto check = [&](bool ok, const std::string& text) { recordCheck(ok, text + pcModeState()); };
  const auto reopen = [&] {
    if (fe->openPcMode) fe->openPcMode();
  };
  const auto configurePads = [&] {
    if (links.pads) links.pads->configure(*settings);
  };
  switch (step) {
    case 0:
      p.saved = true;
      p.players = settings->players;
      p.p3input = settings->p3input;
      p.bots = {settings->bots[0], settings->bots[1], settings->bots[2], settings->bots[3]};
      std::copy(fe->pcPick, fe->pcPick + 4, p.picks.begin());
      // The page's own callback is kept before the recorder replaces it, and step 86 gives it
      // back. The recorder copies the picks at that moment, as later cases change fe->pcPick.
      p.startCallback = fe->onPcModeStart;
      if (links.start) {
        p.gamePicks = links.start->pcChars;
        p.gameCpuSeats = links.start->pcCpuSeats;
      }
      fe->onPcModeStart = [this, fe] {
        t.pcSeats.started = true;
        std::copy(fe->pcPick, fe->pcPick + 4, t.pcSeats.picksAtStart.begin());
      };
      settings->players = 4;
      settings->p3input = 1;
      for (int& b : settings->bots) b = 0;
      configurePads();
      p.pad = std::make_unique<game::VPad>();
      attachTestPad(*p.pad, 0x045E, 0x0B12, "Test Xbox pad (PC Mode seats)");
      // Player 1 alone gets a pick. The zeros are left for the opening page to fill, and step 4
      // expects 1, 2, 3, 4.
      fe->pcPick[0] = 1;
      fe->pcPick[1] = fe->pcPick[2] = fe->pcPick[3] = 0;
      reopen();
      return;
    case 4: {
      int seat = -1;
      if (links.pads && p.pad) {
        // Refreshed first, so that the pad attached at step 0 is known. Seats count from 0, so 3
        // is player 4; -1 stays if there are no pads, and fails the check.
        links.pads->refresh();
        seat = links.pads->playerOf(static_cast<unsigned>(p.pad->id));
      }
      check(fe->pageId == kPcModePage && fe->pcPanels == 4 && picksAre(*fe, {1, 2, 3, 4}) && seat == 3,
            "PC Mode, 4 players: four panels, Vardell / G / Vardell 2 / G 2, the pad is player 4's");
      // D moves player 3 from 4's left neighbour 3 to 4, and Right moves player 2 from 2 to 3: {1,
      // 3, 4, 4}. Two seats may hold the same character.
      pressKey(SDLK_D, SDL_SCANCODE_D);
      pressKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
      return;
    }
    case 10:
      check(picksAre(*fe, {1, 3, 4, 4}), "PC Mode: D = player 3's next (G 2), Right = player 2's (Vardell 2)");
      tapPadButton(kDpadLeft);
      return;
    case 16:
      check(picksAre(*fe, {1, 3, 4, 3}), "PC Mode: player 4's pad, d-pad left: the previous (Vardell 2)");
      pressKey(SDLK_F, SDL_SCANCODE_F);
      pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE);
      tapPadButton(kSouth);
      return;
    case 22:
      check(fe->pcReady[0] == 0 && fe->pcReady[1] == 1 && fe->pcReady[2] == 1 && fe->pcReady[3] == 1 && !p.started &&
                fe->pageId == kPcModePage,
            "PC Mode: F / Space / the pad's South: players 3, 2, 4 ready, the game waits for player 1");
      pressKey(SDLK_A, SDL_SCANCODE_A);
      return;
    case 26:
      check(picksAre(*fe, {1, 3, 4, 3}), "PC Mode: A while player 3 is ready: the pick stays");
      pressKey(SDLK_R, SDL_SCANCODE_R);
      return;
    case 30: {
      check(fe->pcReady[2] == 0 && fe->pcReady[1] == 1, "PC Mode: R takes player 3's Ready back");
      // The order counts: with Ready taken back, A moves player 3 from 4 to 3, and F then makes
      // the seat ready again. That is the third 3 of step 70's {1, 3, 3, 3}.
      pressKey(SDLK_A, SDL_SCANCODE_A);
      pressKey(SDLK_F, SDL_SCANCODE_F);
      float x = 0, y = 0;
      // The point is given on the 640-wide canvas and turned into window coordinates. The pointer
      // moves now and clicks at step 34, so the page sees it there first.
      canvasToWindow(202, 111, width, height, 640, x, y);
      motionTo(0, x, y);
      return;
    }
    case 34:
      clickMouse(0, SDL_BUTTON_LEFT);
      return;
    case 70:
      check(p.started && p.picksAtStart == std::array<int, 4>{1, 3, 3, 3},
            "PC Mode: player 1's Ready clicked, everyone ready: the game starts with Vardell / Vardell 2 / Vardell 2 / "
            "Vardell 2");
      // Cleared so that the next check sees a new start and not this one.
      p.started = false;
      settings->players = 3;
      settings->bots[2] = 2;
      fe->pcPick[2] = 0;
      reopen();
      // The computer's pick is random, so it is read after the page has opened; step 76 compares
      // with it to see that D changed nothing.
      p.rememberedPick = fe->pcPick[2];
      pressKey(SDLK_D, SDL_SCANCODE_D);
      pressKey(SDLK_1, SDL_SCANCODE_1);
      return;
    case 76:
      check(fe->pcPanels == 4 && fe->pcCpu[2] != 0 && fe->pcReady[2] != 0 && fe->pcPick[2] == p.rememberedPick &&
                fe->pcPick[2] >= 1 && fe->pcPick[2] <= 6 && fe->pcReady[0] != 0 && fe->pcReady[1] == 0 && !p.started,
            "PC Mode, 3 players, player 3 a computer: a random pick, ready, D ignored; 1 = player 1 ready");
      pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE);
      tapPadButton(kStart);
      return;
    case 82:
      // The 3 is player 4's pick from the d-pad press checked at step 16, kept through the
      // reopening.
      check(p.started && p.picksAtStart[3] == 3,
            "PC Mode: players 2 and 4 ready too: the game starts (player 4's pick passed)");
      settings->players = 2;
      reopen();
      pressKey(SDLK_D, SDL_SCANCODE_D);
      return;
    case 86:
      // Has to run before the lines below, because it changes the players, the bots and the picks
      // that they put back. The pad stays attached for the players' dialog.
      pcSeatsTwoPanels(*fe, *settings);
      settings->players = p.players;
      settings->p3input = p.p3input;
      for (std::size_t i = 0; i < 4; ++i) settings->bots[i] = p.bots[i];
      std::copy(p.picks.begin(), p.picks.end(), fe->pcPick);
      fe->onPcModeStart = p.startCallback;
      configurePads();
      pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
      return;
    case 92:
      recordCheck(fe->pageId == kMainMenu, "Escape on PC Mode: the main menu (screen " + std::to_string(fe->pageId) + ")");
      p.started = false;
      p.playersForDialog = settings->players;
      // Starting from 1, one RB gives 2 in fe->players. The setting itself must stay 1 until the
      // choice is confirmed, which step 104 checks after B.
      settings->players = 1;
      fe->askPlayers("Pad test", [this] { t.pcSeats.started = true; }, [fe] { fe->screenMainMenu(); });
      tapPadButton(kRightShoulder);
      return;
    case 98:
      recordCheck(fe->pageId == kPlayersPage && fe->players == 2,
                  "Players' choice by a pad: RB, 2 players (screen " + std::to_string(fe->pageId) + ", players " +
                      std::to_string(fe->players) + ")");
      tapPadButton(kEast);
      return;
    case 104:
      recordCheck(fe->pageId == kMainMenu && !p.started && settings->players == 1,
                  "Players' choice by a pad: B, the main menu, nothing kept (screen " + std::to_string(fe->pageId) + ")");
      fe->askPlayers("Pad test", [this] { t.pcSeats.started = true; }, [fe] { fe->screenMainMenu(); });
      // LB at 1 must stay at 1, so that RB ends on 2; a wrap or a 0 would give another number at
      // step 140.
      tapPadButton(kLeftShoulder);
      tapPadButton(kRightShoulder);
      return;
    case 110:
      tapPadButton(kSouth);
      return;
    case 140:
      recordCheck(settings->players == 2 && p.started,
                  "Players' choice by a pad: LB, RB, A: the game starts with 2 players (players " +
                      std::to_string(settings->players) + ")");
      // The next stage attaches pads of its own, so this one goes first.
      p.pad.reset();
      fe->screenMainMenu();
      t.stage = kStagePadsInMenus;
      t.step = 0;
      return;
    default:
      return;
  }
}

// Runs its cases in one call, without waiting, by setting the fields and calling the page's
// functions directly. It puts back the game start's picks and computer seats itself; the settings
// and the page's picks are its caller's to restore.
void InputTest::pcSeatsTwoPanels(game::Frontend& fe, game::LaunchConfig& settings) {
  PcSeatsFields& p = t.pcSeats;
  GameStart* start = links.start;
  // Hands the page's choice to the game's start without starting it, so the checks can read start
  // afterwards. With no start they fail on the null test.
  const auto take = [&] {
    if (links.pcModeTakePicks && start) links.pcModeTakePicks(start->pcChars, start->pcCpuSeats);
  };
  const auto check = [&](bool ok, const std::string& text) { recordCheck(ok, text + pcModeState()); };
  // (1) Two players: the original's two panels; player 3's key did nothing.
  check(fe.pcPanels == 2 && fe.pageId == kPcModePage && fe.pcPick[2] == p.picksAtStart[2],
        "PC Mode, 2 players: the original's two panels (seat keys unused)");
  // (2) and (3): player 2 without a player, then a person.
  settings.bots[1] = 2;
  // 0 is No Player, and it must win over the bot setting of the line above.
  fe.pcPick[1] = 0;
  take();
  check(start && start->pcCpuSeats == 0 && start->pcChars[1] == 0,
        "PC Mode solo, player 2 No Player (p2bot set): no CPU seat");
  fe.pcPick[1] = 2;
  take();
  check(start && start->pcCpuSeats == 0 && start->pcChars[1] == 2, "PC Mode, 2 panels, player 2 G: a person, no CPU");
  // (4) Four panels, player 2 still the computer's (p2bot of (2)): its
  // computer seat toggled off and on again.
  settings.players = 4;
  settings.bots[2] = settings.bots[3] = 0;
  if (fe.openPcMode) fe.openPcMode();
  const bool readyAsCpu = fe.pcCpu[1] != 0 && fe.pcReady[1] != 0;
  // The first toggle must also take away the Ready that the seat had as a computer; the second
  // brings the computer back for the check of pcCpuSeats.
  fe.pcModeSeat(1, kToggleCpu);
  const bool readyAsPerson = fe.pcReady[1] != 0;
  fe.pcModeSeat(1, kToggleCpu);
  const bool cpuAgain = fe.pcCpu[1] != 0;
  fe.pcPick[2] = 6;
  fe.pcPick[3] = 0;
  take();
  // The wanted pcCpuSeats of 2 is not a count, as player 2's is the one computer seat here.
  check(readyAsCpu && !readyAsPerson && cpuAgain && start && start->pcCpuSeats == 2 &&
            start->pcChars[0] == fe.pcPick[0] && start->pcChars[1] == fe.pcPick[1] && start->pcChars[2] == 6 &&
            start->pcChars[3] == 0,
        "PC Mode, 4 panels: CPU toggles; P2 CPU, P3 Researcher (a person), P4 No Player reach the game");
  // (5) The extra characters.
  fe.pcReady[0] = fe.pcReady[2] = 0;
  // A ready seat keeps its pick, as step 26 checks, so seats 0 and 2 are made unready persons
  // before their picks are stepped.
  fe.pcCpu[2] = 0;
  fe.pcPick[2] = 6;
  fe.pcModeSeat(2, kNext);
  const bool after6 = fe.pcPick[2] == 7;
  fe.pcPick[2] = 19;
  fe.pcModeSeat(2, kNext);
  const bool after19 = fe.pcPick[2] == 0;
  // The ends differ by seat: player 3 goes from 19 to 0, No Player, while player 1 goes back from
  // 1 to 19 and skips the 0.
  fe.pcPick[0] = 1;
  fe.pcModeSeat(0, kPrevious);
  const bool before1 = fe.pcPick[0] == 19;
  fe.pcPick[2] = 17;
  take();
  const bool morthane = start && start->pcChars[2] == 17;
  const bool notes = fe.pcExtraNotes(17).size() == 2 && fe.pcExtraNotes(19).size() == 3 && fe.pcExtraNotes(6).empty();
  check(after6 && after19 && before1 && morthane && notes,
        "PC Mode, Extra Characters: Researcher > Researcher (1), Tamsel (zombie) > No Player, Vardell < Tamsel "
        "(zombie); Dr. Morthane reaches the game");
  // The game's picks and computer seats as they were before the scenario.
  if (start) {
    // The cases above wrote their own values here through take(), and these would otherwise reach
    // the next game.
    start->pcChars = p.gamePicks;
    start->pcCpuSeats = p.gameCpuSeats;
  }
}

}  // namespace vesk
