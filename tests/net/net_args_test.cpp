/*
 * Feeds NetArgs::parse one option at a time and checks what it stores, the error text it leaves
 * and how many following arguments it takes. parseOne stands in for the command line: it hands out
 * values on request and counts them. The tables and flag tests rely on that count, since an option
 * that takes too many or too few values would shift the meaning of the ones after it.
 */
#include "net/net_args.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vesk::net::NetArgs;

// Parses one option with the given following arguments; returns what parse
// returned, the error it left and how many values it took.
struct Parsed {
  bool taken = false;
  std::string error;
  // Counts only values that were really there; asking beyond the end does not raise it.
  size_t used = 0;
};

Parsed parseOne(NetArgs& args, const std::string& option, std::vector<std::string> rest) {
  Parsed p;
  size_t at = 0;
  // Once the list is used up, each further request gives an empty string, as for an option at the
  // end of the command line.
  p.taken = args.parse(option, [&] { return at < rest.size() ? rest[at++] : std::string(); }, p.error);
  p.used = at;
  return p;
}

TEST(NetArgs, DefaultsAreTheAutomaticDelayEightFramesOfRollbackAndTwoPcs) {
  NetArgs a;
  EXPECT_EQ(a.delay, 0);
  EXPECT_EQ(a.rollback, 8);
  EXPECT_EQ(a.pcs, 2);
  // Below both named choices, which are stored as -1 for wait and 0 for continue, so an option
  // never given can be told apart from either.
  EXPECT_EQ(a.drop, -2);
  EXPECT_EQ(a.upnp, "on");
  EXPECT_EQ(a.timeout, 20);
  EXPECT_EQ(a.wait, 1);
  EXPECT_EQ(a.seats, 1);
  EXPECT_EQ(a.stun, NetArgs::defaultStun());
}

