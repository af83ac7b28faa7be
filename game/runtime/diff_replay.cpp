/*
 * Replays recorded memory writes into the running game, frame by frame, and records the watched
 * memory that results. load() reads the whole recording and opens the output. Then each frame
 * needs apply() at its start, noteTask() as tasks come up and record() at its end. frameIndex
 * picks the frame's runs and between-task writes, and only record() moves it on. midCursor and the
 * task order last for one frame and are reset by apply().
 */
#include "game/runtime/diff_replay.h"

#include <cstring>
#include <string_view>

#include "port/layout.h"
#include "util/file_io.h"

namespace vesk::game {

using port::A;

namespace {

// The list has 32 slots of four bytes.
constexpr std::uint32_t kVblankEnd = A::kVblankList + 32 * 4;
constexpr std::uint64_t kBlockHead = 12;  // tag, frame number, run count

// Bytes 78 56 34 12 give 0x12345678. There is no bounds check here: callers first make sure that
// four bytes are left.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::uint64_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> 8 * i));
}

// Bytes of emulated memory, a page at a time; unmapped ones read as the
// memory's fault rule gives them.
void appendBytes(port::Mem& m, std::uint32_t address, std::uint32_t length, std::vector<std::uint8_t>& out) {
  // A host pointer is used only up to the end of its page, so each step takes the lesser of the
  // bytes left in the page and the bytes left to copy.
  while (length > 0) {
    const std::uint32_t inPage = port::Mem::kPageSize - (address & (port::Mem::kPageSize - 1));
    const std::uint32_t n = length < inPage ? length : inPage;
    if (const std::uint8_t* h = m.host(address))
      out.insert(out.end(), h, h + n);
    else
      for (std::uint32_t i = 0; i < n; ++i) out.push_back(m.u8(address + i));
    address += n;
    length -= n;
  }
}

// One frame block from `at`: its runs and between-task writes, and the offset
// past it; false when the block reaches past the end of the file. Counts are
// trusted only as far as the bytes they describe are there.
bool readBlock(const std::vector<std::uint8_t>& b, std::uint64_t at, std::vector<DiffReplay::Run>& runs,
               std::vector<DiffReplay::Mid>& mids, std::uint64_t& next) {
  // p stays at or below size throughout, so size - p cannot wrap, and each length is compared with
  // what is left before it is added. The caller has checked that the 12-byte head is there.
  const std::uint64_t size = b.size();
  const std::uint32_t runCount = le32(b, at + 8);
  std::uint64_t p = at + kBlockHead;
  for (std::uint32_t r = 0; r < runCount; ++r) {
    if (size - p < 8) return false;
    const std::uint32_t address = le32(b, p);
    const std::uint64_t length = le32(b, p + 4);
    p += 8;
    if (size - p < length) return false;
    runs.push_back({address, std::vector<std::uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(p),
                                                       b.begin() + static_cast<std::ptrdiff_t>(p + length))});
    p += length;
  }
  if (size - p < 4) return false;
  const std::uint64_t midCount = le32(b, p);
  p += 4;
  // Dividing avoids a product and refuses a large count before memory is reserved for it: with 40
  // bytes left, at most 2 entries of 16 bytes fit.
  if ((size - p) / 16 < midCount) return false;
  mids.reserve(midCount);
  for (std::uint64_t m = 0; m < midCount; ++m, p += 16)
    mids.push_back({le32(b, p), le32(b, p + 4), {b[p + 8], b[p + 9], b[p + 10], b[p + 11]}, le32(b, p + 12)});
  next = p;
  return true;
}

// A whole field of hexadecimal digits, with an optional "0x", that fits in 32
// bits.
bool hexField(std::string_view f, std::uint32_t& value) {
  if (f.size() >= 2 && f[0] == '0' && (f[1] == 'x' || f[1] == 'X')) f.remove_prefix(2);
  // A bare "0x" is empty by now and refused. Leading zeros count as digits, so nine digits fail
  // even when the value is small.
  if (f.empty() || f.size() > 8) return false;
  std::uint32_t v = 0;
  for (const char c : f) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  value = v;
  return true;
}

