// The layer's gamepads and virtual joysticks, with no video driver needed.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// What a virtual pad's callbacks received.
struct Seen {
  // The counters tell how often a callback ran, and the other fields hold only the values of its
  // latest call.
  int rumbles = 0, leds = 0, effects = 0, sensorSwitches = 0;
  Uint16 low = 0, high = 0;
  std::array<Uint8, 3> led{};
  std::vector<Uint8> effect;
  bool sensorsOn = false;
};

// `u` is the userdata given when the pad was attached, here the fixture's Seen. Returning true
// reports to SDL that the pad carried out the request.
bool rumble(void* u, Uint16 low, Uint16 high) {
  auto* s = static_cast<Seen*>(u);
  ++s->rumbles;
  s->low = low;
  s->high = high;
  return true;
}
bool led(void* u, Uint8 r, Uint8 g, Uint8 b) {
  auto* s = static_cast<Seen*>(u);
  ++s->leds;
  s->led = {r, g, b};
  return true;
}
bool effect(void* u, const void* data, int size) {
  auto* s = static_cast<Seen*>(u);
  ++s->effects;
  // The bytes are copied because the buffer belongs to the caller and may be gone after the call.
  // The assign also drops the bytes of an earlier effect.
  s->effect.assign(static_cast<const Uint8*>(data), static_cast<const Uint8*>(data) + size);
  return true;
}
bool sensors(void* u, bool on) {
  auto* s = static_cast<Seen*>(u);
  ++s->sensorSwitches;
  s->sensorsOn = on;
  return true;
}

// All pads a test attaches report into the one `seen`, so its counts are per test and not per pad.
// TearDown quits SDL before the fixture is destroyed, so no callback can reach a dead `seen`.
class Sdl3Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // A pad shaped as the program's self-test makes them: 6 axes, 26 buttons.
  SDL_JoystickID attach(const char* name, Uint16 vendor, Uint16 product, bool touchAndMotion) {
    // One touchpad with two fingers, and below it a gyroscope and an accelerometer at 60 readings
    // a second. The tests on touchpads and sensors check these same numbers.
    static const SDL_VirtualJoystickTouchpadDesc pad{2, {}};
    static const SDL_VirtualJoystickSensorDesc motion[2] = {{SDL_SENSOR_GYRO, 60},
                                                            {SDL_SENSOR_ACCEL, 60}};
    SDL_VirtualJoystickDesc d;
    // This clears the whole struct and notes its size as the version, so it must come before the
    // fields are set. What isn't set afterwards stays zero or null.
    SDL_INIT_INTERFACE(&d);
    d.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    d.naxes = 6;
    // The buttons are numbered as SDL3's gamepad buttons are, 0 to 25, so the tests press a
    // virtual button by its SDL_GAMEPAD_BUTTON number.
    d.nbuttons = 26;
    d.vendor_id = vendor;
    d.product_id = product;
    d.name = name;
    // Without this the counts stay 0 from the clearing above, and the pad has neither touchpad nor
    // sensors.
    if (touchAndMotion) {
      d.ntouchpads = 1;
      d.touchpads = &pad;
      d.nsensors = 2;
      d.sensors = motion;
    }
    d.userdata = &seen;
    d.Rumble = rumble;
    d.SetLED = led;
    d.SendEffect = effect;
    d.SetSensorsEnabled = sensors;
    // The result is the new pad's id, or 0 on failure, which is why callers compare it with 0.
    return SDL_AttachVirtualJoystick(&d);
  }

  // Takes events until the queue is empty. Tests also call it just to throw away what attaching a
  // pad queued, so that a later drain holds only what they caused themselves. Polling also updates
  // the joysticks, so a drain can turn newly set virtual state into events.
  std::vector<SDL_Event> drain() {
    std::vector<SDL_Event> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) out.push_back(e);
    return out;
  }

  Seen seen;
};

