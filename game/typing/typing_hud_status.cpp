// The typing HUD's texts: while the player types, the streak or miss line
// and the live speed line at the upper left; during the arcade's
// chapter-clear screen, the typing results of the chapter just finished at
// the top centre. ASCII texts are drawn in the game's font; any other text
// goes to the overlay's own drawing, which has TrueType fonts.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing_hud.h"
#include "lang/language.h"

namespace vesk::game {
namespace {

constexpr std::uint8_t kGold[3] = {255, 214, 70}, kLightBlue[3] = {120, 200, 255}, kWhite[3] = {235, 235, 235};
constexpr std::uint8_t kResultsText[3] = {240, 240, 230};
constexpr std::uint8_t kResultsBack = 190;
// Frames the miss line stays after a wrong key; the streak shown at most.
constexpr std::uint64_t kMissFrames = 30;
// The cap is applied to the printed number only; t.combo itself is left alone.
constexpr std::uint32_t kStreakCap = 999;
// The buffers of the lines.
constexpr std::size_t kLiveBytes = 128, kResultsBytes = 160, kFastestBytes = 24;

// The cast matters because plain char may be signed, and a byte of 128 or more would then compare
// as negative and pass. An empty string counts as ASCII.
bool ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}
std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// Text and scale together settle the picture, so callers redraw only when this key changes.
// "PERFECT 07" at scale 3 gives "PERFECT 07|3".
std::string keyOf(const std::string& text, int scale) {
  std::string key = text;
  key += '|';
  key += std::to_string(scale);
  return key;
}
// The overlay made on first need, tried again while it fails.
bool ready(Overlay& o, bool& isReady) {
  // The error text is dropped. The caller skips its drawing while this returns false and asks
  // again on the next call.
  if (!isReady) {
    std::string error;
    isReady = o.init(error);
  }
  return isReady;
}
void show(Overlay& o, const std::string& text, const std::uint8_t (&rgb)[3], int scale) {
  int w = 0, h = 0;
  const auto pic = TypingHud::textImage(text, rgb, scale, w, h);
  o.setImage(pic, w, h);
}

}  // namespace

// The numbers come from s, which may be one chapter's statistics; t only supplies the grade. Each
// snprintf cuts its text at kResultsBytes - 1 bytes.
std::vector<std::string> TypingHud::resultsLines(const Typing& t, const TypingStats& s) {
  using lang::tr;
  char line[kResultsBytes];
  std::vector<std::string> lines;
  std::snprintf(line, sizeof line, "%s   %s %c", tr("TYPING RESULTS").c_str(), tr("GRADE").c_str(), t.grade(s));
  lines.emplace_back(line);
  std::snprintf(line, sizeof line, "%s %u  %s %u  %s %.1f%%  %s %.1f", tr("Letters").c_str(), s.letters,
                tr("Misses").c_str(), s.misses, tr("Accuracy").c_str(), accuracyOf(s), tr("WPM").c_str(),
                wordsPerMinute(s));
  lines.emplace_back(line);
  std::string third;
  std::snprintf(line, sizeof line, "%s %u  %s %u", tr("Words").c_str(), s.words, tr("Best combo").c_str(),
                s.maxCombo);
  third = line;
  // A fastest time of 0 leaves the third line at words and best combo. Otherwise 1234 ms is added
  // as "1.23 s" with the word, cut to kFastestBytes bytes.
  if (s.fastestMs > 0) {
    std::snprintf(line, sizeof line, "  %s %.2f s (%s)", tr("Fastest").c_str(), s.fastestMs / 1000,
                  s.fastestWord.substr(0, kFastestBytes).c_str());
    third += line;
    // Two texts of up to 159 bytes each were joined here, so the sum is cut back to the limit the
    // other lines keep.
    third.resize(std::min(third.size(), kResultsBytes - 1));
  }
  lines.push_back(std::move(third));
  std::snprintf(line, sizeof line, "%s  S %u  A %u  B %u  C %u  D %u  F %u", tr("Kills").c_str(), s.gradeS, s.gradeA,
                s.gradeB, s.gradeC, s.gradeD, s.gradeF);
  lines.emplace_back(line);
  return lines;
}

// Finds the largest whole scale at which four lines of 12 units fit in 15% of the height and the
// longest line, 8 units a character plus 2, fits in 94% of the width. At 1920 x 1080 with 60
// characters, scale 3 needs 144 of 162 and 1446 of 1804, while scale 4 needs 192 in height, so the
// result is 3. It never goes below 1, even when that does not fit.
int TypingHud::resultsScale(const std::vector<std::string>& lines, int W, int H) {
  std::size_t longest = 0;
  for (const auto& l : lines) longest = std::max(longest, l.size());
  int s = 1;
  while (12.0 * 4 * (s + 1) <= 0.15 * H && (8.0 * double(longest) + 2) * (s + 1) <= 0.94 * W) ++s;
  return s;
}

