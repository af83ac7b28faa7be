// The setup window's drawing pass: the fingerprint of what is shown, the
// scale and position of the picture, the header with the wordmark and the
// steps, the pages of the setup and import modes, and the output to the
// overlay or to a setup screenshot.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/install/install_folders.h"
#include "game/launcher/launcher.h"
#include "game/launcher/launcher_widgets.h"
#include "lang/language.h"
#include "render/png.h"

namespace vesk::game {
namespace {

// The colours are 0xRRGGBB, as the painter takes them. kError is also the colour of a link under
// the pointer, on the online rows and on the last page's folder link.
constexpr std::uint32_t kFace = 0xF0F0F0, kGroove = 0xA0A0A0, kWhite = 0xFFFFFF, kStepRed = 0xC82020,
                        kTitle = 0x000000, kBody = 0x404040, kSecondary = 0x808080, kError = 0xB00000,
                        kLink = 0x000080;

// Copies that render() takes once per call, before it builds the key. The pages then draw the same
// zones and texts that the key was made from, even if the originals change meanwhile.
struct Shown {
  Launcher::Zone zones[3];
  std::string installText, installError;
  bool online = false;  // the online group is wanted on the Extras page
  std::vector<Launcher::ExtraLine> onlineLines;
};

// The text is a key for lang::tr, so callers pass the English words untranslated. With its
// baseline at 98 and a cap height of 16 the title starts at about 82, clear of the header that
// ends at 66.
void title(Painter& p, const std::string& text) { p.text(lang::tr(text), 48, 98, 16, kTitle); }

// The mode's steps and the current one.
std::vector<std::string> steps(const Launcher& l, int& current) {
  switch (l.mode) {
    case Launcher::GameFiles:
      // This mode leaves out pages 0 and 3, so page numbers do not match step numbers: pages 1, 2
      // and 4 are steps 0, 1 and 2, and anything else, such as page 5, is the last step.
      current = l.page == 1 ? 0 : l.page == 2 ? 1 : l.page == 4 ? 2 : 3;
      return {"Game files", "Extras", "Import", "Play"};
    case Launcher::WhatsNew:
      current = 0;
      return {"What's new"};
    case Launcher::Update:
      current = 0;
      return {"Update"};
    default:
      // Here the page number is the step index itself, so this list has to keep the order of the
      // page switch in render().
      current = l.page;
      return {"Install to", "Game files", "Extras", "Options", "Install", "Play"};
  }
}

// Scales the wordmark by averaging, for each target pixel, the box of source pixels that falls on
// it. Both source sizes must be at least 1, because they are divisors here; drawHeader checks that
// before the call.
void drawWordmark(Painter& p, const Launcher& l) {
  const int pw = l.wordmarkW, ph = l.wordmarkH;
  // Fits the picture into 260 x 40 units with its proportions kept. A 1000 x 100 picture gets dh =
  // min(40, 26) = 26 and dw = 260; a 100 x 100 one gets 40 x 40.
  const float dh = std::min(40.0f, 260.0f * static_cast<float>(ph) / static_cast<float>(pw));
  const float dw = static_cast<float>(pw) * dh / static_cast<float>(ph);
  const int left = p.px(24), top = p.px((64 - dh) / 2);
  const int wt = std::max(1, p.px(dw)), ht = std::max(1, p.px(dh));
  for (int r = 0; r < ht; ++r) {
    // Source rows r0 up to but not including r1 feed target row r. With ph 100 and ht 40, row 1
    // averages rows 2 to 4. When the picture is enlarged the two divisions can give the same
    // number, so r0 + 1 keeps at least one row in the box.
    const int r0 = ph * r / ht, r1 = std::min(ph, std::max(r0 + 1, ph * (r + 1) / ht));
    for (int c = 0; c < wt; ++c) {
      const int c0 = pw * c / wt, c1 = std::min(pw, std::max(c0 + 1, pw * (c + 1) / wt));
      // The colour sums are weighted by alpha, so that the hidden colour of transparent pixels
      // does not tint the edges of the letters.
      double a = 0, red = 0, green = 0, blue = 0;
      for (int y = r0; y < r1; ++y)
        for (int x = c0; x < c1; ++x) {
          const std::uint8_t* s = &l.wordmark[(static_cast<std::size_t>(y) * pw + x) * 4];
          const double alpha = s[3] / 255.0;
          a += alpha;
          red += alpha * s[0];
          green += alpha * s[1];
          blue += alpha * s[2];
        }
      // A box that is wholly transparent paints nothing, and leaving here also keeps channel()
      // from dividing by zero.
      if (a <= 0) continue;
      const auto channel = [&](double v) { return static_cast<std::uint32_t>(v / a); };
      const std::uint32_t colour = channel(red) << 16 | channel(green) << 8 | channel(blue);
      // The box's mean alpha. If two of four pixels are opaque, a is 2 and the coverage 0.5, while
      // the colour is the mean of the two opaque ones alone.
      const double coverage = std::min(1.0, a / ((c1 - c0) * (r1 - r0)));
      p.blend(left + c, top + r, static_cast<float>(coverage), colour);
    }
  }
}

// Draws the wordmark, or the name as text when no picture was loaded, then the step labels and the
// groove above the button row. The black band must already be filled, since the white text is
// blended onto it.
void drawHeader(Painter& p, const Launcher& l) {
  if (l.wordmarkW >= 1 && l.wordmarkH >= 1) drawWordmark(p, l);
  else p.text("OSSUVANE", 24, 40, 14, kWhite);
  int current = 0;
  const std::vector<std::string> names = steps(l, current);
  float x = 936;
  // The labels are laid out from the last to the first, because only their right end, 936, is
  // fixed and their widths depend on the language. x is moved left by the label's width before
  // drawing and by a gap of 22 after it.
  for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) {
    std::string label;
    if (names.size() > 1) {
      label = std::to_string(i + 1);
      label += "  ";
    }
    label += lang::tr(names[i]);
    const float w = p.textW(label, 8.5f);
    x -= w;
    p.text(label, x, 37, 8.5f, kWhite);
    if (i == current) p.fill(x, 45, w, 2, kStepRed);
    x -= 22;
  }
  // The two rows are set in pixels rather than units, so the groove stays two pixels high at each
  // scale and its halves neither merge nor part through rounding.
  const int row = p.px(542);
  p.fillPixels(p.px(24), row, p.px(936), row + 1, kGroove);
  p.fillPixels(p.px(24), row + 1, p.px(936), row + 2, kWhite);
}

void pageWelcome(Launcher& l, Widgets& w) {
  Painter& p = w.p;
  title(p, "Install to");
  float y = 124;
  w.paragraph(lang::tr("The game and your game files are copied to this folder. The originals are only read."), 48,
              y, 864, 9, kBody);
  y += 10;
  w.sunkenBox(48, y, 724, 30);
  p.text(w.elide(l.installDir, 704, 9.5f, true), 58, y + 20, 9.5f, kTitle);
  w.button("Browse...", 784, y, 128, 30, 4, !l.packageDir.empty(), false);
  y += 46;
  const std::int64_t free = freeBytes(l.installDir);
  // A negative result of freeBytes is shown as "unknown"; it must not reach the unsigned cast,
  // which would turn it into a huge size.
  const std::string freeText = free < 0 ? lang::tr("unknown") : mb(static_cast<std::uint64_t>(free));
  p.text(lang::fmt("Free space: {free}    Needed: about {need}", {{"free", freeText}, {"need", "450 MB"}}), 48,
         y + 9, 9, kBody);
  y += 26;
  // Without a package directory the folder is not checked and the problem stays empty, so a
  // developer build can still go on with Next.
  const std::string problem = l.packageDir.empty() ? std::string() : installDirProblem(l.installDir, l.packageDir);
  if (!problem.empty()) {
    p.mark(4, 48, y, 11, kError);
    w.paragraph(lang::tr(problem), 68, y, 844, 9, kError);
  }
  // The hint below keeps its place at 330 unless the text above already reaches further down.
  y = std::max(330.0f, y);
  if (!l.packageDir.empty() && !l.installedCopy)
    w.paragraph(lang::tr("You can also play from this folder without installing (on the Install page)."), 48, y,
                864, 9, kSecondary);
  else if (l.packageDir.empty())
    w.paragraph(lang::tr("This is a developer build: it can only play from here (Install needs the release package)."),
                48, y, 864, 9, kSecondary);
  w.button("Exit", 48, 556, 110, 30, 3, true, false);
  w.button("Next", 782, 556, 130, 30, 1, problem.empty(), true);
}

void pageGameFiles(Launcher& l, Widgets& w, const Shown& shown) {
  title(w.p, "Game files");
  float y = 124;
  w.paragraph(lang::tr("Drop a zip / .7z, a folder or a CD image on each box, or click it to choose. They are "
                       "checked at once."),
              48, y, 864, 9, kBody);
  w.zoneBox(shown.zones[0], 0, 0, "Arcade ROMs", "Revision A (MAME set \"vesk\")", 5, 7, false);
  w.zoneBox(shown.zones[1], 1, 1, "PC game", "The 1998 PC version", 6, 8, true);
  // This is the first step of the GameFiles mode, so there is no page to go back to and the left
  // button cancels. It sends 18 when there is an installed copy or a check has run, and otherwise
  // 3, the id of the Exit buttons.
  if (l.mode == Launcher::GameFiles)
    w.button("Cancel", 48, 556, 110, 30, l.installedCopy || l.checkRan ? 18 : 3, true, false);
  else
    w.button("Back", 48, 556, 110, 30, 2, true, false);
  w.button("Next", 782, 556, 130, 30, 1, l.zonesReady(), true);
}

// The online group in the Extras page's right box: its title, and a line
// a row of the online pages in their text form, the value beside the
// label; a row that can be chosen is a link. The box holds 17 lines; when
// there are more, the last line (the pages' Back) keeps the last place and
// the lines before it that do not fit are left out.
void onlineGroup(const Launcher& l, Widgets& w, const std::vector<Launcher::ExtraLine>& lines) {
  Painter& p = w.p;
  p.text(w.elide(l.onlineTitle, 380, 13, false), 512, 196, 13, kTitle);
  constexpr float kFirst = 226, kStep = 13;
  constexpr std::size_t kPlaces = 17;
  // With no lines this is 0 and the loop is not entered, so lines.size() - 1 is not reached for an
  // empty list.
  const std::size_t shown = std::min(lines.size(), kPlaces);
  float y = kFirst;
  for (std::size_t place = 0; place < shown; ++place, y += kStep) {
    const std::size_t i = place + 1 == shown ? lines.size() - 1 : place;
    const Launcher::ExtraLine& line = lines[i];
    // The id is made from the line's index, not from its place, so a click on the last row still
    // names the right line when others were left out.
    const int id = Launcher::kOnlineLineId + static_cast<int>(i);
    const std::uint32_t colour = !line.selectable ? kSecondary : l.hoverId == id ? kError : kLink;
    // A label alone may use the full 380 units. Beside a value it stops at 512 + 200 = 712, ahead
    // of the value at 722, which itself ends at 722 + 170 = 892, the same right end.
    p.text(w.elide(line.label, line.value.empty() ? 380 : 200, 8.5f, false), 512, y, 8.5f, colour);
    if (!line.value.empty()) p.text(w.elide(line.value, 170, 8.5f, false), 722, y, 8.5f, kBody);
    // The hot area is as high as the step between rows, from y - 10 to y + 3, so neighbouring rows
    // touch without overlapping.
    if (line.selectable) w.hotRect(508, y - 10, 396, kStep, id);
  }
}

void pageExtras(Launcher& l, Widgets& w, const Shown& shown) {
  Painter& p = w.p;
  title(p, "Extras");
  float y = 124;
  w.paragraph(lang::tr("Optional: more of your own game copies for extra features. A box can stay empty."), 48, y,
              864, 9, kBody);
  const Launcher::Zone& spanish = shown.zones[2];
  w.zoneBox(spanish, 0, 2, "Spanish PC copy (Castilian Spanish, Spain)", "Optional: your installed 2003 Spanish CD",
            22, 23, false);
  w.sunkenBox(492, 162, 420, 290);
  p.frame(498, 168, 408, 278, 0xA0A0A0);
  if (shown.online) {
    onlineGroup(l, w, shown.onlineLines);
  } else {
    p.text(lang::tr("More extras"), 512, 196, 13, kSecondary);
    p.text(lang::tr("Coming later"), 512, 218, 8.5f, kSecondary);
    const std::string notYet = lang::tr("Not available yet");
    p.text(notYet, 492 + (420 - p.textW(notYet, 11)) / 2, 317, 11, kSecondary);
  }
  if (!spanish.path.empty() && spanish.state != 1) w.button("Clear", 68, 406, 90, 28, 24, true, false);
  w.button("Back", 48, 556, 110, 30, 2, true, false);
  // pageInstall imports only when GameFiles has an installed copy. Without one, this button reads
  // "Play" instead of "Next"; both labels send id 1, so whatever handles that id has to tell the
  // two cases apart.
  const bool play = l.mode == Launcher::GameFiles && !l.installedCopy;
  w.button(play ? "Play" : "Next", 782, 556, 130, 30, 1, l.extrasReady(), true);
}

void pageOptions(Launcher& l, Widgets& w, const Shown& shown) {
  title(w.p, "Options");
  float y = 150;
  // Zone 1 is the PC game, whose CD tracks decide whether the music row below can be ticked.
  const int tracks = shown.zones[1].tracks;
  // This platform has no desktop shortcuts or start menu entries.
  w.checkRow(false, "Desktop shortcut", "", 9, false, y);
  w.checkRow(false, "Start menu entry", "", 10, false, y);
  w.checkRow(l.optSteam, "Add to Steam", lang::tr("(Steam must be closed)"), 11, true, y);
  const std::string music = tracks > 0 ? lang::fmt("({n} tracks found)", {{"n", std::to_string(tracks)}})
                                       : lang::tr("(none found in your PC game)");
  // With no tracks the row is drawn unticked and disabled, but optMusic itself is not changed, so
  // the choice shows again once a source with tracks is given.
  w.checkRow(tracks > 0 && l.optMusic, "Import the CD music", music, 12, tracks > 0, y);
  w.button("Back", 48, 556, 110, 30, 2, true, false);
  w.button("Next", 782, 556, 130, 30, 1, true, true);
}

void pageInstall(Launcher& l, Widgets& w, const Shown& shown) {
  Painter& p = w.p;
  // One page serves two tasks: a first installation, and importing files again into a copy that is
  // already installed. In the second case the target row shows packageDir.
  const bool importing = l.mode == Launcher::GameFiles && l.installedCopy;
  title(p, importing ? "Import" : "Install");
  float y = 140;
  // The rows point at the launcher's own strings instead of copying them; they are used only
  // within this call.
  const std::pair<const char*, const std::string*> rows[] = {
      {"Install to", importing ? &l.packageDir : &l.installDir},
      {"Arcade ROMs", &l.cfg.arcade},
      {"PC game", &l.cfg.pc}};
  for (const auto& [label, value] : rows) {
    p.text(lang::tr(label), 48, y + 10, 9.5f, kBody);
    p.text(w.elide(*value, 694, 9.5f, true), 218, y + 10, 9.5f, kTitle);
    y += 26;
  }
  y += 18;
  const bool busy = l.busy();
  // State 1 is a running installation, with a progress bar, and 3 a failed one, with its reason.
  // State 2, finished, is turned into page 5 by render(). The state is read once, so that one
  // value picks the branch.
  const int state = l.installState.load();
  if (state == 1) {
    w.progressBar(48, y, 864, l.installProgress.load());
    p.text(w.elide(shown.installText, 864, 8.5f, false), 48, y + 36, 8.5f, kBody);
  } else if (state == 3) {
    p.mark(4, 48, y, 11, kError);
    w.paragraph(shown.installError, 68, y, 844, 9.5f, kError);
  } else if (l.packageDir.empty()) {
    w.paragraph(lang::tr("Install needs the release package; this developer build plays from here."), 48, y, 864, 9,
                kSecondary);
  } else {
    w.paragraph(lang::tr(importing ? "The game files are imported into the game's folder again."
                                   : "Copies the game and only the files it needs: the 29 arcade ROM files and the "
                                     "PC game's files (and the music if chosen)."),
                48, y, 864, 9, kBody);
  }
  w.button("Back", 48, 556, 110, 30, 2, !busy, false);
  if (l.mode == Launcher::Setup) w.button("Play from here", 612, 556, 160, 30, 14, !busy, false);
  // Installing needs a release package and no work in progress. In a developer build this button
  // stays disabled, and the text above gives the reason.
  w.button(importing ? "Import" : "Install", 782, 556, 130, 30, 13, !busy && !l.packageDir.empty(), true);
}

void pageDone(Launcher& l, Widgets& w) {
  Painter& p = w.p;
  title(p, l.mode == Launcher::GameFiles ? "Files imported" : "Installed");
  float y = 140;
  w.paragraph(l.mode == Launcher::GameFiles
                  ? lang::tr("The game uses the new files from now on.")
                  : lang::fmt("The game is in {dir}. Start it with the shortcut from now on.", {{"dir", l.installDir}}),
              48, y, 864, 9.5f, kBody);
  w.button("Play", 360, 260, 240, 56, 15, true, true);
  if (l.mode == Launcher::Setup) {
    const std::string link = lang::tr("Open the install folder");
    // Centres the link on the 864 units of the page's text width: a link 200 wide starts at 48 +
    // 332 = 380. The underline and the hot area use the same x and width.
    const float width = p.textW(link, 9.5f), x = 48 + (864 - width) / 2;
    const std::uint32_t colour = l.hoverId == 16 ? kError : kLink;
    p.text(link, x, 352, 9.5f, colour);
    p.fill(x, 355, width, 1, colour);
    w.hotRect(x - 4, 336, width + 8, 24, 16);
  }
  w.button("Exit", 48, 556, 110, 30, 3, true, false);
}

}  // namespace

