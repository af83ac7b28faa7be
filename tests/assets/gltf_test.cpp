/*
 * Checks the glTF reader at two levels. Doc parses a JSON text straight into a Gltf with
 * ready-made buffers, so accessor(), indices() and MaterialFor can be tried without model files.
 * The GltfReader fixture writes whole .gltf and .glb files into a temporary folder and runs them
 * through readGltf, from container and buffers to nodes and triangles. Small builders make the
 * input: put() and floats() the bytes, dataUri() the embedded buffers, quadDoc() and glb() whole
 * files. A Gltf keeps its first error, so a document that is to show a second one must have its
 * error cleared in between.
 */
#include "assets/gltf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "assets/gltf_document.h"
#include "render/png.h"
#include "tests/support/imported_models.h"
#include "tests/support/jpeg_tools.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::ImportModel;
using vesk::detail::Gltf;
using vesk::detail::JsonParser;
using vesk::detail::MaterialFor;
using vesk::test::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Three bytes make a 24-bit number that is cut into four 6-bit digits, highest first. One byte
// left over gives two digits and ==, two give three digits and =. The single byte 7 becomes
// 0x070000, whose top digits are 1 and 48, so the text is Bw==.
std::string base64(const Bytes& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // i + 2 is compared with size() because size() - 2 would wrap round for fewer than two bytes.
  // After the loop i stands at the first byte left over.
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
  }
  if (i + 1 == bytes.size()) {
    const std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    out.append({kAlphabet[(v >> 18) & 63], kAlphabet[(v >> 12) & 63], '=', '='});
  } else if (i + 2 == bytes.size()) {
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    out.append({kAlphabet[(v >> 18) & 63], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='});
  }
  return out;
}

std::string dataUri(const Bytes& bytes) { return "data:application/octet-stream;base64," + base64(bytes); }

// Appends the value as it lies in memory. glTF and GLB numbers are little-endian, so this needs a
// little-endian machine. T sets the width: put<std::uint16_t>(buffer, 0) adds two bytes where a
// plain put(buffer, 0) would add four.
template <typename T>
void put(Bytes& out, T value) {
  std::uint8_t raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  out.insert(out.end(), raw, raw + sizeof(T));
}

Bytes floats(std::initializer_list<float> values) {
  Bytes out;
  for (float v : values) put(out, v);
  return out;
}

// A document over the JSON text and buffers, as the reader makes it.
struct Doc {
  Gltf gltf;
  std::string json;
  Doc(const std::string& text, std::vector<Bytes> buffers) : json(text) {
    gltf.path = "m.gltf";
    gltf.buffers = std::move(buffers);
    JsonParser p;
    // The parser walks raw pointers, so it runs over the member json, which lives as long as gltf
    // does, and not over the caller's text.
    p.pos = json.data();
    p.end = json.data() + json.size();
    // A fatal ASSERT can't be used in a constructor, so a text that fails to parse is reported and
    // the test goes on.
    EXPECT_TRUE(p.value(gltf.root)) << p.error << " in " << json;
  }
};

// An accessor document over one buffer view of the whole buffer.
std::string accessorJson(const std::string& accessor, const std::string& view = "") {
  // view is pasted in right after byteLength, so it can carry more members than the length: 36,
  // "byteStride": 16 sets both. The default 36 bytes hold exactly three VEC3 of floats, 3 * 3 * 4.
  return R"({"bufferViews": [{"buffer": 0, "byteLength": )" + (view.empty() ? std::string("36") : view) +
         R"(}], "accessors": [)" + accessor + "]}";
}

TEST(GltfAccessors, Failures) {
  struct Case {
    std::string json;
    int index, wanted;
    std::string error;
  };
  const Bytes buffer(36, 0);
  // The range cases miss the 36 bytes by different routes. Offset 4 ends at 4 + 36 = 40. Stride 16
  // puts the third element at 32, ending at 44. Stride 2^62 with five elements gives 4 * 2^62 =
  // 2^64, which wraps to 0 in 64 bits and would look inside if simply multiplied. 1e300 and 1e20
  // fit no 64-bit integer, so they must be refused before conversion. A count of 3145729 is one
  // more than TriangleLimit shows to be accepted.
  const Case cases[] = {
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC2"})"), 0, 3,
       "m.gltf: accessor 0: type VEC2"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "SCALAR"})"), 0, 2,
       "m.gltf: accessor 0: type SCALAR"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 3})"), 0, 3, "m.gltf: accessor 0: type "},
      {accessorJson(R"({"bufferView": 0, "componentType": 5124, "count": 3, "type": "VEC3"})"), 0, 3,
       "m.gltf: accessor 0: component type 5124"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 3145729, "type": "VEC3"})"), 0, 3,
       "m.gltf: accessor 0: bad count"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "type": "VEC3"})"), 0, 3,
       "m.gltf: accessor 0: bad count"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "byteOffset": 4})"), 0,
       3, "m.gltf: accessor 0 outside its bufferView"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "byteOffset": -1})"), 0,
       3, "m.gltf: accessor 0 outside its bufferView"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "byteOffset": 1e300})"),
       0, 3, "m.gltf: accessor 0 outside its bufferView"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"})", R"(36, "byteStride": 16)"),
       0, 3, "m.gltf: accessor 0 outside its bufferView"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 5, "type": "VEC3"})",
                    R"(36, "byteStride": 4611686018427387904)"),
       0, 3, "m.gltf: accessor 0 outside its bufferView"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3", "sparse": {}})"), 0, 3,
       "m.gltf: sparse accessors are not supported"},
      {accessorJson(R"({"bufferView": 1, "componentType": 5126, "count": 1, "type": "VEC3"})"), 0, 3,
       "m.gltf: bad bufferView 1"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"})"), 1, 3,
       "m.gltf: bad accessor 1"},
      {accessorJson(R"({"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"})"), -1, 3,
       "m.gltf: bad accessor -1"},
      {R"({"bufferViews": [{"buffer": 1, "byteLength": 4}], "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"}]})",
       0, 3, "m.gltf: bufferView 0: bad buffer"},
      {R"({"bufferViews": [{"buffer": 0, "byteOffset": 30, "byteLength": 8}], "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"}]})",
       0, 3, "m.gltf: bufferView 0 outside its buffer"},
      {R"({"bufferViews": [{"buffer": 0}], "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"}]})",
       0, 3, "m.gltf: bufferView 0 outside its buffer"},
      {R"({"bufferViews": [{"buffer": 1e20, "byteLength": 4}], "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"}]})",
       0, 3, "m.gltf: bufferView 0: bad buffer"},
  };
  for (const Case& c : cases) {
    // A new document for each case, because a Gltf holds on to its first error.
    Doc d(c.json, {buffer});
    std::vector<float> values;
    std::size_t count = 0;
    EXPECT_FALSE(d.gltf.accessor(c.index, c.wanted, values, count)) << c.json;
    EXPECT_EQ(d.gltf.error, c.error) << c.json;
  }
}