TEST_F(Sdl3Gamepad, VirtualPadsAreListedOpenedAndTypedByTheirModel) {
  // Nothing in the test sets this hint, so the "0" must already be there after SDL_Init. It makes
  // the buttons go by their place on the pad and not by the letter printed on them.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS), "0");
  struct Kind {
    const char* name;
    Uint16 vendor, product;
    SDL_GamepadType type;
  };
  // SDL2 calls every virtual pad VIRTUAL; the layer types it by its ids.
  const Kind kinds[] = {{"Test DualSense", 0x054C, 0x0CE6, SDL_GAMEPAD_TYPE_PS5},
                        {"Test Xbox pad", 0x045E, 0x0B12, SDL_GAMEPAD_TYPE_XBOXONE},
                        {"Test Switch Pro", 0x057E, 0x2009, SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO},
                        {"Other", 0x1234, 0x0001, SDL_GAMEPAD_TYPE_STANDARD}};
  std::vector<SDL_JoystickID> ids;
  for (const Kind& k : kinds) {
    const SDL_JoystickID id = attach(k.name, k.vendor, k.product, false);
    ASSERT_NE(id, 0u) << SDL_GetError();
    EXPECT_TRUE(SDL_IsJoystickVirtual(id));
    EXPECT_TRUE(SDL_IsGamepad(id));
    // The type, ids and name are asked by id before the pad is opened, so they must be known from
    // attaching alone.
    EXPECT_EQ(SDL_GetGamepadTypeForID(id), k.type) << k.name;
    EXPECT_EQ(SDL_GetJoystickVendorForID(id), k.vendor);
    EXPECT_EQ(SDL_GetJoystickProductForID(id), k.product);
    EXPECT_STREQ(SDL_GetJoystickNameForID(id), k.name);
    ids.push_back(id);
  }
  int n = 0;
  SDL_JoystickID* listed = SDL_GetGamepads(&n);
  // The exact count needs a machine where SDL finds no other gamepad. The loop below also fixes
  // the order: pads are listed as they were attached.
  ASSERT_EQ(n, 4);
  for (int i = 0; i < n; ++i) EXPECT_EQ(listed[i], ids[static_cast<std::size_t>(i)]);
  EXPECT_EQ(listed[n], 0u);
  SDL_free(listed);

  SDL_Gamepad* g = SDL_OpenGamepad(ids[0]);
  ASSERT_NE(g, nullptr) << SDL_GetError();
  EXPECT_EQ(SDL_GetGamepadID(g), ids[0]);
  // While the pad is open, looking it up by id gives back the very same handle. After the close
  // below the lookup gives null, although the pad is still attached.
  EXPECT_EQ(SDL_GetGamepadFromID(ids[0]), g);
  EXPECT_TRUE(SDL_GamepadConnected(g));
  EXPECT_EQ(SDL_GetGamepadType(g), SDL_GAMEPAD_TYPE_PS5);
  EXPECT_STREQ(SDL_GetGamepadStringForType(SDL_GetGamepadType(g)), "ps5");
  EXPECT_STREQ(SDL_GetGamepadStringForType(SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO), "switchpro");
  // COUNT is one past the last real type, so it has no name and the answer is null, not an empty
  // string.
  EXPECT_EQ(SDL_GetGamepadStringForType(SDL_GAMEPAD_TYPE_COUNT), nullptr);
  EXPECT_EQ(SDL_GetGamepadVendor(g), 0x054C);
  EXPECT_EQ(SDL_GetGamepadProduct(g), 0x0CE6);
  EXPECT_TRUE(SDL_SetGamepadPlayerIndex(g, 2));
  EXPECT_EQ(SDL_GetGamepadPlayerIndex(g), 2);
  SDL_CloseGamepad(g);
  EXPECT_EQ(SDL_GetGamepadFromID(ids[0]), nullptr);

  // Once detached, the id must be dead everywhere: it is no gamepad, its type is unknown and it
  // can't be opened.
  EXPECT_TRUE(SDL_DetachVirtualJoystick(ids[1]));
  EXPECT_FALSE(SDL_IsGamepad(ids[1]));
  EXPECT_EQ(SDL_GetGamepadTypeForID(ids[1]), SDL_GAMEPAD_TYPE_UNKNOWN);
  EXPECT_EQ(SDL_OpenGamepad(ids[1]), nullptr);
  // Ids are never given twice.
  const SDL_JoystickID again = attach("Test Xbox pad", 0x045E, 0x0B12, false);
  // ids[3] is the highest id given so far. The number freed by detaching ids[1] must not come
  // back, even for a pad with the same name, vendor and product.
  EXPECT_GT(again, ids[3]);
}

