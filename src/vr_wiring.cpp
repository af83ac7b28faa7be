#include "src/vr_wiring.h"

#include <memory>
#include <string>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "vr/vr_backend.h"
#include "vr/vr_scene.h"
#include "vr/vr_self_test.h"

namespace vesk {
namespace {

// The session's VR scene: made on its back end, started by init, shut down
// (with the GL context still current) when the session lets it go.
class VrSession final : public VrScene {
 public:
  VrSession(VrWiring& wiring, std::unique_ptr<vr::Backend> backend, const VrStart& start)
      : wiring_(wiring), backend_(std::move(backend)), start_(start) {
    backend_->desktopEye = start.eye;
    scene_.overrides = start.settings;
  }
  ~VrSession() override {
    if (wiring_.current == &scene_) wiring_.current = nullptr;
    scene_.shutdown();
  }

  bool init(std::string& error) override {
    if (!scene_.init(std::move(backend_), start_.dataFolder, error)) return false;
    scene_.testRun = start_.test;
    if (start_.headSet) {
      const float at[3] = {0, 0, 0};
      scene_.backend->scriptHead(start_.head.data(), at);
    }
    wiring_.current = &scene_;
    return true;
  }
  bool pacesFrames() const override { return scene_.backend && scene_.backend->pacesFrames(); }
  bool arcadeSort() const override { return scene_.settings.arcadeSort; }
  bool menuPanel() const override { return scene_.settings.menuPanel; }
  bool sessionFocused() const override { return !scene_.backend || scene_.backend->focused(); }

 private:
  VrWiring& wiring_;
  std::unique_ptr<vr::Backend> backend_;  // until init hands it to the scene
  VrStart start_;
  vr::Scene scene_;
};

}  // namespace

void installVr(VrWiring& wiring, GameParts& parts) {
  parts.start.vrCheck = [] { return vr::checkOpenXr(); };
  parts.entry.vrSelfTest = [] {
    int checks = 0;
    return vr::selfTest(checks);
  };
  parts.session.vr = [&wiring](const VrStart& start) -> std::unique_ptr<VrScene> {
    std::unique_ptr<vr::Backend> backend = vr::make(start.backend);
    if (!backend) return nullptr;
    return std::make_unique<VrSession>(wiring, std::move(backend), start);
  };
  parts.loop.game.vrEvent = [&wiring](const SDL_Event& e) {
    return wiring.current && wiring.current->backend && wiring.current->backend->event(e);
  };
}

bool vrPlayerInControl(game::Runtime& rt) {
  using port::A;
  port::Mem& m = rt.mem;
  for (const std::uint32_t a : {A::kMode, A::kShotsLive, A::kSubMode, A::kSeats})
    if (!m.host(a)) return false;
  if (m.u16(A::kMode) != 4 || rt.clearState.active || m.u32(A::kShotsLive) == 0) return false;
  const std::uint32_t sub = m.u32(A::kSubMode), player = m.u32(A::kSeats);
  return sub != 7 && sub != 8 && (player == 5 || player == 8);
}

}  // namespace vesk
