// libFuzzer target: the input as a raw DEFLATE stream, its first two bytes
// choosing the output length and the third the size of the pieces it is
// also handed over in. Whole and in pieces must give the same answer and the
// same bytes; the outputs and every piece are allocated at exactly their
// size, so the sanitizers see any access past them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "assets/inflate.h"

namespace {

class Pieces final : public vesk::InflateInput {
 public:
  Pieces(const std::uint8_t* data, std::size_t size, std::size_t pieceSize)
      : data_(data), left_(size), pieceSize_(pieceSize) {}
  std::span<const std::uint8_t> next() override {
    const std::size_t n = left_ < pieceSize_ ? left_ : pieceSize_;
    piece_ = std::make_unique<std::uint8_t[]>(n);
    if (n) std::memcpy(piece_.get(), data_, n);
    data_ += n;
    left_ -= n;
    return {piece_.get(), n};
  }

 private:
  const std::uint8_t* data_;
  std::size_t left_;
  const std::size_t pieceSize_;
  std::unique_ptr<std::uint8_t[]> piece_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t outLength = std::size_t(data[0] | data[1] << 8);
  const std::size_t pieceSize = 1 + std::size_t(data[2]) * data[2];
  data += 3;
  size -= 3;
  const auto whole = std::make_unique<std::uint8_t[]>(outLength);
  const bool ok = vesk::inflateRaw(data, size, whole.get(), outLength);
  const auto inPieces = std::make_unique<std::uint8_t[]>(outLength);
  Pieces pieces(data, size, pieceSize);
  if (vesk::inflateRaw(pieces, inPieces.get(), outLength) != ok ||
      (ok && outLength && std::memcmp(whole.get(), inPieces.get(), outLength) != 0))
    __builtin_trap();
  return 0;
}
