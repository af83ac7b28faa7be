// Raw DEFLATE (RFC 1951, no zlib or gzip wrapper) into a buffer of known size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vesk {

// True when the stream's final block ended with exactly outLength bytes
// written to out. On false, out holds an unspecified part of the output.
// Never writes outside out and never reads outside in. A stream cut off in
// the zero bits that end its final end-of-block code still ends there.
bool inflateRaw(const std::uint8_t* in, std::size_t inLength, std::uint8_t* out,
                std::size_t outLength);

// A stream handed over in pieces, in order, as a file's chunks or reads
// deliver it; an empty piece ends it. A piece stays readable until the next
// one is asked for.
class InflateInput {
 public:
  virtual std::span<const std::uint8_t> next() = 0;

 protected:
  ~InflateInput() = default;
};

// The same over a stream in pieces: the pieces are asked for as the
// decoding needs them, so the whole stream is never held at once.
bool inflateRaw(InflateInput& in, std::uint8_t* out, std::size_t outLength);

// The first outLength bytes of a stream in pieces: the decoding stops once
// they are written, asking for no piece more. True when the stream holds
// that many bytes and they decoded cleanly.
bool inflateRawHead(InflateInput& in, std::uint8_t* out, std::size_t outLength);

}  // namespace vesk
