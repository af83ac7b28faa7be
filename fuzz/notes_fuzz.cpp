// libFuzzer target: release notes, the what's-new and update pages' outside
// text. The input is read as the notes themselves and as the release
// service's answer whose "body" the update check takes for the notes; both
// are split into blocks and laid out as the notes box's lines, each of one of
// the page's three sizes and no wider than the box.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/launcher/launcher_news.h"
#include "util/update.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

void layOut(const std::string& notes) {
  static const vesk::game::Painter painter(1, 960, 600, nullptr);  // the built-in font
  for (const vesk::game::NotesLine& line : vesk::game::notesLines(vesk::game::notesEntries(notes), painter)) {
    require(line.size == 4 || line.size == 8.5f || line.size == 11);
    require(painter.textW(line.text, line.size) <= 824);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  layOut(text);
  layOut(vesk::util::detail::jsonField(text, "body"));
  return 0;
}
