// Display order for right-to-left text: a reduced Unicode Bidirectional
// Algorithm over one line (no explicit embeddings, overrides or isolates) and
// Arabic contextual shaping into presentation forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::render {

// Bidi classes. The order matters: "strong" is below EN (L, R, AL) and
// the neutrals are BN to ON.
enum class T : uint8_t { L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON };

using Line = std::vector<uint32_t>;

T bidiType(uint32_t cp);
bool isNsm(uint32_t cp);
uint32_t mirrorOf(uint32_t cp);

bool isRtlChar(uint32_t cp);
bool hasRtl(const std::string& text);

// Every line that `visual` reorders is a right-to-left paragraph when set;
// otherwise each line's direction is detected. Safe from any thread.
void setBaseRtl(bool rtl);
bool baseRtl();

Line shapeArabic(const Line& line);
// dir < 0 detects the paragraph direction, 0 forces left-to-right, any other
// value right-to-left.
Line visualLine(const Line& line, int dir);
std::string visual(const std::string& text);

}  // namespace vesk::render
