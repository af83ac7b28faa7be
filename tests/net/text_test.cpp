/*
 * Pins the text helpers for codes, names and the connection hint, mostly by tables of input and
 * exact output; randomCode is sampled and fed back through normaliseCode.
 */
#include "net/text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace vesk::net;

TEST(text, NormaliseCodeUpperCasesDropsBlanksAndRefusesTheRest) {
  // An empty result means refused. Blanks and hyphens are dropped, but a tab is an error. Three
  // characters are too few and four enough; 32 pass and 33 do not. The literal with \xA9 is split
  // because "c" and "d" would otherwise be read as more hex digits.
  struct Case {
    std::string in, out;
  } cases[] = {
      {" ab-cd ", "ABCD"},
      {"abc", ""},
      {"ab.cd", ""},
      {std::string(33, 'a'), ""},
      {std::string(32, 'z'), std::string(32, 'Z')},
      {"7k3m-q9x2", "7K3MQ9X2"},
      {"ab\tcd", ""},
      {"ab\xC3\xA9""cd", ""},
      {"- - -", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(normaliseCode(c.in), c.out) << c.in;
}

TEST(text, SanitiseNameKeepsSixteenPrintablesThenTrims) {
  // The cut comes before the trim: of 20 blanks and "word", the 16 characters kept are all blank,
  // so nothing is left.
  struct Case {
    std::string in, out;
  } cases[] = {
      {std::string(20, ' ') + "word", ""},
      {"\tAl ice ", "Al ice"},
      {"  Bob", "Bob"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
      {"a\x01\x7F\xC3\xA9z", "az"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(sanitiseName(c.in), c.out) << c.in;
}

TEST(text, RandomCodeEightCharactersOfCrockfordBase32) {
  const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  std::set<std::string> seen;
  std::set<char> letters;
  for (int i = 0; i < 200; ++i) {
    const std::string code = randomCode();
    ASSERT_EQ(code.size(), 8u);
    for (char c : code) {
      ASSERT_NE(alphabet.find(c), std::string::npos) << code;
      letters.insert(c);
    }
    // A generated code must survive normalising unchanged, or the two forms would not match.
    EXPECT_EQ(normaliseCode(code), code);
    seen.insert(code);
  }
  // Eight symbols of 32 give 2^40 codes, so a repeat among 200 points to a poor generator.
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(letters.size(), 32u);  // 1,600 draws reach every symbol
}

TEST(text, ReachHintNamesThePort) {
  // The port has to appear in all three places.
  EXPECT_EQ(reachHint(47800),
            "Is the host hosting, and the code right? On the host PC let vesk through its firewall (allow UDP "
            "port 47800, for example: sudo ufw allow 47800/udp). Over the internet the host's router must forward "
            "UDP 47800 (or have UPnP on).");
}

}  // namespace
