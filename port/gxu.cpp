// The coprocessor object: its matrix stack and stored slots, the call
// protocol and the routine of each function number.
#include "port/gxu.h"

#include <algorithm>
#include <cstring>

namespace vesk::port {

// Answers numbered calls that work on a current 3 by 4 matrix, three rows of rotation and one of
// translation. call copies the argument words, finds the routine in kDispatch and lets it write
// its results to Out. One bank of floats holds both the matrix stack and the stored slots. The
// pair last and lastOk carries a value from one call to the next, and the angle functions read it,
// so the order of calls can change a result or its validity.
void Gxu::Out::putf(float value, bool valid) {
  puti(std::bit_cast<std::int32_t>(value), valid);
}

// A full result drops further words silently. The validity bit is set before the count moves on,
// so it matches the word's index: a bad third word sets bit 2, value 4.
void Gxu::Out::puti(std::int32_t value, bool valid) {
  if (count >= static_cast<std::int32_t>(words.size())) return;
  if (!valid) invalid |= 1u << count;
  words[count++] = static_cast<std::uint32_t>(value);
}

// Patches win over the ROM, the first match counts, and a key past the end of the ROM reads as 0.
std::uint32_t Gxu::word(std::uint32_t k) const {
  for (std::int32_t i = 0; i < patchCount; ++i)
    if (patch[i].key == k) return patch[i].value;
  return k < romSize ? rom[k] : 0;
}

// Reads outside the bank give 0 and bset ignores such writes, so a wild slot number cannot touch
// other memory.
float Gxu::bget(std::int64_t index) const {
  return index >= 0 && index < static_cast<std::int64_t>(bank.size()) ? bank[index] : 0.0f;
}

void Gxu::bset(std::int64_t index, float value) {
  if (index >= 0 && index < static_cast<std::int64_t>(bank.size())) bank[index] = value;
}

// The depth rises even when the stack is full and nothing is saved. That keeps pushes and pops
// paired: the pop matching an unsaved push only lowers the depth and leaves the matrix alone.
void Gxu::push() {
  if (depth <= kStackLevels - 1) {
    for (int k = 0; k < 12; ++k) bset(top + k, m[k]);
    top += 12;
  }
  depth += 1;
  last = last * m[0];
}

void Gxu::pop() {
  if (depth <= 0) return;
  const std::int32_t before = depth;
  depth -= 1;
  // Uses the depth from before the decrement, the mirror of the test in push. At kStackLevels + 1
  // nothing was saved, so nothing is read back.
  if (before <= kStackLevels) {
    top -= 12;
    for (int k = 0; k < 12; ++k) m[k] = bget(top + k);
  }
}

// Points are row vectors, so the product applies a first and then b. The result is built in r
// because callers pass the current matrix as both input and output. Keep the brackets: a different
// order of float additions can change the last bits.
void Gxu::mul(const float* a, const float* b, float* result) {
  float r[12];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[3 * i + j] = (a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j]) + a[3 * i + 2] * b[6 + j];
  for (int j = 0; j < 3; ++j)
    r[9 + j] = ((a[9] * b[j] + a[10] * b[3 + j]) + a[11] * b[6 + j]) + b[9 + j];
  std::memcpy(result, r, sizeof r);
}

void Gxu::xform(float x, float y, float z, float* result) const {
  for (int j = 0; j < 3; ++j) result[j] = ((x * m[j] + y * m[3 + j]) + z * m[6 + j]) + m[9 + j];
}

// Mixes rows i and j, which puts the rotation before what the matrix already does. Both old values
// are read before either is written. With sine 1, cosine 0 and a positive sign, row i becomes
// minus row j and row j becomes the old row i.
void Gxu::rot(std::uint32_t angle, int i, int j, std::int32_t sign) {
  float S, C;
  sincos_21d(angle, S, C);
  for (int k = 0; k < 3; ++k) {
    const float ri = m[3 * i + k], rj = m[3 * j + k];
    if (sign > 0) {
      m[3 * i + k] = C * ri - S * rj;
      m[3 * j + k] = C * rj + S * ri;
    } else {
      m[3 * i + k] = C * ri + S * rj;
      m[3 * j + k] = C * rj - S * ri;
    }
  }
  last = C;
  lastOk = true;
}

