// Prop break-up: what a hit throws off a prop (flying, falling and bouncing
// pieces, a tumbling copy, shards, a bookshelf's books and debris with the
// broken shelf left behind) and its one-shot break and collapse animations. Every piece is a task that ends by its own frame counter; the
// random draws of each spawner are fixed in number and order, for replays
// and online play compare the generator frame by frame.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kBreakPiece = 0x403F0, kBouncePiece = 0x40520, kFallPiece = 0x42D90;
constexpr std::uint32_t kBreakAnim = 0x3FD80, kCollapseAnim = 0x3FF70;
constexpr std::uint32_t kBookFly = 0x40980, kShelfRemains = 0x42E70;
constexpr std::uint32_t kGlow = 1u << 26;
// A full turn is 65536 units, so 90 degrees times this comes to 16384, or 0x4000, the quarter turn
// that prop_bookshelf_collapse adds to its headings.
constexpr float kDegrees = 182.04445f;  // 16-bit angle units a degree

// The throw set-up of the pieces of prop_break_pieces: a lift, then the
// vertical speed bv + (r % nv) / 100 and the gravity bg - (r % ng) / 1000.
struct PieceThrow {
  float lift;
  // Both nv and ng are the right side of a remainder, so neither may be zero. With nv 40 and bv
  // 0.4 the upward speed falls between 0.40 and 0.79; with ng 20 and bg -0.02 the gravity falls
  // between -0.020 and -0.039.
  std::int32_t nv;
  float bv;
  std::int32_t ng;
  float bg;
  float scale;  // on the prop's
};

// The models of piece i of the props that prop_break_pieces knows: the
// middle piece, its two neighbours, the others.
struct PieceModels {
  // Of the six pieces, 3 takes `third`, 2 and 4 take `sides`, and 0, 1 and 5 take `others`.
  std::int32_t prop;
  std::uint32_t third, sides, others;
  PieceThrow t;
};
constexpr PieceModels kPieceModels[] = {
    {3, 2994, 2993, 2992, {3.0f, 40, 0.4f, 20, -0.02f, 1.0f}},
    {81, 4519, 4518, 4517, {3.0f, 40, 0.4f, 20, -0.02f, 1.0f}},
    {91, 5532, 5531, 5530, {6.0f, 50, 0.5f, 20, -0.02f, 1.0f}},
};
constexpr PieceThrow kThrow68{1.5f, 20, 0.2f, 30, -0.03f, 1.0f};
constexpr PieceThrow kThrow82{2.0f, 30, 0.3f, 20, -0.02f, 0.45f};
constexpr PieceThrow kThrow116{3.0f, 40, 0.6f, 20, -0.03f, 0.5f};

struct CollapseModel {
  std::int32_t prop;
  std::uint32_t model;
};
// Each model is the base of a run: prop_collapse_anim adds 1 to 49 to it, so the 49 models after a
// base must be that prop's frames in order.
constexpr CollapseModel kCollapseModels[] = {{109, 5571}, {110, 6237}, {111, 6661}, {112, 5775},
                                             {113, 6381}, {114, 5338}, {115, 5910}, {24, 879}};
constexpr std::uint32_t kCollapseDefault = 1744;
constexpr std::uint32_t kBreakAnimModel = 1880;

// A bookshelf: twelve books from a ROM table of 28-byte rows (model, offset
// from the shelf, offset of the angles), then six loose pieces of debris.
constexpr std::uint32_t kBookRows = 0xAEF00;
constexpr std::int32_t kBooks = 12, kShelfPieces = 18;
constexpr std::uint32_t kLoosePiece = 4986;
// age() tests the counter before the step, so a count of 91 gives 91 live frames, with the task
// ending on the call after them.
constexpr std::int32_t kBookFrames = 91, kPieceFrames = 180, kRemainsFrames = 81;
// The first chapter's own book models for three of the table's.
struct ModelSwap {
  std::uint32_t from, to;
};
// The swap loop does not stop at a match, so no `to` here may equal a later entry's `from`, or one
// book would be swapped twice.
constexpr ModelSwap kChapterOneBooks[] = {{4798, 2923}, {4801, 2922}, {4799, 2920}};

}  // namespace

template <class L>
typename Game<L>::I Game<L>::prop_degrees(I degrees) {
  return util::truncToInt32(static_cast<F>(degrees) * kDegrees);
}

