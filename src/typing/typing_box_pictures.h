// The word boxes' reference pictures (VESK_QWEL_BOXES): sample boxes of the
// typing HUD drawn at two scales, with and without their shadow, onto a
// graded backdrop, for a developer to compare by eye or by file.
#pragma once

#include <cstdio>
#include <string>

namespace vesk {

namespace game {
class Runtime;
}

// Writes boxes_2_plain.png, boxes_2_shadow.png, boxes_4_plain.png and
// boxes_4_shadow.png into the folder (made with its parents), one line for
// each on `out`; a picture or a folder that cannot be written gives its
// FAILED line. The box shadow is left off.
void qwelBoxTest(const game::Runtime& runtime, const std::string& folder, std::FILE* out);

}  // namespace vesk
