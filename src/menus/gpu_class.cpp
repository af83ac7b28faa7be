/*
 * Classes the GPU by searching its lower-cased GL names for known words, from the surest group to
 * the vaguest. The result is kept in the caller's MenuRate, so the names are read and logged once,
 * while the answer on the live background is worked out anew at each call from the setting and
 * that class.
 */
#include "src/menus/gpu_class.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "render/gl.h"
#include "src/start/dev_switches.h"

namespace vesk {
namespace {

using Words = std::span<const std::string_view>;

constexpr std::string_view kSoftware[] = {"llvmpipe", "softpipe", "basic render", "gdi generic", "swiftshader"};
constexpr std::string_view kNvidia[] = {"nvidia", "geforce", "quadro"};
// The blank in "ati " matters: without it the word would be found inside "corporation".
constexpr std::string_view kAmd[] = {"amd", "ati ", "radeon"};
constexpr std::string_view kAmdCard[] = {"rx ", "radeon pro", "firepro"};
// Integrated Radeon graphics and their code names.
constexpr std::string_view kAmdIntegrated[] = {
    "radeon(tm) graphics", "radeon graphics", "vega 3", "vega 6", "vega 8", "vega 10", "vega 11",
    "custom gpu", "vangogh", "renoir", "cezanne", "rembrandt", "phoenix", "raphael", "lucienne",
    "picasso", "raven", "mendocino", "barcelo", "hawk point", "strix"};

bool any(std::string_view text, Words words) {
  return std::any_of(words.begin(), words.end(), [text](std::string_view w) { return text.find(w) != text.npos; });
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Intel's Arc A- and B-series cards: "a" or "b" and a digit after "arc" and
// "(tm)" (Intel's Arc Graphics is integrated).
bool arcCard(std::string_view text) {
  // Needs a text that contains "arc", which weakGpu checks first. In "arc(tm) a770" the scan
  // passes "(tm)" and the blank and finds "a7", a card; in "arc(tm) graphics" it finds "g", not
  // one.
  std::size_t at = text.find("arc") + 3;
  if (text.substr(at, 4) == "(tm)") at += 4;
  while (at < text.size() && text[at] == ' ') ++at;
  return at + 1 < text.size() && (text[at] == 'a' || text[at] == 'b') && digit(text[at + 1]);
}

// A word of three digits and 'm' (780m), as the mobile Radeons are named.
bool mobileRadeonNumber(std::string_view text) {
  for (std::size_t at = 0; at + 4 <= text.size(); ++at) {
    // Only the start of a word counts. "780m" matches, "7800m" does not: its fourth character is a
    // digit, and "800m" does not begin the word.
    if (at > 0 && text[at - 1] != ' ') continue;
    if (!digit(text[at]) || !digit(text[at + 1]) || !digit(text[at + 2]) || text[at + 3] != 'm') continue;
    if (at + 4 == text.size() || text[at + 4] == ' ' || text[at + 4] == ')') return true;
  }
  return false;
}

// Needs a current GL context; the result may be null, which the callers allow for.
const char* glText(GLenum name) { return reinterpret_cast<const char*>(gl::GetString(name)); }

const char* liveState(int livebg, bool weak) {
  if (livebg == 1) return "On";
  if (livebg == 2) return "Off";
  return weak ? "Auto: off" : "Auto: on";
}

}  // namespace

bool weakGpu(const char* vendor, const char* renderer) {
  std::string text = std::string(vendor ? vendor : "") + " " + (renderer ? renderer : "");
  // The unsigned char parameter keeps tolower defined for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (any(text, kSoftware)) return true;
  if (any(text, kNvidia)) return false;
  if (text.find("intel") != text.npos) return text.find("arc") == text.npos || !arcCard(text);
  // A name of no known maker, or no name at all, ends here as not weak.
  if (!any(text, kAmd)) return false;
  // Must come before the integrated names, which are matched as parts of words: "radeon rx vega
  // 64" contains "vega 6" and would otherwise be weak.
  if (any(text, kAmdCard)) return false;
  return any(text, kAmdIntegrated) || mobileRadeonNumber(text);
}

bool gpuClassOfRenderer(MenuRate& rate, int livebg, bool questVr) {
  // A negative class means not yet decided; 0 and 1 are final for this MenuRate.
  if (rate.gpuClass < 0) {
    const char* vendor = glText(GL_VENDOR);
    const char* renderer = glText(GL_RENDERER);
    rate.renderer = renderer ? renderer : "?";
    const char* forced = devSwitch("VESK_GPU_CLASS");
    rate.gpuMid = forced && std::strcmp(forced, "mid") == 0;
    // A forced value replaces the name test entirely: any text but "weak", so "mid" too, gives
    // class 0.
    const bool weak = forced ? std::strcmp(forced, "weak") == 0 : weakGpu(vendor, renderer);
    rate.gpuClass = weak ? 1 : 0;
    if (weak) rate.live30 = true;
    SDL_Log("live background: %s (%s): %s", rate.renderer.c_str(),
            weak ? "integrated / software graphics" : "a graphics card", liveState(livebg, weak));
  }
  // Comes after the classing, so that gpuClass and live30 are set in the simulation as well.
  if (questVr) return false;
  if (livebg == 1) return true;
  // liveOff is read at each call, so Auto can stop the background during a run without changing
  // the class.
  return livebg == 0 && rate.gpuClass == 0 && !rate.liveOff;
}

}  // namespace vesk
