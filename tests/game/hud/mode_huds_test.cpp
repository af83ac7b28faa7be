// The extra modes' HUD layers: survival's results, shop and seat panels,
// horde's pop-ups, call-outs, banner and counters, the boss clock and the
// typing note. Texts and their places are read through a recorder of the
// score text (a fixed 8 pixels a character a size); the boss clock from its
// picture.
#include <gtest/gtest.h>

#include "game/hud/hud.h"
#include "game/modes/weapon_defs.h"
#include "lang/language.h"
#include "port/layout.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/lang/language_fixture.h"
#include "tests/support/allocation_count.h"
#include "tests/support/fresh_process.h"

namespace vesk::game {
namespace {

using port::A;

struct Text {
  std::string text;
  float x, y;
  int size, align;
  std::array<int, 3> rgb;
  bool operator==(const Text&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Text& t) {
  return os << '"' << t.text << "\" at " << t.x << "," << t.y << " size " << t.size << " align " << t.align << " rgb "
            << t.rgb[0] << "," << t.rgb[1] << "," << t.rgb[2];
}

constexpr std::array<int, 3> kWhite = {255, 255, 255}, kGold = {255, 214, 90}, kRed = {255, 70, 50},
                             kGrey = {165, 165, 165}, kDim = {165, 165, 165};
constexpr std::array<int, 3> kSeat[4] = {{255, 110, 90}, {120, 170, 255}, {110, 230, 110}, {255, 230, 90}};

struct TextRecorder : HudLayers {
  std::vector<Text> texts;
  std::vector<bool> outlined;
  float scoreText(Hud&, const Runtime&, std::vector<std::uint8_t>&, int, int, const std::string& text, float x,
                  float y, int size, int align, const std::uint8_t* rgb, bool measureOnly) override {
    if (!measureOnly) {
      texts.push_back({text, x, y, size, align, {rgb[0], rgb[1], rgb[2]}});
      outlined.push_back(gGlyphOutline);
    }
    return 8.0f * float(size) * float(text.size());
  }
  const Text* find(const std::string& text) const {
    for (const Text& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
};

class ModeHud : public test::HudGlTest {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    hud.layers = &rec;
    hud.pcSpritesTried = true;
    mem.set16(A::kMode, 4);
    mem.set8(A::kLetterboxTarget, 2);
    lang::setDataDirs({root.root()});
    lang::set("en");
  }
  void TearDown() override {
    lang::set("en");
    lang::setDataDirs({});
    HudGlTest::TearDown();
  }
  void language(const std::string& text) {
    root.lang("de", text);
    ASSERT_TRUE(lang::set("de"));
  }
  void inPlay(int seat, std::uint8_t loaded = 0) {
    mem.set32(rt.seat_record(seat), 5);
    mem.set8(rt.seat_record(seat) + 61, loaded);
  }
  std::vector<Text> survival() {
    rec.texts.clear();
    hud.drawSurvival(rt, 640, 480, 0);
    return rec.texts;
  }
  std::vector<Text> horde() {
    rec.texts.clear();
    hud.drawHorde(rt, 640, 480);
    return rec.texts;
  }
  TextRecorder rec;
  test::LangRoot root;
  test::GlTarget target{640, 480};
  SurvivalView& sv = hud.modeView.survival;
  WeaponsView& wv = hud.modeView.weapons;
  HordeView& hv = hud.modeView.horde;
};

using SurvivalHud = ModeHud;

TEST_F(SurvivalHud, TheResultsScreen) {
  sv.state = 4;
  sv.arena = 0;
  sv.arenaTitles = {"Chapter 1: the courtyard"};
  sv.round = 7;
  sv.killed = 42;
  sv.finalScore = 1234;
  sv.perSeat[0].score = 500;
  sv.perSeat[0].kills = 20;
  sv.perSeat[1].kills = 3;
  hud.rankWas = 12;
  mem.set16(A::kMode, 5);
  mem.set32(A::kSubMode, 2);
  const std::vector<Text> want = {
      {"SURVIVAL RESULTS", 248, 48, 2, 1, kGold},
      {"CHAPTER 1: THE COURTYARD", 248, 72, 1, 1, kWhite},
      {"ROUND REACHED", 112, 100, 1, 0, kWhite},
      {"7", 384, 96, 2, 2, kGold},
      {"KILLS", 112, 122, 1, 0, kWhite},
      {"42", 384, 118, 2, 2, kGold},
      {"POINTS", 112, 144, 1, 0, kWhite},
      {"1234", 384, 140, 2, 2, kGold},
      {"1P", 112, 168, 1, 0, kSeat[0]},
      {"PTS   500   KILLS   20", 384, 168, 1, 2, kSeat[0]},
      {"2P", 112, 182, 1, 0, kSeat[1]},
      {"PTS     0   KILLS    3", 384, 182, 1, 2, kSeat[1]},
      {"NEW HIGH SCORE! 10TH PLACE", 248, 204, 1, 1, kRed},
  };
  EXPECT_EQ(survival(), want);
  // The high-score line blinks: 45 frames of 60.
  rt.frameNumber = 44;
  survival();
  EXPECT_NE(rec.find("NEW HIGH SCORE! 10TH PLACE"), nullptr);
  rt.frameNumber = 45;
  survival();
  EXPECT_EQ(rec.find("NEW HIGH SCORE! 10TH PLACE"), nullptr);
  rt.frameNumber = 60;
  hud.rankWas = 2;
  survival();
  EXPECT_NE(rec.find("NEW HIGH SCORE! 3RD PLACE"), nullptr);
  // One scoring seat: no seat rows.
  sv.perSeat[1].kills = 0;
  survival();
  EXPECT_EQ(rec.find("2P"), nullptr);
  EXPECT_EQ(rec.find("1P"), nullptr);
}

TEST_F(SurvivalHud, TheShopsSignsAndWhoCanBuy) {
  sv.state = 2;
  sv.round = 1;
  sv.titleLine = "ROUND 2 IN 30";
  sv.statusLine = "SHOOT AN ITEM TO BUY";
  wv.names = {"HANDGUN", "SUB GUN", "RIFLE", "TWO PISTOLS", "SHOTGUN", "HAND"};
  for (int i = 0; i < 9; ++i) sv.prices[std::size_t(i)] = 100 * (i + 1);
  sv.canBuy[0][0] = sv.canBuy[0][1] = true;
  sv.canBuy[1][1] = true;
  inPlay(0);
  inPlay(1);
  const std::vector<Text> texts = survival();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], (Text{"ROUND 2 IN 30", 248, 8, 2, 1, kGold}));
  EXPECT_EQ(texts[1], (Text{"SHOOT AN ITEM TO BUY", 248, 28, 1, 1, kWhite}));
  // Each sign: its name, its price 10 units lower; who can buy below.
  struct Sign {
    const char* name;
    float x, y;
    bool buyable;
  };
  const Sign signs[] = {{"AMMO", 383, 174, true},     {"SUB GUN", 113, 102, true},   {"LIFE", 113, 246, false},
                        {"QUICK RELOAD", 248, 246, false}, {"BIG MAG", 383, 246, false}, {"RIFLE", 248, 102, false},
                        {"TWO PISTOLS", 383, 102, false},  {"SHOTGUN", 113, 174, false}, {"HAND", 248, 174, false}};
  for (std::size_t i = 0; i < 9; ++i) {
    const Text* name = rec.find(signs[i].name);
    ASSERT_NE(name, nullptr) << signs[i].name;
    EXPECT_EQ(*name, (Text{signs[i].name, signs[i].x, signs[i].y, 1, 1, signs[i].buyable ? kWhite : kGrey}));
    const Text* price = rec.find(std::to_string(100 * (i + 1)));
    ASSERT_NE(price, nullptr) << signs[i].name;
    EXPECT_EQ(*price, (Text{price->text, signs[i].x, signs[i].y + 10, 2, 1, signs[i].buyable ? kGold : kGrey}));
  }
  // The sub gun's buyers side by side, centred (two 16-pixel labels and a
  // unit between); the ammo's one buyer alone.
  std::vector<Text> labels;
  for (const Text& t : texts)
    if (t.text == "1P" || t.text == "2P") labels.push_back(t);
  EXPECT_EQ(labels, (std::vector<Text>{{"1P", 375, 202, 1, 0, kSeat[0]},
                                       {"1P", 93, 130, 1, 0, kSeat[0]},
                                       {"2P", 117, 130, 1, 0, kSeat[1]}}));
  // The signs in the outline, the titles not; the switch is off afterwards.
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(rec.outlined[i], i >= 2) << texts[i];
  EXPECT_FALSE(gGlyphOutline);
  // One seat in play: no buyer labels.
  mem.set32(rt.seat_record(1), 0);
  survival();
  EXPECT_EQ(rec.find("1P"), nullptr);
}

TEST_F(SurvivalHud, AWideShopMessageIsDrawnSmallAndLower) {
  sv.state = 3;
  sv.round = 1;
  sv.messageTone = 4;
  for (const auto& [message, want] :
       {std::pair{std::string(29, 'A'), Text{std::string(29, 'A'), 248, 144, 2, 1, kSeat[1]}},
        std::pair{std::string(30, 'A'), Text{std::string(30, 'A'), 248, 148, 1, 1, kSeat[1]}}}) {
    sv.message = message;
    survival();
    const Text* t = rec.find(message);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(*t, want);
  }
}

TEST_F(SurvivalHud, SeatPanels) {
  sv.state = 2;
  wv.active = true;
  wv.names = {"HANDGUN", "SMG"};
  struct Case {
    const char* what;
    int current, reloadLeft, reserve, points;
    std::uint8_t loaded;
    std::uint64_t frame;
    std::vector<Text> want;
  };
  const Case cases[] = {
      {"reloading, shown", 0, 5, 0, 10, 4, 0,
       {{"HANDGUN", 16, 276, 1, 0, kWhite}, {"RELOADING", 16 + 56 + 8, 276, 1, 0, kRed},
        {"PTS:00010", 16, 288, 1, 0, kGold}}},
      {"reloading, blinked off", 0, 5, 0, 10, 4, 45,
       {{"HANDGUN", 16, 276, 1, 0, kWhite}, {"PTS:00010", 16, 288, 1, 0, kGold}}},
      {"reserve", 1, 0, 30, 10, 4, 0,
       {{"SMG", 16, 276, 1, 0, kWhite}, {"RESERVE 30", 16 + 24 + 8, 276, 1, 0, kWhite},
        {"PTS:00010", 16, 288, 1, 0, kGold}}},
      {"no reserve", 1, 0, 0, 10, 4, 0,
       {{"SMG", 16, 276, 1, 0, kWhite}, {"RESERVE 0", 16 + 24 + 8, 276, 1, 0, kRed},
        {"PTS:00010", 16, 288, 1, 0, kGold}}},
      {"seven loaded", 0, 0, 0, 123456, 7, 0,
       {{"HANDGUN", 16, 276, 1, 0, kWhite}, {"PTS:99999", 16, 288, 1, 0, kGold}, {"X7", 32, 312, 1, 0, kWhite}}},
      {"six loaded", 0, 0, 0, 99999, 6, 0,
       {{"HANDGUN", 16, 276, 1, 0, kWhite}, {"PTS:99999", 16, 288, 1, 0, kGold}}},
  };
  for (const Case& c : cases) {
    inPlay(0, c.loaded);
    wv.seats[0] = {c.current, c.reloadLeft, c.reserve, 10};
    sv.perSeat[0].points = c.points;
    rt.frameNumber = c.frame;
    EXPECT_EQ(survival(), c.want) << c.what;
  }
  // The second seat right-aligned at 61 units, its ammunition last.
  mem.set32(rt.seat_record(0), 0);
  inPlay(1, 4);
  wv.seats[1] = {1, 0, 8, 10};
  EXPECT_EQ(survival(), (std::vector<Text>{{"RESERVE 8", 488, 276, 1, 2, kWhite},
                                           {"SMG", 488 - 72 - 8, 276, 1, 2, kWhite},
                                           {"PTS:00000", 488, 288, 1, 2, kGold}}));
}

TEST_F(SurvivalHud, TheThirdAndFourthSeatsOnlyInAFourSeatGame) {
  sv.state = 2;
  wv.active = true;
  wv.names = {"HANDGUN", "SMG"};
  for (int s = 0; s < 4; ++s) inPlay(s, 8);
  wv.seats[2] = {1, 0, 12, 40};
  const auto rows = [&] {
    std::vector<Text> top;
    for (const Text& t : survival())
      if (t.y < 100) top.push_back(t);
    return top;
  };
  EXPECT_TRUE(rows().empty());
  rt.coop4 = 1;
  const std::vector<Text> top = rows();
  // The third seat's weapon row at 7.9 units with loaded / reserve in red
  // (a magazine of four times the loaded bullets), the points 1.1 lower.
  ASSERT_EQ(top.size(), 5u);
  EXPECT_EQ(top[0], (Text{"SMG", 16, 7.9f * 8, 1, 0, kWhite}));
  EXPECT_EQ(top[1], (Text{"8/12", 16 + 24 + 8, 7.9f * 8, 1, 0, kRed}));
  EXPECT_EQ(top[2], (Text{"PTS:00000", 16, 7.9f * 8 + 1.1f * 8, 1, 0, kGold}));
  EXPECT_EQ(top[3].text, "HANDGUN");
  EXPECT_EQ(top[3].x, 488);
}

TEST_F(SurvivalHud, NothingInThePcLookWithoutItsSprites) {
  sv.state = 2;
  sv.titleLine = "ROUND 1 IN 30";
  rt.pcModels = true;
  EXPECT_TRUE(survival().empty());
  // With the sprites, the PC picture's centre is 310.
  hud.pcSprites.sprites.resize(assets::PcSprites::kUsCount);
  const std::vector<Text> texts = survival();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], (Text{"ROUND 1 IN 30", 310, 10, 2, 1, kGold}));
}

