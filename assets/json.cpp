/*
 * Turns JSON text into a tree of Json nodes and looks members up in it. A caller sets pos and end
 * around the text and calls value, which picks a branch by the first byte and calls itself for
 * array items and object members. The parsing methods share the cursor pos and stop at end, so the
 * text needs no terminating zero. A failure stores a message and returns false through each level,
 * leaving the tree partly filled.
 */
#include "assets/json.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <locale.h>

namespace vesk::detail {

// The pointer leads into this node's own members, so it holds only while the tree lives unchanged.
const Json* Json::get(std::string_view name) const {
  if (type != Object) return nullptr;
  for (const JsonMember& m : members) {
    if (m.name == name) return &m.value;
  }
  return nullptr;
}

// A missing member and one of another kind look the same to the caller; use get to tell them
// apart.
std::string Json::strOr(std::string_view name) const {
  const Json* v = get(name);
  return v && v->type == String ? v->text : std::string();
}

double Json::numOr(std::string_view name, double fallback) const {
  const Json* v = get(name);
  return v && v->type == Number ? v->number : fallback;
}

void JsonParser::fail(const char* text) {
  if (error.empty()) error = text;
}

void JsonParser::skipSpace() {
  while (pos < end && (*pos == ' ' || *pos == '\t' || *pos == '\n' || *pos == '\r')) ++pos;
}

namespace {

bool isNumberByte(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes one to three bytes, enough because four hex digits reach at most 0xFFFF. For example,
// 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The "C" locale, so that the decimal point is '.' whatever the program's
// locale is.
locale_t cLocale() {
  // Made once on first use and kept for the whole run, as each number parsed needs it.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

bool JsonParser::number(Json& target) {
  // strtod_l needs a terminating zero, which the input may lack, so up to 63 bytes are copied
  // here.
  char text[64];
  std::size_t n = 0;
  while (pos < end && n < 63 && isNumberByte(*pos)) text[n++] = *pos++;
  text[n] = 0;
  target.type = Json::Number;
  char* stop = nullptr;
  target.number = strtod_l(text, &stop, cLocale());
  // The conversion must use up the whole copied run: "1-2" is collected as one run but conversion
  // stops after "1", so it is refused.
  if (stop != text + n) {
    fail("bad number");
    return false;
  }
  return true;
}

bool JsonParser::string(std::string& target) {
  // Skips the opening quotation mark unchecked; callers have already seen it.
  ++pos;
  while (pos < end) {
    const char c = *pos;
    if (c == '"') {
      ++pos;
      return true;
    }
    // Other bytes are copied as they are, so UTF-8 text passes through unchanged.
    if (c != '\\') {
      target.push_back(c);
      ++pos;
      continue;
    }
    if (end - pos < 2) {
      fail("bad escape");
      return false;
    }
    const char e = pos[1];
    pos += 2;
    switch (e) {
      case 'b': target.push_back('\b'); break;
      case 'f': target.push_back('\f'); break;
      case 'n': target.push_back('\n'); break;
      case 'r': target.push_back('\r'); break;
      case 't': target.push_back('\t'); break;
      case 'u': {
        if (end - pos < 4) {
          fail("bad \\u escape");
          return false;
        }
        unsigned cp = 0;
        for (int k = 0; k < 4; ++k) {
          const int d = hexDigit(pos[k]);
          if (d < 0) break;
          cp = cp * 16 + static_cast<unsigned>(d);
        }
        pos += 4;
        appendUtf8(target, cp);
        break;
      }
      // Covers the quotation mark, backslash and slash, which stand for themselves, as does any
      // unlisted letter.
      default: target.push_back(e); break;
    }
  }
  fail("unterminated string");
  return false;
}

bool JsonParser::value(Json& target) {
  // Bounds the recursion and so the stack: the root enters at depth 0, and a value inside 64 open
  // ones is refused.
  if (depth++ >= 64) {
    fail("nested too deeply");
    return false;
  }
  if (++values > kJsonValueLimit) {
    fail("too many values");
    return false;
  }
  skipSpace();
  if (pos >= end) {
    fail("unexpected end");
    return false;
  }
  const char c = *pos;
  const std::size_t left = static_cast<std::size_t>(end - pos);
  if (c == '"') {
    target.type = Json::String;
    if (!string(target.text)) return false;
  } else if (c == '[') {
    target.type = Json::Array;
    ++pos;
    skipSpace();
    if (pos < end && *pos == ']') {
      ++pos;
    } else {
      for (;;) {
        target.items.emplace_back();
        // The reference from back() stays valid during the call, since the recursion grows only
        // the new item's own vectors.
        if (!value(target.items.back())) return false;
        skipSpace();
        if (pos < end && *pos == ',') {
          // Another value must follow the comma, so "[1,]" fails on the bracket.
          ++pos;
          continue;
        }
        if (pos < end && *pos == ']') {
          ++pos;
          break;
        }
        fail("',' or ']' expected");
        return false;
      }
    }
  } else if (c == '{') {
    target.type = Json::Object;
    ++pos;
    skipSpace();
    if (pos < end && *pos == '}') {
      ++pos;
    } else {
      for (;;) {
        skipSpace();
        if (pos >= end || *pos != '"') {
          fail("bad object key");
          return false;
        }
        std::string name;
        if (!string(name)) return false;
        skipSpace();
        if (pos >= end || *pos != ':') {
          fail("':' expected");
          return false;
        }
        ++pos;
        target.members.push_back({std::move(name), Json()});
        if (!value(target.members.back().value)) return false;
        skipSpace();
        if (pos < end && *pos == '}') {
          ++pos;
          break;
        }
        if (pos < end && *pos == ',') {
          ++pos;
          continue;
        }
        fail("',' or '}' expected");
        return false;
      }
    }
  } else if (left >= 4 && std::memcmp(pos, "true", 4) == 0) {
    target.type = Json::Bool;
    target.flag = true;
    pos += 4;
  } else if (left >= 5 && std::memcmp(pos, "false", 5) == 0) {
    // flag is not written, relying on target arriving zeroed.
    target.type = Json::Bool;
    pos += 5;
  } else if (left >= 4 && std::memcmp(pos, "null", 4) == 0) {
    target.type = Json::Null;
    pos += 4;
  } else if (c == '-' || (c >= '0' && c <= '9')) {
    if (!number(target)) return false;
  } else {
    fail("unexpected character");
    return false;
  }
  // Reached only on success; after a failure depth stays raised, so a parser that failed can't
  // simply be used again.
  --depth;
  return true;
}

}  // namespace vesk::detail
