/*
 * Feeds JSON texts through one helper that points a parser at the text, runs it once and keeps the
 * outcome, so that the tests can check the value tree, the error message and how far the parser
 * got. The tests go from failures to value kinds, escapes, lookups by name and whole documents.
 * The last one builds a long array of numbers, has it read both here and by Python, and compares
 * the doubles one by one. No state passes between tests, since each parse starts with a new parser
 * and a new result.
 */
#include "assets/json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::detail::Json;
using vesk::detail::JsonParser;

// The error text and the consumed count are filled in on failure as well as on success, so a test
// can print the error when an expected success does not come.
struct Parsed {
  bool ok = false;
  Json value;
  std::string error;
  std::size_t consumed = 0;
};

// The parser walks a pointer range inside the caller's text, which must therefore stay alive until
// this returns. How far pos has moved gives the consumed count, for example 4 for "truex".
Parsed parse(std::string_view text) {
  Parsed r;
  JsonParser p;
  p.pos = text.data();
  p.end = text.data() + text.size();
  r.ok = p.value(r.value);
  r.error = p.error;
  r.consumed = static_cast<std::size_t>(p.pos - text.data());
  return r;
}

// For example, nested(2, "1") gives [[1]], and an empty inner text leaves the innermost array
// empty.
std::string nested(int levels, std::string_view inner) {
  return std::string(static_cast<std::size_t>(levels), '[') + std::string(inner) +
         std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonReader, ErrorsAreTheFirstOneFound) {
  struct Case {
    std::string text, error;
  };
  // The message tells which step gave up. After the comma in [1,] a value is due, so the bracket
  // is an unexpected character, while after the comma in an object a key is due. In [truex] the
  // literal ends after four letters and the x stands where a separator belongs. The 70 sevens fail
  // the same way: the number ends before the digits do, and a leftover digit meets the separator
  // check.
  const Case cases[] = {
      {"", "unexpected end"},
      {"   \t\r\n", "unexpected end"},
      {"[1,]", "unexpected character"},
      {"{\"a\":1,}", "bad object key"},
      {"{1:2}", "bad object key"},
      {"[1 2]", "',' or ']' expected"},
      {"[1", "',' or ']' expected"},
      {"{\"a\" 1}", "':' expected"},
      {"{\"a\":1 \"b\":2}", "',' or '}' expected"},
      {"{\"a\":1", "',' or '}' expected"},
      {"[truex]", "',' or ']' expected"},
      {"nul", "unexpected character"},
      {"+1", "unexpected character"},
      {"1e", "bad number"},
      {"1e+", "bad number"},
      {"--1", "bad number"},
      {"1.2.3", "bad number"},
      {"[" + std::string(70, '7') + "]", "',' or ']' expected"},
      {"\"abc", "unterminated string"},
      {"\"abc\\", "bad escape"},
      {"\"\\u12", "bad \\u escape"},
      {nested(65, ""), "nested too deeply"},
      {nested(64, "1"), "nested too deeply"},
      // The first error stays even when the levels above it fail too.
      {"[[[\"x]]]", "unterminated string"},
  };
  for (const Case& c : cases) {
    const Parsed r = parse(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
}

TEST(JsonReader, ValuesOfEveryKind) {
  // Depth counts values and not just brackets. 64 empty arrays fit, and so do 63 arrays around a
  // number, but 64 arrays around a number make 65 levels and fail.
  EXPECT_TRUE(parse(nested(64, "")).ok);
  EXPECT_TRUE(parse(nested(63, "1")).ok);

  Parsed r = parse(" [ ] ");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.type, Json::Array);
  EXPECT_TRUE(r.value.items.empty());
  r = parse("{ \n }");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.type, Json::Object);

  // Text after the root value is left alone.
  r = parse("{} and more words");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.type, Json::Object);
  EXPECT_EQ(r.consumed, 2u);
  r = parse("truex");
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.value.flag);
  EXPECT_EQ(r.consumed, 4u);

  // The number reader takes more than the JSON grammar does: leading zeros, a missing digit before
  // the point and a missing digit after it all pass here. The expected values are exact in binary,
  // so plain equality works.
  r = parse("[true, false, null, -0.5e3, 007, -.5, 1.]");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.value.items.size(), 7u);
  EXPECT_EQ(r.value.items[0].type, Json::Bool);
  EXPECT_TRUE(r.value.items[0].flag);
  EXPECT_EQ(r.value.items[1].type, Json::Bool);
  EXPECT_FALSE(r.value.items[1].flag);
  EXPECT_EQ(r.value.items[2].type, Json::Null);
  EXPECT_EQ(r.value.items[3].number, -500.0);
  EXPECT_EQ(r.value.items[4].number, 7.0);
  EXPECT_EQ(r.value.items[5].number, -0.5);
  EXPECT_EQ(r.value.items[6].number, 1.0);
}

