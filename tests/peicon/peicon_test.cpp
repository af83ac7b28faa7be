// The picture reader of Windows program files: against a program linked by
// the mingw linker with resources compiled by windres from an .ico and a
// .bmp that ImageMagick made (Pillow reading the pictures as the reference),
// and against small program files made here for the edge cases.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "peicon/peicon.h"
#include "tests/support/pe_program.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vesk::test::TempDir;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// --- A program linked by the real tools ------------------------------------

struct PeIconLinked : ::testing::Test {
  TempDir dir;
  // exe and ico hold the files' raw bytes; icon32 and bitmap hold decoded pixels, four bytes each
  // in red, green, blue, alpha order.
  Bytes exe, ico, icon32, bitmap;

  // Pillow's reading of a picture file as RGBA bytes.
  Bytes pixelsOf(const std::string& picture) {
    // Each call overwrites the same pixels.bin, so its content must be read back before the next
    // call. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    const std::string out = dir.file("pixels.bin");
    EXPECT_EQ(vesk::test::runDebianPython("import sys\nfrom PIL import Image\n"
                                          "open(sys.argv[2], 'wb').write(Image.open(sys.argv[1]).convert('RGBA').tobytes())",
                                          {picture, out}),
              0);
    return bytesOf(vesk::test::readAll(out));
  }

  // The steps depend on each other: pictures first, then the .ico and .bmp made from them, then
  // the program that embeds both. A failed ASSERT ends the setup and gtest then skips the test
  // body, so no test runs on half-made files. In the 32 x 32 picture, pixel (20, 1) gets alpha
  // 128, since 21 % 5 is not 0 and x is in the right half, while (4, 1) gets 0.
  void SetUp() override {
    // A 16 x 16 and a 32 x 32 picture with see-through, half-through and
    // solid pixels, a 256 x 256 one (stored as PNG), and a
    // 13 x 7 picture for the bitmap.
    ASSERT_EQ(vesk::test::runDebianPython(
                  "import sys, os\nfrom PIL import Image\nd = sys.argv[1]\n"
                  "for n in (16, 32):\n"
                  "    im = Image.new('RGBA', (n, n))\n"
                  "    im.putdata([((x * 8) % 256, (y * 8) % 256, (x * y) % 256,\n"
                  "                 0 if (x + y) % 5 == 0 else (255 if x < n // 2 else 128))\n"
                  "                for y in range(n) for x in range(n)])\n"
                  "    im.save(os.path.join(d, 'a%d.png' % n))\n"
                  "Image.new('RGBA', (256, 256), (10, 20, 30, 255)).save(os.path.join(d, 'a256.png'))\n"
                  "im = Image.new('RGB', (13, 7))\n"
                  "im.putdata([(x * 19 % 256, y * 37 % 256, (x + y) * 11 % 256) for y in range(7) for x in range(13)])\n"
                  "im.save(os.path.join(d, 'pic.png'))\n",
                  {dir.path().string()}),
              0);
    ASSERT_TRUE(
        vesk::test::writeIconGroup({dir.file("a16.png"), dir.file("a32.png"), dir.file("a256.png")}, dir.file("icon.ico")));
    ASSERT_EQ(vesk::test::runTool({"convert", dir.file("pic.png"), "BMP3:" + dir.file("pic.bmp")}), 0);
    // Both resources may have id 1 because ids are separate for each resource type. The window
    // icon test depends on the name QARNE.EXE.
    ASSERT_TRUE(vesk::test::linkResourceProgram(
        dir, "QARNE.EXE", "1 ICON \"" + dir.file("icon.ico") + "\"\n1 BITMAP \"" + dir.file("pic.bmp") + "\"\n"));
    exe = bytesOf(vesk::test::readAll(dir.file("QARNE.EXE")));
    ico = bytesOf(vesk::test::readAll(dir.file("icon.ico")));
    icon32 = pixelsOf(dir.file("a32.png"));
    bitmap = pixelsOf(dir.file("pic.bmp"));
    ASSERT_FALSE(exe.empty());
  }
};

