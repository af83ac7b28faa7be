// Keyboard, pad and wheel navigation of the remake look. There is no focus
// marker: the focus is the hand's point (pointerX, pointerY), and the
// focused entry is the focusable child of the root under it. Moving the
// focus puts the hand on the centre of another entry; Enter and the pad's
// accept button then activate what lies under the hand like a click.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {

namespace {

// A held direction fires at once, again after this long, then at this pace.
constexpr unsigned kRepeatFirstMs = 380;
constexpr unsigned kRepeatMs = 110;
constexpr int kMaxWheelSteps = 8;
// A scroll hook that keeps landing on blank entries is given up after this
// many rows of one step.
constexpr int kMaxScrollSteps = 64;
constexpr int kScrollToOtherEnd = 100000;
constexpr int kFocusCue = 28;

bool contains(const Widget& w, int px, int py) {
  return px >= w.x && px < w.x + w.w && py >= w.y && py < w.y + w.h;
}

// The entries that take the focus: the root's own children that are
// focusable and do something, in child order. The root covers the page, so
// their boxes are page coordinates.
std::vector<Widget*> candidates(const Frontend& f) {
  std::vector<Widget*> out;
  if (!f.root) return out;
  for (Widget* w = f.root->firstChild; w; w = w->next)
    if (w->focusable && w->onActivate) out.push_back(w);
  return out;
}

void readingOrder(std::vector<Widget*>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Widget* a, const Widget* b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
}

void focusOn(Frontend& f, const Widget& w) {
  f.pointerX = w.x + w.w / 2;
  f.pointerY = w.y + w.h / 2;
}

// Whether the list moved an entry with a text under the hand: the first
// focusable child under it has one. Classic pages count as blank.
bool textUnderHand(const Frontend& f) {
  if (!f.root || f.pageLook < 2) return false;
  for (const Widget* w = f.root->firstChild; w; w = w->next)
    if (w->focusable && contains(*w, f.pointerX, f.pointerY)) return !w->text.empty();
  return false;
}

// One call of the page's list scroller; false when there is none. A copy
// runs, since scrolling builds the page again and replaces the hook.
bool scrollRows(Frontend& f, int rows) {
  const std::function<bool(int)> hook = f.remakeRowHook;
  return hook && hook(rows);
}

int wrapped(int a, int n) { return ((a % n) + n) % n; }

}  // namespace

void Frontend::navCue() {
  ++cueCount;
  if (menuSound) menuSound(kFocusCue);
}

void Frontend::remakeFocus(int step) {
  if (!root || !root->firstChild) return;
  std::vector<Widget*> list = candidates(*this);
  readingOrder(list);
  const int n = static_cast<int>(list.size());
  if (n == 0) return;
  int g = -1;
  for (int i = 0; i < n; ++i)
    if (contains(*list[std::size_t(i)], pointerX, pointerY)) g = i;

  int target;
  if (g < 0) {
    target = step < 0 ? n - 1 : 0;
  } else if (step == 0) {
    target = g;
  } else if (const int a = g + step; a >= 0 && a < n) {
    target = a;
  } else if (!remakeRowHook) {
    target = wrapped(a, n);
  } else if (!scrollRows(*this, step)) {
    // Nothing more that way: the list goes to its other end, or, when it
    // cannot move at all, the focus wraps within the page.
    if (scrollRows(*this, step * -kScrollToOtherEnd)) {
      std::vector<Widget*> now = candidates(*this);
      if (now.empty()) return;
      readingOrder(now);
      navCue();
      focusOn(*this, step > 0 ? *now.front() : *now.back());
      return;
    }
    target = wrapped(a, n);
  } else {
    // The list moved under the hand; it goes on past blank entries.
    for (int calls = 1; calls < kMaxScrollSteps && !textUnderHand(*this); ++calls)
      if (!scrollRows(*this, step)) break;
    navCue();
    if (textUnderHand(*this)) return;
    // The hand is over no entry now: it goes to the entry at the end the
    // list moved towards, the first in child order on a tie.
    const Widget* best = nullptr;
    for (const Widget* w : candidates(*this))
      if (!best || (step < 1 ? w->y < best->y : w->y > best->y)) best = w;
    if (best) focusOn(*this, *best);
    return;
  }
  if (step != 0 && target != g) navCue();
  focusOn(*this, *list[std::size_t(target)]);
}

void Frontend::remakeFocusDir(int dx, int dy) {
  const std::vector<Widget*> list = candidates(*this);
  const Widget* current = nullptr;
  for (const Widget* w : list)
    if (contains(*w, pointerX, pointerY)) current = w;
  if (!current) {
    if (defaultWidget) {
      navCue();
      focusOn(*this, *defaultWidget);
    } else {
      remakeFocus(0);
    }
    return;
  }
  // The nearest entry ahead, where an offset sideways counts double; one
  // barely ahead (4 units or less) is not ahead.
  const double cx = current->x + current->w * 0.5, cy = current->y + current->h * 0.5;
  const Widget* best = nullptr;
  double bestScore = 1e9;
  for (const Widget* w : list) {
    if (w == current) continue;
    const double vx = w->x + w->w * 0.5 - cx, vy = w->y + w->h * 0.5 - cy;
    const double along = vx * dx + vy * dy;
    if (along <= 4) continue;
    const double score = along + 2 * (dx != 0 ? std::abs(vy) : std::abs(vx));
    if (score < bestScore) {
      bestScore = score;
      best = w;
    }
  }
  if (!best) return;
  navCue();
  focusOn(*this, *best);
}

