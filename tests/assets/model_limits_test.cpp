// The model readers' limits on files made to exhaust them: a face line of
// more corners than the triangle limit, a JSON text of more values than the
// value limit, and an allocation that fails. Each big case runs in a child
// process, and this program's own allocations are counted, so that the peak
// of live memory a read takes is known whatever sanitizer runs.
#include <malloc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "assets/gltf.h"
#include "assets/json.h"
#include "assets/obj_import.h"
#include "tests/support/child_process.h"
#include "tests/support/replaced_new.h"
#include "tests/support/temp_dir.h"

namespace {
std::atomic<std::size_t> gLive{0}, gPeak{0};
std::atomic<std::size_t> gFailAbove{0};  // 0: every allocation may succeed
}  // namespace

void* vesk::test::allocate(std::size_t n) {
  const std::size_t limit = gFailAbove.load(std::memory_order_relaxed);
  if (limit != 0 && n > limit) throw std::bad_alloc();
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t live = gLive.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  for (std::size_t peak = gPeak.load(std::memory_order_relaxed);
       live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed);) {
  }
  return p;
}

void vesk::test::release(void* p) noexcept {
  if (!p) return;
  gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

namespace {

using vesk::ImportModel;
using vesk::test::ChildProcess;
using vesk::test::exitedWith;
using vesk::test::TempDir;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kPeakBound = 400 * kMiB;

// The peak of live memory above what was live when the body began.
struct Peak {
  std::size_t base = gLive.load();
  Peak() { gPeak.store(base); }
  std::size_t above() const { return gPeak.load() - base; }
};

// A triangle's three corners and a face line of `corners` corners over them.
std::string faceFile(std::size_t corners) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
  text.reserve(text.size() + 2 * corners + 1);
  for (std::size_t i = 0; i < corners; ++i) text += i % 2 ? " 2" : " 3";
  return text + "\n";
}

// A JSON array of zeros: its root and `zeros` values in it.
std::string zeros(std::size_t zeros) {
  std::string text = "[";
  text.reserve(2 * zeros + 1);
  for (std::size_t i = 0; i < zeros; ++i) text += i ? ",0" : "0";
  return text + "]";
}

struct Read {
  bool ok;
  std::string error;
  std::size_t triangles;
};
Read readFile(const std::string& path) {
  ImportModel model;
  Read r{};
  r.ok = vesk::readModelFile(path, model, r.error);
  r.triangles = model.tris.size();
  return r;
}

TEST(ModelLimits, AFaceLineStopsAtTheTriangleLimit) {
  TempDir dir;
  struct Case {
    const char* name;
    std::size_t corners;
    bool ok;
  };
  // A fan of n corners gives n - 2 triangles; the 64 MB line holds some
  // 33 million corners.
  const Case cases[] = {
      {"limit.obj", vesk::kModelTriangleLimit + 2, true},
      {"one_more.obj", vesk::kModelTriangleLimit + 3, false},
      {"big.obj", (vesk::kModelFileLimit - 64) / 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write(c.name, faceFile(c.corners));
    ChildProcess child([&] {
      const Peak peak;
      const Read r = readFile(path);
      const bool result = r.ok ? r.triangles == vesk::kModelTriangleLimit
                               : r.error == path + ": more than 1048576 triangles";
      return vesk::test::failedChecks({r.ok == c.ok, result, peak.above() < kPeakBound});
    });
    EXPECT_EQ(child.wait(), exitedWith(0)) << "bit 0 the result, bit 1 the count or text, bit 2 the peak";
  }
}

TEST(ModelLimits, JsonCountsItsValues) {
  // The root and 2,097,151 zeros are the limit; one zero more is too many.
  ChildProcess child([] {
    const auto parse = [](const std::string& text, std::string& error) {
      vesk::detail::JsonParser p;
      p.pos = text.data();
      p.end = text.data() + text.size();
      vesk::detail::Json root;
      const bool ok = p.value(root);
      error = p.error;
      return ok && root.items.size() == vesk::detail::kJsonValueLimit - 1;
    };
    std::string atLimit, over;
    const bool fits = parse(zeros(vesk::detail::kJsonValueLimit - 1), atLimit);
    const bool more = parse(zeros(vesk::detail::kJsonValueLimit), over);
    return vesk::test::failedChecks({fits, atLimit.empty(), !more, over == "too many values"});
  });
  EXPECT_EQ(child.wait(), exitedWith(0));
}

TEST(ModelLimits, A64MegabyteJsonArrayIsTooManyValues) {
  TempDir dir;
  const std::string path = dir.write("zeros.gltf", zeros((vesk::kModelFileLimit - 2) / 2));
  ChildProcess child([&] {
    const Peak peak;
    const Read r = readFile(path);
    return vesk::test::failedChecks(
        {!r.ok, r.error == path + ": not glTF JSON (too many values)", peak.above() < kPeakBound});
  });
  EXPECT_EQ(child.wait(), exitedWith(0)) << "bit 0 the result, bit 1 the text, bit 2 the peak";
}

// Memory that gives out in either reader fails the file with its message.
TEST(ModelLimits, AFailedAllocationFailsTheFile) {
  TempDir dir;
  const std::string tris = faceFile(200000), array = zeros(200000);
  for (const std::string& path : {dir.write("many.obj", tris), dir.write("many.gltf", array)}) {
    SCOPED_TRACE(path);
    ChildProcess child([&] {
      gFailAbove.store(kMiB);
      const Read r = readFile(path);
      gFailAbove.store(0);
      return vesk::test::failedChecks({!r.ok, r.error == path + ": not enough memory to read it", r.triangles == 0});
    });
    EXPECT_EQ(child.wait(), exitedWith(0));
  }
}

}  // namespace
