// English texts with named placeholders ("Chapter {n} of {total}") and the
// matcher that finds the parts of a built text.
#pragma once

#include <string>
#include <vector>

namespace vesk::lang {

struct Pattern {
  // Literal, name, literal, ..., name, literal: an odd count of at least 3.
  std::vector<std::string> parts;
  std::string key;
  std::string text;
};

// Fills parts and key; false when the text is no template (no placeholder,
// a "{" without "}", an empty name or one holding a space or "{").
bool parsePattern(const std::string& text, Pattern& into);

// Whether the whole text matches, with one capture a placeholder: each
// capture as short as lets the rest match, the leftmost first. A name "n" or
// "n" and digits takes only "0123456789.,:/-". Memoised over (part,
// position), so a template of many placeholders stays polynomial.
bool matchPattern(const Pattern& p, const std::string& text, std::vector<std::string>& captures);

// Every "{name}" of out replaced by value, left to right, not rescanning
// inserted text.
void replaceToken(std::string& out, const std::string& name, const std::string& value);

}  // namespace vesk::lang
