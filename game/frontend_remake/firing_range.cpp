// The Firing Range: a practice range under the rows of the "Firing Range"
// settings page, in both looks. Four round targets stand in the range;
// every player aims with their own pointer (the menu pointer for one of
// them, light guns, pads and keys through the main loop's records) and sees
// their sight, holes, hits and points at once. A hit target falls for 700 ms
// and then stands up somewhere else.
//
// The range's state lives in the front end and outlives the page: only a
// reset clears it. Its widgets carry a signature of what they show in
// `value`, so that the remake compositor draws them again exactly when that
// changes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/frontend.h"
#include "game/hud/sight_art.h"
#include "game/hud/sight_catalogue.h"

namespace vesk::game {

namespace {

// The holes are kept oldest first; once 24 are in the list, each new one pushes out the oldest.
constexpr int kMostHoles = 24;
constexpr int kPlaceTries = 24;
constexpr unsigned kFallMs = 700;
constexpr std::size_t kMostSights = 65;
// Every placement after a reset starts again from this seed, so the same range size gives the same
// opening positions.
constexpr std::uint32_t kFirstSeed = 12345;
constexpr const char* kRangeHelp =
    "The Firing Range: aim and shoot the targets (the mouse, a light gun, a pad: each player with "
    "their own)";

// The colours of the range.
constexpr unsigned kFlatGround = 0x262220, kOuterFrame = 0x060404, kInnerFrame = 0x9A8C80;
constexpr unsigned kHoleDark = 0x050404, kBull = 0xC81810, kPaper = 0xEDE6D8, kRim = 0x201010;
constexpr unsigned kFlashCore = 0xFFF6D0;
constexpr unsigned kSwatchOuter = 0x080404, kSwatchInner = 0xD8D0C8;

// Returns 0xRRGGBB. The double modulo folds any number into 0 to 3, negative ones too: -1 gives
// (-1 + 4) % 4 = 3.
unsigned playerColour(int player) {
  const std::uint8_t* c = kPlayerRgb[((player % 4) + 4) % 4];
  return unsigned(c[0]) << 16 | unsigned(c[1]) << 8 | c[2];
}

// Cuts towards zero, not downwards: both 0.7 and -0.7 become 0.
int trunc(float v) { return static_cast<int>(v); }

// The target radius in units for a range `height` units high.
float targetRadius(int height) { return std::min(24.0f, 0.17f * static_cast<float>(height)); }

// The placement generator: one step of the linear congruence.
std::uint32_t nextSeed(std::uint32_t v) { return v * 1103515245u + 12345u; }

}  // namespace

// In the remake look, an open drop-down list stops the range only if it belongs to the page now
// shown; a ddKey of another page does not count.
bool Frontend::rangeLive() const {
  if (pageLook >= 2) return ddRow < 0 || ddKey != pageName;
  return !cdOpen();
}

// Runs when the page is built. It notes the rectangle that all the other range methods work from,
// places the targets if they have no place yet, and makes nine widgets: the ground, four targets
// and four sights, in that order in rangeParts.
void Frontend::rangeWidgets(Widget* host, int x, int y, int w, int h) {
  if (!host) return;
  rangeRect[0] = x;
  rangeRect[1] = y;
  rangeRect[2] = w;
  rangeRect[3] = h;
  rangeOn = true;
  // Building the page again keeps the targets where they are; only the first build, or the first
  // after rangeReset, places them.
  if (!rangePlaced) {
    rangeSeed = kFirstSeed;
    for (int i = 0; i < 4; ++i) {
      rangePlace(i);
      // Each target starts in its own quarter of the width.
      RangeTarget& t = rangeTargets[i];
      // Squeezes x into the middle half of quarter i, so that the four cannot start in the same
      // column. For i = 2 and x = 0.5 this gives (0.25 + 2 + 0.25) * 0.25 = 0.625, within the
      // quarter from 0.5 to 0.75.
      t.x = (t.x * 0.5f + static_cast<float>(i) + 0.25f) * 0.25f;
    }
    // Set only after all four are placed: until then rangePlace must not measure distances to
    // targets that have no position yet.
    rangePlaced = true;
  }

  const bool remake = pageLook >= 2;
  const bool overlay = remake && rangeLive();
  const auto part = [&](void (Frontend::*member)(Widget&), int param) {
    Widget* p = widgetNew();
    addChild(host, p);
    p->draw = member;
    p->flags |= TextMark;
    // The draw methods read row to learn which target or player they stand for.
    p->row = param;
    return p;
  };
  Widget* bg = part(&Frontend::drawRangeBg, 0);
  setRect(bg, x, y, w, h);
  bg->help = kRangeHelp;
  bg->hiddenToo = overlay;
  rangeParts[0] = bg;
  for (int i = 0; i < 4; ++i) {
    Widget* t = part(&Frontend::drawRangeTarget, i);
    t->help = kRangeHelp;
    t->hiddenToo = overlay;
    rangeParts[1 + i] = t;
  }
  for (int j = 0; j < 4; ++j) {
    Widget* s = part(&Frontend::drawRangeSight, j);
    // In the remake look the sights carry both flags whether or not a list is open, unlike the
    // ground and the targets, whose one flag follows rangeLive().
    s->hiddenToo = s->hidden = remake;
    rangeParts[5 + j] = s;
  }

  // Under the page root the range comes after every other widget, so that
  // it is drawn over them and walked last, in the order of its parts.
  if (host == root) {
    // This relies on addChild putting new children at the front: the nine parts then come first
    // with the ground as the last of them, and the ground's next is the first older child. One
    // assignment so unlinks all nine.
    host->firstChild = rangeParts[0]->next;
    Widget** end = &host->firstChild;
    while (*end) end = &(*end)->next;
    for (Widget* p : rangeParts) {
      // The old links must go before the parts are chained again; otherwise the last part would
      // still point back into the chain and the list would never end.
      p->next = nullptr;
      *end = p;
      end = &p->next;
    }
  }
  // Only the ground has its rectangle so far; this gives the targets and sights theirs and fills
  // in all the signatures.
  rangeLayout();
}

// Stands target i up at a new random spot and clears its hit. It tries up to 24 spots, takes the
// first that lies more than three radii from the other targets, and failing that the one farthest
// from its nearest neighbour.
void Frontend::rangePlace(int i) {
  if (i < 0 || i > 3) return;
  const float rw = static_cast<float>(rangeRect[2]), rh = static_cast<float>(rangeRect[3]);
  const float r = targetRadius(rangeRect[3]);
  // Margins as fractions of the range, so that a whole target fits inside. A range of 400 by 100
  // has r = 17, mx = 21 / 400 = 0.0525 and my = 31 / 100 = 0.31; y then runs from 0.35 to 0.69. In
  // a range too small for its margins the span becomes 0.
  const float mx = (4 + r) / std::max(rw, 1.0f), my = (14 + r) / std::max(rh, 1.0f);
  const float x0 = mx, spanX = std::max(0.0f, 1 - 2 * mx);
  const float y0 = my + 0.04f, spanY = std::max(0.0f, 1 - 2 * my - 0.04f);

  float bestX = 0.5f, bestY = 0.55f, bestD = -1;
  std::uint32_t v = rangeSeed;
  for (int attempt = 0; attempt < kPlaceTries; ++attempt) {
    v = nextSeed(v);
    // Takes bits 8 to 17, giving 0 to 1 inclusive in 1023 steps. The lowest bits of such a
    // generator repeat after very few steps and would give visible patterns.
    const float fx = static_cast<float>((v >> 8) & 1023) / 1023.0f;
    v = nextSeed(v);
    const float fy = static_cast<float>((v >> 8) & 1023) / 1023.0f;
    const float cx = x0 + fx * spanX, cy = y0 + fy * spanY;
    // Stays this large during the first placement, when nothing is compared, so the first try is
    // accepted at once.
    float d = 1e9f;
    // Positions are fractions, so the differences are scaled by width and height to get a true
    // distance in units.
    if (rangePlaced)
      for (int j = 0; j < 4; ++j)
        if (j != i)
          d = std::min(d, std::hypot((cx - rangeTargets[j].x) * rw, (cy - rangeTargets[j].y) * rh));
    if (d > bestD) {
      bestX = cx;
      bestY = cy;
    }
    if (d > 3 * r) break;
    bestD = std::max(bestD, d);
  }
  // Keeps the sequence going, so that the next target does not retrace these tries.
  rangeSeed = v;
  RangeTarget& t = rangeTargets[i];
  t.x = bestX;
  t.y = bestY;
  // Zero means standing. rangeShot therefore never stores 0 as the time of a hit.
  t.hitTime = 0;
  t.hitBy = -1;
  t.points = 0;
}

// Counts one shot at a point in page units. A shot outside the range changes nothing; one inside
// either fells a target and scores, or leaves a hole.
void Frontend::rangeShot(int player, float x, float y) {
  if (player < 0 || player > 3) return;
  const float rx = static_cast<float>(rangeRect[0]), ry = static_cast<float>(rangeRect[1]);
  const float rw = static_cast<float>(rangeRect[2]), rh = static_cast<float>(rangeRect[3]);
  // The right and bottom edges are outside. A range without width or height rejects every point
  // here, which keeps the divisions for the hole below from dividing by zero.
  if (x < rx || y < ry || x >= rx + rw || y >= ry + rh) return;
  ++rangeShots[player];
  // Zero stands for "has not shot", so a clock reading of 0 is stored as 1.
  rangeShotAt[player] = rangeNow != 0 ? rangeNow : 1;

  const float r = targetRadius(rangeRect[3]);
  for (RangeTarget& t : rangeTargets) {
    // A falling target no longer stops shots; they pass on to the targets after it or to the
    // ground.
    if (t.hitTime != 0) continue;
    const float d = std::hypot(x - (rx + rw * t.x), y - (ry + rh * t.y));
    if (d > r) continue;
    // With r = 24, a shot within 6 units of the centre earns 10, within 14.4 earns 5, and the rest
    // earn 2. The limits 0.25 and 0.6 are also ring edges in drawRangeTarget, so a change here
    // belongs there too.
    t.points = d <= 0.25f * r ? 10 : d <= 0.6f * r ? 5 : 2;
    t.hitTime = std::max(rangeNow, 1u);
    t.hitBy = player;
    ++rangeHits[player];
    rangeScore[player] += t.points;
    return;
  }
  if (static_cast<int>(rangeHoles.size()) >= kMostHoles) rangeHoles.erase(rangeHoles.begin());
  // Stored as fractions of the range, so that the holes keep their place when the page is laid out
  // at another size.
  rangeHoles.push_back({(x - rx) / rw, (y - ry) / rh, player});
}

// One step of the range: it takes the time, finds each player's aim, fires their shots, stands
// fallen targets up and refreshes the widgets. It can use up the click in `input`, so it has to
// run before whatever else should find that click gone.
void Frontend::rangeTick(FrontendInput& input, unsigned now) {
  // Comes first because the shots, the fall and the signatures below are all timed by rangeNow.
  rangeNow = now;
  if (!rangeOn || !root) {
    rangeHoldsPointer = false;
    return;
  }
  // pointerX and pointerY do not yet include this frame's movement, so a moved pointer is read
  // from the input.
  const float px = static_cast<float>(input.pointerMoved ? input.pointerX : pointerX);
  const float py = static_cast<float>(input.pointerMoved ? input.pointerY : pointerY);
  const float rx = static_cast<float>(rangeRect[0]), ry = static_cast<float>(rangeRect[1]);
  const float rw = static_cast<float>(rangeRect[2]), rh = static_cast<float>(rangeRect[3]);
  const auto inside = [&](float x, float y) {
    return x >= rx && y >= ry && x < rx + rw && y < ry + rh;
  };

  // Aims last for one tick only: a player whose pointer is gone loses the sight without further
  // handling.
  for (RangeAim& aim : rangeAim) aim = RangeAim{};
  if (!rangeLive()) {
    // An open list takes the clicks; the range shows no sights.
    rangeHoldsPointer = false;
  } else {
    // In the remake look a resting pointer counts only while the mouse is in use, since the same
    // point also serves as the focus of the keys.
    const bool counts = pageLook < 2 || input.pointerMoved || pointerMode;
    // A scroll or slider drag that strays over the range stays a drag and does not aim.
    rangeHoldsPointer = counts && inside(px, py) && scrollDrag < 0 && sliderDrag < 0;
    const int mouse = std::clamp(rangeMouseSeat, 0, 3);
    for (int j = 0; j < 4; ++j) {
      RangeAim& aim = rangeAim[j];
      const RangePointer& in = rangeIn[j];
      if (in.present) {
        aim = {true, in.x, in.y};
        if (in.fire) rangeShot(j, in.x, in.y);
      }
      // Comes after the player's own record, so for the mouse's player the menu pointer decides
      // where the sight is, though a shot from the record has already been counted.
      if (j == mouse && rangeHoldsPointer) {
        // Aims at the middle of the unit the pointer is on.
        aim = {true, px + 0.5f, py + 0.5f};
        // A pointer click shoots and is the range's alone; an accept key
        // does not shoot.
        if (input.select && input.click) {
          rangeShot(j, aim.x, aim.y);
          input.select = input.click = false;
        }
      }
      // Only the sight is dropped here; rangeShot makes its own check of where a shot falls.
      if (aim.shown && !inside(aim.x, aim.y)) aim = RangeAim{};
    }
  }
  // Runs even while a list is open. A target hit at 1000 still lies at 1700 and stands up at the
  // first tick from 1701 on.
  for (int i = 0; i < 4; ++i)
    if (rangeTargets[i].hitTime != 0 && now - rangeTargets[i].hitTime > kFallMs) rangePlace(i);
  rangeLayout();
}

// Writes each widget's signature and moves the targets and sights. Anything new that a draw method
// shows must also enter its signature here, or the remake would keep the old picture.
void Frontend::rangeLayout() {
  if (!rangeOn || !rangeParts[0]) return;
  const float rx = static_cast<float>(rangeRect[0]), ry = static_cast<float>(rangeRect[1]);
  const float rw = static_cast<float>(rangeRect[2]), rh = static_cast<float>(rangeRect[3]);

  std::string& bg = rangeParts[0]->value;
  bg = std::to_string(rangeHoles.size());
  bg.append("|").append(std::to_string(rangeRect[2]));
  if (rangeText) bg.append(rangeText());
  for (int j = 0; j < 4; ++j) {
    bg.append("|")
        .append(std::to_string(rangeHits[j]))
        .append(",")
        .append(std::to_string(rangeShots[j]));
    bg.append(",").append(std::to_string(rangeScore[j]));
  }
  if (!rangeHoles.empty()) {
    const RangeHole& last = rangeHoles.back();
    bg.append("|").append(std::to_string(trunc(last.x * 1000))).append(",");
    bg.append(std::to_string(trunc(last.y * 1000)));
  }
  // The hint line has another text and colour while the keys aim.
  if (rangeKeys) bg.append("|key");

  const float r = targetRadius(rangeRect[3]);
  // The wave of a hit spreads to 1.9 radii, so the box must hold that, with 14 units more above.
  // For r = 24 this is 45, and the box is 98 wide and 108 high.
  const int w0 = trunc(1.9f * r);
  for (int i = 0; i < 4; ++i) {
    const RangeTarget& t = rangeTargets[i];
    Widget* w = rangeParts[1 + i];
    const int cx = trunc(rx + rw * t.x), cy = trunc(ry + rh * t.y);
    setRect(w, cx - (w0 + 4), cy - w0 - 14, 2 * w0 + 8, 2 * w0 + 18);
    // Multiplying by 1873 and shifting by 16 divides by about 35, so a falling target is drawn
    // again every 35 ms or so rather than each frame. The value is 1 just after the hit, 21 at 700
    // ms, and 0 for a standing target.
    const unsigned fall =
        t.hitTime == 0 ? 0 : ((std::min(rangeNow - t.hitTime, kFallMs) * 1873) >> 16) + 1;
    w->value = std::to_string(fall);
    for (const int part : {t.hitBy, cx, cy}) w->value.append(",").append(std::to_string(part));
  }

  const bool remake = pageLook >= 2;
  const float k = remake ? scale : 1.0f;
  const int height = remake ? static_cast<int>(std::lround(480 * scale)) : 480;
  for (int j = 0; j < 4; ++j) {
    Widget* w = rangeParts[5 + j];
    const RangeAim& aim = rangeAim[j];
    // Without an aim the box and the signature are both empty, so the sight leaves the screen.
    if (!aim.shown) {
      setRect(w, 0, 0, 0, 0);
      w->value.clear();
      continue;
    }
    // Half the box in units. 13 has room for the largest flash, 10 units in radius, even when
    // there is no art.
    int e = 13;
    if (const SightArt* art = rangeSight(j, height)) {
      const int largest = std::max(art->drawWidth > 0 ? art->drawWidth : art->width,
                                   art->drawHeight > 0 ? art->drawHeight : art->height);
      // Art is measured in pixels, so it is divided by the scale: 48 pixels at scale 2 give c = 12
      // and e = 15. Up to c = 9 the default box is large enough.
      const int c = static_cast<int>(std::ceil(static_cast<float>(largest) / k * 0.5f));
      if (c > 9) e = c + 3;
    }
    setRect(w, trunc(aim.x) - e, trunc(aim.y) - e, 2 * e, 2 * e);
    const unsigned age = rangeNow - rangeShotAt[j];
    // Multiplying by 205 and shifting by 12 divides by about 20: the value goes from 1 to 10 in
    // steps of 20 ms and is 0 from 200 ms on. That outlasts the longest flash, 160 ms, so its end
    // is drawn too.
    const unsigned flash = rangeShotAt[j] == 0 || age > 199 ? 0 : ((age * 205) >> 12) + 1;
    // Quarter units: a smaller movement mostly leaves the signature, and so the picture,
    // unchanged.
    w->value = std::to_string(trunc(4 * aim.x));
    w->value.append(",")
        .append(std::to_string(trunc(4 * aim.y)))
        .append(",")
        .append(std::to_string(flash));
  }
}

// Gives a player's sight art for a screen of that many pixels in height, or null if there is none.
// The cache owns the art, and a later call may empty the cache, so use the pointer at once and do
// not keep it.
const SightArt* Frontend::rangeSight(int player, int height) {
  if (!seatSightArt) return nullptr;
  // rangeText() is part of the key, so a change in that text fetches the art anew.
  std::string key = rangeText ? rangeText() : std::string();
  key.append("#").append(std::to_string(player)).append("#").append(std::to_string(height));
  auto found = rangeArt.find(key);
  if (found == rangeArt.end()) {
    if (rangeArt.size() >= kMostSights) rangeArt.clear();
    auto art = std::make_shared<SightArt>();
    // A failure is stored as empty art, which keeps the hook from being asked again on every tick.
    if (!seatSightArt(player, height, *art)) *art = SightArt{};
    found = rangeArt.emplace(key, std::move(art)).first;
  }
  const SightArt* art = found->second.get();
  return art->width > 0 ? art : nullptr;
}

void Frontend::rangeReset() {
  for (int j = 0; j < 4; ++j) rangeHits[j] = rangeShots[j] = rangeScore[j] = 0;
  rangeHoles.clear();
  // The targets get their new places only at the next rangeWidgets call, which also starts the
  // seed again.
  rangePlaced = false;
  for (RangeTarget& t : rangeTargets) t = RangeTarget{};
}

void Frontend::rangeTargetAt(int i, float& x, float& y) const {
  const RangeTarget& t = rangeTargets[std::clamp(i, 0, 3)];
  x = static_cast<float>(rangeRect[0]) + static_cast<float>(rangeRect[2]) * t.x;
  y = static_cast<float>(rangeRect[1]) + static_cast<float>(rangeRect[3]) * t.y;
}

void Frontend::drawRangeBg(Widget&) {
  const bool remake = pageLook >= 2;
  const float k = remake ? scale : 1.0f;
  const int x = rangeRect[0], y = rangeRect[1], w = rangeRect[2], h = rangeRect[3];
  // Both edges are scaled and cut, rather than the width, so that boxes that touch in units also
  // touch in pixels. At scale 1.5, x = 3 and w = 5 give pixels 4 to 12.
  const int px0 = trunc(static_cast<float>(x) * k), px1 = trunc(static_cast<float>(x + w) * k);
  const int py0 = trunc(static_cast<float>(y) * k), py1 = trunc(static_cast<float>(y + h) * k);
  const int PW = px1 - px0, PH = py1 - py0;
  if (PW <= 0 || PH <= 0) return;

  // The settings previews' picture, cut to cover the range (more is cut at
  // the top than at the bottom) and darkened; else a flat ground.
  loadPreviewBg();
  const int bw = previewBgW, bh = previewBgH;
  if (bw > 0 && bh > 0 && previewBg.size() >= std::size_t(bw) * std::size_t(bh) * 4) {
    float cw = static_cast<float>(bw), ch = static_cast<float>(bh);
    // Picks the largest part of the picture with the range's proportions. For a picture of 640 by
    // 480 and a range of 400 by 100, ch = 640 * 100 / 400 = 160; of the 320 rows left over, 192
    // are cut at the top and 128 at the bottom.
    if (static_cast<float>(bh) <
        static_cast<float>(bw) * static_cast<float>(PH) / static_cast<float>(PW))
      cw = static_cast<float>(bh) * static_cast<float>(PW) / static_cast<float>(PH);
    else
      ch = static_cast<float>(bw) * static_cast<float>(PH) / static_cast<float>(PW);
    const float sx0 = (static_cast<float>(bw) - cw) * 0.5f,
                sy0 = (static_cast<float>(bh) - ch) * 0.6f;
    for (int r = 0; r < PH; ++r) {
      const int sy = std::clamp(
          trunc((static_cast<float>(r) + 0.5f) * ch / static_cast<float>(PH) + sy0), 0, bh - 1);
      for (int c = 0; c < PW; ++c) {
        const int sx = std::clamp(
            trunc((static_cast<float>(c) + 0.5f) * cw / static_cast<float>(PW) + sx0), 0, bw - 1);
        const std::uint8_t* s =
            previewBg.data() + (std::size_t(sy) * std::size_t(bw) + std::size_t(sx)) * 4;
        const unsigned colour =
            unsigned(s[0] * 0.55f) << 16 | unsigned(s[1] * 0.55f) << 8 | unsigned(s[2] * 0.55f);
        rangePut(px0 + c, py0 + r, colour, 1);
      }
    }
  } else {
    for (int r = py0; r < py1; ++r)
      for (int c = px0; c < px1; ++c) rangePut(c, r, kFlatGround, 1);
  }

  // A dark line around the range and a light one just inside it.
  for (int c = px0 - 1; c <= px1; ++c) {
    rangePut(c, py0 - 1, kOuterFrame, 1);
    rangePut(c, py1, kOuterFrame, 1);
  }
  for (int r = py0; r < py1; ++r) {
    rangePut(px0 - 1, r, kOuterFrame, 1);
    rangePut(px1, r, kOuterFrame, 1);
  }
  for (int c = px0; c < px1; ++c) {
    rangePut(c, py0, kInnerFrame, 0.8f);
    // In a range one pixel high the top and bottom lines are the same; this keeps it from being
    // blended twice. The corners are left out of the side lines below for the same reason.
    if (py1 - 1 > py0) rangePut(c, py1 - 1, kInnerFrame, 0.8f);
  }
  for (int r = py0 + 1; r < py1 - 1; ++r) {
    rangePut(px0, r, kInnerFrame, 0.8f);
    if (px1 - 1 > px0) rangePut(px1 - 1, r, kInnerFrame, 0.8f);
  }

  // The holes, each ringed in its shooter's colour.
  const float R = 2.2f * k;
  // At scale 1 the dark core reaches 1.54 pixels from the centre and the coloured ring 3.
  for (const RangeHole& hole : rangeHoles) {
    const float cx = k * (static_cast<float>(x) + static_cast<float>(w) * hole.x);
    const float cy = k * (static_cast<float>(y) + static_cast<float>(h) * hole.y);
    const unsigned ring = playerColour(hole.player);
    for (int r = trunc(cy - R - 2); r <= trunc(cy + R + 2); ++r)
      for (int c = trunc(cx - R - 2); c <= trunc(cx + R + 2); ++c) {
        const float d =
            std::hypot(static_cast<float>(c) + 0.5f - cx, static_cast<float>(r) + 0.5f - cy);
        if (d <= 0.7f * R)
          rangePut(c, r, kHoleDark, 0.95f);
        else if (d <= R + 0.8f)
          rangePut(c, r, ring, 0.8f);
      }
  }

  // The hint line at the bottom and the scores (or the invitation) at the top.
  const float fx = static_cast<float>(x), fy = static_cast<float>(y), fh = static_cast<float>(h);
  const std::string hint =
      rangeKeys ? "The keys aim here  (Tab or Esc for the menu)" : "Press Tab to aim with the keys";
  if (remake)
    rText(hint, fx + 6, fy + fh - 14, 9, rangeKeys ? 0xF0D060 : 0xB8B0A8, 0, 0, 0, 1);
  else
    drawSmall(hint, y + h - 12, !rangeKeys);

  if (std::all_of(std::begin(rangeShots), std::end(rangeShots), [](int n) { return n == 0; })) {
    if (remake)
      rText("Aim and shoot the targets", fx + 6, fy + 4, 10, 0xD8D0C8, 0, 0, 0, 1);
    else
      drawSmall("Aim and shoot the targets", y + 3, false);
    return;
  }
  std::string line;
  float xc = fx + 6;
  const bool wasRaw = noTranslate;
  for (int j = 0; j < 4; ++j) {
    if (rangeShots[j] == 0) continue;
    std::string text = "P";
    text.append(std::to_string(j + 1))
        .append(" ")
        .append(std::to_string(rangeScore[j]))
        .append(" (");
    text.append(std::to_string(rangeHits[j]))
        .append("/")
        .append(std::to_string(rangeShots[j]))
        .append(")");
    if (remake) {
      // The score text is shown as it is, without translation; the flag is shared, so its earlier
      // value is put back right after.
      noTranslate = true;
      rText(text, xc, fy + 4, 10, playerColour(j), 0, 0, 0, 1);
      noTranslate = wasRaw;
      xc += rTextWidthRaw(text, 10) + 14;
    } else {
      if (!line.empty()) line.append("   ");
      line.append(text);
    }
  }
  if (!remake) drawSmallRaw(line, y + 3, false);
}

void Frontend::drawRangeTarget(Widget& w) {
  const RangeTarget& t = rangeTargets[std::clamp(w.row, 0, 3)];
  const bool remake = pageLook >= 2;
  const float k = remake ? scale : 1.0f;
  const float r = targetRadius(rangeRect[3]);
  const float ux = static_cast<float>(rangeRect[0]) + static_cast<float>(rangeRect[2]) * t.x;
  const float uy = static_cast<float>(rangeRect[1]) + static_cast<float>(rangeRect[3]) * t.y;
  const float cx = k * ux, cy = k * uy;
  const bool hit = t.hitTime != 0;
  // A hit target shrinks and fades while a wave in its hitter's colour
  // spreads from it.
  const float b =
      hit ? static_cast<float>(std::min(rangeNow - t.hitTime, kFallMs)) / kFallMs : 0.0f;
  // F is the disc's radius and K the wave's. With r = 24 at scale 1, halfway through the fall (350
  // ms) b = 0.5, F = 16.8 and K = 34.8, and both are half faded.
  const float F = k * r * (1 - 0.6f * b);
  const float K = hit ? k * r * (1 + 0.9f * b) : 0.0f;
  const float fade = 1 - b;
  const unsigned hitter = hit ? playerColour(t.hitBy) : 0;
  const float M = std::max(K, F) + 2;
  for (int py = trunc(cy - M); py <= trunc(cy + M); ++py)
    for (int px = trunc(cx - M); px <= trunc(cx + M); ++px) {
      const float U =
          std::hypot(static_cast<float>(px) + 0.5f - cx, static_cast<float>(py) + 0.5f - cy);
      // Must come before the test below, which skips everything outside the disc, where the wave
      // runs.
      if (hit && std::fabs(U - K) < 1.6f * k) rangePut(px, py, hitter, 0.9f * (1 - b));
      if (U > F + 0.5f) continue;
      unsigned colour = hitter;
      if (!hit) {
        const float ring = U / std::max(F, 1.0f);
        colour = ring <= 0.25f   ? kBull
                 : ring <= 0.42f ? kPaper
                 : ring <= 0.6f  ? kBull
                 : ring <= 0.8f  ? kPaper
                 : ring <= 0.93f ? kBull
                                 : kRim;
      }
      // Softens the edge over one pixel: full cover at F - 0.5, half at F, none at F + 0.5.
      rangePut(px, py, colour, std::clamp(F + 0.5f - U, 0.0f, 1.0f) * fade);
    }
  if (remake && hit) {
    const bool wasRaw = noTranslate;
    noTranslate = true;
    std::string points = "+";
    points.append(std::to_string(t.points));
    // The points climb 8 units during the fall, within the extra room that rangeLayout leaves
    // above the target.
    rText(points, ux, uy - r - 6 - 8 * b, 11, hitter, 1, 0, 0, 1);
    noTranslate = wasRaw;
  }
}

void Frontend::drawRangeSight(Widget& w) {
  const int j = std::clamp(w.row, 0, 3);
  const RangeAim& aim = rangeAim[j];
  if (!aim.shown) return;
  const bool remake = pageLook >= 2;
  const float k = remake ? scale : 1.0f;
  const SightArt* art = rangeSight(j, remake ? static_cast<int>(std::lround(480 * scale)) : 480);

  // The muzzle flash: an eight-pointed star that grows and fades out.
  const int style = j == std::clamp(rangeMouseSeat, 0, 3) ? 1 : std::max(rangeFlash, 1);
  const unsigned age = rangeNow - rangeShotAt[j];
  const float B = style == 2 ? 70.0f : 160.0f, size = style == 2 ? 5.0f : 10.0f;
  if (style != 3 && rangeShotAt[j] != 0 && static_cast<float>(age) < B) {
    const float e = static_cast<float>(age) / B;
    const float D = (0.6f + 0.4f * e) * size * k;
    const float cx = k * aim.x, cy = k * aim.y;
    const unsigned colour = playerColour(j);
    for (int py = trunc(cy - D - 1); py <= trunc(cy + D + 1); ++py)
      for (int px = trunc(cx - D - 1); px <= trunc(cx + D + 1); ++px) {
        const float dx = static_cast<float>(px) + 0.5f - cx,
                    dy = static_cast<float>(py) + 0.5f - cy;
        const float o = std::hypot(dx, dy) / D;
        if (o > 1) continue;
        // |cos 4θ| peaks eight times around the circle, so the star's edge lies at o = 1.0 along a
        // point and 0.6 between two. The factor 3 makes the edge soft: o = 0.9 along a point gives
        // 0.3.
        const float a = std::clamp(
            (0.4f * std::fabs(std::cos(4 * std::atan2(dy, dx))) + 0.6f - o) * 3, 0.0f, 1.0f);
        rangePut(px, py, o < 0.35f ? kFlashCore : colour, a * (1 - e));
      }
  }
  // The flash is already drawn by now, so it shows without art too and lies beneath the sight when
  // there is art.
  if (!art) return;
  if (remake)
    rSightArt(*art, aim.x, aim.y, 0);
  else
    cSightArt(*art, trunc(aim.x), trunc(aim.y), 0);
}

void Frontend::drawSwatch(Widget& w) {
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  const float k = pageLook >= 2 ? scale : 1.0f;
  const int px0 = trunc(static_cast<float>(x) * k), px1 = trunc(static_cast<float>(x + width) * k);
  const int py0 = trunc(static_cast<float>(y) * k), py1 = trunc(static_cast<float>(y + height) * k);
  for (int j = py0; j < py1; ++j)
    for (int i = px0; i < px1; ++i) {
      // The distance in pixels to the nearest side: 0 is the outer line, 1 the inner one, and the
      // rest takes the tint. A swatch two pixels wide is all outer line.
      const int edge = std::min({i - px0, px1 - 1 - i, j - py0, py1 - 1 - j});
      rangePut(i, j, edge == 0 ? kSwatchOuter : edge == 1 ? kSwatchInner : w.tint, 1.0f);
    }
}

}  // namespace vesk::game
