// The button-prompt pictures of the two icon packs (0 Plume, 1 Tolva; 2 is
// no pack: plain key caps), as paths under the prompt-icon folder without
// their ".png".
#pragma once

#include <string>

namespace vesk::game {

// The picture of a pad input in a style, or "" where the pack has none.
std::string padIcon(int pack, int style, int input);
// The picture of a key by its label as the menus write it, or "".
std::string keyIcon(int pack, const std::string& label);
// True for a pack above 1, else when the pack pictures the style's south button.
bool packHasIcons(int pack, int style);
// The pack actually used for a style when `choice` is chosen.
int packFor(int choice, int style);

}  // namespace vesk::game
