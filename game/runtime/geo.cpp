// The geometrizer capture: the game logic's model draws and the words it
// writes to the geometry board's ports become the frame's list of model draw
// requests, with the player's effect settings applied on the way.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/runtime/runtime.h"
#include "util/restore.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kCurrentTask = port::A::kCurrentTask;
constexpr std::uint32_t kDataPort = 0x804000;
constexpr std::uint32_t kFocalCommand = 0x800090;
constexpr std::uint32_t kLightCommand = 0x8000A0;
constexpr std::uint32_t kObjectCommand = 0x800010;
constexpr std::uint32_t kMatrixCommand = 0x8000B0;
// Each row is 16 bytes and its index is the model number; flatDraw finds a model by the row's
// first, third and fourth words.
constexpr std::uint32_t kModelTable = 0x2E73530;
constexpr std::uint32_t kModelRows = 7168;
// Category numbers double as bit positions in mixMask.
constexpr int kBosses = 2;
constexpr int kEffects = 4;

// Header-RAM sets by the offset's range, 0x300 bytes each.
struct SetRange {
  std::uint32_t first;
  std::int16_t set;
};
// The ranges do not overlap, so their order is free. Offsets between them, such as 0x0B00, match
// no entry and header_ram_flat answers 0.
constexpr SetRange kSets[] = {{0x0800, 0}, {0x0C00, 1}, {0x1000, 2},   {0x1400, 3},
                              {0x0400, 959}, {0xEC00, 1017}, {0x2000, 6}, {0x2400, 7}};

// The white-flash models of set 7 and their PC edition partners.
constexpr std::pair<std::uint32_t, std::uint32_t> kWhite[] = {
    {7270, 7484}, {7235, 7485}, {7276, 7486}, {7273, 7487}, {7201, 7488}, {7207, 7489}, {7204, 7490}, {7103, 7491},
    {7264, 7492}, {7267, 7493}, {7279, 7494}, {7106, 7495}, {7169, 7496}, {7172, 7497}, {7282, 7498}};

// A variable that is set but empty counts as off. Callers keep the answer in a static, so a change
// while running has no effect.
bool traceOn(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool finite(const std::array<float, 12>& m) {
  return std::all_of(m.begin(), m.end(), [](float f) { return std::isfinite(f); });
}

// Only the 3x3 part is scaled. The translation in elements 9 to 11 stays, so a model grows or
// shrinks about its own origin.
void scale3x3(std::array<float, 12>& m, float s) {
  for (int i = 0; i < 9; ++i) m[i] *= s;
}

bool hitSpark(std::uint32_t r) { return r == 0x30E50 || r == 0x44FC0 || r == 0x83030 || r == 0x95140 || r == 0x95630; }
// Either the routine or the model number is enough, so model 20 counts as blood whichever task
// draws it.
bool bloodParticle(std::uint32_t r, std::uint32_t model) {
  return r == 0x43D50 || r == 0x44E70 || r == 0x44EF0 || (model >= 7 && model <= 35) ||
         (model >= 431 && model <= 447) || (model >= 1131 && model <= 1187);
}

}  // namespace

// In mixed mode each category has its own bit: a mask of 20 selects categories 2 and 4. Otherwise
// pcModels decides for all of them.
bool Runtime::categoryPc(int category) const {
  return mixedModels ? ((mixMask >> category) & 1) != 0 : pcModels;
}

// For example 0x802400 has offset 0x2400 and gives set 7. An address without bit 0x800000 gives
// 0xFFFF, which callers store as -1, meaning no set.
std::uint16_t Runtime::header_ram_flat(U address) const {
  if (!(address & 0x800000)) return 0xFFFF;
  const U offset = address & 0xFFFF;
  for (const SetRange& r : kSets)
    if (offset >= r.first && offset < r.first + 0x300) return static_cast<std::uint16_t>(r.set);
  return 0;
}

// False tells the caller to drop the draw. Model 7270 in set 7 becomes 7484 with no set, a set 7
// model without a partner is refused, and a model in another set keeps its number and loses only
// the set.
bool Runtime::pc_flash_model(U& model, std::uint16_t& set) const {
  if (!categoryPc(kBosses) || set == 0xFFFF) return true;
  if (set == 7) {
    const auto* w = std::find_if(std::begin(kWhite), std::end(kWhite), [&](const auto& p) { return p.first == model; });
    if (w == std::end(kWhite)) return false;
    model = w->second;
  }
  set = 0xFFFF;
  return true;
}