TEST_F(PeIconLinked, TheLargestIconThatDecodesIsTheSolidOneBelowThePng) {
  peicon::Rgba out;
  ASSERT_TRUE(peicon::largestImage(exe, out));
  EXPECT_EQ(out.width, 32) << "the 256 x 256 image is PNG-compressed and left out";
  EXPECT_EQ(out.height, 32);
  // This must be fatal: the loop below indexes out.pixels by the size of icon32.
  ASSERT_EQ(out.pixels.size(), icon32.size());
  for (std::size_t i = 0; i < icon32.size(); i += 4) {
    EXPECT_EQ(out.pixels[i + 3], icon32[i + 3]) << "alpha of pixel " << i / 4;
    // The colour under a fully see-through pixel cannot be seen, so only its alpha is compared.
    if (icon32[i + 3] != 0) {
      EXPECT_EQ(Bytes(out.pixels.begin() + std::ptrdiff_t(i), out.pixels.begin() + std::ptrdiff_t(i + 3)),
                Bytes(icon32.begin() + std::ptrdiff_t(i), icon32.begin() + std::ptrdiff_t(i + 3)))
          << "pixel " << i / 4;
    }
  }
  peicon::Rgba fromPath;
  ASSERT_TRUE(peicon::largestImage(dir.file("QARNE.EXE"), fromPath));
  EXPECT_EQ(fromPath.pixels, out.pixels);
}

TEST_F(PeIconLinked, TheRebuiltIcoIsTheFileThatWentIn) {
  Bytes out;
  ASSERT_TRUE(peicon::extractIco(exe, out));
  // The comparison covers the whole file, so image order, directory fields and offsets must all
  // match, and the PNG image that largestImage leaves out must be present here.
  EXPECT_EQ(out, ico);
  Bytes fromPath;
  ASSERT_TRUE(peicon::extractIco(dir.file("QARNE.EXE"), fromPath));
  EXPECT_EQ(fromPath, ico);
}

TEST_F(PeIconLinked, TheFirstBitmapIsThePictureOpaque) {
  peicon::Rgba out;
  ASSERT_TRUE(peicon::firstBitmap(exe, out));
  EXPECT_EQ(out.width, 13);
  EXPECT_EQ(out.height, 7);
  // The source picture has no alpha, so Pillow's conversion gives 255 for each pixel, and this
  // equality also proves the result opaque. The odd width exercises row padding: at 24 bits, 13
  // pixels take 39 bytes and are stored as 40.
  EXPECT_EQ(out.pixels, bitmap);
}

TEST_F(PeIconLinked, TheWindowIconComesFromTheProgramInThePcFolder) {
  ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("icon", 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_TRUE(setWindowIconFromPc(window, dir.path().string()));
  EXPECT_FALSE(setWindowIconFromPc(window, "")) << "no folder";
  EXPECT_FALSE(setWindowIconFromPc(nullptr, dir.path().string())) << "no window";
  TempDir empty;
  EXPECT_FALSE(setWindowIconFromPc(window, empty.path().string())) << "no QARNE.EXE";
  // The window has to go before SDL_Quit shuts down the video subsystem it belongs to.
  SDL_DestroyWindow(window);
  SDL_Quit();
}

// --- Program files made here -------------------------------------------------

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  // Writing past the end grows the buffer with zeros, so callers can fill fields in any order,
  // even starting from an empty vector.
  if (b.size() < at + 2) b.resize(at + 2);
  // Low byte first, as Windows files store numbers; bits above the sixteenth are dropped.
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}
// The two arguments must be different vectors, since inserting a vector's own range into itself is
// undefined.
void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// One resource: each is a name entry of its own under its type (so two of
// one id make two entries); `noData` gives it a language directory that
// holds only a subdirectory.
struct Res {
  // The types used below are the Windows ones: 2 for a bitmap, 3 for a single icon image and 14
  // for an icon group, whose entries name type 3 resources by id.
  std::uint32_t type, id;
  Bytes data;
  bool noData = false;
};

struct Section {
  // raw is the file offset. It comes before rawSize here, while the section header stores the size
  // first, so brace lists must follow this order and not the file's.
  std::uint32_t va, vsize, raw, rawSize;
};

struct Layout {
  // 0x10B marks a 32-bit program and 0x20B a 64-bit one; programOf picks the optional header's
  // size and the resource table's place by it.
  std::uint16_t magic = 0x10B;
  std::vector<Section> before;  // section headers ahead of the resources'
};

