#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

// A typing game in play on a synthetic board: the play words set, seat 0 in
// play, and a CPU player that knows each task's kind, threat and screen
// point from tables the test fills. Tasks are records 0x400 bytes apart
// from 0x600000; each is put on the targetable list by `place`.
struct TypingBoard : RuntimeBoard {
  using A = port::A;
  struct Object {
    int kind = 0;
    float threat = 10;
    float x = 0, y = 0;
    bool onScreen = true;
    float speed = 0;
  };

  game::Typing t;
  std::map<std::uint32_t, Object> objects;

  TypingBoard() {
    mem.map(0x600000, 0x40000);
    mem.set16(A::kMode, 4);
    mem.set16(A::kSubMode, 2);
    mem.set8(A::kLetterboxTarget, 2);
    mem.set32(A::kShotsLive, 1);
    mem.set32(A::kSeats, 5);
    t.start(2, 7);
    for (const auto& list : {"short", "easy", "words", "long", "phrases", "hard_phrases", "boss_easy", "boss",
                             "boss_hard"})
      t.lists[list] = {"ant",  "bee",   "cat",   "dog",   "eel",   "fox",   "gnu",    "hen",    "ibis",
                       "jay",  "koi",   "lark",  "mole",  "newt",  "owl",   "puma",   "quail",  "rat",
                       "seal", "toad",  "urial", "vole",  "wasp",  "yak",   "zebu",   "bison",  "camel",
                       "dingo", "eagle", "finch", "gecko", "heron", "iguana", "jackal", "koala", "lemur",
                       "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "r", "s",
                       "a long sentence that the boss takes", "another sentence for a boss to take"};
    t.bot.kindOf = [this](game::Runtime&, std::uint32_t task) {
      const auto o = objects.find(task);
      return o == objects.end() ? -1 : o->second.kind;
    };
    t.bot.threat = [this](game::Runtime&, std::uint32_t task, bool& damageable, float& x, float& y) {
      const auto o = objects.find(task);
      if (o == objects.end() || !o->second.onScreen) return 0.0f;
      damageable = true;
      x = o->second.x;
      y = o->second.y;
      return o->second.kind >= 3 ? 0.0f : o->second.threat;
    };
    t.bot.aimPoint = [this](game::Runtime&, std::uint32_t task, int, float& x, float& y, float) {
      const auto o = objects.find(task);
      if (o == objects.end() || !o->second.onScreen) return false;
      x = o->second.x;
      y = o->second.y;
      return true;
    };
    t.bot.speed = [this](std::uint32_t task) {
      const auto o = objects.find(task);
      return o == objects.end() ? 0.0f : o->second.speed;
    };
  }

  static constexpr std::uint32_t task(int i) { return 0x600000 + 0x400 * std::uint32_t(i); }

  // A task record on the targetable list: its routine (named), generation,
  // life, depth, shootable and engaged.
  std::uint32_t place(int i, std::uint32_t routine, const char* name, int kind, float x, float depth = 20,
                      std::int16_t life = 50) {
    const std::uint32_t a = task(i);
    rt.boundary.names()[routine] = name;
    mem.set32(a, routine);
    mem.set32(a + 8, 1);
    mem.set16(a + 0x70, std::uint16_t(life));
    mem.set16(a + 0x72, std::uint16_t(life));
    mem.setf32(a + 0x40, depth);
    mem.set8(a + 0x58, 1);
    mem.set8(a + 0x2E7, 0);
    objects[a] = {kind, 10, x, 0};
    rt.depthObjects.push_back(a);
    return a;
  }
  void remove(std::uint32_t a) { std::erase(rt.depthObjects, a); }

  // One tick of the typing mode on the next frame, with keys typed before it.
  void tick(const std::string& typed = "", double ms = 1000.0 / 60) {
    rt.frameNumber += 1;
    for (const char c : typed) t.keys.push_back(std::uint8_t(c));
    t.before(rt, ms);
  }
  game::Typing::Target* target(std::uint32_t a) {
    const auto f = t.targets.find(a);
    return f == t.targets.end() ? nullptr : &f->second;
  }
  std::int16_t life(std::uint32_t a) { return mem.s16(a + 0x70); }
};

}  // namespace vesk::test