DrawModel Runtime::drawStart(U model, const std::array<float, 12>& matrix) {
  DrawModel d;
  d.model = model;
  d.matrix = matrix;
  for (int i = 0; i < 3; ++i) d.light[i] = std::bit_cast<float>(geoLight[i]);
  d.fade = fade;
  d.body = body;
  // Without an owner body, part and bossPart keep their zero defaults, so a stale part cannot be
  // attached to a free-standing model.
  if (body != 0) {
    d.part = part;
    d.bossPart = bossPart;
  }
  d.partId = partId;
  d.task = mem.u32(kCurrentTask);
  d.set = static_cast<std::int16_t>(header_ram_flat(header));
  return d;
}

void Runtime::coopSeatMark(DrawModel& d) {
  if (!coop4_on() || d.task == 0) return;
  const U routine = mem.u32(d.task);
  // A ring has four entries of task and stamp; the stamp holds the frame count above its low byte
  // and the seat in it. The mask lets an entry count for 64 or 16 frames and drops the top byte,
  // so the 24-bit count may wrap. Stamp 0x12C03 means frame 300 and seat 3, giving coopSeat 1;
  // with the 64-frame mask it holds up to frame 363.
  const auto pairs = [&](U table, U mask) {
    for (U i = 0; i < 4; ++i) {
      const U task = mem.u32(table + 8 * i);
      const U stamp = mem.u32(table + 8 * i + 4);
      if (task == d.task && ((mem.u32(port::A::kFrameCounter) - (stamp >> 8)) & mask) == 0)
        d.coopSeat = static_cast<std::int8_t>((stamp & 0xFF) - 2);
    }
  };
  if (d.model == 1632 || d.model == 1633) pairs(port::A::kStreakRing, 0xFFFFC0);
  if (routine == 0x95140) pairs(port::A::kShotFlashRing, 0xFFFFF0);
  if ((d.model == 1014 || d.model == 956) && (routine == 0x1E040 || routine == 0x1DCD0)) {
    const std::uint8_t seat = mem.u8(d.task + 747);
    if (seat != 2 && seat != 3) return;
    const I character = seatCharacters[seat];
    if (chars_on() && (character == 1 || character == 2)) return;
    d.coopSeat = static_cast<std::int8_t>(seat - 2);
  }
}

void Runtime::geo_draw_model(U model) {
  DrawModel d = drawStart(model, gxu.m);
  // The seat mark has to be set before teamFlashDraw, which prefers it to the seat it works out
  // from the model.
  coopSeatMark(d);
  const U routine = d.task ? mem.u32(d.task) : 0;
  if ((model == 1013 || model == 1014) && trailerMode) return;
  if (hitSparksOff && hitSpark(routine)) return;
  if (bloodParticlesOff && bloodParticle(routine, model)) return;
  if (muzzleFlashOff && routine == 0x44CF0) return;
  if (!teamFlashDraw(d)) return;
  // This multiplies with the reduction teamFlashDraw may already have made: a teammate's flash at
  // 0.45 with a scale of 2 ends at 0.9.
  if (shotFlashScale != 1.0f && d.task != 0 &&
      (routine == 0x95140 || (routine == 0x95630 && (model == 1632 || model == 1633))))
    scale3x3(d.matrix, shotFlashScale);
  if (categoryPc(kBosses) && d.set != -1) {
    if (d.set == 7) {
      U m = d.model;
      std::uint16_t set = 7;
      if (!pc_flash_model(m, set)) return;
      d.model = m;
    }
    d.set = -1;
  }
  if (!finite(d.matrix)) {
    ++nanDraws;
    static const bool trace = traceOn("VESK_TRACE_NAN_DRAW");
    if (trace && logLine) {
      char line[256];
      std::snprintf(line, sizeof line, "NaN draw: model 0x%X by task 0x%X %s pos %g %g %g", d.model, d.task,
                    routineName(routine).c_str(), mem.f32(d.task + 32), mem.f32(d.task + 36), mem.f32(d.task + 40));
      logLine(line);
    }
    return;
  }
  if (categoryPc(kEffects) && (model == 1632 || model == 1633) && routine == 0x95630) {
    // The PC edition's debris flies apart by its count.
    const U n = mem.u32(d.task + 0x50);
    // Outside counts 6 to 30 the debris is not drawn at all.
    if (n < 6 || n > 30) return;
    const float d2 = d.matrix[9] * d.matrix[9] + d.matrix[10] * d.matrix[10] + d.matrix[11] * d.matrix[11];
    if (d2 > 0) {
      // The factor pushes the model n times 20 units farther along its line from the camera. With
      // n at 10 and a distance of 400 it is 1.5, which puts the model at 600.
      const float k = static_cast<float>(n) * 20.0f / std::sqrt(d2) + 1.0f;
      for (int i = 9; i < 12; ++i) d.matrix[i] *= k;
    }
  }
  d.sky = sky ? 1 : 0;
  if (shadowActive) {
    // The captured shadow matrix replaces the draw's own, so scaling and debris movement done
    // above do not show in a shadow.
    d.matrix = shadowMatrix;
    d.shadow = 1;
    d.shadowValue = shadowValue;
    for (U i = 0; i < 12; ++i) d.shadowRows[i] = mem.f32(port::A::kShadowMatrix + 4 * i);
  }
  drawModels.push_back(d);
}

