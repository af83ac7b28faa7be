// The Scenes page in the remake look: the gallery's category column, the
// cut-scenes in a scrolling list under chapter headings, the chosen scene's
// file with the viewer's settings rows, Play and Attract Demo, the viewer's
// message and keys, the button legend, and a role's actor list that drops
// down beside the role's row. The list and the file are the page's two
// sliding layers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "game/frontend_remake/canvas.h"
#include "game/frontend_remake/gallery_remake.h"
#include "game/sceneview/scenes_painters.h"

namespace vesk::game {
namespace {

// List geometry in layout units. With one line every 18 from y = 40 down to 413 at most, 21 plain
// lines fit, the last at y = 400. Each heading after the first line pushes the rest down by 6, so
// two headings still leave room for 21 lines (last at 412) and a third cuts it to 20.
constexpr int kFirstLineY = 40, kLineStep = 18, kHeadingGap = 6, kLastLineY = 413;

// One settings row of the file.
struct Opt {
  std::string label, value, help;
  int code = 0;
  bool enabled = true;
};

// The label after its first space: the scene's title without its number.
std::string afterNumber(const std::string& label) {
  const std::size_t space = label.find(' ');
  return space == std::string::npos ? label : label.substr(space + 1);
}

// How many lines fit from line `s` on, each placed 18 below the one before
// (6 more for a heading), the first at y = 40, none below y = 413.
int fitting(const std::vector<ScenesListLine>& lines, int s) {
  int y = kFirstLineY, count = 0;
  for (int i = s; i < static_cast<int>(lines.size()); ++i) {
    // The first line shown never gets the heading gap, even when it is a heading, so the list's
    // top edge stays at 40 wherever it is scrolled. A row below 0 is what marks a heading.
    if (i > s) y += kLineStep + (lines[static_cast<std::size_t>(i)].row < 0 ? kHeadingGap : 0);
    if (y > kLastLineY) break;
    ++count;
  }
  return count;
}

}  // namespace

// Every control of the page ends here with a number: 0 and 1 for players and models, 2 play, 3
// back, 4 and 5 clean view and subtitles, 10 and 20 plus the role for stepping its actor, 100 plus
// the row for a scene, and numbers from -1000 down for an actor picked from the list. The command
// changes the state, and the page is then built again from it.
void Frontend::reScenesSend(int code) {
  // Stops the walk over the widget tree that led to this click, because the rebuild below replaces
  // the widgets it was walking.
  walking = false;
  if (scenesCommand) {
    // A copy is called, so the function that runs stays alive even if the command assigns
    // scenesCommand.
    const std::function<void(int)> command = scenesCommand;
    command(code);
  }
  if (code == 3)
    screenMainMenu();
  else if (pageId == kScenes)
    screenScenes();
}

// Builds the whole page anew on each call. Scroll position, open list and last scene shown live in
// the front end's members, and everything else is worked out from the two texts. The order
// matters: lines, scroll range, row widgets and file rows come first, and the actor list is laid
// over them last, because it needs the role rows' rectangles and disables what it covers.
void Frontend::remakeScenes(const ScenesText& t, const GalleryText& gallery) {
  static const std::string kKey = "scenes";
  // An open list belongs to the page named by ddKey. Without this, a row number left by a settings
  // page would open an actor list here.
  if (ddKey != kKey) ddRow = -1;
  remakePage(kScenes, kKey, true);
  // An empty rectangle means no list covers the scenes. It is filled further down only when the
  // actor list is really built.
  std::fill(std::begin(sceneListRect), std::end(sceneListRect), 0);
  remakeRebuild = [this] { screenScenes(); };
  galleryView = true;
  root->draw = &Frontend::drawReRoot;
  const int W = logicalWidth;
  const GalleryMetrics g = galleryMetrics(W);
  const int m = g.m, c = g.c, f = g.f, F = g.F;
  const int x0 = m + c + 12, L = std::min(F - m - c - 26, 352);

  reColumn(gallery, gallery.categories.empty() ? 6 : static_cast<int>(gallery.categories.size()));
  hintX = (F + x0) / 2;
  hintY = 8;
  hintWidth = std::max(F - x0, 260) - 60;

  std::vector<ScenesListLine> lines;
  int chapter = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::string& label = t.rows[i];
    // The chapter is the label's first digit (48 is the character 0), so a label starting with 2
    // falls under Chapter 2. A heading is added only where the digit changes, so rows must come
    // sorted by chapter or headings repeat. The cast keeps bytes above 127 from turning negative.
    const int d = label.empty() ? 0 : static_cast<unsigned char>(label[0]) - 48;
    if (d != chapter) {
      lines.push_back({-1, "Chapter " + std::to_string(d), 0});
      chapter = d;
    }
    lines.push_back({static_cast<int>(i), label, 0});
  }
  const int n = static_cast<int>(lines.size());
  // The furthest the list may scroll is the smallest first line from which everything to the end
  // fits. For 30 plain lines that is 9, since 9 + 21 = 30. It has to be searched for because
  // headings make the number of fitting lines vary. Zero means that no scrolling is needed.
  int last = 0;
  if (n >= 2) {
    last = n - 1;
    for (int s = 0; s <= n - 2; ++s)
      if (s + fitting(lines, s) >= n) {
        last = s;
        break;
      }
  }
  int chosen = 0;
  for (int i = 0; i < n; ++i)
    if (lines[static_cast<std::size_t>(i)].row == t.scene) chosen = i;
  // The list jumps to the chosen scene only when the scene differs from the last build's. Doing it
  // every time would undo the player's own scrolling at the next rebuild. When a chapter heading
  // stands right above the scene, the heading becomes the top line.
  if (t.scene != sceneFor) {
    sceneFor = t.scene;
    if (chosen < sceneTop || chosen >= sceneTop + fitting(lines, sceneTop))
      sceneTop = chosen > 0 && lines[static_cast<std::size_t>(chosen - 1)].row < 0 ? chosen - 1 : chosen;
  }
  sceneTop = std::clamp(sceneTop, 0, last);
  sceneLast = last;

