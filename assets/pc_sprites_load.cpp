// Loading the PC sprites: the sprite file with its release differences, the
// process-wide cache of raw pages, the palettes, page decoding on worker
// threads, the grey font and the blood colour.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "assets/pc_files.h"
#include "assets/pc_sprites.h"
#include "assets/pcfs.h"
#include "assets/piff.h"
#include "assets/vmc.h"

namespace vesk::assets {

namespace {

constexpr const char* kSpriteFile = "SPRITE/SPR.RBH";
constexpr const char* kTextureFile = "ART/STAGE1/CREATURE/BIGGER.VMC";
constexpr std::size_t kBodyAt = 40;
// The record's head holds the part count at 0, four header words at 4, the width at 12 and the
// height at 14; the parts follow at 16.
constexpr std::size_t kRecordHead = 16;
constexpr std::size_t kPartSize = 16;
constexpr std::uint32_t kMaxParts = 64;
constexpr std::uint16_t kMaxSide = 8192;
constexpr int kJapanesePageShift = 7;
constexpr std::size_t kMaxThreads = 8;
constexpr std::size_t kJobsOnCaller = 8;  // this many pages or fewer stay on the calling thread
constexpr int kGreyFirst = 2, kGreyLast = 160, kWhiteFontShift = 411;
constexpr std::uint8_t kGreyShade = 150;

std::atomic<int> decodeThreads{0};

// One read of the wanted raw pages of a texture file. The file's size and
// time are part of the key, so that a file replaced at the same path is
// read anew.
struct RawPages {
  std::string vmcPath, spanishPath;
  std::set<int> wanted;
  std::uint64_t fileSize = 0;
  std::int64_t fileTime = 0;
  bool ok = false;
  std::vector<VmcRawPage> raw;

  bool sameAs(const RawPages& o) const {
    return vmcPath == o.vmcPath && spanishPath == o.spanishPath && wanted == o.wanted &&
           fileSize == o.fileSize && fileTime == o.fileTime;
  }
};

struct RawCache {
  std::mutex lock;
  std::shared_ptr<const RawPages> last;
};

RawCache& rawCache() {
  static RawCache cache;
  return cache;
}

// The Spanish release's text pages take the place of the 1998 ones.
void applySpanish(RawPages& r) {
  if (r.spanishPath.empty() || r.spanishPath == r.vmcPath) return;
  std::set<int> text;
  for (int p : r.wanted)
    if (p >= 0 && pcSpanishTextPage(std::uint32_t(p))) text.insert(p);
  std::vector<VmcRawPage> replaced;
  if (text.empty() || !readVmcRawPages(r.spanishPath, text, replaced)) return;
  // The map points into replaced, which must outlive the loop below. A page without a replacement
  // keeps its 1998 bytes.
  std::map<int, const std::vector<std::uint8_t>*> by;
  for (const auto& [page, bytes] : replaced) by[page] = &bytes;
  for (auto& [page, bytes] : r.raw)
    if (const auto it = by.find(page); it != by.end()) bytes = *it->second;
}

// Returns the kept read when its key matches, else reads anew. One read is kept at a time; holders
// of a displaced one keep it alive through their shared_ptr.
std::shared_ptr<const RawPages> rawPages(const std::string& pcDir, const std::set<int>& wanted) {
  auto wantedRead = std::make_shared<RawPages>();
  wantedRead->vmcPath = pcPath(pcDir, kTextureFile);
  wantedRead->spanishPath = pcSpanishTextures();
  wantedRead->wanted = wanted;
  pcfs::stamp(wantedRead->vmcPath, wantedRead->fileSize, wantedRead->fileTime);
  RawCache& cache = rawCache();
  // Held during the read as well, so that a second caller with the same key waits and then finds
  // the pages ready.
  std::lock_guard<std::mutex> hold(cache.lock);
  if (cache.last && cache.last->sameAs(*wantedRead)) return cache.last;
  if (readVmcRawPages(wantedRead->vmcPath, wanted, wantedRead->raw)) {
    wantedRead->ok = true;
    applySpanish(*wantedRead);
    // Stored after the Spanish pages are in, since the cached object is const from here on. A
    // failed read is not stored, so a later call tries again.
    cache.last = wantedRead;
  }
  return wantedRead;
}

// An empty table means no palette: t() and c() then both give null, even if colours were read.
struct Palette {
  std::vector<std::uint8_t> table, colours;
  const std::vector<std::uint8_t>* t() const { return table.empty() ? nullptr : &table; }
  const std::vector<std::uint8_t>* c() const { return table.empty() ? nullptr : &colours; }
};

Palette readPalette(const std::string& pcDir, const std::string& name) {
  Palette p;
  pcfs::readFile(pcPath(pcDir, name + ".TBL"), p.table, nullptr);
  pcfs::readFile(pcPath(pcDir, name + ".PAL"), p.colours, nullptr);
  if (p.table.size() != 65536 || p.colours.size() < 1024) p.table.clear();
  return p;
}

// Borrowed pointers: the raw bytes and both pages must stay in place until decodeAll() returns.
// brown is null without a brown palette.
struct Job {
  const std::vector<std::uint8_t>* raw;
  PcSprites::Page* stage;
  PcSprites::Page* brown;
};

void decode(const Job& job, const Palette& stage, const Palette& brown) {
  job.stage->assign(65536, 0);
  vmcTexelsToRgba(job.raw->data(), reinterpret_cast<std::uint8_t*>(job.stage->data()), stage.t(), stage.c());
  if (!job.brown) return;
  job.brown->assign(65536, 0);
  vmcTexelsToRgba(job.raw->data(), reinterpret_cast<std::uint8_t*>(job.brown->data()), brown.t(), brown.c());
}

// Every job on the calling thread and up to seven more; the workers share
// only the job counter, and each writes only its own job's pages.
void decodeAll(const std::vector<Job>& jobs, const Palette& stage, const Palette& brown) {
  std::size_t threads = 1;
  const int forced = decodeThreads.load();
  const std::size_t machine = forced > 0 ? std::size_t(forced) : std::thread::hardware_concurrency();
  if (machine >= 2 && jobs.size() > kJobsOnCaller) threads = std::min(machine, kMaxThreads);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();) decode(jobs[j], stage, brown);
  };
  std::vector<std::thread> workers;
  for (std::size_t k = 1; k < threads; ++k) workers.emplace_back(work);
  work();
  // The workers use next, jobs and the palettes by reference, so they must be done before this
  // returns.
  for (std::thread& w : workers) w.join();
}

