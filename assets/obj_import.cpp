#include "assets/obj_import.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string_view>

#include "assets/gltf.h"

namespace vesk {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The next white-space delimited word of text from at, moving at past it.
std::string_view nextWord(std::string_view text, std::size_t& at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  const std::size_t start = at;
  while (at < text.size() && !isSpace(text[at])) ++at;
  return text.substr(start, at - start);
}

// The rest of the line from at, trimmed at both ends.
std::string trimmedRest(std::string_view text, std::size_t at) {
  std::size_t a = at, b = text.size();
  while (a < b && isSpace(text[a])) ++a;
  while (b > a && isSpace(text[b - 1])) --b;
  return std::string(text.substr(a, b - a));
}

// A float word: false when it is no number, out of the float range, or not
// finite.
bool readFloat(std::string_view word, float& out) {
  if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end != word.data() && std::isfinite(out);
}

// The integer at the start of text (optional sign, then digits); 0 without
// leading digits. Saturates far beyond any index.
long long leadingInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v < (1LL << 40)) v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

// A face index counted from 1, or back from the end when negative; 0 when it
// names no entry of count.
std::size_t resolveIndex(long long index, std::size_t count) {
  const long long n = static_cast<long long>(count);
  const long long resolved = index < 0 ? n + 1 + index : index;
  return resolved >= 1 && resolved <= n ? static_cast<std::size_t>(resolved) : 0;
}

class ObjReader {
 public:
  ObjReader(const std::string& path, ImportModel& model)
      : path_(path), model_(model), folder_(std::filesystem::path(path).parent_path().string()) {}

  bool read(std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!detail::readModelBytes(path_, bytes, error)) return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::size_t start = 0; start < text.size();) {
      std::size_t stop = text.find('\n', start);
      if (stop == std::string_view::npos) stop = text.size();
      if (!line(text.substr(start, stop - start), error)) return false;
      start = stop + 1;
    }
    if (model_.tris.empty()) {
      error = path_ + ": no faces";
      return false;
    }
    return true;
  }

 private:
  bool line(std::string_view text, std::string& error) {
    std::size_t at = 0;
    const std::string_view word = nextWord(text, at);
    if (word == "v") {
      float p[3];
      for (float& c : p) {
        if (!readFloat(nextWord(text, at), c)) {
          error = path_ + ": bad vertex: ";
          error.append(text);
          return false;
        }
      }
      positions_.insert(positions_.end(), p, p + 3);
    } else if (word == "vt") {
      for (int k = 0; k < 2; ++k) {
        float c = 0;
        if (!readFloat(nextWord(text, at), c)) c = 0;
        uvs_.push_back(c);
      }
    } else if (word == "f") {
      return face(text, at, error);
    } else if (word == "usemtl") {
      current_ = material(trimmedRest(text, at));
    } else if (word == "mtllib") {
      library(trimmedRest(text, at));
    }
    return true;
  }

  struct Corner {
    std::size_t pos = 0, uv = 0;  // from 1; uv 0 for none
  };

  // A face as a fan of triangles from its first corner, each appended as its
  // corner is read: the triangle limit holds before the rest of a long line
  // is built.
  bool face(std::string_view text, std::size_t at, std::string& error) {
    const std::size_t positions = positions_.size() / 3, uvs = uvs_.size() / 2;
    Corner first, previous;
    std::size_t count = 0;
    for (std::string_view word = nextWord(text, at); !word.empty(); word = nextWord(text, at)) {
      Corner c{resolveIndex(leadingInt(word), positions), 0};
      if (c.pos == 0) {
        error = path_ + ": bad face index";
        return false;
      }
      const std::size_t slash = word.find('/');
      if (slash != std::string_view::npos && slash + 1 < word.size() && word[slash + 1] != '/') {
        c.uv = resolveIndex(leadingInt(word.substr(slash + 1)), uvs);
      }
      if (++count >= 3) {
        if (model_.tris.size() >= kModelTriangleLimit) {
          error = path_ + ": more than 1048576 triangles";
          return false;
        }
        model_.tris.push_back(triangle(first, previous, c));
      }
      if (count == 1) first = c;
      previous = c;
    }
    return true;
  }

  ImportModel::Tri triangle(const Corner& a, const Corner& b, const Corner& c) const {
    ImportModel::Tri tri;
    const Corner* three[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
      for (int e = 0; e < 3; ++e) tri.pos[3 * k + e] = positions_[3 * (three[k]->pos - 1) + e];
      if (three[k]->uv != 0) {
        tri.uv[2 * k] = uvs_[2 * (three[k]->uv - 1)];
        tri.uv[2 * k + 1] = uvs_[2 * (three[k]->uv - 1) + 1];
      }
    }
    tri.material = current_;
    return tri;
  }

  // The material of that name, made white the first time it is met.
  std::int32_t material(const std::string& name) {
    if (const auto found = names_.find(name); found != names_.end()) return found->second;
    const auto index = static_cast<std::int32_t>(model_.materials.size());
    ImportMaterial m;
    m.name = name;
    model_.materials.push_back(std::move(m));
    names_.emplace(name, index);
    return index;
  }

  // A material library; one that is refused or cannot be opened is skipped.
  // Its picture names are resolved against the OBJ file's folder.
  void library(const std::string& name) {
    const std::string path = importInsideDir(folder_, name);
    if (path.empty()) return;
    std::vector<std::uint8_t> bytes;
    std::string ignored;
    if (!detail::readModelBytes(path, bytes, ignored)) return;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::int32_t current = -1;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t stop = text.find('\n', start);
      if (stop == std::string_view::npos) stop = text.size();
      const std::string_view line = text.substr(start, stop - start);
      start = stop + 1;
      std::size_t at = 0;
      const std::string_view word = nextWord(line, at);
      if (word == "newmtl") {
        current = material(trimmedRest(line, at));
      } else if (word == "Kd" && current >= 0) {
        float* colour = model_.materials[static_cast<std::size_t>(current)].colour;
        for (int k = 0; k < 3; ++k) {
          if (!readFloat(nextWord(line, at), colour[k])) colour[k] = 0;
        }
      } else if (word == "map_Kd" && current >= 0) {
        // Options written before the file name drop out.
        std::string file = trimmedRest(line, at);
        if (const std::size_t space = file.rfind(' '); space != std::string::npos) file.erase(0, space + 1);
        model_.materials[static_cast<std::size_t>(current)].picturePath = importInsideDir(folder_, file);
      }
    }
  }

  const std::string& path_;
  ImportModel& model_;
  const std::string folder_;
  std::vector<float> positions_, uvs_;
  std::map<std::string, std::int32_t> names_;
  std::int32_t current_ = -1;
};

}  // namespace

bool readObj(const std::string& path, ImportModel& model, std::string& error) {
  return ObjReader(path, model).read(error);
}

bool readModelFile(const std::string& path, ImportModel& model, std::string& error) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const bool obj = extension == ".obj";
  if (!obj && extension != ".gltf" && extension != ".glb") {
    error = path + ": not an .obj, .gltf or .glb file";
    return false;
  }
  // A file within the limits can still ask for more memory than there is;
  // that fails the one file, not the game.
  try {
    return obj ? readObj(path, model, error) : readGltf(path, model, error);
  } catch (const std::bad_alloc&) {
    model = ImportModel{};
    error = path + ": not enough memory to read it";
    return false;
  }
}

}  // namespace vesk