// Inverts by cofactors over the determinant, then carries the translation through. It works from a
// copy since every element is overwritten. The matrix must be invertible.
void Gxu::inverse() {
  const std::array<float, 12> o = m;
  const float C0 = o[8] * o[4] - o[7] * o[5];
  const float C1 = o[7] * o[2] - o[8] * o[1];
  const float C2 = o[5] * o[1] - o[4] * o[2];
  const float D = (o[0] * C0 + C1 * o[3]) + C2 * o[6];
  const float r = 1.0f / D;
  // Two Newton steps sharpen the reciprocal: if D times r is off from 1 by d, the first step
  // leaves about d squared and the second d to the fourth.
  const float e = D * r;
  const float t = 2.0f - e;
  const float k = (t * r) * (2.0f - e * t);
  const float a = o[7] * o[11] - o[8] * o[10];
  const float b = o[4] * o[11] - o[10] * o[5];
  const float c = o[11] * o[1] - o[10] * o[2];
  m[0] = C0 * k;
  m[1] = C1 * k;
  m[2] = C2 * k;
  m[3] = (o[6] * o[5] - o[8] * o[3]) * k;
  m[4] = (o[8] * o[0] - o[6] * o[2]) * k;
  m[5] = (o[2] * o[3] - o[5] * o[0]) * k;
  m[6] = (o[3] * o[7] - o[6] * o[4]) * k;
  m[7] = (o[6] * o[1] - o[7] * o[0]) * k;
  m[8] = (o[4] * o[0] - o[1] * o[3]) * k;
  m[9] = ((b * o[6] - a * o[3]) - C0 * o[9]) * k;
  m[10] = ((o[0] * a - o[6] * c) - C1 * o[9]) * k;
  m[11] = ((c * o[3] - o[0] * b) - C2 * o[9]) * k;
  last = o[4] * o[0] - o[1] * o[3];
  lastOk = true;
}

void Gxu::identity() { m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}; }

// Slot 1 takes floats 12 to 23 past the slot base; elements outside the bank load as 0.
void Gxu::loadSlot(std::int64_t s) {
  for (int k = 0; k < 12; ++k) m[k] = bget(kSlotBase + 12 * s + k);
}

// Only the copy is filled up with zeros and cut at 16 words. Routines that read raw use the
// caller's array, so the caller must supply the words they need. A number with no routine returns
// false with an empty result and leaves the matrix and stack untouched.
bool Gxu::call(std::int32_t fn, const std::uint32_t* args, std::int32_t n, Out& out) {
  std::uint32_t words[16] = {};
  if (n > 0) std::copy_n(args, std::min(n, 16), words);
  float a[16];
  std::memcpy(a, words, sizeof a);
  out = Out{};
  if (fn < kFirstFn || fn > kLastFn) return false;
  const Routine routine = kDispatch[fn - kFirstFn];
  if (!routine) return false;
  (this->*routine)(args, a, out);
  return true;
}

// Functions that take integer or angle words read them from the caller's
// array (raw); floats come from the copied words (a).

void Gxu::fn5(const std::uint32_t*, const float*, Out&) { push(); }

void Gxu::fn6(const std::uint32_t*, const float*, Out&) { pop(); }

void Gxu::fn7(const std::uint32_t*, const float* a, Out&) { std::copy_n(a, 12, m.begin()); }

// Empties the stack but keeps the current matrix.
void Gxu::fn8(const std::uint32_t*, const float*, Out&) {
  depth = 0;
  top = kStackBase;
}

// Puts the argument matrix in front of the current one, so it acts on points first.
void Gxu::fn9(const std::uint32_t*, const float* a, Out&) {
  mul(a, m.data(), m.data());
  lastOk = false;
}

