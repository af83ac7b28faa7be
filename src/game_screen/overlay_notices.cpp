// The session's notices over the game picture.
#include "src/game_screen/overlay_notices.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <sstream>

#include "game/session/skip_ring_spot.h"
#include "game/view/game_view.h"
#include "src/loop/main_loop.h"
#include "src/start/start_hooks.h"
#include "src/game_screen/overlay_texts.h"

namespace vesk {
namespace {

constexpr std::uint64_t kTrailerNoteMs = 1000;
constexpr float kArcadeEdge = 248;  // the arcade picture's left and right edges
// The length of "Only the host can skip"; change both together.
constexpr int kSkipNoteColumns = 22;
// Pixels of width needed for each step of the statistics' scale.
constexpr int kStatsWidth = 496;

// The layer ready to draw: made with its colours on first use.
Overlay* ready(OverlayNotices::Layer& l, int alpha, std::array<int, 3> text) {
  // State 0 is untried, 1 ready and -1 failed. A failed layer is not tried again until shutdown
  // resets it, and callers get null and skip their notice.
  if (l.state == 0) {
    std::string error;
    l.state = l.overlay.init(error) ? 1 : -1;
    if (l.state == 1) {
      l.overlay.backAlpha = static_cast<std::uint8_t>(alpha);
      for (int i = 0; i < 3; ++i) l.overlay.color[i] = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
    }
  }
  return l.state == 1 ? &l.overlay : nullptr;
}
Overlay* ready(OverlayNotices::Layer& l, const OverlayColours& c) { return ready(l, c.alpha, c.text); }

// New colours clear the picture, so that the next text draws it again.
void recolour(Overlay& o, const OverlayColours& c) {
  o.backAlpha = static_cast<std::uint8_t>(c.alpha);
  for (int i = 0; i < 3; ++i) o.color[i] = static_cast<std::uint8_t>(c.text[static_cast<std::size_t>(i)]);
  o.lines.clear();
  o.width = 0;
}

// The scale that fits `columns` glyphs in `room` pixels, within [1, most].
int fitScale(int room, std::size_t columns, int most) {
  // One glyph more than the text, as room for the box's margin: 22 columns need 23 glyph widths,
  // so room for 50 gives scale 2. Text that does not fit even at scale 1 is still drawn at 1.
  const int box = static_cast<int>(columns) * Overlay::kGlyph + Overlay::kGlyph;
  return std::max(1, std::min(room / box, most));
}

void bottomCentre(Overlay& o, const NoticeFrame& f) {
  o.drawAnchored(f.pw, f.ph, static_cast<float>(f.pw) / 2, static_cast<float>(f.ph - 6), 0.5f, 1.0f);
}

}  // namespace

void OverlayNotices::draw(const NoticeFrame& f) {
  const float cx = static_cast<float>(f.pw) / 2;

  // Times are unsigned milliseconds, and a switch time of 0 means there is nothing to show.
  if (f.trailerSwitchedAt != 0 && f.now - f.trailerSwitchedAt < kTrailerNoteMs) {
    if (Overlay* o = ready(trailerTag, 170, {235, 235, 220})) {
      o->setText({f.trailer ? "Trailer Mode On (F7)" : "Trailer Mode Off (F7)"}, trailerScale(f.ph));
      bottomCentre(*o, f);
    }
  }

  if (f.hints) {
    // Qualified because the member hintLevel hides the function of the same name.
    const int level = vesk::hintLevel(f.panelOpen, f.viewerState, f.hintTime, f.now);
    if (level > 0) {
      if (Overlay* o = ready(hintTag, hintColours(level))) {
        // Recolouring throws the drawn text away, so it happens only when the level changes; the
        // starting level of -1 makes the first draw count as a change.
        if (level != hintLevel) recolour(*o, hintColours(level));
        hintLevel = level;
        o->setText(f.hintLines, f.ph >= 1080 ? 2 : 1);
        bottomCentre(*o, f);
      }
    }
  }

  std::vector<std::string> lines = f.padNotice;
  if (f.calibrating) {
    // The calibration's instructions take the place of the pad notice, as both use the same layer
    // and spot.
    lines = f.calibrationLines;
    if (Overlay* o = ready(target, targetColours)) {
      // Three rows of text form the cross, which is drawn at the target given as fractions of the
      // picture.
      o->setText({"\\ | /", "- + -", "/ | \\"}, targetScale(f.ph));
      o->drawAt(f.pw, f.ph, static_cast<float>(f.pw) * f.targetX, static_cast<float>(f.ph) * f.targetY);
    }
  }
  if (!lines.empty()) {
    if (Overlay* o = ready(notice, noticeColours)) {
      o->setText(lines, noticeScale(f.ph));
      // A quarter of the way down while paused, otherwise the middle: 270 or 540 in a picture 1080
      // high.
      o->drawAt(f.pw, f.ph, cx, static_cast<float>(f.ph) / (f.paused ? 4 : 2));
    }
  }

  const std::optional<float> fill = skipRingFill(f.heldSeconds, f.skipping);
  // The ring is set up only when it is first needed, and a failed set-up is logged once and not
  // repeated.
  if (fill && f.view && !f.trailerHides && f.runtime && ringState >= 0) {
    if (ringState == 0) {
      std::string error;
      ringState = ring.init(error) ? 1 : -1;
      if (ringState < 0) SDL_Log("%s", error.c_str());
    }
    float lx = 0, ly = 0, rx = 0, ry = 0;
    game::GameView::fromArcade(-kArcadeEdge, 0, f.ww, f.wh, lx, ly);
    game::GameView::fromArcade(kArcadeEdge, 0, f.ww, f.wh, rx, ry);
    // Turns window units into picture pixels: a window 1280 wide with a picture of 2560 gives 2.
    // The lower bound of 2 avoids a division by zero.
    const float s = static_cast<float>(f.pw) / static_cast<float>(std::max(f.ww, 2));
    float x = 0, y = 0, size = 0;
    // No ring is drawn when no spot is found for it.
    if (ringState == 1 && game::skipRingSpot(*f.runtime, f.pw, f.ph, s * lx, s * (rx - lx), x, y, size))
      ring.draw(f.pw, f.ph, x, y, size, *fill);
  }

  if (f.online) online(f);
}

void OverlayNotices::online(const NoticeFrame& f) {
  const int limit = textScaleLimit(f.ph);
  if (f.now < f.skipNoteUntil) {
    if (Overlay* o = ready(skipNote, 150, {255, 255, 255})) {
      o->setText({"Only the host can skip"}, fitScale(f.pw / 2, kSkipNoteColumns, limit));
      o->drawAnchored(f.pw, f.ph, static_cast<float>(f.pw) / 2, static_cast<float>(f.ph) * 0.82f, 0.5f, 1.0f);
    }
  }
  if (!f.message.empty()) {
    if (Overlay* o = ready(message, 170, {235, 235, 220})) {
      // Leaves 16 pixels of the width free. The size counts bytes, so text beyond ASCII may come
      // out smaller than it needs to be.
      o->setText({f.message}, fitScale(f.pw - 16, f.message.size(), noticeScale(f.ph)));
      o->drawAt(f.pw, f.ph, static_cast<float>(f.pw) / 2, static_cast<float>(f.ph) / 2);
    }
  }
  // The skip note and the message above still show after the game has ended or in Trailer Mode;
  // the connection figures below do not.
  if (f.onlineEnded || f.trailerHides) return;
  if (f.netInfo == 2) {
    if (Overlay* o = ready(stats, 150, {200, 255, 200})) {
      std::vector<std::string> lines;
      std::istringstream in(f.stats);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      // A picture 1280 wide gives scale 2 and one 1920 wide gives 3, before the limit.
      o->setText(lines, std::max(1, std::min(f.pw / kStatsWidth, limit)));
      bottomCentre(*o, f);
    }
  } else if (f.netInfo == 1 && f.measured) {
    // The colours passed here count only when the layer is first made; a later change of level
    // goes through recolour.
    if (Overlay* o = ready(roundTrip, roundTripColours(f.linkLevel))) {
      if (f.linkLevel != linkLevel) recolour(*o, roundTripColours(f.linkLevel));
      linkLevel = f.linkLevel;
      const std::string text = roundTripText(f.roundTripMs, f.lagging);
      o->setText({text}, fitScale(f.pw / 3, text.size(), limit));
      bottomCentre(*o, f);
    }
  }
}

// Shuts down only what was set up, then marks everything untried, failed layers included, so a
// later draw starts afresh. The levels return to -1 to match.
void OverlayNotices::shutdown() {
  for (Layer* l : {&trailerTag, &hintTag, &target, &notice, &message, &skipNote, &stats, &roundTrip}) {
    if (l->state == 1) l->overlay.shutdown();
    l->state = 0;
  }
  if (ringState == 1) ring.shutdown();
  ringState = 0;
  hintLevel = linkLevel = -1;
}

namespace {

// The calibration under way, a Wii Remote's or else a light gun's: its
// target and instructions.
void calibrationNotice(MainLoop& l, NoticeFrame& f) {
  const GameHooks& h = l.hooks.game;
  f.calibrating = (h.wiimoteTarget && h.wiimoteTarget(f.targetX, f.targetY, f.calibrationLines));
  // The light guns are asked only when no Wii Remote target was given, so one calibration shows at
  // a time.
  if (!f.calibrating && l.lightGuns.calibrationTarget(f.targetX, f.targetY)) {
    f.calibrating = true;
    f.calibrationLines = l.lightGuns.calibrationLines();
  }
}

// The run's one set of overlays, made on first use.
OverlayNotices& runNotices() {
  static OverlayNotices notices;
  return notices;
}

// The menus' calibration overlays: a red cross with no box on the target,
// the instructions in yellow on a darker box.
OverlayNotices& menuCalibration() {
  // A set of its own, because a layer takes its colours when it is first made; they are therefore
  // changed here before anything is drawn.
  static OverlayNotices notices = [] {
    OverlayNotices n;
    n.targetColours = {0, {255, 60, 40}};
    n.noticeColours = {200, {255, 230, 120}};
    return n;
  }();
  return notices;
}

}  // namespace

NoticeFrame noticeFrame(MainLoop& l, int pw, int ph) {
  const GameHooks& h = l.hooks.game;
  NoticeFrame f;
  f.pw = pw;
  f.ph = ph;
  f.ww = l.windowWidth;
  f.wh = l.windowHeight;
  f.runtime = l.game.runtime;
  f.view = l.game.view != nullptr;
  f.paused = l.pause.open;
  // From nanoseconds to milliseconds, the unit of the notice times that draw compares.
  f.now = l.clock.now() / 1'000'000;
  const bool viewer = h.sceneViewer && h.sceneViewer();
  f.trailer = l.trailer;
  // The scene viewer keeps its notices even in Trailer Mode.
  f.trailerHides = l.trailer && !viewer;
  if (viewer && h.sceneViewerHints) h.sceneViewerHints(f);
  std::uint64_t& switched = l.screen.trailerNoteAt;
  // The reference clears the screen's own time once the note has run out, so later frames have
  // nothing to compare.
  if (switched != 0 && f.now - switched / 1'000'000 >= kTrailerNoteMs) switched = 0;
  // A switch within the first millisecond would round down to 0 and read as none, so it is raised
  // to 1.
  f.trailerSwitchedAt = switched == 0 ? 0 : std::max<std::uint64_t>(switched / 1'000'000, 1);
  if (h.padNotice) f.padNotice = h.padNotice();
  calibrationNotice(l, f);
  f.heldSeconds = l.screen.heldSeconds;
  f.skipping = l.screen.skipping;
  if (const OnlineGame* net = l.s.online.get()) {
    f.online = true;
    f.skipNoteUntil = l.onlineInput.skipNoteUntil;
    f.message = net->message();
    f.onlineEnded = net->ended();
    f.netInfo = l.s.settings.netinfo;
    // The statistics text is fetched only at the setting that draws it.
    if (f.netInfo == 2) f.stats = net->stats();
    const OnlineGame::Link link = net->link();
    f.roundTripMs = link.ms;
    f.linkLevel = link.level;
    f.lagging = link.lagging;
    f.measured = link.measured;
  }
  return f;
}

void drawOverlayNotices(MainLoop& l, int pw, int ph) {
  runNotices().draw(noticeFrame(l, pw, ph));
}

// For use outside the game's own notices: only the sizes and the calibration are filled in, and
// nothing is drawn when none is under way.
void drawCalibrationNotice(MainLoop& l, int pw, int ph) {
  NoticeFrame f;
  f.pw = pw;
  f.ph = ph;
  f.ww = l.windowWidth;
  f.wh = l.windowHeight;
  calibrationNotice(l, f);
  if (f.calibrating) menuCalibration().draw(f);
}

}  // namespace vesk