void TypingHud::statusLines(Runtime& rt, const Typing& t, int W, int H, int scale) {
  const bool clearing = rt.clearState.active != 0;
  const float fw = float(W), fh = float(H);
  if (!clearing && t.inPlay(rt)) {
    // The streak, or the miss just made.
    const bool missed = t.missFrame != 0 && rt.frameNumber < std::uint64_t(t.missFrame) + kMissFrames;
    char text[32];
    if (missed)
      std::snprintf(text, sizeof text, "MISS!!");
    else
      std::snprintf(text, sizeof text, "PERFECT %02u", std::min(t.combo, kStreakCap));
    if (ready(status, statusReady)) {
      // The colour can stay out of the key, since the miss text and the streak text always differ.
      if (std::string key = keyOf(text, scale); key != statusKey) {
        show(status, text, missed ? kLightBlue : kGold, scale);
        statusKey = std::move(key);
      }
      status.drawAnchored(W, H, 0.03f * fw, 0.13f * fh, 0, 0);
    }
    if (liveLine) {
      if (!liveReady) {
        ready(live, liveReady);
        live.translate = false;  // its texts come translated
      }
      const int lineScale = std::max(scale - 1, 1);
      char line[kLiveBytes];
      // Adding 0.5 before the cut to int rounds to the nearest whole number: 41.6 becomes 42.
      std::snprintf(line, sizeof line, "%s %d  %s %d%%", lang::tr("WPM").c_str(),
                    int(wordsPerMinute(t.stats) + 0.5), lang::tr("Accuracy").c_str(),
                    int(accuracyOf(t.stats) + 0.5));
      if (liveReady) {
        const std::string text = line;
        if (std::string key = keyOf(text, lineScale); key != liveKey) {
          if (ascii(text))
            show(live, upper(text), kWhite, lineScale);
          else
            live.setText({text}, scale);
          liveKey = std::move(key);
        }
        // The offset below the streak line grows with that line's scale, not with the smaller
        // lineScale.
        live.drawAnchored(W, H, 0.03f * fw, 0.13f * fh + 11.0f * float(scale), 0, 0);
      }
    }
  }
  // The check for an empty list must come before chapters.back() below, which is undefined on an
  // empty vector.
  if (!clearing || !t.chapterOver || t.chapters.empty()) return;
  if (!resultsReady) {
    ready(results, resultsReady);
    results.translate = false;
    results.backAlpha = kResultsBack;
    std::copy(std::begin(kResultsText), std::end(kResultsText), results.color);
    results.width = 0;
  }
  if (!resultsReady) return;
  const std::vector<std::string> lines = resultsLines(t, t.chapters.back());
  // One line outside ASCII sends all four to setText, so the panel never mixes the two ways of
  // drawing.
  if (!std::all_of(lines.begin(), lines.end(), ascii)) {
    results.setText(lines, scale);
    results.drawAnchored(W, H, 0.5f * fw, 6, 0.5f, 0);
    return;
  }
  const int s = resultsScale(lines, W, H);
  std::string key = std::to_string(s);
  key += '|';
  for (const auto& l : lines) key += l;
  if (key != resultsKey) {
    std::vector<std::vector<std::uint8_t>> pics;
    std::vector<int> ws, hs;
    int panelW = 0, panelH = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int w = 0, h = 0;
      pics.push_back(textImage(upper(lines[i]), i == 0 ? kGold : kWhite, s, w, h));
      ws.push_back(w);
      hs.push_back(h);
      panelW = std::max(panelW, w);
      panelH += h + (i == 0 ? 0 : 2 * s);
    }
    // Zero filled, so the pixels to the right of a shorter line and in the gaps stay zero in all
    // four bytes.
    std::vector<std::uint8_t> panel(std::size_t(panelW) * std::size_t(panelH) * 4, 0);
    int top = 0;
    for (std::size_t i = 0; i < pics.size(); ++i) {
      // Copied row by row because a line's rows are ws[i] pixels long and the panel's are panelW;
      // every line starts at the left edge.
      for (int y = 0; y < hs[i]; ++y)
        std::copy_n(pics[i].begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(ws[i]) * 4),
                    std::size_t(ws[i]) * 4,
                    panel.begin() + std::ptrdiff_t((std::size_t(top + y) * std::size_t(panelW)) * 4));
      top += hs[i] + 2 * s;
    }
    results.setImage(panel, panelW, panelH);
    resultsKey = std::move(key);
  }
  results.drawAnchored(W, H, 0.5f * fw, 0.008f * fh, 0.5f, 0);
}

}  // namespace vesk::game