// The state map: a name, an address and a length a line, separated by tabs.
// Lines that are empty, start with '#', have fewer than three fields or a
// field that is not hexadecimal are skipped; a range outside work memory is
// refused.
bool readStateMap(const std::string& path, std::vector<std::pair<std::uint32_t, std::uint32_t>>& watch,
                  std::string& error) {
  // A file that cannot be read is treated as empty and ends in the same "no state map" error.
  std::string text;
  if (readWholeFile(path, text) != ReadResult::Ok) text.clear();
  std::size_t line = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view l(text.data() + at, end - at);
    at = end + 1;
    // Skipped lines are counted too, so the number in an error matches the file.
    ++line;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (l.empty() || l[0] == '#') continue;
    const std::size_t t1 = l.find('\t');
    if (t1 == std::string_view::npos) continue;
    const std::size_t t2 = l.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) continue;
    const std::size_t t3 = l.find('\t', t2 + 1);
    std::uint32_t address = 0, length = 0;
    // The length ends at a third tab or at the end of the line; fields after it are ignored.
    if (!hexField(l.substr(t1 + 1, t2 - t1 - 1), address) ||
        !hexField(l.substr(t2 + 1, t3 == std::string_view::npos ? std::string_view::npos : t3 - t2 - 1), length))
      continue;
    // The sum is taken in 64 bits: in 32 bits, 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass as in
    // range.
    if (address < A::kWorkRam || length > A::kWorkRamBytes ||
        std::uint64_t{address} + length > std::uint64_t{A::kWorkRam} + A::kWorkRamBytes) {
      error = path + ": bad range on line " + std::to_string(line);
      return false;
    }
    watch.emplace_back(address, length);
  }
  if (watch.empty()) {
    error = path + ": no state map";
    return false;
  }
  return true;
}

}  // namespace

DiffReplay::DiffReplay() { taskSet.max_load_factor(1.0f); }

DiffReplay::~DiffReplay() = default;

bool DiffReplay::load(const std::string& folder, const std::string& stateMap, std::string& error) {
  dir = folder;
  // This file is optional: without it palette2 is empty and loading goes on.
  if (readWholeFile(dir + "/palette2.bin", palette2) != ReadResult::Ok) palette2.clear();

  std::vector<std::uint8_t> in;
  static constexpr char kMagic[] = "VESKINP1";
  if (readWholeFile(dir + "/inputs.bin", in) != ReadResult::Ok || in.size() < 8 ||
      std::memcmp(in.data(), kMagic, 8) != 0) {
    error = dir + "/inputs.bin: missing or not VESKINP1";
    return false;
  }
  frames.clear();
  mids.clear();
  std::uint32_t first = 0;
  for (std::uint64_t at = 8; in.size() - at >= kBlockHead;) {
    if (std::memcmp(in.data() + at, "INPT", 4) != 0) {
      error = "inputs.bin: bad frame at byte " + std::to_string(at);
      return false;
    }
    const std::uint32_t number = le32(in, at + 4);
    // Frame numbers must follow one another. A gap ends the recording without an error: of 100,
    // 101 and 103 the first two are kept.
    if (frames.empty())
      first = number;
    else if (number != first + static_cast<std::uint32_t>(frames.size()))
      break;
    std::vector<Run> runs;
    std::vector<Mid> blockMids;
    // `at` goes in by value and comes back as the offset of the next block. A block cut off by the
    // end of the file is dropped, and the whole frames before it are used.
    if (!readBlock(in, at, runs, blockMids, at)) break;
    frames.push_back(std::move(runs));
    mids.push_back(std::move(blockMids));
  }
  if (frames.empty()) {
    error = "inputs.bin: no frames";
    return false;
  }
  // One less than the first number, so that record() gets that number at frameIndex 0.
  baseFrame = first - 1;

  watch.clear();
  if (!readStateMap(stateMap, watch, error)) return false;

  // Opened only once the inputs and the state map have been accepted, so a load that fails on
  // those leaves an earlier ours.rec as it was.
  out.reset(std::fopen((dir + "/ours.rec").c_str(), "wb"));
  if (!out) {
    error = dir + "/ours.rec: cannot write";
    return false;
  }
  // The frames carry the watched bytes without addresses or lengths, so a reader needs this list
  // to split them. Three ranges make a header of 8 + 4 + 3 * 8 = 36 bytes.
  std::vector<std::uint8_t> header{'V', 'E', 'S', 'K', 'R', 'E', 'C', '1'};
  put32(header, static_cast<std::uint32_t>(watch.size()));
  for (const auto& [address, length] : watch) {
    put32(header, address);
    put32(header, length);
  }
  std::fwrite(header.data(), 1, header.size(), out.get());
  return true;
}

void DiffReplay::apply(port::Mem& m) {
  taskOrder.clear();
  taskSet.clear();
  mem = &m;
  midCursor = 0;
  // Past the last recorded frame nothing is written to memory, but record() still writes its
  // frames.
  if (frameIndex >= frames.size()) return;
  for (const Run& r : frames[frameIndex])
    for (std::size_t i = 0; i < r.bytes.size(); ++i) m.set8(r.address + static_cast<std::uint32_t>(i), r.bytes[i]);
  // Position 0 writes go in here, before any task of the frame is noted.
  midUpTo(0);
}

void DiffReplay::noteTask(std::uint32_t task) {
  // Only a task's first appearance in a frame counts. The third distinct task brings in the writes
  // of position 2.
  if (!taskSet.insert(task).second) return;
  taskOrder.push_back(task);
  midUpTo(static_cast<std::uint32_t>(taskOrder.size() - 1));
}

