// Loading the PC sprites from synthetic PC files: release differences,
// damaged records, palettes, page decoding, the raw-page cache, the grey
// font and the blood colour.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "assets/pc_sprites.h"
#include "assets/vmc.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::assets::PcSprites;
using vesk::test::SprPart;
using vesk::test::SprSprite;
using vesk::test::TempDir;
namespace t = vesk::test;

constexpr const char* kVmc = "ART/STAGE1/CREATURE/BIGGER.VMC";
using Pages = std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>>;

std::vector<std::uint16_t> filled(std::uint16_t texel) { return std::vector<std::uint16_t>(65536, texel); }

// Channels must be 0 to 31, or they spill into their neighbours. The decoder widens them by
// repeating the top bits: 16 becomes 16 * 8 + 4 = 132 and 31 becomes 255.
constexpr std::uint16_t rgb5(int r, int g, int b) { return std::uint16_t(0x8000 | r << 10 | g << 5 | b); }

// Reads the bytes as they lie in memory, so the result is in R, G, B, A order whatever the
// machine's byte order. at() throws for a texel outside the page.
std::string rgba(const PcSprites::Page& page, int texel) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&page.at(std::size_t(texel)));
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
}

// A sprite with one part on each of the pages given.
SprSprite on(std::vector<std::uint16_t> pages) {
  SprSprite s;
  s.width = s.height = 8;
  // The pages named by the parts are the ones a load wants from the texture file, so this list
  // also steers which pages are read.
  for (std::uint16_t p : pages) s.parts.push_back(SprPart{0, 0, 8, 8, 0, 0, p});
  return s;
}

// Member order matters: dir is initialised from pc and must stay declared after it. The files are
// written first, then load() is called; a test may rewrite a file and load again.
struct Fixture {
  TempDir pc;
  std::string dir = pc.path().string();
  PcSprites sprites;
  std::string error;

  void spriteFile(const std::vector<SprSprite>& list) { pc.write("SPRITE/SPR.RBH", t::sprFile(list)); }
  // A 1998 sprite file: 1640 sprites, those given first.
  void usSprites(std::vector<SprSprite> list) {
    // Pads with empty sprites. A file with another count than this is treated as another release,
    // which adds messages and can renumber the sprites.
    list.resize(PcSprites::kUsCount);
    spriteFile(list);
  }
  void texturePages(const Pages& pages) { pc.write(kVmc, t::vmcFile(pages, false)); }
  // A palette is a pair: the table gives a colour index for a 16-bit texel, and the colours file
  // holds 256 entries of four bytes.
  void palette(const std::string& name, const std::string& table, const std::string& colours) {
    pc.write(name + ".TBL", table);
    pc.write(name + ".PAL", colours);
  }
  bool load(int stage = 1, int blood = 0, const std::string& paletteName = "") {
    return sprites.load(dir, error, stage, blood, paletteName);
  }
};

TEST(PcSpritesLoad, ASpriteFileThatIsNoRbhFileIsRefusedAndChangesNothing) {
  Fixture f;
  f.texturePages({});
  // Values set by hand, to show at the end that a refused load leaves the object as it was. The
  // texture file exists, so only the sprite file can be the cause.
  f.sprites.sprites.resize(3);
  f.sprites.pcDir = "before";
  EXPECT_FALSE(f.load());
  EXPECT_EQ(f.error, "SPRITE/SPR.RBH missing or not an RBH file");
  std::string file = t::sprFile({on({1})});
  // Three kinds of damage: a file cut to 47 bytes, a wrong tag at the start, and a wrong tag at
  // offset 32, where the BODY chunk begins.
  for (const std::string& bad : {file.substr(0, 47), "XIFF" + file.substr(4), file.substr(0, 32) + "DATA" + file.substr(36)}) {
    f.pc.write("SPRITE/SPR.RBH", bad);
    // Cleared so that the text compared below must come from this load and not from the one
    // before.
    f.error.clear();
    EXPECT_FALSE(f.load());
    EXPECT_EQ(f.error, "SPRITE/SPR.RBH missing or not an RBH file");
  }
  EXPECT_EQ(f.sprites.sprites.size(), 3u);
  EXPECT_EQ(f.sprites.pcDir, "before");
}

