/*
 * Turns the counters of a VR self-test run into report lines and one pass or fail. vrTestReport
 * writes the checks in a fixed order and narrows the verdict as it goes; some checks count towards
 * it, while others, such as the fades and the camera cuts, are only printed. The two-gun check has
 * its own function, whose result feeds back into the verdict. Limits on a share of the samples are
 * integer products, not ratios, so a zero count cannot divide.
 */
#include "src/start/vr_self_test.h"

#include "util/printf_text.h"

namespace vesk {
namespace {

using util::printfText;

// No samples give 0, which would pass an upper limit on the error, so a check that needs samples
// tests their count as well.
double mean(double sum, int n) { return n > 0 ? sum / n : 0; }
const char* onOff(bool on) { return on ? "on" : "off"; }

// The two-gun test's lines; whether it passes.
bool dualTest(const VrTestCounts& c, std::string& out) {
  const VrTestCounts::Shots &r = c.rightAlone, &l = c.leftAlone, &b = c.both;
  const double leftError = mean(c.leftErrorSum, c.leftRoundTrips);
  out += printfText(
      "vr dual test: right alone %d pulls / %d shots / %d hits, left alone %d / %d / %d, both %d / "
      "%d / right %d + "
      "left %d hits; left gun round trips %d, mean error %.3f, depth hits %d\n",
      r.pulls, r.shots, r.hits, l.pulls, l.shots, l.hits, b.pulls, b.shots, b.hits, c.bothLeftHits,
      c.leftRoundTrips, leftError, c.leftDepthHits);
  // Without the magazine test this stays true and has no say in the result.
  bool magazines = true;
  if (c.dualMagazines) {
    out += printfText(
        "vr dual magazines test: left gun %u rounds spent / %u reloads of its own; %d ticks left "
        "empty with the right "
        "loaded; reloads of one gun alone: left %d, right %d\n",
        c.leftRoundsSpent, c.leftOwnReloads, c.emptyTicks, c.reloadsLeftAlone, c.reloadsRightAlone);
    // Each of these must have happened at least once; a single magazine shared by both guns could
    // not be empty on the left while loaded on the right.
    magazines = c.leftRoundsSpent > 0 && c.leftOwnReloads > 0 && c.emptyTicks > 0 &&
                c.reloadsLeftAlone > 0 && c.reloadsRightAlone > 0;
  }
  // b.hits holds only the right gun's hits from the shots with both, so the left gun's come from
  // bothLeftHits.
  const int rightHits = r.hits + b.hits, leftHits = l.hits + c.bothLeftHits;
  // The magazine test is let off the shots with both guns, and the screen view the left gun's
  // round trips. Otherwise at least one trip is needed, with a mean error below 2.
  const bool ok = l.shots > 0 && r.shots > 0 && (b.shots > 0 || c.dualMagazines) && rightHits > 0 &&
                  leftHits > 0 && l.hits > 0 &&
                  (c.screenView || (c.leftRoundTrips >= 1 && leftError < 2.0)) && magazines;
  out += printfText("vr dual test: %s (right gun %d hits, left gun %d hits)\n",
                    ok ? "ok" : "FAILED", rightHits, leftHits);
  return ok;
}

}  // namespace

VrTestReport vrTestReport(const VrTestCounts& c, bool questSim, bool dual) {
  VrTestReport report;
  std::string& out = report.lines;
  const int trips = c.roundTrips;
  const double error = mean(c.errorSum, trips);
  out += printfText(
      "vr preview test: %d frames (+ %d on the cinema screen, not checked), %d round trips "
      "checked, mean error %.3f, "
      "worst %.3f arcade units, %d over 6 units; %d with the gun's view blocked (not counted); gun "
      "ray depth hits %d\n",
      c.frames, c.cinemaFrames, trips, error, c.worst, c.over6, c.blocked, c.depthHits);
  // At most one round trip in 50 may be over 6 units: 100 trips allow 2, and 49 allow none. A
  // questSim run may pass with no trips at all; the screen view has its own limits at the end.
  const bool previewOk = c.screenView || (trips == 0 && questSim) ||
                         (trips >= 1 && error < 2.0 && 50 * c.over6 <= trips);
  out += printfText(
      "vr offscreen test: pulls %d shot / %d reload / %d ignored (offscreen_reload = %s); aim on "
      "the screen %d frames, "
      "%d of them taken as off\n",
      c.pullsShot, c.pullsReload, c.pullsIgnored, c.offscreenReloadAny ? "any" : "below",
      c.aimOnScreen, c.aimTakenOff);
  // The same one in 50; with no frames of aim on the screen, none may be taken as off.
  const bool aimKept = 50 * c.aimTakenOff <= c.aimOnScreen;
  bool offscreenOk = previewOk && aimKept;
  if (c.cpuRay) {
    out += printfText(
        "vr cpu ray test: %d rays, %d agree with the eye's depth (within 5 %% or 0.2 m); the "
        "others: the CPU test "
        "missed %d, the depth missed %d, the CPU nearer %d, farther %d; %.1f us a ray\n",
        c.rays, c.raysAgree, c.cpuMissed, c.depthMissed, c.cpuNearer, c.cpuFarther,
        mean(c.rayNs / 1000, c.rays));
    // This replaces the result above instead of adding to it, which is why aimKept is named again.
    // The screen view and questSim exemptions go, over6 may reach one trip in 12 (120 trips allow
    // 10), and at least half the rays must agree.
    offscreenOk = trips >= 1 && error < 2.0 && 12 * c.over6 <= trips && c.rays >= 1 &&
                  2 * c.raysAgree >= c.rays && aimKept;
  }
  out += printfText(
      "vr shot flash test: %d flash / spark draws moved out to the hit (mean %.2f m; "
      "shot_flash_at_hit %s)\n",
      c.flashesMoved, c.flashMovedMean, onOff(c.shotFlashAtHit));
  out += printfText("vr fade test: %d frames with a full-screen fade over the whole eye\n",
                    c.fadeFrames);
  out += printfText(
      "vr hands test: shown %d frames; shown outside control %d, hidden in control %d (both must "
      "be 0); paused %d, "
      "first-person cut-scenes %d\n",
      c.handsShown, c.handsOutsideControl, c.handsHiddenInControl, c.handsPaused,
      c.handsFirstPerson);
  out += printfText(
      "vr fix test: %d fireball draws moved out to 1.2 m; %d frames with the player's space's "
      "pitch held at 60 "
      "degrees; %d frames the left hand left out near the head\n",
      c.fireballsMoved, c.pitchHeld, c.leftHandLeftOut);
  out += printfText(
      "vr menu hands test: %d big-screen frames, %d with the hands drawn (Hands in Menus %s)\n",
      c.bigScreenFrames, c.bigScreenHands, onOff(c.handsInMenus));
  // The flash, fade, fix and menu hands counts have no part in this, so they cannot fail the run.
  bool verdict = offscreenOk && c.handsOutsideControl == 0 && c.handsHiddenInControl == 0;
  out += printfText(
      "vr fade-in test: %d creatures faded in (first seen outside the flat view; fade_in %.2f "
      "s%s), %d frames with one "
      "fading\n",
      c.fadedIn, c.fadeIn, c.fadeInAll ? ", all" : "", c.fadingFrames);
  if (c.leftHanded) {
    out += printfText(
        "vr left-handed test: %d frames with the gun tracked, %d of them on the left controller "
        "(left of "
        "the head)\n",
        c.gunTracked, c.gunOnLeft);
    // At least one tracked frame is required, or a gun that was not tracked at all would pass as 0
    // == 0.
    verdict = verdict && c.gunTracked >= 1 && c.gunOnLeft == c.gunTracked;
  }
  if (c.vignette)
    out +=
        printfText("vr vignette test: %d camera cuts ignored; the vignette over half %d frames\n",
                   c.cutsIgnored, c.vignetteHalf);
  // When the panel was not pulled in on any frame, the last number is the panel's set distance
  // instead of a nearest one.
  out += printfText(
      "vr hud test: a creature in the panel's view %d frames; nearer than panel_distance %d, "
      "nearer than the panel as "
      "drawn %d (hud_distance = %s), nearer than hud_min_distance + 0.25 m %d; the panel pulled in "
      "%d frames, nearest "
      "%.2f m\n",
      c.panelCreature, c.nearerPanelDistance, c.nearerPanelDrawn,
      c.hudAdaptive ? "adaptive" : "fixed", c.nearerHudMin, c.panelPulled,
      c.panelPulled > 0 ? c.nearest : c.panelDistance);
  // dualTest stands first so that its lines are written even when the verdict is already false;
  // the other way round, && would skip the call.
  if (dual) verdict = dualTest(c, out) && verdict;
  if (c.cinema) {
    out += printfText("vr cinema test: %d frames on the cinema screen\n", c.cinemaFrames);
    verdict = verdict && c.cinemaFrames >= 1;
  }
  report.ok = verdict;
  if (c.screenView) {
    const double screenError = mean(c.screenErrorSum, c.screenTrips);
    out += printfText(
        "vr screen view test: %d frames of play on the screen (screen %.1f m, %.2f m wide); %d "
        "round trips (the gun "
        "pointed at the last frame's aim on the screen), mean error %.3f, worst %.3f arcade units, "
        "%d over 2\n",
        c.screenPlay, c.screenDistance, c.screenWidth, c.screenTrips, screenError, c.screenWorst,
        c.screenOver2);
    // Tighter than the limits above: a mean error below 0.5 and at most one trip in 50 over 2
    // units. The result goes into report.ok, which the last line prints, and not back into
    // verdict.
    report.ok = verdict && c.screenPlay >= 1 && c.screenTrips >= 1 && screenError < 0.5 &&
                50 * c.screenOver2 <= c.screenTrips;
  }
  out += printfText("vr preview test: %s\n", report.ok ? "ok" : "FAILED");
  return report;
}

}  // namespace vesk
