// Text built in a fixed buffer and written with write(2): what a signal
// handler may do. Nothing here allocates or takes a lock.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace vesk::util {

// Writes all of data, or as much as the descriptor takes.
inline void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// A text of at most Capacity - 1 characters; what does not fit is cut off.
template <std::size_t Capacity>
class SignalSafeText {
 public:
  SignalSafeText& add(const char* text) {
    while (text && *text) add(*text++);
    return *this;
  }
  SignalSafeText& add(char c) {
    if (size_ + 1 < Capacity) text_[size_++] = c;
    text_[size_] = 0;
    return *this;
  }
  // Decimal, padded with zeros to at least `width` digits.
  SignalSafeText& dec(std::uint64_t value, int width = 1) {
    char digits[20];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value);
    for (int i = n; i < width; ++i) add('0');
    while (n) add(digits[--n]);
    return *this;
  }
  // Hexadecimal without a prefix, in upper or lower case.
  SignalSafeText& hex(std::uint64_t value, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    int n = 0;
    do {
      digits[n++] = set[value & 15];
      value >>= 4;
    } while (value);
    while (n) add(digits[--n]);
    return *this;
  }
  // A pointer as the C library's "%p" shows it.
  SignalSafeText& pointer(const void* p) {
    if (!p) return add("(nil)");
    return add("0x").hex(reinterpret_cast<std::uintptr_t>(p), false);
  }

  void clear() {
    size_ = 0;
    text_[0] = 0;
  }

  const char* c_str() const { return text_; }
  std::size_t size() const { return size_; }
  void writeTo(int fd) const { writeAll(fd, text_, size_); }

 private:
  char text_[Capacity] = {};
  std::size_t size_ = 0;
};

}  // namespace vesk::util
