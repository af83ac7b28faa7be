/*
 * Imports a glTF 2.0 model, as JSON text or a binary GLB container, into a flat list of triangles
 * in world space. Reader parses the JSON, loads the buffers, picks the root nodes and walks the
 * node tree, decoding a mesh's primitives on first use and placing them with the node's
 * accumulated matrix. The steps must run in that order, since accessors read from the loaded
 * buffers and nodes look up the mesh list. Failures are recorded in the shared document and end
 * the read; the model may then already hold some triangles.
 */
#include "assets/gltf.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "assets/gltf_document.h"

namespace vesk {

namespace {

using detail::Gltf;
using detail::Json;
using detail::jsonIndex;

// Column-major, as glTF writes it: element 4 * column + row.
using Matrix = std::array<float, 16>;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr std::uint32_t kChunkJson = 0x4E4F534A;
constexpr std::uint32_t kChunkBin = 0x004E4942;
// Bounds node visits, not distinct nodes, so a node reached by two paths counts twice.
constexpr int kVisitLimit = 100000;

// Builds the value byte by byte, which works at any alignment and on hosts of either byte order.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

// Computes a * b, which applies b to a point first; the parent's matrix therefore goes on the left
// and the child's on the right.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[4 * k + row] * b[4 * c + k];
      r[4 * c + row] = sum;
    }
  }
  return r;
}

