#pragma once

namespace vesk {

// The program's version text, shown by --version and kept in the settings.
inline constexpr const char* kVersion = "v1.4.1";

}  // namespace vesk