// High enough that the filler sections in the tests do not cover it by accident.
constexpr std::uint32_t kResourceVa = 0x10000000;

// The resource tree as the section's bytes, types in the order first seen.
Bytes resourceTree(const std::vector<Res>& res) {
  std::vector<std::uint32_t> types;
  for (const Res& r : res)
    if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
  // A directory is a 16-byte header followed by 8 bytes for each entry.
  const auto dirSize = [](std::size_t n) { return 16 + 8 * n; };
  // Offsets are all fixed before anything is written, because parents point at parts further on.
  // The order is root, type directories, name directories, data entries, data. For one group of 20
  // bytes and one icon, the root takes 32 bytes, the type directories start at 32 and 56, the name
  // directories at 80 and 104, the data entries at 128 and 144, and the data at 160 and 180.
  std::uint32_t at = std::uint32_t(dirSize(types.size()));
  std::vector<std::uint32_t> typeDir, nameDir(res.size()), langDir(res.size()), dataEntry(res.size()),
      data(res.size());
  for (const std::uint32_t t : types) {
    typeDir.push_back(at);
    // Sized by the number of resources and not of distinct ids, since two resources with one id
    // keep an entry each.
    at += std::uint32_t(dirSize(std::size_t(std::count_if(res.begin(), res.end(), [t](const Res& r) { return r.type == t; }))));
  }
  // The comma stores the current offset before moving it on.
  for (std::size_t i = 0; i < res.size(); ++i) nameDir[i] = at, at += std::uint32_t(dirSize(1));
  // A data entry, or the empty directory of a resource without data: 16 bytes.
  for (std::size_t i = 0; i < res.size(); ++i) langDir[i] = at, at += 16;
  for (std::size_t i = 0; i < res.size(); ++i) {
    data[i] = at;
    // Padding to a multiple of 4 keeps the next resource aligned: 7 bytes take up 8.
    at += std::uint32_t((res[i].data.size() + 3) & ~std::size_t{3});
  }
  // The buffer has its full size and is zeroed, so fields not written below, such as the count of
  // named entries at offset 12 of each directory, read as 0.
  Bytes b(at, 0);
  put16(b, 14, std::uint32_t(types.size()));
  for (std::size_t k = 0; k < types.size(); ++k) {
    put32(b, 16 + 8 * k, types[k]);
    // The top bit says that the offset leads to another directory and not to a data entry.
    put32(b, 20 + 8 * k, typeDir[k] | 0x80000000u);
    // n counts only the resources of this type, so the entries stay packed although other types
    // are skipped.
    std::size_t n = 0;
    for (std::size_t i = 0; i < res.size(); ++i) {
      if (res[i].type != types[k]) continue;
      put32(b, typeDir[k] + 16 + 8 * n, res[i].id);
      put32(b, typeDir[k] + 20 + 8 * n, nameDir[i] | 0x80000000u);
      ++n;
    }
    put16(b, typeDir[k] + 14, std::uint32_t(n));
  }
  for (std::size_t i = 0; i < res.size(); ++i) {
    put16(b, nameDir[i] + 14, 1);
    put32(b, nameDir[i] + 16, 0x409);
    if (res[i].noData) {
      put32(b, nameDir[i] + 20, langDir[i] | 0x80000000u);  // an empty directory
    } else {
      put32(b, nameDir[i] + 20, langDir[i]);
      // Directory offsets count from the start of the tree, but a data entry holds a virtual
      // address, hence the added base. The size after it is the true one, without padding.
      put32(b, langDir[i], kResourceVa + data[i]);
      put32(b, langDir[i] + 4, std::uint32_t(res[i].data.size()));
    }
    std::copy(res[i].data.begin(), res[i].data.end(), b.begin() + data[i]);
  }
  return b;
}