// Unlike a bad sprite file, this failure comes after the sprites were replaced, so the object ends
// up empty and not as it was.
TEST(PcSpritesLoad, WithoutTheTextureFileTheSpritesAreEmptied) {
  Fixture f;
  f.usSprites({on({1})});
  EXPECT_FALSE(f.load());
  EXPECT_EQ(f.error, "ART/STAGE1/CREATURE/BIGGER.VMC missing");
  EXPECT_TRUE(f.sprites.sprites.empty());
  // A container of the wrong type gets the same message as an absent file.
  f.pc.write(kVmc, t::piffFile("RBHF", {}));  // not a texture file
  EXPECT_FALSE(f.load());
  EXPECT_EQ(f.error, "ART/STAGE1/CREATURE/BIGGER.VMC missing");
}

TEST(PcSpritesLoad, TheJapaneseReleaseIsReadWithTheUsNumbers) {
  Fixture f;
  std::vector<SprSprite> list(PcSprites::kJapaneseCount);
  // Chosen around the limits of the page shift: 1 and 511 move up by 7 to 8 and 518, while 0, 512
  // and 600 stay.
  list[0] = on({1, 600, 0, 511, 512});
  f.spriteFile(list);
  f.texturePages({});
  testing::internal::CaptureStderr();
  ASSERT_TRUE(f.load()) << f.error;
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(f.sprites.sprites.size(), 1640u);
  // 1640 - 1479 = 161, so the file's sprite 0 becomes number 161 and the numbers below it have
  // nothing in the file.
  for (int i = 0; i <= 160; ++i) EXPECT_TRUE(f.sprites.sprites[std::size_t(i)].parts.empty()) << i;
  std::vector<int> pages;
  for (const auto& p : f.sprites.sprites[161].parts) pages.push_back(p.page);
  EXPECT_EQ(pages, (std::vector<int>{8, 600, 0, 518, 512}));
  EXPECT_NE(err.find("PC sprites: the Japanese PC release's SPR.RBH (1479 sprites): read as the US release's numbers\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("another version"), std::string::npos);
}

// An unknown count gets neither the sprite shift nor the page shift of the Japanese release:
// sprite 0 stays 0 and its page stays 1.
TEST(PcSpritesLoad, AnotherSpriteCountIsReadUnchangedWithAWarning) {
  Fixture f;
  std::vector<SprSprite> list(1500);
  list[0] = on({1});
  f.spriteFile(list);
  f.texturePages({});
  testing::internal::CaptureStderr();
  ASSERT_TRUE(f.load()) << f.error;
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(f.sprites.sprites.size(), 1500u);
  EXPECT_EQ(f.sprites.sprites[0].parts.at(0).page, 1);
  EXPECT_NE(err.find("PC sprites: SPRITE/SPR.RBH has 1500 sprites (the 1998 release: 1640): another version\n"),
            std::string::npos)
      << err;
}

TEST(PcSpritesLoad, RecordsAreCutToWhatFitsAndDamagedOnesStayEmpty) {
  Fixture f;
  std::vector<SprSprite> list(PcSprites::kUsCount);
  // 100 parts are cut to 64; the sprite stays usable.
  list[1] = on(std::vector<std::uint16_t>(100, 3));
  list[2] = on({3});
  // A side may be up to 8192 and that value still counts as good: 9000 and 8193 empty the sprite,
  // 8192 by 8192 keeps its part.
  list[2].width = 9000;
  list[3] = on({3});
  list[3].height = 8193;
  list[4] = on({3});
  list[4].width = list[4].height = 8192;
  list[5].header[0] = 0x1234;
  list[5].header[3] = 0xBEEF;
  list.back() = on({3, 3, 3});
  list.back().partCount = 10;  // the last record: its parts end with the BODY data
  f.spriteFile(list);
  f.texturePages({});
  testing::internal::CaptureStderr();
  ASSERT_TRUE(f.load()) << f.error;
  const std::string err = testing::internal::GetCapturedStderr();
  const auto& s = f.sprites.sprites;
  ASSERT_EQ(s.size(), 1640u);
  EXPECT_EQ(s[1].parts.size(), 64u);
  EXPECT_TRUE(s[2].parts.empty());
  EXPECT_EQ(s[2].width, 0);
  EXPECT_TRUE(s[3].parts.empty());
  EXPECT_EQ(s[4].parts.size(), 1u);
  EXPECT_EQ(s[5].header[0], 0x1234);
  EXPECT_EQ(s[5].header[3], 0xBEEF);
  EXPECT_EQ(s.back().parts.size(), 3u);
  // The two are sprites 2 and 3 with their impossible sizes. Sprites whose part list was merely
  // cut, like 1 and the last one, are not counted.
  EXPECT_NE(err.find("PC sprites: SPRITE/SPR.RBH: 2 of 1640 sprites unreadable (a damaged file?)\n"), std::string::npos)
      << err;
}

TEST(PcSpritesLoad, ARecordOutsideTheBodyDataIsUnreadable) {
  Fixture f;
  std::string file = t::sprFile({on({3}), on({3})});
  // The second offset points past the data; the BODY size cuts the first
  // record's one part away.
  const std::size_t body = 40;
  file[body + 4] = char(0x70);
  // 32 bytes keep the two offsets and the start of the first record, but not its whole part. The
  // second record's offset, now 112, lies beyond that end.
  file[36] = char(8 + 16 + 8);
  f.pc.write("SPRITE/SPR.RBH", file);
  f.texturePages({});
  testing::internal::CaptureStderr();
  ASSERT_TRUE(f.load()) << f.error;
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(f.sprites.sprites.size(), 2u);
  EXPECT_EQ(f.sprites.sprites[0].width, 8);
  EXPECT_TRUE(f.sprites.sprites[0].parts.empty());
  EXPECT_EQ(f.sprites.sprites[1].width, 0);
  // Only the second sprite counts as unreadable: the first one's width could still be read, and it
  // just has no parts.
  EXPECT_NE(err.find("1 of 2 sprites unreadable"), std::string::npos) << err;
}

TEST(PcSpritesLoad, PagesDecodeWithTheStagePaletteAndTheBrownOne) {
  struct Case {
    const char* name;
    bool noPal;
    std::size_t tableSize;
    std::string stage1, stage2;  // two texels through the stage palette
    bool brown;
  };
  const Case cases[] = {
      {"palettes", false, 65536, "10,20,30,255", "1,2,3,255", true},
      {"VESK_PC_NO_PAL", true, 65536, "255,132,0,255", "0,0,0,255", false},
      {"short table", false, 65535, "255,132,0,255", "0,0,0,255", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.usSprites({on({3}), on({4})});
    auto texels = filled(rgb5(31, 16, 0));
    texels[1] = 0x8000;
    texels[2] = 0xFC1F;  // the transparent colour, flag set
    texels[3] = 0x7FFF;  // no flag: transparent
    f.texturePages({{3, texels}, {4, filled(rgb5(1, 1, 1))}});
    // Through the palette texel 0 goes to index 7 and becomes 10,20,30, and texel 1 goes to index
    // 9 and becomes 1,2,3. Without it the texels are widened directly, giving 255,132,0 and black.
    std::string table = t::paletteTable(0, {{rgb5(31, 16, 0), 7}, {0x8000, 9}});
    // One byte short is enough to turn the stage palette down. The BROWN pair is whole in that
    // row, yet no brown pages are made without a usable stage palette.
    table.resize(c.tableSize);
    f.palette("STAGE1", table, t::paletteColours({{0, 0, 0}, {1, 2, 3}, {}, {}, {}, {}, {}, {10, 20, 30}, {}, {1, 2, 3}}));
    f.palette("BROWN", t::paletteTable(7), t::paletteColours({{}, {}, {}, {}, {}, {}, {}, {90, 60, 30}}));
    // Set for this row's load only and cleared before the ASSERT below, which could otherwise
    // leave the test with the variable still set.
    if (c.noPal) ::setenv("VESK_PC_NO_PAL", "1", 1);
    testing::internal::CaptureStderr();
    const bool loaded = f.load();
    testing::internal::GetCapturedStderr();
    ::unsetenv("VESK_PC_NO_PAL");
    ASSERT_TRUE(loaded) << f.error;
    ASSERT_EQ(f.sprites.pages.size(), 2u);
    const PcSprites::Page& page = f.sprites.pages.at(3);
    EXPECT_EQ(rgba(page, 0), c.stage1);
    EXPECT_EQ(rgba(page, 1), c.stage2);
    EXPECT_EQ(rgba(page, 2), "0,0,0,0");
    EXPECT_EQ(rgba(page, 3), "0,0,0,0");
    EXPECT_EQ(f.sprites.brownPages.empty(), !c.brown);
    EXPECT_EQ(f.sprites.tbl.empty(), !c.brown);
    if (c.brown) {
      EXPECT_EQ(rgba(f.sprites.brownPages.at(4), 0), "90,60,30,255");
      EXPECT_EQ(f.sprites.pal.size(), 1024u);
    }
  }
}

TEST(PcSpritesLoad, TheStagePaletteIsNamedByStageOrByName) {
  struct Case {
    int stage;
    const char* name;
    const char* expected;
  };
  // The stage is held to 1 to 4: 0 takes STAGE1 and 9 takes STAGE4. A given name wins over the
  // stage, so stage 2 with OWN does not read STAGE2.
  for (const Case& c : {Case{0, "", "1,1,1,255"}, Case{3, "", "3,3,3,255"}, Case{9, "", "4,4,4,255"},
                        Case{2, "OWN", "5,5,5,255"}}) {
    SCOPED_TRACE(c.stage);
    Fixture f;
    f.usSprites({on({3})});
    f.texturePages({{3, filled(rgb5(2, 2, 2))}});
    // Each table sends all texels to the index equal to its stage, and that colour repeats the
    // number, so the texel read back names the palette used.
    for (int s = 1; s <= 4; ++s)
      f.palette("STAGE" + std::to_string(s), t::paletteTable(std::uint8_t(s)),
                t::paletteColours({{}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}}));
    f.palette("OWN", t::paletteTable(5), t::paletteColours({{}, {}, {}, {}, {}, {5, 5, 5}}));
    ASSERT_TRUE(f.load(c.stage, 0, c.name)) << f.error;
    EXPECT_EQ(rgba(f.sprites.pages.at(3), 0), c.expected);
  }
}

TEST(PcSpritesLoad, OnlyWantedPagesAreKeptAndAPageReadTwiceTakesItsLastChunk) {
  Fixture f;
  f.usSprites({on({3, 5})});
  // Page 3 comes twice: its first chunk would give red 8, its last gives 255. Page 4 is in the
  // file, but no sprite uses it.
  f.texturePages({{3, filled(rgb5(1, 0, 0))}, {4, filled(rgb5(2, 0, 0))}, {3, filled(rgb5(31, 0, 0))}});
  ASSERT_TRUE(f.load()) << f.error;
  EXPECT_EQ(f.sprites.pages.size(), 1u);
  EXPECT_EQ(rgba(f.sprites.pages.at(3), 0), "255,0,0,255");
  EXPECT_EQ(f.sprites.pages.count(5), 0u);  // wanted but not in the file: no error
}

// Opens of one file, counted by the kernel.
class OpenCounter {
 public:
  // Without IN_NONBLOCK the read in take() would wait once the queue is empty; with it the read
  // fails and the loop ends. The file must exist by now for the watch to be set.
  explicit OpenCounter(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(fd_, path.c_str(), IN_OPEN);
  }
  ~OpenCounter() { ::close(fd_); }
  // Drains the queue, so a call reports the opens since the call before. The kernel merges
  // identical events that follow each other unread, so only zero or not zero means something.
  int take() {
    int n = 0;
    alignas(inotify_event) char buffer[4096];
    // One read can return several events, each followed by len bytes of name, so the step is the
    // struct's size plus len. The buffer is aligned because events are read in place.
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + got; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        ++n;
    return n;
  }

 private:
  int fd_;
};

TEST(PcSpritesLoad, ASecondLoadOfTheSamePagesReusesTheRawPages) {
  Fixture f;
  f.usSprites({on({3})});
  f.texturePages({{3, filled(rgb5(2, 2, 2))}});
  f.palette("STAGE2", t::paletteTable(1), t::paletteColours({{}, {7, 7, 7}}));
  OpenCounter opens(f.pc.file(kVmc));
  ASSERT_TRUE(f.load(1)) << f.error;
  EXPECT_GT(opens.take(), 0);
  // A separate object with another stage: the cached pages are shared between objects and hold
  // texels from before any palette, so STAGE2's colours still apply without opening the file.
  PcSprites other;
  ASSERT_TRUE(other.load(f.dir, f.error, 2, 0, "")) << f.error;
  EXPECT_EQ(opens.take(), 0);
  EXPECT_EQ(rgba(other.pages.at(3), 0), "7,7,7,255");
  EXPECT_EQ(rgba(f.sprites.pages.at(3), 0), "16,16,16,255");
  // Another set of pages reads the file again.
  f.usSprites({on({3, 4})});
  // Page 4 is not in the texture file, but the set of wanted pages has changed, and that alone
  // makes the cache unusable.
  ASSERT_TRUE(f.load(1)) << f.error;
  EXPECT_GT(opens.take(), 0);
}

TEST(PcSpritesLoad, ATextureFileReplacedAtTheSamePathIsReadAgain) {
  Fixture f;
  f.usSprites({on({3})});
  f.texturePages({{3, filled(rgb5(2, 2, 2))}});
  ASSERT_TRUE(f.load()) << f.error;
  const auto path = f.pc.path() / kVmc;
  const auto before = std::filesystem::last_write_time(path);
  f.texturePages({{3, filled(rgb5(31, 31, 31))}});  // the same size
  // Two quick writes can get the same timestamp, and the size is the same too, so the time is
  // moved on to make the change visible.
  std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
  ASSERT_TRUE(f.load()) << f.error;
  EXPECT_EQ(rgba(f.sprites.pages.at(3), 0), "255,255,255,255");
}

TEST(PcSpritesLoad, TheSpanishReleaseReplacesItsTextPages) {
  Fixture f;
  f.usSprites({on({3, 64})});
  f.texturePages({{3, filled(rgb5(1, 1, 1))}, {64, filled(rgb5(2, 2, 2))}});
  const std::string spanish = f.pc.write("es/TEXTURE.VMC", t::vmcFile({{3, filled(rgb5(8, 8, 8))}, {64, filled(rgb5(31, 0, 0))}}, false));
  vesk::setPcSpanishTextures(spanish);
  const bool loaded = f.load();
  // The path is set for the whole process, so it is cleared before the ASSERT that could end the
  // test.
  vesk::setPcSpanishTextures("");
  ASSERT_TRUE(loaded) << f.error;
  EXPECT_EQ(rgba(f.sprites.pages.at(64), 0), "255,0,0,255");
  // The Spanish file also holds a page 3, but only page 64 is taken from it.
  EXPECT_EQ(rgba(f.sprites.pages.at(3), 0), "8,8,8,255");
  // Without the Spanish file the cached pages are not taken.
  ASSERT_TRUE(f.load()) << f.error;
  EXPECT_EQ(rgba(f.sprites.pages.at(64), 0), "16,16,16,255");
}

TEST(PcSpritesLoad, GreyFontGlyphsAreMadeFromTheWhiteFont) {
  Fixture f;
  // A grey glyph's source is the sprite 411 numbers higher: 413 makes 2, 414 would make 3, 415
  // would make 4 and 417 makes 6.
  std::vector<SprSprite> list(PcSprites::kUsCount);
  list[413] = on({3});
  list[413].width = 11;
  list[414] = on({3});
  list[3] = on({4});  // drawable: stays as it is
  list[415] = on({9});  // not drawable: sprite 4 stays empty
  f.spriteFile(list);
  f.texturePages({{3, filled(rgb5(31, 31, 31))}, {4, filled(rgb5(1, 1, 1))}});
  f.sprites.images[5] = {};  // an added picture keeps its number's sprite
  f.sprites.addImage(417, 1, 1, std::vector<std::uint8_t>(4, 255));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(f.load()) << f.error;
  const std::string err = testing::internal::GetCapturedStderr();
  const auto& s = f.sprites.sprites;
  EXPECT_EQ(s[2].shade, 150);
  EXPECT_EQ(s[2].width, 11);
  ASSERT_EQ(s[2].parts.size(), 1u);
  EXPECT_EQ(s[2].parts[0].page, 3);
  EXPECT_EQ(s[3].parts[0].page, 4);
  EXPECT_EQ(s[3].shade, 0);
  EXPECT_TRUE(s[4].parts.empty());
  EXPECT_TRUE(s[5].parts.empty());
  EXPECT_EQ(s[6].shade, 150);  // from the added picture of sprite 417
  // The two are sprites 2 and 6: 3 has its own drawable part, the source of 4 needs page 9, which
  // is missing, and 5 has an added picture.
  EXPECT_NE(err.find("PC sprites: the grey font drawn from the white one (2 glyphs; not in these PC files)\n"),
            std::string::npos)
      << err;
}

TEST(PcSpritesLoad, BloodColourReplacesTheBloodTexels) {
  Fixture f;
  f.usSprites({on({3})});
  auto texels = filled(rgb5(20, 2, 2));
  texels[1] = rgb5(3, 3, 3);
  f.texturePages({{3, texels}});
  // The red and the blue blood files differ at texel 0 only.
  auto blue = texels;
  // Blood is found by comparing the two files, not by colour: nearly all of the page has the same
  // red as texel 0, yet only texel 0 is replaced.
  blue[0] = rgb5(2, 2, 20);
  f.pc.write("ART/STAGE1/CREATURE/B_RED.VMC", t::vmcFile({{3, texels}}, false));
  f.pc.write("ART/STAGE1/CREATURE/B_BLUE.VMC", t::vmcFile({{3, blue}}, false));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(f.load(1, 2)) << f.error;
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rgba(f.sprites.pages.at(3), 0), "16,16,165,255");
  EXPECT_EQ(rgba(f.sprites.pages.at(3), 1), "24,24,24,255");
  EXPECT_NE(err.find("PC sprites: blood colour 2: 1 texels from the blood set\n"), std::string::npos) << err;
  testing::internal::CaptureStderr();
  // The same object loads again without a blood colour and gets its red back, so the replacement
  // must not stay in the cached pages.
  ASSERT_TRUE(f.load(1, 0)) << f.error;
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("blood colour"), std::string::npos) << err;
  EXPECT_EQ(rgba(f.sprites.pages.at(3), 0), "165,16,16,255");
}