bool traceSprites() {
  static const bool on = std::getenv("VESK_TRACE_SPRITES") != nullptr;
  return on;
}

}  // namespace

void PcSprites::setDecodeThreads(int threads) { decodeThreads = std::max(threads, 0); }

// The sprite table comes first, because its parts tell which texture pages to read. The result is
// false only when the sprite file or the texture file fails; a missing palette or blood set does
// not stop the load.
bool PcSprites::load(const std::string& folder, std::string& error, int stage, int bloodColour,
                     const std::string& paletteName) {
  std::vector<std::uint8_t> file;
  pcfs::readFile(pcPath(folder, kSpriteFile), file, nullptr);
  // The tags and the length at 36 are read only from a file of at least 48 bytes. A rejected file
  // leaves an earlier load untouched.
  if (file.size() < 48 || std::memcmp(file.data(), "PIFF", 4) != 0 || std::memcmp(file.data() + 32, "BODY", 4) != 0) {
    error = "SPRITE/SPR.RBH missing or not an RBH file";
    return false;
  }
  const std::uint8_t* body = file.data() + kBodyAt;
  // The stated length is capped by the bytes really there, so the bounds tests below hold for a
  // cut-off file too.
  const std::size_t avail = std::min<std::size_t>(file.size() - kBodyAt, piff::le32(file.data() + 36));
  // The body opens with a table of 32-bit offsets and the first record follows it, so the first
  // offset divided by 4 is the sprite count: an offset of 4000 means 1000 sprites.
  const std::size_t count = avail >= 4 ? std::min<std::size_t>(avail / 4, piff::le32(body) / 4) : 0;
  const bool japanese = count == std::size_t(kJapaneseCount);
  if (!japanese && count != std::size_t(kUsCount))
    std::fprintf(stderr, "PC sprites: SPRITE/SPR.RBH has %zu sprites (the 1998 release: %zu): another version\n",
                 count, std::size_t(kUsCount));
  const std::size_t first = japanese ? kJapaneseOffset : 0;
  sprites.assign(count + first, Sprite{});

  std::set<int> wanted;
  std::size_t unreadable = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t offset = piff::le32(body + 4 * i);
    if (offset + kRecordHead > avail) {
      // The sprite keeps its blank slot, so the numbers of the later ones do not shift.
      ++unreadable;
      continue;
    }
    const std::uint8_t* r = body + offset;
    Sprite s;
    for (int k = 0; k < 4; ++k) s.header[k] = piff::le16(r + 4 + 2 * k);
    s.width = piff::le16(r + 12);
    s.height = piff::le16(r + 14);
    if (s.width > kMaxSide || s.height > kMaxSide) {
      ++unreadable;
      continue;
    }
    // The bounds test above keeps the subtraction from wrapping. With avail 100 and offset 20
    // there is room for (100 - 16 - 20) / 16 = 4 parts, even if the record claims more.
    const std::size_t parts =
        std::min<std::size_t>({piff::le32(r), (avail - kRecordHead - offset) / kPartSize, kMaxParts});
    for (std::size_t k = 0; k < parts; ++k) {
      const std::uint8_t* p = r + kRecordHead + kPartSize * k;
      Piece piece;
      piece.x0 = std::int16_t(piff::le16(p));
      piece.y0 = std::int16_t(piff::le16(p + 2));
      piece.x1 = std::int16_t(piff::le16(p + 4));
      piece.y1 = std::int16_t(piff::le16(p + 6));
      piece.u = p[8];
      piece.v = p[9];
      piece.page = std::int16_t(piff::le16(p + 12));
      // Shifted before it enters wanted, so that the part and the page read agree: page 1 becomes
      // 8 and 511 becomes 518, while 0 and 512 stay.
      if (japanese && piece.page >= 1 && piece.page <= 511) piece.page = std::int16_t(piece.page + kJapanesePageShift);
      wanted.insert(piece.page);
      s.parts.push_back(piece);
    }
    sprites[first + i] = std::move(s);
  }
  if (unreadable)
    std::fprintf(stderr, "PC sprites: SPRITE/SPR.RBH: %zu of %zu sprites unreadable (a damaged file?)\n", unreadable,
                 count);
  if (japanese)
    std::fprintf(stderr, "PC sprites: the Japanese PC release's SPR.RBH (%zu sprites): read as the US release's numbers\n",
                 count);

  const std::shared_ptr<const RawPages> raw = rawPages(folder, wanted);
  if (!raw->ok) {
    error = "ART/STAGE1/CREATURE/BIGGER.VMC missing";
    sprites.clear();
    return false;
  }

  Palette stagePalette, brown;
  if (!std::getenv("VESK_PC_NO_PAL")) {
    // Without a name the stage is clamped: 0 takes STAGE1 and 9 takes STAGE4. BROWN is tried only
    // with a usable stage palette.
    stagePalette = readPalette(folder, paletteName.empty() ? "STAGE" + std::to_string(std::clamp(stage, 1, 4)) : paletteName);
    if (!stagePalette.table.empty()) brown = readPalette(folder, "BROWN");
  }

  pages.clear();
  brownPages.clear();
  useBrown = false;
  pcDir = folder;
  tbl = stagePalette.table;
  pal = stagePalette.table.empty() ? std::vector<std::uint8_t>{} : stagePalette.colours;
  bloodMasks.clear();
  masksBuilt = false;

  std::map<int, const std::vector<std::uint8_t>*> latest;  // a page read twice: its last chunk
  for (const auto& [page, bytes] : raw->raw) latest[page] = &bytes;
  std::vector<Job> jobs;
  for (const auto& [page, bytes] : latest)
    jobs.push_back({bytes, &pages[page], brown.table.empty() ? nullptr : &brownPages[page]});
  decodeAll(jobs, stagePalette, brown);

  std::size_t grey = 0;
  // Glyph 2 is taken from 413 and glyph 160 from 571. The size test ends the loop once the white
  // counterpart lies past the table.
  for (int i = kGreyFirst; i <= kGreyLast && sprites.size() > std::size_t(i + kWhiteFontShift); ++i) {
    const int white = i + kWhiteFontShift;
    if (images.count(i) || drawableFromPages(i) || !(images.count(white) || drawableFromPages(white))) continue;
    const Sprite& w = sprites[std::size_t(white)];
    Sprite& g = sprites[std::size_t(i)];
    std::copy(std::begin(w.header), std::end(w.header), g.header);
    g.width = w.width;
    g.height = w.height;
    g.parts = w.parts;
    g.shade = kGreyShade;
    ++grey;
  }
  if (grey)
    std::fprintf(stderr, "PC sprites: the grey font drawn from the white one (%zu glyphs; not in these PC files)\n",
                 grey);

  std::vector<std::uint16_t> numbers;
  // The blood pages are matched to this list by position, and the loop below walks pages again
  // with k, so no page may be added or removed in between.
  for (const auto& [page, texels] : pages) numbers.push_back(std::uint16_t(page));
  std::vector<std::vector<std::uint8_t>> blood;
  std::string bloodError;
  if (pcBloodPages(folder, std::uint32_t(bloodColour), numbers, blood, bloodError, stagePalette.t(),
                   stagePalette.c()) &&
      blood.size() == numbers.size()) {
    std::size_t total = 0, k = 0;
    for (auto& [page, texels] : pages) {
      const std::vector<std::uint8_t>& b = blood[k++];
      auto* d = reinterpret_cast<std::uint8_t*>(texels.data());
      std::size_t here = 0;
      for (std::size_t t = 0; 4 * t + 3 < b.size() && t < texels.size(); ++t) {
        std::uint8_t* px = d + 4 * t;
        const std::uint8_t* s = b.data() + 4 * t;
        // A texel changes where both pages have a non-zero alpha and the colours differ; its alpha
        // stays. With 200,0,0,255 in the sprite and 0,180,0,255 in the blood page it becomes
        // 0,180,0,255. The brown pages are not recoloured.
        if (!px[3] || !s[3] || (px[0] == s[0] && px[1] == s[1] && px[2] == s[2])) continue;
        std::copy(s, s + 3, px);
        ++here;
      }
      if (here && traceSprites()) std::fprintf(stderr, "PC sprites: page %d: %zu blood texels\n", page, here);
      total += here;
    }
    std::fprintf(stderr, "PC sprites: blood colour %X: %zu texels from the blood set\n", unsigned(bloodColour), total);
  } else if (!bloodError.empty()) {
    std::fprintf(stderr, "PC sprites: blood colour %X not applied: %s\n", unsigned(bloodColour), bloodError.c_str());
  }
  return true;
}

}  // namespace vesk::assets