// The layers drawn from the runtime's own records of the modes, as every
// frame takes them.
TEST_F(ModeHud, TheLayersShowTheRuntimesModes) {
  SurvivalMode& survival = rt.survival;
  survival.arena = 0;
  survival.state = 2;  // the break before round 2, five seconds left
  survival.round = 1;
  survival.breakFrames = 300;
  survival.arenaStarted = true;
  survival.perSeat[0].points = 2000;
  inPlay(0);
  const auto draw = [&] {
    rec.texts.clear();
    hud.drawModeHuds(rt, 640, 480);
    return rec.texts;
  };
  draw();
  EXPECT_EQ(*rec.find("ROUND 2 IN 5"), (Text{"ROUND 2 IN 5", 248, 8, 2, 1, kGold}));
  EXPECT_EQ(*rec.find("SHOOT AN ITEM TO BUY"), (Text{"SHOOT AN ITEM TO BUY", 248, 28, 1, 1, kWhite}));
  // The shop's prices, bright where the seat's 2000 points buy the ware.
  EXPECT_EQ(*rec.find("LIFE"), (Text{"LIFE", 113, 246, 1, 1, kWhite}));
  EXPECT_EQ(*rec.find("1500"), (Text{"1500", 113, 256, 2, 1, kGold}));
  EXPECT_EQ(*rec.find("2500"), (Text{"2500", 383, 256, 2, 1, kGrey})) << "the big magazine is beyond it";
  EXPECT_NE(rec.find(weaponDefs()[1].name), nullptr) << "the weapon signs by the weapons' names";

  // The round in play: its lines made anew, the seat's weapon panel.
  survival.state = 3;
  survival.alive = 4;
  survival.waveLeft = 3;
  rt.weapons.active = true;
  rt.weapons.seats[0].current = 1;
  rt.weapons.seats[0].reserve[1] = 30;
  draw();
  EXPECT_EQ(*rec.find("ROUND 1"), (Text{"ROUND 1", 248, 8, 2, 1, kGold}));
  EXPECT_EQ(*rec.find("LEFT 7"), (Text{"LEFT 7", 248, 26, 2, 1, kWhite}));
  EXPECT_EQ(*rec.find("RESERVE 30"), (Text{"RESERVE 30", 16 + 8 * float(weaponDefs()[1].name.size()) + 8, 276, 1, 0,
                                           kWhite}));
  EXPECT_EQ(*rec.find("PTS:02000"), (Text{"PTS:02000", 16, 288, 1, 0, kGold}));
  EXPECT_EQ(rec.find("LIFE"), nullptr) << "the shop is shut";
  survival.alive = 3;
  draw();
  EXPECT_NE(rec.find("LEFT 6"), nullptr) << "a kill shows at once";
  language("ROUND {n} = RUNDE {n}\n");
  draw();
  EXPECT_NE(rec.find("RUNDE 1"), nullptr) << "a new language's lines";
  lang::set("en");

  // Horde: a kill's pop-up, the chain's call-out and the seat's count.
  survival = SurvivalMode();
  rt.horde.size = 2;
  rt.horde.pops.push_back({0, 0, 200, 0, 0});
  rt.horde.chains[0] = {.kills = 3, .chainTimer = 150, .multiplier = 1, .burst = 3, .burstShown = 3};
  draw();
  EXPECT_EQ(rec.find("ROUND 1"), nullptr);
  EXPECT_NE(rec.find("+200"), nullptr);
  EXPECT_NE(rec.find("TRIPLE KILL"), nullptr);
  EXPECT_NE(rec.find("3 KILLS"), nullptr);
  EXPECT_NE(rec.find("PTS:00000"), nullptr) << "the weapons' panels of horde";

  // Taking the modes again allocates nothing while they show the same, or
  // only age.
  rt.horde.pops.front().age = 1;
  test::gAllocations = 0;
  test::gCounting = true;
  hud.modeView.fill(rt);
  rt.horde.pops.front().age = 2;
  rt.horde.chains[0].burstAge = 1;
  hud.modeView.fill(rt);
  test::gCounting = false;
  EXPECT_EQ(test::gAllocations, 0);

  // Every mode off: no layer.
  rt.horde = HordeMode();
  rt.weapons.active = false;
  EXPECT_TRUE(draw().empty());
}

