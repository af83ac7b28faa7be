// The pad script's device frames: Motion + Stick with its ratchet, recentre
// and off-screen reload, the touchpad as trackpad and pointer, a pad
// unplugged in play and two pads, the light guns (absolute devices, their
// calibration, assigned guns and the kernel's mice and guns) and four
// players with their own pads.
#include <SDL3/SDL.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>

#include "game/input/light_guns.h"
#include "game/input/pad_script.h"
#include "game/input/pad_self_test.h"
#include "game/input/pads.h"
#include "game/input/pause.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "util/printf_text.h"

namespace vesk::game {
namespace {

using namespace padscript;
using util::printfText;

// deviceOf() gives these ids back, so the checks compare the seats with them. They must differ
// from one another and from 0, which deviceOf() returns for a seat without a device.
constexpr std::uint64_t kGun = 9001, kMouse = 9002;         // the absolute gun and the mouse
constexpr std::uint64_t kGunA = 9101, kGunB = 9102;         // the two assigned guns
constexpr std::uint64_t kEvGun = 9201, kEvMouse = 9202;     // the kernel's gun and mouse
constexpr std::uint64_t kRawMouse1 = 9301, kRawMouse2 = 9302;  // the two extra mice
// Left, top, right and bottom as fractions of the window. The first target stands at 0.1 and the
// second at 0.9, so with these values a reading is its own point: 0.25 lands at 0.25 of the width.
constexpr std::array<float, 4> kDefaultCal = {0.1f, 0.1f, 0.9f, 0.9f};
// Down and up in one call make a whole click, so no button stays held into the next frame.
constexpr std::int32_t kPull = LightGuns::kTriggerDown | LightGuns::kTriggerUp;
constexpr std::int32_t kRight = LightGuns::kRightDown | LightGuns::kRightUp;

// The settings applied to the pads and the light guns, and the guns' devices forgotten.
void configureGuns(PadTest::Ctx& ctx) {
  ctx.pads.configure(ctx.config);
  ctx.guns.configure(ctx.config);
  // With the devices forgotten, a seat's gun is whichever one is used next. The frames that call
  // this rely on it, since the order of first use decides who gets which gun.
  ctx.guns.reset();
}

// Applies the settings to the pads alone and leaves the guns' devices as they are.
void configure(PadTest::Ctx& ctx) { ctx.pads.configure(ctx.config); }

// One kernel input event and the end of its packet.
void packet(LightGuns& guns, std::uint64_t id, int type, int code, int value) {
  // Values count when SYN_REPORT closes the packet. A caller that wants several in one packet
  // sends the earlier ones through evdevEvent() and just the last through here.
  guns.evdevEvent(id, type, code, value);
  guns.evdevEvent(id, EV_SYN, SYN_REPORT, 0);
}

}  // namespace

// Makes the frame's events in the switch and sends the gyro readings afterwards. Pairs of cases
// share a body in which `frame == n` is true on the first and false on the second: a press, then
// its release.
void PadTest::Impl::devicesBefore(int frame, Ctx& ctx) {
  VPad& pad0 = pads[0];
  static constexpr float kRight05[3] = {0, -0.5f, 0}, kRight3[3] = {0, -3.0f, 0};
  static constexpr float kUp[3] = {0.3f, 0, 0};
  switch (frame) {
    // Motion + Stick: the ratchet, the recentre and the off-screen reload.
    case 481:
    case 482:
      pad2(ctx).style = frame == 481 ? Pads::kClassic : Pads::kMotionStick;
      configure(ctx);
      break;
    case 483:
    case 545:
      // A fresh gravity reading after the style has changed and before the gyro is used, on 483
      // for the turns from 484 and on 545 for those from 546.
      flat(pad0);
      break;
    case 484:
      saveBase(ctx);
      // Held from 484 to 503, twenty frames or a third of a second: too long for a tap, so letting
      // go must not recentre. The press on 517 lasts one frame and must.
      pad0.button(SDL_GAMEPAD_BUTTON_NORTH, true);
      break;
    case 504:
    case 518:
      pad0.button(SDL_GAMEPAD_BUTTON_NORTH, false);
      break;
    case 505:
      pad0.button(SDL_GAMEPAD_BUTTON_RIGHT_STICK, true);
      break;
    case 506:
      pad0.button(SDL_GAMEPAD_BUTTON_RIGHT_STICK, false);
      // The right stick's click has put the crosshair in the middle by now, so the base is taken
      // after that jump and the ten frames of fine aim, 506 to 515, are measured alone.
      saveBase(ctx);
      pad0.axis(SDL_GAMEPAD_AXIS_RIGHTX, 32767);
      break;
    case 516:
      pad0.axis(SDL_GAMEPAD_AXIS_RIGHTX, 0);
      break;
    case 517:
      pad0.button(SDL_GAMEPAD_BUTTON_NORTH, true);
      break;
    case 529:
    case 530:
      pad0.button(SDL_GAMEPAD_BUTTON_SOUTH, frame == 529);
      break;
    // The touchpad: a trackpad swipe, a tap, the click, then the Touchpad style.
    case 531:
      // The gyro has left the crosshair beyond the window's right edge; it is put back in the
      // middle so the swipe starts from a known point inside.
      ctx.seats[1].x = 0.5f * float(ctx.w);
      ctx.seats[1].y = 0.5f * float(ctx.h);
      saveBase(ctx);
      pad0.touch(0.5f, 0.5f, true);
      break;
    case 532:
    case 533:
      // With the touch-down at 0.5 this makes a swipe of 0.2 of the pad's width in two moves. The
      // finger lifts on 534 where it last was, so the lift adds nothing.
      pad0.touch(frame == 532 ? 0.6f : 0.7f, 0.5f, true);
      break;
    case 534:
      pad0.touch(0.7f, 0.5f, false);
      break;
    case 535:
    case 536:
      // Down on 535 and up on 536 at the same spot is a tap. It can count only once the finger is
      // up, so the reload is looked for on 536.
      pad0.touch(0.3f, 0.3f, frame == 535);
      break;
    case 537:
    case 538:
      pad0.button(SDL_GAMEPAD_BUTTON_TOUCHPAD, frame == 537);
      break;
    case 539:
      pad2(ctx).style = Pads::kTouchStyle;
      configure(ctx);
      break;
    case 540:
    case 541:
      pad0.touch(0.25f, 0.75f, frame == 540);
      break;
    case 542:
      // With this at 1 the same kind of tap has to shoot instead of reloading; 544 puts it back to
      // 0 along with the style.
      pad2(ctx).kinds[kPadTouch].touchclick = 1;  // Shoot
      configure(ctx);
      pad0.touch(0.5f, 0.5f, true);
      break;
    case 543:
      pad0.touch(0.5f, 0.5f, false);
      break;
    case 544:
      pad2(ctx).kinds[kPadTouch].touchclick = 0;
      pad2(ctx).style = Pads::kMotionStick;
      configure(ctx);
      break;
    case 546:
      saveBase(ctx);
      break;
    case 557:
    case 558:
      pad0.button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, frame == 557);
      break;
    case 559:
    case 560:
      pad0.trigger(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, frame == 559 ? 1.0f : 0.0f);
      break;
    case 561:
    case 562:
      // Applied before the trigger is pulled. L2 reloaded on 366, so a pull that came ahead of the
      // setting could count as a reload.
      pad2(ctx).kinds[kPadMix].shoot = frame == 561 ? 2 : 0;  // L2
      configure(ctx);
      pad0.trigger(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, frame == 561 ? 1.0f : 0.0f);
      break;
    // Hot-plug and two pads.
    case 563:
      detach(pad0);
      break;
    case 564:
      // Plugged in while the game waits for player 2's pad. The wait has to end, but the pause
      // stays until the new pad's Start on 565.
      attach(pads[1], VPad::kXbox);
      break;
    case 565:
    case 566:
      pads[1].button(SDL_GAMEPAD_BUTTON_START, frame == 565);
      break;
    case 567:
      ctx.config.p1input = 2;
      resetPadBlock(ctx.config, ctx.pads, 0, Pads::kClassic);
      // Player 1's input and pad block are set before this pad is there, so it goes to the seat
      // still without one, and after(568) expects player 2 to keep the Xbox pad.
      attach(pads[2], VPad::kSwitchPro);
      break;
    case 569:
      saveBase(ctx);
      pads[2].axis(SDL_GAMEPAD_AXIS_LEFTX, 16383);
      break;
    case 579:
      pads[2].axis(SDL_GAMEPAD_AXIS_LEFTX, 0);
      break;
    case 580:
      // Both players are taken off their pads before these are detached. Pulling the pad of a
      // player who uses one opens the pause, as on 563.
      ctx.config.p1input = ctx.config.p2input = 0;
      resetPadBlock(ctx.config, ctx.pads, 0, 0);
      resetPad2(ctx, 0);
      detach(pads[1]);
      detach(pads[2]);
      break;
    // Light guns: an absolute gun, the mouse by its raw motion, the calibration.
    case 581:
      ctx.config.p2input = 3;
      ctx.config.gunCal[1] = kDefaultCal;
      configureGuns(ctx);
      // Being the first device used since the reset, this gun becomes player 2's, the one player
      // set to a light gun.
      ctx.guns.absolute(kGun, 0.25f, 0.5f);
      break;
    case 582:
      ctx.guns.buttons(kGun, kPull);
      break;
    case 583:
      ctx.guns.buttons(kGun, kRight);
      break;
    case 584:
      // 1.2 is beyond the window's right edge. The point has to be in place before the pull,
      // because where the gun points makes the trigger a reload instead of a shot.
      ctx.guns.absolute(kGun, 1.2f, 0.5f);
      ctx.guns.buttons(kGun, kPull);
      break;
    case 585:
      saveBase(ctx);
      // With light guns on, player 1's crosshair follows raw motion. This moves it 30 pixels,
      // while the window position pushed on 586 must move nothing.
      ctx.guns.relative(kMouse, 30, 0);
      break;
    case 586:
      saveBase(ctx);
      ctx.moveMouse(10, 10);
      break;
    case 587:
      ctx.guns.startCalibration();
      break;
    case 588:
    case 589:
    case 590:
      // 588 shoots at the first target from (0.15, 0.2) and 589 at the second from (0.85, 0.8).
      // 590 goes back to the first reading without a shot, to see it land on the target at 0.1.
      ctx.guns.absolute(kGun, frame == 589 ? 0.85f : 0.15f, frame == 589 ? 0.8f : 0.2f);
      if (frame != 590) ctx.guns.buttons(kGun, kPull);
      break;
    case 591:
      ctx.config.p2input = 0;
      // The calibration shots changed the stored values; without this the points expected of the
      // next guns would be off.
      ctx.config.gunCal[1] = kDefaultCal;
      configureGuns(ctx);
      break;
    // Guns pinned to players by their device paths, and the assignment step.
    case 592:
      ctx.config.p1input = ctx.config.p2input = 3;
      // Pins gun B to player 1. Gun A is used first all the same, so it must pass over that seat
      // and go to player 2.
      ctx.config.gunDev[0] = "test-gun-b";
      ctx.config.gunName[0] = "Gun B";
      configureGuns(ctx);
      ctx.guns.describe(kGunA, "test-gun-a", "Gun A");
      ctx.guns.describe(kGunB, "test-gun-b", "Gun B");
      ctx.guns.absolute(kGunA, 0.3f, 0.4f);
      break;
    case 593:
      ctx.guns.absolute(kGunB, 0.7f, 0.6f);
      break;
    case 594:
      // Seat index 1, player 2, now waits for a gun. The pins are cleared first, or gun B would
      // still belong to player 1; the next pull settles the assignment and must not shoot.
      ctx.guns.assignSeat = 1;
      ctx.guns.deviceName[0].clear();
      ctx.guns.deviceName[1].clear();
      ctx.guns.buttons(kGunB, kPull);
      break;
    case 595:
      // Gun A lost player 2's seat to gun B a frame ago. Its next use takes the free seat of
      // player 1, and this same pull already shoots there.
      ctx.guns.buttons(kGunA, kPull);
      break;
    // The kernel's devices: two extra mice, an absolute gun and a mouse.
    case 596:
      ctx.config.p1input = ctx.config.p2input = 0;
      ctx.config.gunDev = {};
      ctx.config.gunName = {};
      configureGuns(ctx);
      saveBase(ctx);
      // The base is saved before these packets and the mice are switched on after them, so 5 or 7
      // pixels of movement would show that early motion had leaked through. They still count the
      // devices and set who was used first.
      packet(ctx.guns, kRawMouse1, EV_REL, REL_X, 5);
      packet(ctx.guns, kRawMouse2, EV_REL, REL_Y, 7);
      miceSeen = std::int32_t(ctx.guns.rawMice.size());
      ctx.guns.evdevMiceOn();
      break;
    case 597:
      ctx.config.p2input = 3;
      configureGuns(ctx);
      // The range has to be known before the first reading: 250 of 0 to 1000 is a quarter of the
      // width, 250 of 0 to 500 half the height.
      ctx.guns.evdevRange(kEvGun, 0, 1000, 0, 500);
      ctx.guns.evdevEvent(kEvGun, EV_ABS, ABS_X, 250);
      packet(ctx.guns, kEvGun, EV_ABS, ABS_Y, 250);
      break;
    case 598:
      saveBase(ctx);
      // 12 and 8 add up with the -6 below into one packet, (20, -6).
      ctx.guns.evdevEvent(kEvMouse, EV_REL, REL_X, 12);
      ctx.guns.evdevEvent(kEvMouse, EV_REL, REL_X, 8);
      packet(ctx.guns, kEvMouse, EV_REL, REL_Y, -6);
      ctx.guns.evdevEvent(kEvMouse, EV_REL, REL_X, 50);
      // SYN_DROPPED says the kernel lost events. What is pending, the 50, is void, and so is
      // everything up to the next SYN_REPORT, which takes the 70 too. A wrong reading would show
      // as 70, 90 or 140 instead of 20.
      ctx.guns.evdevEvent(kEvMouse, EV_SYN, SYN_DROPPED, 0);
      packet(ctx.guns, kEvMouse, EV_REL, REL_X, 70);
      break;
    case 599:
      packet(ctx.guns, kEvGun, EV_KEY, BTN_LEFT, 1);
      packet(ctx.guns, kEvGun, EV_KEY, BTN_LEFT, 0);
      packet(ctx.guns, kEvGun, EV_KEY, BTN_LEFT, 2);  // the key's auto-repeat
      break;
    case 600:
      // Zero on both axes counts as pointing off the screen, so the pull in the packets below has
      // to reload.
      ctx.guns.evdevEvent(kEvGun, EV_ABS, ABS_X, 0);
      ctx.guns.evdevEvent(kEvGun, EV_ABS, ABS_Y, 0);
      packet(ctx.guns, kEvGun, EV_KEY, BTN_LEFT, 1);
      packet(ctx.guns, kEvGun, EV_KEY, BTN_LEFT, 0);
      break;
    // Four players, 3 and 4 on Xbox pads.
    case 601:
      ctx.config.p2input = 0;
      // The four-seat mode is on before the settings for players 3 and 4 are applied and their
      // pads attached. The checks follow on 603, the Start presses to join from 604.
      ctx.runtime.coop4_enable();
      ctx.config.players = 4;
      ctx.config.p3input = ctx.config.p4input = 2;
      configureGuns(ctx);
      attach(pads[3], VPad::kXbox);
      attach(pads[4], VPad::kXbox);
      break;
    case 604:
    case 605:
      pads[3].button(SDL_GAMEPAD_BUTTON_START, frame == 604);
      break;
    case 606:
    case 607:
      pads[4].button(SDL_GAMEPAD_BUTTON_START, frame == 606);
      break;
    case 611:
      keepPlayersAlive(ctx.runtime);
      for (std::size_t p = 0; p < 2; ++p) {
        // Players 3 and 4 have runtime indices 2 and 3, hence p + 2. Their results are read as a
        // rise over these counts, not through countCheck().
        shotsBefore[p] = ctx.runtime.shotsOnScreen[p + 2];
        reloadsBefore[p] = ctx.runtime.shotsOffScreen[p + 2];
      }
      break;
    case 612:
    case 613:
      pads[3].trigger(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, frame == 612 ? 1.0f : 0.0f);
      break;
    case 614:
    case 615:
      pads[4].trigger(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, frame == 614 ? 1.0f : 0.0f);
      break;
    case 618:
    case 619:
      pads[3].trigger(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, frame == 618 ? 1.0f : 0.0f);
      break;
    case 625:
      detach(pads[3]);
      detach(pads[4]);
      // Back to two seats before 626, which relies on the four-seat scalings doing nothing in that
      // state.
      ctx.runtime.coop4 = 0;
      ctx.config.players = 2;
      configureGuns(ctx);
      break;
    default:
      break;
  }
  // The gyro readings of the turns, after the frame's buttons.
  if (frame >= 484 && frame <= 493) pad0.motion(nullptr, kRight05);
  // 10 × 3 / 60 is half a radian, about 0.8 of the width. From the middle that would end near 1.3
  // widths, well past the right edge, as the reload on 529 needs.
  if (frame >= 519 && frame <= 528) pad0.motion(nullptr, kRight3);
  if (frame >= 546 && frame <= 555) pad0.motion(nullptr, kUp);
}