// Makes eight draws in this order: three position offsets, the x and z speeds, then the three
// angles. It leaves the vertical speed, gravity, floor clearance and bounce speed to the caller,
// and callers overwrite or add to what it sets, so it has to run before their own changes.
template <class L>
void Game<L>::prop_piece_random(U piece, U prop) {
  // The remainder 0 to 20 less 10, over 10, moves each coordinate by -1.0 to 1.0 in steps of 0.1.
  for (U k = 0; k < 3; ++k)
    mem.setf32(piece + 32 + 4 * k, mem.f32(prop + 32 + 4 * k) + prop_scaled(static_cast<I>(rand() % 21) - 10, 10));
  // The starting drift is 0 to 0.019 on x and z; the throw is added on top of it.
  mem.setf32(piece + 120, prop_scaled(static_cast<I>(rand() % 20), 1000));
  mem.setf32(piece + 128, prop_scaled(static_cast<I>(rand() % 20), 1000));
  mem.set32(piece + 44, rand());
  mem.set32(piece + 48, rand());
  const U z = rand();
  for (U k = 0; k < 3; ++k) mem.set32(piece + 796 + 4 * k, 0);
  mem.set32(piece + 52, z);
  // prop_piece_bounce and prop_book_fly read the prop number back from the piece to choose the
  // surfaces it meets.
  mem.set16(piece + 204, mem.u16(prop + 204));
  mem.set32(piece + 80, 0);
  mem.set16(piece + 106, 0);
  mem.set32(piece + 148, mem.u32(prop + 148));
}

// Gives one random axis a signed spin smaller than `bound` and leaves the other two words alone;
// they are zero because prop_piece_random cleared them, so that must come first. It makes three
// draws: axis, amount, sign. `bound` must not be zero. A bound of 1791 gives at most 1790 units,
// just under 10 degrees a frame.
template <class L>
void Game<L>::prop_piece_spin(U piece, I bound) {
  const U axis = rand() % 3;
  const I amount = static_cast<I>(rand()) % bound;
  const bool positive = (rand() & 1) != 0;
  mem.set32(piece + 796 + 4 * axis, static_cast<U>(positive ? amount : -amount));
}

// Adds a horizontal push along the heading to the drift the piece already has, so a larger divisor
// means a slower throw. It also draws the gravity, -0.020 to -0.039, but leaves the vertical speed
// to the caller.
template <class L>
void Game<L>::prop_piece_throw(U piece, I heading, F divisor) {
  const U h = static_cast<U>(heading);
  mem.setf32(piece + 120, mem.f32(piece + 120) + gx(27, {h}).f(0) / divisor);
  mem.setf32(piece + 136, -0.02f - prop_scaled(static_cast<I>(rand() % 20), 1000));
  mem.setf32(piece + 128, mem.f32(piece + 128) + gx(28, {h}).f(0) / divisor);
}

// A piece task, its work cleared, set up at random around the prop.
template <class L>
typename Game<L>::U Game<L>::prop_piece_new(U routine, U prop) {
  const U piece = task_create(routine, 968);
  task_clear_work(piece);
  // The clearing has to come first, as it would wipe what the random set-up writes.
  prop_piece_random(piece, prop);
  return piece;
}

// Throws six pieces, two into each of three sectors around the prop's heading. A known prop costs
// 15 draws a piece. For a number that no branch matches, `t` stays null: the piece keeps the
// model, height and vertical speed prop_piece_new left it, and makes three draws fewer.
template <class L>
void Game<L>::prop_break_pieces(U prop) {
  const I n = mem.s16(prop + 204);
  for (I i = 0; i < 6; ++i) {
    const U piece = prop_piece_new(kBreakPiece, prop);
    const PieceThrow* t = nullptr;
    U model = 0;
    for (const PieceModels& p : kPieceModels)
      if (p.prop == n) {
        model = i == 3 ? p.third : (i == 2 || i == 4) ? p.sides : p.others;
        t = &p.t;
      }
    if (n == 68) {
      // Prop 68 has two single models, for pieces 1 and 5; of the rest, 0, 2 and 4 get 2984 and 3
      // gets 2985.
      model = i == 1 ? 2982 : i == 5 ? 2983 : 2984 + static_cast<U>(i & 1);
      t = &kThrow68;
    } else if (n == 82) {
      model = 4414 + static_cast<U>(i & 1);
      t = &kThrow82;
    } else if (n == 116 || n == 117 || (n == 121 && pc_path())) {
      model = n == 117 ? 6659 : 5568;
      t = &kThrow116;
    }
    if (t != nullptr) {
      mem.set32(piece + 84, model);
      mem.setf32(piece + 36, mem.f32(piece + 36) + t->lift);
      // Without this draw the vertical speed would take its value and each later draw would shift
      // by one.
      rand();  // drawn and not used
      mem.setf32(piece + 124, t->bv + prop_scaled(static_cast<I>(rand() % static_cast<U>(t->nv)), 100));
      mem.setf32(piece + 136, t->bg - prop_scaled(static_cast<I>(rand() % static_cast<U>(t->ng)), 1000));
      mem.setf32(piece + 148, mem.f32(prop + 148) * t->scale);
    }
    mem.set32(piece + 88, mem.u32(piece + 88) | kGlow);
    prop_piece_spin(piece, 1791);
    const I spread = static_cast<I>(rand() % 61);
    // Piece i leaves at -30 + 120 * i plus 0 to 60 degrees. Piece 0 gets -30 to 30, piece 1 gets
    // 90 to 150, piece 2 gets 210 to 270, and piece 3 is a full turn on from piece 0, so the
    // sectors repeat.
    const U h = mem.u32(prop + 48) - static_cast<U>(prop_degrees(-30 + 120 * i + spread));
    mem.setf32(piece + 120, mem.f32(piece + 120) + gx(27, {h}).f(0) / 4.5f);
    mem.setf32(piece + 128, mem.f32(piece + 128) + gx(28, {h}).f(0) / 4.5f);
    // The next two fields drive the bounce: +852 is the height above the floor at which the piece
    // counts as touching it, +856 the upward speed its next bounce gives.
    mem.setf32(piece + 852, 0.5f);
    mem.setf32(piece + 856, 0.6f);
  }
}

