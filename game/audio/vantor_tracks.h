// The CD music's two numberings: the PC CD's tracks and the Vantor console
// disc's tracks of the same music.
#pragma once

#include <utility>

namespace vesk::game {

// {Vantor disc track, PC track}; disc track 6 stands for PC tracks 12 and 13.
inline constexpr std::pair<int, int> kVantorToPc[] = {{2, 2},  {3, 3}, {4, 4},  {10, 5},  {7, 6},  {9, 7},
                                                      {11, 8}, {5, 9}, {8, 10}, {12, 11}, {6, 12}, {6, 13}};

// The Vantor disc's track of PC track `pc`; 0 for none.
inline int vantorOf(int pc) {
  for (const auto& [disc, track] : kVantorToPc)
    if (track == pc) return disc;
  return 0;
}

}  // namespace vesk::game