  // The visible lines with their final y, copied out because the layer's painter keeps them beyond
  // this call.
  std::vector<ScenesListLine> shown;
  {
    int y = kFirstLineY;
    const int count = fitting(lines, sceneTop);
    for (int i = sceneTop; i < sceneTop + count; ++i) {
      ScenesListLine l = lines[static_cast<std::size_t>(i)];
      if (i > sceneTop) y += kLineStep + (l.row < 0 ? kHeadingGap : 0);
      l.y = y;
      shown.push_back(l);
    }
  }
  // The visible count is given as n - last, not as the lines now on screen, so that the bar's end
  // position is exactly the last allowed top: 30 lines with last = 9 give 21.
  if (last > 0)
    scrollBar(
        root, m + c + L + 6, 40, 7, 390, sceneTop, n - last, n,
        [this](int first) {
          sceneTop = first;
          screenScenes();
        },
        false);
  for (const ScenesListLine& l : shown) {
    if (l.row < 0) continue;
    Widget* row = rWidget(m + c + 24, l.y, L - 28, 17, &Frontend::drawReRow, afterNumber(l.text));
    row->drawKey = 400 + l.row;
    const bool isChosen = l.row == t.scene;
    row->help = isChosen ? "The chosen scene: Play shows it" : "Choose this scene (Q / E: the one before / after)";
    // The chosen row takes no click, since sending its own number again would change nothing.
    if (!isChosen) {
      const int code = 100 + l.row;
      reClick(row, [this, code] { reScenesSend(code); });
    }
  }
  // The signature gathers what the list's picture depends on: scene, top line, number of rows,
  // accent colour and width. A new value drawn by the painter belongs in here too.
  std::string listSignature = "scenes|";
  listSignature.append(std::to_string(t.scene)).append("|").append(std::to_string(sceneTop)).append("|");
  listSignature.append(std::to_string(t.rows.size())).append("|").append(std::to_string(accentColour));
  listSignature.append("|").append(std::to_string(W));
  const int listRect[4] = {m + c + 20, 30, L - 20, 400};
  // Called once now and once more after the actor list has extended the signature. The painter
  // inside captures by value because it runs after this function has returned, while sceneListRect
  // is read at paint time.
  const auto setList = [&, scene = t.scene] {
    // The rows' own span: x - 4 to x + width; no line under the open actor
    // list, as it stands when the layer is painted.
    reSetLayer(1, kKey, listSignature, listRect, -1, [this, shown, scene, m, c, L] {
      const int* open = sceneListRect;
      const ScenesCover cover{float(open[0]), float(open[1]), float(open[2]), float(open[3])};
      paintScenesList(*this, shown, scene, float(m + c + 28), float(L - 32), cover);
    });
  };
  setList();

