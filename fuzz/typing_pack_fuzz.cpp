// libFuzzer target: the input as a typing pack's pack.ini and as its list
// files (a text in order, a named list and a list sorted by length); every
// entry that comes back is printable ASCII.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/scratch.h"
#include "game/typing/typing_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vesk::fuzz::Scratch& scratch = vesk::fuzz::scratch();
  scratch.clear();
  std::filesystem::create_directories(scratch.dir() / "pack");
  for (const char* name : {"pack/pack.ini", "pack/story.txt", "pack/words.txt", "pack/more.txt"})
    scratch.write(name, data, size);
  vesk::game::TypingPack pack;
  vesk::game::typingPackRead(scratch.path("pack"), pack);
  for (const auto& [list, entries] : pack.lists)
    for (const std::string& entry : entries)
      for (const char c : entry)
        if (c < 32 || c > 126) std::abort();
  pack.describe();
  return 0;
}
