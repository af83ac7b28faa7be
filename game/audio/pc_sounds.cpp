// The PC edition's sound data: the cue table inside its program file, the
// sound bank with the sample table and the sample bytes, the one-shot voice
// files, and the Spanish edition's dubbed voices.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "assets/pcfs.h"
#include "assets/piff.h"
#include "game/audio/audio.h"
#include "game/audio/find_path.h"

namespace vesk::game {

namespace {

constexpr std::uint32_t kCueTableAddress = 0x5CBDA8;
constexpr int kCueRows = 269;
constexpr std::uint32_t kCueRecord = 12;
// Large enough that readPe can read the header offset at byte 60 without a size check of its own.
constexpr size_t kSmallestProgram = 1024;
constexpr int kSpanishSample = 53;

using piff::le16;
using piff::le32;

// The BODY chunks of an RBH file that lie whole inside it, in file order.
std::vector<piff::Chunk> rbhBodies(const std::vector<std::uint8_t>& bytes) {
  std::vector<piff::Chunk> bodies;
  if (bytes.size() < 20 || !piff::hasForm(bytes.data(), bytes.size(), "RBHF")) return bodies;
  for (const piff::Chunk& c : piff::chunks(bytes.data(), bytes.size(), "BODY")) {
    // The list ends at the first chunk that overruns the file. Skipping it instead would shift the
    // later ones, and callers tell the sample table from the sound bytes by position.
    if (c.offset + c.size > bytes.size()) break;
    bodies.push_back(c);
  }
  return bodies;
}

// The sections of a 32-bit PE file, each field checked against the file.
struct Section {
  std::uint32_t virtualSize, address, rawSize, rawOffset;
};

struct PeImage {
  std::uint32_t imageBase = 0;
  std::vector<Section> sections;

  // The file offset of virtual address `va` with `need` bytes after it in
  // the file, through the first section that holds it; false when none does.
  bool offsetOf(std::uint32_t va, std::uint64_t need, size_t fileSize, std::uint64_t& at) const {
    for (const Section& s : sections) {
      const std::uint64_t start = std::uint64_t{imageBase} + s.address;
      const std::uint64_t end = start + std::max(s.virtualSize, s.rawSize);
      // A section can take up more memory than it has bytes in the file; an address in that tail
      // has no file offset, so the search goes on. With base 0x400000, a section at 0x1000 and raw
      // offset 0x400, address 0x401010 gives offset 0x410.
      if (va < start || va >= end || va - start >= s.rawSize) continue;
      at = std::uint64_t{s.rawOffset} + (va - start);
      return at + need <= fileSize;
    }
    return false;
  }
};

// False when the file has no PE signature where its header points.
bool readPe(const std::vector<std::uint8_t>& f, PeImage& pe) {
  const std::uint64_t sig = le32(f.data() + 60);
  if (sig + 24 > f.size() || std::memcmp(f.data() + sig, "PE\0\0", 4) != 0) return false;
  const unsigned count = le16(f.data() + sig + 6);
  const std::uint64_t optional = le16(f.data() + sig + 20);
  // The image base sits 28 bytes into the optional header, which follows the 4-byte signature and
  // the 20-byte file header. In a file too short to hold it the base stays 0.
  if (sig + 56 <= f.size()) pe.imageBase = le32(f.data() + sig + 52);
  const std::uint64_t table = sig + 24 + optional;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint64_t at = table + 40ull * i;
    if (at + 40 > f.size()) break;  // a table past the end holds no more sections
    const std::uint8_t* p = f.data() + at;
    pe.sections.push_back({le32(p + 8), le32(p + 12), le32(p + 16), le32(p + 20)});
  }
  return true;
}

// A one-shot's name goes into a path: letters, digits and '_' only.
bool plainName(const std::string& name) {
  // Refusing dots and slashes keeps a name read from the program file from leading outside the
  // SOUND directory.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_';
  });
}

}  // namespace

