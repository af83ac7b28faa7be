// The cut-scene caption modes as the settings spell them.
#pragma once

#include <string_view>

namespace vesk::subs {

// 0 off, 1 the game's own captions, 2 custom, from "off"/"original"/"custom"
// (any case) or their digits; -1 for an empty text or any other word.
int modeParse(std::string_view text);

}  // namespace vesk::subs
