// The Jukebox page in the classic look, the way every control of either
// look ends, and the page's refresh while it is shown.
// The page never touches the jukebox or the audio: what it shows comes from
// one record of the `jukeboxText` callback, and every control sends one
// action code through `jukeboxCommand`; the page is then built again from a
// fresh record.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/jukebox_codes.h"
#include "lang/language.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kTitleFont = 0x10000, kListFont = 0x20000, kDimmed = 0x80000,
                        kNoteFont = 0x800000;
constexpr std::uint32_t kCentre = CentreX, kRight = AlignRight;
constexpr std::uint32_t kBackdropImage = 0x20000a, kArrowBefore = 0x100002, kArrowNext = 0x100004;
constexpr int kBackdrop = 209;
constexpr int kArrowLeft = 216, kArrowRight = 217, kArrowLeftHover = 218, kArrowRightHover = 219;
// Has to agree with the constant of the same name in jukebox_page.cpp: there it slices the rows
// into pages, here it decides whether the arrows appear. Ten rows give one page without arrows,
// eleven give two pages with them.
constexpr int kRowsAPage = 10;
// The five transport buttons start at x 8, 112, 216, 320 and 424; the Info button at 528 is the
// sixth step of the same row, so a change here has to move it too.
constexpr int kTransportX = 8, kTransportStep = 104;

}  // namespace

// Runs the command first and rebuilds afterwards, so the new page shows the state the command
// left. The rebuild depends on `pageId`, because the command may itself have opened another page,
// which must not be overwritten.
void Frontend::jukeboxSend(int code) {
  walking = false;
  if (jukeboxCommand) {
    // The local copy stays alive and callable even if the command replaces `jukeboxCommand` while
    // it runs.
    const std::function<void(int)> command = jukeboxCommand;
    command(code);
  }
  // Leaving goes to the main menu even when no command is set.
  if (code == kJukeboxLeave) {
    screenMainMenu();
  } else if (pageId == kJukebox) {
    screenJukebox();
  }
}

// Takes the bar's absolute place at the moment of the click and turns the pointer's distance into
// thousandths. With the bar at x 40 and 440 wide, a click at x 150 gives (150 - 40) * 1000 / 440 =
// 250 and sends 10250.
void Frontend::jukeboxSeek(Widget& w) {
  int x = 0, y = 0, bw = 0, bh = 0;
  absRect(&w, x, y, bw, bh);
  jukeboxSend(jukeboxSeekCode(pointerX, x, bw));
}

