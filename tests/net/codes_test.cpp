/*
 * Checks the texts that players pass around to connect: join codes, share codes and reply codes.
 * The tests mostly make a code from known addresses, read it back and compare, then damage or
 * respell the text and look at the result. A share code equals the join code when a join code can
 * carry the data, and takes the longer "VESK-" form otherwise. Outputs are preset to marker values
 * where a failed read must leave them alone.
 */
#include "net/codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vesk::net::Address;
using vesk::net::ReplyCode;

// 31 characters: I, L, O, 0 and 1 are absent because they are easily confused.
constexpr char kJoinAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

// Works on its own copy, so the caller's code stays intact. The text must not be empty.
std::string withFirst(std::string text, char first) {
  text[0] = first;
  return text;
}

TEST(codes, JoinCodesRoundTripAndAcceptSloppyTyping) {
  const struct {
    // Ports 47800 to 47803 occur once each. Port 47804, used further down, already gets no join
    // code.
    Address host;
    const char* password;
  } cases[] = {{{0x01020304, 47800}, "00000000"},
               {{0xFFFFFFFF, 47803}, "ZZZZZZZZ"},
               {{0xC0A80007, 47801}, "7K3MQ9XA"},
               {{0x00000001, 47802}, "ABCDEFGH"}};
  for (const auto& c : cases) {
    const std::string code = vesk::net::makeJoinCode(c.host, c.password);
    // Four groups of four characters and three dashes make 19, with the dashes at 4, 9 and 14,
    // where i % 5 is 4.
    ASSERT_EQ(code.size(), 19u) << c.host.str();
    for (int i = 0; i < 19; ++i) {
      if (i % 5 == 4) EXPECT_EQ(code[i], '-') << code;
      else EXPECT_NE(std::string(kJoinAlphabet).find(code[i]), std::string::npos) << code;
    }
    Address host;
    std::string password;
    ASSERT_EQ(vesk::net::parseJoinCode(code, host, password), 1) << code;
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(password, c.password);
    // Lower case, blanks and extra dashes anywhere.
    std::string sloppy = " -";
    for (char ch : code) {
      sloppy += char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
      if (ch == '-') sloppy += "-\t ";
    }
    sloppy += "\r\n";
    // Clears what the first read stored, so the next comparison proves that the sloppy text was
    // read.
    host = {};
    ASSERT_EQ(vesk::net::parseJoinCode(sloppy, host, password), 1) << sloppy;
    EXPECT_EQ(host, c.host);
    // A share code of what a join code carries is the join code.
    EXPECT_EQ(vesk::net::makeShareCode(c.host, c.password), code);
    host = {};
    EXPECT_TRUE(vesk::net::parseShareCode(code, host, password));
    EXPECT_EQ(host, c.host);
  }
}

TEST(codes, JoinCodeTypingErrorsAreCaught) {
  const std::string code = vesk::net::makeJoinCode({0x5DB8D822, 47800}, "7K3MQ9XA");
  const Address keepHost{9, 9};
  const struct {
    std::string text;
    // 1 is success, -1 too few characters, -2 a character outside the alphabet, -3 too many, and
    // -4 a failed check.
    int result;
  } cases[] = {{"", -1},
               {code.substr(0, 18), -1},
               {code + "A", -3},
               {code.substr(0, 18) + "O", -2},
               {code.substr(0, 18) + "0", -2},
               {code.substr(0, 18) + "1", -2},
               {code.substr(0, 18) + "!", -2},
               // The largest 16-digit number is over 2^74 once divided by 37.
               {"9999-9999-9999-9999", -4}};
  for (const auto& c : cases) {
    // Both outputs start with recognisable values, because a refused code must not change them.
    Address host = keepHost;
    std::string password = "kept";
    EXPECT_EQ(vesk::net::parseJoinCode(c.text, host, password), c.result) << c.text;
    EXPECT_EQ(host, keepHost);
    EXPECT_EQ(password, "kept");
  }
  // Every one-character change is refused, nearly always as a failed check.
  int caught = 0, changes = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    // Dashes are skipped in reading, so replacing one would add a character instead of changing
    // one.
    if (code[i] == '-') continue;
    for (const char* a = kJoinAlphabet; *a; ++a) {
      if (*a == code[i]) continue;
      std::string typo = code;
      typo[i] = *a;
      Address host;
      std::string password;
      ++changes;
      caught += vesk::net::parseJoinCode(typo, host, password) == -4;
    }
  }
  // 16 positions with 30 other characters each make 480 changes, so at least 433 must fail by the
  // check itself. The remainder is allowed another error result.
  EXPECT_GT(caught, changes * 9 / 10);
}

