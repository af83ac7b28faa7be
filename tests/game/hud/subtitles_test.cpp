// Cut-scene subtitles on screen: the plan of a frame in each mode (the
// arcade's lines, a language's, a subtitle file's with its timing shifts)
// over a synthetic subtitle table and the runtime's tiles, and the lines
// drawn with DejaVu Sans into the 1280 x 960 picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/hud/hud.h"
#include "lang/language.h"
#include "lang/subtitle_file.h"
#include "port/layout.h"
#include "render/text/bidi.h"
#include "render/text/ttf_text.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/lang/language_fixture.h"

namespace vesk::game {
namespace {

using port::A;

std::int64_t fakeNow = 0;
std::int64_t fakeClock() { return fakeNow; }

// The language and subtitle-file state over a temporary data root and
// settings folder; English, Original at 100 % before and after.
struct SubtitleState {
  SubtitleState() {
    lang::setDataDirs({root.root()});
    lang::set("en");
    subs::setClock(fakeClock);
    subs::setPrefDir(pref.path().string());
    subs::configure(1, 100);
  }
  ~SubtitleState() {
    subs::configure(1, 100);
    subs::setPrefDir("");
    subs::setClock(nullptr);
    lang::set("en");
    lang::setDataDirs({});
  }
  // The subtitle file of the language, read on the next look.
  void file(const std::string& code, const std::string& text) {
    pref.write("subtitles/" + code + ".txt", text);
    fakeNow += 1000;
    std::filesystem::last_write_time(pref.file("subtitles/" + code + ".txt"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(fakeNow / 1000));
  }
  void language(const std::string& code, const std::string& text) {
    root.lang(code, text);
    std::string err;
    ASSERT_TRUE(lang::set(code, &err)) << err;
  }
  test::LangRoot root;
  test::TempDir pref;
};

class SubtitlePlan : public ::testing::Test, public test::HudBoard, public SubtitleState {
 protected:
  // Event e of the table: its lines, its length and the frames left when
  // line 2 shows.
  void event(int e, const std::string& line1, const std::string& line2, std::uint16_t frames, std::uint16_t left) {
    const std::uint32_t rec = A::kMessages + A::kMessageBytes * std::uint32_t(e);
    for (std::uint32_t i = 0; i < 48; ++i) {
      mem.set8(rec + 1 + i, i < line1.size() ? std::uint8_t(line1[i]) : 0);
      mem.set8(rec + 49 + i, i < line2.size() ? std::uint8_t(line2[i]) : 0);
    }
    mem.set16(rec + 46, left);
    mem.set16(A::kEventFrames + 12 * std::uint32_t(e), frames);
  }
  // A line of the table on screen at (x, y) since a frame, as the runtime
  // records it.
  void show(int e, int line, int x, int y, std::uint64_t since, const std::string& text) {
    rt.subtitleLines[{x, y}] = {e * 2 + line - 1, since};
    rt.cellTexts[{x, y}] = text;
  }
  void clearScreen() {
    rt.subtitleLines.clear();
    rt.cellTexts.clear();
  }
  SubPlan at(std::uint64_t frame) {
    rt.frameNumber = frame;
    return hud.subPlan(rt);
  }
  static bool draws(const SubPlan& plan, const std::string& text) {
    return std::any_of(plan.draws.begin(), plan.draws.end(), [&](const SubDraw& d) { return d.text == text; });
  }
  Hud hud;
};

TEST_F(SubtitlePlan, OffHidesTheArcadesLinesAndDrawsNothing) {
  event(4, "FIRST LINE", "", 200, 0);
  subs::configure(0, 100);
  EXPECT_FALSE(at(100).hideArcadeLines);
  show(4, 1, 9, 40, 100, "FIRST LINE");
  const SubPlan plan = at(100);
  EXPECT_TRUE(plan.hideArcadeLines);
  EXPECT_TRUE(plan.draws.empty());
  // Hidden game texts: no plan at all.
  hud.hideGameText = true;
  EXPECT_FALSE(at(101).hideArcadeLines);
}

TEST_F(SubtitlePlan, OriginalLinesFromTheArcadeOrTheLanguage) {
  event(4, "FIRST LINE", "SECOND LINE", 200, 100);
  // Map order puts the second line (column 3) before the first (column 9).
  show(4, 2, 3, 42, 100, "SECOND LINE");
  show(4, 1, 9, 40, 100, "FIRST LINE");
  struct Case {
    const char* what;
    const char* language;  // a file with the first line translated, or none
    int size;
    bool hide;
    std::vector<SubDraw> draws;
  };
  const Case cases[] = {
      {"English at 100 %", nullptr, 100, false, {}},
      {"English at 150 %", nullptr, 150, true, {{"FIRST LINE", 150, 0, 0}, {"SECOND LINE", 150, 0, 0}}},
      {"German at 100 %", "sub.4.1 = Erste Zeile\n", 100, true, {{"Erste Zeile", 100, 0, 0}}},
      {"German at 75 %", "sub.4.1 = Erste Zeile\nsub.4.2 = Zweite\n", 75, true,
       {{"Erste Zeile", 75, 0, 0}, {"Zweite", 75, 0, 0}}},
  };
  for (const Case& c : cases) {
    if (c.language) language("de", c.language);
    else lang::set("en");
    subs::configure(1, c.size);
    const SubPlan plan = at(100);
    EXPECT_EQ(plan.hideArcadeLines, c.hide) << c.what;
    EXPECT_EQ(plan.draws, c.draws) << c.what;
  }
}

TEST_F(SubtitlePlan, ACustomFileThatChangesNothingIsOriginal) {
  event(4, "FIRST LINE", "SECOND LINE", 200, 100);
  show(4, 1, 9, 40, 100, "FIRST LINE");
  struct Case {
    const char* what;
    const char* code;
    const char* languageFile;
    const char* subtitles;
    bool same;
  };
  for (const Case& c : {Case{"English, neutral", "en", nullptr, "4.1 = FIRST LINE\n4.2 =\n", true},
                        Case{"German, neutral", "de", "sub.4.1 = Erste\n", "4.1 = Erste\n", true},
                        Case{"English, a new text", "en", nullptr, "4.1 = Other words\n", false},
                        Case{"English, hidden", "en", nullptr, "4.1 hide\n", false}}) {
    if (c.languageFile) language(c.code, c.languageFile);
    else lang::set("en");
    file(c.code, c.subtitles);
    subs::configure(1, 100);
    const SubPlan original = at(100);
    subs::configure(2, 100);
    const SubPlan custom = at(100);
    EXPECT_EQ(custom.draws == original.draws && custom.hideArcadeLines == original.hideArcadeLines, c.same)
        << c.what;
  }
  // The new text in place of the line; the hidden line hides the arcade's.
  file("en", "4.1 = Other words\n");
  EXPECT_EQ(at(101).draws, (std::vector<SubDraw>{{"Other words", 100, 0, 0}}));
  file("en", "4.1 hide\n");
  const SubPlan hidden = at(102);
  EXPECT_TRUE(hidden.hideArcadeLines);
  EXPECT_TRUE(hidden.draws.empty());
}

TEST_F(SubtitlePlan, AStartShiftDelaysTheFirstLine) {
  event(4, "FIRST LINE", "SECOND LINE", 300, 100);
  file("en", "4.1 start=30 size=150 pos=top = FIRST LINE\n");
  subs::configure(2, 100);
  show(4, 1, 9, 40, 100, "FIRST LINE");
  std::string seen;
  for (std::uint64_t f = 100; f <= 140; ++f) seen += draws(at(f), "FIRST LINE") ? '1' : '.';
  EXPECT_EQ(seen, std::string(31, '.') + std::string(10, '1'));
  EXPECT_EQ(at(141).draws, (std::vector<SubDraw>{{"FIRST LINE", 150, 2, 0}}));
}

TEST_F(SubtitlePlan, AnEndShiftNeverOutlastsAnEventCutShort) {
  // Line 2 from frame 200 to the event's end at 300, kept 60 frames more.
  event(4, "FIRST LINE", "SECOND LINE", 200, 100);
  file("en", "4.2 end=60 = SECOND LINE\n");
  subs::configure(2, 100);
  struct Case {
    std::uint64_t cut;  // the frame the arcade's lines went
    std::uint64_t look;
    bool shown;
  };
  for (const Case& c : {Case{300, 359, true}, Case{300, 361, false}, Case{250, 249, true}, Case{250, 250, false},
                        Case{250, 320, false}, Case{298, 298, false}, Case{299, 350, true}}) {
    hud.subEvents.clear();
    clearScreen();
    SubPlan plan;
    for (std::uint64_t f = 100; f <= c.look; ++f) {
      if (f == 100) show(4, 1, 9, 40, 100, "FIRST LINE");
      if (f == 200) {
        clearScreen();
        show(4, 2, 9, 42, 200, "SECOND LINE");
      }
      if (f == c.cut) clearScreen();
      plan = at(f);
    }
    EXPECT_EQ(draws(plan, "SECOND LINE"), c.shown) << "cut at " << c.cut << ", frame " << c.look;
  }
}

TEST_F(SubtitlePlan, ASecondLineNeverShowsInAnEventWithoutOne) {
  event(5, "ONLY LINE", "", 200, 0);
  file("en", "5.2 start=5 = GHOST\n");
  subs::configure(2, 100);
  show(5, 1, 9, 40, 100, "ONLY LINE");
  for (std::uint64_t f = 100; f <= 400; ++f) {
    if (f == 300) clearScreen();
    ASSERT_FALSE(draws(at(f), "GHOST")) << f;
  }
}

TEST_F(SubtitlePlan, EventsAreForgottenOnAnEarlierFrameAndLongAfterTheirEnd) {
  event(4, "FIRST LINE", "", 200, 0);
  show(4, 1, 9, 40, 500, "FIRST LINE");
  at(500);
  ASSERT_EQ(hud.subEvents.size(), 1u);
  EXPECT_EQ(hud.subEvents.at(4).start, 500u);
  clearScreen();
  at(600);
  EXPECT_TRUE(hud.subEvents.at(4).ended);
  EXPECT_EQ(hud.subEvents.at(4).end, 599u);
  at(2399);
  EXPECT_EQ(hud.subEvents.size(), 1u);
  at(2400);
  EXPECT_TRUE(hud.subEvents.empty());
  // A rewind forgets what was tracked.
  show(4, 1, 9, 40, 3000, "FIRST LINE");
  at(3000);
  clearScreen();
  at(10);
  EXPECT_TRUE(hud.subEvents.empty());
}

TEST_F(SubtitlePlan, TwiceInAFrameTheSameAnswer) {
  event(4, "FIRST LINE", "SECOND LINE", 200, 100);
  file("en", "4.1 end=20 = FIRST LINE\n4.2 start=-10 = SECOND LINE\n");
  subs::configure(2, 125);
  for (std::uint64_t f = 100; f <= 330; ++f) {
    if (f == 100) show(4, 1, 9, 40, 100, "FIRST LINE");
    if (f == 200) {
      clearScreen();
      show(4, 2, 9, 42, 200, "SECOND LINE");
    }
    if (f == 260) clearScreen();
    const SubPlan first = at(f), second = at(f);
    ASSERT_EQ(first.draws, second.draws) << f;
    ASSERT_EQ(first.hideArcadeLines, second.hideArcadeLines) << f;
  }
}

// The lines drawn with DejaVu Sans, the language's own font.
class SubtitleDrawing : public test::HudGlTest, public SubtitleState {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    root.copy(test::kDejaVu, "data/fonts/DejaVuSans.ttf");
    language("xx", "lang.font = DejaVuSans.ttf\n");
  }
  const std::vector<std::uint8_t>& drawn(const std::vector<SubDraw>& lines) {
    hud.drawSubtitles(lines, 640, 480);
    return hud.subPic;
  }
  static const std::uint8_t* px(const std::vector<std::uint8_t>& pic, int x, int y) {
    return pic.data() + (std::size_t(y) * 1280 + std::size_t(x)) * 4;
  }
  // The box of the pixels whose grey is not 0 (the text, not its outline).
  static test::PixelBox inkOf(const std::vector<std::uint8_t>& pic) {
    test::PixelBox b{1280, 960, -1, -1, 0};
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 1280; ++x)
        if (px(pic, x, y)[0] != 0)
          b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y), b.count + 1};
    return b;
  }
  test::GlTarget target{640, 480};
};

