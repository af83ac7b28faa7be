// The setup window: the first screen of the main loop. The player chooses or
// drops the arcade ROM set, the 1998 PC game and optionally the 2003 Spanish
// PC copy into three file boxes, installs a copy, reads what is new and is
// offered an update. The window is painted in software into an RGBA picture
// that its own overlay shows; main owns one object for the whole run.
//
// Threads: the main thread runs every operation; the boxes' check workers
// and the install thread write the zones and the install texts only under
// zoneMutex, a file dialog's callback writes pendingPath only under
// dialogMutex. The main thread takes zoneMutex while it holds dialogMutex
// (a dialog's path handed to a box), never the other way round.
#pragma once

#include <SDL3/SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/checks/arcade_roms.h"
#include "game/checks/pc_tables.h"
#include "game/settings/launch_config.h"
#include "render/overlay.h"
#include "util/update.h"

namespace vesk::game {

struct Widgets;

class Launcher {
 public:
  // --- State and flow (launcher.cpp) -----------------------------------------

  // What the window is opened for.
  enum Mode : int { Setup = 0, GameFiles = 1, WhatsNew = 2, Update = 3 };

  // One file box: the path given, the file or folder the checks used, the
  // state (0 empty, 1 checking, 2 passed, 3 passed with a note, 4 refused),
  // the verdict's title and lines, the PC box's CD music tracks and the
  // running check's progress.
  struct Zone {
    std::string path;
    std::string source;
    std::int32_t state = 0;
    std::string message;
    std::vector<std::string> lines;
    std::int32_t tracks = 0;
    float progress = 0;
  };

  // One clickable rectangle of the picture on screen, in window pixels
  // (right and bottom exclusive).
  struct Hot {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0, id = 0;
  };

  // One row of an online-play list that main may give the window.
  struct ExtraLine {
    std::string label;
    std::string value;
    bool selectable = false;
  };

  // settings: the run's edited settings record, which the window edits in
  // place and saves whole; it outlives the window.
  explicit Launcher(LaunchConfig& settings) : cfg(settings) {}
  ~Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // Proposes the install folder and makes the overlay (GL context current);
  // false with the overlay's error.
  bool init(std::string& error);
  // Switches the mode; the import mode starts a check of every set path.
  void open(Mode mode);
  // The page's forward and backward steps.
  void next(SDL_Window* window);
  void back();
  // One frame at the window's pixel size: a dialog's path, the start check
  // (drawn as waiting the frame before it runs), the picture. Returns main's
  // next step once (0 stay, 1 start the game, 2 end the program).
  int frame(int width, int height);

  int zoneState(int zone);
  // Zones 0 and 1 both passed; zone 2 not being checked.
  bool zonesReady();
  bool extrasReady();

  // Test hooks of the scripted setup tests.
  void testZone(int zone, const std::string& path, int state, const std::string& message,
                const std::vector<std::string>& lines);
  void testInstallProgress(float fraction, const std::string& text);
  void testDone(const std::string& folder);

  // Starts the check of every box whose settings path is set (with
  // onlyEmpty, of the boxes that hold nothing yet).
  void checkSetPaths(bool onlyEmpty);
  // The start check, then the game files page (the options page with
  // VESK_SETUP_SHOT_OPTIONS) written as a PNG file at the page's size; true
  // when the game could start.
  bool shotPage(const std::string& path);
  // Saves the settings record to the settings folder's launcher.ini.
  void saveSettings() const;
  // The start action: asks for the start check, the game starting when it
  // passes.
  void startAction();

