// The program's operator new and delete, replaced by two functions that the
// including test file defines, for counting or refusing allocations:
//   void* vesk::test::allocate(std::size_t n);  // throws std::bad_alloc
//   void vesk::test::release(void* p) noexcept;  // p may be null
// Every form of new and delete goes through them. Include this header in one
// file of a test program only.
#pragma once

#include <cstddef>
#include <new>

namespace vesk::test {
void* allocate(std::size_t n);
void release(void* p) noexcept;
}  // namespace vesk::test

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) { return vesk::test::allocate(n); }
void* operator new[](std::size_t n) { return vesk::test::allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return vesk::test::allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { vesk::test::release(p); }
void operator delete[](void* p) noexcept { vesk::test::release(p); }
void operator delete(void* p, std::size_t) noexcept { vesk::test::release(p); }
void operator delete[](void* p, std::size_t) noexcept { vesk::test::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { vesk::test::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { vesk::test::release(p); }
#pragma GCC diagnostic pop
