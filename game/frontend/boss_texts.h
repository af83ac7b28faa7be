// The texts of the chapters' bosses that both looks show on the chapter
// select and Boss Mode pages.
#pragma once

namespace vesk::game {

// The bosses of chapters 1 to 4.
inline constexpr const char* kChapterBoss[4] = {"Ror Azavedu", "The Hanged Man", "The Hermit", "The Magician"};

// The help of the five Boss Mode choices: the four bosses, then all of them.
inline constexpr const char* kBossModeHelp[5] = {
    "Ror Azavedu (Chapter 1's boss): beat it as fast as you can, the best times go in its table",
    "The Hanged Man (Chapter 2's boss): beat it as fast as you can, the best times go in its table",
    "The Hermit (Chapter 3's boss): beat it as fast as you can, the best times go in its table",
    "The Magician (Chapter 4's boss): beat it as fast as you can, the best times go in its table",
    "All Bosses: the four bosses one after the other on one clock",
};

}  // namespace vesk::game
