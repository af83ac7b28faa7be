#include "src/game_screen/photo_mode_part.h"

#include "src/loop/game_hooks.h"
#include "src/loop/main_loop.h"

namespace vesk {

std::vector<std::string> PhotoModeOf::lines(std::uint64_t nowMs) const {
  std::vector<std::string> out;
  if (photo.active && !photo.hudHidden) out = photo.helpLines();
  if (std::string note = photo.noteNow(nowMs); !note.empty()) out.push_back(std::move(note));
  return out;
}

void bindPhotoLines(PhotoModeOf& part, GameHooks& h) {
  h.photoLines = [&part](const MainLoop& l) { return part.lines(l.clock.now() / 1'000'000); };
  h.photoHudHidden = [&part] { return part.photo.active && part.photo.hudHidden; };
}

}  // namespace vesk
