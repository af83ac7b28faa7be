// The common part draw hook of the bodies: run for every part of a body that
// carries it, it turns heads and eyes, applies the body's stored angles,
// captures the matrices the skins are stretched between, marks the part whose
// place the game records, and draws the part: its own model, or for some body
// types and motions animated, flashing or swapped models, a dropped magazine
// and flying pieces.
#include <algorithm>
#include <bit>

#include "game/runtime/runtime.h"
#include "util/restore.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;
using I = std::int32_t;
using port::A;

constexpr U kFlatHeader = 0x802400;
constexpr U kGlowHeader = 0x8F0400;     // the Magician's glow
constexpr U kMagicianGlow = 0x51E9A0;   // byte: the glow is on (his descent until his death)
constexpr U kMagazineDrop = 0x9CCD0, kMagazineBytes = 968;
constexpr U kPieceMark = 1819;
constexpr I kPrologue = 5, kEnding = 6;
// Both bits share byte +964 with the flash state in bit 0, which hangedmanPartDraw and
// magicianPartDraw rewrite under a mask that keeps the other seven bits.
constexpr std::uint8_t kSkin = 0x10, kEyeBeam = 0x80;  // body +964
constexpr I kHeroine = 34, kVardell = 2;

// The heroine's action motions: her hand holds a gun, her head looks ahead.
constexpr std::pair<I, I> kActionMotions[] = {{188, 191}, {193, 197}, {199, 199}, {211, 211}, {339, 342},
                                              {346, 347}, {350, 354}, {368, 369}, {371, 372}, {375, 379},
                                              {382, 384}, {400, 400}, {459, 466}, {666, 672}};
// Both ends of a range count, and the gaps matter: 197 and 199 match, 198 does not.
bool actionMotion(I m) {
  return std::any_of(std::begin(kActionMotions), std::end(kActionMotions),
                     [m](const auto& r) { return m >= r.first && m <= r.second; });
}

// The windows of motion 463 in which a hand holds a piece: first frame, last
// frame, the frame the pieces fly and what the frame adds to the model.
struct PieceWindow {
  I first, last, launch, add;
};
// The added value brings each window back to the same nine models: 46 + 29, 78 - 3 and 109 - 34
// all give 75, and the last frames 54, 86 and 117 all give 83. Motions 462 and 466 reach the same
// run by adding 74 to frames 1 to 9. The launch is the second frame of a window.
constexpr PieceWindow kPieceWindows463[] = {{46, 54, 47, 29}, {78, 86, 79, -3}, {109, 117, 110, -34}};

// The Magician's part classes with their animated models.
constexpr std::pair<I, U> kMagicianModels[] = {{3, 7210}, {4, 7285}, {11, 7239}, {12, 7175}};

bool between(I v, I lo, I hi) { return v >= lo && v <= hi; }

}  // namespace

// Applies the three angles stored at the address in the order z, y, x; rotations do not commute,
// so another order gives another pose. Only z is negated, and a zero angle is skipped. On the host
// path each turn is repeated on the mirror matrix so that the two stay in step.
void Runtime::partRotate(U at) {
  const bool host = pc_path();
  const U x = mem.u32(at), y = mem.u32(at + 4), z = mem.u32(at + 8);
  if (z != 0) {
    gx(22, {0u - z});
    if (host) pmx_rotate_z(0u - z);
  }
  if (y != 0) {
    gx(21, {y});
    if (host) pmx_rotate_y(y);
  }
  if (x != 0) {
    gx(20, {x});
    if (host) pmx_rotate_x(x);
  }
}

// Writes twelve words, 48 bytes, at the given body offset. The offsets the hook passes lie at
// least 48 bytes apart (340, 388, 436, then 532, 580, 628, 676), so a longer capture would run
// into its neighbour.
void Runtime::partCapture(U b, U offset) {
  const U to = b + offset;
  const port::Gxu::Out m = gx(17);
  for (U k = 0; k < 12; ++k) mem.set32(to + 4 * k, m.words[k]);
  if (!pc_path()) return;
  // The host mirror keeps its rotation rows the other way round; the hand
  // matrices are read back in the coprocessor's order.
  const auto& h = pm_cur().m;
  // Just the two captures at 580 and 532 take their rotation from the host matrix, transposed:
  // h[1] lands in word 3 and h[3] in word 1. The other captures keep the rotation words stored
  // above.
  if (offset == 580 || offset == 532)
    for (U r = 0; r < 3; ++r)
      for (U c = 0; c < 3; ++c) mem.setf32(to + 4 * (3 * c + r), h[3 * r + c]);
  // Words 9 to 11, the translation, are replaced by the host's for every offset and need no
  // transposing.
  for (U k = 9; k < 12; ++k) mem.setf32(to + 4 * k, h[k]);
}

