// The classic Options page: a fixed column of eleven lines in the manner of
// the 1998 PC edition's options screen (difficulty, lives, continues, auto
// reload, blood colour, the two volumes as sprite sliders, resolution, the
// controls, the other settings, Exit). It edits the front end's own option
// values; after every change the program's `settingsChanged` copies them
// into the settings, applies and saves them.
#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kTitleFont = 0x10000, kMenuFont = 0x20000, kDimmed = 0x80000;
constexpr int kHeight = 480;
constexpr int kBackdrop = 167;
constexpr int kBoxX = 96, kBoxY = 96, kBoxW = 448;

// PC labels.
constexpr int kLabelOptions = 11, kLabelDifficulty = 12, kLabelLife = 13, kLabelContinues = 14,
              kLabelAutoReload = 17, kLabelBlood = 18, kLabelControls = 20, kLabelSfx = 21,
              kLabelMusic = 22, kLabelVeryEasy = 23, kLabelExit = 36, kLabelOn = 37, kLabelOff = 38,
              kLabel1P = 52, kLabel2P = 53, kLabelResolution = 93;
// The label of each blood colour: red, green, blue, purple, yellow, none.
constexpr int kBlood[6] = {29, 28, 31, 32, 30, 33};
// The colours the page's choices reach: all but "None".
constexpr std::span<const int> kBloodItems(kBlood, 5);

// The volume slider's MENU pictures, each kCell wide: the arrows plain and
// lit, a cell, and the knob plain and lit. Ten of them side by side.
constexpr int kArrowLeft = 220, kArrowLeftLit = 221, kArrowRight = 222, kArrowRightLit = 223,
              kSliderCell = 224, kKnob = 225, kKnobLit = 226;
constexpr int kCell = 16, kKnobCells = 8, kSliderH = 24;

constexpr const char* kDifficultyHelp =
    "How hard the game is: Very Easy .. Very Hard (the arcade's operator levels)";
constexpr const char* kLifeHelp =
    "The lives every player starts with (the most: Gameplay > Max Lives); one setting for all, "
    "3P / 4P too";
constexpr const char* kContinuesHelp =
    "Continues in PC Mode (0-9, then Free Play: they never run out); arcade games are free play";
constexpr const char* kAutoReloadHelp =
    "An empty gun reloads by itself (not in the originals): one setting for all, 3P / 4P too";
constexpr const char* kBloodHelp = "The blood's color (a custom color: Gameplay)";
constexpr const char* kSfxHelp = "The sound effects' volume";
constexpr const char* kMusicHelp = "The music's volume (more audio settings: Audio)";
constexpr const char* kResolutionHelp =
    "Fullscreen: Auto (the desktop's size) or a display mode; in a window: its size (F11 "
    "switches)";
constexpr const char* kScaledHelp =
    "The picture is scaled to any window (F11: fullscreen; Video: Aspect)";
constexpr const char* kControlsHelp =
    "Open the Controls page: each player's input, controllers, keys and buttons, light guns";
constexpr const char* kExitHelp = "Back to the main menu (Escape)";

// v mod n in 0 .. n - 1, also for a negative v.
int wrap(int v, int n) { return (v % n + n) % n; }

int difficultyLabel(int v) { return kLabelVeryEasy + std::clamp(v, 0, 4); }
int bloodLabel(int v) { return kBlood[std::clamp(v, 0, 5)]; }
int onOffLabel(bool on) { return on ? kLabelOn : kLabelOff; }

// A volume steps through the multiples of 5 and wraps at both ends; a
// stored value outside 0 to 100 steps from the nearer end.
void stepVolume(int& v, int dir) {
  v = std::clamp(v, 0, 100);
  if (dir > 0)
    v = v >= 100 ? 0 : v / 5 * 5 + 5;
  else
    v = v <= 0 ? 100 : v - ((v + 4) % 5 + 1);
}

// The slider cell that shows the knob for volume v.
int knobCell(int v) { return v < -21 ? 0 : std::min(kKnobCells - 1, (7 * v + 50) / 100); }

// Where the pointer is over the slider's arrows, by its distance from the
// slider's left end.
bool overLeftArrow(int d) { return d >= -15 && d <= 15; }
bool overRightArrow(int d) { return d >= 9 * kCell && d < 10 * kCell; }

int& volumeOf(Frontend& f, const Widget& slider) {
  return slider.row == 0 ? f.sfxVolume : f.musicVolume;
}

Widget* child(Frontend& f, Widget* parent, int x, int y, int w, int h) {
  Widget* c = f.widgetNew();
  f.setRect(c, x, y, w, h);
  f.addChild(parent, c);
  return c;
}

// Calls a copy of a callback of the front end when it is set.
template <typename F, typename... A>
void callIfSet(const std::function<F>& callback, A... args) {
  if (const std::function<F> copy = callback) copy(args...);
}

}  // namespace

