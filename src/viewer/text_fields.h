// The developer text files of the viewer (poses, states, props, shots) are
// read line by line, split at white space, keyword first. A field reads when
// its token begins with a number of the asked kind.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace vesk::viewer {

class Fields {
 public:
  explicit Fields(const std::string& line);
  const std::string& keyword() const { return keyword_; }
  bool done() const { return next_ >= tokens_.size(); }
  // Each takes the next token; false (and nothing taken) when it does not read.
  bool text(std::string& out);
  bool integer(std::int32_t& out);
  bool number(float& out);
  // Hexadecimal, with an optional 0x prefix; the low 32 bits of the value.
  bool hex(std::uint32_t& out);
  bool numbers(float* out, int count);

 private:
  std::vector<std::string> tokens_;
  std::string keyword_;
  std::size_t next_ = 1;
};

}  // namespace vesk::viewer