TEST(NetArgs, ValuesAreCheckedAndBadOnesLeaveTheirText) {
  struct Case {
    std::string option, value;
    // Checked on the NetArgs after parsing. For a refused value it mostly compares with the
    // default, which shows that the bad value was not stored.
    std::function<bool(const NetArgs&)> stored;
    std::string error;  // empty: accepted
  };
  const std::string pcs = "--net-pcs: expected a number 2-4";
  const std::string delay = "--net-delay: auto or 1-15";
  const std::string drop = "--net-drop: wait, continue or 1-3600 (seconds, then on without them)";
  const std::string pcChar = "--net-pc-char: expected <1-19>[,<1-19>] (0: the default)";
  const std::string sim = "--net-sim: expected <loss percent 0-90>,<delay ms 0-2000>";
  // Some pairs look alike but differ. A delay of auto is stored as 0, yet a typed 0 is refused;
  // likewise continue is stored as 0 for the drop, where a typed 0 is refused. A PC count of 3 is
  // accepted and stored as 4. An unknown upnp word is stored although it leaves an error. The
  // 20-character name is cut to its first 16 without an error.
  const Case cases[] = {
      {"--net-pcs", "3", [](const NetArgs& a) { return a.pcs == 4; }, ""},
      {"--net-pcs", "5", [](const NetArgs& a) { return a.pcs == 2; }, pcs},
      {"--net-pcs", " 4", [](const NetArgs& a) { return a.pcs == 4; }, ""},
      {"--net-delay", "auto", [](const NetArgs& a) { return a.delay == 0; }, ""},
      {"--net-delay", "15", [](const NetArgs& a) { return a.delay == 15; }, ""},
      {"--net-delay", "0", [](const NetArgs& a) { return a.delay == 0; }, delay},
      {"--net-delay", "16", [](const NetArgs& a) { return a.delay == 0; }, delay},
      {"--net-delay", "4x", [](const NetArgs& a) { return a.delay == 0; }, delay},
      {"--net-drop", "0", [](const NetArgs& a) { return a.drop == -2; }, drop},
      {"--net-drop", "3600", [](const NetArgs& a) { return a.drop == 3600; }, ""},
      {"--net-drop", "wait", [](const NetArgs& a) { return a.drop == -1; }, ""},
      {"--net-drop", "continue", [](const NetArgs& a) { return a.drop == 0; }, ""},
      {"--net-pc-char", "5", [](const NetArgs& a) { return a.pcChar1 == 5 && a.pcChar2 == 0; }, ""},
      {"--net-pc-char", "0,19", [](const NetArgs& a) { return a.pcChar1 == 0 && a.pcChar2 == 19; }, ""},
      {"--net-pc-char", "20", [](const NetArgs& a) { return a.pcChar1 == 0; }, pcChar},
      {"--net-pc-char", "-1", [](const NetArgs& a) { return a.pcChar1 == 0; }, pcChar},
      {"--net-sim", "10", [](const NetArgs&) { return true; }, sim},
      {"--net-sim", "90,2000", [](const NetArgs& a) { return a.lossPercent == 90 && a.delayMs == 2000; }, ""},
      {"--upnp", "maybe", [](const NetArgs& a) { return a.upnp == "maybe"; }, "--upnp: on, off or dry-run"},
      {"--upnp", "dry-run", [](const NetArgs& a) { return a.upnp == "dry-run"; }, ""},
      {"--net-name", "TwentyCharacters!!!!",
       [](const NetArgs& a) { return a.netName == "TwentyCharacters"; }, ""},
      {"--net-rollback", "13", [](const NetArgs& a) { return a.rollback == 8; },
       "--net-rollback: expected a number 0-12"},
      {"--net-timeout", "", [](const NetArgs& a) { return a.timeout == 20; },
       "--net-timeout: expected a number 1-3600"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so no value carries over from the one before.
    NetArgs a;
    const Parsed p = parseOne(a, c.option, {c.value});
    EXPECT_TRUE(p.taken) << c.option << " " << c.value;
    // A refused value is taken as well, even the empty one, so it is not read as the next option.
    EXPECT_EQ(p.used, 1u) << c.option;
    EXPECT_EQ(p.error, c.error) << c.option << " " << c.value;
    EXPECT_TRUE(c.stored(a)) << c.option << " " << c.value;
  }
}

TEST(NetArgs, ALongLanNameIsCutBeforeTheCharacterThatWouldNotFit) {
  // 31 ASCII bytes, then a two-byte character over bytes 32 and 33.
  const std::string name = std::string(31, 'a') + "\xC3\xA9" + std::string(7, 'b');
  ASSERT_EQ(name.size(), 40u);
  NetArgs a;
  parseOne(a, "--lan-name", {name});
  EXPECT_EQ(a.lanName, std::string(31, 'a'));
  parseOne(a, "--lan-name", {std::string(32, 'c')});
  EXPECT_EQ(a.lanName, std::string(32, 'c'));
}

TEST(NetArgs, FlagsTakeNoValueAndUnknownOptionsAreLeftAlone) {
  NetArgs a;
  // The word after a flag must stay unread, as it may be the next option.
  Parsed p = parseOne(a, "--net-alone", {"next"});
  EXPECT_TRUE(p.taken);
  EXPECT_EQ(p.used, 0u);
  EXPECT_TRUE(a.startAlone);
  p = parseOne(a, "--lan-code", {});
  EXPECT_TRUE(a.lanCode);
  EXPECT_FALSE(a.lanShowCode);
  p = parseOne(a, "--lan-open", {"next"});
  EXPECT_EQ(p.used, 0u);
  EXPECT_TRUE(a.lanShowCode);
  // Names are matched with their case. An option that is not known returns false with no error and
  // no value taken, so the caller can still offer it elsewhere.
  p = parseOne(a, "--Net-Alone", {"x"});
  EXPECT_FALSE(p.taken);
  EXPECT_EQ(p.used, 0u);
  EXPECT_TRUE(p.error.empty());
  // A string option given last reads an empty value.
  a.code = "OLD";
  p = parseOne(a, "--code", {});
  EXPECT_TRUE(p.taken);
  EXPECT_EQ(a.code, "");
}

}  // namespace