// Throws five pieces up at 0.8 with a sideways speed of -0.20 to 0.20 on x and z, two draws each.
// No gravity is written to +136, since prop_piece_fall uses a constant of its own.
template <class L>
void Game<L>::prop_skull_burst(U prop) {
  for (U j = 0; j < 5; ++j) {
    const U piece = task_create(kFallPiece, 968);
    task_clear_work(piece);
    obj_copy_pose(piece, prop);
    mem.set32(piece + 84, (j & 1) != 0 ? 715 : 714);
    mem.set32(piece + 148, mem.u32(prop + 148));
    mem.set32(piece + 88, mem.u32(piece + 88) | kGlow);
    const I rx = static_cast<I>(rand() % 41);
    mem.setf32(piece + 124, 0.8f);
    mem.setf32(piece + 120, prop_scaled(rx - 20, 100));
    const I rz = static_cast<I>(rand() % 41);
    mem.set32(piece + 80, 0);
    mem.set16(piece + 106, 0);
    mem.setf32(piece + 128, prop_scaled(rz - 20, 100));
  }
}

template <class L>
void Game<L>::prop018_kkkdolam_break(U prop) {
  // The two pieces go to opposite sides: the first between -45 and 45 degrees, the second between
  // 135 and 225. These angles are absolute and ignore the prop's own heading.
  const I bases[] = {-45, 135};
  const U models[] = {351, 353};
  for (U k = 0; k < 2; ++k) {
    const U piece = prop_piece_new(kBreakPiece, prop);
    mem.set32(piece + 84, models[k]);
    mem.set32(piece + 88, mem.u32(piece + 88) | kGlow);
    mem.setf32(piece + 36, mem.f32(piece + 36) + 5.0f);
    prop_piece_spin(piece, 2047);
    mem.setf32(piece + 124, 0.6f + prop_scaled(static_cast<I>(rand() % 40), 100));
    // The heading is drawn while the argument is evaluated, so it comes after the vertical speed's
    // draw and before the gravity draw inside prop_piece_throw.
    prop_piece_throw(piece, prop_degrees(bases[k] + static_cast<I>(rand() % 91)), 6.5f);
    mem.setf32(piece + 852, 0.8f);
    mem.setf32(piece + 856, 0.6f);
  }
}

// Throws ten pieces in a ring, 36 degrees apart and each up to 4 degrees off its place: piece 0
// within -4 to 4, piece 1 within 32 to 40. Piece 5 has a model of its own and keeps the prop's
// scale, while the others alternate between two models at 1.5 times that scale.
template <class L>
void Game<L>::prop_statue_break(U prop) {
  const bool second = mem.u8(L::kChapter) == 1;
  for (I u = 0; u < 10; ++u) {
    const U piece = prop_piece_new(kBouncePiece, prop);
    const U odd = static_cast<U>(u & 1);
    mem.set32(piece + 84, u == 5 ? (second ? 5313 : 3332) : (second ? 5314 : 3333) + odd);
    mem.set32(piece + 88, mem.u32(piece + 88) | kGlow);
    if (u != 5) mem.setf32(piece + 148, mem.f32(prop + 148) * 1.5f);
    prop_piece_spin(piece, 2303);
    const I spread = static_cast<I>(rand() % 9);
    mem.setf32(piece + 36, mem.f32(piece + 36) + 18.0f);
    const U h = static_cast<U>(prop_degrees(-4 + 36 * u + spread));
    mem.setf32(piece + 120, mem.f32(piece + 120) + gx(27, {h}).f(0) / 4.5f);
    mem.setf32(piece + 124, 0.35f + prop_scaled(static_cast<I>(rand() % 10), 100));
    mem.setf32(piece + 136, -0.02f - prop_scaled(static_cast<I>(rand() % 20), 1000));
    mem.setf32(piece + 128, mem.f32(piece + 128) + gx(28, {h}).f(0) / 4.5f);
    mem.setf32(piece + 852, 0.3f);
    mem.setf32(piece + 856, 0.6f);
  }
}