  // A scene number outside the rows gives an empty title instead of an index past the end.
  const bool known = t.scene >= 0 && static_cast<std::size_t>(t.scene) < t.rows.size();
  const std::string title = known ? afterNumber(t.rows[static_cast<std::size_t>(t.scene)]) : std::string();
  {
    const std::string id = "s" + std::to_string(t.scene);
    std::string signature = id;
    signature.append("|").append(t.line).append("|").append(std::to_string(accentColour));
    const int rect[4] = {F - 8, 20, f + 16, 190};
    const int scenes = static_cast<int>(t.rows.size());
    reSetLayer(0, id, signature, rect, 1,
               [this, title, line = t.line, scene = t.scene, scenes, F, f] {
                 paintScenesDetail(*this, title, line, scene, scenes, float(F), float(f));
               });
  }

  std::vector<Opt> opts = {
      {"Players", std::to_string(t.players), "1 to 4 players in the game; 3 or 4: the 4P mode. Key: P", 0, true},
      {"Models", t.pcModels ? "PC" : "Arcade",
       t.pcReady ? "The arcade's or the 1998 PC release's models. Key: M" : "Only the arcade models are there", 1,
       t.pcReady},
      {"Clean View", t.cleanView ? "On" : "Off",
       "On: only the picture while watching (no HUD, crosshairs or cursor; the keys show for 2 s). Key: C", 4, true},
      {"Subtitles", t.subtitles ? "On" : "Off",
       "The cut-scenes' captions. Off with Clean View On: only the picture, for recording. Key: T", 5, true},
  };
  for (std::size_t r = 0; r < t.roles.size() && r < t.cast.size(); ++r)
    opts.push_back({t.roles[r], t.cast[r],
                    "Who plays this part while you watch (the picture only). Left / Right, a click or keys 1-4",
                    10 + static_cast<int>(r), true});
  // Role rows make the file longer, so its rows move closer together. Four rows at 17 put Play at
  // y = 292, and eight rows at 15 put it at 344.
  const int pitch = t.roles.empty() ? 17 : 15;
  const int k = static_cast<int>(opts.size());
  // The list needs actors to offer and one current index per role, because castIndex is read with
  // the role's number further down.
  const bool listPossible = !t.actors.empty() && t.castIndex.size() == t.roles.size();
  int roleRect[4][4] = {};
  for (int z = 0; z < k; ++z) {
    const Opt& o = opts[static_cast<std::size_t>(z)];
    const int y = 214 + pitch * z;
    Widget* row = rWidget(F, y, f, pitch - 1, &Frontend::drawReOpt, o.label);
    row->value = o.value;
    row->help = o.help;
    row->drawKey = 620 + 3 * z;
    row->row = o.enabled ? 0 : 1;
    // A disabled row keeps its help text but gets no handlers.
    if (!o.enabled) continue;
    const int code = o.code;
    if (code >= 10 && code <= 19) {
      row->remakeActionA = [this, code](Widget&) { reScenesSend(code + 10); };
      row->remakeActionB = [this, code](Widget&) { reScenesSend(code); };
      // Only the first four roles have a place in roleRect. Later ones keep the plain click, which
      // sends their code.
      if (listPossible && code < 14) {
        const int role = code - 10;
        roleRect[role][0] = F, roleRect[role][1] = y, roleRect[role][2] = f, roleRect[role][3] = pitch - 1;
        row->help =
            "Who plays this part while you watch (the picture only). Click / Enter: the list; Left / Right, keys 1-4";
        reClick(row, [this, role] {
          ddRow = role;
          ddKey = kKey;
          // A negative top asks the build to scroll the list to the current actor. ddOpened lets
          // that one build move the pointer there.
          ddTop = -1;
          ddOpened = true;
          screenScenes();
        });
        continue;
      }
    }
    reClick(row, [this, code] { reScenesSend(code); });
  }

  Widget* play = rWidget(F, 224 + pitch * k, f, 24, &Frontend::drawReButton, "Play");
  play->row = 1;
  play->drawKey = 640;
  play->help = "Watch it. The game runs ahead to it first, the next time at once. Key: F5";
  reClick(play, [this] { reScenesSend(2); });
  Widget* attract = rWidget(F, 254 + pitch * k, f, 22, &Frontend::drawReButton, "Attract Demo");
  attract->drawKey = 641;
  attract->help = "The arcade's attract (title, story, demo play) full screen with sound. Any key or button: back";
  reClick(attract, [this] { attractWanted = true; });

