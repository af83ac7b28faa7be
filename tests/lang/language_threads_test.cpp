/*
 * Checks that lookups stay valid while another thread switches languages, and that repeated
 * reloads do not load a font again. Both tests use the LanguageTest fixture, which supplies one
 * data root and starts and ends in English.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "lang/language.h"
#include "render/text/ttf_text.h"
#include "tests/lang/language_fixture.h"

namespace {

namespace lang = vesk::lang;
using LanguageThreads = vesk::test::LanguageTest;

TEST_F(LanguageThreads, LookupsWhileTheLanguageChanges) {
  root.copy(vesk::test::kDejaVu, "data/fonts/DejaVuSans.ttf");
  root.lang("de", "Start = Anfang\nScore {n} = Punkte {n}\nlang.font = DejaVuSans.ttf\n");
  root.lang("he", "Start = \xD7\x94\xD7\xAA\xD7\x97\xD7\x9C\xD7\x94\nlang.font_scale = 1.2\n");
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const std::string s = lang::tr("Start");
        EXPECT_FALSE(s.empty());
        lang::fmt("Score {n}", {{"n", "3"}});
        // The stack is read after the lookup has returned, when the main thread may already have
        // activated the other language, so it must outlive that switch.
        const vesk::render::TtfText* f = lang::fontFor("\xD0\x9F\xD1\x80\xD0\xB8");
        if (f) {
          EXPECT_FALSE(f->fonts.empty());
        }
        EXPECT_FALSE(lang::code().empty());
      }
    });
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int rounds = 0;
  while (std::chrono::steady_clock::now() < end) {
    EXPECT_TRUE(lang::set(rounds++ % 2 ? "he" : "de"));
  }
  // Must come before the joins, or the readers would loop forever.
  stop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_GT(rounds, 1);
}

TEST_F(LanguageThreads, ReloadsKeepOneCopyOfAFont) {
  root.copy(vesk::test::kDejaVu, "data/fonts/DejaVuSans.ttf");
  use("ru", "lang.font = DejaVuSans.ttf\n");
  ASSERT_NE(lang::font(), nullptr);
  // The address identifies the loaded font: after a reload the language must hand out this same
  // object.
  const vesk::render::TtfFont* first = lang::font()->fonts[0];
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(lang::reload());
    ASSERT_NE(lang::font(), nullptr);
    ASSERT_EQ(lang::font()->fonts[0], first);
  }
}

}  // namespace