// Both branches below make one draw, so the copy costs 14 draws whatever the prop. Each also
// replaces the x and z speeds, which drops the drift from prop_piece_random.
template <class L>
void Game<L>::prop_tumble_copy(U prop) {
  const U piece = prop_piece_new(kBouncePiece, prop);
  mem.set32(piece + 84, mem.u32(prop + 84));
  // The copy must start exactly where the prop stood, so this undoes the random offset, though its
  // draws are still spent.
  for (U k = 0; k < 3; ++k) mem.set32(piece + 32 + 4 * k, mem.u32(prop + 32 + 4 * k));
  prop_piece_spin(piece, 1791);
  mem.setf32(piece + 124, 0.2f + prop_scaled(static_cast<I>(rand() % 20), 100));
  mem.setf32(piece + 136, -0.02f - prop_scaled(static_cast<I>(rand() % 20), 1000));
  const I n = mem.s16(prop + 204);
  if (n == 58) {
    // The mask keeps bits 0 to 11 and bit 14, so the turn before negation is either under 22.5
    // degrees or between 90 and 112.5.
    const U heading = 0u - (rand() & 0x4FFF);
    mem.set32(piece + 48, heading);
    mem.setf32(piece + 120, gx(27, {heading}).f(0) / 4.5f);
    mem.setf32(piece + 128, gx(28, {heading}).f(0) / 4.5f);
  } else {
    // Away from the camera.
    const Gxu::Out d = gx(12, {fbits(mem.f32(prop + 32) - mem.f32(L::kCameraEye)),
                               fbits(mem.f32(prop + 36) - mem.f32(L::kCameraEye + 4)),
                               fbits(mem.f32(prop + 40) - mem.f32(L::kCameraEye + 8))});
    mem.setf32(piece + 120, 0.8f * d.f(0));
    mem.setf32(piece + 128, 0.8f * d.f(2));
    // This replaces the vertical speed set before the branch, which therefore holds for prop 58
    // alone; the earlier draw still counts in the sequence.
    mem.setf32(piece + 124, 0.4f + prop_scaled(static_cast<I>(rand() % 30), 100));
  }
  // It has to follow the branch, whose speeds it replaces or scales. A spin of 4096 units is a
  // full turn in 16 frames, on top of any x or z spin already drawn. Rising at 0.8 with gravity
  // -0.04, the copy climbs for 20 frames, 8.4 units in all.
  if (n == 0) {
    // The gold coin's copy spins about y and rises.
    mem.set32(piece + 800, 4096);
    mem.setf32(piece + 124, 0.8f);
    mem.setf32(piece + 136, -0.04f);
    mem.setf32(piece + 120, mem.f32(piece + 120) * 0.2f);
    mem.setf32(piece + 128, mem.f32(piece + 128) * 0.2f);
  }
  mem.setf32(piece + 852, 0.5f);
  mem.setf32(piece + 856, 0.6f);
}

template <class L>
void Game<L>::prop_plate_shards(U prop) {
  const I n = mem.s16(prop + 204);
  for (U k = 0; k < 4; ++k) {
    const U shard = task_create(kFallPiece, 968);
    task_clear_work(shard);
    obj_copy_pose(shard, prop);
    // Props 53, 73 and 76 have a separate model for each of the four shards, while prop 85 uses
    // one for all. Any other number leaves the model field untouched here.
    if (n == 53) mem.set32(shard + 84, 3327 + k);
    if (n == 73 || n == 76) mem.set32(shard + 84, 4674 + k);
    if (n == 85) mem.set32(shard + 84, 4418);
    mem.setf32(shard + 120, prop_scaled(static_cast<I>(rand() % 41) - 20, 100));
    mem.setf32(shard + 124, 0.6f + prop_scaled(static_cast<I>(rand() % 10), 100));
    mem.setf32(shard + 128, prop_scaled(static_cast<I>(rand() % 41) - 20, 100));
    // Each axis gets a multiple of 256 from -2048 to 2048, at most 11.25 degrees a frame, and zero
    // is possible.
    for (U a = 0; a < 3; ++a) mem.set32(shard + 796 + 4 * a, static_cast<U>(static_cast<I>(rand() % 17) * 256 - 2048));
    mem.set32(shard + 80, 0);
    mem.set16(shard + 106, 0);
    mem.set32(shard + 148, mem.u32(prop + 148));
  }
}