// False drops the draw. Settings 0 and 1 leave everything alone, 3 removes teammates' effects, and
// other values shrink them and merge those that coincide. Entries in teamFx let later effects of a
// frame be compared with earlier ones.
bool Runtime::teamFlashDraw(DrawModel& d) {
  if (teamFlash == 0 || teamFlash == 1 || d.task == 0) return true;
  const U routine = mem.u32(d.task);
  std::uint8_t kind = 0;
  int seat = -1;
  if (routine == 0x95630) {
    if (d.model != 1632 && d.model != 1633) return true;
    kind = 1;
    seat = static_cast<int>(d.model) - 1632;
  } else if (routine == 0x95140) {
    // The drawn model is a base plus the task's count, so subtracting the count gives back the
    // base, which is then matched with the two entries of the flash model table.
    const U base = d.model - mem.u32(d.task + 0x50);
    seat = base == mem.u32(port::A::kShotFlashModels) ? 0 : base == mem.u32(port::A::kShotFlashModels + 4) ? 1 : -1;
  } else {
    return true;
  }
  if (seat >= 0 && d.coopSeat < 0 && chars_on()) {
    // The flash tells the character, not the seat: find the seat that plays it.
    int found = -1, matches = 0;
    for (int s = 0; s < seat_count(); ++s) {
      const int flashKind = look_seat_of(s, seatCharacters[s]);
      if (flashKind == seat) {
        found = s;
        ++matches;
      }
    }
    // With one match the seat is certain. Several seats with the same look cannot be told apart,
    // so the shot is credited to ownSeat; with no match the look number stays as the seat.
    if (matches == 1) seat = found;
    if (matches > 1) seat = ownSeat;
  } else if (d.coopSeat >= 0) {
    seat = d.coopSeat + 2;
  }
  const U age = mem.u32(d.task + 0x50);
  // The list covers one frame and is emptied by the first effect that arrives under a new frame
  // number.
  if (teamFxFrame != static_cast<std::int64_t>(frameNumber)) {
    teamFx.clear();
    teamFxFrame = static_cast<std::int64_t>(frameNumber);
  }
  // Dividing by depth gives a position on the screen, so effects at different depths can still
  // coincide. Near zero depth the plain offset is used to avoid a huge quotient.
  const float tz = d.matrix[11];
  const float x = std::fabs(tz) > 0.0001f ? d.matrix[9] / tz : d.matrix[9];
  const float y = std::fabs(tz) > 0.0001f ? d.matrix[10] / tz : d.matrix[10];

  const bool aged = age > (kind == 1 ? 20u : 3u);
  // The sign test comes first because shifting by a negative seat is undefined. An ownSeat of -1
  // makes every seat count as own except those the computer plays.
  const bool cpu = seat >= 0 && ((cpuSeatMask >> seat) & 1) != 0;
  const bool own = (ownSeat == -1 || ownSeat == seat) && !cpu;
  const bool reduced = !own && teamFlash != 3 && !aged;
  const char* outcome = own ? "own" : teamFlash == 3 ? "off" : aged ? "ended" : "reduced";
  bool draw = own || reduced;
  // A reduced effect that coincides with any earlier one is dropped. An own effect instead removes
  // the teammate's draw already queued. The index does not move after an erase, since the next
  // entry has slid into its place.
  for (std::size_t i = 0; draw && i < teamFx.size();) {
    const TeamFx& e = teamFx[i];
    const bool match = e.kind == kind && e.age == static_cast<std::uint8_t>(age) && std::fabs(x - e.x) <= 0.03f &&
                       std::fabs(y - e.y) <= 0.03f;
    if (match && reduced) {
      outcome = "merged";
      draw = false;
    } else if (match && e.seat != ownSeat) {
      // This computer's own shot covers a teammate's at the same spot.
      for (auto m = drawModels.rbegin(); m != drawModels.rend(); ++m)
        if (m->task == e.task && m->model == e.model) {
          // A reverse iterator's base lies one element past the one it refers to, so it is stepped
          // once before the conversion to erase the right draw.
          drawModels.erase(std::next(m).base());
          break;
        }
      teamFx.erase(teamFx.begin() + static_cast<std::ptrdiff_t>(i));
      outcome = "own, a teammate's merged";
    } else {
      ++i;
    }
  }
  static const bool trace = traceOn("VESK_TRACE_TEAM_FLASH");
  if (trace && logLine) {
    char line[192];
    std::snprintf(line, sizeof line, "team flash: frame %llu %s model 0x%X age %d seat %d at %.3f %.3f: %s",
                  static_cast<unsigned long long>(frameNumber), kind ? "spark" : "flash", d.model, static_cast<int>(age),
                  seat, x, y, outcome);
    logLine(line);
  }
  if (!draw) return false;
  if (reduced) scale3x3(d.matrix, kind == 1 ? 0.6f : 0.45f);
  teamFx.push_back(TeamFx{kind, static_cast<std::uint8_t>(age), static_cast<std::int8_t>(seat), x, y, d.task, d.model});
  return true;
}