// The layers in pixels, over a plain game's frame: the score font from the
// board's text tiles (every character a solid cell of white). The font is
// made once a process, so the case runs in a fresh one.
using ModeHudPixels = test::HudGlTest;
TEST_F(ModeHudPixels, TheModesLayersDrawInTheirRowsOverAPlainGamesFrame) {
  test::inFreshProcess([this] {
    mem.set16(A::kMode, 4);
    mem.set8(A::kLetterboxTarget, 2);
    mem.set16(0x168A0 + 2, 0x7FFF);  // the tiles' colour 1: white
    for (std::uint32_t c = ' '; c <= '~'; ++c)
      for (std::uint32_t word = 0; word < 16; ++word) mem.set16(kTiles + 32 * c + 2 * word, 0x1111);
    test::GlTarget target{640, 480};
    const std::vector<std::uint8_t> plain = frame(target);
    // The rows of the window in which the frame differs from the plain one.
    const auto rows = [&](const std::vector<std::uint8_t>& pic) {
      std::vector<int> changed;
      for (int y = 0; y < 480; ++y)
        if (!std::equal(pic.begin() + y * 640 * 4, pic.begin() + (y + 1) * 640 * 4, plain.begin() + y * 640 * 4))
          changed.push_back(y);
      return changed;
    };
    // A survival round: its title and status lines at the top.
    rt.survival.arena = 0;
    rt.survival.state = 3;
    rt.survival.round = 1;
    rt.survival.waveLeft = 12;
    const std::vector<int> survival = rows(frame(target));
    ASSERT_FALSE(survival.empty()) << "the survival layer draws";
    EXPECT_LT(survival.back(), 70) << "in the lines' rows only";
    // Horde: a pop-up of 200 points at the picture's centre.
    rt.survival = SurvivalMode();
    rt.horde.size = 2;
    rt.horde.pops.push_back({0, 0, 200, 0, 0});
    const std::vector<int> horde = rows(frame(target));
    ASSERT_FALSE(horde.empty()) << "the horde layer draws";
    EXPECT_GT(horde.front(), 200);
    EXPECT_LT(horde.back(), 260);
  });
}

