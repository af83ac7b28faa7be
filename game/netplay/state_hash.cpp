#include "game/netplay/state_hash.h"

#include <cstring>

#include "port/layout.h"

namespace vesk::net {

namespace {

// The sound-command queue: its count, read and write indexes, busy flag and
// 16-entry ring.
constexpr uint32_t kSoundQueue = 0x512340;
constexpr uint32_t kSoundQueueEnd = 0x5123A0;
constexpr uint32_t kPageBytes = port::Mem::kPageSize;
constexpr uint32_t kQueuePage = kSoundQueue & ~(kPageBytes - 1);
static_assert((kSoundQueueEnd - 1) / kPageBytes == kSoundQueue / kPageBytes,
              "the sound queue lies in one page");

}  // namespace

void Hasher::block(const uint8_t* b) {
  for (int i = 0; i < 4; ++i) {
    uint64_t w;
    std::memcpy(&w, b + 8 * i, 8);  // little-endian host (the memory asserts it)
    lane[i] ^= w;
    lane[i] *= 0x100000001b3ull;
    lane[i] ^= lane[i] >> 29;
  }
}

void Hasher::bytes(const void* p, size_t n) {
  const uint8_t* at = static_cast<const uint8_t*>(p);
  for (; n >= 32; n -= 32, at += 32) block(at);
  if (n == 0) return;
  uint8_t last[32] = {};
  std::memcpy(last, at, n);
  block(last);
}

uint64_t Hasher::fold() const {
  uint64_t h = 0;
  for (uint64_t l : lane) {
    h ^= l + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
  }
  return h;
}

void hashRam(const port::Mem& mem, Hasher& hasher) {
  const uint32_t end = port::A::kWorkRam + port::A::kWorkRamBytes;
  for (uint32_t page = port::A::kWorkRam; page < end; page += kPageBytes) {
    const uint8_t* bytes = mem.pages[page >> port::Mem::kPageBits];
    if (!bytes) continue;
    if (page != kQueuePage) {
      hasher.bytes(bytes, kPageBytes);
      continue;
    }
    uint8_t copy[kPageBytes];
    std::memcpy(copy, bytes, kPageBytes);
    std::memset(copy + (kSoundQueue - page), 0, kSoundQueueEnd - kSoundQueue);
    hasher.bytes(copy, kPageBytes);
  }
}

uint64_t stateHash(const port::Mem& mem) {
  Hasher hasher;
  hashRam(mem, hasher);
  return hasher.fold();
}

}  // namespace vesk::net
