// Bounded little-endian reads at fixed offsets of a region file. Every read
// of the arcade regions goes through here, so a short or damaged region can
// only make a read fail, never run past the end.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vesk {

static_assert(std::endian::native == std::endian::little, "region bytes are read as host words");

class RegionReader {
 public:
  explicit RegionReader(const std::vector<std::uint8_t>& bytes)
      : data_(bytes.data()), size_(bytes.size()) {}

  std::uint64_t size() const { return size_; }
  bool fits(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  // The bytes at offset, or null when they do not all lie inside.
  const std::uint8_t* at(std::uint64_t offset, std::uint64_t length) const {
    return fits(offset, length) ? data_ + offset : nullptr;
  }
  template <typename T>
  bool read(std::uint64_t offset, T& out) const {
    const std::uint8_t* p = at(offset, sizeof(T));
    if (!p) return false;
    std::memcpy(&out, p, sizeof(T));
    return true;
  }
  // The value at offset, or fallback when it does not lie inside.
  template <typename T>
  T get(std::uint64_t offset, T fallback = T{}) const {
    T v = fallback;
    read(offset, v);
    return v;
  }
  std::uint8_t u8(std::uint64_t offset) const { return get<std::uint8_t>(offset); }
  std::uint16_t u16(std::uint64_t offset) const { return get<std::uint16_t>(offset); }
  std::uint32_t u32(std::uint64_t offset) const { return get<std::uint32_t>(offset); }
  std::int32_t i32(std::uint64_t offset) const { return get<std::int32_t>(offset); }
  float f32(std::uint64_t offset) const { return get<float>(offset); }

 private:
  const std::uint8_t* data_;
  std::uint64_t size_;
};

}  // namespace vesk