// The rows have something a join code has no room for: a port outside 47800 to 47803, lower-case
// letters, or a password that is not 8 characters long.
TEST(codes, ShareCodesCarryWhatAJoinCodeCannot) {
  const struct {
    Address host;
    const char* password;
    const char* expected;  // the password as read back
  } cases[] = {{{0x5DB8D822, 47804}, "7K3MQ9XA", "7K3MQ9XA"},
               {{0x5DB8D822, 47800}, "abcdefgh", "ABCDEFGH"},
               {{0x5DB8D822, 47800}, "ABC123", "ABC123"},
               {{0xC0A80007, 1}, "MY-LONG-PASSWORD-42", "MYLONGPASSWORD42"}};
  for (const auto& c : cases) {
    EXPECT_EQ(vesk::net::makeJoinCode(c.host, c.password), "");
    const std::string code = vesk::net::makeShareCode(c.host, c.password);
    // The layout is "VESK-" at 0 to 4, twelve characters for the address at 5 to 16, a dash at 17
    // and the password from 18 on.
    ASSERT_EQ(code.substr(0, 5), "VESK-") << code;
    EXPECT_EQ(code[17], '-');
    EXPECT_TRUE(code[5] == '0' || code[5] == '1') << code;
    // The password is written as given. Reading changes it to upper case and drops its dashes, so
    // "MY-LONG-PASSWORD-42" comes back as "MYLONGPASSWORD42".
    EXPECT_EQ(code.substr(18), c.password);
    Address host;
    std::string password;
    ASSERT_TRUE(vesk::net::parseShareCode(code, host, password)) << code;
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(password, c.expected);
  }
}

TEST(codes, ShareCodeReadingForgivesLookalikesButNotAMissingDash) {
  const Address host{0xC0A80007, 47804};
  std::string code = vesk::net::makeShareCode(host, "7K3MQ9XA");
  // Make a variant whose address characters hold 0 and 1 where we can swap
  // in O, I and L.
  std::string lookalike = code;
  // Touches only the twelve address characters, as the password has to stay as it is.
  for (size_t i = 5; i < 17; ++i) {
    if (lookalike[i] == '0') lookalike[i] = 'o';
    else if (lookalike[i] == '1') lookalike[i] = (i % 2) ? 'I' : 'l';
  }
  // Without a 0 or 1 to replace, the read below would prove nothing about lookalikes.
  ASSERT_NE(lookalike, code);
  Address read;
  std::string password;
  ASSERT_TRUE(vesk::net::parseShareCode(" " + lookalike + "\n", read, password)) << lookalike;
  EXPECT_EQ(read, host);
  std::string noDash = code;
  // The dash at 17 separates the address from the password and is required, unlike the dashes of a
  // join code.
  noDash.erase(17, 1);
  EXPECT_FALSE(vesk::net::parseShareCode(noDash, read, password));
  std::string wrongCheck = code;
  // Picks a valid character that differs from the present one, so the refusal comes from the check
  // and not from the alphabet.
  wrongCheck[16] = wrongCheck[16] == '2' ? '3' : '2';
  EXPECT_FALSE(vesk::net::parseShareCode(wrongCheck, read, password));
  // An address followed by an empty password is refused as well.
  EXPECT_FALSE(vesk::net::parseShareCode("VESK-" + code.substr(5, 12) + "-", read, password));
  // A password that is not one leaves the code refused; the address is
  // still read.
  read = {};
  // The address is stored before the password is examined, so a caller must look at the return
  // value before using it.
  EXPECT_FALSE(vesk::net::parseShareCode(code.substr(0, 18) + "ABC*D", read, password));
  EXPECT_EQ(read, host);
  EXPECT_EQ(password, "");
}

