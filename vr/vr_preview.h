// The desktop preview: the VR back end without a headset. It renders the two
// eyes into off-screen framebuffers and shows them in the game's window; the
// numeric keypad steers the head and pulls the triggers, the gun hand points
// at the mouse cursor. For unattended runs it takes a scripted head,
// scripted triggers and buttons (VESK_VR_BUTTONS), and it can imitate a
// standalone headset with its focus changes (VESK_QUEST_LIFECYCLE).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vr/vr_backend.h"

namespace vesk::vr {

// What the preview reads from outside; the defaults are SDL's clock and
// sleep and the two environment variables, each read once a process.
struct PreviewInputs {
  std::function<std::uint64_t()> now;           // nanoseconds
  std::function<void(std::uint32_t ms)> sleep;  // the paused app of the imitated headset
  std::optional<std::string> buttons;           // in place of VESK_VR_BUTTONS
  std::optional<std::string> lifecycle;         // in place of VESK_QUEST_LIFECYCLE
};

std::unique_ptr<Backend> makePreview(PreviewInputs inputs = {});

}  // namespace vesk::vr