// Builds the whole page anew, so widget pointers from the build before are not to be kept across a
// call. One record `t` serves the entire build, which keeps rows, cursor, bar and signature in
// agreement with each other.
void Frontend::screenJukebox() {
  if (style == 1) {
    remakeJukebox();
    return;
  }
  pageId = kJukebox;
  freeTree();
  recorded.clear();
  // Without the callback the default record still gives a complete page: no tabs or rows, no bar,
  // and the counter "1 / 1".
  const JukeboxText t = jukeboxText ? jukeboxText() : JukeboxText{};
  const bool rtl = lang::rtl();

  root = widgetNew();
  setRect(root, 0, 0, 0, 0);
  setImage(root, kBackdrop, -1, kBackdropImage);
  const auto add = [this](int x, int y, int w, int h) {
    Widget* c = widgetNew();
    setRect(c, x, y, w, h);
    addChild(root, c);
    return c;
  };
  const auto text = [&](int x, int y, int w, int h, const std::string& s, std::uint32_t style) {
    Widget* c = add(x, y, w, h);
    setText(c, s, style);
    return c;
  };
  const auto sends = [this](Widget* w, int code, bool (Frontend::*hitTest)(Widget&, int, int)) {
    setAction(
        w, [this, code] { jukeboxSend(code); }, hitTest);
  };
  // The cut is measured the way the text will be shown: `translated` texts as they stand through
  // `measureRaw`, the others through `measure`. The flag has to match the widget's
  // `preTranslated`, or the fitted width would not be that of the drawn text.
  const auto fit = [this](const std::string& s, std::uint32_t style, int units, bool translated) {
    return jukeboxFit(s, units, [this, style, translated](std::string_view cut) {
      int w = 0, h = 0;
      if (translated) {
        measureRaw(std::string(cut), style, w, h);
      } else {
        measure(std::string(cut), style, w, h);
      }
      return w;
    });
  };

  text(0, 12, 0, 0, "Jukebox", kTitleFont | kCentre);

  Widget* sound = text(470, 18, 160, 24, "Sound: " + t.source,
                       kListFont | kCentre | (t.canSwitchSource ? 0u : kDimmed));
  if (t.canSwitchSource) {
    sound->help = kJukeboxSoundHelp;
    sends(sound, kJukeboxSource, &Frontend::hitText);
  } else {
    sound->help = kJukeboxOneSourceHelp;
  }

  // All tabs are measured before the first is placed, since they are centred as one group and each
  // left edge depends on every width.
  std::vector<int> widths, heights;
  for (const std::string& name : t.categories) {
    int w = 0, h = 0;
    measure(name, kListFont, w, h);
    widths.push_back(w);
    heights.push_back(h);
  }
  const std::vector<int> tabX = classicJukeboxTabs(widths, logicalWidth, rtl);
  for (std::size_t c = 0; c < t.categories.size(); ++c) {
    Widget* tab = text(tabX[c], 54, widths[c], heights[c], t.categories[c], kListFont);
    if (static_cast<int>(c) == t.category) {
      tab->draw = &Frontend::drawTextLit;
      tab->help = t.categories[c] + " (this list)";
    } else {
      tab->help = "The " + t.categories[c] + " list. Keys: Left / Right";
    }
    // Category codes start at 20 and row codes at 100, which leaves room for 80 categories before
    // the two ranges meet.
    sends(tab, kJukeboxFirstCategory + static_cast<int>(c), &Frontend::hitRect);
  }

  const int rows = static_cast<int>(t.rows.size());
  // The page follows from the cursor alone; no scroll position is kept. With 45 rows and the
  // cursor on 23, rows 20 to 29 are shown and the counter reads "3 / 5".
  const JukeboxPaging paging = jukeboxPaging(rows, t.cursor);
  for (int i = paging.first; i < paging.end; ++i) {
    // `k` is the place on the page and sets the coordinates; `i` is the index in the whole list
    // and goes into the comparisons and the code.
    const int k = i - paging.first;
    const auto& [name, label] = t.rows[static_cast<std::size_t>(i)];
    const bool playing = i == t.playing;
    const PageRect r = classicJukeboxRow(k, rtl);
    // The name is translated first, then marked, then cut, so that the marker counts towards the
    // 420 units, 10 less than the row's width.
    const std::string shown =
        fit(jukeboxRowText(lang::tr(name), playing, rtl, true), kListFont, 420, true);
    Widget* row = text(r.x, r.y, r.w, r.h, shown, kListFont | (rtl ? kRight : 0u));
    row->preTranslated = true;
    if (i == t.cursor) row->draw = &Frontend::drawTextLit;
    row->help = playing ? kJukeboxPlayingHelp : kJukeboxRowHelp;
    // Row codes share the number line with seeks, which begin at 10000, so they have room for 9900
    // rows.
    sends(row, kJukeboxFirstRow + i, &Frontend::hitRect);
    if (jukeboxInfo) {
      const PageRect l = classicJukeboxLabel(k, rtl);
      text(l.x, l.y, l.w, l.h, label, kDimmed | kListFont | (rtl ? 0u : kRight))->preTranslated =
          true;
    }
  }
  if (rows == 0) text(0, 130, 0, 24, kJukeboxNoRows, kDimmed | kListFont | kCentre);
  // Both arrows are there on every page of a longer list, the first and the last included; what a
  // step past either end does is left to the command.
  if (rows > kRowsAPage) {
    const auto arrow = [&](int sprite, int hover, std::uint32_t style, int x, const char* help,
                           int code) {
      Widget* a = add(x, 178, menuSprites.width(sprite), menuSprites.height(sprite));
      setImage(a, sprite, hover, style);
      a->help = help;
      sends(a, code, &Frontend::hitImage);
    };
    arrow(kArrowLeft, kArrowLeftHover, kArrowBefore, 6, kJukeboxBeforeHelp, kJukeboxPageBefore);
    // The x is counted back from 634 by the sprite's width, which keeps the arrow's right edge in
    // place whatever the image's size.
    arrow(kArrowRight, kArrowRightHover, kArrowNext, 634 - menuSprites.width(kArrowRight), kJukeboxNextHelp,
          kJukeboxPageNext);
  }
  text(0, 312, 0, 12, paging.counter(), kNoteFont | kCentre)->preTranslated = true;

  text(40, 324, 560, 24, fit(t.now, kListFont, 560, false), kListFont);

  Widget* bar = add(40, 354, 440, 12);
  // A negative `drawKey` would select the panel form in the drawing function, so an unknown length
  // is stored as 0.
  bar->drawKey = t.progress < 0 ? 0 : t.progress;
  bar->flags |= TextMark;
  // The bar is drawn and clickable while the length is known. Otherwise a note takes its place,
  // but not when the time text is empty as well.
  if (t.progress >= 0) {
    bar->draw = &Frontend::drawJukeboxBar;
    bar->help = kJukeboxSeekHelp;
    setHandlers(
        bar, [this](Widget& w) { jukeboxSeek(w); }, &Frontend::hitRect);
  } else if (!t.time.empty()) {
    text(40, 354, 440, 12, kJukeboxNoLength, kNoteFont | kCentre);
  }
  text(490, 348, 110, 24, t.time, kListFont | kRight)->preTranslated = true;
  if (jukeboxInfo) text(40, 369, 560, 12, fit(t.detail, kNoteFont, 560, false), kNoteFont);

  Widget* panel = add(32, 322, 576, 62);
  // -1 selects the panel form of the drawing function. The rectangle encloses the title, bar, time
  // and detail lines, so moving one of them may need a change here.
  panel->drawKey = -1;
  panel->draw = &Frontend::drawJukeboxBar;

  for (int k = 0; k < 5; ++k) {
    const JukeboxButton& b = kJukeboxTransport[k];
    Widget* button =
        text(kTransportX + kTransportStep * k, 386, 104, 24, b.text ? b.text : t.mode, kListFont | kCentre);
    button->help = b.help;
    sends(button, b.code, &Frontend::hitText);
  }

  Widget* info = text(528, 386, 104, 24, jukeboxInfo ? "Info: On" : "Info", kListFont | kCentre);
  info->help = kJukeboxInfoHelp;
  setAction(
      info,
      [this] {
        // Info is the front end's own switch: no code is sent, and the page is rebuilt directly
        // because labels and the detail line come or go with it.
        jukeboxInfo = !jukeboxInfo;
        screenJukebox();
      },
      &Frontend::hitText);

  const auto volume = [&](const std::string& name, int x0, int value, int down, int up) {
    Widget* minus = text(x0, 418, 24, 24, "-", kListFont | kCentre);
    minus->help = name + " volume down (- key)";
    sends(minus, down, &Frontend::hitRect);
    text(x0 + 24, 418, 150, 24, name + " " + std::to_string(value) + "%", kListFont | kCentre);
    Widget* plus = text(x0 + 174, 418, 24, 24, "+", kListFont | kCentre);
    plus->help = name + " volume up (+ key)";
    sends(plus, up, &Frontend::hitRect);
  };
  volume("Music", 16, t.musicVolume, kJukeboxMusicDown, kJukeboxMusicUp);
  volume("Effects", 226, t.effectsVolume, kJukeboxEffectsDown, kJukeboxEffectsUp);

  Widget* exit = text(470, 418, 150, 24, "Exit", kListFont | kCentre);
  exit->help = kJukeboxExitHelp;
  exit->kind = 1;
  sends(exit, kJukeboxLeave, &Frontend::hitText);

  // Has to get the same record the widgets were built from; otherwise the next refresh would
  // compare against something the page does not show.
  jukeboxSigs.built(t, jukeboxInfo, false);
}

