// The board's geometry coprocessor, modelled function by function.
//
// The game logic names a function number, passes up to 16 argument words and
// reads back up to 12 result words, as the arcade program did. Each function
// gives what the coprocessor gives, with its single-precision arithmetic, its
// matrix stack and stored matrices in its data RAM, and the tables of its data
// ROM. The object is plain data: the online game copies it for rollback.
//
// Matrices here hold basis rows: element 3i + j is component j of row i, 9..11
// the translation T, and p maps to x*r0 + y*r1 + z*r2 + T. That is the
// transpose of the 3x3 part of a pm::Matrix.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk::port {

class Gxu {
 public:
  // The results of one call: floats or signed integers by position.
  struct Out {
    std::array<std::uint32_t, 12> words{};
    std::int32_t count = 0;
    std::uint32_t invalid = 0;  // bit k: word k has no valid value

    void putf(float value, bool valid = true);
    void puti(std::int32_t value, bool valid = true);
    float f(int k) const { return std::bit_cast<float>(words[k]); }
    std::int32_t i(int k) const { return static_cast<std::int32_t>(words[k]); }
  };

  // A data-ROM word replaced while `patch` is set.
  struct Patch {
    std::uint32_t key;
    std::uint32_t value;
  };

  static constexpr int kBankWords = 1024;
  static constexpr int kStackBase = 32;  // bank word of stack level 0
  static constexpr int kStackLevels = 15;
  static constexpr int kSlotBase = 248;  // bank word of stored slot 0

  const std::uint32_t* rom = nullptr;
  std::size_t romSize = 0;
  std::array<float, 12> m{};  // the current matrix; zero, not the identity, at first
  std::int32_t depth = 0;
  std::int32_t top = kStackBase;
  std::vector<float> bank = std::vector<float>(kBankWords);
  float last = 0;  // the result register after the last routine
  bool lastOk = true;
  const Patch* patch = nullptr;
  std::int32_t patchCount = 0;

  Gxu(const std::uint32_t* words, std::size_t count) : rom(words), romSize(count) {}

  // Runs function fn on n argument words; false (and out empty) for a number
  // the coprocessor does not serve.
  bool call(std::int32_t fn, const std::uint32_t* args, std::int32_t n, Out& out);

  void push();
  void pop();
  // result = a then b.
  static void mul(const float* a, const float* b, float* result);
  void rot(std::uint32_t angle, int i, int j, std::int32_t sign);
  void xform(float x, float y, float z, float* result) const;
  void inverse();
  float bget(std::int64_t index) const;
  void bset(std::int64_t index, float value);
  // The data-ROM word k, through the patch list.
  std::uint32_t word(std::uint32_t k) const;

  // Queries.
  void matrixAngles(bool xReference, Out& out);
  float sphereVisible(float x, float y, float z, float r);
  void viewParameters(float focal, float second);
  void rayTest(std::uint32_t list, const float* p, const float* d, Out& out) const;
  float curve(std::uint32_t a, float t) const;
  void pathTable(std::uint32_t key, float t, Out& out) const;

  // Arithmetic kernels.
  struct Tables {
    std::array<float, 129> S;  // sine of whole steps of 128 units, S[128] = CF[0]
    std::array<float, 128> SF;  // sine of the first 128 units
    std::array<float, 128> CF;  // cosine of the first 128 units
  };
  static const Tables& tables();
  static float frcp(float x);
  static float frsq(float x);
  static float rcp_refined(float x);
  static float rsq_6a0(float x);
  static float sqrt_1d9(float x);
  static void normalize_75b(const float* v, float* out);
  static float distance_12d(const float* p);
  static float div_1cd(float a, float b);
  static float div_1cd_ma0(float a, float b);
  static float rcp3_342(float x);
  static float sin_series(float x, bool cos);
  static void sincos_21d(std::uint32_t angle, float& s, float& c);
  static float atan2_31a(float a, float b, float last, bool lastOk, bool& ok);
  static void angles_713(float x, float y, float z, float last, bool lastOk,
                         std::int32_t& heading, bool& ok, std::int32_t& pitch);
  // Radians to angle units: the low 32 bits of trunc(theta * 10430.06).
  static std::int32_t units(float theta);