// The carried value goes into the arctangent, and ok tells whether the result could be relied on;
// it becomes the word's validity bit.
void Gxu::fn10(const std::uint32_t*, const float* a, Out& out) {
  bool ok;
  const float theta = atan2_31a(a[1], a[0], last, lastOk, ok);
  out.puti(units(theta), ok);
}

void Gxu::fn12(const std::uint32_t*, const float* a, Out& out) {
  float v[3];
  normalize_75b(a, v);
  for (float x : v) out.putf(x);
  lastOk = false;
}

// Only the heading can be marked invalid. The carried value is read but not changed.
void Gxu::putAngles(float x, float y, float z, Out& out) const {
  std::int32_t heading, pitch;
  bool ok;
  angles_713(x, y, z, last, lastOk, heading, ok, pitch);
  out.puti(heading, ok);
  out.puti(pitch);
}

void Gxu::fn15(const std::uint32_t*, const float* a, Out& out) { putAngles(a[0], a[1], a[2], out); }

void Gxu::fn16(const std::uint32_t*, const float*, Out&) { identity(); }

void Gxu::fn17(const std::uint32_t*, const float*, Out& out) {
  for (float x : m) out.putf(x);
}

// Moves along the matrix's own axes: the offset goes through the rotation before it is added to
// the translation.
void Gxu::fn18(const std::uint32_t*, const float* a, Out&) {
  for (int j = 0; j < 3; ++j) m[9 + j] = ((a[0] * m[j] + a[1] * m[3 + j]) + a[2] * m[6 + j]) + m[9 + j];
  last = a[2];
  lastOk = true;
}

// Scales each row by its own factor and leaves the translation alone.
void Gxu::fn19(const std::uint32_t*, const float* a, Out&) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[3 * i + j] = m[3 * i + j] * a[i];
  last = a[2];
  lastOk = true;
}

// This and the next two turn about x, y and z. The y pair is given as rows 0 and 2, against the
// cyclic order, hence its minus sign.
void Gxu::fn20(const std::uint32_t* raw, const float*, Out&) { rot(raw[0], 1, 2, +1); }

void Gxu::fn21(const std::uint32_t* raw, const float*, Out&) { rot(raw[0], 0, 2, -1); }

void Gxu::fn22(const std::uint32_t* raw, const float*, Out&) { rot(raw[0], 0, 1, +1); }

void Gxu::fn25(const std::uint32_t*, const float*, Out& out) { out.puti(depth); }

void Gxu::fn26(const std::uint32_t*, const float* a, Out& out) {
  float p[3];
  xform(a[0], a[1], a[2], p);
  for (float x : p) out.putf(x);
  last = a[2];
  lastOk = true;
}

// Returns the sine while the cosine is written straight into the carried value.
void Gxu::fn27(const std::uint32_t* raw, const float*, Out& out) {
  float S;
  sincos_21d(raw[0], S, last);
  lastOk = true;
  out.putf(S);
}

void Gxu::fn28(const std::uint32_t* raw, const float*, Out& out) {
  float S;
  sincos_21d(raw[0], S, last);
  lastOk = true;
  out.putf(last);
}

void Gxu::fn29(const std::uint32_t* raw, const float* a, Out& out) {
  float S, C;
  sincos_21d(raw[0], S, C);
  out.putf(S * a[1]);
  last = a[1];
  lastOk = true;
}

void Gxu::fn30(const std::uint32_t* raw, const float* a, Out& out) {
  float S, C;
  sincos_21d(raw[0], S, C);
  const float v = C * a[1];
  out.putf(v);
  last = v;
  lastOk = true;
}

void Gxu::fn31(const std::uint32_t*, const float* a, Out& out) {
  out.putf(distance_12d(a));
  lastOk = false;
}

void Gxu::fn32(const std::uint32_t*, const float*, Out& out) {
  for (int k = 9; k < 12; ++k) out.putf(m[k]);
}

// Starts a fresh matrix on top of the stack; function 6 brings the old one back.
void Gxu::fn33(const std::uint32_t*, const float*, Out&) {
  push();
  identity();
}

void Gxu::fn45(const std::uint32_t*, const float* a, Out& out) {
  out.putf(sqrt_1d9(a[0]));
  lastOk = false;
}

