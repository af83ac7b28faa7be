// Raw DEFLATE (RFC 1951, no zlib or gzip wrapper) into a buffer of known size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

// True when the stream's final block ended with exactly outLength bytes
// written to out. On false, out holds an unspecified part of the output.
// Never writes outside out and never reads outside in.
bool inflateRaw(const std::uint8_t* in, std::size_t inLength, std::uint8_t* out,
                std::size_t outLength);

}  // namespace vesk