// A program whose resource section holds the tree's bytes.
Bytes programOf(const Bytes& tree, const Layout& layout = {}) {
  const std::size_t pe = 0x80, optional = layout.magic == 0x20B ? 240 : 224;
  const std::size_t sections = layout.before.size() + 1;
  // The section table follows the 4-byte signature, the 20-byte file header and the optional
  // header.
  const std::size_t table = pe + 24 + optional;
  // The headers are rounded up to 512 bytes: with one section in a 32-bit file they end at 376 +
  // 40 = 416, so the tree starts at 512.
  const std::uint32_t raw = std::uint32_t((table + 40 * sections + 0x1FF) & ~std::size_t{0x1FF});
  Bytes b(raw, 0);
  b[0] = 'M';
  b[1] = 'Z';
  put32(b, 0x3C, std::uint32_t(pe));
  b[pe] = 'P';
  b[pe + 1] = 'E';
  put16(b, pe + 4, 0x14C);
  put16(b, pe + 6, std::uint32_t(sections));
  // A reader needs this size to find the section table.
  put16(b, pe + 20, std::uint32_t(optional));
  put16(b, pe + 24, layout.magic);
  // The address field of the resource entry in the data directory, which starts 16 bytes further
  // on in a 64-bit header. The size field after it stays 0.
  put32(b, pe + (layout.magic == 0x20B ? 152 : 136), kResourceVa);
  std::size_t s = table;
  // The extra headers come first, so they are met before the resource section in a search that
  // goes in table order.
  for (const Section& extra : layout.before) {
    put32(b, s + 8, extra.vsize);
    put32(b, s + 12, extra.va);
    put32(b, s + 16, extra.rawSize);
    put32(b, s + 20, extra.raw);
    s += 40;
  }
  put32(b, s + 8, std::uint32_t(tree.size()));
  put32(b, s + 12, kResourceVa);
  put32(b, s + 16, std::uint32_t(tree.size()));
  put32(b, s + 20, raw);
  // The buffer is still exactly raw bytes long here, so the tree lands at the offset written in
  // its section header.
  append(b, tree);
  return b;
}

Bytes program(const std::vector<Res>& res, const Layout& layout = {}) { return programOf(resourceTree(res), layout); }

struct GroupEntry {
  // One byte per side cannot hold 256, which is written as 0.
  std::uint8_t width, height;
  std::uint16_t bits, id;
};

Bytes iconGroup(const std::vector<GroupEntry>& entries) {
  Bytes b(6, 0);
  put16(b, 2, 1);
  put16(b, 4, std::uint32_t(entries.size()));
  for (const GroupEntry& e : entries) {
    const std::size_t at = b.size();
    // An entry takes 14 bytes and ends in the 16-bit id of the image. The image size at offset 8
    // is left 0.
    b.resize(at + 14, 0);
    b[at] = e.width;
    b[at + 1] = e.height;
    put16(b, at + 4, 1);
    put16(b, at + 6, e.bits);
    put16(b, at + 12, e.id);
  }
  return b;
}

// A device-independent bitmap of w x h pixels given top row first: for 1 to
// 8 bits palette indexes, for 24 and 32 bits 0xAARRGGBB. `storedHeight` is
// the header's height (an icon's is twice the rows); a mask (top first, 1 =
// see-through) follows the rows when given.
Bytes dib(int w, int h, int bits, const std::vector<std::uint32_t>& px, std::int32_t storedHeight,
          const std::vector<std::uint32_t>& palette = {}, const std::vector<int>& mask = {}, bool topFirst = false) {
  Bytes b(40, 0);
  put32(b, 0, 40);
  put32(b, 4, std::uint32_t(w));
  // A negative height becomes its two's complement and marks the rows as stored top first. The
  // caller must set topFirst to match, as nothing here ties the two together.
  put32(b, 8, std::uint32_t(storedHeight));
  put16(b, 12, 1);
  put16(b, 14, std::uint32_t(bits));
  put32(b, 32, std::uint32_t(palette.size()));
  // Palette entries are stored blue, green, red, unused: 0xFF0000 becomes 00 00 FF 00.
  for (const std::uint32_t c : palette) append(b, {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), 0});
  // Rows are padded to 4 bytes: three 4-bit pixels are 12 bits and take 4 bytes, four 24-bit
  // pixels take exactly 12.
  const std::size_t rowBytes = ((std::size_t(bits) * std::size_t(w) + 31) / 32) * 4;
  for (int k = 0; k < h; ++k) {
    const int y = topFirst ? k : h - 1 - k;
    Bytes row(rowBytes, 0);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = px[std::size_t(y * w + x)];
      if (bits <= 8) {
        const std::size_t bit = std::size_t(x) * std::size_t(bits);
        // The leftmost pixel takes the highest bits. At 4 bits, pixel 0 is shifted by 4 and pixel
        // 1 by 0, so indexes 0 and 1 give 0x01. An index too big for its bits would spill into its
        // neighbour.
        row[bit / 8] |= std::uint8_t(v << (8 - bits - bit % 8));
      } else {
        const std::size_t at = std::size_t(x) * std::size_t(bits / 8);
        row[at] = std::uint8_t(v);
        row[at + 1] = std::uint8_t(v >> 8);
        row[at + 2] = std::uint8_t(v >> 16);
        if (bits == 32) row[at + 3] = std::uint8_t(v >> 24);
      }
    }
    append(b, row);
  }
  if (!mask.empty()) {
    const std::size_t maskRow = ((std::size_t(w) + 31) / 32) * 4;
    for (int k = 0; k < h; ++k) {
      // The mask is written bottom first whatever topFirst says.
      const int y = h - 1 - k;
      Bytes row(maskRow, 0);
      for (int x = 0; x < w; ++x)
        if (mask[std::size_t(y * w + x)]) row[std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
      append(b, row);
    }
  }
  return b;
}