  std::vector<std::string> message;
  {
    std::string line;
    std::size_t from = 0;
    while (from <= t.message.size()) {
      // Without a further space, find gives npos and min turns it into the text's end. The next
      // start is then one past the size, which ends the loop.
      const std::size_t space = std::min(t.message.find(' ', from), t.message.size());
      const std::string word = t.message.substr(from, space - from);
      from = space + 1;
      // Greedy wrapping: a word that would pass the width f starts a new line. A single word wider
      // than f still gets a line of its own, because the test needs a line that is not empty.
      if (!line.empty() && rTextWidth(line + " " + word, 10) > static_cast<float>(f)) {
        message.push_back(line);
        line = word;
      } else {
        line = line.empty() ? word : line + " " + word;
      }
    }
    if (!line.empty()) message.push_back(line);
  }
  for (std::size_t i = 0; i < message.size(); ++i)
    reLabel(F, 284 + pitch * k + 13 * static_cast<int>(i), f, 10, message[i], tint(0xE0402C), 0,
            642 + static_cast<int>(i));
  const int keysY = message.empty() ? 284 + pitch * k : 284 + pitch * k + 13 * static_cast<int>(message.size()) + 3;
  reLabel(F, keysY, f, 8, "While watching: Space pause, R replay, M slow,", 0x6A625C, 0, 0);
  reLabel(F, keysY + 12, f, 8, "F free cam, C clean, T subtitles, A actors, Esc back", 0x6A625C, 0, 0);

  const auto send = [this](int code) { return [this, code] { reScenesSend(code); }; };
  reLegend(
      {
          {"Q/E|LB/RB", "Scene", nullptr, 0},
          {"Tab|LT/RT", "Category", nullptr, 0},
          {"P|X", "Players", send(0), 0},
          {"M|Y", "Models", send(1), 0},
          {"C|-", "Clean View", send(4), 0},
          {"T|-", "Subtitles", send(5), 0},
          {"1-4|-", "Actors", nullptr, 0},
          {"F5|Start", "Play", send(2), 0},
          {"Esc|B", "Back", send(3), 1},
      },
      m, W - m);
  // Drops the hook of the previous build, whose captured counts may no longer hold. It is set
  // again only if the actor list is open.
  remakeRowHook = nullptr;

  const int r = ddRow;
  if (r < 0 || ddKey != kKey || !listPossible || r >= 4 || r >= static_cast<int>(t.roles.size())) return;

  // The actor list of role r, beside its row.
  for (Widget* w = root->firstChild; w; w = w->next) w->focusable = false;
  const int a = static_cast<int>(t.actors.size());
  const int cur = t.castIndex[static_cast<std::size_t>(r)];
  const int* R = roleRect[r];
  const bool scrolls = a >= 11;
  float widest = 104;
  for (const std::string& name : t.actors) widest = std::max(widest, rTextWidth(name, 13));
  const int w0 = static_cast<int>(std::ceil(widest)) + (scrolls ? 14 : 0);
  const int lw = std::min(w0 + 46, W - 12);
  // At most ten actors show. With twelve, ten rows of 20 and 24 for the two arrows make hi 224 and
  // H 234.
  const int v = std::min(a, 10);
  const int hi = 20 * v + (scrolls ? 24 : 0), H = hi + 10;
  const int xl = R[0] - lw < 15 ? 14 : R[0] - lw;
  const int X = xl - 8;
  const int Y0 = R[1] - H / 2 + R[3] / 2;
  // The list is centred on its role's row and then held between y = 6 and a bottom edge of 474.
  const int Y = Y0 < 6 ? 6 : std::min(464 - hi, Y0);
  // On opening, the current actor is put in the middle where possible: with 12 actors and the
  // ninth index current, 9 - 5 = 4 is held to 2. The result goes back to ddTop, so the scroll hook
  // starts from a real position.
  int s = ddTop < 0 ? std::clamp(cur - v / 2, 0, a - v) : std::min(ddTop, a - v);
  s = std::max(s, 0);
  ddTop = s;
  ddList = nullptr;
  const int rect[4] = {X, Y, lw, H};
  std::copy(rect, rect + 4, ddRect);
  std::copy(rect, rect + 4, sceneListRect);
  listSignature.append("|list").append(std::to_string(Y)).append(",").append(std::to_string(H));
  setList();

