// The gamepads: each seat set to a pad gets one (first come, first served);
// their buttons, triggers, touchpads and motion sensors become the seats'
// shots, reloads, joins, pause presses and aim, written once a frame into
// the seats' GunState and the frame's PauseInput. They also light the seat's
// colour, set the DualSense's adaptive trigger and rumble when the player is
// hurt, hits an enemy or reloads.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/input/binds.h"
#include "game/input/gun_state.h"
#include "game/settings/pad_settings.h"

namespace vesk::game {

class Runtime;
class LaunchConfig;
struct Pause;
struct PauseInput;

// A shake of the pad told from its linear acceleration: a swing beyond the
// level's strength and, within 30 to 300 ms, one the opposite way.
struct ShakeDetector {
  static constexpr std::array<float, 4> kRate = {0, 7, 5, 4.5f};  // rad/s, gyro
  static constexpr std::array<float, 4> kAcc = {0, 11, 7, 5};     // m/s², accelerometer

  std::array<float, 3> m{};                   // low-passed acceleration
  std::array<float, 3> direction{};           // of the first swing
  int phase = 0;                              // 0 waiting, 1 swing seen
  std::uint64_t swingTime = 0, cooldown = 0;  // ns

  // One sample; true when a shake completes.
  bool accel(const float* linear, float dt, std::uint64_t time, int level);
};

// Live readings of a seat's pad for the settings rows.
struct PadProbe {
  bool found = false, motion = false;
  float gyroDeg = 0, stick = 0, stickOut = 0, speed = 0, degPerScreen = 0, biasDeg = 0;
  std::int32_t calibration = -1;
  std::int32_t shakes = 0;
};

class Pads {
 public:
  // Aim styles a seat's pad uses (0 is Auto in the settings).
  enum Style { kClassic = 1, kMotion = 2, kMotionStick = 3, kTouchStyle = 4 };
  // Touchpad modes.
  enum Touch { kTouchAuto = 0, kTouchOff = 1, kPointer = 2, kTrackpad = 3 };

  struct Pad {
    SDL_JoystickID id = 0;
    SDL_Gamepad* pad = nullptr;
    SDL_GamepadType type = SDL_GAMEPAD_TYPE_UNKNOWN;
    int prompt = 0;  // the pad style of its prompts
    int seat = -1;
    int feedbackSeat = -2;  // the seat its light bar and trigger were set for
    bool hasGyro = false, hasAccel = false, hasTouchpad = false, sensorsOn = false;
    float gyroRate = 0;           // Hz
    std::uint64_t connected = 0;  // ns
    std::uint64_t generation = 0;
    std::uint32_t heldAtConnect = 0;  // SDL buttons down as it came
    std::string name;

    // Edges, set by events and cleared by apply.
    bool shot = false, reloadEdge = false, start = false, back = false, recentre = false;
    bool menuUp = false, menuDown = false, select = false, east = false, touchClick = false;
    bool shook = false;
    // Levels.
    bool gyroHold = false, precise = false;
    std::uint64_t gyroHoldTime = 0, preciseTime = 0;
    std::array<bool, 2> triggers{};  // left, right pressed
    int stickV = 0;                  // the left stick's menu direction in play
    int keyV = 0, keyH = 0;          // its directions as the menus' keys

    // Motion.
    std::array<float, 2> gyroAngle{};
    std::uint64_t gyroTime = 0, accelTime = 0;
    std::array<float, 3> gravity{}, reference{};
    std::array<float, 2> smoothed{};
    float turboTime = 0, rate = 0;
    std::array<float, 3> bias{}, mean{};
    float variance = 0, stillTime = 0;
    bool calibrating = false;
    float calibTime = 0;
    std::array<float, 3> calibSum{};
    std::int32_t calibCount = 0;
    std::int32_t calibProgress = -1;  // -1 before a calibration, 0-99 while it runs, 100 done
    float shaking = 0;
    ShakeDetector shake;
    std::uint64_t gyroWindow = 0;
    bool gyroArmed = false;
    std::int32_t shakes = 0;
    float rateDeg = 0;

    // Touch.
    bool fingerDown = false, clicked = false;
    std::int32_t fingerId = -1;
    std::uint64_t downTime = 0;
    std::array<float, 2> touchStart{}, last{}, filtered{}, touchMotion{};
    float maxDist = 0;
  };

  Pads();
  ~Pads();
  Pads(const Pads&) = delete;
  Pads& operator=(const Pads&) = delete;

