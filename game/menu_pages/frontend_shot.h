// The front-end screenshot harness: one menu page built without a game,
// over a front end of its own whose callbacks return fixed sample data,
// written to a PNG picture. Its settings come from its arguments and from
// the VESK_FE_* environment variables; the settings it edits live for the
// whole process and are never saved.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/menu_pages/menu_pages.h"

namespace vesk::game {

// The chosen row of the sample jukebox list (VESK_FE_JBSEL).
extern int gShotJbSel;
// Copied into each new front end's `shotCheck`.
extern bool gShotCheck;
// Called with the front end after its final frame, before the picture.
extern std::function<void(Frontend&)> gShotAfter;

// Builds the page of `screen` over PC files in `dataDir`, with the hand at
// (cursorX, cursorY) in canvas units, and writes it as a width x height
// PNG to `outPath` (nothing written when empty). `pageHook` builds screen
// 120's page. 0 on success, 1 on failure, with its message on stderr.
int frontendShot(const std::string& dataDir, const std::string& outPath, int cursorX, int cursorY,
                 int width, int height, int screen, const std::function<bool(Frontend&)>& pageHook);

// The canvas (RGBA, w x h) of a page of look `pageLook` fitted into a
// width x height RGB picture, keeping its shape and centred. Below page look
// 2 by nearest sampling, over black, or blended by the canvas's alpha over
// `backdrop` (width x height RGB) when one is given; from page look 2
// bilinear, over black.
std::vector<std::uint8_t> shotCompose(const std::vector<std::uint8_t>& canvas, int w, int h, int width,
                                      int height, int pageLook, const std::vector<std::uint8_t>* backdrop);

// The language tour: every menu screen once in each look, the classic
// first, through the harness, so that a translation can be reviewed page by
// page. An extra page of the caller's is shot after the fixed list with its
// own builder (`prepare`, the harness's page callback).
struct LangPage {
  int screen = 0;
  std::string name;  // in the picture's file name
  std::function<bool(Frontend&)> prepare;
};
// Pictures go to outDir (none when empty); `each` sees the front end after
// every shot's final frame with the shot's file stem. The picture size is
// VESK_LANG_SIZE's "%dx%d", else 1280 x 720. Leaves VESK_FE_STYLE,
// VESK_FE_PAGE, gShotAfter and gShotCheck cleared. The number of shots that
// succeeded.
int langTour(const std::string& dataDir, const std::string& outDir,
             const std::vector<LangPage>& pages, bool check,
             const std::function<void(Frontend&, const std::string& stem)>& each);

// The input after the page: the classic hand put at the cursor; on a
// remake page one pointer move to the cursor at `ms`, or with `focus` a
// keyboard frame, `focus` steps down and then `presses` presses, the focus
// they leave printed.
void shotInput(Frontend& f, int cursorX, int cursorY, unsigned ms, std::optional<int> focus, int presses);

// The harness's timings, printed: `frames` (at least 2) frames of wheel
// scrolling and then of opening row `list`'s drop-down and closing it; and
// `frames` (at least 1) frames in each of four phases, still and with the
// focus moving, drawn for the screen and for GPU layers. `ms` is the first
// frame's time.
void shotActionBench(Frontend& f, unsigned ms, int frames, int list, bool log);
// The Jukebox page turned from the chosen row to row `to`, so that the
// picture shows the turn; with `frames` (at least 2) the turn is timed
// first, back and forth.
void shotJukeboxTurn(Frontend& f, int to, std::optional<int> frames);
// The frame benchmark's four phases end with a new page splatter timed.
void shotFrameBench(Frontend& f, unsigned ms, int frames);
// Shots on the Firing Range page at `ms` + 1000, released 60 ms later, and
// the players' hits and shots printed.
void shotRangeShots(Frontend& f, unsigned ms);

// The harness's sample data.
namespace shot {

std::string whizzoText(int whizzomode);
// Ten rows of high-score table `table`: AAA, BAA, ... with falling scores.
std::vector<Frontend::RankRow> rankRows(int table);
// The PC Mode high scores: the default table, or the file's when given.
std::vector<Frontend::RankRow> pcModeRows(const char* scoresFile);
// A boss's (2-6) default best times; none for another id.
std::vector<Frontend::RankRow> bossTimeRows(int boss);
// "Controller: Player 1"'s rows over sample pad settings.
Rows controllerRows(LaunchConfig& config);
// The Jukebox page's record: eleven tracks, the second playing, `chosen`
// the chosen row.
JukeboxText jukebox(int chosen);
// The Scenes page's record: every scene row, `chosen` the chosen one, two
// sample lines, four players and four roles cast with sample actors.
Frontend::ScenesText scenes(int chosen);
// The seat, then each player's crosshair style, colour and size.
std::string rangeText(int seat, const LaunchConfig& config);

}  // namespace shot
}  // namespace vesk::game
