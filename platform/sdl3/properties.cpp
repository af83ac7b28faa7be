/*
 * Keeps SDL3's property groups, which SDL2 lacks, in one process-wide store: a map from group id
 * to named values. The public functions are thin typed wrappers around set and get, which take the
 * store's lock themselves.
 */
#include "platform/sdl3/sdl2.h"

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace vesk::sdl3 {
namespace {

using Value = std::variant<void*, bool, Sint64>;

// The mutex guards both the counter and the groups. It isn't recursive, so no function here may
// call another one that locks while holding it.
struct Store {
  std::mutex mutex;
  // Starts at 1 because 0 stands for no properties.
  SDL_PropertiesID next = 1;
  std::map<SDL_PropertiesID, std::map<std::string, Value>> groups;
};

Store& store() {
  static Store s;
  return s;
}

bool set(SDL_PropertiesID props, const char* name, Value value) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  const auto group = s.groups.find(props);
  if (group == s.groups.end() || !name) {
    sdl2::SDL_SetError("no such properties");
    return false;
  }
  // Replaces an earlier value even if it had another type. A pointer is stored as it is, without
  // taking ownership.
  group->second[name] = value;
  return true;
}

// T must be one of the variant's types. An unknown group, a null or missing name and a value of
// another type all give the fallback: a number read as a bool is not converted.
template <typename T>
T get(SDL_PropertiesID props, const char* name, T fallback) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  const auto group = s.groups.find(props);
  if (group == s.groups.end() || !name) return fallback;
  const auto value = group->second.find(name);
  if (value == group->second.end()) return fallback;
  const T* typed = std::get_if<T>(&value->second);
  return typed ? *typed : fallback;
}

}  // namespace

SDL_PropertiesID SDL_CreateProperties(void) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  const SDL_PropertiesID id = s.next++;
  // The index alone creates the empty group; without it, set would refuse the new id.
  s.groups[id];
  return id;
}

void SDL_DestroyProperties(SDL_PropertiesID props) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  // Unknown ids, 0 included, are ignored.
  s.groups.erase(props);
}

bool SDL_SetPointerProperty(SDL_PropertiesID props, const char* name, void* value) { return set(props, name, value); }
bool SDL_SetBooleanProperty(SDL_PropertiesID props, const char* name, bool value) { return set(props, name, value); }
bool SDL_SetNumberProperty(SDL_PropertiesID props, const char* name, Sint64 value) { return set(props, name, value); }

void* SDL_GetPointerProperty(SDL_PropertiesID props, const char* name, void* default_value) {
  return get(props, name, default_value);
}
bool SDL_GetBooleanProperty(SDL_PropertiesID props, const char* name, bool default_value) {
  return get(props, name, default_value);
}
Sint64 SDL_GetNumberProperty(SDL_PropertiesID props, const char* name, Sint64 default_value) {
  return get(props, name, default_value);
}

}  // namespace vesk::sdl3