void Runtime::body_part_draw_hook(U p) {
  part = p;
  util::Restore saved{partId};
  const U roleWord = mem.u32(p + 56);
  partId = static_cast<std::int16_t>(roleWord & 0xFFFF);
  const U b = mem.u32(A::kBodyOwner);
  const I type = mem.s16(b + 204);
  // The part's class is a signed byte in a table of 8-byte rows, 248 bytes or 31 rows a body type.
  // Type 2 with role 1 reads offset 3 + 496 + 8 = 507. The full role word indexes the table, while
  // partId keeps just its low 16 bits.
  const I k = mem.s8(A::kPartTable + 3 + static_cast<U>(type) * 248 + roleWord * 8);

  const std::uint8_t flags = mem.u8(b + 964);
  switch (k) {
    // The eye beam bit wins over the target beam bit, and easing runs when neither is set.
    // Whichever was chosen, the angles at +288 are applied next, and the capture comes last so
    // that it includes the turn.
    case 1:
      if (flags & kEyeBeam)
        body_hook_eye_beam(b);
      else if (mem.u8(b + 965) & 0x01)
        body_hook_target_beam(b);
      else
        body_hook_angle_ease(b);
      partRotate(b + 288);
      partCapture(b, 340);
      break;
    case 2:
    case 3: partRotate(b + 300); break;
    case 6: partCapture(b, 580); break;
    case 7: partCapture(b, 532); break;
    case 8:
      partRotate(b + 312);
      if (flags & kSkin) partCapture(b, 388);
      break;
    case 9:
      if (flags & kSkin) partCapture(b, 436);
      break;
    case 10:
      if (type == kHeroine) partCapture(b, 676);
      break;
    case 11:
      if (type == kHeroine) partCapture(b, 628);
      break;
    default: break;
  }
  // This has to come before the dispatch below, whose branches return early. The mark is only set
  // here, not cleared for parts that do not match.
  if (k == mem.s32(A::kReferenceRoles + 4 * static_cast<U>(type))) mem.set16(A::kReferencePart, 1);

  if (type == 50 || type == 69) return hangedmanPartDraw(p, b, type, roleWord);
  // The special and typed hooks return true once they have drawn the part; false hands it on to
  // the next candidate and at last to the plain draw. The variant is the type less 2, so types 34,
  // 30 and 26 arrive as 32, 28 and 24.
  if ((type == kHeroine || type == 30 || (type == 26 && chars_on())) && body_hook_special(p, b, type - 2, k)) return;
  if (typedPartDraw(p, b, type, k, roleWord)) return;
  if (type == 76) return magicianPartDraw(p, k);
  if (type == kVardell || type == 13 || type == 14 || type == 15) return playerPartDraw(p, b, type, k);
  geo_draw_model(mem.u32(p));
}

void Runtime::hangedmanPartDraw(U p, U b, I type, U roleWord) {
  const U owner = mem.u32(p + 64);
  const U model = mem.u32(p);
  // Only role 1 steps the owner's flash counter, so it moves once for the body and not once for
  // each part. The same part also draws an extra model picked by the value at +80 and leaves its
  // number in the owner's +84.
  if (roleWord == 1) {
    flashCountDown(owner + 756);
    const U extra = (type == 50 ? 5121u : 6495u) + static_cast<U>(mem.s32(b + 80) % 100);
    mem.set32(owner + 84, extra);
    geo_draw_model(extra);
  }
  // An odd count draws flat, so a running counter alternates: after the countdown 3 is flat, 2
  // plain, 1 flat, and 0 stays plain.
  const bool flat = (mem.u32(owner + 756) & 1) != 0;
  if (flat)
    geo_draw_header(model, kFlatHeader);
  else
    geo_draw_model(model);
  mem.set8(owner + 964, static_cast<std::uint8_t>((mem.u8(owner + 964) & ~1u) | (flat ? 1u : 0u)));
}

// The count is signed and stops at zero: 2 becomes 1, while 1, 0 and negative values all become 0.
void Runtime::flashCountDown(U at) {
  const I c = mem.s32(at);
  mem.set32(at, c >= 2 ? static_cast<U>(c - 1) : 0u);
}