TEST(GltfAccessors, ComponentsAndNormalisation) {
  // Twelve floats fill bytes 0 to 47, three unsigned shorts 48 to 53 and four signed bytes 54 to
  // 57. The shorts and the bytes each have a view of their own; views 0 and 3 both cover the
  // floats, the latter with a stride of 16.
  Bytes buffer = floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});  // 48 bytes
  put<std::uint16_t>(buffer, 0);
  put<std::uint16_t>(buffer, 32768);
  put<std::uint16_t>(buffer, 65535);
  put<std::int8_t>(buffer, -128);
  put<std::int8_t>(buffer, 127);
  put<std::int8_t>(buffer, -127);
  put<std::int8_t>(buffer, 0);
  Doc d(R"({"bufferViews": [{"buffer": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 6},
                           {"buffer": 0, "byteOffset": 54, "byteLength": 4}, {"buffer": 0, "byteLength": 48, "byteStride": 16}],
            "accessors": [
              {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC4"},
              {"bufferView": 1, "componentType": 5123, "count": 1, "type": "VEC3", "normalized": true},
              {"bufferView": 2, "componentType": 5120, "count": 1, "type": "VEC4", "normalized": true},
              {"bufferView": 2, "componentType": 5120, "count": 1, "type": "VEC3", "normalized": "true"},
              {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC3"},
              {"componentType": 5126, "count": 2, "type": "VEC3"},
              {"componentType": 5126, "count": 0, "type": "VEC3"},
              {"bufferView": 0, "componentType": 5126, "count": 2.5, "type": "VEC3", "byteOffset": 12}
            ]})",
        {buffer});
  struct Case {
    int index, wanted;
    std::vector<float> values;
  };
  // Normalised unsigned shorts are divided by 65535, so 32768 comes out a little above one half.
  // Signed bytes are divided by 127, and -128, which would give -1.008, is held at -1. View 3
  // steps 16 bytes for 12 bytes of data and so leaves out 4, 8 and 12. The count 2.5 is cut to 2,
  // and its offset of 12 bytes passes over the first three floats.
  const Case cases[] = {
      {0, 2, {1, 2, 5, 6, 9, 10}},  // VEC4 read for two components skips the rest
      {0, 3, {1, 2, 3, 5, 6, 7, 9, 10, 11}},
      {1, 3, {0, 32768.0f / 65535.0f, 1}},
      {2, 3, {-1, 1, -1}},
      {3, 3, {-128, 127, -127}},  // "normalized" must be the literal true
      {4, 3, {1, 2, 3, 5, 6, 7, 9, 10, 11}},
      {5, 3, {0, 0, 0, 0, 0, 0}},  // no buffer view: zeros
      {6, 3, {}},
      {7, 3, {4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    std::vector<float> values;
    std::size_t count = 99;
    ASSERT_TRUE(d.gltf.accessor(c.index, c.wanted, values, count)) << c.index << ": " << d.gltf.error;
    EXPECT_EQ(values, c.values) << c.index;
    EXPECT_EQ(count, c.values.size() / static_cast<std::size_t>(c.wanted)) << c.index;
  }
  EXPECT_NEAR(32768.0f / 65535.0f, 0.50001f, 1e-5);
}

TEST(GltfAccessors, NonFiniteFloatsFail) {
  // The infinity is the second component and the NaN below the third, so a check of the first
  // component alone would miss both.
  Bytes buffer = floats({1, std::numeric_limits<float>::infinity(), 0});
  const Bytes nan = floats({0, 0, std::numeric_limits<float>::quiet_NaN()});
  buffer.insert(buffer.end(), nan.begin(), nan.end());
  Doc d(R"({"bufferViews": [{"buffer": 0, "byteLength": 12}, {"buffer": 0, "byteOffset": 12, "byteLength": 12}],
            "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"},
                          {"bufferView": 0, "componentType": 5125, "count": 1, "type": "VEC3"},
                          {"bufferView": 1, "componentType": 5126, "count": 1, "type": "VEC3"}]})",
        {buffer});
  std::vector<float> values;
  std::size_t count = 0;
  // The same twelve bytes pass as component type 5125: only floats can be infinite or not a
  // number.
  EXPECT_TRUE(d.gltf.accessor(1, 3, values, count));
  EXPECT_EQ(values[1], 2139095040.0f);  // the bits of infinity, as an unsigned number
  EXPECT_FALSE(d.gltf.accessor(0, 3, values, count));
  EXPECT_EQ(d.gltf.error, "m.gltf: accessor 0: not a number");
  // Without clearing it, the message of accessor 0 would stay and hide the next one.
  d.gltf.error.clear();
  EXPECT_FALSE(d.gltf.accessor(2, 3, values, count));
  EXPECT_EQ(d.gltf.error, "m.gltf: accessor 2: not a number");
  // Only the first failure of a document is kept.
  EXPECT_FALSE(d.gltf.accessor(9, 3, values, count));
  EXPECT_EQ(d.gltf.error, "m.gltf: accessor 2: not a number");
}

