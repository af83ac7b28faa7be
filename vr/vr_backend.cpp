/*
 * Hands out the preview backend by its name and null for other names; the OpenXR functions just
 * answer that support is absent.
 */
#include "vr/vr_backend.h"

#include "vr/vr_preview.h"

namespace vesk::vr {

std::unique_ptr<Backend> make(const std::string& name) {
  if (name == "preview") return makePreview();
  return nullptr;
}

std::unique_ptr<Backend> makeOpenXr() { return nullptr; }

int checkOpenXr() {
  SDL_Log("vr-check: this build has no OpenXR support (built without the OpenXR SDK: docs/vr.md)");
  return 1;
}

}  // namespace vesk::vr