using HordeHud = ModeHud;

TEST_F(HordeHud, PopupsRiseAndBlink) {
  hv.size = 1;
  struct Case {
    int value, age;
    bool shown;
    int size;
    float y;
    std::array<int, 3> rgb;
  };
  for (const Case& c : {Case{100, 0, true, 1, 192 - 4, kWhite}, Case{101, 0, true, 2, 192 - 8, kGold},
                        Case{50, 37, true, 1, 192 - 0.7f * 37 - 4, kWhite}, Case{50, 39, false, 1, 0, kWhite},
                        Case{50, 40, false, 1, 0, kWhite}, Case{50, 42, true, 1, 192 - 0.7f * 42 - 4, kWhite}}) {
    hv.pops = {{10, 0, c.value, c.age}};
    const std::vector<Text> texts = horde();
    if (!c.shown) {
      EXPECT_TRUE(texts.empty()) << c.age;
      continue;
    }
    ASSERT_EQ(texts.size(), 1u) << c.age;
    EXPECT_EQ(texts[0], (Text{"+" + std::to_string(c.value), 258, c.y, c.size, 1, c.rgb})) << c.age;
  }
}

TEST_F(HordeHud, CallOutsOfTheLongestChain) {
  hv.size = 1;
  language("DOUBLE KILL = DOPPEL\nKILLS = T\xC3\x96TUNGEN\n");
  struct Case {
    std::array<int, 2> chains, ages;
    bool four;
    std::vector<Text> want;
  };
  const Case cases[] = {
      {{2, 0}, {10, 0}, false, {{"DOPPEL", 248, 16, 2, 1, kGold}}},
      {{1, 3}, {0, 10}, false, {{"TRIPLE KILL", 248, 16, 2, 1, kGold}}},
      {{5, 0}, {10, 0}, true, {{"5 KILLS!", 248, 24, 2, 1, kGold}}},
      // Two chains of three: the younger age (3) makes the call-out large.
      {{3, 3}, {20, 3}, false, {{"TRIPLE KILL", 248, 12, 3, 1, kGold}}},
      {{3, 3}, {68, 70}, false, {}},
      {{3, 0}, {59, 0}, false, {{"TRIPLE KILL", 248, 16, 2, 1, kGold}}},
      {{1, 1}, {0, 0}, false, {}},
  };
  for (const Case& c : cases) {
    rt.coop4 = c.four ? 1 : 0;
    for (int s = 0; s < 2; ++s) {
      hv.chains[std::size_t(s)].chain = c.chains[std::size_t(s)];
      hv.chains[std::size_t(s)].chainAge = c.ages[std::size_t(s)];
    }
    EXPECT_EQ(horde(), c.want) << c.chains[0] << "/" << c.chains[1];
  }
}