// The stored height is doubled to count the mask's rows, and the clear mask keeps the icon solid.
// At 24 bits the alpha of argb is dropped. A 4 x 4 icon takes 40 + 64 + 16 = 120 bytes at 32 bits
// and 104 at 24.
Bytes solidIcon(int w, std::uint32_t argb, int bits = 32) {
  return dib(w, w, bits, std::vector<std::uint32_t>(std::size_t(w * w), argb), 2 * w, {},
             std::vector<int>(std::size_t(w * w), 0));
}

std::vector<std::uint8_t> pixel(const peicon::Rgba& p, int x, int y) {
  // No bounds check: x and y must lie inside the picture.
  const auto at = p.pixels.begin() + std::ptrdiff_t((y * p.width + x) * 4);
  return {at, at + 4};
}

TEST(PeIconFile, MalformedFilesAreRefused) {
  const Bytes good = program({{14, 1, iconGroup({{2, 2, 32, 1}})}, {3, 1, solidIcon(2, 0xFF112233)}});
  peicon::Rgba out;
  // The unchanged file has to decode first, so that the refusals below can be put down to the one
  // change made in each copy.
  ASSERT_TRUE(peicon::largestImage(good, out));

  Bytes shortFile(255, 0);
  shortFile[0] = 'M';
  shortFile[1] = 'Z';
  Bytes farHeader = good;
  // The header offset now equals the file size, the first position past the end.
  put32(farHeader, 0x3C, std::uint32_t(good.size()));
  Bytes badMagic = good;
  put16(badMagic, 0x80 + 24, 0x107);
  Bytes noResources = good;
  put32(noResources, 0x80 + 136, 0);
  Bytes notPe = good;
  notPe[0x80 + 2] = 'X';
  for (const auto& [name, file] : std::vector<std::pair<const char*, Bytes>>{
           {"255 bytes", shortFile}, {"header past the end", farHeader}, {"magic 0x107", badMagic},
           {"no resource table", noResources}, {"no PE signature", notPe}}) {
    // Filled beforehand so that a write by a failing call would show.
    Bytes ico = {1, 2, 3};
    EXPECT_FALSE(peicon::largestImage(file, out)) << name;
    EXPECT_FALSE(peicon::extractIco(file, ico)) << name;
    EXPECT_EQ(ico, (Bytes{1, 2, 3})) << name << ": a failed rebuild leaves the output alone";
    EXPECT_FALSE(peicon::firstBitmap(file, out)) << name;
  }
}

