// A VR back end without GL or a headset for the scene's tests: it starts or
// fails as told, hands out the frame state the test sets and records the
// vibrations asked of it.
#pragma once

#include <string>
#include <vector>

#include "vr/vr_backend.h"

namespace vesk::test {

class FakeVrBackend final : public vr::Backend {
 public:
  struct Buzz {
    int hand;
    float amplitude, seconds;
  };

  bool startOk = true;
  vr::FrameState next;  // what beginFrame reports
  std::vector<Buzz> buzzes;
  bool leftHanded = false;
  GLuint eyes[2] = {0, 0};  // the eye framebuffers handed out
  int presents = 0;         // present calls

  std::string name() const override { return "fake"; }
  bool init(const vr::Settings&, std::string& error) override {
    if (!startOk) error = "fake: no headset found";
    return startOk;
  }
  void shutdown() override {}
  bool event(const SDL_Event&) override { return false; }
  bool beginFrame(vr::FrameState& state) override {
    state = next;
    return true;
  }
  GLuint eyeFramebuffer(int eye) override { return eyes[eye ? 1 : 0]; }
  GLuint eyeTexture(int) override { return 0; }
  void endFrame(const vr::FrameState&) override {}
  void present(GLuint, int, int) override { ++presents; }
  void haptic(int hand, float amplitude, float seconds) override {
    buzzes.push_back({hand, amplitude, seconds});
  }
  bool lost() const override { return false; }
  bool exitAsked() const override { return false; }
  void setOutputSize(int, int) override {}
  bool desktopCursorRay(float*, float*) override { return false; }
  void cursorDistance(float) override {}
  void setCursor(int, float, float) override {}
  void scriptHead(const float*, const float*) override {}
  void setDual(bool) override {}
  void setLeftHanded(bool left) override { leftHanded = left; }
  void scriptTrigger(int, float) override {}
  void setQuestSim(float) override {}
  bool focused() const override { return true; }
};

}  // namespace vesk::test