TEST_F(HordeHud, TheAwardBanner) {
  hv.size = 1;
  language("QUICK RELOAD = SCHNELL\nMAX AMMO = VOLL\n");
  hv.awardText = "SHARPSHOOTER";
  hv.awardLine = "QUICK RELOAD AND MAX AMMO";
  for (const auto& [age, shown] : {std::pair{0, true}, std::pair{209, true}, std::pair{212, false},
                                   std::pair{216, true}, std::pair{-1, false}}) {
    hv.bannerTimer = age;
    const std::vector<Text> want =
        shown ? std::vector<Text>{{"SHARPSHOOTER", 248, 32, 1, 1, kGold}, {"SCHNELL AND VOLL", 248, 44, 1, 1, kWhite}}
              : std::vector<Text>{};
    EXPECT_EQ(horde(), want) << age;
  }
}

TEST_F(HordeHud, SeatCounters) {
  hv.size = 1;
  inPlay(0);
  inPlay(1);
  hv.chains[0] = {7, 100, 2, 0, 0};
  hv.chains[1] = {3, 10, 1, 0, 0};
  EXPECT_EQ(horde(), (std::vector<Text>{{"7 KILLS", 16, 288, 1, 0, kWhite},
                                        {"X2", 16 + 56 + 8, 288, 1, 0, kGold},
                                        {"3 KILLS", 488, 288, 1, 2, kDim}}));
  // The fourth seat right of its multiplier, at 9.5 units.
  rt.coop4 = 1;
  hv.chains[1] = {};
  hv.chains[0] = {};
  inPlay(3);
  hv.chains[3] = {12, 10, 3, 0, 0};
  EXPECT_EQ(horde(), (std::vector<Text>{{"X3", 488, 76, 1, 2, kDim}, {"12 KILLS", 488 - 16 - 8, 76, 1, 2, kDim}}));
  // One kill, or out of play: no counter.
  hv.chains[3].kills = 1;
  EXPECT_TRUE(horde().empty());
}

