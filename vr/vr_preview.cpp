/*
 * Runs the VR view without a headset: keypad, mouse and scripts drive a made-up head and two
 * hands, and the eyes are drawn to textures shown in a desktop window. Events and setters store
 * input; beginFrame turns it into a FrameState and sizes the eye targets, the caller draws into
 * them, and present() copies or blits them to the window. init() must come first, with a GL
 * context current, and lastState carries the latest frame over to the cursor ray.
 */
#include "vr/vr_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

// Indexed by the state number that lifecycle() computes, so the order here must match its frame
// ranges.
constexpr const char* kLifecycleNames[7] = {
    "FOCUSED", "VISIBLE (the Meta menu)", "FOCUSED", "STOPPING (headset off)",
    "READY -> FOCUSED", "the app paused 2 s", "resumed, FOCUSED"};

// The corners come from gl_VertexID alone: 0 to 3 give (0, 0), (1, 0), (0, 1), (1, 1), drawn as a
// strip with no vertex buffer.
constexpr const char* kBlitVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vUv = p;
  gl_Position = vec4(2.0 * p - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kBlitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 oColour;
void main() { oColour = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// One scripted controller button: active for four frames from `frame`.
struct ScriptedButton {
  unsigned long long frame;
  char hand, button;
};

// "frame:hb" entries separated by spaces; reading stops at the first entry
// that is not of that shape.
std::vector<ScriptedButton> parseButtons(const std::string& text) {
  std::vector<ScriptedButton> out;
  const char* p = text.c_str();
  while (true) {
    while (*p == ' ') ++p;
    // The digit test comes first because strtoull would itself accept a sign or leading white
    // space.
    if (*p < '0' || *p > '9') break;
    char* end = nullptr;
    const unsigned long long frame = std::strtoull(p, &end, 10);
    if (*end != ':' || !end[1] || !end[2]) break;
    out.push_back({frame, end[1], end[2]});
    // "10:lt 20:ra" gives the left trigger at frame 10 and the right A at 20; characters after the
    // button letter are skipped up to the next space.
    p = end + 3;
    while (*p && *p != ' ') ++p;
  }
  return out;
}

// An environment variable, read once a process.
const std::optional<std::string>& envOnce(const char* name, std::once_flag& once,
                                          std::optional<std::string>& value) {
  std::call_once(once, [&] {
    if (const char* v = std::getenv(name)) value = v;
  });
  return value;
}

std::optional<std::string> buttonsVariable() {
  // The flag and value belong to this variable alone; a flag shared with the other one would leave
  // the second variable unread.
  static std::once_flag once;
  static std::optional<std::string> value;
  return envOnce("VESK_VR_BUTTONS", once, value);
}

std::optional<std::string> lifecycleVariable() {
  static std::once_flag once;
  static std::optional<std::string> value;
  return envOnce("VESK_QUEST_LIFECYCLE", once, value);
}

struct EyeTarget {
  GLuint framebuffer = 0, texture = 0, depth = 0;
  int width = 0, height = 0;
};

// Input sets the persistent fields between frames, and beginFrame builds a fresh FrameState from
// them. GL objects are freed by shutdown(), not by destruction, so it must run while the context
// is current.
class Preview final : public Backend {
 public:
  explicit Preview(PreviewInputs inputs) : inputs_(std::move(inputs)) {
    // beginFrame and lifecycle call these without a check, so empty ones are filled here.
    if (!inputs_.now) inputs_.now = [] { return std::uint64_t(SDL_GetTicksNS()); };
    if (!inputs_.sleep) inputs_.sleep = [](std::uint32_t ms) { SDL_Delay(ms); };
    // 0 shows the left eye, 1 the right, 2 both side by side.
    desktopEye = 2;
    resetState(lastState);
  }

  std::string name() const override { return "preview"; }

  bool init(const Settings& settings, std::string& error) override {
    ipd = settings.ipd;
    std::string log;
    const GLuint vs = gl::compileStage(GL_VERTEX_SHADER, kBlitVertex, "vr preview", 1024, log);
    const GLuint fs = gl::compileStage(GL_FRAGMENT_SHADER, kBlitFragment, "vr preview", 1024, log);
    if (!vs || !fs) {
      if (vs) gl::DeleteShader(vs);
      if (fs) gl::DeleteShader(fs);
      error = "vr preview: shader";
      return false;
    }
    program = gl::linkStages(vs, fs, "vr preview", 1024, log);
    if (!program) {
      error = "vr preview: program";
      return false;
    }
    gl::UseProgram(program);
    // Uniform1i writes to the program in use, hence UseProgram first; unit 0 is the one present()
    // activates.
    gl::Uniform1i(gl::GetUniformLocation(program, "uTex"), 0);
    // A core profile draws nothing without a bound vertex array, even when the shader reads no
    // attributes.
    gl::GenVertexArrays(1, &vertexArray);
    return true;
  }

  void shutdown() override {
    for (EyeTarget& t : eyeTargets) {
      releaseTarget(t);
      t = EyeTarget{};
    }
    if (program) gl::DeleteProgram(program);
    if (vertexArray) gl::DeleteVertexArrays(1, &vertexArray);
    program = vertexArray = 0;
  }

  bool event(const SDL_Event& e) override {
    if (e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP) return key(e.key);
    if (e.type == SDL_EVENT_MOUSE_MOTION) {
      SDL_Window* window = SDL_GetWindowFromID(e.motion.windowID);
      int w = 0, h = 0;
      if (!window || !SDL_GetWindowSize(window, &w, &h) || w <= 0 || h <= 0) return false;
      float u = e.motion.x / float(w);
      const float v = e.motion.y / float(h);
      // Side by side, each half is stretched back to 0..1: u = 0.75 is the right eye at 0.5.
      if (desktopEye == 2) {
        cursorEye = u >= 0.5f ? 1 : 0;
        u = cursorEye ? 2 * u - 1 : 2 * u;
      } else {
        cursorEye = desktopEye > 0 ? 1 : 0;
      }
      cursorU = u;
      cursorV = v;
      cursorValid = true;
    }
    return false;
  }

  bool beginFrame(FrameState& state) override;

  GLuint eyeFramebuffer(int eye) override { return eyeTargets[eye ? 1 : 0].framebuffer; }
  GLuint eyeTexture(int eye) override { return eyeTargets[eye ? 1 : 0].texture; }
  void endFrame(const FrameState&) override {}

  void present(GLuint framebuffer, int width, int height) override {
    // Both this copy and the drawing below leave depth testing on and blending off.
    if (copyEyes(framebuffer, width, height)) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::Viewport(0, 0, width, height);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::UseProgram(program);
    gl::BindVertexArray(vertexArray);
    gl::ActiveTexture(GL_TEXTURE0);
    const int half = width / 2;
    if (desktopEye == 0 || desktopEye == 2) {
      gl::Viewport(0, 0, desktopEye == 0 ? width : half, height);
      gl::BindTexture(GL_TEXTURE_2D, eyeTargets[0].texture);
      gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    if (desktopEye == 1 || desktopEye == 2) {
      if (desktopEye == 1) gl::Viewport(0, 0, width, height);
      else gl::Viewport(half, 0, half, height);
      gl::BindTexture(GL_TEXTURE_2D, eyeTargets[1].texture);
      gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    gl::BindVertexArray(0);
    gl::Viewport(0, 0, width, height);
    gl::Enable(GL_DEPTH_TEST);
  }

  bool lost() const override { return exitRequested; }
  bool exitAsked() const override { return exitRequested; }

  // At least 2, so that half the width is still a pixel and beginFrame does not divide by a zero
  // height.
  void setOutputSize(int width, int height) override {
    outputWidth = std::max(width, 2);
    outputHeight = std::max(height, 2);
  }

  bool desktopCursorRay(float* origin, float* direction) override {
    const Eye& eye = lastState.eyes[cursorEye];
    if (!cursorValid || !eye.pose.valid) return false;
    std::memcpy(origin, eye.pose.position, 3 * sizeof(float));
    const float L = eye.fov[0], R = eye.fov[1], U = eye.fov[2], D = eye.fov[3];
    // The field of view is held as tangents, so the cursor interpolates linearly on the plane z =
    // -1, with v running down from the top edge. With L = -0.95h and R = 1.05h, the middle of the
    // picture is 0.05h to the right, not straight ahead.
    const float local[3] = {L + (R - L) * cursorU, U - (U - D) * cursorV, -1};
    rotate(eye.pose.orientation, local, direction);
    normalise(direction, 1e-12f);
    return true;
  }

  void cursorDistance(float metres) override { cursorRange = std::clamp(metres, 0.3f, 200.0f); }
  void setCursor(int eye, float u, float v) override {
    cursorEye = eye > 0 ? 1 : 0;
    cursorU = u;
    cursorV = v;
    cursorValid = true;
  }
  // From here on beginFrame ignores the turn and lean keys, though keypad 5 still zeroes the pose;
  // pitch is not clamped on this path.
  void scriptHead(const float* degrees, const float* position) override {
    yaw = degrees[0] * kPi / 180;
    pitch = degrees[1] * kPi / 180;
    roll = degrees[2] * kPi / 180;
    std::memcpy(headPosition, position, sizeof headPosition);
    headScripted = true;
  }
  void setDual(bool value) override { dual = value; }
  void setLeftHanded(bool value) override { leftHanded = value; }
  void scriptTrigger(int hand, float value) override {
    // Index 1 is the gun hand, not the right one: in left-handed play it drives hand 0.
    triggers[hand > 0 ? 1 : 0] = std::clamp(value, 0.0f, 1.0f);
  }
  // Even a scale of 0 becomes 0.5, so a call turns the simulated headset on; off is the field's
  // initial 0.
  void setQuestSim(float scale) override { questSimScale = std::clamp(scale, 0.5f, 1.5f); }
  bool focused() const override { return lifecycleState != 1 && lifecycleState != 3; }

 private:
  // Movement keys only set flags; beginFrame turns them into motion scaled by time, so key repeat
  // does not change the speed. Press and release are both claimed.
  bool key(const SDL_KeyboardEvent& k) {
    const bool down = k.down;
    switch (k.scancode) {
      case SDL_SCANCODE_KP_4: turnLeft = down; return true;
      case SDL_SCANCODE_KP_6: turnRight = down; return true;
      case SDL_SCANCODE_KP_8: lookUp = down; return true;
      case SDL_SCANCODE_KP_2: lookDown = down; return true;
      case SDL_SCANCODE_KP_7: rollLeft = down; return true;
      case SDL_SCANCODE_KP_9: rollRight = down; return true;
      case SDL_SCANCODE_KP_1: leanLeft = down; return true;
      case SDL_SCANCODE_KP_3: leanRight = down; return true;
      case SDL_SCANCODE_KP_5:
        if (down) {
          yaw = pitch = roll = 0;
          headPosition[0] = headPosition[1] = headPosition[2] = 0;
        }
        return true;
      case SDL_SCANCODE_KP_0: triggers[0] = down ? 1.0f : 0.0f; return true;
      case SDL_SCANCODE_KP_PERIOD: triggers[1] = down ? 1.0f : 0.0f; return true;
      default: return false;
    }
  }

  static void resetState(FrameState& s) { s = FrameState{}; }

  // The shown eyes copied pixel for pixel where each is the size of its
  // part of the window (not a picture of the headset's own size), which
  // costs less than drawing them through the blit program; the window's
  // depth is then cleared as the drawing leaves it. The colour keeps the
  // eyes' alpha: the window has no alpha channel and the render run reads
  // its pictures back as RGB. False when the eyes cannot be copied.
  bool copyEyes(GLuint framebuffer, int width, int height) {
    const int half = width / 2;
    const int eyeWidth = desktopEye == 2 ? half : width;
    // Every shown eye is checked before the first copy, so a false answer has touched no GL state.
    const int first = desktopEye == 1 ? 1 : 0, last = desktopEye == 0 ? 0 : 1;
    for (int e = first; e <= last; ++e)
      if (eyeTargets[e].width != eyeWidth || eyeTargets[e].height != height) return false;
    // An odd width leaves the both-eyes picture's last column uncovered.
    if (desktopEye == 2 && 2 * half != width) return false;
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    for (int e = first; e <= last; ++e) {
      const int x = desktopEye == 2 && e == 1 ? half : 0;
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, eyeTargets[e].framebuffer);
      gl::BlitFramebuffer(0, 0, eyeWidth, height, x, 0, x + eyeWidth, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::Viewport(0, 0, width, height);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
    return true;
  }

  static void releaseTarget(EyeTarget& t) {
    if (t.framebuffer) gl::DeleteFramebuffers(1, &t.framebuffer);
    if (t.texture) gl::DeleteTextures(1, &t.texture);
    if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
    t.framebuffer = t.texture = t.depth = 0;
  }

  // Reuses the target while its size is unchanged. Otherwise the old objects are deleted and new
  // ones made, so names from eyeFramebuffer and eyeTexture must be asked for again after
  // beginFrame.
  void ensureTarget(EyeTarget& t, int width, int height) {
    if (t.framebuffer && t.width == width && t.height == height) return;
    releaseTarget(t);
    t.width = width;
    t.height = height;
    gl::GenFramebuffers(1, &t.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    gl::GenTextures(1, &t.texture);
    gl::BindTexture(GL_TEXTURE_2D, t.texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    gl::GenRenderbuffers(1, &t.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    gl::framebufferOk("vr preview eye");
  }

  void scriptedButtons(FrameState& state);
  void lifecycle(FrameState& state);

  PreviewInputs inputs_;
  std::optional<std::vector<ScriptedButton>> buttons_;  // parsed at the first frame
  bool hasButtons_ = false;                             // the script is set

 public:
  std::uint64_t buttonFrame = 0;
  bool exitRequested = false;
  EyeTarget eyeTargets[2];
  float ipd = 0.064f;
  int outputWidth = 1280, outputHeight = 720;
  float questSimScale = 0;
  std::uint64_t lifecycleFrame = 0;
  int lifecycleState = 0;
  // Radians: positive yaw turns left, positive pitch looks up, positive roll tips to the right.
  float yaw = 0, pitch = 0, roll = 0;
  float headPosition[3] = {0, 0, 0};
  bool turnLeft = false, turnRight = false, lookUp = false, lookDown = false;
  bool rollLeft = false, rollRight = false, leanLeft = false, leanRight = false;
  bool headScripted = false;
  bool dual = false;
  bool leftHanded = false;
  float triggers[2] = {0, 0};  // the other hand's, the gun hand's
  std::uint64_t lastTicks = 0;
  int cursorEye = 1;
  float cursorU = 0.5f, cursorV = 0.5f;
  bool cursorValid = false;
  float cursorRange = 8.0f;
  FrameState lastState;
  GLuint program = 0;
  GLuint vertexArray = 0;
};

bool Preview::beginFrame(FrameState& state) {
  const std::uint64_t now = inputs_.now();
  // The first frame has no elapsed time, and a longer stall counts as 0.1 s so that the head does
  // not leap.
  const double dt = lastTicks ? std::min(double(now - lastTicks) / 1e9, 0.1) : 0.0;
  lastTicks = now;

  if (!headScripted) {
    // 90 degrees a second, so at most 9 in one frame.
    const float r = float(kPi / 2 * dt);
    if (turnLeft) yaw += r;
    if (turnRight) yaw -= r;
    if (lookUp) pitch += r;
    if (lookDown) pitch -= r;
    pitch = std::clamp(pitch, -1.4f, 1.4f);
    if (rollRight) roll += r;
    if (rollLeft) roll -= r;
    if (leanRight) headPosition[0] += float(0.5 * dt);
    if (leanLeft) headPosition[0] -= float(0.5 * dt);
    headPosition[0] = std::clamp(headPosition[0], -0.5f, 0.5f);
  }

  resetState(state);
  state.displayTime = now;
  std::memcpy(state.head.position, headPosition, sizeof headPosition);
  {
    const float up[3] = {0, 1, 0}, right[3] = {1, 0, 0}, back[3] = {0, 0, -1};
    float qy[4], qp[4], qr[4], t[4];
    axisAngle(up, yaw, qy);
    axisAngle(right, pitch, qp);
    axisAngle(back, roll, qr);
    // Yaw, then pitch, then roll, each about the axes already turned: yaw stays about the world's
    // up and roll about the line of sight.
    quatMul(qy, qp, t);
    quatMul(t, qr, state.head.orientation);
  }
  state.head.valid = true;

  // The eyes: the outer side of each view is the wider.
  const int width = desktopEye == 2 ? outputWidth / 2 : outputWidth;
  const int height = outputHeight;
  const float t = std::tan(50 * kPi / 180);
  // Scaled by the aspect so that pixels are square. For 1280 x 720 side by side, an eye is 640 x
  // 720 and h is 1.1918 x 640 / 720 = 1.059; the left eye then spans about -1.112 to 1.006.
  const float h = t * float(width) / float(height);
  for (int e = 0; e < 2; ++e) {
    Eye& eye = state.eyes[e];
    // Half the eye distance to either side, turned with the head, so a roll tilts the line between
    // the eyes.
    const float side[3] = {(e ? 0.5f : -0.5f) * ipd, 0, 0};
    float offset[3];
    rotate(state.head.orientation, side, offset);
    for (int i = 0; i < 3; ++i) eye.pose.position[i] = state.head.position[i] + offset[i];
    std::memcpy(eye.pose.orientation, state.head.orientation, sizeof eye.pose.orientation);
    eye.pose.valid = true;
    const float fov[4] = {e ? -0.95f * h : -1.05f * h, e ? 1.05f * h : 0.95f * h, t, -t};
    std::memcpy(eye.fov, fov, sizeof fov);
    eye.width = width;
    eye.height = height;
    // The simulated headset replaces both view and size: a scale of 0.5 gives 840 x 880 an eye,
    // whatever the window.
    if (questSimScale > 0) {
      const float deg = kPi / 180;
      const float wide = std::tan(52 * deg), narrow = std::tan(44 * deg), vertical = std::tan(48 * deg);
      const float quest[4] = {e ? -narrow : -wide, e ? wide : narrow, vertical, -vertical};
      std::memcpy(eye.fov, quest, sizeof quest);
      eye.width = int(1680 * questSimScale + 0.5f);
      eye.height = int(1760 * questSimScale + 0.5f);
    }
  }
  for (int e = 0; e < 2; ++e) ensureTarget(eyeTargets[e], state.eyes[e].width, state.eyes[e].height);

  // The hands at rest beside and below the head, turned with its yaw.
  const float up[3] = {0, 1, 0};
  float qYaw[4];
  axisAngle(up, yaw, qYaw);
  for (int hand = 0; hand < 2; ++hand) {
    // Exactly one hand is the gun hand: 1 normally, 0 when left-handed.
    const bool gun = (hand ^ int(leftHanded)) == 1;
    float rest[3] = {0.17f, -0.25f, -0.32f};
    if (!gun && !dual) {
      rest[0] = -0.2f;
      rest[1] = -0.32f;
      rest[2] = -0.3f;
    } else if (!gun) {
      rest[0] = -0.17f;
    }
    if (leftHanded) rest[0] = -rest[0];
    Hand& hd = state.hands[hand];
    hd.active = true;
    float offset[3], pos[3];
    // Of the head's turn only yaw carries the hands, so looking up or down leaves them in place.
    rotate(qYaw, rest, offset);
    for (int i = 0; i < 3; ++i) pos[i] = headPosition[i] + offset[i];
    hd.trigger = triggers[gun ? 1 : 0];
    float d[3] = {-std::sin(yaw), 0, -std::cos(yaw)};
    if (gun || dual) {
      // desktopCursorRay reads the eyes from lastState; without this early copy the hand would aim
      // from the previous frame's eye.
      lastState = state;
      float o[3], dir[3];
      // The hand lies off the eye, so it is aimed at the point cursorRange along the eye's ray,
      // where the two lines meet.
      if (desktopCursorRay(o, dir))
        for (int i = 0; i < 3; ++i) d[i] = o[i] + dir[i] * cursorRange - pos[i];
    } else {
      d[1] = -0.35f;
    }
    // The orientation that looks along d.
    float z[3] = {-d[0], -d[1], -d[2]};
    normalise(z, 1e-12f);
    float x[3], y[3];
    // With d = (0, 0, -1) this gives (1, 0, 0), the right of a pose that looks along -z.
    cross(d, up, x);
    // A vertical d has no sideways part to normalise, so world x stands in.
    if (dot(x, x) < 1e-6f) {
      x[0] = 1;
      x[1] = x[2] = 0;
    } else {
      normalise(x, 0);
    }
    cross(z, x, y);
    Pose p;
    std::memcpy(p.position, pos, sizeof pos);
    quatFromAxes(x, y, z, p.orientation);
    p.valid = true;
    hd.grip = hd.aim = p;
  }

  // The script runs before lifecycle so that the hands, scripted presses included, can be blanked
  // while focus is away; its frame count still advances.
  scriptedButtons(state);
  lifecycle(state);
  if (lifecycleState == 1 || lifecycleState == 3) {
    for (Hand& hd : state.hands) hd = Hand{};
  }
  lastState = state;
  return true;
}

void Preview::scriptedButtons(FrameState& state) {
  if (!buttons_) {
    // A text handed in wins over the environment; it is parsed once, and later changes go unseen.
    const std::optional<std::string> text = inputs_.buttons ? inputs_.buttons : buttonsVariable();
    buttons_.emplace(text ? parseButtons(*text) : std::vector<ScriptedButton>{});
    hasButtons_ = text.has_value();
  }
  if (!hasButtons_) return;
  const std::uint64_t n = buttonFrame++;
  for (const ScriptedButton& b : *buttons_) {
    // An entry for frame 10 holds through frames 10 to 13.
    if (n < b.frame || n > b.frame + 3) continue;
    Hand& hd = state.hands[b.hand == 'l' ? 0 : 1];
    switch (b.button) {
      case 'a': hd.buttonA = true; break;
      case 'b':
      case 'y': hd.buttonB = true; break;
      case 'm': hd.menu = true; break;
      case 't': hd.trigger = 1; break;
      case 'g': hd.squeeze = 1; break;
      case '<': hd.stick[0] = -1; break;
      case '>': hd.stick[0] = 1; break;
      case 'x': exitRequested = true; break;
      default: break;
    }
    if (n == b.frame)
      SDL_Log("vr preview: scripted %s %c at frame %llu", b.hand == 'l' ? "left" : "right", b.button,
              static_cast<unsigned long long>(n));
  }
}

void Preview::lifecycle(FrameState& state) {
  if (questSimScale <= 0) return;
  const std::optional<std::string> text = inputs_.lifecycle ? inputs_.lifecycle : lifecycleVariable();
  if (!text) return;
  const std::uint64_t m = lifecycleFrame++;
  // The text is the frame at which the sequence starts; atoll reads text that is no number as 0.
  const long long d = static_cast<long long>(m) - std::atoll(text->c_str());
  // Started at 100: menu in 100 to 399, focused to 699, stopping to 999, ready to 1299, the pause
  // at 1300 alone, resumed from 1301.
  const int s = d < 0 ? 0 : d < 300 ? 1 : d < 600 ? 2 : d < 900 ? 3 : d < 1200 ? 4 : d == 1200 ? 5 : 6;
  if (s != lifecycleState) {
    SDL_Log("quest-sim lifecycle: preview frame %llu: %s", static_cast<unsigned long long>(m),
            kLifecycleNames[s]);
    std::printf("quest-sim lifecycle: %s\n", kLifecycleNames[s]);
    // Flushed before the pause below, so a reader of the output sees the change at once.
    std::fflush(stdout);
    lifecycleState = s;
    if (s == 5) inputs_.sleep(2000);
  }
  // Cleared so that a pull held when focus went does not carry on once it returns.
  if (s == 1 || s == 3) triggers[0] = triggers[1] = 0;
  // The menu state goes on rendering; only the headset-off state stops it.
  if (s == 3) state.shouldRender = false;
}

}  // namespace

// Construction makes no GL call; init() must succeed before the first present().
std::unique_ptr<Backend> makePreview(PreviewInputs inputs) {
  return std::make_unique<Preview>(std::move(inputs));
}

}  // namespace vesk::vr