TEST_F(SubtitleDrawing, WhiteTextInATwoPixelOutlineAtNinetyPercent) {
  const auto& pic = drawn({{"HI", 100, 0, 0}});
  ASSERT_EQ(pic.size(), 1280u * 960 * 4);
  const test::PixelBox ink = inkOf(pic);
  // The default place: a block 50 high from row 720, its baseline at 752.
  EXPECT_GE(ink.y0, 720);
  EXPECT_NEAR(ink.y1, 751, 1);
  int white = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) {
      const std::uint8_t* p = px(pic, x, y);
      if (p[3] == 0) continue;
      EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
      if (p[0] == 255 && p[3] == 255) ++white;
      // Dark pixels are the outline: at most 90 % opaque, within two pixels
      // of the text's box.
      if (p[0] == 0) {
        EXPECT_LE(p[3], 229) << x << "," << y;
        EXPECT_TRUE(x >= ink.x0 - 2 && x <= ink.x1 + 2 && y >= ink.y0 - 2 && y <= ink.y1 + 2) << x << "," << y;
      }
    }
  EXPECT_GT(white, 100);
  // Across the middle of the H: the outline starts two pixels before the
  // text, and is 90 % opaque next to its full coverage.
  const int mid = (ink.y0 + ink.y1) / 2;
  int first = 0;
  while (px(pic, first, mid)[3] == 0) ++first;
  int covered = first;
  while (px(pic, covered, mid)[0] == 0) ++covered;
  EXPECT_EQ(covered - first, 2);
  int darkest = 0;
  for (std::size_t i = 0; i < pic.size(); i += 4)
    if (pic[i] == 0) darkest = std::max<int>(darkest, pic[i + 3]);
  EXPECT_EQ(darkest, 229);
}

