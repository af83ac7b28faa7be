// The enemies' voices: the two sets by creature type, the random draws and
// the order of the cues.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

struct VoiceHost : TestHost {
  using TestHost::TestHost;
  std::vector<U> cues;
  void sound_cue(U cue) override { cues.push_back(cue); }
};

TEST(EnemyVoice, SetsDrawsAndCues) {
  const std::function<bool(U)> none, bit2Clear = [](U r) { return (r & 4) == 0; },
                                     bit2Set = [](U r) { return (r & 4) != 0; },
                                     even = [](U r) { return r % 2 == 0; }, odd = [](U r) { return r % 2 == 1; };
  struct Case {
    I type, kind;
    std::function<bool(U)> draw;  // what the one draw must be, or none drawn
    std::vector<U> cues;          // table addresses; 0xA0134B is a cue of its own
  };
  const Case cases[] = {
      {1, 0, bit2Clear, {0xC6880, 0xC6894}}, {1, 0, bit2Set, {0xC6890, 0xC6894}},
      {3, 0, bit2Set, {0xC6890, 0xC6890}},   {3, 0, bit2Clear, {0xC6880, 0xC6890}},
      {1, 1, even, {0xC68A0}},               {1, 1, odd, {0xC68A4}},
      {4, 1, none, {0xC6898}},               {1, 2, none, {0xA0134B, 0xC68AC}},
      {89, 2, none, {0xA0134B, 0xC68A8}},    {1, 3, even, {0xC68B8}},
      {2, 3, odd, {0xC68BC}},                {12, 3, even, {0xC68B0}},
      {12, 3, odd, {0xC68B4}},               {5, 4, none, {0xC68C4}},
      {90, 4, none, {0xC68C4}},              {16, 4, none, {0xC68C0}},
      {3, 5, none, {0}},                     {3, -1, none, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind);
    Board board;
    VoiceHost host{board};
    // Each voice word holds its own address plus 0x1000000.
    for (U at = 0xC6880; at <= 0xC68C4; at += 4) board.mem.set32(at, at + 0x1000000);
    const U obj = 0x560000;
    board.mem.set16(obj + 204, static_cast<std::uint16_t>(c.type));
    // A seed whose first draw is the one the case needs; the second draw
    // then shows how many the voice took.
    U seed = 1;
    for (; c.draw; ++seed) {
      host.rand_seed(seed);
      if (c.draw(host.rand())) break;
    }
    host.rand_seed(seed);
    host.rand();
    const U afterOne = host.rand();
    host.rand_seed(seed);
    const U first = host.rand();
    host.rand_seed(seed);
    host.enemy_voice(obj, c.kind);
    std::vector<U> expected;
    for (U at : c.cues) expected.push_back(at >= 0xC6880 && at <= 0xC68C4 ? at + 0x1000000 : at);
    EXPECT_EQ(host.cues, expected);
    EXPECT_EQ(host.rand(), c.draw ? afterOne : first);
  }
}

}  // namespace
