/*
 * Cleans typed codes and player names, makes random codes and words the connection advice. The
 * functions share no state, and an empty string is how the first three report that nothing usable
 * came out.
 */
#include "net/text.h"

#include "net/crypto/crypto.h"

namespace vesk::net {

std::string normaliseCode(const std::string& typed) {
  std::string out;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    if (c >= 'a' && c <= 'z') out += char(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    else return {};
  }
  if (out.size() < 4 || out.size() > 32) return {};
  return out;
}

std::string randomCode() {
  uint8_t bytes[5];
  if (!crypto::random(bytes, sizeof bytes)) return {};
  uint64_t bits = 0;
  for (uint8_t b : bytes) bits = bits << 8 | b;
  crypto::wipe(bytes, sizeof bytes);
  std::string code(8, '0');
  // The 40 random bits are cut into eight 5-bit digits from the top: i = 0 shifts by 35, i = 7 by
  // 0.
  for (int i = 0; i < 8; ++i) code[i] = kAlphabet[(bits >> (35 - 5 * i)) & 31];
  return code;
}

std::string sanitiseName(const std::string& name) {
  std::string kept;
  for (char c : name) {
    // The cap counts leading blanks too, because trimming comes later: three blanks and 16 letters
    // keep 13 letters.
    if (kept.size() >= 16) break;
    if (c >= 32 && c <= 126) kept += c;
  }
  const size_t last = kept.find_last_not_of(' ');
  // Past this test a non-blank character exists, so the find_first_not_of below cannot fail.
  if (last == std::string::npos) return {};
  kept.erase(last + 1);
  return kept.substr(kept.find_first_not_of(' '));
}

std::string firewallHint(uint16_t port) {
  const std::string udp = std::to_string(port);
  return "let vesk through its firewall (allow UDP port " + udp + ", for example: sudo ufw allow " + udp + "/udp)";
}

std::string reachHint(uint16_t port) {
  return "Is the host hosting, and the code right? On the host PC " + firewallHint(port) +
         ". Over the internet the host's router must forward UDP " + std::to_string(port) + " (or have UPnP on).";
}

}  // namespace vesk::net