TEST(PeIconFile, SectionsAreSearchedInTableOrderUpToTheNinetySixth) {
  const std::vector<Res> res = {{14, 1, iconGroup({{2, 2, 32, 1}})}, {3, 1, solidIcon(2, 0xFF112233)}};
  peicon::Rgba out;
  Layout wide;
  wide.magic = 0x20B;
  EXPECT_TRUE(peicon::largestImage(program(res, wide), out)) << "a 64-bit program reads the same";

  Layout many;
  // The fillers run from 0x1000 to 0x5F000, 16 bytes each, and none reaches the resource address;
  // they only push the real section to place 96.
  for (std::uint32_t i = 0; i < 95; ++i) many.before.push_back({0x1000 + 0x1000 * i, 0x10, 0, 0});
  EXPECT_TRUE(peicon::largestImage(program(res, many), out)) << "the resources in the 96th section";
  many.before.push_back({0x200000, 0x10, 0, 0});
  EXPECT_FALSE(peicon::largestImage(program(res, many), out)) << "the resources in the 97th section";

  // A section ahead that also holds the resource address wins, though it
  // maps it outside the file.
  Layout shadowed;
  shadowed.before.push_back({kResourceVa, 0x1000, 0x7FFFFFF0, 0});
  EXPECT_FALSE(peicon::largestImage(program(res, shadowed), out));
}

TEST(PeIconFile, TheWidestImageWithTheMostBitsIsTakenInGroupOrder) {
  peicon::Rgba out;
  // Width byte 0 is 256 wide: sorted first; here its image is missing, so
  // the next in the order is taken.
  const Bytes ordered = program({{14, 1, iconGroup({{4, 4, 24, 2}, {0, 0, 32, 9}, {4, 4, 32, 3}, {4, 4, 32, 4}})},
                                 {3, 2, solidIcon(4, 0xFF0000FF, 24)},
                                 {3, 3, solidIcon(4, 0xFF00FF00)},
                                 {3, 4, solidIcon(4, 0xFFFF0000)}});
  ASSERT_TRUE(peicon::largestImage(ordered, out));
  // The sorted order is id 9, which is missing, then 3, 4 and 2. Id 3 is the green one.
  EXPECT_EQ(pixel(out, 0, 0), (std::vector<std::uint8_t>{0, 255, 0, 255})) << "32 bits over 24, the earlier of two";

  Bytes ico;
  ASSERT_TRUE(peicon::extractIco(ordered, ico));
  const std::size_t s24 = solidIcon(4, 0, 24).size(), s32 = solidIcon(4, 0).size();
  // 6 + 48 + 104 + 240 = 398 bytes.
  ASSERT_EQ(ico.size(), 6 + 16 * 3 + s24 + 2 * s32) << "the missing image left out";
  EXPECT_EQ(ico[4], 3);
  // The rebuilt file keeps the group's own order, unlike the choice above: the 24-bit image listed
  // first is still first.
  EXPECT_EQ(ico[6], 4) << "width";
  EXPECT_EQ(ico[6 + 4], 1) << "planes";
  EXPECT_EQ(ico[6 + 6], 24) << "bit count";
  EXPECT_EQ(ico[6 + 16 + 6], 32);
  // The low two bytes of the offset are enough, as the expected value is 54 + 104 = 158.
  const std::uint32_t second = ico[6 + 16 + 12] | ico[6 + 16 + 13] << 8;
  EXPECT_EQ(second, 6 + 16 * 3 + s24) << "each offset follows the previous image";

  // A 256-wide image that is there: its width byte is written as 0.
  const Bytes big = program({{14, 1, iconGroup({{0, 0, 32, 7}})}, {3, 7, {0x89, 'P', 'N', 'G', 1, 2, 3}}});
  ASSERT_TRUE(peicon::extractIco(big, ico));
  EXPECT_EQ(ico[6], 0);
  EXPECT_EQ(Bytes(ico.end() - 7, ico.end()), (Bytes{0x89, 'P', 'N', 'G', 1, 2, 3})) << "copied unchanged";
  EXPECT_FALSE(peicon::largestImage(big, out)) << "a PNG image is never decoded";
}