// Returns true when the part is fully drawn. Types 55 and 64 draw their own model and an extra
// one; the other types listed replace the model. False means nothing was drawn, so the caller must
// go on.
bool Runtime::typedPartDraw(U p, U b, I type, I k, U roleWord) {
  const I counter = mem.s32(A::kSpriteFrame);
  const I motion = mem.s16(b + 208);
  const I frame = mem.s16(b + 244);
  const U model = mem.u32(p);
  const auto draw = [this](I m) { geo_draw_model(static_cast<U>(m)); };
  switch (type) {
    case 48:
      if (k != 9 || !(mem.u8(b + 91) & 0x10)) return false;
      draw(5871);
      return true;
    case 55: {
      if (roleWord != 1) return false;
      const I m = mem.s32(b + 80) % 100;
      geo_draw_model(model);
      draw(1997 + m);
      mem.set32(mem.u32(p + 64) + 84, static_cast<U>(5121 + m));
      return true;
    }
    case 59:
      if (k != 2) return false;
      draw(5656 + counter % 50);
      return true;
    case 60:
      if (k != 1 || motion != 298) return false;
      // Each of the 15 models is held for three frames: frame 44 gives 6994 + 14 = 7008, and frame
      // 45 starts again at 6994.
      draw(6994 + (frame / 3) % 15);
      return true;
    case 64:
      if (k != 1) return false;
      geo_draw_model(model);
      draw(6894 + counter % 49);
      return true;
    case 70:
    case 92:
      if (k != 2) return false;
      draw(6293 + counter % 50);
      return true;
    case 78:
      if (k != 1 || (motion != 296 && motion != 298)) return false;
      draw(7407 + (frame / 3) % 15);
      return true;
    case 84:
      if (roleWord != 5 || mem.u8(p + 120) != 0) return false;
      draw(6001 + counter % 15);
      return true;
    case 88:
    case 93:
      if (k != 2) return false;
      draw(6742 + counter % 50);
      return true;
    default: return false;
  }
}

void Runtime::magicianPartDraw(U p, I k) {
  const U owner = mem.u32(p + 64);
  const U model = mem.u32(p);
  const bool prologue = mem.u8(A::kChapter) == kPrologue;
  // Evaluated afresh at each use, because the class 8 branch lowers the owner's counter between
  // the countdown below and the final draw. The prologue suppresses the flash, yet the counters
  // keep running.
  const auto flash = [&] {
    return !prologue &&
           ((mem.u8(owner + 89) & 1) != 0 || (mem.u32(owner + 756) & 1) != 0 || (mem.u32(p + 172) & 1) != 0);
  };
  // Each part has its own counter at +172, lowered before it is tested: a stored 2 flashes on this
  // draw, a stored 3 on the next. The counter at the owner's +756 is shared and is lowered by
  // class 8 alone.
  flashCountDown(p + 172);
  const auto* animated = std::find_if(std::begin(kMagicianModels), std::end(kMagicianModels),
                                      [k](const auto& r) { return r.first == k; });
  const bool glowing = animated != std::end(kMagicianModels);
  if (glowing) {
    // Each of the 25 models lasts two counts. For class 3, counter 49 gives 7210 + 24 = 7234 and
    // counter 50 returns to 7210.
    const U extra = animated->second + static_cast<U>((mem.s32(A::kSpriteFrame) / 2) % 25);
    if (flash())
      geo_draw_header(extra, kFlatHeader);
    else
      geo_draw_model(extra);
  } else if (k == 8) {
    flashCountDown(owner + 756);
    mem.set8(owner + 964, static_cast<std::uint8_t>((mem.u8(owner + 964) & ~1u) | (flash() ? 1u : 0u)));
  }
  // The flash takes precedence over the glow, which applies only to the classes that have an
  // animated model.
  if (flash()) return geo_draw_header(model, kFlatHeader);
  if (glowing && mem.u8(kMagicianGlow) != 0 && mem.u8(A::kChapter) == 3) return geo_draw_header(model, kGlowHeader);
  geo_draw_model(model);
}

