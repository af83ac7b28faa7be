// What the HUD's mode layers read of the extra modes (survival, horde, boss
// time attack and their weapon set): one view, named as the modes name their
// own records, that the HUD fills from the runtime's records before it draws
// them. Filling it allocates nothing once it has been filled: strings keep
// their room, the pop-ups theirs, and survival's two lines are made again
// only when what they show changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::game {

class Runtime;

// Survival: its state (0 off; 2 and 3 while rounds are played, the shop
// open in 2; 4 over), the texts it shows and its seats.
struct SurvivalView {
  struct Seat {
    int points = 0;  // held, to spend
    int score = 0;   // earned this game
    int kills = 0;
    bool out = false;  // back next round
  };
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
  // What the two lines were last made of, and in which language.
  std::array<std::int32_t, 7> linesOf = {};
  std::uint64_t linesLanguage = 0;
  bool linesMade = false;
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

  // Takes this frame's state of the runtime's modes.
  void fill(const Runtime& rt);
};

}  // namespace vesk::game