TEST_F(HordeHud, TheTypingNote) {
  rec.texts.clear();
  hud.drawQwelNote(rt, 640, 480);
  EXPECT_EQ(rec.texts, (std::vector<Text>{{"EXPERIMENTAL", 248, 52, 1, 1, kRed},
                                          {"PROOF OF CONCEPT", 248, 62, 1, 1, kWhite}}));
}

TEST_F(ModeHud, TheBossClockCentresOnEqualDigitCells) {
  // Digits 6 to 8 pixels wide, the colon 3.
  hud.pcSprites.sprites.resize(assets::PcSprites::kUsCount);
  for (int d = 0; d < 10; ++d) test::addSolidSprite(hud.pcSprites, 172 + d, 6 + d % 3, 10);
  test::addSolidSprite(hud.pcSprites, 182, 3, 10);
  const auto left = [&](const std::string& clock) {
    hud.modeView.boss.clockText = clock;
    hud.drawBossClock(rt, 640, 480);
    int x = 0;
    while (x < 640 && test::pixelOf(hud.pic2D, x, 445)[3] == 0) ++x;
    return x;
  };
  // Six cells of 8 + 1 and two colons of 3 + 1: 62 wide from 289; the first
  // digit centred in its cell.
  EXPECT_EQ(left("00:00:00"), 289 + 1);
  EXPECT_EQ(left("22:22:22"), 289);
  EXPECT_EQ(left("11:11:11"), 289 + 0);
  EXPECT_EQ(test::boxOf(hud.pic2D, test::spriteColour(182)).y0, 440);
  // The clock shows its run's time while the run shows it.
  rt.bossMode.totalMs = 61'234.5;
  for (const bool shown : {true, false}) {
    rt.bossMode.clockShown = shown;
    hud.pic2D.clear();
    hud.drawModeHuds(rt, 640, 480);
    EXPECT_EQ(hud.modeView.boss.active, shown);
    EXPECT_EQ(hud.modeView.boss.clockText, shown ? "01:01:23" : "");
    EXPECT_EQ(hud.pic2D.empty(), !shown) << shown;
  }
  // Without PC sprites, no clock.
  hud.pcSprites = assets::PcSprites();
  hud.pic2D.assign(4, 9);
  hud.drawBossClock(rt, 640, 480);
  EXPECT_EQ(hud.pic2D, std::vector<std::uint8_t>(4, 9));
}

}  // namespace
}  // namespace vesk::game