void Runtime::playerPartDraw(U p, U b, I type, I k) {
  const I motion = mem.s16(b + 208);
  const I frame = mem.s16(b + 244);
  const U model = mem.u32(p);
  const bool reload = motion == 194 || motion == 195;
  if (k == 8) {
    geo_draw_model(model);
    if (type != kVardell || motion == 360 || pcType(kVardell)) return;
    // The frame of Vardell's glasses, animated.
    const std::uint8_t slot = mem.u8(A::kChapter);
    if (slot == kPrologue || slot == kEnding) return geo_draw_model(281 + (mem.u32(A::kFrameCounter) / 2) % 50);
    // An odd value at +246 selects the second half of a 100-model cycle. With 3 there and frame
    // 20, t is 50 + 10 = 60 and the model is 241.
    const auto t = static_cast<std::int16_t>(mem.s16(b + 246) % 2 * 50 + frame / 2);
    return geo_draw_model(static_cast<U>(181 + static_cast<std::int16_t>(t % 100)));
  }
  if (k == 7) return geo_draw_model(reload && between(frame, 30, 99) ? 1814 : model);
  if (k != 6) return geo_draw_model(model);
  if (motion == 360) return geo_draw_model(875);
  if (reload) {
    // The test is for one exact frame, since each call creates another task; a range would drop a
    // magazine on every frame in it.
    if (frame == 2) magazineDrop();
    return geo_draw_model(691);
  }
  if ((motion == 368 || motion == 369) && between(frame, 77, 86)) return geo_draw_model(691);
  if ((motion == 188 && between(frame, 20, 40)) || (motion == 339 && between(frame, 1, 18)))
    return geo_draw_model(1819);
  if ((motion == 462 || motion == 466) && between(frame, 1, 9))
    return pieceStep(p, b, static_cast<U>(frame + 74), frame == 2);
  if (motion == 463)
    for (const PieceWindow& w : kPieceWindows463)
      if (between(frame, w.first, w.last)) return pieceStep(p, b, static_cast<U>(frame + w.add), frame == w.launch);
  geo_draw_model(model);
}

void Runtime::magazineDrop() {
  const U task = task_create(kMagazineDrop, kMagazineBytes);
  gx(5);
  gx(18, {fbits(-0.5f), fbits(-0.4f), 0});
  gx(20, {0u - 3072u});
  gx(21, {0x8000});
  const port::Gxu::Out at = gx(32);
  const port::Gxu::Out angles = gx(111);
  for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, at.words[k]);
  // The first two angle words are stored crosswise, word 0 at +48 and word 1 at +44. The velocity
  // below reads +44 back, so it follows word 1.
  mem.set32(task + 48, angles.words[0]);
  mem.set32(task + 44, angles.words[1]);
  mem.set32(task + 52, angles.words[2]);
  mem.set32(task + 80, 0);
  gx(6);
  const U a = mem.u32(task + 44);
  const float s = gx(27, {a}).f(0), c = gx(28, {a}).f(0);
  mem.setf32(task + 120, c * 2 * 0.01667f);
  mem.setf32(task + 124, s * 2 * 0.01667f);
}

void Runtime::pieceStep(U p, U b, U model, bool launch) {
  geo_matrix_position(kPieceMark, p + 92);
  gx(22, {0x4000});
  gx(20, {0u - 0x4000u});
  geo_draw_model(model);
  // The position passed on is the one at +92 of the part, so the geo_matrix_position call has to
  // come first. Bit 0x02 of body byte +967 suppresses the spawn but not the model in the hand.
  if (launch && !(mem.u8(b + 967) & 0x02)) caaat_piece_spawn(b, mem.u32(p + 92), mem.u32(p + 96), mem.u32(p + 100));
}

bool Runtime::body_hook_special(U p, U b, I variant, I k) {
  const I counter = mem.s32(A::kSpriteFrame);
  const I motion = mem.s16(b + 208);
  const auto draw = [this](U m) {
    geo_draw_model(m);
    return true;
  };
  // For type 30 this line settles every part: only role 5 with a zero byte at +120 is drawn here,
  // alternating 1367 and 1368. The draw stands last in the chain so that a failed test draws
  // nothing and returns false.
  if (variant == 28) return mem.u32(p + 56) == 5 && mem.u8(p + 120) == 0 && draw(1367 + static_cast<U>(counter % 2));
  if (k == 1 && variant != 24) {
    if (actionMotion(motion)) return draw(1567);
    if (motion == 386 || motion == 391 || motion == 392 || motion == 396 || motion == 401) return draw(1550);
    if (motion == 394) return draw(1552 + (mem.u32(A::kFrameCounter) / 2) % 15);
    if (motion == 399) {
      const I f = mem.s16(b + 244);
      if (between(f, 54, 68)) return draw(1552 + (mem.u32(b + 248) - 56) % 15);
      return draw(between(f, 10, 12) || between(f, 70, 95) ? 1550 : 1551);
    }
    // The blink: eyes shut three frames in ninety.
    return draw(mem.u8(A::kChapter) == kEnding || counter % 90 >= 3 ? 1551 : 1550);
  }
  if (k == 6 && actionMotion(motion)) {
    // In this one area, with chars_on, the gun hand is declined and falls through to the caller's
    // later draws.
    if (chars_on() && mem.u8(A::kChapter) == 0 && mem.u8(A::kArea) == 14) return false;
    return draw(1585);
  }
  return false;
}

}  // namespace vesk::game
