// The practice drill's screen: the drill's words as word boxes where the
// drill laid them out in its 496 x 384 frame, and a header line with the
// progress, the speed and the accuracy.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/typing/typing_hud.h"

namespace vesk::game {
namespace {

constexpr std::uint8_t kHeaderColour[3] = {235, 235, 225};
constexpr std::size_t kHeaderBytes = 96;
// The header's centre above the frame's centre, in drill units.
constexpr float kHeaderRise = 150;
constexpr float kFrameW = 496, kFrameH = 384;

}  // namespace

std::string TypingHud::drillHeader(const Typing& t) {
  char text[kHeaderBytes];
  const auto shown = std::min<std::uint64_t>(t.drillShown, std::uint64_t(std::max(t.drillTotal, 0)));
  std::snprintf(text, sizeof text, "PRACTICE %u / %d   WPM %d   ACCURACY %d%%", unsigned(shown), t.drillTotal,
                int(wordsPerMinute(t.stats) + 0.5), int(accuracyOf(t.stats) + 0.5));
  return text;
}

void TypingHud::drawDrill(const Typing& t, int W, int H) {
  shadow = t.config.boxShadow;
  const int scale = scaleFor(H);
  const float f = std::min(float(H) / kFrameH, float(W) / kFrameW);
  const std::size_t n = t.labels.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Typing::Label& l = t.labels[i];
    Slot* s = slot(i);
    if (!s) return;
    std::string key;
    for (const int v : {int(l.typed), int(l.locked), int(l.urgent), scale,
                        // The picture also depends on these.
                        int(shadow), int(l.quick), int(l.extraWords)}) {
      key += std::to_string(v);
      key += '|';
    }
    key += l.text;
    if (key != s->key) {
      const auto pic = labelImage(l, scale, s->w, s->h);
      s->overlay.setImage(pic, s->w, s->h);
      s->key = std::move(key);
    }
  }
  for (std::size_t i = n; i-- > 0;) {
    const Typing::Label& l = t.labels[i];
    slots[i].overlay.drawAnchored(W, H, l.x * f + float(W) / 2, float(H) / 2 - l.y * f, 0.5f, 0.5f);
  }

  if (!headerReady) {
    std::string error;
    headerReady = header.init(error);
  }
  if (!headerReady) return;
  const std::string text = drillHeader(t);
  const int headerScale = std::max(scale, 3) - 1;
  std::string key = text;
  key += '|';
  key += std::to_string(headerScale);
  if (key != headerKey) {
    int w = 0, h = 0;
    const auto pic = textImage(text, kHeaderColour, headerScale, w, h);
    header.setImage(pic, w, h);
    headerKey = std::move(key);
  }
  header.drawAnchored(W, H, float(W) / 2, float(H) / 2 - kHeaderRise * f, 0.5f, 0.5f);
}

}  // namespace vesk::game