TEST(GltfAccessors, IndexAccessors) {
  Bytes buffer;
  // The loop variable's type makes put() write two bytes for each number; with auto it would be
  // int and write four.
  for (std::uint16_t i : {0, 1, 2, 65535}) put(buffer, i);
  put<std::uint32_t>(buffer, 4000000000u);
  buffer.push_back(7);
  // View 0 is the four shorts, view 1 the 32-bit number, view 2 the shorts again but with a stride
  // of 4, which picks 0 and 2, and view 3 the single byte at offset 12.
  const std::string views = R"("bufferViews": [{"buffer": 0, "byteLength": 8}, {"buffer": 0, "byteOffset": 8, "byteLength": 4},
                                              {"buffer": 0, "byteLength": 8, "byteStride": 4}, {"buffer": 0, "byteOffset": 12, "byteLength": 1}])";
  struct Case {
    std::string accessor;
    bool ok;
    std::vector<std::uint32_t> values;
    std::string error;
  };
  // Indices must be SCALAR and unsigned, so 5120, signed bytes, is refused here though accessor()
  // takes it. A missing buffer view is an error too, where accessor() gives zeros. Nothing is read
  // for a count of 0, so its offset of 100 is accepted. Five shorts need 10 bytes of the 8; three
  // with stride 4 also end at 2 * 4 + 2 = 10.
  const Case cases[] = {
      {R"({"bufferView": 0, "componentType": 5123, "count": 4, "type": "SCALAR"})", true, {0, 1, 2, 65535}, ""},
      {R"({"bufferView": 1, "componentType": 5125, "count": 1, "type": "SCALAR"})", true, {4000000000u}, ""},
      {R"({"bufferView": 2, "componentType": 5123, "count": 2, "type": "SCALAR"})", true, {0, 2}, ""},
      {R"({"bufferView": 3, "componentType": 5121, "count": 1, "type": "SCALAR"})", true, {7}, ""},
      {R"({"bufferView": 0, "componentType": 5123, "count": 0, "type": "SCALAR", "byteOffset": 100})", true, {}, ""},
      {R"({"bufferView": 0, "componentType": 5123, "count": 3, "type": "VEC3"})", false, {}, "m.gltf: bad index accessor 0"},
      {R"({"bufferView": 0, "componentType": 5125, "count": 3})", false, {}, "m.gltf: bad index accessor 0"},
      {R"({"bufferView": 0, "componentType": 5120, "count": 3, "type": "SCALAR"})", false, {},
       "m.gltf: index accessor 0: component type 5120"},
      {R"({"bufferView": 0, "componentType": 5123, "count": -1, "type": "SCALAR"})", false, {},
       "m.gltf: index accessor 0: bad count"},
      {R"({"componentType": 5123, "count": 3, "type": "SCALAR"})", false, {}, "m.gltf: bad bufferView -1"},
      {R"({"bufferView": 0, "componentType": 5123, "count": 5, "type": "SCALAR"})", false, {},
       "m.gltf: index accessor outside its bufferView"},
      {R"({"bufferView": 0, "componentType": 5123, "count": 1, "type": "SCALAR", "byteOffset": -2})", false, {},
       "m.gltf: index accessor outside its bufferView"},
      {R"({"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"})", false, {},
       "m.gltf: index accessor outside its bufferView"},
  };
  for (const Case& c : cases) {
    Doc d("{" + views + R"(, "accessors": [)" + c.accessor + "]}", {buffer});
    std::vector<std::uint32_t> values;
    EXPECT_EQ(d.gltf.indices(0, values), c.ok) << c.accessor;
    if (c.ok) {
      EXPECT_EQ(values, c.values) << c.accessor;
    }
    EXPECT_EQ(d.gltf.error, c.error) << c.accessor;
  }
}

// Makes a real PNG by writing it to the folder and reading it back. Byte i of the pixels is i * 7
// mod 256, so the second pixel starts with 28, which the Pictures test looks for.
Bytes pngBytes(const TempDir& dir, int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
  const std::string path = dir.file("picture.png");
  EXPECT_TRUE(vesk::writePngRgba(path, width, height, rgba));
  const std::string file = vesk::test::readAll(path);
  return Bytes(file.begin(), file.end());
}