TEST_F(Sdl3Gamepad, ButtonsAxesAndDeviceEventsCarrySdl3Numbers) {
  const SDL_JoystickID id = attach("Test Xbox pad", 0x045E, 0x0B12, false);
  ASSERT_NE(id, 0u);
  // Two handles to one device: the tests feed virtual state in through the joystick and read the
  // result through the gamepad.
  SDL_Joystick* js = SDL_OpenJoystick(id);
  SDL_Gamepad* g = SDL_OpenGamepad(id);
  ASSERT_TRUE(js && g);
  EXPECT_EQ(SDL_GetJoystickID(js), id);
  // Attaching has queued the device's arrival, so this drain both collects that event and leaves
  // the queue empty for the input that follows.
  std::vector<SDL_Event> first = drain();
  bool added = false;
  for (const SDL_Event& e : first)
    added = added || (e.type == SDL_EVENT_GAMEPAD_ADDED && e.gdevice.which == id);
  EXPECT_TRUE(added);

  ASSERT_TRUE(SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, true));
  ASSERT_TRUE(SDL_SetJoystickVirtualAxis(js, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767));
  // The two setters above only store the new state. This update carries it over to the gamepad, so
  // without it the reads below would still see the old values.
  SDL_UpdateJoysticks();
  EXPECT_TRUE(SDL_GetGamepadButton(g, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER));
  EXPECT_FALSE(SDL_GetGamepadButton(g, SDL_GAMEPAD_BUTTON_MISC2));  // none past the touchpad
  // 32767 is the top of the axis range and must come through without being rescaled.
  EXPECT_EQ(SDL_GetGamepadAxis(g, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER), 32767);
  bool button = false, axis = false;
  for (const SDL_Event& e : drain()) {
    if (e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN) {
      button = e.gbutton.which == id && e.gbutton.button == SDL_GAMEPAD_BUTTON_LEFT_SHOULDER &&
               e.gbutton.down;
    }
    if (e.type == SDL_EVENT_GAMEPAD_AXIS_MOTION && e.gaxis.axis == SDL_GAMEPAD_AXIS_RIGHT_TRIGGER)
      axis = e.gaxis.which == id && e.gaxis.value == 32767;
  }
  EXPECT_TRUE(button);
  EXPECT_TRUE(axis);

  SDL_CloseGamepad(g);
  SDL_CloseJoystick(js);
  // The handles are closed first, and the removal must still be announced, as the event belongs to
  // the device's id and not to an open handle.
  EXPECT_TRUE(SDL_DetachVirtualJoystick(id));
  bool removed = false;
  for (const SDL_Event& e : drain())
    removed = removed || (e.type == SDL_EVENT_GAMEPAD_REMOVED && e.gdevice.which == id);
  EXPECT_TRUE(removed);
}

// SDL2 counts its stamps from its own start, which comes after the layer's
// clock began: a pad's button and a pushed event come stamped on the clock
// of SDL_GetTicksNS all the same, between the readings around them and in
// their order, so a pad's presses compare with the time it came as in SDL3.
TEST_F(Sdl3Gamepad, EventStampsCountOnTheLayersOwnClock) {
  // SDL2's clock starts anew with its next start, well behind the layer's.
  SDL_Quit();
  // The pause pulls the two clocks apart. A stamp passed on unchanged from SDL2's new start would
  // be about 100 ms too small, far outside the 2 ms allowed below.
  SDL_Delay(100);
  ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
  const SDL_JoystickID id = attach("Test Xbox pad", 0x045E, 0x0B12, false);
  SDL_Joystick* js = SDL_OpenJoystick(id);
  SDL_Gamepad* g = SDL_OpenGamepad(id);
  ASSERT_TRUE(js && g);
  // The events of attaching came before `before` is read, so they have to be out of the queue.
  drain();
  // SDL2's stamps are whole milliseconds, and its start is found to 1 ms.
  constexpr Uint64 kEarly = 2'000'000;
  // Each source is one way for an event to get into the queue: `type` is the event looked for and
  // `send` causes it.
  struct Source {
    const char* name;
    Uint32 type;
    std::function<void()> send;
  };
  const Source sources[] = {
      {"a pad's button", SDL_EVENT_GAMEPAD_BUTTON_DOWN,
       [js] {
         // Each change needs an update of its own. If press and release were set before a single
         // update, only the last state would be seen and no press would be sent.
         SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_SOUTH, true);
         SDL_UpdateJoysticks();
         SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_SOUTH, false);
         SDL_UpdateJoysticks();
       }},
      {"a pushed event", SDL_EVENT_USER,
       [] {
         // The event is zeroed, so it carries a timestamp of 0 and the stamp checked below must
         // have been put in on its way through the queue.
         SDL_Event e{};
         e.type = SDL_EVENT_USER;
         SDL_PushEvent(&e);
       }},
  };
  for (const Source& source : sources) {
    const Uint64 before = SDL_GetTicksNS();
    source.send();
    const std::vector<SDL_Event> events = drain();
    const Uint64 after = SDL_GetTicksNS();
    const auto it = std::find_if(events.begin(), events.end(),
                                 [&](const SDL_Event& e) { return e.type == source.type; });
    ASSERT_NE(it, events.end()) << source.name;
    // The slack is for the lower side only. If `before` is 500.9 ms, the stamp may be cut to 500
    // and the start found 1 ms early, giving 499, and 499 + 2 = 501 still passes.
    EXPECT_GE(it->common.timestamp + kEarly, before) << source.name;
    // There is no slack here: a stamp later than the reading taken after the poll would lie in the
    // future.
    EXPECT_LE(it->common.timestamp, after) << source.name;
    // A press and its release in the same poll keep their order.
    for (std::size_t i = 1; i < events.size(); ++i)
      EXPECT_GE(events[i].common.timestamp, events[i - 1].common.timestamp) << source.name;
  }
  SDL_CloseGamepad(g);
  SDL_CloseJoystick(js);
}

