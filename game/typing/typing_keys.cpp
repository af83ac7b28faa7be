// What a typed key counts as against a prompt's next character: letters by
// case up to a difficulty and exactly from it on, the shifted characters of
// a US keyboard standing for their unshifted keys just after a shifted key,
// and punctuation typed for the player when the settings ask for it.
#include <cctype>
#include <cstring>

#include "game/typing/typing.h"

namespace vesk::game {
namespace {

// The unshifted and the shifted character of each key of a US keyboard's
// digit and punctuation keys, at the same position.
constexpr char kUnshifted[] = "1234567890-=[]\\;',./`";
constexpr char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";
static_assert(sizeof kUnshifted == sizeof kShifted);

bool ascii(std::uint32_t key) { return key >= 1 && key <= 127; }

bool alnum(std::uint8_t b) { return b < 0x80 && std::isalnum(b); }

}  // namespace

bool Typing::same(std::uint8_t promptByte, std::uint32_t key) const {
  if (!ascii(key)) return false;
  if (difficulty >= config.caseFromDifficulty) return key == promptByte;
  if (promptByte >= 0x80) return false;
  return std::tolower(int(key)) == std::tolower(promptByte);
}

std::uint32_t Typing::shiftOf(std::uint32_t key) {
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  if (!ascii(key)) return key;
  if (const char* at = std::strchr(kUnshifted, int(key))) return std::uint8_t(kShifted[at - kUnshifted]);
  return key;
}

bool Typing::shiftedKey(std::uint32_t key) {
  return (key >= 'A' && key <= 'Z') || (ascii(key) && std::strchr(kShifted, int(key)) != nullptr);
}

bool Typing::keyMatches(std::uint8_t promptByte, std::uint32_t key, bool afterShift) const {
  if (same(promptByte, key)) return true;
  if (!afterShift || !config.shiftGrace) return false;
  const std::uint32_t shifted = shiftOf(key);
  return shifted != key && same(promptByte, shifted);
}

bool Typing::skippable(std::uint8_t byte) const {
  return config.autoSkipPunctuation && byte != ' ' && !alnum(byte);
}

void Typing::skipPunct(Target& target) const {
  while (target.typed < target.prompt.size() && skippable(std::uint8_t(target.prompt[target.typed]))) ++target.typed;
}

}  // namespace vesk::game
