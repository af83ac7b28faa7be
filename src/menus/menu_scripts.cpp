/*
 * Turns the VESK_MENU_* switches into data once, in read, and plays that data back over later menu
 * frames. frame opens the scripted pages through the hooks and leaves timed starts in MenuAsks,
 * the same request slot the menus use, so MenuRequests::handle treats them like a player's choice.
 * typeStep keeps its own frame count and writes clicks and key codes straight into the front end's
 * input. The opened pages are one-shot: their optional is reset after use.
 */
#include "src/menus/menu_scripts.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "game/frontend/frontend_input.h"
#include "src/start/dev_switches.h"
#include "src/loop/menu_hooks.h"
#include "src/loop/menu_keys.h"
#include "src/menus/menu_requests.h"

namespace vesk {
namespace {

// The numbers at the head of "n,n,n…", as far as they are numbers.
std::vector<int> commaNumbers(const char* text) {
  std::vector<int> out;
  for (const char* p = text;;) {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    // strtol leaves end at p when no digits follow, so a gap ends the list: "3,,4" gives just 3.
    if (end == p) break;
    out.push_back(static_cast<int>(n));
    if (*end != ',') break;
    p = end + 1;
  }
  return out;
}

}  // namespace

std::vector<PcModeStep> parsePcModeSteps(const std::string& value) {
  std::vector<PcModeStep> steps;
  // The bound includes value.size() so that the last group, which has no semicolon after it, is
  // still read; at then moves one past the size and the loop ends. An empty value makes one pass
  // and adds nothing.
  for (std::size_t at = 0; at <= value.size();) {
    const std::size_t end = std::min(value.find(';', at), value.size());
    if (const std::vector<int> n = commaNumbers(value.substr(at, end - at).c_str()); n.size() >= 3)
      steps.push_back({n[0], n[1], n[2]});
    at = end + 1;
  }
  return steps;
}

std::vector<MenuTypeStep> parseMenuType(const std::string& value) {
  std::vector<MenuTypeStep> steps;
  for (std::size_t at = 0; at <= value.size();) {
    const std::size_t end = std::min(value.find(';', at), value.size());
    const std::string group = value.substr(at, end - at);
    at = end + 1;
    const std::size_t colon = group.find(':');
    if (colon == std::string::npos) continue;
    MenuTypeStep step;
    step.frame = std::atoi(group.substr(0, colon).c_str());
    const std::string what = group.substr(colon + 1);
    int used = 0;
    // %n stores how many characters were read, and a click must use up the whole group. "12,34"
    // reads 5 of 5 and is a click; "12,34x" reads 5 of 6 and is typed as text.
    step.click = std::sscanf(what.c_str(), "%d,%d%n", &step.x, &step.y, &used) == 2 &&
                 static_cast<std::size_t>(used) == what.size();
    // sscanf may have filled x, or both, before the group turned out to be text, so they are
    // cleared again.
    if (!step.click) {
      step.x = step.y = 0;
      step.text = what;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

void MenuScripts::read() {
  if (const char* v = devSwitch("VESK_MENU_PICK")) {
    const std::vector<int> n = commaNumbers(v);
    std::array<int, 4>& chars = pick.emplace();
    for (std::size_t i = 0; i < chars.size() && i < n.size(); ++i) chars[i] = n[i];
    // A third number means that the later seats were given too: "5,3" opens the page for 2
    // players, "5,3,7" for 4 with the last character left at 0.
    pickPlayers = n.size() >= 3 ? 4 : 2;
  }
  if (const char* v = devSwitch("VESK_MENU_CHARSEL")) {
    const std::vector<int> n = commaNumbers(v);
    // The first number is the player count and the rest replace the default picks from seat 0 on:
    // "2,5,3" gives 2 players and picks 5, 3, 3, 4.
    std::array<int, 4>& picks = charSelPicks.emplace(std::array<int, 4>{1, 2, 3, 4});
    charSelPlayers = n.empty() ? 1 : n[0];
    for (std::size_t i = 1; i < n.size() && i <= picks.size(); ++i) picks[i - 1] = n[i];
  }
  if (const char* v = devSwitch("VESK_MENU_PCMODE")) steps = parsePcModeSteps(v);
  if (const char* v = devSwitch("VESK_MENU_TYPE")) typeSteps = parseMenuType(v);
}

void MenuScripts::typeStep(game::FrontendInput& in) {
  if (typeSteps.empty()) return;
  // Counted before the comparison, which makes the first frame 1; a group for frame 0 never
  // matches.
  ++typeFrame;
  for (const MenuTypeStep& step : typeSteps) {
    if (step.frame != typeFrame) continue;
    if (step.click) {
      in.pointerX = step.x;
      in.pointerY = step.y;
      in.pointerMoved = in.select = in.click = true;
      continue;
    }
    // The text as its keys would type it on the name entry page; characters
    // that no key gives are left out.
    for (const char c : step.text) {
      // The cast to unsigned char comes first because tolower is undefined for negative values
      // other than EOF, which a plain char can hold.
      const auto key = static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c)));
      if (const std::optional<int> code = nameEntryCode(key, false)) in.keys.push_back(*code);
    }
  }
}

void MenuScripts::frame(const MenuView& view, bool splashOver, std::uint64_t ms, MenuAsks& asks,
                        const ScriptHooks& hooks, const RequestHooks& requests) {
  if (pick && splashOver && view.page != kPcModePage) {
    if (hooks.openPcMode) hooks.openPcMode(*pick, pickPlayers);
    pick.reset();
  }
  if (charSelPicks && splashOver && view.page == kMainMenuPage) {
    if (requests.setPicks) requests.setPicks(*charSelPicks);
    if (requests.charSelectOpen) requests.charSelectOpen(charSelPlayers);
    charSelPicks.reset();
  }
  // A request still waiting to be taken holds the step back, so a script never overwrites it.
  if (nextStep >= steps.size() || asks.request != kNoRequest) return;
  if (!stepsStarted) {
    stepsStarted = true;
    stepFrom = ms;
  }
  const PcModeStep& step = steps[nextStep];
  // A negative delay is raised to 0 first; cast directly to unsigned it would become a huge wait.
  if (ms - stepFrom < static_cast<std::uint64_t>(std::max(step.ms, 0))) return;
  stepFrom = ms;
  ++nextStep;
  if (step.a >= 0) {
    if (hooks.pcModeChars) hooks.pcModeChars(step.a, step.b);
    SDL_Log("VESK_MENU_PCMODE: PC Mode with %d, %d after %d ms in the menu", step.a, step.b, step.ms);
    asks.request = kStartPcMode;
  } else {
    if (hooks.sceneEntry) hooks.sceneEntry(step.b);
    SDL_Log("VESK_MENU_PCMODE: the cut-scene viewer, entry %d", step.b);
    asks.request = kSceneViewer;
  }
}

}  // namespace vesk