 private:
  using Routine = void (Gxu::*)(const std::uint32_t* raw, const float* a, Out& out);
  static constexpr std::int32_t kFirstFn = 5;
  static constexpr std::int32_t kLastFn = 137;
  // Indexed by fn - kFirstFn; null where the coprocessor has no routine.
  static const std::array<Routine, kLastFn - kFirstFn + 1> kDispatch;

  // angles_713 with the horizontal length g it gets back through the heading.
  static void angles(float x, float y, float z, float last, bool lastOk, std::int32_t& heading,
                     bool& ok, std::int32_t& pitch, float& g);
  // Heading (marked when there is none) and pitch of (x, y, z).
  void putAngles(float x, float y, float z, Out& out) const;
  void loadSlot(std::int64_t s);
  void identity();

  void fn5(const std::uint32_t*, const float*, Out&);
  void fn6(const std::uint32_t*, const float*, Out&);
  void fn7(const std::uint32_t*, const float*, Out&);
  void fn8(const std::uint32_t*, const float*, Out&);
  void fn9(const std::uint32_t*, const float*, Out&);
  void fn10(const std::uint32_t*, const float*, Out&);
  void fn12(const std::uint32_t*, const float*, Out&);
  void fn15(const std::uint32_t*, const float*, Out&);
  void fn16(const std::uint32_t*, const float*, Out&);
  void fn17(const std::uint32_t*, const float*, Out&);
  void fn18(const std::uint32_t*, const float*, Out&);
  void fn19(const std::uint32_t*, const float*, Out&);
  void fn20(const std::uint32_t*, const float*, Out&);
  void fn21(const std::uint32_t*, const float*, Out&);
  void fn22(const std::uint32_t*, const float*, Out&);
  void fn25(const std::uint32_t*, const float*, Out&);
  void fn26(const std::uint32_t*, const float*, Out&);
  void fn27(const std::uint32_t*, const float*, Out&);
  void fn28(const std::uint32_t*, const float*, Out&);
  void fn29(const std::uint32_t*, const float*, Out&);
  void fn30(const std::uint32_t*, const float*, Out&);
  void fn31(const std::uint32_t*, const float*, Out&);
  void fn32(const std::uint32_t*, const float*, Out&);
  void fn33(const std::uint32_t*, const float*, Out&);
  void fn45(const std::uint32_t*, const float*, Out&);
  void fn82(const std::uint32_t*, const float*, Out&);
  void fn98(const std::uint32_t*, const float*, Out&);
  void fn110(const std::uint32_t*, const float*, Out&);
  void fn111(const std::uint32_t*, const float*, Out&);
  void fn113(const std::uint32_t*, const float*, Out&);
  void fn115(const std::uint32_t*, const float*, Out&);
  void fn116(const std::uint32_t*, const float*, Out&);
  void fn117(const std::uint32_t*, const float*, Out&);
  void fn118(const std::uint32_t*, const float*, Out&);
  void fn119(const std::uint32_t*, const float*, Out&);
  void fn122(const std::uint32_t*, const float*, Out&);
  void fn123(const std::uint32_t*, const float*, Out&);
  void fn125(const std::uint32_t*, const float*, Out&);
  void fn127(const std::uint32_t*, const float*, Out&);
  void fn131(const std::uint32_t*, const float*, Out&);
  void fn132(const std::uint32_t*, const float*, Out&);
  void fn134(const std::uint32_t*, const float*, Out&);
  void fn135(const std::uint32_t*, const float*, Out&);
  void fn136(const std::uint32_t*, const float*, Out&);
  void fn137(const std::uint32_t*, const float*, Out&);
};

}  // namespace vesk::port