void Frontend::optionsStep(int type, int dir) {
  switch (type) {
    case 0:
      difficulty = wrap(std::clamp(difficulty, 0, 4) + dir, 5);
      break;
    case 1: {  // the most lives rise with the start
      const LivesPair l = livesOf(livesCode);
      const int start = wrap(l.start - 1 + dir, 9) + 1;
      livesCode = game::livesCode(start, std::min(9, std::max(l.most, start)));
      break;
    }
    case 2:
      continues = wrap(std::clamp(continues, 0, 9) + dir, 10);
      break;
    case 3:
      autoReload = !autoReload;
      break;
    case 4:  // stepping never reaches "None"
      bloodColour = wrap(std::clamp(bloodColour, 0, 4) + dir, 5);
      break;
    case 5:
      stepVolume(sfxVolume, dir);
      break;
    case 6:
      stepVolume(musicVolume, dir);
      break;
    case 100: {  // the start falls with the most
      const LivesPair l = livesOf(livesCode);
      const int most = wrap(l.most - 1 + dir, 9) + 1;
      livesCode = game::livesCode(std::max(1, std::min(l.start, most)), most);
      break;
    }
    default:
      break;
  }
}

std::string Frontend::optionsValue(int type) const {
  switch (type) {
    case 0:
      return label(difficultyLabel(difficulty));
    case 1:
      return std::to_string(livesStartOf(livesCode));
    case 2:
      return std::to_string(std::clamp(continues, 0, 9));
    case 3:
      return label(onOffLabel(autoReload));
    case 4:
      return label(bloodLabel(bloodColour));
    case 5:
    case 6:
      return std::to_string(std::clamp(type == 5 ? sfxVolume : musicVolume, 0, 100)) + "%";
    case 100:
      return std::to_string(livesMostOf(livesCode));
    default:
      return {};
  }
}

std::vector<Frontend::Extra> Frontend::optionsRows() {
  const auto changed = [this] { callIfSet(settingsChanged); };
  // A row of an option type: its value, a step forward and a step back.
  const auto typed = [this, changed](int type, std::string label, std::string help) {
    Extra e;
    e.label = std::move(label);
    e.help = std::move(help);
    e.value = [this, type] { return optionsValue(type); };
    e.activate = [this, type, changed] {
      optionsStep(type, +1);
      changed();
    };
    e.previous = [this, type, changed] {
      optionsStep(type, -1);
      changed();
    };
    return e;
  };
  const auto numbers = [](int from, int to, const char* unit, int by) {
    std::vector<std::string> out;
    for (int i = from; i <= to; i += by) out.push_back(std::to_string(i) + unit);
    return out;
  };
  const auto volume = [&](int type, int Frontend::*field, int labelId, const char* help) {
    Extra e = typed(type, label(labelId), help);
    e.items = numbers(0, 100, "%", 5);
    e.index = [this, field] { return this->*field % 5 == 0 ? std::clamp(this->*field, 0, 100) / 5 : -1; };
    e.setIndex = [this, field, changed](int i) {
      this->*field = 5 * i;
      changed();
    };
    return e;
  };

  std::vector<Extra> out;
  Extra e = typed(0, label(kLabelDifficulty), kDifficultyHelp);
  for (int i = 0; i < 5; ++i) e.items.push_back(label(kLabelVeryEasy + i));
  out.push_back(e);

  e = typed(1, "Starting Lives",
            "The lives each player starts with (1P and 2P together; Max Lives goes up with it)");
  e.items = numbers(1, 9, "", 1);
  e.index = [this] { return livesStartOf(livesCode) - 1; };
  e.setIndex = [this, changed](int i) {
    const int start = std::clamp(i + 1, 1, 9);
    livesCode = game::livesCode(start, std::min(9, std::max(livesMostOf(livesCode), start)));
    changed();
  };
  out.push_back(e);

  e = typed(100, "Max Lives",
            "The most lives a player can have: life-ups and a chapter's bonus stop there (Starting Lives "
            "goes down with it)");
  e.items = numbers(1, 9, "", 1);
  e.index = [this] { return livesMostOf(livesCode) - 1; };
  e.setIndex = [this, changed](int i) {
    const int most = std::clamp(i + 1, 1, 9);
    livesCode = game::livesCode(std::max(1, std::min(livesStartOf(livesCode), most)), most);
    changed();
  };
  out.push_back(e);

  e = typed(2, label(kLabelContinues), "Continues in PC Mode (0-9); arcade games are free play");
  e.items = numbers(0, 9, "", 1);
  e.index = [this] { return std::clamp(continues, 0, 9); };
  e.setIndex = [this, changed](int i) {
    continues = i;
    changed();
  };
  out.push_back(e);

  Extra free;
  free.label = "Free Play";
  free.help =
      "On: PC Mode's continues never run out (as the 1998 PC's Cheat screen). Arcade games are always free "
      "play";
  free.value = [this] { return label(onOffLabel(freeplay)); };
  free.activate = [this] {
    freeplay = !freeplay;
    callIfSet(setFlagSetting, freeplay);
  };
  free.previous = free.activate;
  out.push_back(free);

  out.push_back(typed(3, label(kLabelAutoReload),
                      "An empty gun reloads by itself (not in the originals; 1P and 2P together)"));
  e = typed(4, label(kLabelBlood), kBloodHelp);
  for (const int b : kBloodItems) e.items.push_back(label(b));
  // A pick stores its colour at once, in one change.
  e.index = [this] {
    return bloodColour >= 0 && bloodColour < static_cast<int>(kBloodItems.size()) ? bloodColour : -1;
  };
  e.setIndex = [this, changed](int i) {
    bloodColour = i;
    changed();
  };
  out.push_back(e);
  out.push_back(volume(5, &Frontend::sfxVolume, kLabelSfx, kSfxHelp));
  out.push_back(volume(6, &Frontend::musicVolume, kLabelMusic, kMusicHelp));

  Extra controls;
  controls.label = "Controller Config";
  controls.help = kControlsHelp;
  controls.value = [] { return std::string("Open >"); };
  controls.activate = [this] { callIfSet(openControls); };
  out.push_back(controls);
  return out;
}

