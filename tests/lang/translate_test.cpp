/*
 * Checks how templates such as "Chapter {n} of {total}" are parsed, matched and used to translate
 * text. Parsed patterns go through both plainMatch and lang::matchPattern, which must agree on the
 * verdict and, after a match, on the captures. The Translation tests work on the language state
 * that the lang functions share: use() loads a small table of "source = target" lines, and later
 * calls to tr, fmt and subtitle answer from it. Order therefore matters within a test, since what
 * is asked before use() sees no table.
 */
#include <gtest/gtest.h>

#include "lang/language.h"
#include "lang/pattern.h"
#include "tests/lang/language_fixture.h"

namespace {

namespace lang = vesk::lang;
using lang::Pattern;
using Translation = vesk::test::LanguageTest;

// The plain backtracking matcher, shortest capture first: the reference
// that the memoised one must agree with.
bool plainMatch(const Pattern& p, size_t part, const std::string& text, size_t pos, std::vector<std::string>& caps) {
  // Parts alternate literal, name, literal and so on, with a literal at both ends, so part is an
  // even index here. "{a}{b}" is held as "", "a", "", "b", "", where the empty literals match
  // without moving pos.
  const std::string& lit = p.parts[part];
  // compare throws when pos lies beyond the end of text. The loop below keeps pos + len within the
  // size, so the recursion can at most start exactly at the end.
  if (text.compare(pos, lit.size(), lit) != 0) return false;
  pos += lit.size();
  if (part + 1 == p.parts.size()) return pos == text.size();
  const std::string& name = p.parts[part + 1];
  // Names made of "n" and optional digits take numbers: "n" and "n1" do, "name" and "total" do
  // not.
  const bool number = name[0] == 'n' && name.find_first_not_of("0123456789", 1) == std::string::npos;
  // Captures hold at least one character, which is why "x{a}" does not match "x".
  for (size_t len = 1; pos + len <= text.size(); ++len) {
    // A longer capture would still contain the refused character, so the search ends here instead
    // of trying the next length. "Chapter three of 7" fails this way at the "t".
    if (number && std::string("0123456789.,:/-").find(text[pos + len - 1]) == std::string::npos) return false;
    caps.push_back(text.substr(pos, len));
    if (plainMatch(p, part + 2, text, pos + len, caps)) return true;
    // Undoes the push, so a failed call leaves caps as it found them and the caller can try its
    // next length.
    caps.pop_back();
  }
  return false;
}

TEST(Templates, Grammar) {
  const struct {
    const char* text;
    std::vector<std::string> parts;  // empty: no template
  } cases[] = {
      {"Chapter {n} of {total}", {"Chapter ", "n", " of ", "total", ""}},
      {"{a}{b}", {"", "a", "", "b", ""}},
      {"Score } {x}", {"Score } ", "x", ""}},
      {"Plain", {}},
      {"Open {x", {}},
      {"Empty {}", {}},
      {"Spaced {a b}", {}},
      {"Nested {a{b}}", {}},
  };
  for (const auto& c : cases) {
    Pattern p;
    // The empty parts column doubles as the expected refusal, and the parsed parts are compared
    // only when the text is a template.
    EXPECT_EQ(lang::parsePattern(c.text, p), !c.parts.empty()) << c.text;
    if (!c.parts.empty()) {
      EXPECT_EQ(p.parts, c.parts) << c.text;
    }
  }
}

TEST(Templates, MemoisedMatcherAgreesWithBacktracking) {
  const struct {
    const char* tmpl;
    const char* text;
  } cases[] = {
      {"{a} and {b}", "x and y and z"},     {"Chapter {n} of {total}", "Chapter 3 of 7"},
      {"Chapter {n} of {total}", "Chapter three of 7"}, {"{a}{b}{c}", "abcd"},
      {"{a}, {b}!", "1, 2, 3!"},            {"{n1}:{n2}", "12:30:45"},
      {"Time {n}s", "Time 1.5s"},           {"x{a}", "x"},
      {"{a} {a}", "p q r"},                 {"Round {n} - {who}", "Round 2-3 - Ann - Bo"},
      {"{a}!", "!!!"},                      {"-{n}-", "-1-2-"},
  };
  for (const auto& c : cases) {
    Pattern p;
    ASSERT_TRUE(lang::parsePattern(c.tmpl, p)) << c.tmpl;
    std::vector<std::string> plain;
    std::vector<std::string> memo;
    const bool expected = plainMatch(p, 0, c.text, 0, plain);
    EXPECT_EQ(lang::matchPattern(p, c.text, memo), expected) << c.tmpl << " / " << c.text;
    // After a failed match plain is empty again, but nothing is demanded of what the memoised
    // matcher left in memo.
    if (expected) {
      EXPECT_EQ(memo, plain) << c.tmpl << " / " << c.text;
    }
  }
}

TEST(Templates, AdversarialTextStaysFast) {
  Pattern p;
  ASSERT_TRUE(lang::parsePattern("{a}{b}{c}{d}{e}{f}{g}{h}!", p));
  std::vector<std::string> caps;
  // The backtracking matcher would try about 300^8 splittings here.
  EXPECT_FALSE(lang::matchPattern(p, std::string(300, 'x'), caps));
  EXPECT_TRUE(lang::matchPattern(p, std::string(300, 'x') + "!", caps));
  // Shortest first gives a to g one character each, so h takes the remaining 300 - 7 = 293.
  EXPECT_EQ(caps.back(), std::string(293, 'x'));
}

// Outer spaces are put back around the translation, while a tab makes the text a different one.
// Captured values are looked up too: "normal" becomes "Mittel" although the table spells it
// "Normal", and "hard", which has no entry, stays as it is.
TEST_F(Translation, ExactTextsKeepTheirSpaces) {
  use("de", "Options = Optionen\nNormal = Mittel\nDifficulty: {level} = Schwierigkeit: {level}\n"
            "Chapter {n} of {total} = Kapitel {n} von {total}\n{a} and {b} = {b} und {a}\n"
            "Drop {a} {b} = nur {b}\nTwice {a} = {a}{a}\n");
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Options", "Optionen"},
      {"  Options ", "  Optionen "},
      {"\tOptions", "\tOptions"},
      {"Options:", "Options:"},
      {"Chapter 3 of 7", "Kapitel 3 von 7"},
      {"Chapter three of 7", "Chapter three of 7"},
      {"x and y and z", "y and z und x"},
      {"Difficulty: normal", "Schwierigkeit: Mittel"},
      {"Difficulty: Normal", "Schwierigkeit: Mittel"},
      {"Difficulty: hard", "Schwierigkeit: hard"},
      {"Drop 1 2", "nur 2"},
      {"Twice ab", "abab"},
      {" Chapter 1 of 2  ", " Kapitel 1 von 2  "},
      {"", ""},
      {"   ", "   "},
  };
  for (int round = 0; round < 2; ++round) {  // the second round answers from the cache
    for (const auto& c : cases) EXPECT_EQ(lang::tr(c.in), c.out) << c.in;
  }
}