// More than eight pages go to worker threads; the pages are the same on
// any number of them.
TEST(PcSpritesThreads, PagesDecodedOnSeveralThreadsMatchOneThread) {
  Fixture f;
  Pages pages;
  std::vector<std::uint16_t> numbers;
  for (std::uint16_t p = 1; p <= 20; ++p) {
    std::vector<std::uint16_t> texels(65536);
    // 7 is odd, so i * 7 passes through all 65536 values once, and each page holds every possible
    // texel, with and without the flag. The page number shifts the sequence, so mixed-up pages
    // would show.
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint16_t(i * 7 + p * 131);
    pages.emplace_back(p, texels);
    numbers.push_back(p);
  }
  f.usSprites({on(numbers)});
  f.texturePages(pages);
  // Opaque texels become colour 3, except 0x8123, which becomes 4. That leaves one odd texel in
  // each page, at a different place.
  f.palette("STAGE1", t::paletteTable(3, {{0x8123, 4}}), t::paletteColours({{}, {}, {}, {9, 9, 9}, {1, 2, 3}}));
  f.palette("BROWN", t::paletteTable(2), t::paletteColours({{}, {}, {5, 6, 7}}));
  // The thread count is static and so applies to both objects; it is set just before each load and
  // put back to 0 for the tests that follow.
  PcSprites::setDecodeThreads(1);
  ASSERT_TRUE(f.load()) << f.error;
  PcSprites many;
  PcSprites::setDecodeThreads(8);
  ASSERT_TRUE(many.load(f.dir, f.error, 1, 0, "")) << f.error;
  PcSprites::setDecodeThreads(0);
  ASSERT_EQ(f.sprites.pages.size(), 20u);
  EXPECT_TRUE(f.sprites.pages == many.pages);
  EXPECT_TRUE(f.sprites.brownPages == many.brownPages);
  EXPECT_EQ(f.sprites.brownPages.size(), 20u);
}

}  // namespace
