#include "port/mem.h"

#include <algorithm>

namespace vesk::port {

namespace {

std::unique_ptr<std::uint8_t[]> zeroBlock(std::size_t size) {
  return std::make_unique<std::uint8_t[]>(size);  // value-initialised: zeroes
}

bool sameLayout(const std::vector<Mem::Region>& a, const std::vector<Mem::Region>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.base == y.base && x.size == y.size;
  });
}

}  // namespace

Mem::Mem() : pages(std::make_unique<std::uint8_t*[]>(kPageCount)) {}

Mem::Mem(const Mem& other) : Mem() { *this = other; }

Mem& Mem::operator=(const Mem& other) {
  if (this == &other) return *this;
  if (!sameLayout(regions, other.regions)) {
    std::fill_n(pages.get(), kPageCount, nullptr);
    regions.clear();
    for (const Region& r : other.regions) {
      regions.push_back({r.base, r.size, zeroBlock(std::size_t{r.size} + kTail)});
      pointPages(regions.back());
    }
  }
  for (std::size_t i = 0; i < regions.size(); ++i)
    std::memcpy(regions[i].bytes.get(), other.regions[i].bytes.get(), regions[i].size);
  fault = other.fault;
  faultAddress = other.faultAddress;
  scratch = other.scratch;
  return *this;
}

void Mem::pointPages(const Region& r) {
  for (std::uint32_t off = 0; off < r.size; off += kPageSize)
    pages[(r.base + off) >> kPageBits] = r.bytes.get() + off;
}

std::uint8_t* Mem::map(std::uint32_t addr, std::uint32_t len) {
  const std::uint64_t last = std::uint64_t{addr} + len;
  if (len == 0 || last > (std::uint64_t{1} << 32)) return nullptr;
  const std::uint32_t base = addr & ~(kPageSize - 1);
  const std::uint64_t end = (last + kPageSize - 1) & ~std::uint64_t{kPageSize - 1};
  if (end - base > 0xFFFFFFFFu) return nullptr;  // the whole address space in one region
  const auto size = static_cast<std::uint32_t>(end - base);
  regions.push_back({base, size, zeroBlock(std::size_t{size} + kTail)});
  pointPages(regions.back());
  return host(addr);
}

std::uint32_t Mem::u32(std::uint32_t a) { return load<std::uint32_t>(a); }

void Mem::set32(std::uint32_t a, std::uint32_t v) { store(a, v); }

}  // namespace vesk::port