TEST(GltfMaterials, SharedEntriesNamesAndColours) {
  Doc d(R"({"materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.25, 1, 0.1]}},
                          {"name": "skin", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.25]}},
                          {"name": "odd", "pbrMetallicRoughness": {"baseColorFactor": ["x", 0.5, 0.5]}}]})",
        {});
  ImportModel model;
  // Turns a document's material index into a place in model.materials, adding an entry the first
  // time an index is asked for. The places follow the order of the calls: 0, 5, 1, 2 land at 0, 1,
  // 2, 3, and asking again adds nothing.
  MaterialFor materialFor(d.gltf, model);
  // -1 stands for no material and makes no entry.
  EXPECT_EQ(materialFor(-1), -1);
  EXPECT_EQ(materialFor(0), 0);
  EXPECT_EQ(materialFor(0), 0);
  // The document has three materials, so 5 is out of range; it still gets its own entry, named
  // after the index.
  EXPECT_EQ(materialFor(5), 1);
  EXPECT_EQ(materialFor(1), 2);
  EXPECT_EQ(materialFor(2), 3);
  EXPECT_EQ(materialFor(5), 1);
  ASSERT_EQ(model.materials.size(), 4u);
  EXPECT_EQ(model.materials[0].name, "material0");
  EXPECT_EQ(std::vector<float>(model.materials[0].colour, model.materials[0].colour + 3),
            (std::vector<float>{0.5f, 0.25f, 1}));
  EXPECT_EQ(model.materials[1].name, "material5");
  EXPECT_EQ(model.materials[1].colour[0], 1);
  EXPECT_EQ(model.materials[2].name, "skin");
  // A factor of only two numbers is ignored whole and leaves white. The next one has three entries
  // and is used, with the text "x" counting as 0.
  EXPECT_EQ(std::vector<float>(model.materials[2].colour, model.materials[2].colour + 3),
            (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(model.materials[3].colour[0], 0);
}

TEST(GltfMaterials, Pictures) {
  TempDir dir;
  const Bytes png = pngBytes(dir, 3, 2);
  vesk::test::Pnm picture = vesk::test::testPicture(8, 8);
  ASSERT_TRUE(vesk::test::cjpeg(picture, {}, dir.file("p.jpg")));
  const std::string jpegFile = vesk::test::readAll(dir.file("p.jpg"));
  // One buffer holds both pictures, the JPEG first, so jpegSize is the length of view 0 and also
  // the offset of view 1.
  Bytes buffer(jpegFile.begin(), jpegFile.end());
  const std::size_t jpegSize = buffer.size();
  buffer.insert(buffer.end(), png.begin(), png.end());

  // Images 0 to 8 are different ways to name a picture: 0 to 2 are paths, 3 and 7 data URIs, 4 to
  // 6 buffer views, and 8 has neither. Only 0, 2, 3 and 5 can be used: 1 leaves the folder, 4 is a
  // JPEG, 6 asks for a view that does not exist, and 7 is not base64.
  const std::string images = "[" + std::string(R"({"uri": "tex.png"})") + "," + R"({"uri": "../up.png"})" + "," +
                             R"({"uri": "sub%2Fpic%20a.png"})" + "," + R"({"uri": ")" + dataUri(png) + R"("})" +
                             "," + R"({"bufferView": 0, "mimeType": "image/jpeg"})" + "," +
                             R"({"bufferView": 1, "mimeType": "image/png"})" + "," +
                             R"({"bufferView": 7, "mimeType": "image/png"})" + "," + R"({"uri": "data:image/png,xyz"})" +
                             "," + R"({"mimeType": "image/png"})" + "]";
  std::string textures = "[", materials = "[";
  // Material i uses texture i, which uses image i, so for these nine one number identifies a case
  // all the way to the checks.
  for (int i = 0; i < 9; ++i) {
    textures += (i ? "," : "") + std::string(R"({"source": )") + std::to_string(i) + "}";
    materials += (i ? "," : "") + std::string(R"({"name": "m)") + std::to_string(i) +
                 R"(", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.5, 0.5, 1], "baseColorTexture": {"index": )" +
                 std::to_string(i) + "}}}";
  }
  // Texture and image indexes out of range give the colour without a word.
  textures += R"(, {"source": 40}])";
  materials += R"(, {"name": "m9", "pbrMetallicRoughness": {"baseColorTexture": {"index": 9}}},
                    {"name": "m10", "pbrMetallicRoughness": {"baseColorTexture": {"index": 99}}}])";
  const std::string json = R"({"bufferViews": [{"buffer": 0, "byteLength": )" + std::to_string(jpegSize) +
                           R"(}, {"buffer": 0, "byteOffset": )" + std::to_string(jpegSize) + R"(, "byteLength": )" +
                           std::to_string(png.size()) + R"(}], "images": )" + images + R"(, "textures": )" + textures +
                           R"(, "materials": )" + materials + "}";
  Doc d(json, {buffer});
  // Must be set before materialFor is called, because relative picture paths are joined to it.
  d.gltf.folder = "pack/models";
  ImportModel model;
  MaterialFor materialFor(d.gltf, model);
  // Picture problems go to stderr as warnings and not into gltf.error, so they have to be captured
  // to be checked.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 11; ++i) EXPECT_EQ(materialFor(i), i);
  const std::string warnings = testing::internal::GetCapturedStderr();
  // A picture that fails never fails the document.
  EXPECT_EQ(d.gltf.error, "");
  const auto& m = model.materials;
  ASSERT_EQ(m.size(), 11u);
  // A picture in a file is only recorded as a path, with %2F and %20 decoded in image 2. Embedded
  // ones are decoded at once and leave the path empty.
  EXPECT_EQ(m[0].picturePath, "pack/models/tex.png");
  EXPECT_FALSE(m[0].picture);
  EXPECT_EQ(m[1].picturePath, "");
  EXPECT_EQ(m[2].picturePath, "pack/models/sub/pic a.png");
  for (int i : {3, 5}) {
    ASSERT_TRUE(m[static_cast<std::size_t>(i)].picture) << i;
    EXPECT_EQ(m[static_cast<std::size_t>(i)].picture->width, 3);
    EXPECT_EQ(m[static_cast<std::size_t>(i)].picture->height, 2);
    EXPECT_EQ(m[static_cast<std::size_t>(i)].picture->rgba[4], 28);
    EXPECT_EQ(m[static_cast<std::size_t>(i)].picturePath, "");
  }
  for (int i : {1, 4, 6, 7, 8, 9, 10}) {
    EXPECT_FALSE(m[static_cast<std::size_t>(i)].picture) << i;
    EXPECT_EQ(m[static_cast<std::size_t>(i)].picturePath, "") << i;
  }
  EXPECT_EQ(m[4].colour[0], 0.5f);

  std::vector<std::string> lines;
  for (std::size_t at = 0, next; (next = warnings.find('\n', at)) != std::string::npos; at = next + 1) {
    lines.push_back(warnings.substr(at, next - at));
  }
  // Materials 1, 4, 6, 7 and 8 warn once each. 9 and 10 have indexes out of range and stay silent.
  ASSERT_EQ(lines.size(), 5u) << warnings;
  EXPECT_EQ(lines[0], "mods: m.gltf: image ../up.png outside the mod's folder (ignored)");
  EXPECT_EQ(lines[1].rfind("mods: m.gltf: material m4: its picture is not a readable PNG (image/jpeg, m.gltf (image 4)", 0),
            0u)
      << lines[1];
  EXPECT_TRUE(lines[1].ends_with("): its colour is used")) << lines[1];
  EXPECT_EQ(lines[2], "mods: m.gltf: material m6: its picture is not a readable PNG (image/png, m.gltf: bad "
                      "bufferView 7): its colour is used");
  EXPECT_EQ(lines[3], "mods: m.gltf: material m7: its picture is not a readable PNG (, data: URI without base64): "
                      "its colour is used");
  EXPECT_EQ(lines[4], "mods: m.gltf: material m8: its picture is not a readable PNG (image/png): its colour is used");
}

// Model files written into a folder and read back.
class GltfReader : public testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) { return dir_.write(name, bytes); }
  std::string write(const std::string& name, const Bytes& bytes) {
    return dir_.write(name, std::string(bytes.begin(), bytes.end()));
  }
  // True or the error; the model in model_.
  std::string read(const std::string& path) {
    // Clears what an earlier read in the same test left, so that after a failure no old triangles
    // are taken for new ones.
    model_ = {};
    std::string error;
    const bool ok = vesk::readGltf(path, model_, error);
    // Holds each read to one rule: there is an error text if and only if it failed.
    EXPECT_EQ(ok, error.empty()) << error;
    return ok ? "ok" : error;
  }
  std::string readText(const std::string& json, const std::string& name = "m.gltf") {
    const std::string path = write(name, json);
    std::string result = read(path);
    // Drops the path, which changes with the temporary folder, so that expected texts can start at
    // the colon. rfind with position 0 looks only at the start.
    if (result.rfind(path, 0) == 0) result.erase(0, path.size());
    return result;
  }
  std::vector<float> positions() const { return vesk::test::cornerPositions(model_); }

  TempDir dir_;
  ImportModel model_;
};

// A triangle's float positions, four of them, and indices 0 1 2 3 as
// unsigned shorts: buffer view 0 the positions, 1 the indices.
Bytes quadBuffer() {
  // The corners of a unit square: 0 is (0, 0), 1 is (1, 0), 2 is (0, 1) and 3 is (1, 1). 4 * 12 =
  // 48 bytes of positions and 4 * 2 = 8 of indices make the 56 of quadDoc's byteLength.
  Bytes b = floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
  for (std::uint16_t i : {0, 1, 2, 3}) put(b, i);
  return b;
}