TEST(PeIconFile, TransparencyComesFromAlphaOrTheMask) {
  // Pixel (1, 0) is marked see-through in the mask.
  const std::vector<int> mask = {0, 1, 0, 0};
  struct Case {
    const char* name;
    std::vector<std::uint32_t> px;
    bool cutMask;
    std::vector<std::uint8_t> alphas;
  } cases[] = {
      {"alpha all 0: the mask", {0x00102030, 0x00102030, 0x00102030, 0x00102030}, false, {255, 0, 255, 255}},
      {"alpha all 0, the mask cut off: opaque", {0x00102030, 0x00102030, 0x00102030, 0x00102030}, true, {255, 255, 255, 255}},
      {"some alpha: kept, the mask ignored", {0x80102030, 0x00102030, 0xFF102030, 0x00102030}, false, {128, 0, 255, 0}},
  };
  for (const Case& c : cases) {
    Bytes image = dib(2, 2, 32, c.px, 4, {}, mask);
    // The byte removed is only padding of the top row, which is stored last; the bit for pixel (1,
    // 0) is still there. A mask that is not complete is therefore ignored as a whole.
    if (c.cutMask) image.resize(image.size() - 1);
    peicon::Rgba out;
    ASSERT_TRUE(peicon::largestImage(program({{14, 1, iconGroup({{2, 2, 32, 1}})}, {3, 1, image}}), out)) << c.name;
    EXPECT_EQ((std::vector<std::uint8_t>{out.pixels[3], out.pixels[7], out.pixels[11], out.pixels[15]}), c.alphas)
        << c.name;
    EXPECT_EQ(pixel(out, 0, 1)[0], 0x10) << c.name << ": red";
  }
}

TEST(PeIconFile, PaletteImagesAndABadIndexFallsToTheNextImage) {
  // A 4-bit 3 x 2 icon over a two-colour palette, the mask clear.
  const Bytes four = dib(3, 2, 4, {0, 1, 0, 1, 1, 0}, 4, {0xFF0000, 0x0000FF}, {0, 0, 0, 0, 0, 0});
  peicon::Rgba out;
  ASSERT_TRUE(peicon::largestImage(program({{14, 1, iconGroup({{3, 2, 4, 1}})}, {3, 1, four}}), out));
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.height, 2);
  EXPECT_EQ(pixel(out, 1, 0), (std::vector<std::uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(out, 0, 1), (std::vector<std::uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(out, 2, 1), (std::vector<std::uint8_t>{255, 0, 0, 255}));

  // An 8-bit index whose palette entry lies past the image's end: that
  // image is rejected and the smaller one is taken.
  Bytes bad = dib(4, 4, 8, std::vector<std::uint32_t>(16, 0), 8, {0x00FF00}, std::vector<int>(16, 0));
  // Offset 44 is the 40-byte header plus one palette entry. Index 255 would need the entry at 40 +
  // 255 * 4 = 1060, while the image is 76 bytes long.
  bad[44] = 255;  // the first pixel of the first stored row
  ASSERT_TRUE(peicon::largestImage(program({{14, 1, iconGroup({{4, 4, 8, 1}, {2, 2, 32, 2}})}, {3, 1, bad},
                                            {3, 2, solidIcon(2, 0xFF445566)}}),
                                   out));
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(pixel(out, 0, 0), (std::vector<std::uint8_t>{0x44, 0x55, 0x66, 255}));

  // A stored height of 1 leaves no rows to show: the next image.
  Bytes flat = solidIcon(4, 0xFF000000);
  // Half of 1 rounds down to 0 rows.
  put32(flat, 8, 1);
  ASSERT_TRUE(peicon::largestImage(program({{14, 1, iconGroup({{4, 4, 32, 1}, {2, 2, 32, 2}})}, {3, 1, flat},
                                            {3, 2, solidIcon(2, 0xFF445566)}}),
                                   out));
  EXPECT_EQ(out.width, 2);
}

TEST(PeIconFile, AResourceWithoutDataIsPassedOverForTheNextOfItsName) {
  peicon::Rgba out;
  ASSERT_TRUE(peicon::largestImage(program({{14, 1, iconGroup({{2, 2, 32, 5}})}, {3, 5, {}, true},
                                            {3, 5, solidIcon(2, 0xFF010203)}}),
                                   out));
  EXPECT_EQ(pixel(out, 1, 1), (std::vector<std::uint8_t>{1, 2, 3, 255}));
}

TEST(PeIconFile, ABitmapStoredTopFirstComesOutTheSameWayUp) {
  // Only the first pixel has a nonzero fourth byte. In an icon that would make the others
  // see-through; in a bitmap it must have no effect. The two rows differ, so a flipped picture
  // would be noticed.
  const std::vector<std::uint32_t> px = {0x80FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00000000, 0x00123456};
  peicon::Rgba bottomFirst, topFirst;
  ASSERT_TRUE(peicon::firstBitmap(program({{2, 1, dib(3, 2, 32, px, 2)}}), bottomFirst));
  ASSERT_TRUE(peicon::firstBitmap(program({{2, 1, dib(3, 2, 32, px, -2, {}, {}, true)}}), topFirst));
  EXPECT_EQ(topFirst.pixels, bottomFirst.pixels);
  EXPECT_EQ(pixel(bottomFirst, 0, 0), (std::vector<std::uint8_t>{255, 0, 0, 255})) << "the fourth byte ignored";
  EXPECT_EQ(pixel(bottomFirst, 2, 1), (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 255}));

  // A bitmap that does not decode is passed over for the next one.
  Bytes broken = dib(3, 2, 32, px, 2);
  // This keeps the header and 5 of the 24 pixel bytes.
  broken.resize(45);
  peicon::Rgba out;
  ASSERT_TRUE(peicon::firstBitmap(program({{2, 1, broken}, {2, 2, dib(3, 2, 32, px, 2)}}), out));
  EXPECT_EQ(out.pixels, bottomFirst.pixels);
}

