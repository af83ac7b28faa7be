// The typing HUD's word boxes and grade popups over the game: each box
// placed at its target, pulled into the window and the game area and off
// the earlier boxes; each popup under its point or rising above it, moved to
// the nearest free spot; then the status lines and the results panel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing_hud.h"

namespace vesk::game {
namespace {

using Place = TypingHud::Place;

// kGradeKind must match the constant in typing_hud.cpp, where labelImage tests for it.
constexpr int kBossKind = 2, kGradeKind = 4;
// Passes over the earlier boxes that may move a box.
constexpr int kPasses = 6;
// A target deeper than this without a body extent gets its box raised.
constexpr float kDeep = 70;
// Distance bands of the coverage statistics.
constexpr float kNearDepth = 30, kFarDepth = 70;
// Samples along each side of the body's bounding rectangle, so 32 * 32 = 1024 points for a
// measurement.
constexpr int kSamples = 32;

// Read once per process, so later changes of the variable have no effect. Any value except exactly
// "0" turns the shadow on.
bool shadowEnv() {
  static const bool on = [] {
    const char* v = std::getenv("VESK_QWEL_SHADOW");
    return v != nullptr && std::strcmp(v, "0") != 0;
  }();
  return on;
}
// Being set is enough here, whatever the value, unlike shadowEnv.
bool rectsEnv() {
  static const bool on = std::getenv("VESK_QWEL_RECTS") != nullptr;
  return on;
}
bool coverEnv() {
  static const bool on = std::getenv("VESK_QWEL_COVER") != nullptr;
  return on;
}

// The lower bound first: a value under it takes it, else one over the
// upper bound takes that.
float clampLow(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

bool overlaps(float cx, float cy, float w, float h, const Place& p) {
  // Places are centres with sizes, so two boxes overlap when their centres are closer than half
  // the summed sizes on both axes. Boxes that only touch do not overlap.
  return std::fabs(cx - p.x) < (w + p.w) / 2 && std::fabs(cy - p.y) < (h + p.h) / 2;
}
bool overlapsAny(float cx, float cy, float w, float h, const std::vector<Place>& placed) {
  return std::any_of(placed.begin(), placed.end(), [&](const Place& p) { return overlaps(cx, cy, w, h, p); });
}

// Names everything labelImage draws from, so equal keys mean that the picture can be kept.
// Anything new that affects the picture must be added here, or a stale one stays on screen.
std::string labelKey(const Typing::Label& l, int scale) {
  // The bar enters in steps of a fortieth, so a running timer does not force a new picture every
  // frame. Half a window gives 20 and half an attack timer 120; the added 100 keeps the two kinds
  // apart, and -1 means no bar.
  const int bar = l.windowLeft >= 0   ? int(l.windowLeft * 40)
                  : l.attackLeft >= 0 ? 100 + int(l.attackLeft * 40)
                                      : -1;
  std::string key;
  for (const long long v : {(long long)l.typed, (long long)l.locked, (long long)l.kind, (long long)l.extraWords,
                            (long long)scale, (long long)bar, (long long)l.urgent,
                            // The picture also depends on these.
                            (long long)TypingHud::shadow, (long long)l.quick}) {
    key += std::to_string(v);
    key += '|';
  }
  // The text comes last, after purely numeric fields, so a separator inside it cannot be mistaken
  // for one of them.
  key += l.text;
  return key;
}

// How much of the target's body and head the box at (cx, cy) hides, by the
// target's distance band.
void measureCover(Runtime& rt, const Typing::Label& l, const Place& box, int W, int H,
                  const TypingHud::Projection& project) {
  // Static only to reuse its memory from call to call.
  static std::vector<Typing::Circle> body;
  if (!Typing::bodyCircles(rt, l.task, body) || body.empty()) return;
  struct Disc {
    float x, y, r;
  };
  std::size_t head = 0;
  for (std::size_t i = 1; i < body.size(); ++i)
    if (body[i].y - body[i].radius < body[head].y - body[head].radius) head = i;
  std::vector<Disc> discs;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& c : body) {
    // The radius in window pixels is found by projecting a second point one radius to the side;
    // the absolute value keeps it positive if the projection mirrors x.
    const Typing::Point p = project(c.x, c.y), e = project(c.x + c.radius, c.y);
    const Disc d{p.x, p.y, std::fabs(e.x - p.x)};
    if (discs.empty()) {
      x0 = d.x - d.r, x1 = d.x + d.r, y0 = d.y - d.r, y1 = d.y + d.r;
    } else {
      x0 = std::min(x0, d.x - d.r), x1 = std::max(x1, d.x + d.r);
      y0 = std::min(y0, d.y - d.r), y1 = std::max(y1, d.y + d.r);
    }
    discs.push_back(d);
  }
  int bodyN = 0, bodyHid = 0, headN = 0, headHid = 0;
  for (int row = 0; row < kSamples; ++row)
    for (int col = 0; col < kSamples; ++col) {
      // Samples sit at the middle of their grid cells: over a width of 64 pixels they fall at 1,
      // 3, 5 and so on.
      const float sx = x0 + (float(col) + 0.5f) * (x1 - x0) / kSamples;
      const float sy = y0 + (float(row) + 0.5f) * (y1 - y0) / kSamples;
      // Points outside the window are left out, so the fractions refer to the part of the body
      // that can be seen.
      if (sx < 0 || sy < 0 || sx > float(W) || sy > float(H)) continue;
      auto inside = [&](const Disc& d) { return (sx - d.x) * (sx - d.x) + (sy - d.y) * (sy - d.y) <= d.r * d.r; };
      if (!std::any_of(discs.begin(), discs.end(), inside)) continue;
      const bool hidden = std::fabs(sx - box.x) <= box.w / 2 && std::fabs(sy - box.y) <= box.h / 2;
      ++bodyN;
      bodyHid += hidden;
      if (inside(discs[head])) {
        ++headN;
        headHid += hidden;
      }
    }
  // Depths of exactly 30 and 70 both belong to the middle band.
  const int band = l.depth < kNearDepth ? 0 : l.depth > kFarDepth ? 2 : 1;
  double* c = TypingHud::cover[band];
  if (bodyN > 0) {
    // Counts and sums are kept side by side, so an average is the sum divided by its count. A body
    // with no sample in the window adds nothing.
    c[0] += 1;
    c[1] += double(bodyHid) / bodyN;
  }
  if (headN > 0) {
    const double f = double(headHid) / headN;
    c[2] += 1;
    c[3] += f;
    if (f > 0.5) c[4] += 1;
  }
}

}  // namespace

void TypingHud::gameArea(const Projection& project, int W, float& L, float& R) {
  // Clamped to the window, then sorted, so L <= R holds even if the projection mirrors x. Edges at
  // -20 and 660 in a window 640 wide give 0 and 640.
  const float a = std::clamp(project(-248, 0).x, 0.0f, float(W));
  const float b = std::clamp(project(248, 0).x, 0.0f, float(W));
  L = std::min(a, b);
  R = std::max(a, b);
}

// Starts at the target's interpolated position, then applies the window limits, the moves off
// earlier boxes and the final pull-in, in that order. Earlier boxes are never moved, so the order
// of the labels decides who yields.
TypingHud::Place TypingHud::placeLabel(const Typing::Label& l, float w, float h, int W, int H,
                                       const Projection& project, float frac, float L, float R,
                                       const std::vector<Place>& earlier, bool& pastBefore) {
  const float fw = float(W), fh = float(H);
  const float ax = l.x + l.dx * frac;
  Typing::Point c = project(ax, l.y + l.dy * frac);
  float cx = c.x, cy = c.y;
  if (l.kind == 0) {
    if (l.bandHigh > l.bandLow) {
      const float low = project(ax, l.bandLow + l.dy * frac).y, high = project(ax, l.bandHigh + l.dy * frac).y;
      // A box too tall for the body's height on the screen stands above it.
      if (2.2f * h > std::fabs(low - high)) cy = std::min(low, high) - 0.5f * h - 0.01f * fh;
    } else if (l.depth > kDeep) {
      cy -= 0.5f * h + 0.02f * fh;
    }
  }
  // For this kind the limits apply to the centre and ignore the box's size; other boxes are kept
  // whole, 4 pixels inside the window.
  if (l.kind == kBossKind) {
    cx = clampLow(cx, 0.22f * fw, 0.78f * fw);
    cy = clampLow(cy, 0.12f * fh, 0.88f * fh);
  } else {
    cx = clampLow(cx, w / 2 + 4, fw - w / 2 - 4);
    cy = clampLow(cy, h / 2 + 4, fh - h / 2 - 4);
  }
  // Moving off one box can push it onto another, so the list is gone through again until nothing
  // moves. The limit ends cases where boxes keep pushing it back and forth.
  for (int pass = 0; pass < kPasses; ++pass) {
    bool moved = false;
    for (const Place& p : earlier) {
      if (!overlaps(cx, cy, w, h, p)) continue;
      const float sx = (w + p.w) / 2, sy = (h + p.h) / 2;
      // The centre positions that clear the other box with a gap of 2 pixels.
      const float above = p.y - sy - 2, below = p.y + sy + 2;
      const bool aboveFits = above >= h / 2, belowFits = below <= fh - h / 2;
      // The nearer of the two is taken, above on a tie. Sideways is the last resort, when neither
      // fits in the window, and goes away from the other box's centre.
      if (aboveFits && belowFits)
        cy = std::fabs(above - cy) <= std::fabs(below - cy) ? above : below;
      else if (aboveFits)
        cy = above;
      else if (belowFits)
        cy = below;
      else
        cx = p.x > cx ? p.x - sx - 2 : p.x + sx + 2;
      moved = true;
    }
    if (!moved) break;
  }
  auto past = [&] { return cx + w / 2 > R || cx - w / 2 < L || cy + h / 2 > fh || cy - h / 2 < 0; };
  // Taken before the limits below change the position, as draw counts these cases.
  pastBefore = past();
  const float m = std::max(0.015f * fh, 4.0f);
  // Centred between L and R when the area is too narrow for the box and its margins. This step
  // comes after the overlap passes, so staying inside takes priority over staying apart.
  if (R - m - w / 2 >= L + m + w / 2)
    cx = clampLow(cx, L + m + w / 2, R - m - w / 2);
  else
    cx = (L + R) / 2;
  if (0.9f * fh - h / 2 >= 0.09f * fh + h / 2)
    cy = clampLow(cy, 0.09f * fh + h / 2, 0.9f * fh - h / 2);
  else
    cy = 0.5f * fh;
  return {cx, cy, w, h};
}

TypingHud::Place TypingHud::placePopup(const Typing::Popup& p, float w, float h, int W, int H, int scale,
                                       std::int64_t age, const Projection& project,
                                       const std::vector<Place>& placed) {
  const float fw = float(W), fh = float(H), s = float(scale);
  float x0 = 0, y0 = 0;
  if (p.boss) {
    const Typing::Point q = project(p.x, p.y);
    x0 = clampLow(q.x, 0.22f * fw, 0.78f * fw);
    // The limits apply to the top edge here, and adding half the height turns it into a centre.
    y0 = clampLow(q.y + 16 * s, 0.12f * fh, 0.9f * fh) + h / 2;
  } else {
    const Typing::Point q = project(p.x, p.y + 10);
    x0 = clampLow(q.x, 40, fw - 40);
    // The bottom edge rises a quarter pixel per frame and scale step: at scale 4 and age 40 it
    // stands 40 pixels higher.
    y0 = clampLow(q.y - 0.25f * float(age) * s, 30, fh - 8) - h / 2;
  }
  auto inWindow = [&](float x, float y) { return w / 2 <= x && x <= fw - w / 2 && h / 2 <= y && y <= fh - h / 2; };
  if (inWindow(x0, y0) && !overlapsAny(x0, y0, w, h, placed)) return {x0, y0, w, h};
  // A coordinate that is already outside the window would rule out every candidate that keeps it,
  // so those are not tried.
  const bool xFits = w / 2 <= x0 && x0 <= fw - w / 2, yFits = h / 2 <= y0 && y0 <= fh - h / 2;
  // A negative best means that no free spot has been found yet. If none turns up, the starting
  // position is returned even though it overlaps something or leaves the window.
  float bestX = x0, bestY = y0, best = -1;
  auto consider = [&](float x, float y) {
    if (!inWindow(x, y) || overlapsAny(x, y, w, h, placed)) return;
    const float d = (x - x0) * (x - x0) + (y - y0) * (y - y0);
    if (best < 0 || d < best) {
      best = d;
      bestX = x;
      bestY = y;
    }
  };
  // Candidates lie just above, below, left and right of each placed box, 2 pixels off, and the one
  // nearest the starting position wins.
  for (const Place& q : placed) {
    const float sx = (w + q.w) / 2, sy = (h + q.h) / 2;
    if (xFits) {
      consider(x0, q.y - sy - 2);
      consider(x0, q.y + sy + 2);
    }
    if (yFits) {
      consider(q.x - sx - 2, y0);
      consider(q.x + sx + 2, y0);
    }
  }
  return {bestX, bestY, w, h};
}

void TypingHud::draw(Runtime& rt, const Typing& t, int W, int H, const Projection& project, float frac) {
  loadFont(rt);
  // Must come before the loop, since labelKey and labelImage both read it.
  shadow = shadowEnv() || t.config.boxShadow;
  const int scale = scaleFor(H);
  float L = 0, R = 0;
  gameArea(project, W, L, R);

  const std::size_t n = t.labels.size();
  std::vector<Place> places;
  places.reserve(n + t.popups.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Typing::Label& l = t.labels[i];
    Slot* s = slot(i);
    if (!s) return;
    // Slots go by index, not by target. When the labels shift, a slot meets a different key and
    // its picture is made again.
    if (std::string key = labelKey(l, scale); key != s->key) {
      const auto pic = labelImage(l, scale, s->w, s->h);
      s->overlay.setImage(pic, s->w, s->h);
      s->key = std::move(key);
    }
    if (rectsEnv()) {
      const Typing::Point c = project(l.x + l.dx * frac, l.y + l.dy * frac);
      const Typing::Point newest = project(l.x + l.dx, l.y + l.dy), before = project(l.x, l.y);
      std::printf("TRECT %llu %08X a %.3f body %.1f %.1f newest %.1f %.1f before %.1f %.1f kind %d\n",
                  (unsigned long long)rt.frameNumber, l.task, double(frac), double(c.x), double(c.y),
                  double(newest.x), double(newest.y), double(before.x), double(before.y), l.kind);
    }
    bool pastBefore = false;
    const Place p = placeLabel(l, float(s->w), float(s->h), W, H, project, frac, L, R, places, pastBefore);
    ++boxStats[0];
    if (pastBefore) ++boxStats[1];
    // The same test as in placeLabel, now on the final position: a box too large for the area can
    // still reach past it.
    if (p.x + p.w / 2 > R || p.x - p.w / 2 < L || p.y + p.h / 2 > float(H) || p.y - p.h / 2 < 0) ++boxStats[2];
    if (coverEnv() && l.kind == 0 && !l.quick && l.groupSize == 1) measureCover(rt, l, p, W, H, project);
    places.push_back(p);
  }
  // Drawn only once all are placed, and from last to first, so that earlier labels end up on top.
  for (std::size_t i = n; i-- > 0;) slots[i].overlay.drawAnchored(W, H, places[i].x, places[i].y, 0.5f, 0.5f);

  for (std::size_t k = 0; k < t.popups.size(); ++k) {
    const Typing::Popup& p = t.popups[k];
    // Popups use the slots after the labels' n, so both share one queue without clashing in a
    // frame.
    Slot* s = slot(n + k);
    if (!s) return;
    // Begins with a letter while label keys begin with a number, so a slot that changes from a
    // label to a popup never keeps the wrong picture.
    std::string key = "grade|" + std::to_string(scale);
    key += char(p.kind);
    if (key != s->key) {
      Typing::Label g;
      g.kind = kGradeKind;
      g.text = std::string(1, char(p.kind));
      // Negative values keep labelImage from adding a timer bar.
      g.windowLeft = g.attackLeft = -1;
      const auto pic = labelImage(g, scale, s->w, s->h);
      s->overlay.setImage(pic, s->w, s->h);
      s->key = std::move(key);
    }
    // Both are made signed before subtracting, so a popup frame later than now gives a negative
    // age and not a huge one.
    const std::int64_t age = std::int64_t(t.now) - std::int64_t(p.frame);
    const Place q = placePopup(p, float(s->w), float(s->h), W, H, scale, age, project, places);
    // Added to the list so that the following popups avoid this one as well as the word boxes.
    places.push_back(q);
    s->overlay.drawAnchored(W, H, q.x, q.y, 0.5f, 0.5f);
  }
  statusLines(rt, t, W, H, scale);
}

}  // namespace vesk::game
