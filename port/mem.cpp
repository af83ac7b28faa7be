/*
 * Models a 32-bit address space as page-rounded regions of zeroed bytes, reached through a table
 * with one pointer a page. Mapping adds a region and points its pages at it; assignment takes over
 * another object's regions and bytes. wrote flags the pages it is told of, and stamp gives the
 * flagged pages the number of its call and clears the flags, so later stamps mean later changes.
 */
#include "port/mem.h"

#include <algorithm>
#include <atomic>

namespace vesk::port {

namespace {

std::unique_ptr<std::uint8_t[]> zeroBlock(std::size_t size) {
  return std::make_unique<std::uint8_t[]>(size);  // value-initialised: zeroes
}

std::uint64_t nextSerial() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

bool sameLayout(const std::vector<Mem::Region>& a, const std::vector<Mem::Region>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.base == y.base && x.size == y.size;
  });
}

}  // namespace

Mem::Mem()
    : pages(std::make_unique<std::uint8_t*[]>(kPageCount)),
      written_(std::make_unique<std::uint8_t[]>(kPageCount)),
      serial_(nextSerial()) {}

Mem::Mem(const Mem& other) : Mem() { *this = other; }

Mem& Mem::operator=(const Mem& other) {
  if (this == &other) return *this;
  // With equal layouts the bytes are copied in place and pointers into them stay valid; otherwise
  // the regions are built anew. The serial is not copied in either case.
  if (!sameLayout(regions, other.regions)) {
    std::fill_n(pages.get(), kPageCount, nullptr);
    regions.clear();
    for (const Region& r : other.regions) {
      regions.push_back(fresh(r.base, r.size));
      pointPages(regions.back());
    }
  }
  for (std::size_t i = 0; i < regions.size(); ++i) {
    std::memcpy(regions[i].bytes.get(), other.regions[i].bytes.get(), regions[i].size);
    wrote(regions[i].base, regions[i].size);
  }
  fault = other.fault;
  faultAddress = other.faultAddress;
  scratch = other.scratch;
  return *this;
}

Mem::Region Mem::fresh(std::uint32_t base, std::uint32_t size) {
  return {base, size, zeroBlock(std::size_t{size} + kTail), std::vector<std::uint64_t>(size / kPageSize)};
}

// A page mapped twice points to the region added last. The pointers survive growth of the vector,
// since moving a Region moves its unique_ptr and not the bytes.
void Mem::pointPages(const Region& r) {
  for (std::uint32_t off = 0; off < r.size; off += kPageSize)
    pages[(r.base + off) >> kPageBits] = r.bytes.get() + off;
}

std::uint8_t* Mem::map(std::uint32_t addr, std::uint32_t len) {
  // Summed in 64 bits, so a range that ends past 4 GiB is refused and does not wrap.
  const std::uint64_t last = std::uint64_t{addr} + len;
  if (len == 0 || last > (std::uint64_t{1} << 32)) return nullptr;
  const std::uint32_t base = addr & ~(kPageSize - 1);
  const std::uint64_t end = (last + kPageSize - 1) & ~std::uint64_t{kPageSize - 1};
  if (end - base > 0xFFFFFFFFu) return nullptr;  // the whole address space in one region
  const auto size = static_cast<std::uint32_t>(end - base);
  regions.push_back(fresh(base, size));
  pointPages(regions.back());
  wrote(base, size);
  return host(addr);
}

std::uint64_t Mem::stamp() {
  ++clock_;
  // Every region over a page takes its stamp (a range mapped again keeps
  // its old region) before the flags are cleared.
  // The flags are read eight at a time: most pages of the large regions
  // (the program, the data) are never written.
  for (Region& r : regions) {
    const std::uint8_t* flags = written_.get() + (r.base >> kPageBits);
    const std::size_t n = r.stamps.size();
    for (std::size_t i = 0; i < n; i += 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, flags + i, std::min<std::size_t>(8, n - i));
      // Each flag is a byte of 0 or 1, so a set flag is a single bit. With the low byte first, its
      // bit number over 8 is the page: flag 3 is bit 24.
      for (; eight; eight &= eight - 1) r.stamps[i + std::countr_zero(eight) / 8] = clock_;
    }
  }
  for (const Region& r : regions) std::fill_n(written_.get() + (r.base >> kPageBits), r.stamps.size(), 0);
  return clock_;
}

void Mem::wrote(std::uint32_t addr, std::uint32_t len) {
  if (len == 0) return;
  const std::uint64_t last = std::min<std::uint64_t>((std::uint64_t{addr} + len - 1) >> kPageBits, kPageCount - 1);
  std::fill(written_.get() + (addr >> kPageBits), written_.get() + last + 1, 1);
}

std::uint32_t Mem::u32(std::uint32_t a) { return load<std::uint32_t>(a); }

void Mem::set32(std::uint32_t a, std::uint32_t v) { store(a, v); }

}  // namespace vesk::port
