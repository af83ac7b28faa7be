// Big-endian reads from a font's bytes. A read of n bytes at offset o succeeds
// only when o + n is not beyond the end; otherwise it yields 0, whatever the
// width and signedness, and the caller carries on with that 0.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk::render::fontbytes {

using Bytes = std::vector<uint8_t>;

inline bool fits(const Bytes& d, uint64_t o, uint64_t n) { return o + n <= d.size(); }

// An unsigned number of n bytes (n may exceed 4; the high bytes then fall off).
inline uint32_t unsignedN(const Bytes& d, uint64_t o, uint32_t n) {
  if (!fits(d, o, n)) return 0;
  uint32_t v = 0;
  for (uint32_t i = 0; i < n; ++i) v = (v << 8) | d[o + i];
  return v;
}

inline uint8_t u8(const Bytes& d, uint64_t o) { return o < d.size() ? d[o] : 0; }
inline int8_t s8(const Bytes& d, uint64_t o) { return static_cast<int8_t>(u8(d, o)); }
inline uint16_t u16(const Bytes& d, uint64_t o) {
  return static_cast<uint16_t>(unsignedN(d, o, 2));
}
inline int16_t s16(const Bytes& d, uint64_t o) { return static_cast<int16_t>(u16(d, o)); }
inline uint32_t u32(const Bytes& d, uint64_t o) { return unsignedN(d, o, 4); }
inline int32_t s32(const Bytes& d, uint64_t o) { return static_cast<int32_t>(u32(d, o)); }

}  // namespace vesk::render::fontbytes