TEST(codes, ReplyCodesRoundTripWithTheLanAddressTheyCanCarry) {
  const struct {
    ReplyCode code;
    int result;
    ReplyCode read;
  } cases[] = {
      {{{}, {0xC0A80007, 47800}}, 1, {{}, {0xC0A80007, 47800}}},
      {{{0x5DB8D822, 50000}, {0x0AFF0102, 47801}}, 1, {{0x5DB8D822, 50000}, {0x0AFF0102, 47801}}},
      {{{0x5DB8D822, 1}, {0xAC1F0203, 2}}, 1, {{0x5DB8D822, 1}, {0xAC1F0203, 2}}},
      {{{0x5DB8D822, 50000}, {0x64400005, 47800}}, 1, {{0x5DB8D822, 50000}, {}}},
      {{{}, {0x64400005, 47800}}, -2, {}},
      {{{0x5DB8D822, 0}, {0xC0A80007, 47800}}, -2, {}},
      {{{}, {0xC0A80007, 0}}, -2, {}},
  };
  for (const auto& c : cases) {
    const std::string text = vesk::net::makeReplyCode(c.code);
    // 20 characters in groups of five with three dashes make 23. Even a code that will be refused
    // is written in this form.
    ASSERT_EQ(text.size(), 23u);
    EXPECT_EQ(text[5], '-');
    EXPECT_EQ(text[11], '-');
    EXPECT_EQ(text[17], '-');
    // The sevens show below whether a refused code left the output untouched.
    ReplyCode read{{7, 7}, {7, 7}};
    EXPECT_EQ(vesk::net::parseReplyCode(text, read), c.result) << text;
    if (c.result == 1) EXPECT_EQ(read, c.read) << text;
    else EXPECT_EQ(read, (ReplyCode{{7, 7}, {7, 7}}));
  }
}

// The number of characters is judged first (0), then the alphabet (-1), then the check (-2). So 21
// characters ending in "!" give 0 and not -1, while 20 characters starting with "*" give -1.
TEST(codes, ReplyCodeReadingCountsBeforeItChecks) {
  const std::string code = vesk::net::makeReplyCode({{0x5DB8D822, 50000}, {0xC0A80007, 47800}});
  // The 20 characters without their dashes, so that the rows can change the count or a single
  // character.
  std::string solid;
  for (char c : code)
    if (c != '-') solid += c;
  ReplyCode read;
  const struct {
    std::string text;
    int result;
  } cases[] = {
      {solid, 1},
      {std::string(" ").append(code).append(" \n"), 1},
      {std::string(solid).append("!"), 0},  // 21 characters, one of them invalid
      {solid.substr(1), 0},
      {"", 0},
      {withFirst(solid, 'U'), -1},
      {withFirst(solid, '*'), -1},
      {withFirst(solid, solid[0] == '2' ? '3' : '2'), -2},
  };
  for (const auto& c : cases) EXPECT_EQ(vesk::net::parseReplyCode(c.text, read), c.result) << c.text;
  // O reads as 0 and I or L as 1, in either case.
  std::string lookalike = solid;
  for (char& c : lookalike) {
    if (c == '0') c = 'o';
    else if (c == '1') c = 'L';
    else if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  EXPECT_EQ(vesk::net::parseReplyCode(lookalike, read), 1);
}

// Codes are returned in order of first appearance and once each, even when spelled differently.
// Groups may be joined by blanks, tabs or dashes: three separators in a row still join them, but
// four dashes or a line break do not. Neighbouring words and brackets must not be taken into the
// code.
TEST(codes, ReplyCodesAreFoundInPastedChat) {
  const ReplyCode a{{0x5DB8D822, 50000}, {0xC0A80007, 47800}};
  const ReplyCode b{{}, {0x0A000002, 47801}};
  const std::string ca = vesk::net::makeReplyCode(a), cb = vesk::net::makeReplyCode(b);
  // Prepares other spellings of the two codes: blanks for dashes, tabs for dashes, and no
  // separators.
  std::string spaced = ca, tabbed = cb, solid;
  for (char& c : spaced)
    if (c == '-') c = ' ';
  for (char& c : tabbed)
    if (c == '-') c = '\t';
  for (char c : ca)
    if (c != '-') solid += c;
  using List = std::vector<ReplyCode>;
  const struct {
    std::string text;
    List found;
  } cases[] = {
      {"[21:04] Ann: here " + ca + " ok?", {a}},
      {"Ann: " + spaced + "\nBob: " + tabbed + ".", {a, b}},
      {"(" + solid + ")", {a}},
      {cb + " and again " + ca + " and " + ca, {b, a}},
      {"the same twice " + solid + " " + ca, {a}},
      {"split " + ca.substr(0, 11) + "\n" + ca.substr(12), {}},
      {"four dashes " + ca.substr(0, 5) + "----" + ca.substr(6), {}},
      {"joined on " + ca.substr(0, 5) + "  -" + ca.substr(6), {a}},
      {"nothing here 12345-ABCDE", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(vesk::net::findReplyCodes(c.text), c.found) << c.text;
}

}  // namespace
