// The Jukebox page in the remake look. It shows the same record and sends
// the same action codes as the classic page; only its widgets differ. Its
// time text, its bar and its list rows are live widgets, drawn every frame
// over the cached rest of the page, so that the refresh can change them in
// place while nothing else of what the page shows has changed.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "game/frontend/frontend.h"
#include "game/frontend/jukebox_codes.h"
#include "game/frontend/jukebox_page.h"
#include "lang/language.h"

namespace vesk::game {

namespace {

// Builds the page's widgets from one record, unless the refresh in place can absorb the change.
// The layout is worked out first from the record and text direction, and the widgets then take
// their rectangles from it. Clicks send action codes, apart from seeking on the bar and the Info
// button, which are handled directly. The live widgets are remembered in members for later
// refreshes, and the last step notes what was built.
constexpr unsigned kTitleColour = 0xFFF2E6, kValueColour = 0xE2DAD2, kNoteColour = 0x8A827A,
                   kEmptyColour = 0x6A625C;
// Anchors of a text widget (its `id`).
constexpr int kLeft = 0, kCentred = 1, kRight = 2;
constexpr int kListPanelSeed = 9;

// The seed is the first of three in a row: for Music, 860 draws the minus button, 861 the value
// and 862 the plus button.
struct Volume {
  const char* name;
  int down, up, seed;
};
constexpr Volume kVolumes[2] = {{"Music", kJukeboxMusicDown, kJukeboxMusicUp, 860},
                                {"Effects", kJukeboxEffectsDown, kJukeboxEffectsUp, 870}};

// Text painters take their colour from `row` and their seed from `drawKey`, so `row` is no list
// position on these widgets.
Widget* textWidget(Frontend& f, const PageRect& r, void (Frontend::*draw)(Widget&), const std::string& text,
                             unsigned colour, int seed) {
  Widget* w = f.rWidget(r.x, r.y, r.w, r.h, draw, text);
  w->row = static_cast<int>(colour);
  w->drawKey = seed;
  return w;
}

}  // namespace

// Either updates the standing page or builds a new one. Without a provider it works from a default
// record, so the page can still be laid out.
void Frontend::remakeJukebox() {
  const JukeboxText t = jukeboxText ? jukeboxText() : JukeboxText{};
  // Must come before the new page is begun: on success the existing widgets stay and keep their
  // places in the members set below.
  if (jukeboxInPlace(t)) return;

  remakePage(kJukebox, "jukebox", false);
  // Lets the page be built again on request; it reads a fresh record then, since nothing of `t` is
  // captured.
  remakeRebuild = [this] { remakeJukebox(); };
  const int W = logicalWidth;
  const bool rtl = lang::rtl();
  const int categories = static_cast<int>(t.categories.size());
  // The source label is measured at its own size before the layout, which takes that width as an
  // input.
  const RemakeJukeboxLayout l =
      remakeJukeboxLayout(W, categories, t.category, rtl, jukeboxInfo, rTextWidth("Sound: " + t.source, 13));
  const int P = l.pageWidth;

  const auto sends = [this](int code) { return std::function<void()>([this, code] { jukeboxSend(code); }); };
  // A widget that sends `code` when clicked and takes the focus.
  const auto clickable = [this](Widget* w, int code) {
    setHandlers(
        w, [this, code](Widget&) { jukeboxSend(code); }, &Frontend::hitRect);
    w->focusable = true;
  };
  // A text cut to `width` units at `size`: it fits when its measured width
  // is no more than that.
  const auto fit = [this](const std::string& text, float size, int width) {
    return jukeboxFit(text, width, [this, size](std::string_view cut) {
      // Rounding up keeps a text that is a fraction too wide from passing: 120.2 counts as 121 and
      // does not fit 120.
      return static_cast<int>(std::ceil(rTextWidth(std::string(cut), size)));
    });
  };
  const auto strip = [this](const PageRect& r, const std::string& text, const std::string& help,
                            std::function<void()> action, int seed) {
    return rStripButton(r.x, r.y, r.w, r.h, text, help, std::move(action), seed);
  };

  textWidget(*this, {0, 0, W, 40}, &Frontend::drawRLabel, "Jukebox", kTitleColour, 47);

  // With a single source the button gets an empty action and a help text that says so, and it
  // never takes the focus.
  Widget* sound = strip(l.sound, "Sound: " + t.source, t.canSwitchSource ? kJukeboxSoundHelp : kJukeboxOneSourceHelp,
                        t.canSwitchSource ? sends(kJukeboxSource) : std::function<void()>(), 71);
  sound->focusable = false;

  for (int j = 0; j < categories; ++j) {
    const std::string& name = t.categories[static_cast<std::size_t>(j)];
    const PageRect& r = l.tabs[static_cast<std::size_t>(j)];
    Widget* tab = rWidget(r.x, r.y, r.w, r.h, &Frontend::drawRTab, name);
    tab->row = j == t.category ? 1 : 0;
    tab->drawKey = 500 + 13 * j;
    // The current tab gets neither handler nor focus, so clicking it does not send its category
    // again.
    if (j == t.category) {
      tab->help = name + " (this list)";
    } else {
      tab->help = "The " + name + " list. Keys: Left / Right, Q / E";
      clickable(tab, kJukeboxFirstCategory + j);
    }
  }
  // These members serve tab changes made without a click on a tab; the callback sends the same
  // code as the click would.
  tabCount = categories;
  tabIndex = t.category;
  tabsReversed = rtl;
  remakeTabChanged = [this](int tab) { jukeboxSend(kJukeboxFirstCategory + tab); };

  const int pageFrameOf[5] = {l.listPanel.x, l.listPanel.y, l.listPanel.w, l.listPanel.h, kListPanelSeed};
  std::copy(std::begin(pageFrameOf), std::end(pageFrameOf), pageFrame);

  const int rows = static_cast<int>(t.rows.size());
  const JukeboxPaging paging = jukeboxPaging(rows, t.cursor);
  // `i` counts through the whole list and `k` within the visible page. If the page starts at 10,
  // row 12 has k = 2: it is placed and seeded as the third row but sends the first row's code plus
  // 12.
  for (int i = paging.first; i < paging.end; ++i) {
    const int k = i - paging.first;
    const auto& [name, label] = t.rows[static_cast<std::size_t>(i)];
    const bool playing = i == t.playing;
    const PageRect r = l.row(k);
    Widget* row = rWidget(r.x, r.y, r.w, r.h, &Frontend::drawRJRow,
                          fit(jukeboxRowText(lang::tr(name), playing, rtl, false), 14, l.rowFit));
    row->rtlMirror = rtl;
    row->row = jukeboxRowValue(i, t);
    if (jukeboxInfo) row->value = label;
    row->drawKey = 800 + 7 * k;
    // Marks the row as live; the bar and the time text below are marked the same way.
    row->hidden = true;
    row->help = playing ? kJukeboxPlayingHelp : kJukeboxRowHelp;
    clickable(row, kJukeboxFirstRow + i);
    // The list index is kept beside the widget so that a refresh can tell which entry it stands
    // for.
    jukeboxRows.emplace_back(row, i);
  }
  if (rows == 0) textWidget(*this, l.nothing, &Frontend::drawRLabel, kJukeboxNoRows, kEmptyColour, 53);
  // Paging arrows appear from the eleventh row on; a shorter list has no other page to go to.
  if (rows > 10) {
    const struct {
      const PageRect& r;
      int direction;
      const char* help;
      int code;
    } arrows[2] = {{l.arrowBefore, 0, kJukeboxBeforeHelp, kJukeboxPageBefore},
                   {l.arrowNext, 1, kJukeboxNextHelp, kJukeboxPageNext}};
    for (const auto& a : arrows) {
      Widget* arrow = rWidget(a.r.x, a.r.y, a.r.w, a.r.h, &Frontend::drawRSide, "");
      arrow->row = a.direction;
      arrow->help = a.help;
      clickable(arrow, a.code);
    }
  }
  textWidget(*this, l.counter, &Frontend::drawRLabel, paging.counter(), kNoteColour, 57);

  Widget* now = textWidget(*this, l.now, &Frontend::drawRText, fit(t.now, 14, P - 68), kTitleColour, 61);
  now->id = kLeft;

  Widget* bar = rWidget(l.bar.x, l.bar.y, l.bar.w, l.bar.h, &Frontend::drawRJBar, "");
  // Negative progress means there is no length to measure against. The bar is then created all the
  // same, so that the member set below points at a widget, but it has no painter and no seek
  // handler.
  bar->row = t.progress < 0 ? 0 : t.progress;
  bar->hidden = true;
  if (t.progress >= 0) {
    bar->help = kJukeboxSeekHelp;
    setHandlers(
        bar, [this](Widget& w) { jukeboxSeek(w); }, &Frontend::hitRect);
  } else {
    bar->draw = nullptr;
    // The note on the missing length is added only when there is a time text for it to explain.
    if (!t.time.empty()) {
      Widget* unknown = textWidget(*this, l.noLength, &Frontend::drawRText, kJukeboxNoLength, kNoteColour, 0);
      unknown->id = kLeft;
    }
  }

  Widget* time = textWidget(*this, l.time, &Frontend::drawRText, t.time, kValueColour, 63);
  time->id = kRight;
  time->hidden = true;
  jukeboxTime = time;
  jukeboxBar = bar;

  if (jukeboxInfo) {
    Widget* detail = textWidget(*this, l.detail, &Frontend::drawRText, fit(t.detail, 10, P - 68), kNoteColour, 65);
    detail->id = kLeft;
  }
  Widget* box = rWidget(l.box.x, l.box.y, l.box.w, l.box.h, &Frontend::drawRBox, "");
  box->drawKey = 67;

  for (int k = 0; k < 5; ++k) {
    const JukeboxButton& b = kJukeboxTransport[k];
    // An entry of the table without a text of its own is labelled with the record's current mode.
    strip(l.transport[k], b.text ? b.text : t.mode, b.help, sends(b.code), 820 + 5 * k);
  }
  strip(l.info, jukeboxInfo ? "Info: On" : "Info", kJukeboxInfoHelp,
        [this] {
          // The flag feeds the layout, the rows and the detail line, so flipping it goes through
          // the page's screen method again.
          jukeboxInfo = !jukeboxInfo;
          screenJukebox();
        },
        850);

  for (int v = 0; v < 2; ++v) {
    const Volume& volume = kVolumes[v];
    // Each volume has three rectangles in order: minus, value, plus.
    const PageRect* r = v == 0 ? l.music : l.effects;
    const std::string name = volume.name;
    const int value = v == 0 ? t.musicVolume : t.effectsVolume;
    strip(r[0], "-", name + " volume down (- key)", sends(volume.down), volume.seed);
    Widget* shown = textWidget(*this, r[1], &Frontend::drawRText, name + " " + std::to_string(value) + "%",
                               kValueColour, volume.seed + 1);
    shown->id = kCentred;
    strip(r[2], "+", name + " volume up (+ key)", sends(volume.up), volume.seed + 2);
  }
  Widget* exit = strip(l.exit, "Exit", kJukeboxExitHelp, sends(kJukeboxLeave), 300);
  exit->kind = 1;

  panelRect[0] = l.paper.x;
  panelRect[1] = l.paper.y;
  panelRect[2] = l.paper.w;
  panelRect[3] = l.paper.h;
  hintY = l.footer;
  remakePrompts(root, l.pageKeys, sends(kJukeboxLeave));
  // Comes last, when the widgets match the record. It notes the record and the Info state, the
  // basis for deciding later whether a refresh in place is enough.
  jukeboxSigs.built(t, jukeboxInfo, true);
}

}  // namespace vesk::game
