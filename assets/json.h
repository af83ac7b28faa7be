// The small JSON reader of the glTF reader: a value tree and a
// recursive-descent parser that reports the first error as a short text.
// Lenient where it costs nothing (numbers, escapes, text after the root
// value), strict about structure, at most 64 levels deep and 2,097,152
// values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::detail {

struct JsonMember;

struct Json {
  enum Kind : std::int32_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };
  std::int32_t type = Null;
  double number = 0;
  bool flag = false;
  std::string text;
  std::vector<Json> items;
  std::vector<JsonMember> members;  // in document order, repeats kept

  // The first member of that name; none when missing or this is no Object.
  const Json* get(std::string_view name) const;
  // The first member's text when it is a String, else "".
  std::string strOr(std::string_view name) const;
  // The first member's number when it is a Number, else fallback.
  double numOr(std::string_view name, double fallback) const;
};

// One member of an Object: its name and value.
struct JsonMember {
  std::string name;
  Json value;
};

// The most values one document may hold: a file of the model size limit
// could otherwise make tens of millions of them and take gigabytes.
inline constexpr std::size_t kJsonValueLimit = 2097152;

struct JsonParser {
  const char* pos = nullptr;
  const char* end = nullptr;
  std::int32_t depth = 0;
  std::size_t values = 0;  // values begun so far, at most kJsonValueLimit
  std::string error;

  // One value at pos into target (passed zeroed); pos then stands just after it.
  bool value(Json& target);
  // The string whose opening quotation mark is at pos, appended to target.
  bool string(std::string& target);
  // Keeps the first error only.
  void fail(const char* text);

 private:
  void skipSpace();
  bool number(Json& target);
};

}  // namespace vesk::detail