TEST(JsonReader, StringsAndEscapes) {
  const Parsed r = parse(R"(["\u00e9", "\q\/\"\\", "\b\f\n\r\t", "\u20AC", "\ud83d\ude00", "\u0000", "\uZZZZ"])");
  ASSERT_TRUE(r.ok) << r.error;
  // U+00E9 needs two UTF-8 bytes: its bits split into 00011 and 101001, which gives C3 A9.
  EXPECT_EQ(r.value.items[0].text, "\xC3\xA9");
  // An unknown escape such as \q yields the letter itself and is no error.
  EXPECT_EQ(r.value.items[1].text, "q/\"\\");
  EXPECT_EQ(r.value.items[2].text, "\b\f\n\r\t");
  EXPECT_EQ(r.value.items[3].text, "\xE2\x82\xAC");
  // A surrogate pair is two three-byte sequences, not joined.
  EXPECT_EQ(r.value.items[4].text, "\xED\xA0\xBD\xED\xB8\x80");
  // The length is spelled out because a plain "\0" literal would convert to an empty string. Four
  // characters that are not hex digits give the same single zero byte, whereas a text that ends
  // within the four is an error.
  EXPECT_EQ(r.value.items[5].text, std::string(1, '\0'));
  EXPECT_EQ(r.value.items[6].text, std::string(1, '\0'));
}

TEST(JsonReader, LookupsSeeTheFirstMemberOfAName) {
  const Parsed r = parse(R"({"a": 1, "a": "two", "s": "text", "n": 2.5, "o": {}})");
  ASSERT_TRUE(r.ok);
  // Both members named "a" stay in the list in file order; it is the lookup that stops at the
  // first.
  ASSERT_EQ(r.value.members.size(), 5u);
  EXPECT_EQ(r.value.members[1].value.text, "two");
  ASSERT_NE(r.value.get("a"), nullptr);
  EXPECT_EQ(r.value.get("a")->number, 1.0);
  // The first "a" is a number, so strOr falls back to an empty string and does not go on to the
  // second "a", which is text.
  EXPECT_EQ(r.value.strOr("a"), "");
  EXPECT_EQ(r.value.numOr("a", 9), 1.0);
  EXPECT_EQ(r.value.strOr("s"), "text");
  EXPECT_EQ(r.value.numOr("s", 9), 9.0);
  EXPECT_EQ(r.value.numOr("n", 0), 2.5);
  EXPECT_EQ(r.value.get("missing"), nullptr);
  EXPECT_EQ(r.value.get("o")->type, Json::Object);
  // A value that is no Object has no members.
  const Parsed array = parse("[1]");
  EXPECT_EQ(array.value.get("a"), nullptr);
  EXPECT_EQ(array.value.numOr("a", 3), 3.0);
}