// Judges the results against the window's size, so the wanted points are fractions of w and h.
// Checks of a ten-frame input stand on the frame after its last reading, with the base still the
// one saved at its start.
void PadTest::Impl::devicesAfter(int frame, Ctx& ctx) {
  const float g = stickStep(ctx.h), r = radian(ctx.w);
  const float w = float(ctx.w), h = float(ctx.h);
  const GunState& p2 = ctx.seats[1];
  switch (frame) {
    case 494:
      // North goes down before the first reading. A single one let through would be 0.5 / 60 rad,
      // about 0.013 of the width or 10 pixels at 800, far over the tolerance.
      checkMoved(ctx, "Motion + stick: North held = the ratchet (the pad turns, the crosshair stays)",
                 2, 0, 0, 0.01f);
      break;
    case 504:
      checkMoved(ctx, "Motion + stick: North let go after 0.3 s: no recentre", 2, 0, 0, 0.01f);
      break;
    case 505:
      checkAt(ctx, "the right stick's click = the middle", 2, 0.5f * w, 0.5f * h, 0.01f);
      break;
    case 516:
      checkMoved(ctx, "Motion + stick: the right stick fine-adjusts", 2, 4 * g, 0, 0.6f);
      break;
    case 518:
      checkAt(ctx, "North tapped = the middle", 2, 0.5f * w, 0.5f * h, 0.01f);
      break;
    case 529:
      ctx.check(p2.x < 0 || p2.x >= w || p2.y < 0 || p2.y >= h,
                "the gyro turned off the window's right: off the screen");
      ctx.countCheck(0, 0, 0, 1, 0, 0, "South off the screen (gyro) = reload");
      break;
    case 530:
      // The crosshair is held near the window: at most 5 % of the height past its right edge, 30
      // pixels at 600. The reload must not pull it back inside.
      ctx.check(p2.x > w && p2.x <= w + 0.05f * h + 0.01f,
                printfText("the gyro's off-screen reload: the crosshair stays off the window "
                           "(%.1f, %.1f)",
                           double(p2.x), double(p2.y)));
      break;
    case 534:
      // The swipe covers 0.2 of the pad, and the wanted move is 0.1985 × 1.2 = 0.2382 of the
      // width, so a swipe of the whole pad would go a little beyond the window.
      checkMoved(ctx, "the touchpad as a trackpad (DualSense auto): a swipe right", 2,
                 0.1985f * w * 1.2f, 0, 1);
      break;
    case 536:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "a touchpad tap = reload");
      break;
    case 537:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "the touchpad's click = reload");
      break;
    case 540:
      // The touch was at (0.25, 0.75). Both wanted values fit a stretch of 1.1 about the middle:
      // 0.5 - 0.25 × 1.1 = 0.225 and 0.5 + 0.25 × 1.1 = 0.775.
      checkAt(ctx, "Touchpad style: the touch's point = the crosshair's", 2, 0.225f * w, 0.775f * h,
              0.5f);
      break;
    case 543:
      ctx.countCheck(0, 1, 0, 0, 0, 0, "Touchpad style, click = shoot: a tap shoots");
      break;
    case 556:
      checkMoved(ctx, "Motion + stick: the front raised = up", 2, 0, -0.05f * r, 1);
      break;
    case 557:
      ctx.countCheck(0, 1, 0, 0, 0, 0, "Motion + stick: R1 = a shot");
      break;
    case 559:
      ctx.countCheck(0, 1, 0, 0, 0, 0, "Motion + stick: R2 = a shot");
      break;
    case 561:
      ctx.countCheck(0, 1, 0, 0, 0, 0, "Shoot Button L2: L2 = a shot");
      break;
    case 563: {
      const std::vector<std::string> notice = ctx.pads.notice();
      const bool waiting = std::find(ctx.pads.lost.begin(), ctx.pads.lost.end(), true) !=
                           ctx.pads.lost.end();
      // The message text is put together whether or not the check holds, so notice[0] is read only
      // when there is a line.
      ctx.check(ctx.pause.open && waiting && !notice.empty(),
                "player 2's pad unplugged in play: the pause and the message (" +
                    (notice.empty() ? std::string() : notice[0]) + ")");
      break;
    }
    case 564: {
      const bool waiting = std::find(ctx.pads.lost.begin(), ctx.pads.lost.end(), true) !=
                           ctx.pads.lost.end();
      const SDL_JoystickID seat2 = ctx.pads.padOf(1);
      const int style = ctx.pads.styleOf(1);
      // Player 2's settings still say Motion + Stick. styleOf() gives the style in effect, which
      // falls back to Classic on a pad without a gyro.
      ctx.check(!waiting && seat2 != 0 && seat2 == pads[1].id && style == Pads::kClassic &&
                    ctx.pads.notice().empty() && ctx.pause.open,
                printfText("an Xbox pad plugged in: player 2's (%u, want %u), style %d (Classic: "
                           "no gyro), still paused %d",
                           unsigned(seat2), unsigned(pads[1].id), style, int(ctx.pause.open)));
      break;
    }
    case 565:
      ctx.check(!ctx.pause.open, "the new pad's Start: going on");
      break;
    case 568: {
      const SDL_JoystickID seat1 = ctx.pads.padOf(0), seat2 = ctx.pads.padOf(1);
      const VPad& pro = pads[2];
      ctx.check(seat1 != 0 && seat1 == pro.id && seat2 == pads[1].id && pro.ledR == 255 &&
                    pro.ledG == 0,
                printfText("two pads: P1 %u (Switch Pro %u, light %d %d %d), P2 %u (Xbox %u)",
                           unsigned(seat1), unsigned(pro.id), pro.ledR, pro.ledG, pro.ledB,
                           unsigned(seat2), unsigned(pads[1].id)));
      break;
    }
    case 579:
      checkMoved(ctx, "two pads: P1's stick moves P1", 1, 2.5f * g, 0, 0.6f);
      checkMoved(ctx, "two pads: P2 stays", 2, 0, 0, 0.01f);
      break;
    case 581:
      checkAt(ctx, "light gun (absolute device): player 2 at its point", 2, 0.25f * w, 0.5f * h,
              0.01f);
      break;
    case 582:
      ctx.countCheck(0, 1, 0, 0, 0, 0, "light gun: trigger (left) = a shot");
      break;
    case 583:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "light gun: right button = reload");
      break;
    case 584:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "light gun pointed off the window: the trigger = reload");
      break;
    case 585:
      checkMoved(ctx, "light guns on: player 1's mouse by its raw motion", 1, 30, 0, 0.01f);
      break;
    case 586:
      checkMoved(ctx, "light guns on: the desktop cursor's motion ignored", 1, 0, 0, 0.01f);
      break;
    case 587: {
      float x = -1, y = -1;
      // x starts at -1 and is compared exactly, so a call that left it alone would fail as surely
      // as the wrong target.
      ctx.check(ctx.guns.calibrationTarget(x, y) && x == 0.1f,
                "F9: the calibration, target top left");
      break;
    }
    case 588: {
      float x = -1, y = -1;
      ctx.check(ctx.guns.calibrationTarget(x, y) && x == 0.9f,
                "calibration: the second target (bottom right)");
      ctx.countCheck(0, 0, 0, 0, 0, 0, "calibration shots are not shots");
      break;
    }
    case 589: {
      const auto& c = ctx.guns.cal[1];
      static constexpr float kWanted[4] = {0.15f, 0.2f, 0.85f, 0.8f};
      // Starts from whether the calibration has ended, so matching numbers in an unfinished one
      // still fail.
      bool near = ctx.guns.calibrating < 0;
      for (std::size_t i = 0; i < 4; ++i) near = near && std::fabs(c[i] - kWanted[i]) <= 0.0001f;
      ctx.check(near, printfText("calibrated: (%.2f, %.2f) (%.2f, %.2f), wanted (0.15, 0.20) "
                                 "(0.85, 0.80)",
                                 double(c[0]), double(c[1]), double(c[2]), double(c[3])));
      ctx.countCheck(0, 0, 0, 0, 0, 0, "the last calibration shot is no shot");
      break;
    }
    case 590:
      // The calibrated corner 0.15 maps to 0.1, and the span of 0.7 up to 0.85 covers the 0.8
      // between the targets.
      checkAt(ctx, "calibrated: the gun's reading at the first target = the target", 2, 0.1f * w,
              0.1f * h, 0.05f);
      break;
    case 592: {
      const std::uint64_t seat2 = ctx.guns.deviceOf(1), seat1 = ctx.guns.deviceOf(0);
      ctx.check(seat2 == kGunA && seat1 == 0,
                printfText("assigned guns: gun A used first goes to player 2 (%llu), player 1 kept "
                           "for gun B (%llu)",
                           static_cast<unsigned long long>(seat2),
                           static_cast<unsigned long long>(seat1)));
      break;
    }
    case 593:
      ctx.check(ctx.guns.deviceOf(0) == kGunB, "assigned guns: gun B takes player 1");
      checkAt(ctx, "assigned guns: player 1 aims with gun B", 1, 0.7f * w, 0.6f * h, 0.01f);
      break;
    case 594: {
      const LightGuns::Assignment& a = ctx.guns.lastAssignment;
      const std::uint64_t seat2 = ctx.guns.deviceOf(1);
      // Besides the stored assignment this wants player 1's pin still empty and assignSeat below
      // zero, so one pull ends the wait and the next gun isn't caught by it.
      ctx.check(a.seat == 1 && a.key == "test-gun-b" && a.name == "Gun B" &&
                    ctx.guns.deviceName[0].empty() && seat2 == kGunB && ctx.guns.assignSeat < 0,
                printfText("Assign: player 2 waited, gun B's pull took it (seat %d, %s; P1 pin "
                           "'%s', P2 device %llu)",
                           a.seat, a.name.c_str(), ctx.guns.deviceName[0].c_str(),
                           static_cast<unsigned long long>(seat2)));
      ctx.countCheck(0, 0, 0, 0, 0, 0, "Assign: the pull is no shot");
      break;
    }
    case 595:
      ctx.check(ctx.guns.deviceOf(0) == kGunA, "Assign: gun A moves on to the free player 1");
      ctx.countCheck(1, 0, 0, 0, 0, 0, "Assign: gun A's trigger shoots for player 1");
      break;
    case 596: {
      const std::uint64_t seat1 = ctx.guns.deviceOf(0), seat2 = ctx.guns.deviceOf(1);
      ctx.check(miceSeen == 2 && ctx.guns.active() && seat1 == kRawMouse1 && seat2 == kRawMouse2,
                printfText("evdev: P1 Mouse / P2 Mouse 2: two mice counted (%d), then the first "
                           "used = P1 (%llu), the second = P2 (%llu)",
                           miceSeen, static_cast<unsigned long long>(seat1),
                           static_cast<unsigned long long>(seat2)));
      checkMoved(ctx, "evdev: the mice's motion before the switch: no crosshair moved by it", 1, 0,
                 0, 0.01f);
      break;
    }
    case 597:
      checkAt(ctx, "evdev: the absolute gun's ABS_X / ABS_Y in its range: player 2 there", 2,
              0.25f * w, 0.5f * h, 0.01f);
      break;
    case 598:
      checkMoved(ctx, "evdev: the mouse's REL_X / REL_Y summed per packet, a dropped packet skipped",
                 1, 20, -6, 0.01f);
      break;
    case 599:
      ctx.countCheck(0, 1, 0, 0, 0, 0, "evdev: the gun's BTN_LEFT = one shot (its auto-repeat none)");
      break;
    case 600:
      ctx.countCheck(0, 0, 0, 1, 0, 0, "evdev: the gun at (0, 0) (off the screen): the trigger = reload");
      break;
    case 603: {
      const SDL_JoystickID a = ctx.pads.padOf(2), b = ctx.pads.padOf(3);
      const VPad &p3 = pads[3], &p4 = pads[4];
      ctx.check(a != 0 && b != 0 && a == p3.id && b == p4.id,
                printfText("4P: players 3 / 4's pads (%u, %u; want %u, %u)", unsigned(a),
                           unsigned(b), unsigned(p3.id), unsigned(p4.id)));
      ctx.check(p3.ledR == 0 && p3.ledG == 255 && p3.ledB == 0 && p4.ledR == 255 &&
                    p4.ledG == 200 && p4.ledB == 0,
                printfText("4P: the light bars green / yellow (%d %d %d / %d %d %d)", p3.ledR,
                           p3.ledG, p3.ledB, p4.ledR, p4.ledG, p4.ledB));
      break;
    }
    case 610: {
      const std::int32_t a = playerState(ctx.runtime, 2), b = playerState(ctx.runtime, 3);
      ctx.check(a == kInPlay && b == kInPlay,
                printfText("4P: players 3 / 4 joined with their pads' Start (states %d %d)", a, b));
      break;
    }
    case 617: {
      const std::int32_t a = ctx.runtime.shotsOnScreen[2], b = ctx.runtime.shotsOnScreen[3];
      // Both pulls are over by 615. Each player must have exactly one more shot, which also shows
      // that neither pad fired for the other.
      ctx.check(a == shotsBefore[0] + 1 && b == shotsBefore[1] + 1,
                printfText("4P: players 3 / 4's right triggers fired (shots %u %u, from %u %u)",
                           unsigned(a), unsigned(b), unsigned(shotsBefore[0]),
                           unsigned(shotsBefore[1])));
      break;
    }
    case 621: {
      const std::int32_t a = ctx.runtime.shotsOffScreen[2];
      ctx.check(a == reloadsBefore[0] + 1,
                printfText("4P: player 3's left trigger reloads (reloads %u, from %u)", unsigned(a),
                           unsigned(reloadsBefore[0])));
      break;
    }
    case 626: {
      // The four-seat scalings with two seats: the word and the factors put back after.
      Runtime& rt = ctx.runtime;
      // The damage word serves as scratch space for both scalings. Its value and the two factors
      // are saved here and put back before the check, so the run goes on with what it had.
      const std::uint16_t word = rt.mem.u16(port::A::kFrameDamage);
      const float boss = rt.coopBossScale, damage = rt.coopEnemyDamage;
      rt.coopBossScale = rt.coopEnemyDamage = 2.0f;
      rt.mem.set16(port::A::kFrameDamage, 600);
      // Reads and writes the same word. With a factor of 2 in force, a scaling that took effect
      // would turn 600 into 1200, and the 40 below into 80; with two seats both must stay.
      rt.coop4_boss_scale(port::A::kFrameDamage, port::A::kFrameDamage);
      const std::int32_t hp = rt.mem.s16(port::A::kFrameDamage);
      rt.mem.set16(port::A::kFrameDamage, 40);
      rt.coop4_enemy_damage();
      const std::int32_t hit = rt.mem.s16(port::A::kFrameDamage);
      rt.mem.set16(port::A::kFrameDamage, word);
      rt.coopBossScale = boss;
      rt.coopEnemyDamage = damage;
      ctx.check(hp == 600 && hit == 40,
                printfText("2 seats: 4P steps at 200 %% leave a boss's 600 hit points (%d) and a "
                           "hit's 40 damage (%d)",
                           hp, hit));
      break;
    }
    default:
      break;
  }
}

}  // namespace vesk::game