template <class L>
void Game<L>::prop_collapse_anim_spawn(U prop) {
  const I n = mem.s16(prop + 204);
  const U anim = task_create(kCollapseAnim, 968);
  obj_copy_pose(anim, prop);
  U model = kCollapseDefault;
  for (const CollapseModel& c : kCollapseModels)
    if (c.prop == n) model = c.model;
  mem.set32(anim + 84, model);
  // This spawner does not call task_clear_work, so the counter that picks the frame in
  // prop_collapse_anim has to be zeroed by hand.
  mem.set32(anim + 80, 0);
  mem.set16(anim + 106, 0);
  mem.set32(anim + 148, mem.u32(prop + 148));
}

template <class L>
void Game<L>::prop_break_anim_spawn(U prop) {
  const I n = mem.s16(prop + 204);
  const U anim = task_create(kBreakAnim, 968);
  obj_copy_pose(anim, prop);
  mem.set32(anim + 84, kBreakAnimModel);
  // The random turn must follow obj_copy_pose to take effect; it is the one draw of this spawner.
  mem.set32(anim + 48, rand());
  mem.setf32(anim + 780, 0.0f);
  mem.set16(anim + 106, 0);
  // These scales are absolute and take no account of the prop's own. The raise for some props
  // offsets part of the 4.0 by which prop_break_anim lowers the model: for prop 34, 2.0 up leaves
  // it 2.0 below the prop's height.
  F scale = 1.5f;
  if (n == 11 || n == 12) scale = 0.8f;
  if (n == 34 || n == 35 || n == 42) {
    mem.setf32(anim + 36, mem.f32(anim + 36) + 2.0f);
    scale = 0.35f;
  }
  if (n == 75) {
    mem.setf32(anim + 36, mem.f32(anim + 36) + 2.2f);
    scale = 0.5f;
  }
  mem.setf32(anim + 148, scale);
}

// The shelf's eighteen pieces. Each book is thrown along the spread drawn for
// the piece before it (the first along angle 0); the spreads of the last
// seven pieces are drawn and not used. A shelf already hit once throws them
// from lower down.
template <class L>
void Game<L>::prop_bookshelf_collapse(U shelf) {
  const bool firstChapter = mem.u8(L::kChapter) == 0;
  U heading = 0;
  for (I n = 0; n < kShelfPieces; ++n) {
    const U piece = prop_piece_new(kBookFly, shelf);
    I spread = 0;
    if (n < kBooks) {
      const U row = kBookRows + 28 * static_cast<U>(n);
      U model = mem.u32(row);
      if (firstChapter)
        for (const ModelSwap& m : kChapterOneBooks)
          if (m.from == model) model = m.to;
      mem.set32(piece + 84, model);
      mem.set32(piece + 88, mem.u32(piece + 88) | kGlow);
      // The row's offsets and angles replace the random pose from prop_piece_new, so the books
      // start in their places on the shelf; the draws for that pose are still made.
      mem.setf32(piece + 32, mem.f32(shelf + 32) + mem.f32(row + 4));
      mem.setf32(piece + 36, mem.f32(shelf + 36) + mem.f32(row + 8) + 17.0f);
      mem.setf32(piece + 40, mem.f32(shelf + 40) + mem.f32(row + 12));
      for (U k = 0; k < 3; ++k) mem.set32(piece + 44 + 4 * k, mem.u32(shelf + 44 + 4 * k) + mem.u32(row + 16 + 4 * k));
      prop_piece_spin(piece, 2303);
      mem.setf32(piece + 120, mem.f32(piece + 120) + gx(27, {heading}).f(0) / -6.5f);
      mem.setf32(piece + 124, prop_scaled(static_cast<I>(rand() % 10), 100) + 0.05f);
      mem.setf32(piece + 136, -0.02f - prop_scaled(static_cast<I>(rand() % 10), 1000));
      mem.setf32(piece + 128, mem.f32(piece + 128) + gx(28, {heading}).f(0) / -6.5f);
      // The test runs after the swap, and 2922 is what 4801 becomes in the first chapter, so the
      // same book is reduced in either case.
      if (model == 4801 || model == 2922) mem.setf32(piece + 148, mem.f32(shelf + 148) * 0.8f);
      spread = static_cast<I>(rand() % 9) + 15 * n;
    } else {
      mem.setf32(piece + 32, mem.f32(shelf + 32) + prop_scaled(static_cast<I>(rand() % 41) - 20, 10));
      mem.setf32(piece + 36, mem.f32(shelf + 36) + 17.0f);
      mem.set32(piece + 44, 0);
      mem.setf32(piece + 40, mem.f32(shelf + 40) - 3.0f);
      const U yaw = rand();
      mem.set32(piece + 84, kLoosePiece);
      mem.set32(piece + 52, 0);
      mem.setf32(piece + 124, 0.2f);
      mem.set32(piece + 48, yaw);
      mem.setf32(piece + 148, mem.f32(shelf + 148) * 3.0f);
      spread = static_cast<I>(rand() % 9) + 30 * (kShelfPieces - n);
    }
    // Books and loose pieces both start 17 above the shelf, before a book's own row offset; with
    // the count at exactly 1 that becomes 11.5.
    if (mem.s32(shelf + 812) == 1) mem.setf32(piece + 36, mem.f32(piece + 36) - 5.5f);
    mem.setf32(piece + 852, 0.8f);
    mem.setf32(piece + 856, 0.6f);
    // Sets the heading for the next pass, so it must stay after the throw. If book 2 draws 4, its
    // spread is 34 and the turn 30 degrees, or 5461 units: book 3 uses the shelf's heading - 5461
    // + 0x4000.
    heading = mem.u32(shelf + 48) - static_cast<U>(prop_degrees(spread - 4)) + 0x4000;
  }
}