// A running installation or a running download counts as busy. The download may be absent, so it
// is tested before its state is read.
bool Launcher::busy() const { return installState.load() == 1 || (download && download->state.load() == 1); }

// Joins what the pages show into one string, which render() compares with that of the last picture
// to skip a repaint. Anything new that a page draws must be added here or in render(), or the
// window keeps showing the old picture when it changes.
std::string Launcher::fingerprint(int w, int h, const Zone (&shown)[3], const std::string& text,
                                  const std::string& error) const {
  std::string key;
  // The separator after each value keeps neighbours apart: "ab" then "c" and "a" then "bc" would
  // otherwise give the same key.
  const auto add = [&key](const std::string& value) {
    key += value;
    key += '\x1f';
  };
  const auto number = [&add](long long value) { add(std::to_string(value)); };
  for (long long v : {static_cast<long long>(w), static_cast<long long>(h), static_cast<long long>(mode),
                      static_cast<long long>(page), static_cast<long long>(pressedId),
                      static_cast<long long>(hoverId), static_cast<long long>(dropZone),
                      static_cast<long long>(lang::gen())})
    number(v);
  add(installDir);
  number(scroll);
  for (bool flag : {optDesktop, optStartMenu, optSteam, optMusic, optVr}) number(flag);
  for (const Zone& zone : shown) {
    add(zone.path);
    number(zone.state);
    add(zone.message);
    // Progress is cut to whole hundredths, so that tiny steps do not cause a repaint each. The
    // installation and the download below use 200 steps, which on the 864 unit bar is about 4
    // units a step.
    number(static_cast<long long>(zone.progress * 100));
    // The count comes ahead of the lines, so a line that moves from one list to the next value
    // cannot leave the key unchanged.
    number(static_cast<long long>(zone.lines.size()));
    for (const std::string& line : zone.lines) add(line);
  }
  number(installState.load());
  number(static_cast<long long>(installProgress.load() * 200));
  add(text);
  add(error);
  add(updateMessage);
  if (download) {
    number(download->state.load());
    number(static_cast<long long>(download->progress.load() * 200));
    add(download->message());
  }
  number(static_cast<long long>(checkLines.size()));
  for (const std::string& line : checkLines) add(line);
  // A start that failed adds its reason after the window was drawn.
  number(static_cast<long long>(notices.size()));
  for (const std::string& notice : notices) add(notice);
  return key;
}

