/*
 * Plays menu actions given as text in development switches. read() parses the switches into
 * optional picks and a list of timed steps; frame() then acts on them as the menu reaches the
 * right state, through hooks that may be unset. Both picks are used once and dropped, and the
 * steps run in order, at most one a frame, each handing its request to the caller in asks.
 */
#include "src/menu_scripts.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "src/dev_switches.h"
#include "src/menu_hooks.h"
#include "src/menu_requests.h"

namespace vesk {
namespace {

// The numbers at the head of "n,n,n…", as far as they are numbers.
std::vector<int> commaNumbers(const char* text) {
  std::vector<int> out;
  for (const char* p = text;;) {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    // strtol leaves end at p when it finds no number, so "1,,2" yields only 1.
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
  // The bound includes size() itself, where an empty last part is read and dropped; end + 1 then
  // ends the loop. A part needs three numbers: "500,1,2;7,8" gives one step.
  for (std::size_t at = 0; at <= value.size();) {
    const std::size_t end = std::min(value.find(';', at), value.size());
    if (const std::vector<int> n = commaNumbers(value.substr(at, end - at).c_str()); n.size() >= 3)
      steps.push_back({n[0], n[1], n[2]});
    at = end + 1;
  }
  return steps;
}

void MenuScripts::read() {
  if (const char* v = devSwitch("VESK_MENU_PICK")) {
    const std::vector<int> n = commaNumbers(v);
    // An emplace without arguments zeroes the array, so seats without a number have pick 0.
    std::array<int, 4>& chars = pick.emplace();
    for (std::size_t i = 0; i < chars.size() && i < n.size(); ++i) chars[i] = n[i];
    // Three or more numbers mean a page of four seats, fewer a page of two.
    pickPlayers = n.size() >= 3 ? 4 : 2;
  }
  if (const char* v = devSwitch("VESK_MENU_CHARSEL")) {
    const std::vector<int> n = commaNumbers(v);
    std::array<int, 4>& picks = charSelPicks.emplace(std::array<int, 4>{1, 2, 3, 4});
    // The first number is the player count and the picks follow it: "2,5" gives two players and
    // picks 5, 2, 3, 4.
    charSelPlayers = n.empty() ? 1 : n[0];
    for (std::size_t i = 1; i < n.size() && i <= picks.size(); ++i) picks[i - 1] = n[i];
  }
  if (const char* v = devSwitch("VESK_MENU_PCMODE")) steps = parsePcModeSteps(v);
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
  // A request already waiting is not overwritten; the step is tried again on a later frame.
  if (nextStep >= steps.size() || asks.request != kNoRequest) return;
  if (!stepsStarted) {
    // The first step's delay counts from the first frame that gets here, not from the start of the
    // menu clock.
    stepsStarted = true;
    stepFrom = ms;
  }
  const PcModeStep& step = steps[nextStep];
  // A negative delay becomes 0; cast to unsigned as it is, it would make a wait without end.
  if (ms - stepFrom < static_cast<std::uint64_t>(std::max(step.ms, 0))) return;
  stepFrom = ms;
  ++nextStep;
  // The sign of a chooses the action: from 0 up it starts PC Mode with a and b, below 0 it opens
  // the viewer at entry b.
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
