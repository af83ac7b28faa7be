#include "util/display.h"

#include "util/leading_int.h"

namespace vesk::util {

std::string sizeKey(Size size) {
  if (size.width <= 0 || size.height <= 0) return "auto";
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

Size parseSize(std::string_view key) {
  // "%dx%d": a number, the letter x right after its digits, a number.
  std::size_t end = 0;
  const auto w = leadingInt(key, &end);
  if (!w || end >= key.size() || key[end] != 'x') return {};
  const auto h = leadingInt(key.substr(end + 1));
  if (!h || *w < 320 || *w > 16384 || *h < 240 || *h > 16384) return {};
  return {*w, *h};
}

int& fullscreenLive() {
  static int state = -1;
  return state;
}

}  // namespace vesk::util