TEST_F(Sdl3Gamepad, FeedbackReachesTheVirtualCallbacks) {
  const SDL_JoystickID id = attach("Test DualSense", 0x054C, 0x0CE6, true);
  SDL_Gamepad* g = SDL_OpenGamepad(id);
  ASSERT_NE(g, nullptr);
  // The strengths run from 0 to 65535, so these are about 0.7 and 0.2 of full. The callback has no
  // parameter for the 300 ms, so only the two strengths can be checked.
  EXPECT_TRUE(SDL_RumbleGamepad(g, 45874, 13107, 300));
  EXPECT_EQ(seen.rumbles, 1);
  EXPECT_EQ(seen.low, 45874);
  EXPECT_EQ(seen.high, 13107);
  EXPECT_TRUE(SDL_SetGamepadLED(g, 0, 64, 255));
  EXPECT_EQ(seen.led, (std::array<Uint8, 3>{0, 64, 255}));
  // The packet is compared byte for byte: an effect is passed to the pad without being read or
  // changed.
  const Uint8 packet[3] = {0x04, 0x25, 0x24};
  EXPECT_TRUE(SDL_SendGamepadEffect(g, packet, 3));
  EXPECT_EQ(seen.effect, (std::vector<Uint8>{0x04, 0x25, 0x24}));
  SDL_CloseGamepad(g);
}