  // The settings being edited: the menus read and change the same record,
  // and every save writes it whole.
  LaunchConfig& cfg;
  std::string prefDir;
  // The tables the boxes, the start check and the install match the game
  // data against; null: the game's own (tests give synthetic sets).
  const RomSetSpec* romTable = nullptr;
  const PcTables* pcTable = nullptr;
  const RomSetSpec& roms() const { return romTable ? *romTable : arcadeRomSet(); }
  const PcTables& pcs() const { return pcTable ? *pcTable : pcTables(); }
  std::vector<std::string> checkLines;
  bool pcOk = false;
  std::map<std::string, std::string> pcFiles;
  std::vector<std::string> notices;
  // The online group that the Extras page shows while onlineShown says so:
  // its title, its lines, and the click on line i (hot id kOnlineLineId + i).
  static constexpr int kOnlineLineId = 100;
  std::string onlineTitle;
  std::function<std::vector<ExtraLine>()> onlineRows;
  std::function<void(int)> onlineAction;
  std::function<bool()> onlineShown;
  // Whether the page on show draws the online group.
  bool onlineGroupShown() const;
  bool hidden = false;
  bool checkRan = false;
  std::string wordmarkFile;
  float pageWidth = 960, pageHeight = 600;
  std::string packageDir;
  std::string version;
  bool installedCopy = false;
  Mode mode = Setup;
  std::string whatsNew;
  std::string restartArgs;
  std::string shotFile;
  Overlay overlay;
  std::vector<Hot> hots;
  std::string pictureKey;
  float offsetX = 0, offsetY = 0;
  float scale = 1.0f;
  std::vector<std::uint8_t> wordmark;
  int wordmarkW = 0, wordmarkH = 0;
  bool wordmarkTried = false;
  bool arcadeOk = false;
  int pressedId = -1;
  int hoverId = -1;
  int dropZone = -1;
  int result = 0;
  bool checkWanted = false;
  bool startAfterCheck = false;
  std::mutex dialogMutex;
  std::string pendingPath;
  // What the last dialog was opened for: 1 zone 0, 2 zone 1, 3 the install
  // folder, 4 zone 2.
  int pendingFor = 0;
  int page = 0;
  std::string installDir;
  bool optDesktop = true, optStartMenu = true, optSteam = false, optMusic = true, optVr = false;
  std::mutex zoneMutex;
  Zone zones[3];
  // 0 to 2: the check workers of zones 0 to 2; 3: the install thread.
  std::thread workers[4];
  std::atomic<std::int32_t> installState{0};  // 0 idle, 1 installing, 2 done, 3 failed
  std::atomic<float> installProgress{0};
  std::string installText;
  std::string installError;
  std::string installExe;
  std::unique_ptr<util::UpdateDownload> download;
  util::UpdateInfo update;
  std::string updateMessage;
  int scroll = 0;
  int scrollMax = 0;

  // The zone's record copied under zoneMutex.
  Zone zoneCopy(int zone);

  // --- Pages (launcher_pages.cpp) --------------------------------------------

  // Draws the window for a drawing area of w x h pixels: paints a new
  // picture only when something shown changed, else shows the last one.
  void render(int w, int h);
  // An install (or an update download) is running.
  bool busy() const;
  // The text that changes whenever anything the pass shows changes.
  std::string fingerprint(int w, int h, const Zone (&shown)[3], const std::string& installTextShown,
                          const std::string& installErrorShown) const;

  // --- Input and actions (launcher_input.cpp) --------------------------------

  // One pass's event; window may be null (then every size counts as 1).
  void handle(const SDL_Event& e, SDL_Window* window);
  // The action of a clickable rectangle's id, then the settings saved.
  void click(int id, SDL_Window* window);

  struct PicturePoint {
    int x = 0, y = 0;
  };
  // A window position in the picture's pixels (the hot rectangles' units).
  PicturePoint toPicture(SDL_Window* window, float x, float y) const;
  // The id of the last rectangle that holds the point; -1 for none.
  int hitTest(PicturePoint at) const;
  // The box a file dropped over the id goes to; -1 when it is ignored.
  int dropTarget(int id);
  void key(SDL_Keycode key, SDL_Window* window);
  void scrollBy(int units);
  // A file (or folder) dialog for the box or folder `what` (as pendingFor).
  void openDialog(int what, bool folder, const std::string& start, SDL_Window* window);
  // Leaves the what's-new or update page: straight back to a game that
  // passed its check, else the start check.
  void backToGame();

  // --- What's new and update pages (launcher_news.cpp) -----------------------

  // The page of the what's-new and update modes, with its notes box.
  void drawNotes(Widgets& w);

  // --- Files check and verdicts (launcher_check.cpp) -------------------------

  // The start check on the main thread: both sets checked, their verdicts in
  // zones 0 and 1, one line in checkLines; true when both passed.
  bool runCheck();
  // "state | message | line ... | music tracks" of a zone, for main's zone
  // test mode.
  std::string zoneReport(int zone);

  // --- Import worker (launcher_import.cpp) ------------------------------------

  // Starts the check of a dropped or chosen path for box `zone` (0 to 2) on
  // the box's own worker thread, once the box's previous worker has ended.
  void checkZone(int zone, const std::string& path);
  // The worker's progress: while the box still holds `given`, a text that is
  // not empty becomes its message (translated) and its progress grows to
  // the fraction.
  void reportProgress(int zone, const std::string& given, const std::string& text, float fraction);
  // The worker's result copied over the box while the box still holds
  // result.path.
  void publish(int zone, const Zone& result);

  // --- Install start (launcher_install.cpp) -----------------------------------

  // Starts the install (or, in an installed copy's game files mode, the
  // import into it) on workers[3]; nothing while one runs.
  void startInstall();
};

}  // namespace vesk::game