// The broken shelf, left where it stood.
template <class L>
void Game<L>::prop_bookshelf_remains(U shelf) {
  const U r = task_create(kShelfRemains, 968);
  task_clear_work(r);
  obj_copy_pose(r, shelf);
  mem.set32(r + 84, mem.u8(L::kChapter) == 1 ? 4800 : 2921);
  mem.set32(r + 80, 0);
  mem.set16(r + 106, 0);
  mem.set32(r + 148, mem.u32(shelf + 148));
}

namespace {

// Adds each spin word to its angle.
template <class G>
void spin(G& g, std::uint32_t piece) {
  for (std::uint32_t k = 0; k < 3; ++k)
    g.mem.set32(piece + 44 + 4 * k, g.mem.u32(piece + 44 + 4 * k) + g.mem.u32(piece + 796 + 4 * k));
}

// Counts a frame of a piece that lives `frames` frames; false when it ends.
template <class G>
bool age(G& g, std::uint32_t piece, std::int32_t frames) {
  // The test uses the count before the step, so 90 frames run with counts 0 to 89. Callers must
  // return at once on false, as task_exit ends the piece.
  const std::int32_t c = g.mem.s32(piece + 80);
  g.mem.set32(piece + 80, static_cast<std::uint32_t>(c + 1));
  return c < frames;
}

// Drawn every frame until `from`, then every other frame.
template <class G>
void drawBlinking(G& g, std::uint32_t piece, std::int32_t from) {
  // age() has already stepped the counter, so with `from` at 60 the piece shows on counts 1 to 59,
  // then on 61, 63 and so on. With `from` at 0 it blinks from the start.
  const std::int32_t c = g.mem.s32(piece + 80);
  if (c < from || (c & 1) != 0) g.prop_draw(piece);
}

// The floor's bounce: the speed it leaves with, 0.1 less the next time.
template <class G>
void bounce(G& g, std::uint32_t piece) {
  // The speed is set rather than reflected, so the height of a rebound does not depend on the
  // fall. From 0.6 the next bounces give 0.5 and 0.4. Contact is tested each frame, so a piece
  // still under the line on the next frame bounces again and loses another 0.1.
  const float speed = g.mem.f32(piece + 856);
  g.mem.setf32(piece + 124, speed);
  g.mem.setf32(piece + 856, speed - 0.1f);
}

// Gravity, and horizontal speeds that grow by 1/150 a frame.
template <class G>
void accelerate(G& g, std::uint32_t piece) {
  g.mem.setf32(piece + 124, g.mem.f32(piece + 124) + g.mem.f32(piece + 136));
  // The growth compounds: over 90 frames a horizontal speed becomes about 1.8 times what it was.
  for (std::uint32_t at : {120u, 128u}) g.mem.setf32(piece + at, g.mem.f32(piece + at) + g.mem.f32(piece + at) / 150.0f);
}

}  // namespace