// Makes the frame's writes up to and including `position`, going on from where the last call
// stopped. The loop ends at the first later position, so it relies on the list being in rising
// order.
void DiffReplay::midUpTo(std::uint32_t position) {
  if (!mem || frameIndex >= mids.size()) return;
  const std::vector<Mid>& list = mids[frameIndex];
  if (midCursor >= list.size()) return;
  // The texture palette list as it was when these writes began: a queued
  // upload that the recording ran took that list.
  const std::uint32_t paletteList = mem->u32(A::kTexturePaletteNext);
  for (; midCursor < list.size() && list[midCursor].position <= position; ++midCursor) {
    const Mid& w = list[midCursor];
    const bool queue = w.address >= A::kVblankList && w.address < kVblankEnd;
    const std::uint32_t slot = w.address & ~3u;
    const std::uint32_t before = queue ? mem->u32(slot) : 0;
    // Each byte of `lanes` switches one byte of the value: 0x0000FFFF writes the first two and
    // leaves the others as they are.
    for (int i = 0; i < 4; ++i)
      if (w.lanes & 0xFFu << 8 * i) mem->set8(w.address + static_cast<std::uint32_t>(i), w.value[i]);
    // A slot that goes from an entry to 0 means the recorded run had taken that entry, so the old
    // value is handed to onVblank.
    if (before != 0 && mem->u32(slot) == 0 && onVblank) onVblank(before, paletteList);
  }
}

void DiffReplay::record(port::Mem& m) {
  // Makes whatever writes are left, including those placed after the last task noted, before
  // memory is read.
  midUpTo(0xFFFFFFFF);
  const std::uint32_t frame = baseFrame + frameIndex + 1;
  static constexpr std::uint8_t kFrameTag[] = {'F', 'R', 'A', 'M'};
  frameBytes.assign(std::begin(kFrameTag), std::end(kFrameTag));
  put32(frameBytes, frame);
  put32(frameBytes, m.u32(A::kFrameCounter));
  put32(frameBytes, m.u32(A::kMode));
  put32(frameBytes, m.u32(A::kRandState));
  for (const auto& [address, length] : watch) appendBytes(m, address, length, frameBytes);
  // The number of tasks is known only after the filter below, so a 0 holds its place and is
  // overwritten afterwards.
  const std::size_t countAt = frameBytes.size();
  put32(frameBytes, 0);
  std::uint32_t tasks = 0;
  for (const std::uint32_t t : taskOrder) {
    // The range is tested before the tag is read; a noted task that no longer carries the tag is
    // left out.
    if (t < A::kWorkRam || t - A::kWorkRam >= A::kWorkRamBytes || m.u32(t + 12) != A::kTaskTag) continue;
    // The heap block's size in words sits just before the record.
    const std::uint64_t blockBytes = std::uint64_t{m.u32(t - 12)} * 4;
    // 13 words are 52 bytes and give 52 - 16 = 36. A block size outside 32 to 8208 is not
    // believed, and only 16 bytes are recorded.
    const std::uint32_t size = blockBytes >= 32 && blockBytes <= 8208 ? static_cast<std::uint32_t>(blockBytes - 16) : 16;
    put32(frameBytes, t);
    put32(frameBytes, size);
    appendBytes(m, t, size, frameBytes);
    ++tasks;
  }
  for (int i = 0; i < 4; ++i) frameBytes[countAt + i] = static_cast<std::uint8_t>(tasks >> 8 * i);
  if (out) std::fwrite(frameBytes.data(), 1, frameBytes.size(), out.get());
  // Counted from the first recorded frame: with fullEvery at 100 the first dump comes at the 100th
  // frame, whatever its number.
  if (fullEvery > 0 && (frame - baseFrame) % static_cast<std::uint32_t>(fullEvery) == 0) fullDump(m, frame);
  // Comes last, because midUpTo() and the frame number above both use the present index.
  ++frameIndex;
}

void DiffReplay::fullDump(port::Mem& m, std::uint32_t frame) const {
  // Filled with zeros first, so a page without host memory leaves zeros and each dump has the full
  // size.
  std::string bytes(A::kWorkRamBytes, '\0');
  for (std::uint32_t at = 0; at < A::kWorkRamBytes; at += port::Mem::kPageSize)
    if (const std::uint8_t* page = m.host(A::kWorkRam + at)) std::memcpy(bytes.data() + at, page, port::Mem::kPageSize);
  char name[32];
  std::snprintf(name, sizeof name, "/ours_full_%06u.bin", frame);
  std::string error;
  replaceFile(dir + name, bytes, error);  // a dump that cannot be written is skipped
}

}  // namespace vesk::game
