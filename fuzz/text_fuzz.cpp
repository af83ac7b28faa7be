// libFuzzer target: the small text parsers, each over the whole input, with
// what their results promise: addresses (no name lookups: only texts whose
// host part is empty or dotted), codes, names, colour rules, gamma, CRT
// presets, caption modes, frame rates, model categories, Whizzo Mode words
// and UTF-8 decoding and cutting.
#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/settings/setting_codecs.h"
#include "lang/subtitle_mode.h"
#include "net/address.h"
#include "net/text.h"
#include "render/crt_settings.h"
#include "render/gamma.h"
#include "render/recolour.h"
#include "render/text/utf8.h"
#include "util/utf8.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

bool printable(const std::string& s) {
  for (char c : s)
    if (c < 32 || c > 126) return false;
  return true;
}

void addresses(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  const std::string host = colon == std::string::npos ? "" : text.substr(0, colon);
  in_addr dotted{};
  if (host.empty() || inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    for (bool portOnly : {false, true}) {
      vesk::net::Address a;
      std::string error;
      if (vesk::net::parseAddress(text, a, portOnly, error)) require(a.port >= 1);
      else require(!error.empty());
    }
  }
  vesk::net::redactLog(text, 12345);
}

void codesAndNames(const std::string& text) {
  const std::string code = vesk::net::normaliseCode(text);
  require(code.empty() || (code.size() >= 4 && code.size() <= 32));
  for (char c : code) require((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
  require(vesk::net::normaliseCode(code) == code);
  const std::string name = vesk::net::sanitiseName(text);
  require(name.size() <= 16 && printable(name));
  require(name.empty() || (name.front() != ' ' && name.back() != ' '));
  require(vesk::net::sanitiseName(name) == name);
}

void pictureWords(const std::string& text) {
  vesk::Recolour rule;
  if (vesk::parseRecolour(text, rule)) {
    std::uint8_t pixels[4 * 4] = {0, 0, 0, 255, 255, 255, 255, 255, 12, 200, 90, 128, 1, 2, 3, 0};
    vesk::recolourRgba(pixels, 4, rule);
    require(pixels[3] == 255 && pixels[11] == 128 && pixels[12] == 1 && pixels[15] == 0);
  }
  const int g = vesk::gammaParse(text.c_str());
  require(g == -1 || (g >= 60 && g <= 200 && g % 5 == 0));
  const int preset = vesk::crtPresetParse(text);
  require(preset >= -1 && preset <= 4);
  const int mode = vesk::subs::modeParse(text);
  require(mode >= -1 && mode <= 2);
  const int rate = vesk::game::parseFrameRate(text);
  require(rate == -1 || rate == 0 || rate == 57 || (rate >= 10 && rate <= 1000));
  const int bits = vesk::game::mixedModelsParse(text);
  require(vesk::game::mixedModelsParse(vesk::game::mixedModelsKey(bits)) == bits);
  const int level = vesk::game::whizzoParse(text);
  require(level >= -1 && level <= 3);
  if (level >= 0) require(vesk::game::whizzoParse(vesk::game::whizzoKey(level)) == level);
}

void utf8(const std::string& text) {
  std::string again;
  bool clean = true;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t at = pos;
    const std::uint32_t cp = vesk::render::utf8Next(text, pos);
    require(pos > at && pos - at <= 4 && pos <= text.size());
    if (cp == 0xFFFD && text.compare(at, 3, "\xEF\xBF\xBD") != 0) clean = false;
    vesk::render::utf8Append(again, cp);
  }
  // A text that decoded without a bad byte is written back the same way,
  // except where overlong forms were shortened.
  if (clean && again.size() == text.size()) require(again == text);
  auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, text.size() / 2, text.size()}) {
    const std::string head = vesk::util::utf8Head(text, n);
    const std::string tail = vesk::util::utf8Tail(text, n);
    require(head.size() <= n && text.compare(0, head.size(), head) == 0);
    require(tail.size() <= n && text.compare(text.size() - tail.size(), tail.size(), tail) == 0);
    if (n < text.size()) {
      // The cut falls before a character's first byte, as late (or, for the
      // tail, as early) as it can.
      const std::size_t cut = head.size(), start = text.size() - tail.size();
      require(cut == 0 || !continuation(text[cut]));
      for (std::size_t i = cut + 1; i <= n; ++i) require(continuation(text[i]));
      require(start == text.size() || !continuation(text[start]));
      for (std::size_t i = text.size() - n; i < start; ++i) require(continuation(text[i]));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  addresses(text);
  codesAndNames(text);
  pictureWords(text);
  utf8(text);
  return 0;
}