// The rows are built aside and moved into cues at the end, so a failed load leaves the former
// table in place.
bool Audio::loadCueTable(const std::string& path, std::string& err) {
  std::vector<std::uint8_t> f;
  if (!pcfs::readFile(path, f, nullptr) || f.size() < kSmallestProgram) {
    err = "PC files: cannot read " + path;
    return false;
  }
  PeImage pe;
  if (!readPe(f, pe)) {
    err = path + ": not a PE file";
    return false;
  }
  std::uint64_t table = 0;
  // Asking for all 269 * 12 = 3228 bytes here lets the loop below read each row without a check.
  if (!pe.offsetOf(kCueTableAddress, std::uint64_t{kCueRows} * kCueRecord, f.size(), table)) {
    err = path + ": no cue table at 0x5CBDA8 (not the 1998 QARNE.EXE?)";
    return false;
  }
  std::vector<Cue> rows(kCueRows);
  for (int i = 0; i < kCueRows; ++i) {
    const std::uint8_t* r = f.data() + table + static_cast<std::uint64_t>(i) * kCueRecord;
    Cue& c = rows[static_cast<size_t>(i)];
    c.kind = static_cast<int>(le32(r));
    c.value = static_cast<int>(le32(r + 8));
    std::uint64_t name = 0;
    // The name's length is not known yet, so 0 bytes are asked for and strnlen stops at the end of
    // the file at the latest. An address outside the file leaves the name empty, which loadOneShot
    // turns down.
    if (c.kind == 4 && pe.offsetOf(le32(r + 4), 0, f.size(), name)) {
      const auto* start = reinterpret_cast<const char*>(f.data() + name);
      c.name.assign(start, strnlen(start, f.size() - name));
    }
  }
  cues = std::move(rows);
  return true;
}

// Voices point straight into the buffers they play from. Call this with mixer_ held, before the
// buffer is freed or rewritten, or a voice would be left pointing at old memory.
void Audio::dropVoicesIn(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return;
  for (Voice& v : voices_)
    if (v.data >= bytes.data() && v.data < bytes.data() + bytes.size()) v = Voice{};
}

bool Audio::loadBank(const std::string& path, std::string& err) {
  std::vector<std::uint8_t> f;
  if (!pcfs::readFile(path, f, nullptr)) {
    err = "PC files: cannot read " + path;
    return false;
  }
  const auto bodies = rbhBodies(f);
  // Body 0 must be a whole number of SampleInfo records. Body 1 starts with 8 bytes that are not
  // kept in bank, so a shorter one would give assign a range that runs backwards.
  if (bodies.size() < 2 || bodies[0].size % sizeof(SampleInfo) != 0 || bodies[1].size < 8) {
    err = path + ": not the sound bank layout";
    return false;
  }
  std::vector<SampleInfo> table(bodies[0].size / sizeof(SampleInfo));
  std::memcpy(table.data(), f.data() + bodies[0].offset, bodies[0].size);
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  dropVoicesIn(bank);
  // The extra sounds' records lived at the end of the old table.
  for (const auto& entry : extras_) dropVoicesIn(entry.second.data);
  extras_.clear();
  samples = std::move(table);
  bank.assign(f.begin() + static_cast<std::ptrdiff_t>(bodies[1].offset + 8),
              f.begin() + static_cast<std::ptrdiff_t>(bodies[1].offset + bodies[1].size));
  return true;
}

// Copies the voice directory's bytes of one sample over the loaded bank's. Both tables must be the
// same size and both records identical, so that one offset and length fits both files. Any
// mismatch leaves the bank as it was.
void Audio::loadSpanishSample() {
  std::vector<std::uint8_t> f;
  const std::string path = findPath(voiceDir_, "SOUND/GAMESNDS.RBH", false);
  const auto bodies = pcfs::readFile(path, f, nullptr) ? rbhBodies(f) : std::vector<piff::Chunk>{};
  if (bodies.size() < 2 || bodies[0].size != samples.size() * sizeof(SampleInfo)) {
    say("spanish voices: cannot read " + voiceDir_ + "'s SOUND/GAMESNDS.RBH");
    return;
  }
  if (samples.size() <= kSpanishSample) return;
  const SampleInfo& ours = samples[kSpanishSample];
  const std::uint8_t* theirs = f.data() + bodies[0].offset + kSpanishSample * sizeof(SampleInfo);
  if (ours.present != 1 || std::memcmp(&ours, theirs, sizeof(SampleInfo)) != 0) return;
  const std::uint64_t end = std::uint64_t{ours.offset} + ours.length;
  // A body under 8 bytes is turned away before 8 is taken off its size. The end is a 64-bit sum,
  // so a large offset and length cannot wrap round to a small one.
  if (bodies[1].size < 8 || end > bodies[1].size - 8 || end > bank.size()) return;
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  std::memcpy(bank.data() + ours.offset, f.data() + bodies[1].offset + 8 + ours.offset, ours.length);
}