// Accessors 1 and 2 read the same indices, 1 the first three for a plain triangle and 2 all four
// for strips, fans and leftovers. The accessors must come last: IndicesAndModes looks for their
// closing bracket in front of meshes to add another.
const char* kQuadLayout = R"("bufferViews": [{"buffer": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 8}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
                {"bufferView": 1, "componentType": 5123, "count": 4, "type": "SCALAR"}])";

// A document of one mesh of one primitive over the quad buffer.
std::string quadDoc(const std::string& primitive, const std::string& nodes, const std::string& more = "") {
  // nodes is a whole JSON array. more is pasted in behind it and so must begin with a comma, as in
  // , "scenes": [{"nodes": [0]}].
  return R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 56, "uri": ")" + dataUri(quadBuffer()) + R"("}], )" +
         kQuadLayout + R"(, "meshes": [{"primitives": [)" + primitive + R"(]}], "nodes": )" + nodes + more + "}";
}

const char* kTriangle = R"({"attributes": {"POSITION": 0}, "indices": 1})";

// Writes a 12-byte header and then, for each chunk, its length, its type and its data. The total
// length is left at 0 and the chunks are not padded to four bytes; the cases that expect ok need
// the reader to get by without either.
Bytes glb(const std::vector<std::pair<std::uint32_t, Bytes>>& chunks, std::uint32_t version = 2) {
  Bytes out = {'g', 'l', 'T', 'F'};
  put(out, version);
  put<std::uint32_t>(out, 0);
  for (const auto& [type, data] : chunks) {
    put(out, static_cast<std::uint32_t>(data.size()));
    put(out, type);
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The chunk types are the letters JSON, and BIN with a zero byte, lowest byte first: 0x4E4F534A is
// stored as 4A 53 4F 4E.
constexpr std::uint32_t kJson = 0x4E4F534A, kBin = 0x004E4942;

TEST_F(GltfReader, TranslationRaisesTheTriangle) {
  EXPECT_EQ(readText(quadDoc(kTriangle, R"([{"mesh": 0, "translation": [0, 5, 0]}])")), "ok");
  EXPECT_EQ(positions(), (std::vector<float>{0, 5, 0, 1, 5, 0, 0, 6, 0}));
  ASSERT_EQ(model_.tris.size(), 1u);
  EXPECT_EQ(model_.tris[0].material, -1);
  EXPECT_TRUE(model_.materials.empty());
}

TEST_F(GltfReader, GlbContainer) {
  // The buffer has no uri, so its bytes come from the BIN chunk.
  const std::string json = R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 56}], )" + std::string(kQuadLayout) +
                           R"(, "meshes": [{"primitives": [)" + kTriangle + R"(]}], "nodes": [{"mesh": 0, "translation": [0, 5, 0]}]})";
  const std::vector<float> expected = {0, 5, 0, 1, 5, 0, 0, 6, 0};
  EXPECT_EQ(read(write("a.glb", glb({{kJson, text(json)}, {kBin, quadBuffer()}}))), "ok");
  EXPECT_EQ(positions(), expected);
  // The order of the chunks is free; empty JSON chunks and unknown ones are passed over.
  EXPECT_EQ(read(write("b.glb", glb({{kBin, quadBuffer()}, {kJson, {}}, {0x12345678, text("xx")}, {kJson, text(json)}}))),
            "ok");
  EXPECT_EQ(positions(), expected);
  // A JSON text named .glb is read as JSON.
  EXPECT_EQ(readText(quadDoc(kTriangle, R"([{"mesh": 0, "translation": [0, 5, 0]}])"), "c.glb"), "ok");
  EXPECT_EQ(positions(), expected);

  struct Case {
    Bytes file;
    std::string error;
  };
  Bytes broken = glb({{kJson, text(json)}});
  // Byte 12 is the low byte of the first chunk's length, right after the header; one more makes
  // the chunk run past the end of the file.
  broken[12] += 1;
  const Case cases[] = {
      {glb({{kJson, text(json)}}, 1), ": glTF version 1 (2 expected)"},
      {broken, ": broken GLB chunk"},
      {glb({}), ": GLB without its JSON chunk"},
      {glb({{kJson, {}}, {kBin, quadBuffer()}}), ": GLB without its JSON chunk"},
      {glb({{kJson, text(json)}}), ": buffer 0 has no data"},
      {glb({{kJson, text("[1]")}}), ": not glTF JSON (not an object)"},
  };
  for (const Case& c : cases) {
    const std::string path = write("x.glb", c.file);
    EXPECT_EQ(read(path), path + c.error);
  }
}

