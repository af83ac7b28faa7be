// Batch shots: one PNG file per line of a shots file, each a chapter, a
// source, a camera and switch words, drawn offscreen.
#include <SDL3/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "render/png.h"
#include "src/viewer/text_fields.h"
#include "src/viewer/viewer_app.h"
#include "src/viewer/viewer_loop.h"
#include "src/viewer/viewer_options.h"

namespace vesk {

namespace {

// What a line's switch words change, starting from every shot's own state.
struct ShotSwitches {
  float rideTime = -1;  // seconds; negative: no ride
  float animTime = -1;  // seconds; negative: none given
};

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is never scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A number read as far as its leading characters form one.
bool leadingNumber(const std::string& text, float& out) {
  // "2.5s" gives 2.5. Text that doesn't begin with a number returns false and leaves out as it
  // was, so a bad switch word keeps its default.
  const char* s = text.c_str();
  char* end = nullptr;
  const float v = std::strtof(s, &end);
  if (end == s) return false;
  out = v;
  return true;
}

// The position of a word is the index into selection.byCategory, so the order must follow the
// category numbers.
constexpr const char* kCategoryWords[kCategoryCount] = {"world", "zombies", "bosses", "effects", "humans"};

// Words are applied from left to right, so a later one overrides an earlier one. A word that fits
// no form is passed over in silence and doesn't fail the shot.
void applyWord(App& app, const std::string& w, ShotSwitches& sw) {
  RenderOptions& o = app.options;
  if (w == "nolight") o.lighting = 0;
  else if (w == "nofilter") o.filter = 0;
  else if (w == "nogamma") o.boardGamma = 0;
  else if (w == "nocull") o.cull = 0;
  else if (w == "nomip") o.mip = 0;
  else if (w == "fixedsets") app.texsetsByPosition = false;
  else if (w == "zones") app.drawZones = true;
  else if (w == "nozones") app.drawZones = false;
  else if (w == "nosky") app.showSky = false;
  else if (w == "nocreatures") app.showCreatures = false;
  else if (w == "norows") app.gameColorRows = false;
  else if (w == "nocreaturelight") app.creatureLight = false;
  else if (w == "noanim") app.animate = false;
  else if (startsWith(w, "ride:")) leadingNumber(w.substr(5), sw.rideTime);
  else if (startsWith(w, "t:")) {
    float t = 0;
    // A negative time becomes 0 and so still counts as given: "t:-3" draws with the palette
    // animation at time 0, unlike a line without a t: word.
    if (leadingNumber(w.substr(2), t)) sw.animTime = std::max(t, 0.0f);
  } else if (startsWith(w, "cat:")) {
    const std::size_t eq = w.find('=');
    if (eq == std::string::npos) return;
    const std::string word = w.substr(4, eq - 4);
    for (int c = 0; c < kCategoryCount; ++c)
      if (word == kCategoryWords[c]) app.selection.byCategory[c] = viewer::parseSource(w.substr(eq + 1));
  } else if (const std::size_t eq = w.find('='); eq != std::string::npos) {
    // Fields passes over the first word of its text, so a dummy one is put in front. The part
    // before the equals sign is a model number in hex.
    viewer::Fields f(std::string("m ") + w.substr(0, eq));
    std::uint32_t model = 0;
    if (f.hex(model)) app.selection.overrides[model] = viewer::parseSource(w.substr(eq + 1));
  }
}

// Every shot starts from these.
void resetShot(App& app) {
  app.options = App::startOptions();
  app.texsetsByPosition = true;
  app.drawZones = false;
  app.creatureLight = true;
  app.gameColorRows = true;
  app.animate = true;
  app.scriptRide = false;
}

// Plays the scripted events of the first chapter from their start, whatever chapter the line
// named, and then takes the camera from the rails.
void ride(App& app, float seconds) {
  app.chapter = 0;
  app.scriptRide = true;
  app.runner.start(&app.scripts, 0,
                   std::vector<std::int32_t>(std::begin(App::kChapter1Events), std::end(App::kChapter1Events)));
  // The recorded spawns start out hidden, so that the picture doesn't show creatures the script
  // hasn't brought in yet.
  for (App::Spawn& s : app.spawns) {
    s.expired = true;
    for (const std::int32_t p : s.parts) app.poses[0][static_cast<std::size_t>(p)].hidden = true;
  }
  // Sixty steps a second, so 2.5 s make 150. The loop ends early once the events are over. The
  // palette stays off because none of these steps is drawn.
  const int n = static_cast<int>(seconds * 60.0f);
  for (int i = 0; i < n && app.runner.scripts && !app.runner.finished; ++i) {
    app.stepScripts();
    app.updateAnimation(1.0f / 60.0f, false);
  }
  // Without the rails file, or on a path a damaged script names, the shot
  // keeps its own camera.
  float eye[3], target[3];
  if (app.rails.evaluate(app.runner.path, app.runner.frame, eye, target))
    viewer::lookAt(app.camera, eye, target);
  else
    SDL_Log("no camera path for chapter %d", app.chapter + 1);
  // The position is past the end of the order when the ride has finished, which is logged as event
  // -1.
  const int event = app.runner.position < app.runner.order.size() ? app.runner.order[app.runner.position] : -1;
  SDL_Log("ride %.1f s: event %d, path %d, frame %.0f", seconds, event, app.runner.path, app.runner.frame);
}

}  // namespace

// Returns the number of shots that failed, or 1 if the shots file can't be opened. Bad lines count
// as failures but don't stop the rest; blank lines and those starting with # are skipped.
int runShots(App& app, const std::string& shotsFile, const std::string& outFolder, int width, int height) {
  std::ifstream in(shotsFile);
  if (!in) {
    SDL_Log("can't open %s", shotsFile.c_str());
    return 1;
  }
  std::error_code ec;
  // With the error code this call doesn't throw. A folder that can't be made shows up below, when
  // the pictures fail to be written.
  std::filesystem::create_directories(outFolder, ec);
  int failures = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    viewer::Fields f("shot " + line);
    std::string name, sourceWord;
    std::int32_t chapter = 0;
    float cam[5] = {};
    // The fixed fields are name, chapter counted from 1, source, then x, y, z, yaw and pitch, the
    // angles in degrees. Whatever follows is read as switch words.
    if (!f.text(name) || !f.integer(chapter) || !f.text(sourceWord) || !f.numbers(cam, 5)) {
      // A line of blanks only is no shot either.
      if (name.empty()) continue;
      SDL_Log("bad line: %s", line.c_str());
      ++failures;
      continue;
    }
    // A chapter out of range is moved to the nearest one: 7 is drawn as chapter 4, index 3.
    app.chapter = std::clamp(chapter, 1, 4) - 1;
    // The source for everything is set before the words are read, so that cat: and model words can
    // make exceptions to it.
    app.selection.setAll(viewer::parseSource(sourceWord));
    resetShot(app);
    ShotSwitches sw;
    std::string word;
    while (f.text(word)) applyWord(app, word, sw);
    app.camera.pos[0] = cam[0];
    app.camera.pos[1] = cam[1];
    app.camera.pos[2] = cam[2];
    app.camera.yaw = cam[3] * 0.017453292f;
    app.camera.pitch = cam[4] * 0.017453292f;
    // Comes after the line's camera is set, since the ride replaces it whenever the rails have a
    // path.
    if (sw.rideTime >= 0 && app.scripts.eventCount(0) > 0) ride(app, sw.rideTime);

    // Undoes what a ride or an earlier shot of the same chapter did to the motions and frames;
    // otherwise a pose would depend on the lines before it.
    for (App::Animated& an : app.animated[static_cast<std::size_t>(app.chapter)]) {
      an.motion = an.recordedMotion;
      an.frame = static_cast<float>(an.recordedFrame);
      an.secondFrame = static_cast<float>(an.recordedSecondFrame);
    }
    // With the clock at 0, the single update below lands on the time asked for: t:2 advances it to
    // 120 ticks. Without a time, the update by 0 still puts the parts into their recorded pose.
    app.clock = 0;
    if (sw.animTime >= 0)
      app.updateAnimation(sw.animTime, true);
    else
      app.updateAnimation(0, false);

    const std::vector<DrawItem> items = app.scene();
    const std::vector<std::uint8_t> pixels = app.renderer.drawToImage(items, app.camera, width, height, app.options);
    const std::string file = outFolder + "/" + name + ".png";
    if (!pixels.empty() && writePng(file, width, height, pixels)) {
      const DrawItem* centre = app.pick(items);
      const int zone = app.currentZone();
      SDL_Log("wrote %s (%zu placed models; center: object %#x from %s, variant %d; draw zone %d, texture area %d)",
              file.c_str(), items.size(), centre ? centre->placement->id : 0u,
              centre ? sourceName(centre->stage->source) : "-", centre ? centre->variant : -1, zone, app.textureArea);
    } else {
      SDL_Log("failed: %s", file.c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace vesk