template <class L>
void Game<L>::prop_piece_fall(U piece) {
  if (!age(*this, piece, 60)) return task_exit();
  // Once below the floor the piece stops moving and turning, but it still counts frames and blinks
  // until it ends.
  if (!(mem.f32(piece + 36) < mem.f32(L::kDefaultFloor))) {
    mem.set32(piece + 44, mem.u32(piece + 44) + mem.u32(piece + 796));
    mem.setf32(piece + 32, mem.f32(piece + 32) + mem.f32(piece + 120));
    mem.setf32(piece + 40, mem.f32(piece + 40) + mem.f32(piece + 128));
    mem.set32(piece + 48, mem.u32(piece + 48) + mem.u32(piece + 800));
    mem.set32(piece + 52, mem.u32(piece + 52) + mem.u32(piece + 804));
    // Gravity is applied before the move here, unlike in the other pieces. A launch at 0.8
    // therefore first moves 0.75 and peaks 6.0 units up after 15 frames.
    const F vy = mem.f32(piece + 124) - 0.05f;
    mem.setf32(piece + 124, vy);
    mem.setf32(piece + 36, mem.f32(piece + 36) + vy);
  }
  drawBlinking(*this, piece, 30);
}

template <class L>
void Game<L>::prop_break_piece(U piece) {
  if (!age(*this, piece, 90)) return task_exit();
  for (U k = 0; k < 3; ++k) mem.setf32(piece + 32 + 4 * k, mem.f32(piece + 32 + 4 * k) + mem.f32(piece + 120 + 4 * k));
  // Written as a negated comparison so that a piece exactly on the line counts as touching. It
  // must come before accelerate(), which then takes gravity off the new bounce speed.
  if (!(mem.f32(piece + 36) > mem.f32(L::kDefaultFloor) + mem.f32(piece + 852))) bounce(*this, piece);
  spin(*this, piece);
  accelerate(*this, piece);
  drawBlinking(*this, piece, 60);
}

template <class L>
void Game<L>::prop_piece_bounce(U piece) {
  if (!age(*this, piece, 90)) return task_exit();
  const I n = mem.s16(piece + 204);
  const auto cue = [&] { sound_cue(mem.u32(prop_row_of(n) + 68)); };
  F x = mem.f32(piece + 32), y = mem.f32(piece + 36), z = mem.f32(piece + 40);
  F vx = mem.f32(piece + 120), vy = mem.f32(piece + 124), vz = mem.f32(piece + 128);
  const F floor = mem.f32(L::kDefaultFloor);
  y = y + vy;
  // The new position comes from the speeds as they were, so a rebound below changes the motion
  // from the next frame on.
  const F nx = x + vx, nz = z + vz;
  // Prop 59's statue stands in a window; outside it the pieces rebound.
  if (n == 59 && !(nx > 924.0f && nx < 936.0f && nz > 230.0f)) {
    vx = vx * -0.125f;
    vz = vz * -0.125f;
  }
  x = nx;
  z = nz;
  if ((n == 71 || n == 72) && x > 430.0f) {
    vx = vx * -0.6f;
    vz = vz * -0.6f;
    // Putting the piece back on the limit keeps the strict test from firing again next frame,
    // which would reverse the speed and repeat the sound.
    x = 430.0f;
    cue();
  }
  if (n == 72 && y < -113.0f) {
    vy = vy * -0.8f;
    y = -113.0f;
    cue();
  }
  if ((n == 65 || n == 66 || n == 72) && z > 83.0f) {
    vx = vx * -0.5f;
    vz = vz * -0.5f;
    z = 83.0f;
    cue();
  }
  if (n == 73) {
    // A table top at -110 inside its corner of the room.
    if (y < -110.0f && z > 24.0f && x < 603.0f) {
      vy = vy * -0.8f;
      y = -110.0f;
      cue();
    } else if (y < floor) {
      vy = vy * -0.8f;
      y = floor;
      cue();
    }
    if (z < -22.0f) {
      vz = vz * 0.5f;
      z = -22.0f;
      cue();
    }
  }
  // The locals have to be stored before bounce(), spin() and accelerate(), which work on the
  // piece's memory; storing them later would overwrite the bounce speed.
  mem.setf32(piece + 32, x);
  mem.setf32(piece + 36, y);
  mem.setf32(piece + 40, z);
  mem.setf32(piece + 120, vx);
  mem.setf32(piece + 124, vy);
  mem.setf32(piece + 128, vz);
  const bool contact = n == 59 ? !(y > -68.4f) : !(y > floor + mem.f32(piece + 852));
  if (contact) bounce(*this, piece);
  spin(*this, piece);
  accelerate(*this, piece);
  drawBlinking(*this, piece, 60);
}