void Frontend::screenOptions() {
  if (style == 1) {
    optionRows = optionsRows();
    if (addRows) addRows(optionRows, "Options");
    remakeSettings("Options", &optionRows, 0, [this] { screenMainMenu(); });
    return;
  }
  pageId = kOptions;
  freeTree();
  recorded.clear();
  root = widgetNew();
  setImage(root, kBackdrop, -1, 0);
  setLabel(child(*this, root, 0, 32, 0, 0), kLabelOptions, kTitleFont | CentreX);
  Widget* box = child(*this, root, kBoxX, kBoxY, kBoxW, kHeight);
  int unused = 0, h = 0;
  measure("A", kMenuFont, unused, h);

  const auto changed = [this] { callIfSet(settingsChanged); };
  int y = 0;
  // A line's label; its values are its children.
  const auto line = [&](int id, std::string help, bool noted) {
    Widget* w = child(*this, box, 0, y, kBoxW, h);
    setLabel(w, id, kMenuFont);
    w->help = std::move(help);
    if (noted) w->help += optionsNote;
    y += rowPitch;
    return w;
  };
  // A value over the line (or a cell of it), clicked anywhere on its box;
  // the page shows the new value at once.
  const auto value = [this](Widget* of, int x, int w, std::function<void()> change) {
    Widget* v = child(*this, of, x, 0, w, 0);
    setAction(
        v,
        [this, change = std::move(change)] {
          change();
          walking = false;
          screenOptions();
        },
        &Frontend::hitRect);
    return v;
  };
  const auto ownText = [this](Widget* w, const std::string& text, std::uint32_t style) {
    setText(w, text, style);
    recorded.push_back(text);
  };
  // A value cell under each of the player labels 1P and 2P; both cells show
  // and change the same value.
  const auto twoCells = [&](Widget* of, const std::function<void(Widget*)>& show,
                            const std::function<void()>& change) {
    for (const auto& [player, x] :
         {std::pair{kLabel1P, kBoxW - 152}, std::pair{kLabel2P, kBoxW - 72}}) {
      int playerW = 0, playerH = 0;
      measure(label(player), kMenuFont, playerW, playerH);
      Widget* cell = value(of, x, 72, change);
      show(cell);
      cell->maxTextWidth = std::max(8, 60 - playerW);
      setLabel(child(*this, of, x, 0, 72, kHeight), player, kMenuFont);
    }
  };

  Widget* w = line(kLabelDifficulty, kDifficultyHelp, true);
  setLabel(value(w, 0, 0,
                 [this, changed] {
                   optionsStep(0, +1);
                   changed();
                 }),
           difficultyLabel(difficulty), kMenuFont | AlignRight);

  w = line(kLabelLife, kLifeHelp, true);
  twoCells(
      w,
      [this](Widget* cell) {
        setText(cell, std::to_string(livesStartOf(livesCode)), kMenuFont | AlignRight);
      },
      [this, changed] {
        optionsStep(1, +1);
        changed();
      });

  // Continues count up to 9, then Free Play, then 0 again.
  w = line(kLabelContinues, kContinuesHelp, true);
  Widget* shown = value(w, 0, 0, [this, changed] {
    if (freeplay || continues >= 9) {
      freeplay = !freeplay;
      if (!freeplay) continues = 0;
      changed();
      callIfSet(setFlagSetting, freeplay);
    } else {
      continues = std::max(continues, 0) + 1;
    }
    changed();
  });
  if (freeplay)
    ownText(shown, "Free", kMenuFont | AlignRight);
  else
    setText(shown, std::to_string(std::clamp(continues, 0, 9)), kMenuFont | AlignRight);
  shown->maxTextWidth = 30;

  w = line(kLabelAutoReload, kAutoReloadHelp, false);
  twoCells(
      w, [this](Widget* cell) { setLabel(cell, onOffLabel(autoReload), kMenuFont | AlignRight); },
      [this, changed] {
        optionsStep(3, +1);
        changed();
      });

  w = line(kLabelBlood, kBloodHelp, true);
  setLabel(value(w, 0, 0,
                 [this, changed] {
                   optionsStep(4, +1);
                   changed();
                 }),
           bloodLabel(bloodColour), kMenuFont | AlignRight);

  for (const auto& [id, help, row] :
       {std::tuple{kLabelSfx, kSfxHelp, 0}, std::tuple{kLabelMusic, kMusicHelp, 1}}) {
    w = line(id, help, false);
    Widget* slider = child(*this, w, kBoxW - 10 * menuSprites.width(kSliderCell), 0, 10 * kCell, 0);
    slider->row = row;
    slider->draw = &Frontend::drawSlider;
    setHandlers(
        slider, [this](Widget& s) { clickSlider(s); }, &Frontend::hitSlider);
  }

  if (openResolution) {
    w = line(kLabelResolution, kResolutionHelp, false);
    Widget* mode = child(*this, w, 0, 0, 0, 0);
    setText(mode, optionsText ? optionsText() : "Auto", kMenuFont | AlignRight);
    setAction(
        mode, [this] { callIfSet(openResolution); }, &Frontend::hitRect);
  } else {
    w = line(kLabelResolution, kScaledHelp, false);
    ownText(child(*this, w, 0, 0, 0, 0), "Auto", kMenuFont | AlignRight | kDimmed);
  }

  // Without the Controls page the line is shown greyed.
  w = line(kLabelControls, kControlsHelp, false);
  if (openControls)
    setAction(w, [this] { callIfSet(openControls); });
  else
    w->flags |= kDimmed;

  // The other settings: the category tabs when the program has them, else
  // the rows it gave, in one list.
  if (!tabNames.empty()) {
    tabStrip(root, kBoxY + y, -1);
  } else if (!rows.empty()) {
    Widget* more = child(*this, box, 0, y, kBoxW, h);
    ownText(more, "More Options", kMenuFont);
    setAction(more, [this] { screenExtras(); });
  }
  y += rowPitch;

  w = child(*this, box, 0, y, kBoxW, h);
  setLabel(w, kLabelExit, kMenuFont | CentreX);
  w->help = kExitHelp;
  w->kind = 1;
  setAction(w, [this] { screenMainMenu(); });
}