  void configure(const LaunchConfig& config);
  bool start();
  void stop();
  void refresh();
  void assign();
  // Handles one event; true for every joystick and gamepad event.
  bool event(const SDL_Event& e);
  // A gamepad event as the menus' key event; false when it gives none.
  bool menuKey(const SDL_Event& e, SDL_Event& out);
  // True when a button event must be ignored: the button was held as the pad came.
  bool staleButton(const SDL_Event& e);
  // True when the pad is open and past its connect: a button-down at `time`
  // counts unless that button is held since the connect. A script that
  // plugs a pad in waits for this before it presses.
  bool settled(SDL_JoystickID id, std::uint64_t time) const;
  void reset(GunState* seats, int w, int h);
  void recentre(Pad& pad, GunState& seat, int w, int h);
  void apply(Runtime& rt, GunState* seats, Pause& pause, PauseInput& in, int w, int h);
  // Once a frame: moves every seated pad's point.
  void aim(GunState* seats, int w, int h, float dt);
  // The menus' firing range: the pads' points and presses on the whole window.
  void rangeApply(GunState* seats, int w, int h);
  void rumble(int seat, int ms, float low, float high);
  bool fireHeld(int seat) const;
  // Holds a cut-scene's skip: any pad's South button or right trigger past
  // 16000, whatever its seat and bindings, or any seat's own fire.
  bool skipHeld() const;

  SDL_JoystickID padOf(int seat) const;
  int playerOf(SDL_JoystickID id) const;
  std::string padName(int seat) const;
  SDL_GamepadType padType(int seat) const;
  int promptStyle(int seat) const;
  int styleOf(int seat) const;
  int touchOf(int seat) const;
  Pad* find(SDL_JoystickID id);
  Pad* padFor(int seat);
  const Pad* padFor(int seat) const;
  PadBinds defaultBinds(int seat) const;
  std::vector<std::string> notice() const;

  void calibrate(int seat);
  bool calibrating(int seat) const;
  void gyroBias(int seat, float out[3]) const;
  PadProbe probe(int seat, int w, int h) const;

  // The sample steps of the motion sensors, public for the self-test.
  std::int32_t gyro(Pad& pad, const float* rates, std::uint64_t time);
  void accel(Pad& pad, const float* a, std::uint64_t time);

  std::array<bool, 4> use{};
  std::array<PadSettings, 4> settings{};
  std::array<PadBinds, 4> binds{};
  bool virtualOnly = false;
  std::array<std::int32_t, 4> area{};  // x, y, w, h; a width below 1: the whole window
  bool weaponSwitch = false;
  std::array<std::int32_t, 4> weaponStep{};
  std::function<void(int seat)> join;  // empty: Runtime::player_join
  // The runtime's reload count of a player, which grows on every reload;
  // empty: no reload rumble.
  std::function<std::int32_t(int player)> reloadsOf;
  bool pauseOnDisconnect = true;
  std::array<std::int32_t, 4> rumbles{}, triggerEffects{};
  std::array<std::int32_t, 4> seatPlayer{0, 1, 2, 3};
  std::uint64_t generation = 0;
  std::vector<Pad> pads;
  bool started = false;
  std::array<bool, 4> lost{}, lostHandled{};
  std::array<bool, 4> fireWasHeld{};  // a pad of the seat held its fire at the last apply
  std::array<std::int32_t, 4> lastLives{}, lastScore{}, lastReloads{};

 private:
  int styleOfPad(const Pad& pad) const;
  const PadStyle& record(const Pad& pad) const;
  std::uint32_t shootMask(const Pad& pad) const;
  void press(Pad& pad, std::uint32_t mask);
  void bound(Pad& pad, int input, bool down, std::uint64_t time);
  void feedback(Pad& pad);
  void open(SDL_JoystickID id);
  void clearMotion(Pad& pad);
  void trigger(Pad& pad, int side, float value, std::uint64_t time);
  void button(Pad& pad, const SDL_GamepadButtonEvent& b, std::uint64_t time);
  void touch(Pad& pad, const SDL_GamepadTouchpadEvent& t, std::uint64_t time);
  int shakeLevel(const Pad& pad) const;
  void shakeReload(Pad& pad);
  float sampleStep(const Pad& pad, std::uint64_t last, std::uint64_t time) const;
  bool ownBinds(const Pad& pad) const;
};

}  // namespace vesk::game