void Frontend::remakeNav(FrontendInput& input, unsigned nowMs) {
  const auto listOpen = [this] { return ddRow >= 0 && pageLook >= 2 && ddKey == pageName; };
  // A click outside the open drop-down list only closes the list.
  if (listOpen() && input.click && root) {
    const int px = input.pointerMoved ? input.pointerX : pointerX;
    const int py = input.pointerMoved ? input.pointerY : pointerY;
    if (px < ddRect[0] || px >= ddRect[0] + ddRect[2] || py < ddRect[1] || py >= ddRect[1] + ddRect[3]) {
      input.click = false;
      input.select = false;
      navCue();
      ddClose();
    }
  }

  if (input.wheel != 0) {
    const int steps = std::min(std::abs(input.wheel), kMaxWheelSteps);
    for (int i = 0; i < steps; ++i)
      if (!scrollRows(*this, input.wheel > 0 ? -1 : 1)) break;
  }

  // A new splatter on request, or for a click on the bare background; not
  // while the Gallery or Scenes page shows its model view.
  const bool modelView = (pageId == kGallery || pageId == kScenes) && galleryView;
  if (!modelView && input.jukeboxKey) {
    newSplatter();
  } else if (!modelView && input.click && root) {
    const int px = input.pointerMoved ? input.pointerX : pointerX;
    const int py = input.pointerMoved ? input.pointerY : pointerY;
    bool onPage = px >= panelRect[0] && px < panelRect[0] + panelRect[2] && py >= panelRect[1] &&
                  py < panelRect[1] + panelRect[3];
    for (const Widget* w = root->firstChild; w && !onPage; w = w->next) onPage = contains(*w, px, py);
    if (!onPage) newSplatter();
  }

  // Held directions: at once, after 380 ms, then every 110 ms.
  const unsigned inputMs = inputClock(nowMs);
  const bool held[4] = {input.up, input.down, input.left, input.right};
  bool fired[4] = {false, false, false, false};
  for (int i = 0; i < 4; ++i) {
    if (held[i] && !navHeld[i]) {
      fired[i] = true;
      navRepeatAt[i] = inputMs + kRepeatFirstMs;
    } else if (held[i] && static_cast<std::int32_t>(inputMs - navRepeatAt[i]) >= 0) {
      fired[i] = true;
      navRepeatAt[i] = inputMs + kRepeatMs;
    }
    navHeld[i] = held[i];
  }
  const bool up = fired[0], down = fired[1], left = fired[2], right = fired[3];
  const bool any = up || down || left || right;

  // Keys end the mouse's turn. While the mouse is in use an accept from the
  // keys or a pad only ends it: the accept itself is the pointer's.
  if (any || input.pageLeft) {
    pointerMode = false;
  } else if (pointerMode) {
    if (!input.pageRight) {
      if (input.select && !input.click && (input.fromPad || input.fromKeyboard))
        pointerMode = false;
      return;
    }
    pointerMode = false;
  } else if (!input.pageRight) {
    return;
  }
  idleSince = inputMs;

  // An open drop-down list takes Up and Down alone: the page and tab keys
  // and Left and Right leave the list and the tab as they are.
  if (listOpen()) {
    if (up || down) remakeFocus(up ? -1 : 1);
    return;
  }

  const auto switchTab = [this](bool forward) {
    navCue();
    const int d = forward != tabsReversed ? 2 : 0;
    remakeTab((tabIndex + tabCount + d - 1) % tabCount);
  };
  const bool tabs = tabCount > 0 && tabIndex >= 0;
  if ((input.pageLeft || input.pageRight) && tabs) {
    switchTab(input.pageRight);
    return;
  }
  if (any && gridNav) {
    remakeFocusDir(left ? -1 : (right ? 1 : 0), up ? -1 : (down ? 1 : 0));
    return;
  }
  if (up || down) {
    remakeFocus(up ? -1 : 1);
    return;
  }
  if (!left && !right) return;
  // A settings row under the hand steps its value.
  if (root)
    for (Widget* w = root->firstChild; w; w = w->next) {
      // Settings rows, and the Gallery and Scenes pages' option rows that
      // have a left action.
      const bool row = w->draw == &Frontend::drawRRow || (w->draw == &Frontend::drawReOpt && w->remakeActionA);
      if (!row || !w->onActivate || !contains(*w, pointerX, pointerY)) continue;
      navCue();
      walking = false;
      const std::function<void(Widget&)> step =
          left && w->remakeActionA ? w->remakeActionA : right && w->remakeActionB ? w->remakeActionB : w->onActivate;
      step(*w);
      return;
    }
  if (pageId != kMainMenu && tabs) switchTab(right);
}

}  // namespace vesk::game