// The header is swapped only for this draw, where drawStart turns it into the set, and goes back
// on return. The trace shares flatTraceFrame with flatDraw, so the two together log at most one
// line per frame.
void Runtime::geo_draw_header(U model, U newHeader) {
  util::Restore saved{header};
  header = newHeader;
  static const bool trace = traceOn("VESK_TRACE_FLAT");
  if (trace && logLine && flatTraceFrame != frameNumber) {
    flatTraceFrame = frameNumber;
    char line[96];
    std::snprintf(line, sizeof line, "flat draw: frame %llu model 0x%X header 0x%X",
                  static_cast<unsigned long long>(frameNumber), model, newHeader);
    logLine(line);
  }
  geo_draw_model(model);
}

// The position comes straight from the current matrix, so it is written even when the draw was
// dropped and is free of any effect scaling.
void Runtime::geo_matrix_position(U model, U address) {
  geo_draw_model(model);
  if (address == 0) return;
  for (U i = 0; i < 3; ++i) mem.setf32(address + 4 * i, gxu.m[9 + i]);
}

void Runtime::geo_write(U port, U word) {
  // A write to any other port only selects what the following data words mean; its own word is
  // ignored. Selecting the object or matrix command restarts their shared count, which discards an
  // unfinished group.
  if (port != kDataPort) {
    geoCommand = port;
    if (port == kObjectCommand || port == kMatrixCommand) geoCount = 0;
    if (port == kLightCommand) geoLightCount = 0;
    return;
  }
  switch (geoCommand) {
    case kFocalCommand: {
      const float f = std::bit_cast<float>(word);
      // Values outside the range, and NaN, leave the last focal length in force.
      if (f > 1.0f && f < 10000.0f) focal = f;
      geoCommand = 0;
      return;
    }
    case kLightCommand:
      if (geoLightCount <= 2) geoLight[geoLightCount++] = word;
      if (geoLightCount == 3) geoCommand = 0;
      return;
    case kMatrixCommand:
      if (geoCount < 12) geoParams[geoCount++] = word;
      // The matrix is taken over only when all twelve words are in, so a half-written one is not
      // drawn with. It needs its own copy because the object command reuses geoParams.
      if (geoCount == 12) {
        for (U i = 0; i < 12; ++i) geoMatrix[i] = std::bit_cast<float>(geoParams[i]);
        geoCommand = 0;
      }
      return;
    case kObjectCommand:
      if (geoCount < 4) geoParams[geoCount++] = word;
      // The fourth word triggers the draw. With the command cleared, further data words are
      // ignored until a port selects a new one.
      if (geoCount == 4) {
        geoCommand = 0;
        flatDraw();
      }
      return;
    default: return;
  }
}

// The words 1, 2 and 3 give the key 0x100020003.
std::uint64_t Runtime::modelKey(U a, U b, U c) {
  return (static_cast<std::uint64_t>(a) << 32) ^ (static_cast<std::uint64_t>(b) << 16) ^ c;
}