// Page 2 is the Extras page in both modes. The callback is optional and is tested before it is
// called.
bool Launcher::onlineGroupShown() const {
  return (mode == Setup || mode == GameFiles) && page == 2 && onlineShown && onlineShown();
}

// Takes copies of the shared values, builds the key, and either draws the kept picture again or
// paints a new 960 x 600 page, stores its hot areas in window pixels and hands the picture to the
// overlay or to the screenshot file.
void Launcher::render(int w, int h) {
  // The file is tried once, whether or not it loads, so a missing wordmark does not cost a file
  // access for each frame.
  if (!wordmarkTried) {
    wordmarkTried = true;
    std::string error;
    if (wordmarkFile.empty() || !readPngRgba(wordmarkFile, wordmarkW, wordmarkH, wordmark, error) ||
        wordmarkW < 1 || wordmarkH < 1) {
      // drawHeader looks only at the sizes, so zeros here are what select the text in place of the
      // picture.
      wordmarkW = 0;
      wordmarkH = 0;
    }
  }
  Shown shown;
  for (int i = 0; i < 3; ++i) shown.zones[i] = zoneCopy(i);
  {
    // The lock covers just the two string copies and is released before any painting, so the other
    // side does not wait for a page to be drawn.
    std::lock_guard<std::mutex> lock(zoneMutex);
    shown.installText = installText;
    shown.installError = installError;
  }
  // This comes before the key is built, so the new page number is part of it and the finished page
  // is painted in this same call.
  if (installState.load() == 2 && page == 4) page = 5;
  shown.online = onlineGroupShown();
  if (shown.online && onlineRows) shown.onlineLines = onlineRows();

  // fingerprint() knows nothing of the online group, so its title, its visibility and its rows are
  // appended here. A second separator splits label from value inside a row.
  std::string key = fingerprint(w, h, shown.zones, shown.installText, shown.installError);
  key += onlineTitle;
  key += '\x1f';
  key += std::to_string(shown.online);
  for (const ExtraLine& line : shown.onlineLines) {
    key += '\x1f';
    key += line.label;
    key += '\x1e';
    key += line.value;
    key += line.selectable ? '1' : '0';
  }
  // The window size is part of the key, so with an equal key the offsets, the scale and the hot
  // areas of the last painting still hold, and only the kept image is drawn.
  if (key == pictureKey) {
    overlay.drawAnchored(w, h, offsetX, offsetY, 0, 0);
    return;
  }
  pictureKey = std::move(key);

  // The page is fitted whole into the window: 1280 x 600 gives min(1.0, 1.33) = 1, a 960 x 600
  // picture and an offsetX of 160. Below 0.5 the picture stops shrinking and may be larger than
  // the window.
  const float s = std::clamp(std::min(static_cast<float>(h) / 600.0f, static_cast<float>(w) / 960.0f), 0.5f, 4.0f);
  scale = s;
  const int pictureW = std::max(1, static_cast<int>(std::ceil(960 * s)));
  const int pictureH = std::max(1, static_cast<int>(std::ceil(600 * s)));
  Painter p(s, pictureW, pictureH, lang::anyFont());
  Widgets widgets{p, *this, {}};

  p.fill(0, 0, 960, 600, kFace);
  p.fill(0, 0, 960, 64, 0x000000);
  p.fill(0, 64, 960, 1, kGroove);
  p.fill(0, 65, 960, 1, kWhite);
  drawHeader(p, *this);

  switch (mode) {
    case WhatsNew:
    case Update:
      drawNotes(widgets);
      break;
    default:
      switch (page) {
        case 0: pageWelcome(*this, widgets); break;
        case 1: pageGameFiles(*this, widgets, shown); break;
        case 2: pageExtras(*this, widgets, shown); break;
        case 3: pageOptions(*this, widgets, shown); break;
        case 4: pageInstall(*this, widgets, shown); break;
        default: pageDone(*this, widgets); break;
      }
      break;
  }
  // The first notice is at 524 and each later one 12 units higher, so the list grows upwards from
  // the groove.
  if (mode == Setup)
    for (std::size_t k = 0; k < notices.size(); ++k)
      p.text(widgets.elide(notices[k], 864, 7.5f, false), 48, 524 - 12 * static_cast<float>(k), 7.5f, kSecondary);

  pageWidth = 960;
  pageHeight = 600;
  offsetX = std::floor(static_cast<float>(w - pictureW) / 2);
  // A picture higher than the window is kept at the top, while one that is too wide is centred
  // with a negative offsetX. At 400 x 200 the 480 x 300 picture gets the offsets -40 and 0.
  offsetY = std::floor(std::max(0.0f, static_cast<float>(h - pictureH) / 2));
  // The widgets recorded their hot areas relative to the picture; adding the offsets turns them
  // into window positions. The offsets were floored, so the casts to int lose nothing.
  hots.clear();
  const int dx = static_cast<int>(offsetX), dy = static_cast<int>(offsetY);
  for (Hot hot : widgets.hots) {
    hot.left += dx;
    hot.right += dx;
    hot.top += dy;
    hot.bottom += dy;
    hots.push_back(hot);
  }
  if (!shotFile.empty()) {
    // The overlay has not received this picture, so the key is cleared; a later call then paints
    // again instead of drawing an image that was never set.
    pictureKey.clear();
    if (!writePngRgba(shotFile, pictureW, pictureH, p.pixels))
      std::fprintf(stderr, "setup shot: cannot write %s\n", shotFile.c_str());
    return;
  }
  overlay.setImage(p.pixels, pictureW, pictureH);
  overlay.drawAnchored(w, h, offsetX, offsetY, 0, 0);
}

}  // namespace vesk::game