bool Frontend::hitSlider(Widget& w, int x, int y) {
  int sx = 0, sy = 0, sw = 0, sh = 0;
  absRect(&w, sx, sy, sw, sh);
  return x >= sx && x <= sx + 10 * kCell && y >= sy && y <= sy + kSliderH;
}

// An arrow moves the knob one cell; a click on a cell puts it there. The
// slider draws the stored value on the next frame.
void Frontend::clickSlider(Widget& w) {
  int sx = 0, sy = 0, sw = 0, sh = 0;
  absRect(&w, sx, sy, sw, sh);
  const int d = pointerX - sx;
  int& v = volumeOf(*this, w);
  const int k = knobCell(v);
  const int cell = overLeftArrow(d)    ? std::max(k, 1) - 1
                   : overRightArrow(d) ? std::min(k, kKnobCells - 2) + 1
                                       : d / kCell - 1;
  v = std::clamp((cell * 100 / 7 + 5) / 10 * 10, 0, 100);
  callIfSet(settingsChanged);
}

void Frontend::drawSlider(Widget& w) {
  int sx = 0, sy = 0, sw = 0, sh = 0;
  absRect(&w, sx, sy, sw, sh);
  const bool lit = (w.flags & Hovered) != 0;
  const int d = pointerX - sx;
  const bool left = lit && overLeftArrow(d), right = lit && overRightArrow(d);
  blit(left ? kArrowLeftLit : kArrowLeft, sx, sy);
  const int k = knobCell(volumeOf(*this, w));
  for (int cell = 0; cell < kKnobCells; ++cell)
    blit(cell != k                ? kSliderCell
         : lit && !left && !right ? kKnobLit
                                  : kKnob,
         sx + kCell * (cell + 1), sy);
  blit(right ? kArrowRightLit : kArrowRight, sx + 9 * kCell, sy);
}

}  // namespace vesk::game
