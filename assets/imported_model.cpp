#include "assets/imported_model.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "assets/rotation.h"

namespace vesk {

std::string importInsideDir(const std::string& dir, const std::string& name) {
  // A NUL byte (from a decoded "%00") would end the name the system sees
  // early, after the ".." test: "..%00" would pass as a plain element.
  if (name.empty() || name.find('\0') != std::string::npos) return "";
  const std::filesystem::path p(name);
  if (p.has_root_name() || p.has_root_directory()) return "";
  for (const auto& element : p) {
    if (element == "..") return "";
  }
  const std::filesystem::path joined = std::filesystem::path(dir) / p;
  // A link in the pack (the file itself or a folder on its way) that leads
  // out of the folder is refused as well; where nothing exists yet the name
  // stays as it is, since only existing links can lead anywhere.
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(std::filesystem::absolute(dir.empty() ? "." : dir, ec), ec);
  if (ec) return "";
  const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::absolute(joined, ec), ec);
  if (ec) return "";
  auto b = base.begin();
  for (auto t = target.begin(); b != base.end() && t != target.end() && *b == *t; ++t) ++b;
  if (b != base.end() && !b->empty()) return "";
  return joined.string();
}

void importRotation(const float angles[3], float out[9]) {
  constexpr float kRadians = 0.017453292f;
  rotationZyx(angles[0] * kRadians, angles[1] * kRadians, angles[2] * kRadians, out);
}

namespace detail {

bool readModelBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  // A failed position query (a folder, a pipe) counts as a huge size.
  const std::uint64_t size = end < 0 ? UINT64_MAX : static_cast<std::uint64_t>(end);
  if (size > kModelFileLimit) {
    error = path + ": too large (64 MB at most)";
    return false;
  }
  in.seekg(0, std::ios::beg);
  bytes.assign(size, 0);
  if (size == 0) return true;
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (!in) {
    error = path + ": cannot read";
    return false;
  }
  return true;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Both base64 alphabets; -2 for the characters skipped, -1 for the refused.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  if (c == '=' || c == ' ' || c == '\r' || c == '\n') return -2;
  return -1;
}

bool dataUriBytes(const std::string& uri, std::vector<std::uint8_t>& bytes, std::string& error) {
  const std::size_t comma = uri.find(',');
  const std::size_t base64 = uri.find(";base64");
  if (comma == std::string::npos || base64 == std::string::npos || base64 > comma) {
    error = "data: URI without base64";
    return false;
  }
  std::uint32_t pending = 0;
  int bits = 0;
  for (std::size_t i = comma + 1; i < uri.size(); ++i) {
    const int v = base64Value(uri[i]);
    if (v == -2) continue;
    if (v < 0) {
      error = "bad base64 data";
      return false;
    }
    pending = (pending << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      if (bytes.size() >= kModelFileLimit) {
        error = "bad base64 data";
        return false;
      }
      bytes.push_back(static_cast<std::uint8_t>(pending >> bits));
      pending &= (1u << bits) - 1;
    }
  }
  return true;
}

}  // namespace

std::string percentDecode(const std::string& uri) {
  std::string out;
  out.reserve(uri.size());
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size()) {
      // The pair is read as hexadecimal up to its first non-digit.
      int value = 0;
      for (std::size_t k = i + 1; k <= i + 2; ++k) {
        const int d = hexDigit(uri[k]);
        if (d < 0) break;
        value = value * 16 + d;
      }
      out.push_back(static_cast<char>(value));
      i += 2;
    } else {
      out.push_back(uri[i]);
    }
  }
  return out;
}

bool uriBytes(const std::string& uri, const std::string& dir, std::vector<std::uint8_t>& bytes,
              std::string& error) {
  if (uri.compare(0, 5, "data:") == 0) return dataUriBytes(uri, bytes, error);
  const std::string path = importInsideDir(dir, percentDecode(uri));
  if (path.empty()) {
    error = uri + ": outside the mod's folder (refused)";
    return false;
  }
  return readModelBytes(path, bytes, error);
}

}  // namespace detail

}  // namespace vesk
