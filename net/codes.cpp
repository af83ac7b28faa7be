/*
 * Packs addresses and passwords into codes short enough to type, and reads them back with a check.
 * A join code is the shortest form and fits only certain ports and passwords; makeShareCode falls
 * back to a longer form, and parseShareCode tries both in the same order. Reply codes carry a
 * public and a LAN address, and findReplyCodes picks them out of free text. Each writer and its
 * reader must agree on field order, widths and check, or codes stop being readable.
 */
#include "net/codes.h"

#include <cstdint>
#include <cstring>

#include "net/crypto/crypto.h"
#include "net/text.h"

namespace vesk::net {

namespace {

using u128 = unsigned __int128;

// The letters without I, L and O, then 2 to 9: nothing in a join code can be
// misread as another character.
constexpr char kJoinAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
// A join code has two bits for the port, so it covers 47800 to 47803.
constexpr uint16_t kJoinBasePort = 47800;
// Keys the reply code's check bits; the same on every PC.
constexpr uint8_t kReplyKey[9] = {'V', 'E', 'S', 'K', '-', 'R', 'E', 'P', 'L'};

bool isBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool isAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
int indexIn(const char* alphabet, char c) {
  // strchr also finds the closing zero, so a zero character is turned away first.
  const char* at = c ? std::strchr(alphabet, c) : nullptr;
  return at ? int(at - alphabet) : -1;
}

// The 40-bit value of an 8-character upper-case base32 password, or -1.
int64_t passwordValue(const std::string& password) {
  if (password.size() != 8) return -1;
  int64_t value = 0;
  for (char c : password) {
    const int v = indexIn(kAlphabet, c);
    if (v < 0) return -1;
    // Eight characters of five bits make the 40 bits.
    value = value << 5 | v;
  }
  return value;
}

// The inverse of passwordValue: shifts run from 35 down to 0, the first character holding the
// highest bits.
std::string passwordText(uint64_t value) {
  std::string text(8, '0');
  for (int i = 0; i < 8; ++i) text[i] = kAlphabet[(value >> (35 - 5 * i)) & 31];
  return text;
}

// Hashes the three values as 24 bytes, lowest byte first, and reduces the result to 0 to 36, the
// remainders a join code can carry.
unsigned joinCheck(uint32_t ip, unsigned portIndex, uint64_t password) {
  uint64_t hash = 0x14650FB0739D0383ull;
  for (uint64_t word : {uint64_t(ip), uint64_t(portIndex), password})
    for (int i = 0; i < 8; ++i) {
      hash ^= (word >> (8 * i)) & 0xFF;
      hash *= 0x100000001B3ull;
    }
  return unsigned(hash % 37);
}

uint8_t shareCheck(uint32_t ip, uint16_t port) {
  const uint8_t bytes[6] = {uint8_t(ip >> 24), uint8_t(ip >> 16), uint8_t(ip >> 8),
                            uint8_t(ip),       uint8_t(port >> 8), uint8_t(port)};
  uint8_t check = 0x4B;
  for (int i = 0; i < 6; ++i) {
    // Rotating between bytes makes their order count, so two swapped numbers do not simply cancel
    // out.
    if (i > 0) check = uint8_t(check << 1 | check >> 7);
    check ^= bytes[i];
  }
  return check;
}

// Bits of a reply code, one byte (0 or 1) each, most significant first.
void putBits(std::vector<uint8_t>& bits, uint32_t value, int width) {
  for (int i = width - 1; i >= 0; --i) bits.push_back(uint8_t(value >> i & 1));
}
uint32_t takeBits(const std::vector<uint8_t>& bits, size_t& at, int width) {
  uint32_t value = 0;
  // No bounds check: the caller must have width bits left from at on.
  for (int i = 0; i < width; ++i) value = value << 1 | bits[at++];
  return value;
}
// Covers the first 92 bits only, so the writer can call it before the check is added and the
// reader with all 100 present.
uint8_t replyCheck(const std::vector<uint8_t>& bits92) {
  uint8_t out[4];
  crypto::blake2b(out, sizeof out, kReplyKey, sizeof kReplyKey, bits92.data(), 92);
  return out[0];
}

// 1 = 10/8, 2 = 172.16/12, 3 = 192.168/16, else 0.
int lanKind(uint32_t ip) {
  if (ip >> 24 == 10) return 1;
  if (ip >> 20 == 0xAC1) return 2;
  if (ip >> 16 == 0xC0A8) return 3;
  return 0;
}

}  // namespace

std::string makeJoinCode(Address host, const std::string& password) {
  const int64_t pw = passwordValue(password);
  // An empty result means the host or password does not fit this form, which is how makeShareCode
  // knows to use the other.
  if (host.ip == 0 || host.port < kJoinBasePort || host.port > kJoinBasePort + 3 || pw < 0)
    return {};
  const unsigned portIndex = host.port - kJoinBasePort;
  // From the top: 32 bits of address, 2 of port index, 40 of password, 74 in all.
  const u128 v = u128(host.ip) << 42 | u128(portIndex) << 40 | u128(pw);
  // Multiplying by 37 leaves room for the check as the remainder. The largest result, just under
  // 2^74 * 37 or about 6.99e23, still fits 16 digits of base 31, about 7.27e23.
  u128 n = v * 37 + joinCheck(host.ip, portIndex, uint64_t(pw));
  char digits[16];
  for (int i = 15; i >= 0; --i) {
    digits[i] = kJoinAlphabet[unsigned(n % 31)];
    n /= 31;
  }
  std::string code;
  for (int i = 0; i < 16; ++i) {
    if (i > 0 && i % 4 == 0) code += '-';
    code += digits[i];
  }
  return code;
}

int parseJoinCode(const std::string& text, Address& host, std::string& password) {
  std::string kept;
  for (char c : text)
    if (!isBlank(c) && c != '-') kept += upper(c);
  // Length is judged before the characters, so a short text is reported as short even when it also
  // holds a bad character.
  if (kept.size() < 16) return kCodeTooShort;
  if (kept.size() > 16) return kCodeTooLong;
  u128 n = 0;
  for (char c : kept) {
    const int v = indexIn(kJoinAlphabet, c);
    if (v < 0) return kCodeBadCharacter;
    n = n * 31 + unsigned(v);
  }
  const unsigned check = unsigned(n % 37);
  const u128 v = n / 37;
  // Sixteen digits can spell slightly more than 74 bits of value; such a number cannot come from
  // makeJoinCode.
  if (v >> 74) return kCodeCheckFailed;
  const uint32_t ip = uint32_t(v >> 42);
  const unsigned portIndex = unsigned(v >> 40) & 3;
  const uint64_t pw = uint64_t(v) & ((uint64_t(1) << 40) - 1);
  if (ip == 0 || check != joinCheck(ip, portIndex, pw)) return kCodeCheckFailed;
  // Written only after each check has passed, so parseShareCode can go on with the same variables
  // after a failure.
  host = {ip, uint16_t(kJoinBasePort + portIndex)};
  password = passwordText(pw);
  return kCodeOk;
}

std::string makeShareCode(Address host, const std::string& password) {
  std::string join = makeJoinCode(host, password);
  if (!join.empty()) return join;
  // 32 bits of address, 16 of port and 8 of check: 56 bits. The twelve characters hold 60, so the
  // top four are zero.
  const uint64_t value = uint64_t(host.ip) << 24 | uint64_t(host.port) << 8 |
                         shareCheck(host.ip, host.port);
  std::string code = "VESK-";
  for (int i = 0; i < 12; ++i) code += kAlphabet[(value >> (55 - 5 * i)) & 31];
  code += '-';
  code += password;
  return code;
}

bool parseShareCode(const std::string& text, Address& host, std::string& password) {
  if (parseJoinCode(text, host, password) == kCodeOk) return true;
  std::string kept;
  for (char c : text)
    if (!isBlank(c)) kept += upper(c);
  // The prefix takes 5 characters, the value 12 and the dash 1, so the password starts at 18 and
  // must have at least four characters here. Dashes are kept, since their places are tested.
  if (kept.size() < 22 || kept.compare(0, 5, "VESK-") != 0 || kept[17] != '-') return false;
  uint64_t value = 0;
  for (size_t i = 5; i < 17; ++i) {
    char c = kept[i];
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const int v = indexIn(kAlphabet, c);
    if (v < 0) return false;
    value = value << 5 | unsigned(v);
  }
  // The four spare bits must be zero, as the writer leaves them.
  if (value >> 56) return false;
  const uint32_t ip = uint32_t(value >> 24);
  const uint16_t port = uint16_t(value >> 8);
  if (uint8_t(value) != shareCheck(ip, port)) return false;
  host = {ip, port};
  password = normaliseCode(kept.substr(18));
  // host and password are already filled in here, so callers may use them only on true.
  return ip != 0 && port != 0 && !password.empty();
}

std::string makeReplyCode(const ReplyCode& code) {
  const int kind = lanKind(code.lanAddress.ip);
  std::vector<uint8_t> bits;
  bits.reserve(100);
  // The fields take 2 + 32 + 16 + 2 + 24 + 16 + 8 = 100 bits, exactly 20 characters of five bits.
  // The leading 2 is the version the reader insists on.
  putBits(bits, 2, 2);
  putBits(bits, code.publicAddress.ip, 32);
  putBits(bits, code.publicAddress.port, 16);
  putBits(bits, uint32_t(kind), 2);
  putBits(bits, kind ? code.lanAddress.ip & 0xFFFFFF : 0, 24);
  putBits(bits, kind ? code.lanAddress.port : 0, 16);
  putBits(bits, replyCheck(bits), 8);
  std::string text;
  size_t at = 0;
  for (int i = 0; i < 20; ++i) {
    if (i > 0 && i % 5 == 0) text += '-';
    text += kAlphabet[takeBits(bits, at, 5)];
  }
  return text;
}

// Returns 1 for a good code, 0 when there are not 20 characters, -1 for a character outside the
// alphabet and -2 when the content does not hold up. out changes only on 1.
int parseReplyCode(const std::string& text, ReplyCode& out) {
  std::vector<int> values;
  for (char c : text) {
    if (isBlank(c) || c == '-') continue;
    c = upper(c);
    if (c == 'I' || c == 'L') c = '1';
    if (c == 'O') c = '0';
    values.push_back(indexIn(kAlphabet, c));
    // Stops early, so a long text is not read to its end.
    if (values.size() > 20) return 0;
  }
  if (values.size() != 20) return 0;
  std::vector<uint8_t> bits;
  bits.reserve(100);
  for (int v : values) {
    if (v < 0) return -1;
    putBits(bits, uint32_t(v), 5);
  }
  size_t at = 0;
  const uint32_t version = takeBits(bits, at, 2);
  ReplyCode code;
  code.publicAddress.ip = takeBits(bits, at, 32);
  code.publicAddress.port = uint16_t(takeBits(bits, at, 16));
  const uint32_t kind = takeBits(bits, at, 2);
  const uint32_t low = takeBits(bits, at, 24);
  const uint16_t lanPort = uint16_t(takeBits(bits, at, 16));
  const uint32_t check = takeBits(bits, at, 8);
  if (version != 2 || check != replyCheck(bits)) return -2;
  switch (kind) {
    case 1: code.lanAddress = {0x0A000000 | low, lanPort}; break;
    case 2: code.lanAddress = {0xAC100000 | (low & 0xFFFFF), lanPort}; break;
    case 3: code.lanAddress = {0xC0A80000 | (low & 0xFFFF), lanPort}; break;
    default: code.lanAddress = {}; break;
  }
  const Address& pub = code.publicAddress;
  const Address& lan = code.lanAddress;
  // A public address needs both ip and port or neither, at least one of the two addresses must be
  // there, and a LAN address needs its port.
  if ((pub.ip == 0) != (pub.port == 0) || (pub.ip == 0 && lan.ip == 0) ||
      (lan.ip != 0 && lan.port == 0))
    return -2;
  out = code;
  return 1;
}

std::vector<ReplyCode> findReplyCodes(const std::string& text) {
  struct Token {
    std::string text;
    // Whether the next token follows after one to three blanks or dashes, so both may be groups of
    // one code.
    bool joinsNext = false;
  };
  std::vector<Token> tokens;
  for (size_t at = 0; at < text.size() && tokens.size() < 20000;) {
    if (!isAlnum(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && isAlnum(text[end])) ++end;
    Token token{text.substr(at, end - at)};
    size_t gap = end;
    // Counts up to four separators, so that a gap of four is seen as too wide for the test below.
    while (gap < text.size() && gap - end < 4 &&
           (text[gap] == '\t' || text[gap] == ' ' || text[gap] == '-'))
      ++gap;
    token.joinsNext = gap > end && gap - end <= 3 && gap < text.size() && isAlnum(text[gap]);
    tokens.push_back(std::move(token));
    at = end;
  }
  std::vector<ReplyCode> found;
  std::vector<std::string> seen;
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string joined = tokens[i].text;
    // Adds groups from token i until 20 characters are reached. Four groups of five fit exactly,
    // and a sum that overshoots is dropped. Each token gets its turn as a start, so a word before
    // a code does not hide it.
    for (size_t j = i; joined.size() < 20 && tokens[j].joinsNext && j + 1 < tokens.size();)
      joined += tokens[++j].text;
    if (joined.size() != 20) continue;
    ReplyCode code;
    if (parseReplyCode(joined, code) != 1) continue;
    // Writing the code anew gives one spelling, so the same code typed with O for 0 or other
    // dashes is listed once.
    std::string canonical = makeReplyCode(code);
    bool known = false;
    for (const std::string& s : seen) known = known || s == canonical;
    if (known) continue;
    seen.push_back(std::move(canonical));
    found.push_back(code);
  }
  return found;
}

}  // namespace vesk::net