TEST_F(SubtitleDrawing, SizesAndPlaces) {
  const test::PixelBox full = inkOf(drawn({{"HELLO", 100, 0, 0}}));
  const test::PixelBox big = inkOf(drawn({{"HELLO", 150, 0, 0}}));
  // 60 pixels at 150 %: the capitals 1.5 times as high and wide.
  EXPECT_NEAR(big.y1 - big.y0 + 1, 1.5 * (full.y1 - full.y0 + 1), 1.5);
  EXPECT_NEAR(big.x1 - big.x0 + 1, 1.5 * (full.x1 - full.x0 + 1), 2);
  // 5 % is drawn at 4 pixels, centred, its baseline at round(720 + 3.2).
  const test::PixelBox tiny = inkOf(drawn({{"HELLO", 5, 0, 0}}));
  const float w4 = lang::anyFont()->width("HELLO", 4);
  EXPECT_LE(tiny.y1 - tiny.y0 + 1, 4);
  EXPECT_LE(tiny.y1, 723);
  EXPECT_NEAR(tiny.x0, (1280 - w4) / 2, 1.5);
  EXPECT_NEAR(tiny.x1 + 1, (1280 + w4) / 2, 1.5);

  // Place 3 at 0 % is the default block moved to the top edge (720 rows
  // up), at 100 % moved to the bottom edge (a 50-row block from row 910).
  const std::vector<std::uint8_t> middle = drawn({{"HELLO", 100, 0, 0}});
  struct Case {
    float percent;
    int shift;  // rows up from the default place
  };
  for (const Case& c : {Case{0, 720}, Case{100, 720 - 910}}) {
    const std::vector<std::uint8_t> placed = drawn({{"HELLO", 100, 3, c.percent}});
    for (int y = 2; y < 958; ++y) {
      const int from = y + c.shift;
      if (from < 2 || from >= 958) continue;
      ASSERT_TRUE(std::equal(px(placed, 0, y), px(placed, 0, y) + 1280 * 4, px(middle, 0, from)))
          << c.percent << " % row " << y;
    }
  }
  // A "\n" splits the text into rows, one 50 pixels below the other.
  const test::PixelBox two = inkOf(drawn({{"HELLO\nHELLO", 100, 0, 0}}));
  EXPECT_EQ(two.y1 - full.y1, 50);
}

