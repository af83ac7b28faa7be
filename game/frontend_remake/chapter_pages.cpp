// The remake look's Chapter Select and Boss Mode pages, and four draw
// members that these and other remake pages use: the picture card, the
// fitted sprite, the label-and-value line and the side chevron. Choosing a
// card asks for the players; the start itself is the program's hook.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/boss_texts.h"
#include "game/frontend/frontend.h"
#include "game/frontend_remake/canvas.h"

namespace vesk::game {

namespace {

// The Boss Mode cards' subtitles: the chapter of each boss, then the run of
// all four.
constexpr const char* kBossLine[5] = {"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4", "One clock"};

// PC labels.
constexpr int kLabelExit = 36, kLabelBossMode = 66, kLabelFirstBoss = 69;
// The cards' pictures: the picture of chapter or boss i, and its lit one.
constexpr int kCardSprite = 227, kCardSpriteLit = 232;
// Boss Mode hands the `setChoice` hook the card's index plus this, so its five cards send 2 to 6.
constexpr int kFirstBossId = 2;

// The three reds pass through `tint` or `paperInk` when drawn below and so follow the accent; the
// other colours are drawn as they stand here.
constexpr unsigned kTitleColour = 0xFFF2E6, kDimColour = 0xC4BDB5, kLockedInk = Frontend::kPlainInk,
                   kLockedLine = 0x6A625C, kGlowRed = 0xB01008, kHotRed = 0xE0261C, kOpenRed = 0xA81410;
constexpr int kShadow = 2, kOutlineShadow = 3;

// Paper kinds of `rPaper`.
constexpr int kCream = 0, kBeige = 1, kGrey = 2;

// Strip styles of `drawRStrip`: a normal strip and a disabled, plain one.
constexpr int kStripNormal = 0, kStripPlain = 1;

// Both pages place their Exit strip with these, so it stays in one spot between them; it ends at
// 430 of the 480 units.
constexpr int kBackY = 404, kBackW = 160, kBackH = 26, kBackSeed = 300;
constexpr const char* kBackHelp = "Back to the main menu (Escape)";

// Remainder with the sign of the dividend, as the tilt of a paper wants it.
float tiltOf(int seed) { return static_cast<float>((seed % 3) - 1) * 0.006f; }

bool hot(const Widget& w) { return (w.flags & Hovered) != 0; }

// A rectangle's pixel span [lo, hi) on one axis of the canvas, grown by
// `grow` units, never before pixel 0 or past `limit` units.
void pixelSpan(float from, float to, float grow, float limit, float s, int& lo, int& hi) {
  // When the rectangle lies off the canvas, `hi` can end up at or under `lo`; the callers' loops
  // then run zero times.
  lo = std::max(0, truncPx((from - grow) * s));
  hi = std::min(truncPx((to + grow) * s), static_cast<int>(std::lround(limit * s)));
}

}  // namespace

// Builds the page from the chapter flags and the start hook as they are now, and leaves itself in
// `remakeRebuild` so that the page can be built again when they differ.
void Frontend::remakeChapters() {
  remakePage(kChapters, "chapters", true);
  remakeRebuild = [this] { remakeChapters(); };
  gridNav = true;
  const int W = logicalWidth;

  Widget* title = rWidget(0, 12, W, 44, &Frontend::drawRLabel, "Chapter Select");
  // `row` changes its meaning with the draw member: a packed colour for labels, a style for
  // strips, the locked flag for cards.
  title->row = static_cast<int>(kTitleColour);
  title->drawKey = 17;

  // Four cards and three gaps of 14 leave at least 24 units at either side. At W = 640 a card is
  // 550 / 4 = 137 wide and the first starts at (640 - 548 - 42) / 2 = 25; the cap of 176 takes
  // hold from W = 794.
  const int cw = std::min((W - 90) / 4, 176);
  const int x0 = (W - 4 * cw - 42) / 2;
  for (int i = 0; i < 4; ++i) {
    // An open chapter still counts as locked while the program has set no start hook.
    const bool playable = chapterOpen[i] && startChapter;
    const std::string number = std::to_string(i + 1);
    Widget* card = rWidget(x0 + i * (cw + 14), 72, cw, 252, &Frontend::drawRCard, "Chapter " + number);
    card->value = kChapterBoss[i];
    card->id = static_cast<std::int16_t>(kCardSprite + i);
    // With -1 `drawRCard` keeps the unlit picture even under the pointer.
    card->hoverId = static_cast<std::int16_t>(playable ? kCardSpriteLit + i : -1);
    card->row = playable ? 0 : 1;
    // The key seeds the paper and, by its remainder of 3, sets the tilt: 41, 54, 67 and 80 give
    // +0.006, -0.006, 0 and +0.006, so neighbouring cards lean differently.
    card->drawKey = 41 + 13 * i;
    card->help = playable ? "Start Chapter " + number + " (its boss: " + kChapterBoss[i] + ")"
                          : "Chapter " + number + ": not playable yet";
    // A locked card keeps its picture and help but gets no handlers and no focus from here.
    if (!playable) continue;
    setHandlers(
        card,
        [this, i](Widget&) {
          walking = false;
          // Tested again because the hook may have been cleared since the page was built.
          if (!startChapter) return;
          // The copy travels inside the callback, so a later change of the member cannot affect a
          // start already being asked about.
          const std::function<void(int)> go = startChapter;
          askPlayers(
              "Chapter " + std::to_string(i + 1), [go, i] { go(i); }, [this] { screenChapters(); });
        },
        &Frontend::hitRect);
    card->focusable = true;
  }

  // Slot 4, after the four chapters, stands for the ending. It changes the strip's style and
  // texts; the strip gets no handler in either case.
  const bool ending = chapterOpen[4];
  const int sw = std::min(W, 320) - 80;
  Widget* end = rWidget((W - sw) / 2, 338, sw, 26, &Frontend::drawRStrip, "The Ending");
  end->row = ending ? kStripNormal : kStripPlain;
  end->drawKey = 211;
  end->help = ending ? "The ending plays after the Magician: clear Chapter 4 to see it" : "The ending: not ported yet";
  Widget* under = rWidget(0, 366, W, 18, &Frontend::drawRLabel, ending ? "after Chapter 4" : "not ported yet");
  under->row = static_cast<int>(kDimColour);
  under->drawKey = 19;

  Widget* back =
      rStripButton(W / 2 - kBackW / 2, kBackY, kBackW, kBackH, label(kLabelExit), kBackHelp,
                   [this] { screenMainMenu(); }, kBackSeed);
  back->kind = 1;
  remakePrompts(root, false, [this] { screenMainMenu(); });
  // In pointer mode, or when `pageChanged` is off, the focus is left alone.
  if (pageChanged && !pointerMode) remakeFocus(0);
}

void Frontend::remakeBossMode() {
  remakePage(kBossMode, "bossmode", true);
  remakeRebuild = [this] { remakeBossMode(); };
  gridNav = true;
  const int W = logicalWidth;

  Widget* title = rWidget(0, 12, W, 44, &Frontend::drawRLabel, label(kLabelBossMode));
  title->row = static_cast<int>(kTitleColour);
  title->drawKey = 23;

  // Five cards and four gaps of 10 leave at least 18 units at either side: at W = 640 a card is
  // 112 wide and the first starts at 20.
  const int cw = std::min((W - 76) / 5, 160);
  const int x0 = (W - 5 * cw - 40) / 2;
  for (int j = 0; j < 5; ++j) {
    Widget* card = rWidget(x0 + j * (cw + 10), 72, cw, 280, &Frontend::drawRCard, label(kLabelFirstBoss + j));
    card->value = kBossLine[j];
    card->id = static_cast<std::int16_t>(kCardSprite + j);
    card->hoverId = static_cast<std::int16_t>(kCardSpriteLit + j);
    card->row = 0;
    card->drawKey = 61 + 11 * j;
    card->help = kBossModeHelp[j];
    setHandlers(
        card,
        [this, j](Widget&) {
          walking = false;
          // These cards are never marked locked, so without a hook a click simply does nothing.
          if (!setChoice) return;
          const std::function<void(int)> go = setChoice;
          askPlayers(
              label(kLabelFirstBoss + j), [go, j] { go(j + kFirstBossId); }, [this] { screenBossMode(); });
        },
        &Frontend::hitRect);
    card->focusable = true;
  }

  Widget* back =
      rStripButton(W / 2 - kBackW / 2, kBackY, kBackW, kBackH, label(kLabelExit), kBackHelp,
                   [this] { screenMainMenu(); }, kBackSeed);
  back->kind = 1;
  remakePrompts(root, false, [this] { screenMainMenu(); });
  if (pageChanged && !pointerMode) remakeFocus(0);
}

// Paints from back to front, since `rBlend` mixes over what is already there: glow, torn paper,
// picture, name paper, name, splash, subtitle. `value` is the subtitle, `row` 1 means locked and
// `drawKey` seeds the papers and texts.
void Frontend::drawRCard(Widget& w) {
  int x, y, cw, ch;
  absRect(&w, x, y, cw, ch);
  const float s = scale;
  const bool lit = hot(w), locked = w.row == 1, sub = !w.value.empty();
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(cw), fh = static_cast<float>(ch);

  if (lit) {
    constexpr float kGlow = 12;
    int c0, c1, r0, r1;
    pixelSpan(fx, fx + fw, kGlow, static_cast<float>(logicalWidth), s, c0, c1);
    pixelSpan(fy, fy + fh, kGlow, 480, s, r0, r1);
    const unsigned glow = tint(kGlowRed);
    for (int py = r0; py < r1; ++py)
      for (int px = c0; px < c1; ++px) {
        const float u = static_cast<float>(px) / s, v = static_cast<float>(py) / s;
        // Both distances are 0 inside the card, so the glow is strongest there, and the torn paper
        // drawn next goes over it.
        const float dx = std::max({0.0f, u - (fx + fw), fx - u});
        const float dy = std::max({0.0f, v - (fy + fh), fy - v});
        const float d = std::hypot(dx, dy);
        if (d >= kGlow) continue;
        const float k = 1 - d / kGlow;
        // Squared falloff: 0.5 at the card's edge, 0.125 at 6 units out, nothing from 12.
        rBlend(px, py, glow, 0.5f * k * k);
      }
  }

  rTorn(fx, fy, fw, fh, w.drawKey, true, 0.94f);

  // The 72 units hold the margins, the name paper and the subtitle; without a subtitle the picture
  // gets 16 of them back. A 280-unit card with one has 208 for the picture, its name paper at 224
  // and its subtitle at 258.
  const int ah = ch - 72 + (sub ? 0 : 16);
  const int sprite = lit && w.hoverId >= 0 ? w.hoverId : w.id;
  if (sprite > 0) {
    const int spw = menuSprites.width(sprite), sph = menuSprites.height(sprite);
    // Also keeps the divisions below from a zero size.
    if (spw > 0 && sph > 0) {
      // The tighter fit wins, and enlargement stops at 1.5. For a 128 x 128 picture on a 112-unit
      // card, 208 / 128 = 1.625 and 96 / 128 = 0.75, so k is 0.75.
      const float k = std::min({static_cast<float>(ah) / static_cast<float>(sph),
                                (fw - 16) / static_cast<float>(spw), 1.5f});
      const float dw = static_cast<float>(spw) * k, dh = static_cast<float>(sph) * k;
      rImage(glyphImage(sprite), spw, sph, fx + (fw - dw) / 2, fy + 12 + (static_cast<float>(ah) - dh) / 2, dw, dh,
             locked ? 0.35f : 1.0f);
    }
  }

  const int py0 = y + 12 + ah + 4;
  rPaper(fx + 8, static_cast<float>(py0), fw - 16, 26, w.drawKey + 3, tiltOf(w.drawKey),
         lit ? kCream : locked ? kGrey : kBeige);

  float t = 15;
  const float tw = rTextWidth(w.text, 15);
  // Shrinks by the measured ratio, leaving 9 units of paper at either end: on a 137-unit card a
  // name 120 wide at size 15 is drawn at 15 * 103 / 120, about 12.9.
  if (tw > fw - 34) t = 15 * (fw - 34) / tw;
  const float cx = static_cast<float>(x + cw / 2);
  const float ty = static_cast<float>(py0) + (26 - t) / 2 + 1;
  if (lit) {
    rText(w.text, cx, ty, t, paperInk(kHotRed), 1, 0.12f, w.drawKey, locked ? kShadow : kOutlineShadow);
    // Drawn after the name, so it lies over it. At 39 units high and centred on the 26-unit paper,
    // it stands out 6.5 above and below.
    rBlood(2, fx + 6, static_cast<float>(py0 + 13), 39, 0, 0.9f, false, 1, 1);
  } else if (locked) {
    rText(w.text, cx, ty, t, kLockedInk, 1, 0.12f, w.drawKey, kShadow);
  } else {
    rText(w.text, cx, ty, t, paperInk(kOpenRed), 1, 0.12f, w.drawKey, kOutlineShadow);
  }

  if (sub) {
    float u = 11;
    const float uw = rTextWidth(w.value, 11);
    if (uw > fw - 16) u = 11 * (fw - 16) / uw;
    // Locked is tested before lit here, the reverse of the name above.
    rText(w.value, cx, static_cast<float>(py0 + 34), u, locked ? kLockedLine : lit ? kTitleColour : kDimColour, 1,
          0.05f, w.drawKey + 5, kOutlineShadow);
  }
}

// Fits the sprite into the box without enlarging it, centred across but held to the top edge;
// `row` 1 limits it to half size.
void Frontend::drawRSprite(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const int spw = menuSprites.width(w.id), sph = menuSprites.height(w.id);
  if (w.id <= 0 || spw <= 0 || sph <= 0) return;
  const float k = std::min({static_cast<float>(bh) / static_cast<float>(sph),
                            static_cast<float>(bw) / static_cast<float>(spw), w.row == 1 ? 0.5f : 1.0f});
  const float dw = static_cast<float>(spw) * k, dh = static_cast<float>(sph) * k;
  rImage(glyphImage(w.id), spw, sph, static_cast<float>(x) + (static_cast<float>(bw) - dw) / 2,
         static_cast<float>(y), dw, dh, 1);
}

void Frontend::drawRStat(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  // `row` is the text size here, 15 when unset.
  const int t = w.row > 0 ? w.row : 15;
  const float ty = static_cast<float>(y + (bh - t) / 2);
  rText(w.text, static_cast<float>(x), ty, static_cast<float>(t), kDimColour, 0, 0.05f, w.drawKey + 1,
        kOutlineShadow);
  // Alignment 2 takes x as the right end of the text, hence the box's right edge.
  rText(w.value, static_cast<float>(x + bw), ty, static_cast<float>(t), kTitleColour, 2, 0.05f, w.drawKey + 2,
        kOutlineShadow);
}

void Frontend::drawRSide(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  // `drawKey` 1 greys the chevron whatever the pointer does; the hot red also needs an
  // `onActivate` handler.
  const unsigned colour = w.drawKey == 1 ? kLockedLine : hot(w) && w.onActivate ? tint(kHotRed) : kTitleColour;
  const float s = scale;
  const float cx = static_cast<float>(x) + static_cast<float>(bw) / 2;
  const float cy = static_cast<float>(y) + static_cast<float>(bh) / 2;
  const float r = 0.42f * static_cast<float>(std::min(bw, bh));
  const float R = 0.2f * r;
  int c0, c1, r0, r1;
  // The box reaches two units further right and down, for the shadow.
  c0 = std::max(0, truncPx((cx - r) * s));
  c1 = std::min(truncPx((cx + r + 2) * s), static_cast<int>(std::lround(static_cast<float>(logicalWidth) * s)));
  r0 = std::max(0, truncPx((cy - r) * s));
  r1 = std::min(truncPx((cy + r + 2) * s), static_cast<int>(std::lround(480 * s)));
  const bool right = w.row != 0;
  // The shadow lies 0.8 units right of and 1.2 units under the body.
  const struct {
    float dx, dy;
  } passes[2] = {{0.8f, 1.2f}, {0, 0}};
  // The shadow pass must come first so that the body covers it.
  for (const auto& pass : passes) {
    const bool shadow = pass.dx != 0;
    for (int py = r0; py < r1; ++py) {
      // Folding at the middle line lets one slanted band draw both arms.
      const float v = std::fabs((static_cast<float>(py) + 0.5f) / s - cy - pass.dy);
      if (v > 0.7f * r) continue;
      for (int px = c0; px < c1; ++px) {
        float u = (static_cast<float>(px) + 0.5f) / s - cx - pass.dx;
        if (!right) u = -u;
        // The horizontal distance from the band's middle. In a 40 x 40 box r is 16.8: the tip lies
        // 4.2 units ahead of the centre and the arms end about 5.8 behind it.
        const float d = std::fabs(u + 0.85f * v - 0.25f * r);
        if (d >= R) continue;
        // Times the scale this is the depth in canvas pixels, so the edge fades over one pixel at
        // any scale.
        const float a = std::min(1.0f, (R - d) * s);
        if (shadow)
          rBlend(px, py, 0, 0.6f * a);
        else
          rBlend(px, py, colour, a);
      }
    }
  }
}

}  // namespace vesk::game
