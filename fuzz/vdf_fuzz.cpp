// libFuzzer target: the input as Steam's shortcut file, read, and on success
// written back and read again to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/scratch.h"
#include "steam/vdf.h"

namespace {

bool same(const std::vector<vesk::steam::KV>& a, const std::vector<vesk::steam::KV>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const vesk::steam::KV &x = a[i], &y = b[i];
    if (x.type != y.type || x.key != y.key || x.str != y.str || x.i32 != y.i32 || x.u64 != y.u64 ||
        !same(x.children, y.children))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vesk::fuzz::Scratch& scratch = vesk::fuzz::scratch();
  const std::string path = scratch.write("shortcuts.vdf", data, size);
  std::vector<vesk::steam::KV> entries, again;
  std::string error;
  if (!vesk::steam::loadVdf(path, entries, error)) return 0;
  if (!vesk::steam::saveVdf(path, entries) || !vesk::steam::loadVdf(path, again, error) || !same(entries, again))
    std::abort();
  return 0;
}
