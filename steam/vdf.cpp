/*
 * Turns a binary key-value file into a tree of KV nodes, looks up or adds nodes in that tree, and
 * writes it back. In the file a node is a type byte, a NUL-ended key and a value; a map's value is
 * its nodes up to an end byte. loadVdf steps over the outer map's header and leaves the rest to
 * readMap, while saveVdf puts the header and the closing bytes back around writeMap. The reader
 * and writer must agree on the types they handle.
 */
#include "steam/vdf.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "assets/crc32.h"
#include "util/ascii.h"
#include "util/file_io.h"

namespace vesk::steam {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kMap = 0, kString = 1, kInt32 = 2, kInt64 = 7, kEnd = 8;
// Steam's own files nest three maps deep; a file nested far deeper is not
// one of them and is refused rather than read by deep recursion.
constexpr int kDeepest = 64;

// The sizes are compared first because std::equal takes its length from `a` alone and would run
// past a shorter `b`.
bool sameKey(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return util::asciiLower(x) == util::asciiLower(y); });
}

// The bytes up to the next NUL, which must come before the end; `at` moves
// past it.
bool readText(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::string& out) {
  const auto end = std::find(bytes.begin() + std::ptrdiff_t(at), bytes.end(), 0);
  if (end == bytes.end()) return false;
  out.assign(bytes.begin() + std::ptrdiff_t(at), end);
  at = std::size_t(end - bytes.begin()) + 1;
  return true;
}

// Least significant byte first: 2A 01 00 00 gives 0x12A, 298. The caller checks beforehand that
// `width` bytes are left.
std::uint64_t readLittle(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
  std::uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | bytes[at + std::size_t(i)];
  return v;
}

void putLittle(std::vector<std::uint8_t>& out, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

void putText(std::vector<std::uint8_t>& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
}

// The levels share one `at`, so when a child map returns just past its end byte, its parent goes
// on with the next sibling.
bool readMapAt(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::vector<KV>& entries, int depth) {
  if (depth > kDeepest) return false;
  for (;;) {
    if (at >= bytes.size()) return false;  // a map without its end byte
    KV node;
    node.type = bytes[at++];
    if (node.type == kEnd) return true;
    if (!readText(bytes, at, node.key)) return false;
    switch (node.type) {
      case kMap:
        if (!readMapAt(bytes, at, node.children, depth + 1)) return false;
        break;
      case kString:
        if (!readText(bytes, at, node.str)) return false;
        break;
      case kInt32:
        // `at` never exceeds the size here, so the subtraction cannot wrap.
        if (bytes.size() - at < 4) return false;
        node.i32 = std::int32_t(std::uint32_t(readLittle(bytes, at, 4)));
        at += 4;
        break;
      case kInt64:
        if (bytes.size() - at < 8) return false;
        node.u64 = readLittle(bytes, at, 8);
        at += 8;
        break;
      // The length of an unknown type's value is not known, so it cannot be stepped over and the
      // whole read fails.
      default:
        return false;
    }
    entries.push_back(std::move(node));
  }
}

}  // namespace

bool readMap(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::vector<KV>& entries) {
  return readMapAt(bytes, at, entries, 0);
}

void writeMap(std::vector<std::uint8_t>& out, const std::vector<KV>& entries) {
  for (const KV& node : entries) {
    out.push_back(node.type);
    putText(out, node.key);
    switch (node.type) {
      case kMap:
        writeMap(out, node.children);
        break;
      case kString:
        putText(out, node.str);
        break;
      case kInt32:
        putLittle(out, std::uint32_t(node.i32), 4);
        break;
      case kInt64:
        putLittle(out, node.u64, 8);
        break;
      default:
        break;
    }
  }
  // Written for an empty map too, since readMapAt refuses a map that has no end byte.
  out.push_back(kEnd);
}

bool loadVdf(const std::string& path, std::vector<KV>& entries, std::string& error) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  std::vector<std::uint8_t> bytes;
  if (readWholeFile(path, bytes) != ReadResult::Ok) {
    error = "cannot read " + path + " (left as it is)";
    return false;
  }
  if (bytes.empty()) return true;
  // Past the outer map's name, whatever it is.
  std::size_t at = 2;
  if (bytes.size() >= 2) {
    // The search starts behind the type byte. After 00 "shortcuts" 00 `at` is 11; without a NUL it
    // becomes size + 1, and a one-byte file keeps 2, so both fail the range test below.
    const auto nul = std::find(bytes.begin() + 1, bytes.end(), 0);
    at = std::size_t(nul - bytes.begin()) + 1;
  }
  if (at > bytes.size() || bytes[0] != kMap || !readMap(bytes, at, entries)) {
    // Entries read before the break are dropped, so a caller never holds part of a list.
    entries.clear();
    error = "cannot read " + path + " (left as it is)";
    return false;
  }
  return true;
}

bool saveVdf(const std::string& path, const std::vector<KV>& entries) {
  std::vector<std::uint8_t> bytes{kMap};
  putText(bytes, "shortcuts");
  writeMap(bytes, entries);
  // writeMap has already closed the outer map; this byte closes the level around it. An empty list
  // is 13 bytes: 00, the name with its NUL, 08 08.
  bytes.push_back(kEnd);
  std::string error;
  return replaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error,
                     Flush::Durable);
}

std::string text(const KV& map, const std::string& key) {
  for (const KV& child : map.children)
    if (child.type == kString && sameKey(child.key, key)) return child.str;
  return {};
}

// The reference points into map.children, so a later call that appends to the same map can
// invalidate it. A child that is found keeps its own type, even when it differs from `type`.
KV& field(KV& map, const std::string& key, std::uint8_t type) {
  for (KV& child : map.children)
    if (sameKey(child.key, key)) return child;
  KV added;
  added.type = type;
  added.key = key;
  map.children.push_back(std::move(added));
  return map.children.back();
}

std::string lowerExt(const std::string& path) {
  return util::asciiLower(fs::path(path).filename().extension().string());
}

std::uint32_t shortcutId(const std::string& exe, const std::string& name) {
  // The program's CRC is the starting value for the name's, which gives the CRC of both texts in
  // that order without joining them.
  const std::uint32_t crc = vesk::crc32(name.data(), name.size(), vesk::crc32(exe.data(), exe.size(), 0));
  return crc | 0x80000000u;
}

bool backup(const std::string& path, std::vector<std::string>& lines) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = {};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string copy = path + ".vesk-backup-" + stamp;
  if (!fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec) || ec) {
    lines.push_back("cannot back up " + path + ": left as it is");
    return false;
  }
  lines.push_back("  backup: " + copy);
  return true;
}

}  // namespace vesk::steam