void Gxu::fn82(const std::uint32_t*, const float* a, Out& out) {
  std::int32_t heading, pitch;
  bool ok;
  float g;
  angles(a[0], a[1], a[2], last, lastOk, heading, ok, pitch, g);
  float S2, C2;
  sincos_21d(static_cast<std::uint32_t>(pitch), S2, C2);
  // Picks the divisor that is not close to zero. Pitch 0x1000 plus 0x2000 is 0x3000, bit 0x4000
  // clear, so g is divided by the cosine; pitch 0x4000 gives 0x6000, bit set, so the height is
  // divided by the sine. The unsigned sum lets a negative pitch wrap correctly.
  const bool alongG = ((static_cast<std::uint32_t>(pitch) + 0x2000) & 0x4000) == 0;
  const float length = alongG ? div_1cd(g, C2) : div_1cd(a[1], S2);
  out.puti(heading, ok);
  out.puti(pitch);
  out.putf(length);
  lastOk = false;
}

void Gxu::fn98(const std::uint32_t* raw, const float* a, Out& out) {
  rayTest(raw[0], a + 1, a + 4, out);
  lastOk = false;
}

void Gxu::fn110(const std::uint32_t* raw, const float* a, Out& out) {
  pathTable(raw[0], a[1], out);
  lastOk = false;
}

void Gxu::fn111(const std::uint32_t*, const float*, Out& out) { matrixAngles(false, out); }

void Gxu::fn113(const std::uint32_t*, const float*, Out& out) { matrixAngles(true, out); }

namespace {
// Signed, then widened to 64 bits, so that 12 times the slot number cannot overflow.
std::int64_t slotOf(const std::uint32_t* raw) { return static_cast<std::int32_t>(raw[0]); }
}  // namespace

void Gxu::fn115(const std::uint32_t* raw, const float*, Out&) {
  loadSlot(slotOf(raw));
  // Carries the bits of the slot number, not its value: slot 1 becomes the smallest denormal
  // float.
  last = std::bit_cast<float>(raw[0]);
  lastOk = true;
}

// Saves the current matrix before loading the slot, so each call needs a later pop.
void Gxu::fn116(const std::uint32_t* raw, const float* a, Out& out) {
  push();
  fn115(raw, a, out);
}

void Gxu::fn117(const std::uint32_t* raw, const float*, Out&) {
  for (int k = 0; k < 12; ++k) bset(kSlotBase + 12 * slotOf(raw) + k, m[k]);
  last = std::bit_cast<float>(raw[0]);
  lastOk = true;
}

// Applies the slot before the current matrix; function 119 applies it after.
void Gxu::fn118(const std::uint32_t* raw, const float*, Out&) {
  float slot[12];
  for (int k = 0; k < 12; ++k) slot[k] = bget(kSlotBase + 12 * slotOf(raw) + k);
  mul(slot, m.data(), m.data());
  last = slot[9];
  lastOk = true;
}

void Gxu::fn119(const std::uint32_t* raw, const float*, Out&) {
  float slot[12];
  for (int k = 0; k < 12; ++k) slot[k] = bget(kSlotBase + 12 * slotOf(raw) + k);
  // Taken before the product overwrites the matrix.
  last = m[9];
  lastOk = true;
  mul(m.data(), slot, m.data());
}

void Gxu::fn122(const std::uint32_t*, const float*, Out&) { inverse(); }

void Gxu::fn123(const std::uint32_t*, const float* a, Out& out) {
  out.putf(sphereVisible(a[0], a[1], a[2], a[3]));
}

void Gxu::fn125(const std::uint32_t*, const float* a, Out&) { viewParameters(a[0], a[1]); }

// Loads a matrix as function 7 does, but saves the old one first and marks the carried value
// unknown.
void Gxu::fn127(const std::uint32_t*, const float* a, Out&) {
  push();
  std::copy_n(a, 12, m.begin());
  lastOk = false;
}

void Gxu::fn131(const std::uint32_t*, const float* a, Out& out) {
  putAngles(a[1], a[2], a[0], out);
}