TEST_F(GltfReader, DocumentFailures) {
  const std::string nodes = R"([{"mesh": 0}])";
  struct Case {
    std::string json, error;
  };
  // Buffer 0 loads, so the error shows that the buffers after the first are looked at too.
  const std::string twoBuffers = R"({"asset": {"version": "2.0"}, "buffers": [{"uri": ")" + dataUri(quadBuffer()) +
                                 R"("}, {"byteLength": 4}], "meshes": [{}]})";
  // The version must be a text of major version 2: "2" and "2.1" pass, the number 2 does not.
  // Buffer cases carry an empty mesh so that ": no meshes" can't be what fails them. AAAA decodes
  // to three bytes, one short of the four declared. In the ok cases the fourth index is dropped,
  // and a VEC3 read as TEXCOORD_0 gives its first two components. Two nodes that are each other's
  // child leave no root when there are no scenes, so nothing is drawn; a cycle is reported only
  // when a scene leads into it.
  const Case cases[] = {
      {"not json", ": not glTF JSON (unexpected character)"},
      {"", ": not glTF JSON (unexpected end)"},
      {"[]", ": not glTF JSON (not an object)"},
      {R"({"asset": {"version": "1.0"}})", ": not a glTF 2.0 file (asset.version)"},
      {R"({"asset": {"version": 2}})", ": not a glTF 2.0 file (asset.version)"},
      {R"({"meshes": []})", ": not a glTF 2.0 file (asset.version)"},
      {R"({"asset": {"version": "2.0"}})", ": no meshes"},
      {R"({"asset": {"version": "2.1"}, "meshes": []})", ": no meshes"},
      {twoBuffers, ": buffer 1 has no data"},
      {R"({"asset": {"version": "2"}, "buffers": [{"uri": "data:;base64,AAAA", "byteLength": 4}], "meshes": [{}]})",
       ": buffer 0 shorter than its byteLength"},
      {R"({"asset": {"version": "2"}, "buffers": [{"uri": "data:;base64,A\tA"}], "meshes": [{}]})",
       ": buffer 0: bad base64 data"},
      {R"({"asset": {"version": "2"}, "buffers": [{"uri": "../b.bin"}], "meshes": [{}]})",
       ": buffer 0: ../b.bin: outside the mod's folder (refused)"},
      {quadDoc(R"({"attributes": {"NORMAL": 0}})", nodes), ": a primitive without POSITION"},
      {quadDoc(R"({"attributes": {"POSITION": 0}, "indices": 2})", nodes), "ok"},
      {quadDoc(R"({"attributes": {"POSITION": 0, "TEXCOORD_0": 0}, "indices": 1})", nodes), "ok"},
      {quadDoc(R"({"attributes": {"POSITION": 0, "TEXCOORD_0": 1}})", nodes), ": accessor 1: type SCALAR"},
      {quadDoc(kTriangle, R"([{"mesh": 1}])"), ": node 0: bad mesh"},
      {quadDoc(kTriangle, R"([{"mesh": -1}])"), ": node 0: bad mesh"},
      {quadDoc(R"({"attributes": {"POSITION": 0}, "mode": 1})", nodes), ": no triangles in its scene"},
      {quadDoc(kTriangle, R"([{"children": [99]}, {}, {}])"), ": bad node 99"},
      {quadDoc(kTriangle, R"([{"children": [0]}])", R"(, "scenes": [{"nodes": [0]}])"), ": node cycle"},
      {quadDoc(kTriangle, R"([{"mesh": 0}])", R"(, "scenes": [{"nodes": [0]}, {"nodes": [0]}], "scene": 3)"),
       ": no triangles in its scene"},
      {quadDoc(kTriangle, R"([{"mesh": 0}])", R"(, "scenes": [{"nodes": []}])"), ": no triangles in its scene"},
      {quadDoc(kTriangle, R"([{"mesh": 0, "children": [1]}, {"children": [0]}])"), ": no triangles in its scene"},
  };
  for (const Case& c : cases) EXPECT_EQ(readText(c.json), c.error) << c.json.substr(0, 300);
}

TEST_F(GltfReader, IndicesAndModes) {
  struct Case {
    std::string primitive;
    std::string result;
    std::vector<float> positions;
  };
  // In the strip the second triangle has its first two corners swapped, 2 1 3 and not 1 2 3, which
  // keeps both triangles facing the same way.
  const Case cases[] = {
      // A strip of 0 1 2 3 is (0, 1, 2) and (2, 1, 3); a fan (0, 1, 2) and (0, 2, 3).
      {R"({"attributes": {"POSITION": 0}, "indices": 2, "mode": 5})", "ok", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0}},
      {R"({"attributes": {"POSITION": 0}, "indices": 2, "mode": 6})", "ok", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0}},
      // Without indices, the vertices in order; the leftover fourth is dropped.
      {R"({"attributes": {"POSITION": 0}})", "ok", {0, 0, 0, 1, 0, 0, 0, 1, 0}},
      {R"({"attributes": {"POSITION": 0}, "indices": 2, "mode": 0})", ": no triangles in its scene", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readText(quadDoc(c.primitive, R"([{"mesh": 0}])")), c.result) << c.primitive;
    EXPECT_EQ(positions(), c.positions) << c.primitive;
  }
  // An index of 3 with 3 positions.
  const std::string threeVertices = quadDoc(R"({"attributes": {"POSITION": 3}, "indices": 2})", R"([{"mesh": 0}])");
  // Adds a fourth accessor, number 3, in front of the bracket that closes the list. It covers
  // three of the four positions while accessor 2 still holds the indices 0 to 3, so the last one
  // points past the end.
  const std::string withThird = threeVertices.substr(0, threeVertices.find("], \"meshes\"")) +
                                R"(, {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"})" +
                                threeVertices.substr(threeVertices.find("], \"meshes\""));
  EXPECT_EQ(readText(withThird), ": index 3 past the vertices (3)");
}

TEST_F(GltfReader, SceneRootsAndTransforms) {
  const std::vector<float> plain = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  auto shifted = [&](float dx, float dy, float dz) {
    std::vector<float> out = plain;
    for (std::size_t i = 0; i < out.size(); i += 3) {
      out[i] += dx;
      out[i + 1] += dy;
      out[i + 2] += dz;
    }
    return out;
  };
  auto join = [](std::vector<std::vector<float>> parts) {
    std::vector<float> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    std::string nodes, more;
    std::vector<float> positions;
  };
  // In the first case node 1 comes before node 0 and brings its child node 2, whose moves add up
  // to (2, 3, 0). Scene -1 falls back to the first scene, although DocumentFailures shows 3 giving
  // nothing. Matrices are stored by columns, so the shift is in numbers 13 to 15. With scale, turn
  // and move, corner (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and (1, 2, 0), and the parent lifts it
  // to z 10. The skinned mesh ignores its own move and its parent's.
  const Case cases[] = {
      // Without scenes every node that is nobody's child is a root; the roots
      // are taken last first, and a node's mesh comes before its children's.
      {R"([{"mesh": 0, "translation": [1, 0, 0]}, {"mesh": 0, "translation": [2, 0, 0], "children": [2]},
           {"mesh": 0, "translation": [0, 3, 0]}])",
       "", join({shifted(2, 0, 0), shifted(2, 3, 0), shifted(1, 0, 0)})},
      {R"([{"mesh": 0, "translation": [1, 0, 0]}, {"mesh": 0, "translation": [2, 0, 0]}])",
       R"(, "scenes": [{"nodes": [1]}, {"nodes": [0]}], "scene": 1)", shifted(1, 0, 0)},
      {R"([{"mesh": 0, "translation": [1, 0, 0]}, {"mesh": 0, "translation": [2, 0, 0]}])",
       R"(, "scenes": [{"nodes": [1]}, {"nodes": [0]}], "scene": -1)", shifted(2, 0, 0)},
      // A matrix of 16 numbers wins over the translation; one of 12 is ignored.
      {R"([{"mesh": 0, "translation": [1, 0, 0], "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,7,1]}])", "", shifted(0, 0, 7)},
      {R"([{"mesh": 0, "translation": [1, 0, 0], "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0]}])", "", shifted(1, 0, 0)},
      // Scale, then rotation (a quarter turn about Z), then translation, and the parent's after the child's.
      {R"([{"children": [1], "translation": [0, 0, 10]},
           {"mesh": 0, "scale": [2, 2, 2], "rotation": [0, 0, 0.70710678, 0.70710678], "translation": [1, 0, 0]}])",
       "", {1, 0, 10, 1, 2, 10, -1, 0, 10}},
      // A skinned node's mesh is drawn in its bind pose.
      {R"([{"children": [1], "translation": [0, 0, 10]}, {"mesh": 0, "skin": 0, "translation": [1, 0, 0]}])", "", plain},
  };
  for (const Case& c : cases) {
    // Captured for each case, so that an unexpected warning from an unskinned one fails too.
    testing::internal::CaptureStderr();
    EXPECT_EQ(readText(quadDoc(kTriangle, c.nodes, c.more)), "ok") << c.nodes;
    const std::string warnings = testing::internal::GetCapturedStderr();
    const std::vector<float> got = positions();
    ASSERT_EQ(got.size(), c.positions.size()) << c.nodes;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.positions[i], 1e-5) << c.nodes << " @" << i;
    const bool skinned = c.nodes.find("skin") != std::string::npos;
    EXPECT_EQ(warnings, skinned ? "mods: " + dir_.file("m.gltf") +
                                      ": skinned mesh drawn in its bind pose (skins are not used: docs/modding.md)\n"
                                : "");
  }
}

