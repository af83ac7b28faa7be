/*
 * Splits a line at white space and converts its tokens from left to right. The constructor sets
 * the first token aside as the keyword; the single-token readers move on only after a success, so
 * a caller can try an optional field. A blank line gives an empty keyword and nothing to read.
 */
#include "src/viewer/text_fields.h"

#include <cerrno>
#include <cstdlib>

namespace vesk::viewer {

Fields::Fields(const std::string& line) {
  std::istringstream in(line);
  std::string t;
  while (in >> t) tokens_.push_back(t);
  if (!tokens_.empty()) keyword_ = tokens_[0];
}

bool Fields::text(std::string& out) {
  if (done()) return false;
  out = tokens_[next_++];
  return true;
}

bool Fields::integer(std::int32_t& out) {
  if (done()) return false;
  const char* s = tokens_[next_].c_str();
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s, &end, 10);
  if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<std::int32_t>(v);
  ++next_;
  return true;
}

bool Fields::number(float& out) {
  if (done()) return false;
  const char* s = tokens_[next_].c_str();
  char* end = nullptr;
  const float v = std::strtof(s, &end);
  if (end == s) return false;
  out = v;
  ++next_;
  return true;
}

bool Fields::hex(std::uint32_t& out) {
  if (done()) return false;
  const char* s = tokens_[next_].c_str();
  // strtoull accepts a sign and would turn "-1" into a huge value.
  if (*s == '-' || *s == '+') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(s, &end, 16);
  if (end == s || errno == ERANGE) return false;
  // "0x" alone reads as a zero followed by text: no digits.
  if (end - s == 1 && (s[1] == 'x' || s[1] == 'X')) return false;
  out = static_cast<std::uint32_t>(v);
  ++next_;
  return true;
}

// Values before a failing token are already written and taken.
bool Fields::numbers(float* out, int count) {
  for (int i = 0; i < count; ++i)
    if (!number(out[i])) return false;
  return true;
}

}  // namespace vesk::viewer