// init looks at voiceDir_ after loading the bank, so the directory must be set before it for the
// bank's dubbed sample to be replaced there. One-shots are forgotten here and read again from the
// new place when next asked for.
void Audio::setVoiceDir(const std::string& dir) {
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  if (dir == voiceDir_) return;
  voiceDir_ = dir;
  for (const auto& entry : oneShots_) dropVoicesIn(entry.second);
  oneShots_.clear();
}

// The result points into oneShots_ and is void once setVoiceDir clears it. An empty entry stands
// for a failed load, so a missing file is looked for and reported once rather than at each cue.
const std::vector<std::uint8_t>* Audio::loadOneShot(const std::string& name) {
  if (auto it = oneShots_.find(name); it != oneShots_.end()) return it->second.empty() ? nullptr : &it->second;
  const std::string rel = "SOUND/O_" + name + ".RBH";
  const bool spanish = !voiceDir_.empty() && voiceDir_ != pcDir_ && isDubbedFile(name);
  std::vector<std::uint8_t> sound;
  std::string path = (spanish ? voiceDir_ : pcDir_) + "/" + rel;
  if (plainName(name)) {
    path = spanish ? findPath(voiceDir_, rel, false) : findPath(pcDir_, rel, true);
    std::vector<std::uint8_t> f;
    const auto bodies = pcfs::readFile(path, f, nullptr) ? rbhBodies(f) : std::vector<piff::Chunk>{};
    if (!bodies.empty() && bodies[0].size >= 9)
      sound.assign(f.begin() + static_cast<std::ptrdiff_t>(bodies[0].offset + 8),
                   f.begin() + static_cast<std::ptrdiff_t>(bodies[0].offset + bodies[0].size));
  }
  if (sound.empty()) {
    say("sound: cannot read " + path);
    oneShots_[name];
    return nullptr;
  }
  if (spanish) trace("[sound] O_%s: the Spanish line (%s)\n", name.c_str(), path.c_str());
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  return &(oneShots_[name] = std::move(sound));
}

const Audio::SampleInfo* Audio::slotOf(const Cue& row) const {
  if (row.kind != 1 && row.kind != 4) return nullptr;
  // The slot is the low 16 bits of the value: 0x10005 gives slot 5.
  const auto slot = static_cast<size_t>(row.value & 0xFFFF);
  return slot < samples.size() ? &samples[slot] : nullptr;
}

// A kind 4 cue may read its file from disk here. Its length is the shorter of the record's and the
// file's. A record without a rate counts as 11025 Hz, so a length of 22050 then lasts 2 seconds.
double Audio::cueLength(int row) {
  if (row < 0 || static_cast<size_t>(row) >= cues.size()) return 0;
  const Cue& c = cues[static_cast<size_t>(row)];
  const SampleInfo* r = slotOf(c);
  if (!r) return 0;
  std::uint32_t length = r->length;
  if (c.kind == 4) {
    const std::vector<std::uint8_t>* sound = loadOneShot(c.name);
    if (!sound) return 0;
    length = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(sound->size()));
  }
  return length / static_cast<double>(r->rate ? r->rate : 11025);
}

bool Audio::cueLoops(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= cues.size()) return false;
  const SampleInfo* r = slotOf(cues[static_cast<size_t>(row)]);
  return r && (r->loopStart != 0 || (r->flags & 1));
}

}  // namespace vesk::game
