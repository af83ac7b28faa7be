/*
 * Writes a mod folder of good and deliberately damaged model files, then sends it through
 * findModPacks and the texture pack store as a real pack would go. The rows of kSections become
 * the [model] sections of its mod.ini, and writePack supplies the files they name, so the two have
 * to change together. testStage provides the game models to be replaced, and modelPackTest
 * compares the resulting vertices with positions worked out by hand. The counts and id ranges in
 * the checks also follow from the table.
 */
#include "game/mods/model_pack_test.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "assets/gltf.h"
#include "game/mods/mod_reader.h"
#include "game/mods/scratch_folder.h"
#include "game/mods/texture_pack_store.h"

namespace vesk {
namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

// Lowest byte first, the byte order of glTF buffers and GLB headers.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Positions (0,0,0), (1,0,0), (0,1,0) as floats, indices 0, 1, 2, two bytes
// of padding.
Bytes testBuffer() {
  // 36 bytes of positions, 6 of indices and 2 of padding make the 44 that gltfText states as
  // byteLength; its buffer views start at 0 and 36.
  Bytes b;
  for (const float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) {
    // memcpy takes the float's bit pattern without an invalid pointer cast.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    put32(b, bits);
  }
  // Each index is two bytes, low byte first, matching component type 5123 (unsigned short).
  for (const int i : {0, 1, 2}) b += {static_cast<char>(i), '\0'};
  b += std::string(2, '\0');
  return b;
}

// Three bytes become four characters. The 44-byte buffer makes 14 full groups and a last one of
// two bytes, so 60 characters ending in a single '='.
std::string base64(const Bytes& in) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 3) {
    // The step through uint8_t keeps a negative char from setting the upper bits.
    std::uint32_t n = static_cast<std::uint8_t>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[i + 1])) << 8;
    if (i + 2 < in.size()) n |= static_cast<std::uint8_t>(in[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < in.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// An empty buffer name leaves out the uri, which in a GLB points to the binary chunk. The count
// goes to the position accessor only, so a caller can claim more vertices than the 36-byte view
// holds.
std::string gltfText(const std::string& buffer, int count) {
  std::string uri = buffer.empty() ? "" : ",\"uri\":\"" + buffer + "\"";
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
         "\"nodes\":[{\"mesh\":0,\"translation\":[0,5,0]}],"
         "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
         "\"buffers\":[{\"byteLength\":44" +
         uri +
         "}],\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":36},"
         "{\"buffer\":0,\"byteOffset\":36,\"byteLength\":6}],"
         "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" +
         std::to_string(count) +
         ",\"type\":\"VEC3\"},{\"bufferView\":1,\"componentType\":5123,\"count\":3,\"type\":\"SCALAR\"}]}";
}

// Builds a GLB with its JSON padded by spaces to a multiple of four, as the format requires. The
// binary chunk's length is a parameter of its own so that a test can state a false one.
Bytes glb(const Bytes& buffer, std::string text, std::uint32_t binLength) {
  while (text.size() % 4) text += ' ';
  Bytes b = "glTF";
  put32(b, 2);
  // 28 is the 12-byte file header plus 8 bytes of header for each of the two chunks.
  put32(b, static_cast<std::uint32_t>(28 + text.size() + buffer.size()));
  put32(b, static_cast<std::uint32_t>(text.size()));
  b += "JSON";
  b += text;
  put32(b, binLength);
  // The explicit length keeps the zero byte, where a plain literal would stop.
  b += std::string("BIN\0", 4);
  b += buffer;
  return b;
}

void writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Section {
  const char* header;
  const char* id;  // null: no id line
  const char* file;
  // Further lines copied as they are into the section, each with its own line end.
  const char* more;
};

// Ids are hexadecimal: "a" is 10 and "15" is 21. Ids 8 to 14 are the ones that must not load, and
// the last check loop relies on that unbroken range.
const Section kSections[] = {
    {"[model]", "3", "models/tri.obj", "scale = 2\nrotation = 0, 90, 0\noffset = 1 0 0\n"},
    {"[model gltf]", "0x4", "models/tri.gltf", ""},
    {"[model]", "5", "models/tri.glb", "scale = 1, 2, 1\n"},
    {"[model]", "6", "game:2", "offset = 0, 0, 3\n"},
    {"[model]", "7", "models/tri_file.gltf", "models = arcade\n"},
    {"[model]", "8", "models/badindex.obj", ""},
    {"[model]", "9", "models/truncated.gltf", ""},
    {"[model]", "a", "models/notjson.gltf", ""},
    {"[model]", "b", "models/overrun.gltf", ""},
    {"[model]", "c", "models/outside.gltf", ""},
    {"[model]", "d", "models/brokenchunk.glb", ""},
    {"[model]", "e", "models/random.glb", ""},
    {"[model]", "f", "models/v1.gltf", ""},
    {"[model]", "10", "models/badvertex.obj", ""},
    {"[model]", "11", "models/empty.obj", ""},
    {"[model]", "12", "game:999", ""},
    {"[model]", "13", "../../outside.obj", ""},
    {"[model]", nullptr, "models/tri.obj", ""},
    {"[model]", "14", "models/missing.obj", ""},
    {"[model]", "15", "models/tri_file.gltf", "scale = big\n"},
};

void writePack(const fs::path& mod) {
  const fs::path m = mod / "models";
  const Bytes buffer = testBuffer();
  const std::string fileGltf = gltfText("tri.bin", 3);
  writeFile(m / "tri.obj", "mtllib tri.mtl\nusemtl red\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n");
  writeFile(m / "tri.mtl", "newmtl red\nKd 1 0 0\n");
  writeFile(m / "tri.gltf", gltfText("data:application/octet-stream;base64," + base64(buffer), 3));
  writeFile(m / "tri_file.gltf", fileGltf);
  writeFile(m / "tri.bin", buffer);
  writeFile(m / "tri.glb", glb(buffer, gltfText("", 3), 44));
  writeFile(m / "badindex.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n");
  writeFile(m / "badvertex.obj", "v 0 zero 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  writeFile(m / "empty.obj", "# nothing\n");
  // 120 characters end inside the JSON, so it cannot parse.
  writeFile(m / "truncated.gltf", fileGltf.substr(0, 120));
  writeFile(m / "notjson.gltf", "this is not a glTF file");
  writeFile(m / "v1.gltf", "{\"asset\":{\"version\":\"1.0\"},\"meshes\":[]}");
  // 300 positions of 12 bytes need 3600 bytes, far more than the view's 36.
  writeFile(m / "overrun.gltf", gltfText("tri.bin", 300));
  writeFile(m / "outside.gltf", gltfText("../escape.bin", 3));
  // The chunk claims 0x7FFFFFF0 bytes although 44 follow.
  writeFile(m / "brokenchunk.glb", glb(buffer, gltfText("", 3), 0x7FFFFFF0));
  Bytes random = "glTF";
  put32(random, 2);
  // Only two bytes stand where the four-byte total length belongs.
  random += "\xFF\xFF";
  writeFile(m / "random.glb", random);
  std::string ini = "[mod]\nname = Model Pack Test\ntype = models\n";
  for (const Section& s : kSections) {
    ini += std::string(s.header) + "\n";
    if (s.id) ini += std::string("id = ") + s.id + "\n";
    ini += std::string("file = ") + s.file + "\n" + s.more;
  }
  writeFile(mod / "mod.ini", ini);
}

StageData testStage() {
  StageData stage;
  // Covers every id in the table, up to 0x15, so a missing replacement cannot be put down to a
  // missing game model. 999 lies outside in decimal and in hexadecimal.
  for (std::uint32_t id = 1; id <= 21; ++id) stage.models[id].id = id;
  Mesh mesh;
  for (const float x : {7.0f, 8.0f, 7.0f}) {
    Vertex v{};
    v.pos[0] = x;
    v.pos[1] = 8;
    v.pos[2] = 9;
    mesh.vertices.push_back(v);
  }
  // Only model 2 gets triangles; it is the source that "game:2" copies.
  stage.models[2].meshes.push_back(mesh);
  return stage;
}

}  // namespace

// Returns the number of failed checks and adds all that ran to the caller's count.
int modelPackTest(int& checks) {
  int failed = 0;
  const auto check = [&](const char* what, bool ok) {
    ++checks;
    if (!ok) ++failed;
    std::printf("mods test: model packs: %-58s %s\n", what, ok ? "ok" : "FAILED");
  };
  const ScratchFolder scratch("vesk_model_pack_test_");
  if (scratch.path().empty()) {
    check(("no scratch folder: " + scratch.error()).c_str(), false);
    return failed;
  }
  const fs::path mod = scratch.path() / "modelpack";
  std::error_code ec;
  fs::create_directories(mod / "models", ec);
  writePack(mod);
  // The scratch folder acts as the mods root, with "modelpack" as the one pack in it.
  const std::vector<ModPack> packs = findModPacks({scratch.path().string()});
  ModTexturePacks store;
  store.setActive(packs);
  const StageReplacements repl = store.build(testStage());

  // Vertex n of the replacement of id at (x, y, z).
  const auto at = [&repl](std::uint32_t id, std::size_t n, float x, float y, float z) {
    const auto it = repl.models.find(id);
    // A missing model or vertex counts as a mismatch, so the checks need no test of their own.
    if (it == repl.models.end() || it->second.size() <= n) return false;
    const float* p = it->second[n].pos;
    // The tolerance takes up rounding from the rotation.
    return std::fabs(p[0] - x) < 1e-4f && std::fabs(p[1] - y) < 1e-4f && std::fabs(p[2] - z) < 1e-4f;
  };
  check("mod.ini: type = models is a texture pack, 17 of 20 [model] kept",
        packs.size() == 1 && packs[0].type == "textures" && packs[0].modelRepls.size() == 17);
  // Vertex 1 shows the order scale, rotate, move: (1,0,0) doubles to (2,0,0), turns to (0,0,-2)
  // and moves to (1,0,-2).
  check("OBJ with scale 2, rotation 0 90 0, offset 1 0 0", at(3, 1, 1, 0, -2));
  check("glTF (data: URI buffer), its node's translation", at(4, 0, 0, 5, 0) && at(4, 1, 1, 5, 0));
  // The entry's scale acts after the node's translation: y is 5 * 2 = 10.
  check("GLB, scale 1 2 1", at(5, 0, 0, 10, 0));
  check("game:2 with offset 0 0 3", at(6, 0, 7, 8, 12) && at(6, 1, 8, 8, 12));
  // Id 0x15 loads the same file below, so the absence here comes from the models key.
  check("models = arcade: not on the PC models", !repl.models.count(7));
  // With "scale = big" refused the scale stays 1, and vertex 0 keeps its y of 5.
  check("glTF with a .bin file, a bad scale value ignored", at(0x15, 0, 0, 5, 0));
  bool none = true;
  // 8 to 0x14 are 13 ids; each one loaded is printed, while the check counts once.
  for (std::uint32_t id = 8; id <= 0x14; ++id)
    if (repl.models.count(id)) {
      std::printf("mods test: model packs: malformed model %X was loaded\n", id);
      none = false;
    }
  check("13 malformed files / lines: their models left alone", none);
  ImportModel broken;
  std::string error;
  check("readGltf: a broken GLB chunk gives a message",
        !readGltf((mod / "models" / "brokenchunk.glb").string(), broken, error) && !error.empty());
  return failed;
}

}  // namespace vesk
