#include "src/loop/setup_shots.h"

#include <filesystem>
#include <utility>

#include "render/png.h"
#include "render/renderer.h"
#include "src/start/changelog.h"
#include "src/start/dev_switches.h"

namespace vesk {
namespace {

constexpr int kDesignWidth = 960, kDesignHeight = 600;
// Where the files page's arcade and PC boxes lie in the design size.
constexpr int kArcadeDropX = 258, kPcDropX = 702, kDropY = 307;
constexpr int kArcadeBox = 0, kPcBox = 1, kExtraBox = 2;
constexpr int kSetupMode = 0, kWhatsNewMode = 2, kUpdateMode = 3;
constexpr const char* kWhatsNewVersion = "v1.4.1";

template <typename F, typename... A>
void call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

}  // namespace

SetupShotPaths SetupShotPaths::fromSwitches() {
  SetupShotPaths p;
  p.arcade = envText("VESK_SHOT_ARCADE");
  p.pc = envText("VESK_SHOT_PC");
  p.pcNote = envText("VESK_SHOT_PC_NOTE");
  p.pcBad = envText("VESK_SHOT_PC_BAD");
  p.pcVantor = envText("VESK_SHOT_PC_VANTOR");
  p.spanish = envText("VESK_SHOT_ES");
  p.updateUrl = !envText("VESK_UPDATE_URL").empty();
  return p;
}

SetupShots::SetupShots(std::string folder, std::string root, SetupShotPaths paths, SetupShotHooks hooks)
    : folder_(std::move(folder)), root_(std::move(root)), paths_(std::move(paths)), hooks_(std::move(hooks)) {
  const SetupShotHooks& h = hooks_;
  const SetupShotPaths& p = paths_;
  auto page = [&h](int n) { return [&h, n] { call(h.page, n); }; };
  auto check = [&h](int box, const std::string& path) { return [&h, box, &path] { call(h.checkZone, box, path); }; };
  auto idleBox = [this](int box) { return [this, box] { return idle(box); }; };
  steps_ = {
      {"01_welcome",
       [&h] {
         call(h.open, kSetupMode);
         call(h.page, 0);
       },
       {}},
      {"02_files_empty", page(1), {}},
      {"03_files_ok", [this] { drop(window_); }, [this] { return idle(kArcadeBox) && idle(kPcBox); }},
      {"04_files_pc_note", check(kPcBox, p.pcNote), idleBox(kPcBox)},
      {"05_files_pc_blocked", check(kPcBox, p.pcBad), idleBox(kPcBox)},
      {"05b_files_vantor",
       [&h, &p] {
         if (!p.pcVantor.empty()) call(h.checkZone, kPcBox, p.pcVantor);
       },
       idleBox(kPcBox), p.pcVantor.empty()},
      {"05c_extras_empty", page(2), {}},
      {"05d_extras_spanish",
       [&h, &p] {
         if (!p.spanish.empty()) call(h.checkZone, kExtraBox, p.spanish);
       },
       idleBox(kExtraBox)},
      {"05e_extras_not_spanish", check(kExtraBox, p.pc), idleBox(kExtraBox)},
      {"06_options", check(kPcBox, p.pc),
       [this, &h] {
         if (!idle(kPcBox)) return false;
         call(h.page, 3);
         return true;
       }},
      {"07_installing",
       [&h, &p] {
         call(h.choose, p.arcade, p.pc);
         call(h.page, 4);
         call(h.installProgress, 0.46f, std::string("Importing mpr-19715.17"));
       },
       {}},
      {"08_done", [&h] { call(h.installDone, h.defaultInstallDir ? h.defaultInstallDir() : std::string()); }, {}},
      {"09_update", [] {},
       [&h] {
         if (!h.updateAvailable || !h.updateAvailable()) return false;
         call(h.open, kUpdateMode);
         return true;
       },
       !p.updateUrl},
      {"10_whatsnew",
       [this, &h] {
         call(h.whatsNew, changelogSection(root_, kWhatsNewVersion));
         call(h.open, kWhatsNewMode);
       },
       {}},
  };
}

void SetupShots::drop(SDL_Window* window) {
  int width = 0, height = 0;
  if (window) SDL_GetWindowSize(window, &width, &height);
  if (width <= 0 || height <= 0) {
    width = kDesignWidth;
    height = kDesignHeight;
  }
  const std::string* paths[] = {&paths_.arcade, &paths_.pc};
  const int xs[] = {kArcadeDropX, kPcDropX};
  for (int i = 0; i < 2; ++i) {
    SDL_Event e{};
    e.type = SDL_EVENT_DROP_FILE;
    e.drop.windowID = window ? SDL_GetWindowID(window) : 0;
    e.drop.x = static_cast<float>(xs[i]) * static_cast<float>(width) / kDesignWidth;
    e.drop.y = static_cast<float>(kDropY) * static_cast<float>(height) / kDesignHeight;
    e.drop.data = paths[i]->c_str();
    if (hooks_.handle) hooks_.handle(e, window);
  }
}

bool SetupShots::frame(SDL_Window* window, int width, int height, std::FILE* out) {
  window_ = window;
  if (step_ >= steps_.size()) return false;
  Shot& shot = steps_[step_];
  if (!entered_) {
    shot.enter();
    entered_ = true;
    frames_ = 0;
  }
  auto next = [this] {
    ++step_;
    entered_ = false;
  };
  if (shot.skipped) {
    next();
    return true;
  }
  if (shot.ready && !shot.ready()) return true;
  if (++frames_ < kShotFrame) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::string file = folder_ + "/" + shot.name + ".png";
  writePng(file, width, height, Renderer::readBack(width, height));
  std::fprintf(out, "SETUP SHOT: %s (%d x %d)\n", file.c_str(), width, height);
  std::fflush(out);
  next();
  return true;
}

}  // namespace vesk