TEST_F(GltfReader, TextureCoordinatesMaterialsAndFiles) {
  Bytes buffer = floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 0.25f, 0.75f, 1, 0, 0.5f, 0.5f});
  write("models/sub/geometry.bin", buffer);
  // Text instead of a picture: the reader takes down the path and does not decode the file, so
  // reading still succeeds.
  write("models/sub/tex.png", std::string("not looked at"));
  // The three primitives share the positions: one has coordinates, one a coordinate accessor with
  // no elements, and one none at all. Each uri is relative to the folder of the .gltf, here
  // models.
  const std::string json = R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "sub/geometry.bin", "byteLength": 60}],
    "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 24}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
                  {"componentType": 5126, "count": 0, "type": "VEC2"},
                  {"componentType": 5126, "count": 2, "type": "VEC2"}],
    "images": [{"uri": "sub/tex.png"}], "textures": [{"source": 0}],
    "materials": [{"name": "body", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "material": 0},
                               {"attributes": {"POSITION": 0, "TEXCOORD_0": 2}, "material": 1},
                               {"attributes": {"POSITION": 0}, "material": 0}]}],
    "nodes": [{"mesh": 0}]})";
  const std::string path = write("models/m.gltf", json);
  ASSERT_EQ(read(path), "ok");
  ASSERT_EQ(model_.tris.size(), 3u);
  // v is turned over to 1 - v: 0.75 becomes 0.25 and 0 becomes 1.
  EXPECT_EQ(std::vector<float>(model_.tris[0].uv, model_.tris[0].uv + 6),
            (std::vector<float>{0.25f, 0.25f, 1, 1, 0.5f, 0.5f}));
  // An empty coordinate accessor counts as no coordinates and gives plain zeros, not zeros turned
  // over to 1.
  EXPECT_EQ(std::vector<float>(model_.tris[1].uv, model_.tris[1].uv + 6), std::vector<float>(6, 0.0f));
  EXPECT_EQ(model_.tris[0].material, 0);
  EXPECT_EQ(model_.tris[1].material, 1);
  EXPECT_EQ(model_.tris[2].material, 0);
  ASSERT_EQ(model_.materials.size(), 2u);
  EXPECT_EQ(model_.materials[0].picturePath, dir_.file("models/sub/tex.png"));
  EXPECT_EQ(model_.materials[1].name, "material1");

  std::string differ = json;
  // Accessor 3 has two coordinates for three positions. The 15 characters replaced are exactly the
  // found text.
  differ.replace(differ.find(R"("TEXCOORD_0": 2)"), 15, R"("TEXCOORD_0": 3)");
  const std::string differPath = write("models/d.gltf", differ);
  EXPECT_EQ(read(differPath), differPath + ": TEXCOORD_0 and POSITION differ in count");

  std::string missing = json;
  missing.replace(missing.find("sub/geometry.bin"), 16, "sub/none.bin");
  const std::string missingPath = write("models/n.gltf", missing);
  EXPECT_EQ(read(missingPath), missingPath + ": buffer 0: " + dir_.file("models/sub/none.bin") + ": cannot open");
}

TEST_F(GltfReader, TriangleLimit) {
  // Accessors without a buffer view read as zeros: 3145728 vertices make
  // exactly as many triangles as a model may hold.
  const std::string json = R"({"asset": {"version": "2.0"},
    "accessors": [{"componentType": 5126, "count": 3145728, "type": "VEC3"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}, PRIMITIVE]}], "nodes": [{"mesh": 0}]})";
  // one drops the placeholder and keeps 3145728 / 3 = 1048576 triangles. two puts a fan over the
  // same vertices in its place, so the fan's first triangle is already one too many.
  std::string one = json, two = json;
  one.replace(one.find(", PRIMITIVE"), 11, "");
  two.replace(two.find("PRIMITIVE"), 9, R"({"attributes": {"POSITION": 0}, "mode": 6})");
  EXPECT_EQ(readText(one), "ok");
  EXPECT_EQ(model_.tris.size(), 1048576u);
  EXPECT_EQ(readText(two), ": more than 1048576 triangles");
}

TEST_F(GltfReader, BuffersShareOneBudgetAndEachFileIsReadOnce) {
  // Two buffers of one file read as the same bytes: the model is as with one.
  const Bytes quad = quadBuffer();
  write("models/quad.bin", quad);
  const std::string twice = R"({"asset": {"version": "2.0"},
    "buffers": [{"uri": "quad.bin", "byteLength": 56}, {"uri": "quad.bin", "byteLength": 56}],
    "bufferViews": [{"buffer": 0, "byteLength": 48}, {"buffer": 1, "byteOffset": 48, "byteLength": 8}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                  {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}], "nodes": [{"mesh": 0}]})";
  ASSERT_EQ(read(write("models/twice.gltf", twice)), "ok");
  EXPECT_EQ(positions(), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));

  // 6,000 buffers that name the file itself: each is a copy of a file of
  // 20 KB and more, over the 64 MB the buffers may hold in all.
  std::string self = R"({"asset": {"version": "2.0"}, "buffers": [)";
  for (int i = 0; i < 6000; ++i) self += std::string(i ? "," : "") + R"({"uri": "self.gltf"})";
  self += R"(], "meshes": [{}]})";
  const std::string path = write("models/self.gltf", self);
  // The quotient is how many whole copies fit, so it is also the index of the first that does not.
  // The text is 126059 bytes long: 532 copies, numbers 0 to 531, stay within 67108864 bytes and
  // buffer 532 is refused. Reading the file once does not change this, as each buffer counts in
  // full.
  EXPECT_EQ(read(path), path + ": buffer " + std::to_string((64 << 20) / self.size()) +
                            ": the buffers hold more than 64 MB in all (refused)");
}