// A member that is an Array of exactly n items, its numbers into out.
bool numbers(const Json& node, const char* name, std::size_t n, float* out) {
  const Json* a = node.get(name);
  // A mismatch returns before out is touched, which lets localMatrix keep its defaults for a
  // member that is absent or has the wrong length.
  if (!a || a->type != Json::Array || a->items.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(a->items[i].number);
  return true;
}

// The node's own matrix, or T * R * S; the quaternion is used as written.
Matrix localMatrix(const Json& node) {
  Matrix m;
  if (numbers(node, "matrix", 16, m.data())) return m;
  float t[3] = {0, 0, 0}, q[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
  numbers(node, "translation", 3, t);
  numbers(node, "rotation", 4, q);
  numbers(node, "scale", 3, s);
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  // Each line is one column: the image of one axis times that axis's scale, with the translation
  // last. A quarter turn about z, q = (0, 0, 0.7071, 0.7071), with s[0] = 2 gives a first column
  // of (0, 2, 0): x turns to y and doubles.
  m = {(1 - 2 * (y * y + z * z)) * s[0], 2 * (x * y + z * w) * s[0], 2 * (x * z - y * w) * s[0], 0,
       2 * (x * y - z * w) * s[1], (1 - 2 * (x * x + z * z)) * s[1], 2 * (y * z + x * w) * s[1], 0,
       2 * (x * z + y * w) * s[2], 2 * (y * z - x * w) * s[2], (1 - 2 * (x * x + y * y)) * s[2], 0,
       t[0], t[1], t[2], 1};
  return m;
}

const Json* nonEmptyArray(const Json& root, const char* name) {
  const Json* a = root.get(name);
  return a && a->type == Json::Array && !a->items.empty() ? a : nullptr;
}

class Reader {
 public:
  Reader(const std::string& path, ImportModel& model) : model_(model), materialFor_(doc_, model) {
    doc_.path = path;
    doc_.folder = std::filesystem::path(path).parent_path().string();
  }

  bool read(std::string& error) {
    const bool ok = readAll();
    if (skinned_) {
      std::fprintf(stderr, "mods: %s: skinned mesh drawn in its bind pose (skins are not used: docs/modding.md)\n",
                   doc_.path.c_str());
    }
    // Tested only after a successful walk, so it doesn't take the place of a more exact error. The
    // recorded error, not ok, decides the result.
    if (ok && model_.tris.empty()) doc_.fail("no triangles in its scene");
    if (!doc_.error.empty()) {
      error = doc_.error;
      return false;
    }
    return true;
  }

 private:
  bool readAll() {
    std::vector<std::uint8_t> file;
    std::string readError;
    if (!detail::readModelBytes(doc_.path, file, readError)) {
      doc_.error = readError;
      return false;
    }
    std::string text;
    std::vector<std::uint8_t> bin;
    bool hasBin = false;
    const bool glb = file.size() >= 12 && std::memcmp(file.data(), "glTF", 4) == 0;
    if (glb) {
      const std::uint32_t version = le32(file.data() + 4);
      if (version != 2) {
        doc_.fail("glTF version " + std::to_string(version) + " (2 expected)");
        return false;
      }
      bool hasText = false;
      // o never passes the end of the file, because the length check below covers the bytes after
      // the 8-byte chunk header, so the unsigned subtraction can't wrap. In a 100-byte file the
      // first chunk may hold up to 80 bytes. Fewer than 8 bytes left over are ignored.
      for (std::size_t o = 12; file.size() - o >= 8;) {
        const std::uint64_t length = le32(file.data() + o);
        const std::uint32_t type = le32(file.data() + o + 4);
        if (length > file.size() - o - 8) {
          doc_.fail("broken GLB chunk");
          return false;
        }
        const std::uint8_t* data = file.data() + o + 8;
        // The first non-empty JSON chunk and the first BIN chunk count; later ones and other types
        // are skipped.
        if (type == kChunkJson && !hasText && length > 0) {
          text.assign(reinterpret_cast<const char*>(data), length);
          hasText = true;
        } else if (type == kChunkBin && !hasBin) {
          bin.assign(data, data + length);
          hasBin = true;
        }
        o += 8 + length;
      }
      if (!hasText) {
        doc_.fail("GLB without its JSON chunk");
        return false;
      }
    } else {
      text.assign(file.begin(), file.end());
    }
    std::vector<std::uint8_t>().swap(file);  // the text holds what is read from here on

    detail::JsonParser parser;
    parser.pos = text.data();
    parser.end = text.data() + text.size();
    if (!parser.value(doc_.root) || doc_.root.type != Json::Object) {
      doc_.fail("not glTF JSON (" + (parser.error.empty() ? std::string("not an object") : parser.error) + ")");
      return false;
    }
    const Json* asset = doc_.root.get("asset");
    // Just the first character is compared, so any 2.x passes.
    if (!asset || asset->strOr("version").compare(0, 1, "2") != 0) {
      doc_.fail("not a glTF 2.0 file (asset.version)");
      return false;
    }
    if (!loadBuffers(glb && hasBin, bin)) return false;
    meshes_ = nonEmptyArray(doc_.root, "meshes");
    if (!meshes_) {
      doc_.fail("no meshes");
      return false;
    }
    return traverse(roots());
  }

  bool loadBuffers(bool hasBin, std::vector<std::uint8_t>& bin) {
    const Json* buffers = nonEmptyArray(doc_.root, "buffers");
    if (!buffers) return true;
    for (std::size_t i = 0; i < buffers->items.size(); ++i) {
      const Json& b = buffers->items[i];
      const std::string name = "buffer " + std::to_string(i);
      doc_.buffers.emplace_back();
      std::vector<std::uint8_t>& bytes = doc_.buffers.back();
      const std::string uri = b.strOr("uri");
      if (!uri.empty()) {
        std::string why;
        if (!detail::uriBytes(uri, doc_.folder, bytes, why)) {
          doc_.fail(name + ": " + why);
          return false;
        }
      } else if (i == 0 && hasBin) {
        // Only the first buffer, and only without a uri, can take the GLB's binary chunk.
        bytes = std::move(bin);
      } else {
        doc_.fail(name + " has no data");
        return false;
      }
      // More bytes than declared are accepted, as with a padded GLB chunk: 12 bytes serve a
      // byteLength of 10.
      if (static_cast<double>(bytes.size()) < b.numOr("byteLength", 0)) {
        doc_.fail(name + " shorter than its byteLength");
        return false;
      }
    }
    return true;
  }

  // Uses the chosen scene, or the first when the index is missing or comes out negative. A scene
  // number past the list gives no roots, and read then reports a model without triangles. A file
  // without scenes starts from the nodes that are no other node's child: with three nodes where 0
  // has child 1, the roots are 0 and 2.
  std::vector<std::int32_t> roots() const {
    std::vector<std::int32_t> out;
    if (const Json* scenes = nonEmptyArray(doc_.root, "scenes")) {
      std::int32_t s = jsonIndex(doc_.root.numOr("scene", 0));
      if (s < 1) s = 0;
      if (static_cast<std::size_t>(s) >= scenes->items.size()) return out;
      if (const Json* nodes = nonEmptyArray(scenes->items[static_cast<std::size_t>(s)], "nodes")) {
        for (const Json& n : nodes->items) out.push_back(jsonIndex(n.number));
      }
      return out;
    }
    const Json* nodes = doc_.root.get("nodes");
    if (!nodes) return out;
    std::set<std::int32_t> children;
    for (const Json& node : nodes->items) {
      if (node.type != Json::Object) continue;
      if (const Json* c = node.get("children")) {
        for (const Json& child : c->items) children.insert(jsonIndex(child.number));
      }
    }
    for (std::size_t n = 0; n < nodes->items.size(); ++n) {
      if (!children.count(static_cast<std::int32_t>(n))) out.push_back(static_cast<std::int32_t>(n));
    }
    return out;
  }

  // Walks depth first with its own stack, so a deep tree can't exhaust the call stack. Taking
  // entries from the back visits siblings last to first. Cycles are not detected as such; they run
  // into the visit limit.
  bool traverse(const std::vector<std::int32_t>& roots) {
    struct Entry {
      std::int32_t node;
      Matrix parent;
    };
    if (roots.size() > static_cast<std::size_t>(kVisitLimit)) {
      doc_.fail("node cycle");
      return false;
    }
    std::vector<Entry> stack;
    for (std::int32_t r : roots) stack.push_back({r, kIdentity});
    const Json* nodes = doc_.root.get("nodes");
    if (nodes && nodes->type != Json::Array) nodes = nullptr;
    int visits = 0;
    while (!stack.empty()) {
      const Entry entry = stack.back();
      stack.pop_back();
      const std::int32_t n = entry.node;
      if (!nodes || n < 0 || static_cast<std::size_t>(n) >= nodes->items.size()) {
        doc_.fail("bad node " + std::to_string(n));
        return false;
      }
      if (visits >= kVisitLimit) {
        doc_.fail("node cycle");
        return false;
      }
      ++visits;
      const Json& node = nodes->items[static_cast<std::size_t>(n)];
      if (node.type != Json::Object) continue;
      const Matrix world = multiply(entry.parent, localMatrix(node));
      if (node.get("mesh")) {
        const std::int32_t m = jsonIndex(node.numOr("mesh", -1));
        if (m < 0 || static_cast<std::size_t>(m) >= meshes_->items.size()) {
          doc_.fail("node " + std::to_string(n) + ": bad mesh");
          return false;
        }
        const bool skin = node.get("skin") != nullptr;
        skinned_ = skinned_ || skin;
        // glTF ignores the node transform of a skinned mesh, so it is placed with the identity;
        // the node's children still use its world matrix.
        if (!readMesh(m, skin ? kIdentity : world)) return false;
      }
      // The children come after the node's own mesh. Every entry on the stack
      // is a visit still to come, so children that would take the visits past
      // the limit end the read as a cycle now, before the stack fills memory.
      if (const Json* children = node.get("children")) {
        if (static_cast<std::size_t>(visits) + stack.size() + children->items.size() >
            static_cast<std::size_t>(kVisitLimit)) {
          doc_.fail("node cycle");
          return false;
        }
        for (const Json& child : children->items) stack.push_back({jsonIndex(child.number), world});
      }
    }
    return true;
  }

  // A mesh's primitives are read once, into triangles in the mesh's own
  // space, and placed again at every node that shows the mesh: a node reached
  // many times costs its triangles, not the decoding of its accessors.
  bool readMesh(std::int32_t index, const Matrix& matrix) {
    const Json* primitives = nonEmptyArray(meshes_->items[static_cast<std::size_t>(index)], "primitives");
    if (!primitives) return true;
    std::vector<std::vector<ImportModel::Tri>>& cache = meshCache_[index];
    for (std::size_t k = 0; k < primitives->items.size(); ++k) {
      // Primitives are read in order and a failure ends the whole read, so the cache holds the
      // first cache.size() of them. A skipped primitive leaves an empty entry, which keeps the
      // numbering in step.
      if (k == cache.size()) {
        cache.emplace_back();
        if (!readPrimitive(primitives->items[k], cache.back())) return false;
      }
      for (const ImportModel::Tri& local : cache[k]) model_.tris.push_back(placed(local, matrix));
      // Counts the placed triangles of the whole model, so a mesh shown many times can reach the
      // limit too.
      if (model_.tris.size() > kModelTriangleLimit) {
        doc_.fail("more than 1048576 triangles");
        return false;
      }
    }
    return true;
  }

  bool readPrimitive(const Json& p, std::vector<ImportModel::Tri>& tris) {
    const std::int32_t mode = jsonIndex(p.numOr("mode", 4));
    // 4, 5 and 6 are triangle lists, strips and fans. Other modes, such as points and lines, yield
    // no triangles but are no error.
    if (mode < 4 || mode > 6) return true;
    const Json* attributes = p.get("attributes");
    if (!attributes || attributes->type != Json::Object || !attributes->get("POSITION")) {
      doc_.fail("a primitive without POSITION");
      return false;
    }
    std::vector<float> positions, uvs;
    std::size_t count = 0;
    if (!doc_.accessor(jsonIndex(attributes->numOr("POSITION", -1)), 3, positions, count)) return false;
    if (attributes->get("TEXCOORD_0")) {
      std::size_t uvCount = 0;
      if (!doc_.accessor(jsonIndex(attributes->numOr("TEXCOORD_0", -1)), 2, uvs, uvCount)) return false;
      if (uvCount != 0 && uvCount != count) {
        doc_.fail("TEXCOORD_0 and POSITION differ in count");
        return false;
      }
    }
    std::vector<std::uint32_t> index;
    if (p.get("indices")) {
      if (!doc_.indices(jsonIndex(p.numOr("indices", -1)), index)) return false;
    } else {
      index.resize(count);
      for (std::size_t i = 0; i < count; ++i) index[i] = static_cast<std::uint32_t>(i);
    }
    // add copies positions without a check, so every index has to be in range before it runs.
    for (std::uint32_t i : index) {
      if (i >= count) {
        doc_.fail("index " + std::to_string(i) + " past the vertices (" + std::to_string(count) + ")");
        return false;
      }
    }
    const std::int32_t material = materialFor_(jsonIndex(p.numOr("material", -1)));
    auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
      ImportModel::Tri tri;
      const std::uint32_t corners[3] = {a, b, c};
      for (int k = 0; k < 3; ++k) {
        const std::size_t v = corners[k];
        std::copy_n(&positions[3 * v], 3, &tri.pos[3 * k]);
        if (!uvs.empty()) {
          tri.uv[2 * k] = uvs[2 * v];
          // v runs down from the top of the image in glTF and is flipped here: 0.25 becomes 0.75.
          tri.uv[2 * k + 1] = 1.0f - uvs[2 * v + 1];
        }
      }
      tri.material = material;
      tris.push_back(tri);
    };
    const std::size_t n = index.size();
    // Written as k + 2 < n because n - 2 would wrap for fewer than three indices. For indices 0 1
    // 2 3 a strip gives (0, 1, 2) and (2, 1, 3), the swap keeping the winding the same, and a fan
    // gives (0, 1, 2) and (0, 2, 3). In a list, indices left over after the last full three are
    // dropped.
    for (std::size_t k = 0; k + 2 < n; ++k) {
      if (mode == 4) {
        if (k % 3 == 0) add(index[k], index[k + 1], index[k + 2]);
      } else if (mode == 5) {
        if (k % 2 == 0) {
          add(index[k], index[k + 1], index[k + 2]);
        } else {
          add(index[k + 1], index[k], index[k + 2]);
        }
      } else {
        add(index[0], index[k + 1], index[k + 2]);
      }
      // Past the limit the model fails anyway; stop before filling memory.
      if (tris.size() > kModelTriangleLimit) break;
    }
    return true;
  }

  // The triangle with its corners transformed as points by the mesh matrix.
  static ImportModel::Tri placed(const ImportModel::Tri& local, const Matrix& m) {
    ImportModel::Tri tri = local;
    for (int k = 0; k < 3; ++k) {
      const float* p = &local.pos[3 * k];
      for (int row = 0; row < 3; ++row) {
        // Reads from local and writes to tri, so no row sees a coordinate that is already
        // transformed. The bottom row of the matrix is not used.
        tri.pos[3 * k + row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
      }
    }
    return tri;
  }

  // Declared before materialFor_, which is built from it: members are initialised in declaration
  // order.
  Gltf doc_;
  ImportModel& model_;
  detail::MaterialFor materialFor_;
  // Points into doc_.root, which must not change once this is set.
  const Json* meshes_ = nullptr;
  bool skinned_ = false;
  std::map<std::int32_t, std::vector<std::vector<ImportModel::Tri>>> meshCache_;  // by mesh, by primitive
};

}  // namespace

bool readGltf(const std::string& path, ImportModel& model, std::string& error) {
  // The check for an empty result looks at model.tris, so it works only for a model that comes in
  // without triangles.
  return Reader(path, model).read(error);
}

}  // namespace vesk
