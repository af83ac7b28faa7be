// Breaking interface texts into lines: by character columns for fixed-pitch
// drawing (CJK characters count two), or by a measuring function.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vesk::lang {

// No byte of the text is 0x80 or above.
bool plain(const std::string& text);
// Code points, each CJK code point counting two.
int columns(const std::string& text);
// Lines of at most maxColumns columns where possible; a blank text gives none.
std::vector<std::string> wrapColumns(const std::string& text, int maxColumns);
// Lines no wider than maxWidth as `measure` tells; an empty text gives one
// empty line. An empty `measure` throws std::bad_function_call.
std::vector<std::string> wrapBy(const std::string& text, float maxWidth,
                                const std::function<float(const std::string&)>& measure);

}  // namespace vesk::lang
