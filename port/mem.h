// The arcade board's address space, in which all state of the game logic lives.
//
// 32-bit arcade addresses map onto host memory through a flat table of 4 KB
// pages; the memory owns every mapped block. Values are little-endian, as the
// arcade processor stores them, so an access is a plain host load or store.
// An access to an unmapped page never fails: it goes to a scratch buffer and
// the first such address is recorded. Each store marks the pages it writes,
// so that a copy of the memory can be brought up to date by copying only the
// pages written since it was taken.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace vesk::port {

static_assert(std::endian::native == std::endian::little, "the emulated memory is little-endian");

class Mem {
 public:
  static constexpr std::uint32_t kPageBits = 12;
  static constexpr std::uint32_t kPageSize = 1u << kPageBits;
  static constexpr std::size_t kPageCount = std::size_t{1} << (32 - kPageBits);

  // One mapped range and the host block behind it.
  struct Region {
    std::uint32_t base = 0;
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes;
    // For each page, the stamp (see stamp) of the last sweep that found it
    // written.
    std::vector<std::uint64_t> stamps;
  };

  bool fault = false;
  std::uint32_t faultAddress = 0;
  // Entry p is the host position of page p (addresses p << 12 ..), or null.
  std::unique_ptr<std::uint8_t*[]> pages;
  std::vector<Region> regions;
  std::array<std::uint8_t, 65536> scratch{};

  Mem();
  // A copy owns fresh blocks with the same contents and the same page layout;
  // assigning over a memory of the same layout copies the bytes in place, so
  // host pointers into it (from map) stay valid. The online game saves and
  // restores the memory this way.
  Mem(const Mem& other);
  Mem& operator=(const Mem& other);
  Mem(Mem&&) noexcept = default;
  Mem& operator=(Mem&&) noexcept = default;
  ~Mem() = default;

  // Maps the whole pages that cover [addr, addr + len) to a fresh zeroed block
  // and returns the host position of addr. Null (and nothing mapped) when len
  // is 0 or the range runs past the end of the address space. The fresh
  // block counts as written until the next stamp.
  std::uint8_t* map(std::uint32_t addr, std::uint32_t len);

  // The written pages so far, moved into their regions' page stamps; returns
  // the new stamp. A page whose stamp is above a stamp s has been written
  // since s was returned.
  std::uint64_t stamp();
  // Marks the pages of [addr, addr + len) as written: for writes through a
  // host position (from host or map) rather than the stores.
  void wrote(std::uint32_t addr, std::uint32_t len);
  // Tells this memory from every other of the process, copies included.
  std::uint64_t serial() const { return serial_; }

  std::uint32_t u32(std::uint32_t a);
  void set32(std::uint32_t a, std::uint32_t v);

  std::uint8_t u8(std::uint32_t a) { return load<std::uint8_t>(a); }
  std::uint16_t u16(std::uint32_t a) { return load<std::uint16_t>(a); }
  std::int8_t s8(std::uint32_t a) { return load<std::int8_t>(a); }
  std::int16_t s16(std::uint32_t a) { return load<std::int16_t>(a); }
  std::int32_t s32(std::uint32_t a) { return load<std::int32_t>(a); }
  float f32(std::uint32_t a) { return load<float>(a); }
  void set8(std::uint32_t a, std::uint8_t v) { store(a, v); }
  void set16(std::uint32_t a, std::uint16_t v) { store(a, v); }
  void setf32(std::uint32_t a, float v) { store(a, v); }

  // The host position of a mapped address, or null.
  std::uint8_t* host(std::uint32_t a) const {
    std::uint8_t* h = pages[a >> kPageBits];
    return h ? h + (a & (kPageSize - 1)) : nullptr;
  }

  // The value at a, read without touching the fault record: 0 on an
  // unmapped page. For the traces that follow addresses the game holds.
  template <class T>
  T peek(std::uint32_t a) const {
    const std::uint8_t* h = host(a);
    T v{};
    if (h) std::memcpy(&v, h, sizeof v);
    return v;
  }

  template <class T>
  T load(std::uint32_t a) {
    std::uint8_t* h = pages[a >> kPageBits];
    T v;
    if (h) [[likely]] {
      std::memcpy(&v, h + (a & (kPageSize - 1)), sizeof v);
    } else {
      unmapped(a);
      std::memcpy(&v, scratch.data(), sizeof v);
    }
    return v;
  }

  template <class T>
  void store(std::uint32_t a, T v) {
    std::uint8_t* h = pages[a >> kPageBits];
    if (h) [[likely]] {
      std::memcpy(h + (a & (kPageSize - 1)), &v, sizeof v);
      written_[a >> kPageBits] = 1;
      written_[static_cast<std::uint32_t>(a + sizeof v - 1) >> kPageBits] = 1;  // a store across a page's end
    } else {
      unmapped(a);
      std::memcpy(scratch.data(), &v, sizeof v);
    }
  }

 private:
  // Bytes beyond each block's end, so that a word access straddling the last
  // page of a region stays inside the host block.
  static constexpr std::uint32_t kTail = 8;

  void unmapped(std::uint32_t a) {
    if (!fault) faultAddress = a;
    fault = true;
  }
  // A zeroed block for whole pages at base.
  static Region fresh(std::uint32_t base, std::uint32_t size);
  void pointPages(const Region& r);

  // A flag per page of the address space: written since the last stamp.
  std::unique_ptr<std::uint8_t[]> written_;
  std::uint64_t clock_ = 0;
  std::uint64_t serial_;
};

}  // namespace vesk::port
