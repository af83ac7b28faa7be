/*
 * Builds an imported material from a glTF one on first use and hands back its position in the
 * model. The colour comes from the base colour factor, the picture from following texture to
 * image. A picture file is only recorded as a path, while embedded bytes are gathered and decoded
 * as PNG. Trouble with a picture ends in a warning on standard error, and the material is added
 * all the same.
 */
#include <cstdio>

#include "assets/gltf_document.h"
#include "assets/png_read.h"

namespace vesk::detail {

namespace {

// The element index of the root's array name, or none.
const Json* element(const Json& root, const char* name, double index) {
  const Json* a = root.get(name);
  // The negated comparison refuses NaN as well as negative numbers, including the -1 that stands
  // for a missing member.
  if (!a || a->type != Json::Array || !(index >= 0) || index >= static_cast<double>(a->items.size())) {
    return nullptr;
  }
  return &a->items[static_cast<std::size_t>(index)];
}

}  // namespace

// Positions follow the order of first use, not the glTF index: if the model already holds two
// materials, a first call with 5 returns 2, and later calls with 5 find that 2 in made_. An index
// with no entry in the file still gets a material, named like "material5", with the default
// colour.
std::int32_t MaterialFor::operator()(std::int32_t index) {
  if (index < 0) return -1;
  if (const auto found = made_.find(index); found != made_.end()) return found->second;
  ImportMaterial material;
  const Json* m = element(doc_.root, "materials", index);
  if (m) material.name = m->strOr("name");
  if (material.name.empty()) material.name = "material" + std::to_string(index);

  const Json* image = nullptr;
  std::int32_t source = -1;
  const Json* pbr = m ? m->get("pbrMetallicRoughness") : nullptr;
  if (pbr && pbr->type == Json::Object) {
    const Json* factor = pbr->get("baseColorFactor");
    // Three numbers are enough; a fourth is not read.
    if (factor && factor->items.size() > 2) {
      for (int k = 0; k < 3; ++k) material.colour[k] = static_cast<float>(factor->items[static_cast<std::size_t>(k)].number);
    }
    if (const Json* texture = pbr->get("baseColorTexture")) {
      // Any broken link from texture to image leaves image null, and the material then keeps its
      // colour without a warning.
      if (const Json* t = element(doc_.root, "textures", jsonIndex(texture->numOr("index", -1)))) {
        source = jsonIndex(t->numOr("source", -1));
        image = element(doc_.root, "images", source);
      }
    }
  }

  if (image) {
    const std::string uri = image->strOr("uri");
    const std::string mime = image->strOr("mimeType");
    std::vector<std::uint8_t> bytes;
    std::string why;
    bool embedded = true;
    // A uri wins over a bufferView when an image has both.
    if (!uri.empty() && uri.compare(0, 5, "data:") != 0) {
      // A picture file: located here, loaded by the replacement builder.
      embedded = false;
      material.picturePath = importInsideDir(doc_.folder, percentDecode(uri));
      if (material.picturePath.empty()) {
        std::fprintf(stderr, "mods: %s: image %s outside the mod's folder (ignored)\n", doc_.path.c_str(),
                     uri.c_str());
      }
    } else if (!uri.empty()) {
      // Decoding may stop halfway with some bytes already stored. Dropping them skips the PNG
      // reader, so why keeps the real cause.
      if (!uriBytes(uri, doc_.folder, bytes, why)) bytes.clear();
    } else if (image->get("bufferView")) {
      const std::uint8_t* data = nullptr;
      std::size_t length = 0;
      std::uint64_t stride = 0;
      if (doc_.view(jsonIndex(image->numOr("bufferView", -1)), data, length, stride)) {
        bytes.assign(data, data + length);
      } else {
        // A picture that cannot be had does not fail the model.
        why = doc_.error;
        // Needed because fail keeps only the first message: left in place, this text would be
        // reported for a later, real failure.
        doc_.error.clear();
      }
    }
    if (embedded) {
      bool decoded = false;
      if (!bytes.empty()) {
        auto picture = std::make_shared<ReplImage>();
        std::string decodeError;
        if (readPngRgbaMem(bytes.data(), bytes.size(),
                           doc_.path + " (image " + std::to_string(source) + ")", picture->width,
                           picture->height, picture->rgba, decodeError)) {
          material.picture = std::move(picture);
          decoded = true;
        } else {
          why = decodeError;
        }
      }
      // Also reached when the image names no source or its bytes are empty; why may then be empty
      // and the message carries no detail.
      if (!decoded) {
        std::string detailText;
        if (!why.empty()) detailText.append(", ").append(why);
        std::fprintf(stderr, "mods: %s: material %s: its picture is not a readable PNG (%s%s): its colour is used\n",
                     doc_.path.c_str(), material.name.c_str(), mime.c_str(), detailText.c_str());
      }
    }
  }

  const auto position = static_cast<std::int32_t>(model_.materials.size());
  model_.materials.push_back(std::move(material));
  made_.emplace(index, position);
  return position;
}

}  // namespace vesk::detail
