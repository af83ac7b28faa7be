// The CRT filter: the frame is drawn into an offscreen scene, turned into
// scanlines of the source picture's line count, blurred as a composite
// signal, given a glow, and drawn through a model of the tube (curved glass,
// rounded corners, beams that widen with brightness, a phosphor mask,
// vignetting, output gamma). Main thread only, GL context current; the GL
// objects end with the context.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "render/crt_settings.h"

namespace vesk {

// The shader values of a CRT choice.
struct CrtParams {
  float scan, beamMin, beamMax;
  int maskType;
  float mask, curve, bloom, boost, soft, bleed, vig, corner, gamma, gammaOut;
};
CrtParams crtParams(const CrtSettings& settings);

// The fragment stages of the passes (GLSL 330), each drawn over the
// full-screen vertex stage: scanlines (and their form for a scene with a row
// per line), composite signal (and its form for taps within a texel of the
// pixel), glow, tube.
extern const char* const kCrtLinesFragment;
extern const char* const kCrtLinesNearFragment;
extern const char* const kCrtSignalFragment;
extern const char* const kCrtSignalNearFragment;
extern const char* const kCrtGlowFragment;
extern const char* const kCrtOutputFragment;

class Crt {
 public:
  Crt() = default;
  Crt(const Crt&) = delete;
  Crt& operator=(const Crt&) = delete;

  // Stores the choice and the source picture's size; preset 0 turns the
  // filter off. The programs are built at most once per filter.
  void configure(const CrtSettings& settings, int lines, int columns);
  // Redirects drawing into the scene target; false (drawing goes to the
  // window) when off or when a target cannot be drawn into.
  bool begin(int width, int height);
  // Runs the passes from the scene into the target framebuffer (0: window).
  void present(int width, int height, unsigned target);
  // An offscreen RGBA8 target of that size, bound.
  unsigned scratch(int width, int height);
  // The bound framebuffer's pixels as RGB, top row first.
  std::vector<std::uint8_t> readBack(int width, int height) const;
  // An RGB picture (top row first) through the filter; empty when off or
  // when the picture is short.
  std::vector<std::uint8_t> filterImage(const std::vector<std::uint8_t>& rgb, int width, int height);
  std::vector<std::uint8_t> presentToImage(int width, int height, const std::function<void()>& draw);
  // Window point <-> source-picture point through the curvature.
  void toSource(float& x, float& y, int width, int height) const;
  void toScreen(float& x, float& y, int width, int height) const;
  // Average milliseconds of one present.
  double benchPresent(int width, int height, int count);

  bool active() const { return active_; }
  const CrtSettings& settings() const { return settings_; }
  const CrtParams& params() const { return params_; }
  int lines() const { return lines_; }
  // The offscreen scene that begin redirects drawing into.
  unsigned sceneFramebuffer() const { return scene_.fbo; }
  // The sizes the output pass uses for a window height.
  static int maskPixel(int height);
  static void glowSize(int width, int height, int& gw, int& gh);

 private:
  struct Target {
    unsigned fbo = 0, texture = 0;
  };
  bool build();
  void resize(int width, int height);
  void pass(unsigned program) const;

  CrtSettings settings_;
  CrtParams params_ = crtParams(settings_);
  int lines_ = 384, columns_ = 496;
  bool active_ = false, built_ = false, buildOk_ = false;
  unsigned linesProgram_ = 0, linesNearProgram_ = 0, signalProgram_ = 0, signalNearProgram_ = 0, glowProgram_ = 0,
           outputProgram_ = 0, vao_ = 0;
  Target scene_, lineTarget_, signal_, glowA_, glowB_, scratch_;
  unsigned depth_ = 0;
  int sceneW_ = 0, sceneH_ = 0, linesW_ = 0, linesH_ = 0, scratchW_ = 0, scratchH_ = 0;
};

}  // namespace vesk
