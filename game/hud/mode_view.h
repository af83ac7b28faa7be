// What the HUD's mode layers read of the extra modes (survival, horde, boss
// time attack and their weapon set): one read-only view that the modes fill
// each frame, named as the modes name their own records. Empty (every mode
// off) until a mode fills it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::game {

// Survival: its state (0 off; 2 and 3 while rounds are played, the shop
// open in 2; 4 over), the texts it shows and its seats.
struct SurvivalView {
  struct Seat {
    int points = 0;  // held, to spend
    int score = 0;   // earned this game
    int kills = 0;
    bool out = false;  // back next round
  };
  // The shop's signs: name, offset from the picture's centre (y upwards,
  // 496 x 384 units) and the weapon whose name it shows (-1 its own).
  struct Sign {
    const char* name;
    int x, y, weapon;
  };
  static constexpr std::array<Sign, 9> kSigns = {{{"AMMO", 135, 18, -1},
                                                  {"SMG", -135, 90, 1},
                                                  {"LIFE", -135, -54, -1},
                                                  {"QUICK RELOAD", 0, -54, -1},
                                                  {"BIG MAG", 135, -54, -1},
                                                  {"RIFLE", 0, 90, 2},
                                                  {"DOUBLE PISTOLS", 135, 90, 3},
                                                  {"SHOTGUN", -135, 18, 4},
                                                  {"MAGICIAN'S HAND", 0, 18, 5}}};

  int arena = -1, state = 0, round = 0;
  int killed = 0, finalScore = 0;
  int messageTone = 2;  // 0 red, 1 gold, 2 white, 3-6 the seats' colours
  std::string message;
  std::array<Seat, 4> perSeat;
  std::string titleLine, statusLine;
  std::array<int, 9> prices = {};
  // Per seat and sign: the seat can buy it now.
  std::array<std::array<bool, 9>, 4> canBuy = {};
  // The arenas' titles, by arena.
  std::vector<std::string> arenaTitles;
};

// The weapon set of survival and horde, per seat.
struct WeaponsView {
  struct Seat {
    int current = 0;  // 0 the handgun
    int reloadLeft = 0;
    int reserve = 0;  // of the current weapon
    int magazine = 0;
  };
  bool active = false;
  std::array<Seat, 4> seats;
  std::array<std::string, 4> notice;
  std::array<std::uint64_t, 4> noticeUntil = {};
  // The weapons' names, by weapon.
  std::vector<std::string> names;
};

// Horde: its points pop-ups, the seats' kill chains and counters, the award
// banner.
struct HordeView {
  struct Pop {
    float x = 0, y = 0;
    int value = 0, age = 0;
  };
  struct ChainSeat {
    int kills = 0, killTimer = 0, multiplier = 1, chain = 0, chainAge = 0;
  };
  int size = 0;  // above 0 while horde runs
  std::vector<Pop> pops;
  std::array<ChainSeat, 4> chains;
  int bannerTimer = -1;  // the award's age, -1 none
  std::string awardText, awardLine;  // the award's title and description
};

// Boss time attack's clock.
struct BossClockView {
  bool active = false;
  std::string clockText;  // "mm:ss:hh"
};

struct ModeView {
  SurvivalView survival;
  WeaponsView weapons;
  HordeView horde;
  BossClockView boss;
};

}  // namespace vesk::game
