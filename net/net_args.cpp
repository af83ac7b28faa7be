/*
 * Turns one netplay command-line option at a time into a field of NetArgs. parse looks the option
 * up in three constant tables, which pair an option's name with a pointer to the member it sets,
 * and then tries the options that need a parser of their own. Numbers from the numeric table pass
 * through wholeNumber before their range is checked. A new option of a plain kind needs just a
 * member and a table row. A bad value is reported through error, which parse never clears.
 */
#include "net/net_args.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "net/text.h"

namespace vesk::net {

std::string NetArgs::defaultStun() {
  return "stun.l.google.com:19302,stun1.l.google.com:19302,stun.cloudflare.com:3478";
}

namespace {

// A whole-text base-10 number; false when the text is empty, something
// follows the number or it does not fit.
bool wholeNumber(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not reset it on success, so a leftover ERANGE would
  // refuse a good number.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // For 12x the end pointer stops at the x and the text is refused; leading spaces and a sign
  // pass, as strtoll takes them.
  if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
  out = v;
  return true;
}

// The longest prefix of at most max bytes that ends before the first byte
// of a character.
std::string cutUtf8(const std::string& text, size_t max) {
  if (text.size() <= max) return text;
  // Steps back while the first byte left out is a continuation byte. With max 32 and a two-byte
  // character at bytes 31 and 32, n goes from 32 to 31 and the whole character is left out.
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

struct Numeric {
  const char* option;
  int NetArgs::*field;
  long long lo, hi;
};

// The options whose value is a plain number in a range.
constexpr Numeric kNumeric[] = {
    {"--net-solo-fps", &NetArgs::soloFps, 1, 100000},
    {"--net-rollback", &NetArgs::rollback, 0, 12},
    {"--net-port", &NetArgs::port, 1, 65535},
    {"--net-pcs", &NetArgs::pcs, 2, 4},
    {"--net-wait", &NetArgs::wait, 0, 3},
    {"--net-seats", &NetArgs::seats, 1, 2},
    {"--net-hash-every", &NetArgs::hashEvery, 1, 600},
    {"--net-timeout", &NetArgs::timeout, 1, 3600},
    {"--net-fuzz", &NetArgs::fuzz, 0, 1000000},
};

struct Text {
  const char* option;
  std::string NetArgs::*field;
};

// The options whose value is kept as it is given.
constexpr Text kText[] = {
    {"--host", &NetArgs::host},         {"--join", &NetArgs::join},
    {"--code", &NetArgs::code},         {"--lobby", &NetArgs::lobby},
    {"--stun", &NetArgs::stun},         {"--stun-mock", &NetArgs::stunMock},
    {"--code-out", &NetArgs::codeOut},  {"--reply-out", &NetArgs::replyOut},
    {"--reply-from", &NetArgs::replyFrom}, {"--net-bind", &NetArgs::bind},
};

struct Flag {
  const char* option;
  bool NetArgs::*field;
};

constexpr Flag kFlags[] = {
    {"--no-lan", &NetArgs::noLan},
    {"--net-sim-nat", &NetArgs::simNat},
    {"--lan-code", &NetArgs::lanCode},
    {"--lan-open", &NetArgs::lanShowCode},
    {"--net-alone", &NetArgs::startAlone},
};

}  // namespace

bool NetArgs::parse(const std::string& option, const std::function<std::string()>& next,
                    std::string& error) {
  for (const Text& t : kText)
    if (option == t.option) {
      this->*t.field = next();
      return true;
    }
  for (const Flag& f : kFlags)
    if (option == f.option) {
      this->*f.field = true;
      return true;
    }
  for (const Numeric& n : kNumeric)
    if (option == n.option) {
      long long v = 0;
      // The range is checked on the long long, so 4294967297 is refused instead of shrinking to 1
      // in the cast.
      if (wholeNumber(next(), v) && v >= n.lo && v <= n.hi) {
        this->*n.field = static_cast<int>(v);
        // 3 is accepted but stored as 4, so after parsing pcs is 2 or 4.
        if (n.field == &NetArgs::pcs && v == 3) pcs = 4;
      } else {
        error = option + ": expected a number " + std::to_string(n.lo) + "-" + std::to_string(n.hi);
      }
      return true;
    }
  if (option == "--net-delay") {
    const std::string value = next();
    // 0 means automatic and is reached through auto; a typed 0 is an error.
    long long v = 0;
    if (value == "auto")
      delay = 0;
    else if (wholeNumber(value, v) && v >= 1 && v <= 15)
      delay = static_cast<int>(v);
    else
      error = "--net-delay: auto or 1-15";
  } else if (option == "--lan-name") {
    lanName = cutUtf8(next(), 32);
  } else if (option == "--net-name") {
    netName = sanitiseName(next());
  } else if (option == "--net-drop") {
    const std::string value = next();
    long long v = 0;
    if (value == "wait")
      drop = -1;
    else if (value == "continue")
      drop = 0;
    else if (wholeNumber(value, v) && v >= 1 && v <= 3600)
      drop = static_cast<int>(v);
    else
      error = "--net-drop: wait, continue or 1-3600 (seconds, then on without them)";
  } else if (option == "--net-pc-char") {
    int a = 0, b = 0;
    const int n = std::sscanf(next().c_str(), "%d,%d", &a, &b);
    // The casts let one comparison cover both bounds: -1 becomes a huge unsigned value and fails.
    // With a single number b stays 0 and passes.
    if (n < 1 || static_cast<unsigned>(a) >= 20 || static_cast<unsigned>(b) >= 20) {
      error = "--net-pc-char: expected <1-19>[,<1-19>] (0: the default)";
    } else {
      pcChar1 = a;
      pcChar2 = n == 2 ? b : 0;
    }
  } else if (option == "--upnp") {
    upnp = next();
    if (upnp != "on" && upnp != "off" && upnp != "dry-run") error = "--upnp: on, off or dry-run";
  } else if (option == "--net-sim") {
    const int n = std::sscanf(next().c_str(), "%d,%d", &lossPercent, &delayMs);
    if (n != 2 || static_cast<unsigned>(lossPercent) > 90 || static_cast<unsigned>(delayMs) > 2000)
      error = "--net-sim: expected <loss percent 0-90>,<delay ms 0-2000>";
  } else {
    return false;
  }
  return true;
}

}  // namespace vesk::net