namespace {

// The remake page is up with its live widgets, on the remake canvas.
bool remakeJukeboxLive(const Frontend& f) {
  // When the look, scale or width does not match, the page counts as not live, and a changed
  // record leads to a rebuild instead of writes into its widgets.
  const bool remakeCanvas = f.pageLook == 2 && f.scale >= 2 && f.logicalWidth == f.remakeWidth;
  return f.pageId == Frontend::kJukebox && f.style == 1 && remakeCanvas && f.jukeboxTime && f.jukeboxBar;
}

}  // namespace

void Frontend::refreshJukebox() {
  if (pageId != kJukebox || !jukeboxText) return;
  const JukeboxText t = jukeboxText();
  // The plain comparison has to come first. `refresh` stores the new signature when it answers "in
  // place", so calling it here for a changed record would make the second call, in
  // `jukeboxInPlace`, see no change and force a rebuild.
  if (jukeboxSigOf(t) == jukeboxSigs.sig &&
      jukeboxSigs.refresh(t, remakeJukeboxLive(*this), jukeboxInfo) == JukeboxRefresh::kNothing)
    return;
  if (!jukeboxInPlace(t)) screenJukebox();
}

// Returns false for an unchanged record too, so the caller has to sort that case out beforehand.
// Once `refresh` answers "in place" it has already noted the record as shown, so the widgets must
// be updated here without fail.
bool Frontend::jukeboxInPlace(const JukeboxText& t) {
  if (jukeboxSigs.refresh(t, remakeJukeboxLive(*this), jukeboxInfo) != JukeboxRefresh::kInPlace) return false;
  jukeboxTime->text = t.time;
  jukeboxBar->row = t.progress < 0 ? 0 : t.progress;
  // Every listed row is rewritten, since moving the cursor changes two of them: the old row loses
  // 1 and the new one gains it. A row both chosen and playing gets 3.
  for (auto& [widget, row] : jukeboxRows) widget->row = jukeboxRowValue(row, t);
  return true;
}

void Frontend::drawJukeboxBar(Widget& w) {
  const int width = logicalWidth;
  // The drawing clips to 480 lines of `width` pixels but does not know the buffer's size. At width
  // 640 it needs 640 * 480 * 4 = 1228800 bytes; a smaller canvas is left untouched.
  if (!canvas || canvas->size() < static_cast<std::size_t>(width) * 480 * 4) return;
  int x = 0, y = 0, bw = 0, bh = 0;
  absRect(&w, x, y, bw, bh);
  game::drawJukeboxBar(*canvas, width, {x, y, bw, bh}, w.drawKey);
}

}  // namespace vesk::game