TEST_F(Sdl3Gamepad, VirtualTouchpadsAndSensorsAreKeptByTheLayerAndFollowTheUpdate) {
  const SDL_JoystickID id = attach("Test DualSense", 0x054C, 0x0CE6, true);
  // A second pad without touchpad or sensors shows that these are kept for each pad and not for
  // all at once.
  const SDL_JoystickID plain = attach("Test Xbox pad", 0x045E, 0x0B12, false);
  SDL_Joystick* js = SDL_OpenJoystick(id);
  SDL_Gamepad* g = SDL_OpenGamepad(id);
  SDL_Gamepad* p = SDL_OpenGamepad(plain);
  ASSERT_TRUE(js && g && p);
  EXPECT_EQ(SDL_GetNumGamepadTouchpads(g), 1);
  EXPECT_EQ(SDL_GetNumGamepadTouchpadFingers(g, 0), 2);
  // The pad has only touchpad 0, so asking about number 1 gives 0 fingers.
  EXPECT_EQ(SDL_GetNumGamepadTouchpadFingers(g, 1), 0);
  EXPECT_EQ(SDL_GetNumGamepadTouchpads(p), 0);
  EXPECT_TRUE(SDL_GamepadHasSensor(g, SDL_SENSOR_GYRO));
  EXPECT_FALSE(SDL_GamepadHasSensor(g, SDL_SENSOR_GYRO_L));
  EXPECT_FALSE(SDL_GamepadHasSensor(p, SDL_SENSOR_GYRO));
  EXPECT_FLOAT_EQ(SDL_GetGamepadSensorDataRate(g, SDL_SENSOR_ACCEL), 60.0f);
  // Attaching and opening have queued events, and the check for an empty queue below would fail on
  // them.
  drain();

  const float rates[3] = {0.5f, -1.0f, 2.0f};
  // A switched-off sensor sends nothing.
  EXPECT_TRUE(SDL_SendJoystickVirtualSensorData(js, SDL_SENSOR_GYRO, 1'000'000'000, rates, 3));
  SDL_UpdateJoysticks();
  EXPECT_TRUE(drain().empty());

  EXPECT_TRUE(SDL_SetGamepadSensorEnabled(g, SDL_SENSOR_GYRO, true));
  EXPECT_TRUE(SDL_SetGamepadSensorEnabled(g, SDL_SENSOR_ACCEL, true));
  EXPECT_EQ(seen.sensorSwitches, 1);  // once, for the first sensor switched on
  EXPECT_TRUE(seen.sensorsOn);
  // The pad declares no right-hand gyroscope, so switching it on is refused.
  EXPECT_FALSE(SDL_SetGamepadSensorEnabled(g, SDL_SENSOR_GYRO_R, true));

  ASSERT_TRUE(SDL_SetJoystickVirtualButton(js, SDL_GAMEPAD_BUTTON_SOUTH, true));
  ASSERT_TRUE(SDL_SendJoystickVirtualSensorData(js, SDL_SENSOR_GYRO, 1'004'166'000, rates, 3));
  // The finger goes down at x 0.25, moves to 0.5 while still down, and is lifted. These three
  // calls must give down, motion and up, and not be merged into the last state.
  ASSERT_TRUE(SDL_SetJoystickVirtualTouchpad(js, 0, 0, true, 0.25f, 0.75f, 1.0f));
  ASSERT_TRUE(SDL_SetJoystickVirtualTouchpad(js, 0, 0, true, 0.5f, 0.75f, 1.0f));
  ASSERT_TRUE(SDL_SetJoystickVirtualTouchpad(js, 0, 0, false, 0.5f, 0.75f, 0.0f));
  // Two fingers are numbered 0 and 1, so finger 2 is refused and must leave no event in the list
  // compared below.
  EXPECT_FALSE(SDL_SetJoystickVirtualTouchpad(js, 0, 2, true, 0, 0, 1));
  const std::vector<SDL_Event> events = drain();  // the poll reads the joysticks itself
  std::vector<Uint32> types;
  for (const SDL_Event& e : events) {
    // The range check relies on the order of SDL3's event numbers, from axis motion to sensor
    // update. Axis motion itself is left out, since the test doesn't set any axis and makes no
    // claim about such events.
    if (e.type >= SDL_EVENT_GAMEPAD_AXIS_MOTION && e.type <= SDL_EVENT_GAMEPAD_SENSOR_UPDATE &&
        e.type != SDL_EVENT_GAMEPAD_AXIS_MOTION)
      types.push_back(e.type);
    if (e.type == SDL_EVENT_GAMEPAD_SENSOR_UPDATE) {
      EXPECT_EQ(e.gsensor.which, id);
      EXPECT_EQ(e.gsensor.sensor, SDL_SENSOR_GYRO);
      EXPECT_FLOAT_EQ(e.gsensor.data[1], -1.0f);
      // The sensor's own time is handed through to the nanosecond, apart from the event's common
      // timestamp.
      EXPECT_EQ(e.gsensor.sensor_timestamp, 1'004'166'000u);
    }
    if (e.type == SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN) {
      EXPECT_EQ(e.gtouchpad.which, id);
      EXPECT_FLOAT_EQ(e.gtouchpad.x, 0.25f);
      EXPECT_FLOAT_EQ(e.gtouchpad.y, 0.75f);
    }
  }
  // The button of the update first, then the layer's own events in order.
  EXPECT_EQ(types,
            (std::vector<Uint32>{SDL_EVENT_GAMEPAD_BUTTON_DOWN, SDL_EVENT_GAMEPAD_SENSOR_UPDATE,
                                 SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN, SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION,
                                 SDL_EVENT_GAMEPAD_TOUCHPAD_UP}));
  EXPECT_TRUE(SDL_SetGamepadSensorEnabled(g, SDL_SENSOR_GYRO, false));
  EXPECT_TRUE(SDL_SetGamepadSensorEnabled(g, SDL_SENSOR_ACCEL, false));
  // The flag is read only after both sensors are off, as one sensor still switched on needs the
  // pad's readings.
  EXPECT_FALSE(seen.sensorsOn);
  SDL_CloseGamepad(p);
  SDL_CloseGamepad(g);
  SDL_CloseJoystick(js);
}

TEST(Sdl3Stdinc, CaseBlindSearch) {
  const char* hay = "Nintendo Switch Pro Controller";
  // "Nintendo Switch " is 8 + 1 + 6 + 1 = 16 characters long, so the match starts at offset 16.
  // The pointer goes into the searched text itself and keeps its capitals.
  EXPECT_EQ(SDL_strcasestr(hay, "pro controller"), hay + 16);
  EXPECT_EQ(SDL_strcasestr(hay, "xbox"), nullptr);
}

}  // namespace
