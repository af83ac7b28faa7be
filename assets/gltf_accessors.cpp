/*
 * Turns the numbered accessors and buffer views of a parsed glTF document into plain float and
 * index arrays. Both readers take the same path: find the JSON entry, check component type and
 * count, resolve the view, test the last element against the view's end, then decode element by
 * element. The view itself is tested against its buffer first, so an accessor only needs testing
 * against its view. The root and buffers must be filled before a call. Failures return false and
 * leave their text in the document's error.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/gltf_document.h"

namespace vesk::detail {

namespace {

// A member that is missing and one that is not an array both give null, so callers report them
// with the same message as a bad index.
const Json* arrayOf(const Json& root, const char* name) {
  const Json* a = root.get(name);
  return a && a->type == Json::Array ? a : nullptr;
}

// A byte count or offset already tested to be at least 0, as an unsigned
// number; one beyond every buffer when too large for it.
std::uint64_t byteCount(double value) {
  // The constant is 2 to the 64th; converting a double that large would be undefined, so it is
  // caught first. As an offset, UINT64_MAX then fails the test in passesEnd.
  return value >= 18446744073709551616.0 ? UINT64_MAX : static_cast<std::uint64_t>(value);
}

// Builds the number from the highest byte down, so the result does not depend on the host's byte
// order: bytes 34 12 give 0x1234. Size is 1 to 4.
std::uint32_t le(const std::uint8_t* p, int size) {
  std::uint32_t v = 0;
  for (int k = size - 1; k >= 0; --k) v = (v << 8) | p[k];
  return v;
}

// Whether offset + stride * (count - 1) + tail passes the view's end; exact
// for every operand (no wrap-around).
bool passesEnd(std::uint64_t offset, std::uint64_t stride, std::size_t count, std::uint64_t tail,
               std::size_t length) {
  // Count must be at least 1, since count - 1 would wrap at 0. Ten elements of 12 bytes at stride
  // 32 from offset 0 end at 32 * 9 + 12 = 300: the last one needs only its own bytes, not a whole
  // stride.
  const unsigned __int128 last =
      static_cast<unsigned __int128>(offset) + static_cast<unsigned __int128>(stride) * (count - 1) + tail;
  return last > length;
}

// The bytes of one component of a componentType; 0 for the types not
// allowed (index accessors take unsigned integers only).
int componentSize(std::int32_t type, bool index) {
  switch (type) {
    case 5121: return 1;
    case 5123: return 2;
    case 5125: return 4;
    case 5120: return index ? 0 : 1;
    case 5122: return index ? 0 : 2;
    case 5126: return index ? 0 : 4;
    default: return 0;
  }
}

// Size is componentSize's answer, where 0 stands for a refused type; type itself serves only the
// message.
bool checkComponents(Gltf& doc, const std::string& name, int size, std::int32_t type) {
  if (size == 0) doc.fail(name + ": component type " + std::to_string(type));
  return size != 0;
}

// The accessor's "count", at most the accessor limit, truncated.
bool elementCount(Gltf& doc, const Json& a, const std::string& name, std::size_t& count) {
  const double n = a.numOr("count", -1);
  // A missing count arrives as -1 and is refused here, before anything is allocated from it.
  if (n < 0 || n > kAccessorLimit) {
    doc.fail(name + ": bad count");
    return false;
  }
  count = static_cast<std::size_t>(n);
  return true;
}

// An accessor's buffer view and its "byteOffset" into it.
struct ViewPart {
  // Points at the view's first byte inside the document's buffer, with offset not yet added.
  // Nothing is owned, so it is valid only while that buffer stays unchanged.
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
  // A stride of 0 means tightly packed; each reader replaces it with its own element size.
  std::uint64_t stride = 0, offset = 0;
};

// Only a negative offset is refused here, with the caller's text in outside. One that is too large
// is left to passesEnd, which also knows count and element size.
bool accessorView(Gltf& doc, const Json& a, const std::string& outside, ViewPart& part) {
  if (!doc.view(jsonIndex(a.numOr("bufferView", -1)), part.data, part.length, part.stride)) return false;
  const double offset = a.numOr("byteOffset", 0);
  if (offset < 0) {
    doc.fail(outside);
    return false;
  }
  part.offset = byteCount(offset);
  return true;
}

}  // namespace

std::int32_t jsonIndex(double number) {
  // Written as a negated range so that NaN is refused too. The bounds are exclusive and one step
  // beyond int32 because the fraction is cut off: 2147483647.5 still gives 2147483647.
  if (!(number > -2147483649.0 && number < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(number);
}

void Gltf::fail(const std::string& text) {
  // Only the first message is kept, so the root cause survives later failures. A caller that
  // recovers from a failure has to clear error itself, or its text hides the next one.
  if (error.empty()) error = path + ": " + text;
}

bool Gltf::view(std::int32_t index, const std::uint8_t*& data, std::size_t& length, std::uint64_t& stride) {
  const Json* views = arrayOf(root, "bufferViews");
  if (!views || index < 0 || static_cast<std::size_t>(index) >= views->items.size()) {
    fail("bad bufferView " + std::to_string(index));
    return false;
  }
  const Json& v = views->items[static_cast<std::size_t>(index)];
  const std::int32_t b = jsonIndex(v.numOr("buffer", -1));
  if (b < 0 || static_cast<std::size_t>(b) >= buffers.size()) {
    fail("bufferView " + std::to_string(index) + ": bad buffer");
    return false;
  }
  const std::vector<std::uint8_t>& buffer = buffers[static_cast<std::size_t>(b)];
  const double offset = v.numOr("byteOffset", 0);
  const double bytes = v.numOr("byteLength", -1);
  // A missing byteLength arrives as -1 and fails here. The sum is formed in double, where huge
  // values cannot wrap around as unsigned ones would.
  if (offset < 0 || bytes < 0 || offset + bytes > static_cast<double>(buffer.size())) {
    fail("bufferView " + std::to_string(index) + " outside its buffer");
    return false;
  }
  // offset + bytes lies within the buffer, so both truncations are in range
  // and their sum is too.
  const std::size_t start = static_cast<std::size_t>(offset);
  length = std::min(static_cast<std::size_t>(bytes), buffer.size() - start);
  data = buffer.data() + start;
  const double s = v.numOr("byteStride", 0);
  stride = s > 0 ? byteCount(s) : 0;
  return true;
}

bool Gltf::accessor(std::int32_t index, int wanted, std::vector<float>& values, std::size_t& count) {
  const Json* accessors = arrayOf(root, "accessors");
  if (!accessors || index < 0 || static_cast<std::size_t>(index) >= accessors->items.size()) {
    fail("bad accessor " + std::to_string(index));
    return false;
  }
  const Json& a = accessors->items[static_cast<std::size_t>(index)];
  const std::string name = "accessor " + std::to_string(index);
  if (a.get("sparse")) {
    fail("sparse accessors are not supported");
    return false;
  }
  const std::string type = a.strOr("type");
  int components = 0;
  // A type may have more components than wanted, and the extra ones are skipped: VEC4 read as 3
  // drops the fourth. Fewer are refused, so VEC2 passes only when 2 are wanted.
  if (type == "VEC2" && wanted == 2) components = 2;
  if (type == "VEC3") components = 3;
  if (type == "VEC4") components = 4;
  if (components == 0) {
    fail(name + ": type " + type);
    return false;
  }
  const std::int32_t componentType = jsonIndex(a.numOr("componentType", 0));
  const int size = componentSize(componentType, false);
  if (!checkComponents(*this, name, size, componentType) || !elementCount(*this, a, name, count)) return false;
  const std::size_t wantedCount = static_cast<std::size_t>(wanted);
  // Zeroed before the view is looked at, because these zeros are the result when there is none.
  // The count limit bounds the allocation at 3145728 * 3 floats.
  values.assign(count * wantedCount, 0.0f);
  // An accessor without a buffer view reads as zeros.
  if (!a.get("bufferView")) return true;
  ViewPart part;
  if (!accessorView(*this, a, name + " outside its bufferView", part)) return false;
  const std::uint8_t* const data = part.data;
  const std::uint64_t offset = part.offset;
  std::uint64_t stride = part.stride;
  const std::size_t length = part.length;
  // Uses the stored components, not the wanted ones: a float VEC4 takes 16 bytes even when only 12
  // of them are read.
  const std::uint64_t element = static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(components);
  if (stride == 0) stride = element;
  // An empty accessor skips the test, which needs a count of at least 1, and the loop below then
  // reads nothing.
  if (count > 0 && passesEnd(offset, stride, count, element, length)) {
    fail(name + " outside its bufferView");
    return false;
  }
  const Json* normalizedMember = a.get("normalized");
  const bool normalized = normalizedMember && normalizedMember->type == Json::Bool && normalizedMember->flag;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = data + offset + i * stride;
    for (std::size_t k = 0; k < wantedCount; ++k) {
      const std::uint32_t raw = le(e + k * static_cast<std::size_t>(size), size);
      float f = 0;
      switch (componentType) {
        case 5120: {
          const float c = static_cast<float>(static_cast<std::int8_t>(raw));
          // The signed range has one more negative value than positive: -128 / 127 is about -1.008
          // and is clamped to -1.
          f = normalized ? std::max(c / 127.0f, -1.0f) : c;
          break;
        }
        case 5121: f = normalized ? static_cast<float>(raw) / 255.0f : static_cast<float>(raw); break;
        case 5122: {
          const float c = static_cast<float>(static_cast<std::int16_t>(raw));
          f = normalized ? std::max(c / 32767.0f, -1.0f) : c;
          break;
        }
        case 5123: f = normalized ? static_cast<float>(raw) / 65535.0f : static_cast<float>(raw); break;
        case 5125: f = static_cast<float>(raw); break;
        // Only 5126 gets here, as componentSize refused every unknown type; the four bytes are
        // taken as the float's bit pattern.
        default: std::memcpy(&f, &raw, sizeof f); break;
      }
      // Only stored floats can be infinite or NaN; refusing them keeps such values out of the
      // caller's geometry.
      if (!std::isfinite(f)) {
        fail(name + ": not a number");
        return false;
      }
      values[i * wantedCount + k] = f;
    }
  }
  return true;
}

bool Gltf::indices(std::int32_t index, std::vector<std::uint32_t>& values) {
  const Json* accessors = arrayOf(root, "accessors");
  if (!accessors || index < 0 || static_cast<std::size_t>(index) >= accessors->items.size() ||
      accessors->items[static_cast<std::size_t>(index)].strOr("type") != "SCALAR") {
    fail("bad index accessor " + std::to_string(index));
    return false;
  }
  const Json& a = accessors->items[static_cast<std::size_t>(index)];
  const std::string name = "index accessor " + std::to_string(index);
  const std::int32_t componentType = jsonIndex(a.numOr("componentType", 0));
  const int size = componentSize(componentType, true);
  std::size_t count = 0;
  if (!checkComponents(*this, name, size, componentType) || !elementCount(*this, a, name, count)) return false;
  ViewPart part;
  // Unlike in accessor, a missing bufferView is a failure: it becomes index -1, which view
  // refuses.
  if (!accessorView(*this, a, "index accessor outside its bufferView", part)) return false;
  const std::uint8_t* const data = part.data;
  const std::uint64_t offset = part.offset;
  std::uint64_t stride = part.stride;
  const std::size_t length = part.length;
  values.clear();
  // Returns before passesEnd, whose count - 1 would wrap. The view has still been checked by now,
  // so an empty accessor with a bad view fails.
  if (count == 0) return true;
  if (stride == 0) stride = static_cast<std::uint64_t>(size);
  if (passesEnd(offset, stride, count, static_cast<std::uint64_t>(size), length)) {
    fail("index accessor outside its bufferView");
    return false;
  }
  values.resize(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = le(data + offset + i * stride, size);
  return true;
}

}  // namespace vesk::detail
