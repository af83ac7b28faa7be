// What the command line asks of other parts of the program: each is filled
// by the part that owns it. An empty hook is a part that is not in this
// build; the options that need it say so and end the run.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "util/slots.h"

namespace vesk {

struct PaceResult {
  double rmsMs = 0, maxMs = 0;
  int jerks = 0, repeated = 0, frames = 0;
};

// A cut scene the viewer offers: its chapter (0-based), its number in the
// chapter and the route choices that lead to it, as --route writes them.
struct SceneEntry {
  int chapter = 0, scene = 0;
  std::string routes;
};

struct EntryHooks {
  // The netplay options: true when the argument is one (its values are taken
  // through next); a refusal is left in error.
  std::function<bool(const std::string& arg, const std::function<std::string()>& next,
                     std::string& error)>
      netArgs;
  // Button-prompt icon files; empty for a combination without an icon.
  std::function<std::string(int pack, int style, int button)> padIcon;
  std::function<std::string(int pack, const std::string& key)> keyIcon;
  // Checks that run inside the option loop; each returns its exit code.
  std::function<int()> aimAreaTest, glCheck, modsPageTest, vrSelfTest;
  // The layout reports that print at exit, started when the option loop
  // meets their option: an option after them that ends the run still gets
  // their summary. hudCover takes the threshold in percent.
  std::function<void()> textFit;
  std::function<void(double threshold)> hudCover;
  std::function<bool(const std::string& package, const std::string& path, std::string& output)>
      makeGameExe;
  std::function<PaceResult(bool current, double displayHz, double gameHz, double capFps,
                           unsigned seed)>
      paceModel;
  // Word parsers of other parts.
  std::function<int(const char* key)> backendFromKey;  // negative: no back end
  std::function<int(const std::string& word, std::string& custom)> sightStyleFromWord;
  std::function<int(const std::string& word)> survivalArenaParse;  // negative: no arena
  std::vector<std::string> survivalArenas;
  std::function<bool(const std::string& list, std::string& cast)> castFrom;
  std::vector<std::string> actors;
  std::function<int(int chapter, int scene)> sceneEntryOf;  // negative: no entry
  std::vector<SceneEntry> sceneEntries;
  // The keys of the PC Mode extra characters, in their table's order.
  std::vector<std::string> extraCharacterKeys;
};
VESK_SLOTS(EntryHooks, netArgs, padIcon, keyIcon, aimAreaTest, glCheck, modsPageTest, vrSelfTest,
           textFit, hudCover, makeGameExe, paceModel, backendFromKey, sightStyleFromWord, survivalArenaParse,
           survivalArenas, castFrom, actors, sceneEntryOf, sceneEntries, extraCharacterKeys)

}  // namespace vesk