TEST(PeIconFile, DirectoriesThatLeadBackUpTheTreeAreWalkedOnce) {
  // 512 entries in the root, each a group-icon directory that is the root
  // itself: read naively, every search walks 512 x 512 x 512 entries.
  Bytes loop;
  put16(loop, 14, 512);
  for (std::size_t i = 0; i < 512; ++i) {
    // Types 14 and 3 alternate, so the searches for groups and for images both find entries that
    // lead back into the loop.
    put32(loop, 16 + 8 * i, i % 2 == 0 ? 14 : 3);
    // The top bit with offset 0 is a subdirectory at the start of the tree, which is the root.
    put32(loop, 20 + 8 * i, 0x80000000u);
  }
  const Bytes file = programOf(loop);
  peicon::Rgba out;
  Bytes ico = {1};
  EXPECT_FALSE(peicon::largestImage(file, out));
  EXPECT_FALSE(peicon::extractIco(file, ico));
  EXPECT_FALSE(peicon::firstBitmap(file, out));
}

TEST(PeIconFile, AnImageListedManyTimesInTheGroupIsReadOnce) {
  // 65535 is the most entries the group's 16-bit count can hold.
  std::vector<GroupEntry> many(65535, GroupEntry{2, 2, 32, 1});
  const Bytes file = program({{14, 1, iconGroup(many)}, {3, 1, solidIcon(2, 0xFF112233)}});
  peicon::Rgba out;
  ASSERT_TRUE(peicon::largestImage(file, out));
  EXPECT_EQ(pixel(out, 0, 0), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 255}));
  Bytes ico;
  ASSERT_TRUE(peicon::extractIco(file, ico));
  // The count is 16 bits wide, so both its bytes are checked.
  EXPECT_EQ(ico[4], 1) << "one image in the rebuilt .ico";
  EXPECT_EQ(ico[5], 0);
}

TEST(PeIconFile, AnEmptyFileIsNotRead) {
  TempDir dir;
  // The starting value is not empty, and a single byte is the smallest file expected to be read.
  Bytes bytes = {9};
  EXPECT_FALSE(peicon::readFile(dir.write("empty", ""), bytes));
  EXPECT_FALSE(peicon::readFile(dir.file("absent"), bytes));
  ASSERT_TRUE(peicon::readFile(dir.write("one", "x"), bytes));
  EXPECT_EQ(bytes, (Bytes{'x'}));
  // A file past 1 GiB (sparse here) is refused before it is read.
  const std::string big = dir.write("QARNE.EXE", "MZ");
  // One byte past the limit. Resizing sets the length without writing the data.
  std::filesystem::resize_file(big, (std::uintmax_t{1} << 30) + 1);
  EXPECT_FALSE(peicon::readFile(big, bytes));
  // The content from the earlier successful read must survive the refusal.
  EXPECT_EQ(bytes, (Bytes{'x'}));
}

}  // namespace
