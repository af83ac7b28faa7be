// The glTF reader's inside: the document being read, with bounds-checked
// access to its buffer views and accessors, and the step that turns a glTF
// material into an imported one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/imported_model.h"
#include "assets/json.h"

namespace vesk::detail {

// Every accessor holds at most this many elements: three times the triangle
// limit, so that no count in a file sizes an allocation beyond it.
inline constexpr double kAccessorLimit = 3145728;

// A JSON number as an index: truncated toward zero, and INT32_MIN when out of
// the int32 range, which every range test refuses.
std::int32_t jsonIndex(double number);

struct Gltf {
  Json root;
  std::vector<std::vector<std::uint8_t>> buffers;
  std::string folder;  // URIs are resolved against it
  std::string path;    // as the caller gave it; every message begins with it
  std::string error;   // the first failure, prefixed with path

  void fail(const std::string& text);
  // The bytes of buffer view index; stride 0 when the view has none.
  bool view(std::int32_t index, const std::uint8_t*& data, std::size_t& length, std::uint64_t& stride);
  // Accessor index as count elements of wanted (2 or 3) floats each.
  bool accessor(std::int32_t index, int wanted, std::vector<float>& values, std::size_t& count);
  // An index accessor.
  bool indices(std::int32_t index, std::vector<std::uint32_t>& values);
};

// The imported material of a glTF material index, made the first time the
// index is met; pictures embedded in the file are decoded here, picture files
// only located. Never fails: a picture that cannot be used leaves a warning
// and the material's colour.
class MaterialFor {
 public:
  MaterialFor(Gltf& document, ImportModel& model) : doc_(document), model_(model) {}
  // The index in the model's materials; -1 for a negative index.
  std::int32_t operator()(std::int32_t index);

 private:
  Gltf& doc_;
  ImportModel& model_;
  std::map<std::int32_t, std::int32_t> made_;
};

}  // namespace vesk::detail
