// The Jukebox page's parts that rest on its record alone: the record the
// page shows, its two signatures and the refresh's choice between leaving
// the page, updating it in place and building it again; the paging, the
// fitting of texts, the bar's seek code and drawing, and the places of the
// page's parts in both looks.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/frontend/jukebox_codes.h"

namespace vesk::game {

// Everything the page shows, read afresh from the jukebox for every build.
struct JukeboxText {
  std::vector<std::string> categories;  // the tabs
  int category = 0;
  std::vector<std::pair<std::string, std::string>> rows;  // name, label
  int cursor = 0;
  int playing = -1;  // the playing row of the shown list, -1 none
  std::string source;
  bool canSwitchSource = false;
  std::string now, time, detail, mode;
  int progress = -1;  // thousandths played, -1 while the length is unknown
  int musicVolume = 100, effectsVolume = 100;
};

// What the page shows, as one text: any change of it changes the page.
// The progress counts in steps of four thousandths.
std::string jukeboxSigOf(const JukeboxText& t);
// What the remake page cannot change in place (all but the time text, the
// bar's value and the chosen row within the shown ten); `info` is the page's
// Info switch.
std::string jukeboxFixedSig(const JukeboxText& t, bool info);

enum class JukeboxRefresh { kNothing, kInPlace, kRebuild };

// The signatures of the page as last built or updated.
struct JukeboxSigs {
  std::string sig;    // of what the page shows now
  std::string fixed;  // of the record the remake page was built from

  // A build from `t`; `remake` when the page is the remake look's.
  void built(const JukeboxText& t, bool info, bool remake);
  // A frame's fresh record: nothing when it shows the same; in place when
  // the remake page's live widgets (`live`: the page, its canvas and its
  // widgets are there) can take the change, which then counts as shown;
  // else the page is built again.
  JukeboxRefresh refresh(const JukeboxText& t, bool live, bool info);
};

// The transport buttons of both looks, in their order; a null text is the
// loop mode's name.
struct JukeboxButton {
  const char* text;
  const char* help;
  int code;
};
inline constexpr JukeboxButton kJukeboxTransport[5] = {
    {"<<", "Previous (P; pad: LB)", kJukeboxPrevious},
    {"Play", "Play (Enter; pad: A)", kJukeboxPlay},
    {"Stop", "Stop (S; pad: X)", kJukeboxStop},
    {">>", "Next (N; pad: RB)", kJukeboxNext},
    {nullptr, "Once, Loop one, Loop all, Shuffle (L; pad: Y)", kJukeboxLoopMode},
};

// The help texts that both looks show.
inline constexpr const char* kJukeboxSoundHelp =
    "The arcade sound board (the ROMs' own sound program) or the PC release's sounds and music files. Key: Tab";
inline constexpr const char* kJukeboxOneSourceHelp = "Only one sound source is there";
inline constexpr const char* kJukeboxPlayingHelp = "Playing: click to start it again";
inline constexpr const char* kJukeboxRowHelp = "Play this one (Enter plays the chosen row; Up / Down choose)";
inline constexpr const char* kJukeboxBeforeHelp = "The page before (Page Up)";
inline constexpr const char* kJukeboxNextHelp = "The next page (Page Down)";
inline constexpr const char* kJukeboxSeekHelp = "Click to jump there";
inline constexpr const char* kJukeboxInfoHelp = "Show the file, codes and numbers";
inline constexpr const char* kJukeboxExitHelp = "Back to the main menu (Escape)";
inline constexpr const char* kJukeboxNoRows = "Nothing in this list";
inline constexpr const char* kJukeboxNoLength = "Length not known yet";

// The value of a remake list row: 1 chosen, plus 2 playing.
inline int jukeboxRowValue(int row, const JukeboxText& t) {
  return (row == t.cursor ? 1 : 0) + (row == t.playing ? 2 : 0);
}

// Ten rows a page; the page of the cursor, held to the pages there are.
struct JukeboxPaging {
  int page = 0, pages = 1;
  int first = 0, end = 0;       // the shown rows
  std::string counter() const;  // "2 / 5"
};
JukeboxPaging jukeboxPaging(int rows, int cursor);

// `text` cut to `width` units as `measure` gives them: whole characters and
// then trailing spaces go until the rest with ".." fits.
std::string jukeboxFit(std::string_view text, int width, const std::function<int(std::string_view)>& measure);

// The action code of a click at `pointerX` on a bar: 10000 + thousandths.
int jukeboxSeekCode(int pointerX, int barX, int barWidth);

struct PageRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PageRect&) const = default;
};

// The classic bar (value 0 to 1000) or, for a negative value, the panel
// behind the now-playing lines, drawn into an RGBA canvas `width` by 480.
void drawJukeboxBar(std::span<std::uint8_t> canvas, int width, PageRect r, int value);

// The classic page: the tabs' left edges from their measured widths,
// centred with 40 units between them, in reverse order right to left.
std::vector<int> classicJukeboxTabs(const std::vector<int>& widths, int canvasWidth, bool rtl);
// A list row's text: the playing row marked, the others padded in the
// classic look (`classic`) and left as they are in the remake look.
std::string jukeboxRowText(const std::string& name, bool playing, bool rtl, bool classic);
// The k-th shown row of the classic list and its label.
PageRect classicJukeboxRow(int k, bool rtl);
PageRect classicJukeboxLabel(int k, bool rtl);

// The remake page's places on a canvas W units wide.
struct RemakeJukeboxLayout {
  int pageWidth = 0, innerWidth = 0, left = 0, right = 0;  // P, I, L, R
  int boxHeight = 0;                                       // 60 with Info, else 48
  PageRect sound;
  std::vector<PageRect> tabs;  // by category
  bool pageKeys = false;       // the legend shows the tab keys
  int rowFit = 0;              // the rows' texts are fitted to this width
  PageRect listPanel, arrowBefore, arrowNext, nothing, counter;
  PageRect now, bar, noLength, time, detail, box;
  PageRect transport[5], info;
  PageRect music[3], effects[3];  // "-", the label, "+"
  PageRect exit, paper;
  int footer = 0;

  PageRect row(int k) const { return {left + 40, 86 + 20 * k, pageWidth - 120, 19}; }
};
// `soundWidth`: the width of the sound button's text at size 13.
RemakeJukeboxLayout remakeJukeboxLayout(int canvasWidth, int categories, int current, bool rtl, bool info,
                                        float soundWidth);

}  // namespace vesk::game
