// SHA-1 (FIPS 180-4) as 40 lower-case hexadecimal digits.
#pragma once

#include <cstddef>
#include <string>

namespace vesk {

std::string sha1Hex(const void* data, std::size_t length);

}  // namespace vesk