  // Collects the widgets of the list, so that the passes at the end can spare them and move them
  // behind all others.
  std::vector<Widget*> made;
  Widget* frame = rWidget(X, Y, lw, H, &Frontend::drawRDrop, "");
  frame->drawKey = 760 + 7 * r;
  made.push_back(frame);
  const int rowCentre[2] = {R[0] + R[2] / 2, R[1] + R[3] / 2};
  Widget* current = nullptr;
  for (int i = 0; i < v; ++i) {
    const int j = s + i;
    Widget* item = scrolls ? rWidget(xl - 4, Y + 17 + 20 * i, lw - 22, 20, &Frontend::drawRDropItem, "")
                           : rWidget(xl - 4, Y + 5 + 20 * i, lw - 8, 20, &Frontend::drawRDropItem, "");
    item->text = t.actors[static_cast<std::size_t>(j)];
    item->id = static_cast<std::int16_t>(j);
    item->row = j == cur ? 1 : 0;
    item->drawKey = 780 + j;
    item->help = "Who plays " + t.roles[static_cast<std::size_t>(r)] + " while you watch";
    // Role and actor packed into one negative number: role 2 with actor 3 gives -1203. The roles
    // stay apart while there are fewer than 100 actors.
    const int code = -1000 - 100 * r - j;
    reClick(item, [this, code, rowCentre] {
      // Cleared before sending, because the send rebuilds the page and would otherwise show the
      // list again.
      ddRow = -1;
      reScenesSend(code);
      if (!pointerMode) {
        pointerX = rowCentre[0];
        pointerY = rowCentre[1];
      }
    });
    if (j == cur) current = item;
    made.push_back(item);
  }
  remakeRowHook = [this, a, v](int d) {
    const int moved = std::clamp(ddTop + d, 0, a - v);
    // False tells the caller that the list is already at its end, and no rebuild takes place.
    if (moved == ddTop) return false;
    ddTop = moved;
    screenScenes();
    return true;
  };
  if (scrolls) {
    const int ax = X + (lw - 14) / 2 - 20;
    const auto pageArrow = [&](int y, int down, int step) {
      Widget* arrow = rWidget(ax, y, 40, 12, &Frontend::drawRArrow, "");
      arrow->row = down;
      reClick(arrow, [this, step] {
        // The hook rebuilds the page, which assigns remakeRowHook while it is running, so a copy
        // is called. The arrows pass nine for ten visible rows, which keeps one actor in view as a
        // landmark.
        const std::function<bool(int)> wheel = remakeRowHook;
        if (wheel) wheel(step);
      });
      made.push_back(arrow);
    };
    if (s > 0) pageArrow(Y + 5, 0, 1 - v);
    if (s + v < a) pageArrow(Y + H - 17, 1, v - 1);
    // The bar's widget is found by a change of the root's first child, which relies on new widgets
    // being put at the front.
    Widget* before = root->firstChild;
    scrollBar(
        root, X + lw - 16, Y + 17, 7, 20 * v, s, v, a,
        [this](int first) {
          ddTop = first;
          screenScenes();
        },
        false);
    if (root->firstChild != before) made.push_back(root->firstChild);
  }
  // What lies under the list shows and does nothing while it is open.
  for (Widget* w = root->firstChild; w; w = w->next) {
    if (std::find(made.begin(), made.end(), w) != made.end()) continue;
    // Rectangles that only share an edge do not count as overlapping, so a widget just beside the
    // list stays usable.
    if (w->x < X + lw && X < w->x + w->w && w->y < Y + H && Y < w->y + w->h) {
      w->draw = nullptr;
      w->onActivate = nullptr;
      w->flags &= ~std::uint32_t(Active);
      w->focusable = false;
    }
  }
  moveToEnd(root, made);
  // Only the build that opens the list moves the pointer to the current actor, and only without a
  // mouse. Builds caused by scrolling leave it where it is.
  if (ddOpened && !pointerMode && current) {
    pointerX = current->x + current->w / 2;
    pointerY = current->y + current->h / 2;
  }
  ddOpened = false;
}

}  // namespace vesk::game