TEST_F(SubtitleDrawing, RightToLeftIsCentredByItsLogicalWidthInVisualOrder) {
  // Shin (wide) then vav (narrow): shown right to left, the vav on the left.
  const std::string text = "\xD7\xA9\xD7\x95";
  ASSERT_TRUE(render::hasRtl(text));
  const auto& pic = drawn({{text, 100, 0, 0}});
  const test::PixelBox ink = inkOf(pic);
  const float w = lang::anyFont()->width(text, 40);
  EXPECT_NEAR(ink.x0, (1280 - w) / 2, 4);
  EXPECT_NEAR(ink.x1, (1280 + w) / 2, 4);
  // Runs of inked columns from the left: the narrow letter, then the wide.
  std::vector<int> runs;
  bool in = false;
  for (int x = ink.x0; x <= ink.x1 + 1; ++x) {
    bool inked = false;
    for (int y = ink.y0; y <= ink.y1 && !inked; ++y) inked = px(pic, x, y)[0] != 0;
    if (inked && !in) runs.push_back(0);
    if (inked) ++runs.back();
    in = inked;
  }
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_LT(2 * runs[0], runs[1]);
}

TEST_F(SubtitleDrawing, AnUnchangedListOnlyUploads) {
  const std::vector<SubDraw> lines = {{"HELLO", 100, 0, 0}};
  drawn(lines);
  hud.subPic[3] = 7;  // a mark that a new drawing would clear
  drawn(lines);
  EXPECT_EQ(hud.subPic[3], 7);
  drawn({{"HELLO", 100, 1, 0}});
  EXPECT_EQ(hud.subPic[3], 0);
  EXPECT_EQ(hud.subDrawn, (std::vector<SubDraw>{{"HELLO", 100, 1, 0}}));
}

}  // namespace
}  // namespace vesk::game
