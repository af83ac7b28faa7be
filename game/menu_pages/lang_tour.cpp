// The language tour: the fixed list of menu shots and the caller's pages,
// each shot through the screenshot harness in the classic look and then in
// the remake look.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "game/menu_pages/frontend_shot.h"

namespace vesk::game {
namespace {

// Runs the screenshot harness over a fixed list of menu pages and then the caller's own, once in
// each look. fixedShots expands the tables into single shots, and langTour passes each to
// frontendShot. The look and page travel through environment variables and the callback through
// gShotAfter, all process-wide, so they are set before each shot that needs them and cleared at
// the end.
struct Shot {
  int screen;
  int page;
  const char* name;
};

constexpr std::array<Shot, 25> kPages = {{
    {1, 0, "main"},          {1, 1, "main_more_modes"}, {1, 2, "main_extras"},
    {1, 4, "main_story_mode"}, {1, 5, "main_survival"}, {1, 6, "main_horde"},
    {21, 0, "quit"},         {2, 0, "options"},          {117, 0, "advanced"},
    {118, 0, "mod_settings"}, {16, 0, "coop"},           {18, 0, "keys"},
    {18, 1, "keys_pad"},     {4, 0, "controller"},       {4, 1, "controller_2"},
    {109, 0, "pcmode_scores"}, {9, 0, "chapters"},       {7, 0, "bossmode"},
    {19, 0, "cutscenes"},    {20, 0, "jukebox"},         {17, 0, "gallery"},
    {116, 0, "pcmode"},      {15, 0, "name_entry"},      {119, 0, "firing_range"},
    {121, 0, "language"},
}};
// The settings categories' screens and names, each shot on its pages 0-2.
constexpr std::array<Shot, 6> kCategories = {{{10, 0, "video"},
                                              {11, 0, "audio"},
                                              {12, 0, "controls"},
                                              {13, 0, "gameplay"},
                                              {14, 0, "mods"},
                                              {115, 0, "system"}}};
constexpr int kCategoryPages = 3, kHighScorePages = 8, kFirstBoss = 32, kLastBoss = 36;
constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

// Gives 25 single pages, 6 x 3 category pages, 8 score pages and 5 boss pages: 56 shots in each
// look, before the caller's.
std::vector<Shot> fixedShots() {
  std::vector<Shot> shots(kPages.begin(), kPages.end());
  for (const Shot& c : kCategories)
    for (int page = 0; page < kCategoryPages; ++page) shots.push_back({c.screen, page, c.name});
  for (int page = 0; page < kHighScorePages; ++page) shots.push_back({8, page, "high_scores"});
  for (int screen = kFirstBoss; screen <= kLastBoss; ++screen) shots.push_back({screen, 0, "boss_times"});
  return shots;
}

}  // namespace

int langTour(const std::string& dataDir, const std::string& outDir,
             const std::vector<LangPage>& pages, bool check,
             const std::function<void(Frontend&, const std::string& stem)>& each) {
  gShotCheck = check;
  int w = kDefaultWidth, h = kDefaultHeight;
  // Anything but two numbers restores both defaults, because sscanf may already have stored the
  // first: "800x" sets w to 800 and returns 1.
  if (const char* size = std::getenv("VESK_LANG_SIZE"); size && std::sscanf(size, "%dx%d", &w, &h) != 2) {
    w = kDefaultWidth;
    h = kDefaultHeight;
  }
  const std::vector<Shot> shots = fixedShots();
  int made = 0;
  for (const char* look : {"classic", "remake"}) {
    setenv("VESK_FE_STYLE", look, 1);
    const auto shoot = [&](int screen, int page, std::string name,
                           const std::function<bool(Frontend&)>& prepare) {
      setenv("VESK_FE_PAGE", std::to_string(page).c_str(), 1);
      // The stem must differ for each shot, or a later picture replaces an earlier one: screen 34
      // gives "remake_boss_times_4", and page 2 of video "classic_video_2".
      std::string stem = std::string(look).append("_").append(name);
      // The five bosses' best times would share one picture: each gets its
      // boss's number.
      if (name == "boss_times") stem.append("_").append(std::to_string(screen - 30));
      if (page != 0) stem.append("_").append(std::to_string(page));
      // Holds the caller's callback by reference, so it must not outlive this call; the reset at
      // the end ensures that.
      gShotAfter = [&each, stem](Frontend& f) { each(f, stem); };
      const std::string path = outDir.empty() ? std::string() : outDir + "/" + stem + ".png";
      // The hand keeps its relative place at any size: 600, 300 at 1280 x 720 becomes 300, 150 at
      // 640 x 360. A failed shot is left out of the count and the tour goes on.
      if (frontendShot(dataDir, path, w * 600 / 1280, h * 300 / 720, w, h, screen, prepare) == 0)
        ++made;
    };
    for (const Shot& s : shots) shoot(s.screen, s.page, s.name, nullptr);
    for (const LangPage& p : pages) shoot(p.screen, 0, p.name, p.prepare);
  }
  unsetenv("VESK_FE_PAGE");
  unsetenv("VESK_FE_STYLE");
  gShotAfter = nullptr;
  gShotCheck = false;
  return made;
}

}  // namespace vesk::game