void Runtime::flatDraw() {
  // The index is built on the first flat draw and kept, so the model table must already be in
  // memory by then and later changes to it are not seen.
  if (modelKeys.empty()) {
    // Of equal keys the lowest row wins: rows go in from the top, and a
    // stable sort keeps the first of each key.
    modelKeys.reserve(kModelRows);
    for (U k = 0; k < kModelRows; ++k) {
      const U row = kModelTable + 16 * k;
      modelKeys.emplace_back(modelKey(mem.u32(row), mem.u32(row + 8), mem.u32(row + 12)), k);
    }
    std::stable_sort(modelKeys.begin(), modelKeys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    modelKeys.erase(std::unique(modelKeys.begin(), modelKeys.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    modelKeys.end());
  }
  // The words must be taken in the same order as from the table rows. The second one is left out
  // because it is the header address, from which the set comes.
  const std::uint64_t key = modelKey(geoParams[0], geoParams[2], geoParams[3]);
  const auto it = std::lower_bound(modelKeys.begin(), modelKeys.end(), key,
                                   [](const auto& e, std::uint64_t k) { return e.first < k; });
  // The search stops at the first key not below the wanted one, so equality still has to be
  // tested; an object that matches no row draws nothing.
  if (it == modelKeys.end() || it->first != key) return;
  U model = it->second;
  std::uint16_t set = header_ram_flat(geoParams[1]);
  if (!pc_flash_model(model, set)) return;
  DrawModel d = drawStart(model, geoMatrix);
  // drawStart copied the part id current in the game logic, which does not belong to an object
  // sent through the ports.
  d.partId = -1;
  d.set = static_cast<std::int16_t>(set);
  static const bool trace = traceOn("VESK_TRACE_FLAT");
  if (trace && logLine && d.set != -1 && flatTraceFrame != frameNumber) {
    flatTraceFrame = frameNumber;
    logLine("flat draw (geometrizer): frame " + std::to_string(frameNumber) + " model " + std::to_string(model));
  }
  if (finite(d.matrix)) drawModels.push_back(d);
}

void Runtime::hw_write32(U address, U word) {
  if (address == kDataPort || (address >= 0x800000 && address <= 0x8000FF)) {
    geo_write(address, word);
    return;
  }
  if (address >= 0x1802000 && address <= 0x18027FF) {
    if (mem.host(address)) mem.set16(address, static_cast<std::uint16_t>(word));
    if (address == 0x180248E) {
      // The write to this address is only the signal: the colour is read from the texture area and
      // not from the word.
      magicianColour = static_cast<I>(mem.u32(port::A::kTextureArea));
      static const bool trace = traceOn("VESK_TRACE_MAGCOLOUR");
      if (trace)
        std::printf("[magician] frame %u: colour word %04X\n", static_cast<unsigned>(frameNumber), word & 0xFFFF);
    }
    return;
  }
  if (address != 0x1800124) return;
  brightWord = static_cast<std::uint16_t>(word);
  // The low five bits count downwards: 0x8000 gives index 31 and 0x801F gives 0. Without the top
  // bit there is no white index.
  whiteIndex = (word & 0x8000) ? static_cast<I>(~word & 0x1F) : -1;
  const U mark = mem.u32(port::A::kFadeGeneration);
  // A fade is considered once per generation, however often the brightness is written. The mark is
  // stored even with PC models off, so turning them on midway does not start a fade late.
  if (mark == fadeMark) return;
  fadeMark = mark;
  if (!pcModels) return;
  const U u = mem.u32(port::A::kFadeLevel);
  // Level 32 starts the rise to 2.0. Level 0 starts the return, but only when the last target was
  // that rise, and from the level reached so far, so an unfinished rise turns back without a jump.
  if ((word & 0x8000) && u == 32)
    pcFadeStart(1.0f, 2.0f, 1500);
  else if (u == 0 && fadeTo > 1.5f)
    pcFadeStart(pcFadeLevel(), 1.0f, 6050);
}

Runtime::I Runtime::paletteWhite() const {
  return mem.u16(port::A::kFadedInUse) != 0 && mem.u16(port::A::kGreyUp) == 0 ? whiteIndex : -1;
}

void Runtime::pcFadeStart(float from, float to, int milliseconds) {
  fadeFrom = from;
  fadeTo = to;
  fadeStart = frameNumber;
  // At 60 frames a second, 1500 ms is 90 frames and 6050 ms is 363. The minimum of one frame lets
  // even the shortest fade show its starting level.
  const int frames = milliseconds * 60 / 1000;
  fadeFrames = frames >= 2 ? frames : 1;
}

// The level moves in a straight line and then holds the target: 45 frames into a 90-frame rise
// from 1.0 to 2.0 it is 1.5.
float Runtime::pcFadeLevel() const {
  const std::uint64_t elapsed = frameNumber - fadeStart;
  if (elapsed >= static_cast<std::uint64_t>(fadeFrames)) return fadeTo;
  return fadeFrom + (fadeTo - fadeFrom) * static_cast<float>(elapsed) / static_cast<float>(fadeFrames);
}

}  // namespace vesk::game