// Hands its own length to the angle routine as a valid carried value, so unlike functions 15 and
// 131 its heading does not depend on the call before.
void Gxu::fn132(const std::uint32_t*, const float* a, Out& out) {
  const float length = sqrt_1d9((a[0] * a[0] + a[1] * a[1]) + a[2] * a[2]);
  std::int32_t heading, pitch;
  bool ok;
  angles_713(a[1], a[2], a[0], length, true, heading, ok, pitch);
  out.puti(heading, ok);
  out.puti(pitch);
  out.putf(length);
  lastOk = false;
}

// Same as functions 22, 21 and 20 in turn with the three angles. Rotations do not commute, so the
// order must stay.
void Gxu::fn134(const std::uint32_t* raw, const float*, Out&) {
  rot(raw[0], 0, 1, +1);
  rot(raw[1], 0, 2, -1);
  rot(raw[2], 1, 2, +1);
}

// Replaces the rotation only; function 136 replaces the translation only.
void Gxu::fn135(const std::uint32_t*, const float* a, Out&) { std::copy_n(a, 9, m.begin()); }

void Gxu::fn136(const std::uint32_t*, const float* a, Out&) { std::copy_n(a, 3, m.begin() + 9); }

void Gxu::fn137(const std::uint32_t*, const float* a, Out& out) {
  const float dot = (a[0] * a[3] + a[1] * a[4]) + a[2] * a[5];
  const float ra = rsq_6a0((a[0] * a[0] + a[1] * a[1]) + a[2] * a[2]);
  const float rb = rsq_6a0((a[3] * a[3] + a[4] * a[4]) + a[5] * a[5]);
  out.putf((ra * dot) * rb);
  last = ra;
  lastOk = true;
}

// Filled at compile time, so it is ready before any static initialiser runs. Numbers not listed
// keep a null entry, which call turns into false. A new function needs a row here, and a number
// outside the range from kFirstFn to kLastFn fails to compile.
constinit const std::array<Gxu::Routine, Gxu::kLastFn - Gxu::kFirstFn + 1> Gxu::kDispatch = [] {
  std::array<Routine, kLastFn - kFirstFn + 1> t{};
  const struct {
    std::int32_t fn;
    Routine routine;
  } served[] = {
      {5, &Gxu::fn5},     {6, &Gxu::fn6},     {7, &Gxu::fn7},     {8, &Gxu::fn8},
      {9, &Gxu::fn9},     {10, &Gxu::fn10},   {12, &Gxu::fn12},   {15, &Gxu::fn15},
      {16, &Gxu::fn16},   {17, &Gxu::fn17},   {18, &Gxu::fn18},   {19, &Gxu::fn19},
      {20, &Gxu::fn20},   {21, &Gxu::fn21},   {22, &Gxu::fn22},   {25, &Gxu::fn25},
      {26, &Gxu::fn26},   {27, &Gxu::fn27},   {28, &Gxu::fn28},   {29, &Gxu::fn29},
      {30, &Gxu::fn30},   {31, &Gxu::fn31},   {32, &Gxu::fn32},   {33, &Gxu::fn33},
      {45, &Gxu::fn45},   {82, &Gxu::fn82},   {98, &Gxu::fn98},   {110, &Gxu::fn110},
      {111, &Gxu::fn111}, {113, &Gxu::fn113}, {115, &Gxu::fn115}, {116, &Gxu::fn116},
      {117, &Gxu::fn117}, {118, &Gxu::fn118}, {119, &Gxu::fn119}, {122, &Gxu::fn122},
      {123, &Gxu::fn123}, {125, &Gxu::fn125}, {127, &Gxu::fn127}, {131, &Gxu::fn131},
      {132, &Gxu::fn132}, {134, &Gxu::fn134}, {135, &Gxu::fn135}, {136, &Gxu::fn136},
      {137, &Gxu::fn137},
  };
  for (const auto& e : served) t[e.fn - kFirstFn] = e.routine;
  return t;
}();

}  // namespace vesk::port