// The examples of RFC 8259, section 13.
TEST(JsonReader, ReadsTheRfcExamples) {
  const Parsed image = parse(R"({
      "Image": {
          "Width":  800,
          "Height": 600,
          "Title":  "View from 15th Floor",
          "Thumbnail": {
              "Url":    "http://www.example.com/image/481989943",
              "Height": 125,
              "Width":  100
          },
          "Animated" : false,
          "IDs": [116, 943, 234, 38793]
        }
    })");
  ASSERT_TRUE(image.ok) << image.error;
  // This points into the tree that image owns, so image has to outlive it.
  const Json* i = image.value.get("Image");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->numOr("Width", 0), 800);
  EXPECT_EQ(i->strOr("Title"), "View from 15th Floor");
  EXPECT_EQ(i->get("Thumbnail")->strOr("Url"), "http://www.example.com/image/481989943");
  EXPECT_FALSE(i->get("Animated")->flag);
  ASSERT_EQ(i->get("IDs")->items.size(), 4u);
  EXPECT_EQ(i->get("IDs")->items[3].number, 38793);

  const Parsed places = parse(R"([
        {
           "precision": "zip",
           "Latitude":  37.7668,
           "Longitude": -122.3959,
           "Address":   "",
           "City":      "SAN FRANCISCO",
           "State":     "CA",
           "Zip":       "94107",
           "Country":   "US"
        },
        {
           "precision": "zip",
           "Latitude":  37.371991,
           "Longitude": -122.026020,
           "Address":   "",
           "City":      "SUNNYVALE",
           "State":     "CA",
           "Zip":       "94085",
           "Country":   "US"
        }
      ])");
  ASSERT_TRUE(places.ok) << places.error;
  ASSERT_EQ(places.value.items.size(), 2u);
  EXPECT_EQ(places.value.items[1].numOr("Longitude", 0), -122.026020);
  EXPECT_EQ(places.value.items[1].strOr("City"), "SUNNYVALE");

  for (const char* scalar : {"\"Hello world!\"", "42", "true"}) EXPECT_TRUE(parse(scalar).ok) << scalar;
}

// Numbers of every shape against Python's own JSON reader.
TEST(JsonReader, NumbersAgreeWithPython) {
  // The fixed seed repeats the same numbers on each run with a given standard library, so a
  // mismatch can be reproduced.
  std::mt19937 rng(7);
  std::ostringstream text;
  text << '[';
  // These sit at the edges of a double: a negative zero, values near the largest and smallest
  // magnitudes, and more digits than a double can hold.
  const char* fixed[] = {"0", "-0", "1e308", "2.2250738585072014e-308", "4.9e-324", "123456789012345678901234567890",
                         "0.1", "-7.25E-3", "3.141592653589793238462643383279"};
  bool first = true;
  for (const char* f : fixed) {
    text << (first ? "" : ",") << f;
    first = false;
  }
  std::uniform_int_distribution<int> digits(1, 17), exponent(-300, 300), digit(0, 9);
  for (int n = 0; n < 300; ++n) {
    text << ",";
    if (n % 2) text << '-';
    const int count = digits(rng);
    // The first digit is 1 to 9, because Python refuses a number with a leading zero.
    text << (1 + digit(rng) % 9);
    for (int k = 1; k < count; ++k) {
      // With two digits or more, the point always has a digit on each side: five digits come out
      // as dd.ddd. At most eight digits precede it, so even with e300 the value stays below 1e308
      // and finite.
      if (k == count / 2) text << '.';
      text << digit(rng);
    }
    if (n % 3 == 0) text << 'e' << exponent(rng);
  }
  text << ']';
  const std::string json = text.str();
  const Parsed r = parse(json);
  ASSERT_TRUE(r.ok) << r.error;

  vesk::test::TempDir dir;
  const std::string input = dir.write("numbers.json", json);
  const std::string out = dir.file("python.txt");
  // Python reads 0 as an int, which has no hex method, hence the float call. The hex form is
  // exact, so strtod gets back the very double that Python had.
  ASSERT_EQ(vesk::test::runDebianPython("import json, sys\n"
                                        "for v in json.load(open(sys.argv[1])): print(float(v).hex())\n",
                                        {input}, out),
            0);
  std::ifstream in(out);
  std::string hex;
  std::size_t i = 0;
  for (; std::getline(in, hex); ++i) {
    ASSERT_LT(i, r.value.items.size());
    EXPECT_EQ(r.value.items[i].number, std::strtod(hex.c_str(), nullptr)) << i << " " << hex;
  }
  // The check inside the loop catches too many lines from Python, and this one catches too few.
  EXPECT_EQ(i, r.value.items.size());
}

}  // namespace