TEST_F(GltfReader, NodesReachedManyTimes) {
  // A node that is its own child, showing a mesh of three million vertices
  // and no triangles: the mesh is decoded once, not at each of the 100000
  // visits before the cycle is called one.
  const std::string cycle = R"({"asset": {"version": "2.0"},
    "buffers": [{"uri": "data:;base64,AAAAAA=="}], "bufferViews": [{"buffer": 0, "byteLength": 4}],
    "accessors": [{"componentType": 5126, "count": 3145728, "type": "VEC3"},
                  {"bufferView": 0, "componentType": 5123, "count": 0, "type": "SCALAR"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
    "nodes": [{"mesh": 0, "children": [0]}], "scenes": [{"nodes": [0]}]})";
  // The index accessor has a count of 0, so the mesh adds no triangles and the triangle limit
  // can't end the walk before the cycle is found.
  EXPECT_EQ(readText(cycle), ": node cycle");
  // A node listed as a child many times shows its mesh each time, moved by
  // its parent.
  std::string children;
  for (int i = 0; i < 5000; ++i) children += (i ? ",1" : "1");
  EXPECT_EQ(readText(quadDoc(kTriangle, R"([{"children": [)" + children + R"(], "translation": [0, 0, 2]}, {"mesh": 0}])")),
            "ok");
  ASSERT_EQ(model_.tris.size(), 5000u);
  // The last copy must have the parent's move as well, not just the first.
  EXPECT_EQ(model_.tris[4999].pos[2], 2);
  // Children that would take the visits past the limit are a cycle at once.
  EXPECT_EQ(readText(quadDoc(kTriangle, R"([{"children": [1, 1, 1, 1], "mesh": 0}, {"children": [0, 0, 0, 0]}])",
                             R"(, "scenes": [{"nodes": [0]}])")),
            ": node cycle");
}

// A GLB file that Python's own json and struct modules write, with an
// interleaved buffer view and a node matrix.
TEST_F(GltfReader, ReadsAGlbWrittenByPython) {
  // The script gets this path as its first argument. It keeps to single quotes, since a closing
  // parenthesis followed by a double quote would end the C++ raw string.
  const std::string path = dir_.file("py.glb");
  // Each vertex is five floats, 20 bytes: the position at 0 and the texture coordinates at
  // byteOffset 12 of the same view. Four vertices make 80 bytes, so the indices start at 80; with
  // their 12 bytes the sum is 92 and needs no padding.
  ASSERT_EQ(vesk::test::runDebianPython(R"(import json, struct, sys
verts = [(0.0, 0.0, 0.0, 0.0, 0.0), (2.0, 0.0, 0.0, 1.0, 0.0), (0.0, 3.0, 0.0, 0.0, 1.0), (2.0, 3.0, 0.0, 1.0, 1.0)]
data = b''.join(struct.pack('<5f', *v) for v in verts)
indices = struct.pack('<6H', 0, 1, 2, 2, 1, 3)
binary = data + indices + b'\0' * (-(len(data) + len(indices)) % 4)
doc = {
  'asset': {'version': '2.0', 'generator': 'python'},
  'scene': 0, 'scenes': [{'nodes': [0]}],
  'nodes': [{'matrix': [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, -1.25, 4, 1], 'mesh': 0}],
  'meshes': [{'primitives': [{'attributes': {'POSITION': 0, 'TEXCOORD_0': 1}, 'indices': 2, 'material': 0}]}],
  'materials': [{'name': 'pl\u00e4te', 'pbrMetallicRoughness': {'baseColorFactor': [0.2, 0.4, 0.6, 1.0]}}],
  'buffers': [{'byteLength': len(binary)}],
  'bufferViews': [{'buffer': 0, 'byteLength': len(data), 'byteStride': 20},
                  {'buffer': 0, 'byteOffset': len(data), 'byteLength': len(indices)}],
  'accessors': [{'bufferView': 0, 'componentType': 5126, 'count': 4, 'type': 'VEC3'},
                {'bufferView': 0, 'byteOffset': 12, 'componentType': 5126, 'count': 4, 'type': 'VEC2'},
                {'bufferView': 1, 'componentType': 5123, 'count': 6, 'type': 'SCALAR'}],
}
text = json.dumps(doc, indent=1).encode()
text += b' ' * (-len(text) % 4)
out = struct.pack('<4sII', b'glTF', 2, 12 + 8 + len(text) + 8 + len(binary))
out += struct.pack('<II', len(text), 0x4E4F534A) + text + struct.pack('<II', len(binary), 0x004E4942) + binary
open(sys.argv[1], 'wb').write(out)
)",
                                        {path}),
            0);
  ASSERT_EQ(read(path), "ok");
  // The matrix adds (0.5, -1.25, 4), so vertex 3 at (2, 3, 0) comes out at (2.5, 1.75, 4).
  EXPECT_EQ(positions(), (std::vector<float>{0.5f, -1.25f, 4, 2.5f, -1.25f, 4, 0.5f, 1.75f, 4, 0.5f, 1.75f, 4, 2.5f,
                                             -1.25f, 4, 2.5f, 1.75f, 4}));
  // Triangle 1 has the corners 2, 1, 3 with v turned over: (0, 1) becomes (0, 0), (1, 0) becomes
  // (1, 1), and (1, 1) becomes (1, 0).
  EXPECT_EQ(std::vector<float>(model_.tris[1].uv, model_.tris[1].uv + 6), (std::vector<float>{0, 0, 1, 1, 1, 0}));
  ASSERT_EQ(model_.materials.size(), 1u);
  EXPECT_EQ(model_.materials[0].name, "pl\xC3\xA4te");
  EXPECT_EQ(std::vector<float>(model_.materials[0].colour, model_.materials[0].colour + 3),
            (std::vector<float>{0.2f, 0.4f, 0.6f}));
}

}  // namespace
