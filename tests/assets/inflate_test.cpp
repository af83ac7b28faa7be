#include "assets/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "tests/support/corpus.h"
#include "tests/support/fuzz_budget.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

using vesk::test::TempDir;

bool inflates(const std::string& stream, std::size_t outLength, std::string* out = nullptr) {
  std::string buffer(outLength, '\0');
  const bool ok = vesk::inflateRaw(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(),
                                   reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
  if (out) *out = buffer;
  return ok;
}

// The stream handed over in pieces of the given sizes, taken in turn and
// repeated; the last piece is what is left.
class Pieces final : public vesk::InflateInput {
 public:
  Pieces(const std::string& stream, std::vector<std::size_t> sizes) : stream_(stream), sizes_(std::move(sizes)) {}
  std::span<const std::uint8_t> next() override {
    const std::size_t n = std::min(sizes_[turn_++ % sizes_.size()], stream_.size() - at_);
    // Each piece is a copy that the next call overwrites, so a decoder that
    // kept reading an old piece would read wrong bytes.
    piece_.assign(stream_.begin() + std::ptrdiff_t(at_), stream_.begin() + std::ptrdiff_t(at_ + n));
    at_ += n;
    ++asked_;
    return {reinterpret_cast<const std::uint8_t*>(piece_.data()), piece_.size()};
  }
  std::size_t asked() const { return asked_; }

 private:
  const std::string& stream_;
  std::vector<std::size_t> sizes_;
  std::size_t turn_ = 0, at_ = 0, asked_ = 0;
  std::string piece_;
};

bool inflatesInPieces(const std::string& stream, std::size_t outLength, std::vector<std::size_t> sizes,
                      std::string* out = nullptr) {
  std::string buffer(outLength, '\0');
  Pieces pieces(stream, std::move(sizes));
  const bool ok = vesk::inflateRaw(pieces, reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
  if (out) *out = buffer;
  return ok;
}

// zlib's raw inflate: the bytes, or nothing unless the stream ends with
// exactly outLength bytes.
bool zlibInflates(const std::string& stream, std::size_t outLength, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.assign(outLength + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = uInt(stream.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const std::size_t produced = z.total_out;
  inflateEnd(&z);
  out.resize(produced);
  return rc == Z_STREAM_END && produced == outLength;
}

// Writes DEFLATE bits least significant first; Huffman codes go in most
// significant bit first, as RFC 1951 packs them.
class BitWriter {
 public:
  void bits(std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i) bit((value >> i) & 1);
  }
  void code(std::uint32_t code, int n) {
    for (int i = n - 1; i >= 0; --i) bit((code >> i) & 1);
  }
  std::string done() const { return bytes_; }

 private:
  void bit(std::uint32_t b) {
    if (used_ == 0) bytes_ += '\0';
    bytes_.back() = char(bytes_.back() | (b << used_));
    used_ = (used_ + 1) & 7;
  }
  std::string bytes_;
  int used_ = 0;
};

TEST(Inflate, StoredBlocks) {
  const std::string empty("\x01\x00\x00\xFF\xFF", 5);
  EXPECT_TRUE(inflates(empty, 0));
  EXPECT_FALSE(inflates(empty, 1));
  // NLEN is not checked: 0x1234 is no complement of 3.
  std::string out;
  EXPECT_TRUE(inflates(std::string("\x01\x03\x00\x34\x12xyz", 8), 3, &out));
  EXPECT_EQ(out, "xyz");
  // LEN past the input, and a header cut short.
  EXPECT_FALSE(inflates(std::string("\x01\x04\x00\xFB\xFFxyz", 8), 4));
  EXPECT_FALSE(inflates(std::string("\x01\x00\x00", 3), 0));
  // A non-final stored block followed by a fixed block with one literal.
  BitWriter w;
  w.bits(0, 1);
  w.bits(0, 2);
  std::string s = w.done() + std::string("\x02\x00\xFD\xFFhi", 6);
  BitWriter f;
  f.bits(1, 1);
  f.bits(1, 2);
  f.code(0x30 + '!', 8);
  f.code(0, 7);
  EXPECT_TRUE(inflates(s + f.done(), 3, &out));
  EXPECT_EQ(out, "hi!");
}

TEST(Inflate, OutputLengthMustMatch) {
  const std::string data = vesk::test::mixedCorpus(5000);
  const std::string stream = vesk::test::zlibDeflateRaw(data);
  std::string out;
  EXPECT_TRUE(inflates(stream, data.size(), &out));
  EXPECT_EQ(out, data);
  EXPECT_FALSE(inflates(stream, data.size() - 1));
  EXPECT_FALSE(inflates(stream, data.size() + 1));
  EXPECT_FALSE(inflates(stream, 0));
}

TEST(Inflate, DistanceOneLength258) {
  // zlib's run-length strategy codes 259 equal bytes as a literal and one
  // match of length 258 at distance 1.
  const std::string data(259, 'q');
  std::string out;
  EXPECT_TRUE(inflates(vesk::test::zlibDeflateRaw(data, 9, Z_RLE), data.size(), &out));
  EXPECT_EQ(out, data);
  // The same by hand in a fixed block: 'q', length symbol 285, distance 0.
  BitWriter w;
  w.bits(1, 1);
  w.bits(1, 2);
  w.code(0x30 + 'q', 8);
  w.code(0xC0 + 5, 8);
  w.code(0, 5);
  w.code(0, 7);
  EXPECT_TRUE(inflates(w.done(), 259, &out));
  EXPECT_EQ(out, data);
}

TEST(Inflate, MalformedStreamsFail) {
  struct Case {
    const char* what;
    std::string stream;
    std::size_t outLength;
  };
  auto fixed = [](auto body) {
    BitWriter w;
    w.bits(1, 1);
    w.bits(1, 2);
    body(w);
    w.code(0, 7);
    return w.done();
  };
  // A dynamic header whose code-length code has two codes, for 16 and 17;
  // its first length symbol is 16, with nothing to repeat.
  BitWriter d;
  d.bits(1, 1);
  d.bits(2, 2);
  d.bits(0, 5);
  d.bits(0, 5);
  d.bits(0, 4);  // four code-length lengths: 16, 17, 18, 0
  d.bits(1, 3);
  d.bits(1, 3);
  d.bits(0, 3);
  d.bits(0, 3);
  d.code(0, 1);  // symbol 16
  d.bits(0, 2);
  const Case cases[] = {
      {"BTYPE 3", std::string("\x07", 1), 0},
      {"empty input", std::string(), 0},
      {"dynamic header starting with 16", d.done() + std::string(8, '\0'), 10},
      {"distance before the start", fixed([](BitWriter& w) { w.code(0xC0 + 5, 8), w.code(0, 5); }), 258},
      {"distance past the bytes written",
       fixed([](BitWriter& w) { w.code(0x30 + 'a', 8), w.code(1, 7), w.code(1, 5); }), 4},
      {"length symbol 286", fixed([](BitWriter& w) { w.code(0x30 + 'a', 8), w.code(0xC0 + 6, 8), w.code(0, 5); }), 4},
      {"distance symbol 30", fixed([](BitWriter& w) { w.code(0x30 + 'a', 8), w.code(1, 7), w.code(30, 5); }), 4},
      {"literal past the output", fixed([](BitWriter& w) { w.code(0x30 + 'a', 8), w.code(0x30 + 'b', 8); }), 1},
      {"no final block", std::string("\x00\x00\x00\xFF\xFF", 5), 0},
  };
  for (const Case& c : cases) EXPECT_FALSE(inflates(c.stream, c.outLength)) << c.what;
}

TEST(Inflate, CutStreamsFail) {
  const std::string data = vesk::test::mixedCorpus(20000, 3);
  for (int level : {0, 1, 6, 9}) {
    const std::string stream = vesk::test::zlibDeflateRaw(data, level);
    for (std::size_t cut = 0; cut < stream.size(); cut += 1 + cut / 4)
      ASSERT_FALSE(inflates(stream.substr(0, cut), data.size())) << level << " cut at " << cut;
    ASSERT_FALSE(inflates(stream.substr(0, stream.size() - 1), data.size())) << level;
  }
}

// zlib's fixed-code streams of n distinct bytes from 0x90 (9-bit codes
// each), with their last byte cut off. That byte holds the end of the final
// end-of-block code (seven zero bits) and zero fill: the bits it held beyond
// the input read as zero, so the stream passes as long as its end-of-block
// code began inside the input and no other code needs the lost bits.
TEST(Inflate, TheFinalEndOfBlockMayEndInZeroBitsPastTheInput) {
  const struct {
    int bytes;
    bool passes;
    const char* what;
  } kCases[] = {
      {0, true, "2 of the code's 7 bits cut"},
      {1, true, "3 bits cut"},
      {4, true, "6 bits cut"},
      {7, true, "the code's last bit cut"},
      {5, false, "the whole end-of-block code cut"},
      {6, false, "the last literal's last bit cut with the code"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string data;
    for (int i = 0; i < c.bytes; ++i) data += char(0x90 + i);
    const std::string stream = vesk::test::zlibDeflateRaw(data, 6, Z_FIXED);
    std::string out;
    ASSERT_TRUE(inflates(stream, data.size(), &out));
    ASSERT_EQ(out, data);
    const std::string cut = stream.substr(0, stream.size() - 1);
    EXPECT_EQ(inflates(cut, data.size(), &out), c.passes);
    if (c.passes) {
      EXPECT_EQ(out, data);
    }
    EXPECT_EQ(inflatesInPieces(cut, data.size(), {1}), c.passes);
    EXPECT_FALSE(inflates(cut, data.size() + 1)) << "the zeros past the end make no literal";
    // One byte more cut loses the start of the end-of-block code, or a
    // literal's bits.
    EXPECT_FALSE(inflates(stream.substr(0, stream.size() - 2), data.size()));
  }
}

// Every cut of a stream, held in a buffer of exactly its size (a string
// may have room past its end that the sanitizers allow): refused without a
// read past it, wherever the cut falls in the fast loop's reach.
TEST(Inflate, EveryCutStaysInsideItsInput) {
  const std::string data = vesk::test::mixedCorpus(4000, 7);
  for (int level : {1, 6}) {
    const std::string stream = vesk::test::zlibDeflateRaw(data, level);
    std::vector<std::uint8_t> out(data.size());
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
      const auto in = std::make_unique<std::uint8_t[]>(cut);
      std::copy_n(stream.begin(), cut, in.get());
      ASSERT_FALSE(vesk::inflateRaw(in.get(), cut, out.data(), out.size())) << level << " cut at " << cut;
    }
  }
}

// A stream in pieces decodes as the whole does, wherever the cuts fall: in
// a block header, in a stored block's length or its bytes, in a code.
TEST(Inflate, StreamsInPiecesDecodeAsWhole) {
  const std::string data = vesk::test::mixedCorpus(200000, 4);
  const std::vector<std::size_t> splits[] = {{1}, {3, 1, 7}, {8}, {9, 2}, {8192}, {65536, 5}, {1 << 30}};
  for (int level : {0, 1, 6, 9}) {
    const std::string stream = vesk::test::zlibDeflateRaw(data, level);
    for (const auto& sizes : splits) {
      std::string out;
      ASSERT_TRUE(inflatesInPieces(stream, data.size(), sizes, &out)) << level << " in pieces of " << sizes[0];
      ASSERT_TRUE(out == data) << level << " in pieces of " << sizes[0];
      EXPECT_FALSE(inflatesInPieces(stream, data.size() + 1, sizes)) << level;
      EXPECT_FALSE(inflatesInPieces(stream.substr(0, stream.size() - 1), data.size(), sizes)) << level;
    }
  }
  // Pieces are asked for only as the decoding needs them, and not again once
  // an empty one ended the stream.
  const std::string stream = vesk::test::zlibDeflateRaw(data, 6);
  Pieces pieces(stream, {1000});
  std::string out(data.size(), '\0');
  ASSERT_TRUE(vesk::inflateRaw(pieces, reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
  EXPECT_LE(pieces.asked(), stream.size() / 1000 + 2);
  const std::string half = stream.substr(0, stream.size() / 2);
  Pieces halfPieces(half, {1000});
  EXPECT_FALSE(vesk::inflateRaw(halfPieces, reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
  EXPECT_EQ(halfPieces.asked(), (half.size() + 999) / 1000 + 1);
}

// The first bytes of a stream: wherever the head ends (in a stored block,
// in a match, at a block's end, the whole), they are the stream's first
// bytes, and the decoding asks for no piece past what it needed.
TEST(Inflate, AStreamsHeadAsksOnlyForItsPieces) {
  const std::string data = vesk::test::mixedCorpus(200000, 3);
  for (int level : {0, 1, 6, 9}) {
    const std::string stream = vesk::test::zlibDeflateRaw(data, level);
    for (const std::size_t head : {std::size_t{0}, std::size_t{1}, std::size_t{40048}, std::size_t{65537},
                                   data.size() - 1, data.size()}) {
      SCOPED_TRACE(std::to_string(level) + ": " + std::to_string(head));
      Pieces pieces(stream, {1000});
      std::string out(head, '\0');
      ASSERT_TRUE(vesk::inflateRawHead(pieces, reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
      EXPECT_TRUE(out == data.substr(0, head));
      if (head <= 40048) {
        EXPECT_LT(pieces.asked() * 1000, stream.size() * 3 / 4) << "the rest is never read";
      }
    }
    Pieces whole(stream, {1000});
    std::string out(data.size() + 1, '\0');
    EXPECT_FALSE(vesk::inflateRawHead(whole, reinterpret_cast<std::uint8_t*>(out.data()), out.size()))
        << "the stream is shorter";
    const std::string cut = stream.substr(0, stream.size() / 4);
    Pieces broken(cut, {1000});
    EXPECT_FALSE(vesk::inflateRawHead(broken, reinterpret_cast<std::uint8_t*>(out.data()), data.size() / 2));
  }
}

// Every level and strategy of zlib, over mixed data and edge shapes.
TEST(Inflate, ZlibLevelsAndStrategies) {
  const std::string inputs[] = {vesk::test::mixedCorpus(300000, 5), std::string(70000, '\0'), "x",
                                vesk::test::mixedCorpus(40000, 6).substr(0, 33333)};
  for (const std::string& data : inputs)
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED})
      for (int level = 0; level <= 9; ++level) {
        std::string out;
        ASSERT_TRUE(inflates(vesk::test::zlibDeflateRaw(data, level, strategy), data.size(), &out))
            << "level " << level << " strategy " << strategy << " size " << data.size();
        ASSERT_TRUE(out == data) << "level " << level << " strategy " << strategy;
      }
}

// The raw stream of a gzip file written without a name (RFC 1952).
std::string gzipBody(const std::string& file) {
  if (file.size() < 18 || file[0] != '\x1F' || file[1] != '\x8B' || file[3] != 0) return "";
  return file.substr(10, file.size() - 18);
}

TEST(Inflate, StreamsOfRealTools) {
  TempDir dir;
  const std::string data = vesk::test::mixedCorpus(100000, 9);
  const std::string src = dir.write("corpus", data);
  struct Made {
    std::string what;
    std::string stream;
  };
  std::vector<Made> made;
  for (int level = 1; level <= 9; ++level) {
    const std::string gz = dir.file("corpus." + std::to_string(level) + ".gz");
    ASSERT_EQ(vesk::test::runTool({"gzip", "-n", "-c", '-' + std::to_string(level), src}, gz), 0);
    made.push_back({"gzip -" + std::to_string(level), gzipBody(vesk::test::readAll(gz))});
  }
  for (int level = 1; level <= 4; ++level) {
    const std::string gz = dir.file("adv." + std::to_string(level) + ".gz");
    std::filesystem::copy_file(dir.file("corpus.1.gz"), gz);
    ASSERT_EQ(vesk::test::runTool({"advdef", "-z", '-' + std::to_string(level), "-q", gz}), 0);
    made.push_back({"advdef -" + std::to_string(level), gzipBody(vesk::test::readAll(gz))});
  }
  ASSERT_EQ(vesk::test::runTool({"zopfli", "--deflate", "--i5", src}), 0);
  made.push_back({"zopfli", vesk::test::readAll(src + ".deflate")});
  for (const Made& m : made) {
    ASSERT_FALSE(m.stream.empty()) << m.what;
    std::string out, reference;
    EXPECT_TRUE(zlibInflates(m.stream, data.size(), reference)) << m.what;
    EXPECT_TRUE(inflates(m.stream, data.size(), &out)) << m.what;
    EXPECT_TRUE(out == reference && out == data) << m.what;
  }
}

// Mutated streams: never a crash or a read outside the buffers (the
// sanitizers watch), and wherever zlib decodes a stream completely, the same
// bytes. VESK_FUZZ_SECONDS makes the loop as long as wanted.
TEST(Inflate, MutatedStreamsAgreeWithZlib) {
  vesk::test::FuzzBudget budget(4000);
  std::mt19937 rng(11);
  std::vector<std::pair<std::string, std::size_t>> seeds;
  for (int level : {1, 6, 9})
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
      const std::string data = vesk::test::mixedCorpus(600 + rng() % 3000, rng());
      seeds.emplace_back(vesk::test::zlibDeflateRaw(data, level, strategy), data.size());
    }
  long agreed = 0;
  for (long i = 0; budget.next(); ++i) {
    auto [stream, size] = seeds[rng() % seeds.size()];
    const int edits = 1 + rng() % 4;
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = rng() % stream.size();
      switch (rng() % 4) {
        case 0: stream[at] = char(stream[at] ^ (1 << (rng() % 8))); break;
        case 1: stream[at] = char(rng()); break;
        case 2: stream.erase(at, 1 + rng() % 8); break;
        default: stream.insert(at, std::string(1 + rng() % 4, char(rng()))); break;
      }
      if (stream.empty()) stream = '\x01';
    }
    const std::size_t outLength = rng() % 8 == 0 ? rng() % (2 * size + 1) : size;
    std::string ours, reference, inPieces;
    const bool ok = inflates(stream, outLength, &ours);
    // The same stream in pieces of a few bytes decodes the same way.
    ASSERT_EQ(inflatesInPieces(stream, outLength, {1 + rng() % 9, 1 + rng() % 3}, &inPieces), ok)
        << "iteration " << i;
    if (ok) {
      ASSERT_TRUE(inPieces == ours) << "iteration " << i;
    }
    if (zlibInflates(stream, outLength, reference)) {
      ASSERT_TRUE(ok) << "iteration " << i;
      ASSERT_TRUE(ours == reference) << "iteration " << i;
      ++agreed;
    }
  }
  EXPECT_GT(agreed, 0);
}

}  // namespace