// A book flies 91 frames, bouncing ever lower on the floor; a loose piece
// lives 180, kicked off at random whenever it meets the floor falling fast.
template <class L>
void Game<L>::prop_book_fly(U piece) {
  // The model number is what tells the two kinds apart, so a loose piece given another model would
  // live and move as a book.
  const bool loose = mem.u32(piece + 84) == kLoosePiece;
  if (!age(*this, piece, loose ? kPieceFrames : kBookFrames)) return task_exit();
  for (U k = 0; k < 3; ++k) mem.setf32(piece + 32 + 4 * k, mem.f32(piece + 32 + 4 * k) + mem.f32(piece + 120 + 4 * k));
  const F y = mem.f32(piece + 36), floor = mem.f32(L::kDefaultFloor);
  if (loose) {
    if (y >= floor) {
      if (mem.f32(piece + 124) > 0.1f) {
        mem.setf32(piece + 120, static_cast<F>(static_cast<I>(rand() % 20) - 10) / 20.0f);
        mem.setf32(piece + 124, -0.4f);
        mem.setf32(piece + 128, static_cast<F>(static_cast<I>(rand() % 20) - 10) / 20.0f);
        mem.set32(piece + 52, 5461);
      }
      mem.setf32(piece + 124, mem.f32(piece + 124) + 0.03f);
      mem.set32(piece + 52, mem.u32(piece + 52) - 910);
    }
  } else {
    // Prop 59 lands at a fixed height of -68.4 instead of the floor, as in prop_piece_bounce.
    const bool landed = mem.s16(piece + 204) == 59 ? !(y > -68.4f) : !(y > floor + mem.f32(piece + 852));
    if (landed) bounce(*this, piece);
    spin(*this, piece);
    accelerate(*this, piece);
  }
  drawBlinking(*this, piece, 60);
}

template <class L>
void Game<L>::prop_blink_remains(U r) {
  if (!age(*this, r, kRemainsFrames)) return task_exit();
  drawBlinking(*this, r, 0);
}

template <class L>
void Game<L>::prop_break_anim(U anim) {
  // Half a step a frame shows most models twice. The count runs from 0.5 to 29.0, which truncates
  // to offsets 0 to 29, so the run is 30 models long and lasts 58 frames.
  const F f = mem.f32(anim + 780) + 0.5f;
  mem.setf32(anim + 780, f);
  if (!(f < 29.5f)) return task_exit();
  prop_anim_draw(anim, 4.0f, mem.u32(anim + 84) + static_cast<U>(util::truncToInt32(f)));
}

template <class L>
void Game<L>::prop_collapse_anim(U anim) {
  const I c = mem.s32(anim + 80);
  const I g = c + 1;
  mem.set32(anim + 80, static_cast<U>(g));
  if (c > 48) return task_exit();
  // Steps 1 to 39 are all drawn; from 40 on the even ones are skipped, so the last frames flicker
  // until step 49.
  if (g >= 40 && g % 2 == 0) return;
  prop_anim_draw(anim, 0.0f, mem.u32(anim + 84) + static_cast<U>(g));
}

// An animation's frame: turned about y, lowered by `lower`, with its glow pass.
template <class L>
void Game<L>::prop_anim_draw(U anim, F lower, U model) {
  gx(5);
  gx(18, {mem.u32(anim + 32), fbits(mem.f32(anim + 36) - lower), mem.u32(anim + 40)});
  // The heading is the one angle passed on, so the x and z angles of the task have no effect on an
  // animation.
  gx(21, {mem.u32(anim + 48)});
  prop_scale(mem.f32(anim + 148));
  geo_draw_model(model);
  prop_glow(model);
  gx(6);
}

// The method bodies live in this source file, so a method called from elsewhere needs its
// instantiation listed here, or the link fails.
template typename Game<A>::I Game<A>::prop_degrees(I);
template void Game<A>::prop_piece_random(U, U);
template void Game<A>::prop_piece_spin(U, I);
template void Game<A>::prop_piece_throw(U, I, F);
template typename Game<A>::U Game<A>::prop_piece_new(U, U);
template void Game<A>::prop_break_pieces(U);
template void Game<A>::prop_skull_burst(U);
template void Game<A>::prop018_kkkdolam_break(U);
template void Game<A>::prop_statue_break(U);
template void Game<A>::prop_tumble_copy(U);
template void Game<A>::prop_plate_shards(U);
template void Game<A>::prop_collapse_anim_spawn(U);
template void Game<A>::prop_break_anim_spawn(U);
template void Game<A>::prop_piece_fall(U);
template void Game<A>::prop_break_piece(U);
template void Game<A>::prop_piece_bounce(U);
template void Game<A>::prop_break_anim(U);
template void Game<A>::prop_collapse_anim(U);
template void Game<A>::prop_anim_draw(U, F, U);
template void Game<A>::prop_bookshelf_collapse(U);
template void Game<A>::prop_bookshelf_remains(U);
template void Game<A>::prop_book_fly(U);
template void Game<A>::prop_blink_remains(U);

}  // namespace vesk::port
