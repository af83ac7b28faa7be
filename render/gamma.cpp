#include "render/gamma.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vesk {

int gammaParse(const char* text) {
  if (!text || !*text) return -1;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || !std::isfinite(v)) return -1;
  // Above 10 the text is hundredths already.
  if (v <= 10) v *= 100;
  const double steps = std::round(v / 5);  // halves away from zero
  if (steps < 12) return 60;
  return 5 * static_cast<int>(std::min(steps, 40.0));
}

char* gammaText(int value, char (&buffer)[8]) {
  // Any int fits the wide buffer; the caller's 8 bytes hold every gamma.
  char wide[32];
  std::snprintf(wide, sizeof wide, "%d.%02d", value / 100, value % 100);
  std::snprintf(buffer, sizeof buffer, "%.7s", wide);
  return buffer;
}

}  // namespace vesk