// "A vs B" fits both of the first two templates and takes the one listed first. The same holds for
// a template listed twice, where "eins" is kept.
TEST_F(Translation, EarlierTemplateWins) {
  use("de", "{a} vs {b} = erste {a}/{b}\n{x} vs {y} = zweite\nSame {a} = eins\nSame {a} = zwei\n");
  EXPECT_EQ(lang::tr("A vs B"), "erste A/B");
  EXPECT_EQ(lang::tr("Same x"), "eins");
}

TEST_F(Translation, ValueFilledTemplates) {
  const std::vector<std::pair<std::string, std::string>> arena{{"arena", "Courtyard"}};
  EXPECT_EQ(lang::fmt("Survival: {arena}", arena), "Survival: Courtyard");
  // The inserted value "{a}" is not filled again, {b} stays because it has no value, and the
  // unused c is ignored.
  EXPECT_EQ(lang::fmt("{a} {a} {b}", {{"a", "{a}"}, {"c", "x"}}), "{a} {a} {b}");
  // The last entry is a decoy: filling in the value before the lookup would find "Survival:
  // Courtyard" and give "falsch". The template has to be looked up first and its value translated
  // separately.
  use("de", "Survival: {arena} = Überleben: {arena}\nCourtyard = Innenhof\nSurvival: Courtyard = falsch\n");
  EXPECT_EQ(lang::fmt("Survival: {arena}", arena), "Überleben: Innenhof");
  // Without an entry for the template its own text is kept, yet the value is still translated.
  EXPECT_EQ(lang::fmt("Unknown {arena}", arena), "Unknown Innenhof");
}

TEST_F(Translation, RegisteredTemplates) {
  lang::addPattern("Survival: {arena}");
  lang::addPattern("Survival: {arena}");
  lang::addPattern("No braces");
  lang::addPattern("Bad {");
  size_t count = 0;
  // The comparison adds 1 per equal entry. The list is searched rather than compared whole, so
  // other registered templates do not disturb the count.
  for (const std::string& t : lang::patterns()) count += t == "Survival: {arena}";
  EXPECT_EQ(count, 1u);
  for (const std::string& t : lang::patterns()) {
    EXPECT_NE(t, "No braces");
    EXPECT_NE(t, "Bad {");
  }
  // keyOf leads from a filled text back to its template, and returns the text unchanged when none
  // fits. A leading space or a missing value is enough to prevent the fit.
  EXPECT_EQ(lang::keyOf("Survival: Courtyard"), "Survival: {arena}");
  EXPECT_EQ(lang::keyOf(" Survival: Courtyard"), " Survival: Courtyard");
  EXPECT_EQ(lang::keyOf("Survival:"), "Survival:");
}

TEST_F(Translation, CacheIsEmptiedPastItsBound) {
  use("de", "Score {n} = Punkte {n}\n");
  // Asks for 50002 different texts, 0 to 50001, so that the cache has to pass its bound on the
  // way.
  for (int i = 0; i <= 50001; ++i) {
    const std::string n = std::to_string(i);
    ASSERT_EQ(lang::tr("Score " + n), "Punkte " + n);
  }
  // An early text and the latest one must translate the same whether or not the cache still holds
  // them.
  EXPECT_EQ(lang::tr("Score 7"), "Punkte 7");
  EXPECT_EQ(lang::tr("Score 50001"), "Punkte 50001");
}

TEST_F(Translation, SubtitleLines) {
  EXPECT_EQ(lang::subtitle(12, 1), nullptr);
  use("de", "sub.12.1 = Lauf!\n");
  // Stops the test on null, because the next line dereferences the pointer.
  ASSERT_NE(lang::subtitle(12, 1), nullptr);
  EXPECT_EQ(*lang::subtitle(12, 1), "Lauf!");
  EXPECT_EQ(lang::subtitle(12, 2), nullptr);
  // Switching the language takes the loaded line away again, so the lookup is back to null.
  lang::set("en");
  EXPECT_EQ(lang::subtitle(12, 1), nullptr);
}

}  // namespace
