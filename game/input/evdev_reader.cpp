/*
 * Finds mice and light guns among a folder's evdev nodes by their capability bits and passes their
 * events to LightGuns, on the thread that calls poll. The first poll sets up an inotify watch and
 * scans the folder; later ones scan again only when the watch reports an event node, and each poll
 * ends by draining the open nodes. openNode and adopt put a descriptor into nodes_, which owns it
 * until a read fails, the stream ends or the reader is destroyed.
 */
#include "game/input/evdev_reader.h"

#include <SDL3/SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "game/input/light_guns.h"

namespace vesk::game {
namespace {

constexpr std::size_t kBits = sizeof(unsigned long) * 8;

// A bit beyond the array answers false instead of reading outside it. With 64-bit words, BTN_LEFT
// (272) is bit 16 of word 4.
template <std::size_t N>
bool has(const std::array<unsigned long, N>& bits, unsigned bit) {
  return bit / kBits < N && (bits[bit / kBits] >> (bit % kBits) & 1) != 0;
}

// One of the device's bit sets (event types, or the codes of one type).
template <std::size_t N>
std::array<unsigned long, N> bitsOf(int fd, unsigned type) {
  std::array<unsigned long, N> bits{};
  // A failed query counts as a device with none of these codes.
  if (ioctl(fd, EVIOCGBIT(type, sizeof bits), bits.data()) < 0) bits = {};
  return bits;
}

std::string textOf(int fd, unsigned long request) {
  std::array<char, 256> text{};
  if (ioctl(fd, request, text.data()) < 0) return {};
  // The kernel may fill the whole buffer with a long text, so the end is forced.
  text.back() = 0;
  return text.data();
}

bool isEventNode(std::string_view name) { return name.substr(0, 5) == "event"; }

}  // namespace

EvdevReader::EvdevReader(std::string folder) : folder_(std::move(folder)) {}

EvdevReader::~EvdevReader() {
  for (const Node& n : nodes_) close(n.fd);
  if (watch_ >= 0) close(watch_);
}

std::uint64_t EvdevReader::deviceId(std::string_view name, std::string_view phys, std::string_view uniq) {
  // FNV-1a over the three texts, each ended by a zero byte.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const std::string_view part : {name, phys, uniq}) {
    for (const char c : part) h = (h ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
    // This is the step for the ending zero byte, whose xor changes nothing. It keeps "ab", "c"
    // apart from "a", "bc".
    h *= 0x100000001b3ull;
  }
  // LightGuns::deviceOf answers 0 for an empty seat, so no device may have that id.
  return h == 0 ? 1 : h;
}

// The descriptor should be non-blocking, since drain reads until the kernel says that nothing is
// pending.
void EvdevReader::adopt(int fd, std::uint64_t id, std::string path) {
  nodes_.push_back({fd, id, std::move(path), {}});
}

bool EvdevReader::openNode(const std::string& path, LightGuns& guns, std::string& why) {
  // Every scan lists all nodes again; without this test a device would be opened twice and its
  // events counted double.
  if (std::any_of(nodes_.begin(), nodes_.end(), [&](const Node& n) { return n.path == path; })) return true;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    // Later scans try the node again, but only its first refusal is logged.
    if (refused_.insert(path).second) SDL_Log("light guns: cannot open %s", why.c_str());
    return false;
  }
  // Type 0 asks for the event types themselves; the calls below ask for the codes of one type.
  const auto types = bitsOf<1>(fd, 0);
  // The size rounds up so that the highest code fits: KEY_MAX 767 with 64-bit words gives (767 +
  // 64) / 64 = 12 words, 768 bits.
  const auto keys = bitsOf<(KEY_MAX + kBits) / kBits>(fd, EV_KEY);
  const auto abs = bitsOf<(ABS_MAX + kBits) / kBits>(fd, EV_ABS);
  const auto rel = bitsOf<(REL_MAX + kBits) / kBits>(fd, EV_REL);
  const bool left = has(types, EV_KEY) && has(keys, BTN_LEFT);
  // A device with both absolute and relative axes is treated as a gun.
  const bool gun = left && has(types, EV_ABS) && has(abs, ABS_X) && has(abs, ABS_Y);
  const bool mouse = left && has(types, EV_REL) && has(rel, REL_X) && has(rel, REL_Y);
  // Touchpads and gamepads are SDL's.
  if ((!gun && !mouse) || has(keys, BTN_TOOL_FINGER) || has(keys, BTN_GAMEPAD)) {
    close(fd);
    // The node was readable, only of no interest, so it must not count as a refusal in scan.
    return true;
  }
  const std::string name = textOf(fd, EVIOCGNAME(256));
  const std::uint64_t id = deviceId(name, textOf(fd, EVIOCGPHYS(256)), textOf(fd, EVIOCGUNIQ(256)));
  // Told before any event is read, so that place already has the key when it looks for an assigned
  // seat.
  guns.describe(id, name, name.empty() ? std::string(gun ? "Light Gun" : "Mouse") : name);
  if (gun) {
    input_absinfo x{}, y{};
    if (ioctl(fd, EVIOCGABS(ABS_X), &x) == 0 && ioctl(fd, EVIOCGABS(ABS_Y), &y) == 0)
      guns.evdevRange(id, x.minimum, x.maximum, y.minimum, y.maximum);
  }
  SDL_Log("light guns: %s %s (%s)", gun ? "gun" : "mouse", path.c_str(), name.c_str());
  adopt(fd, id, path);
  return true;
}

void EvdevReader::scan(LightGuns& guns) {
  DIR* dir = opendir(folder_.c_str());
  if (!dir) return;
  std::vector<std::string> paths;
  while (const dirent* e = readdir(dir))
    if (isEventNode(e->d_name)) paths.push_back(folder_ + "/" + e->d_name);
  closedir(dir);
  // readdir promises no order. Sorting is by text, so event10 comes before event2.
  std::sort(paths.begin(), paths.end());
  bool readable = false;
  std::string refusal;
  for (const std::string& path : paths) {
    std::string why;
    if (openNode(path, guns, why))
      readable = true;
    else if (refusal.empty())
      refusal = why;
  }
  // A single node that opens clears the message, as access is then evidently granted.
  error_ = readable || refusal.empty()
               ? std::string()
               : "The mice and light guns cannot be read (" + refusal +
                     "): give your user access to the input devices (the \"input\" group)";
}

// Empties the whole queue even once a scan is due, so that one burst of changes causes one scan.
bool EvdevReader::watchSaysScan() {
  if (watch_ < 0) return false;
  bool due = false;
  alignas(inotify_event) std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t n = read(watch_, buffer.data(), buffer.size());
    if (n <= 0) return due;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      inotify_event e;
      std::memcpy(&e, buffer.data() + at, sizeof e);
      const char* name = buffer.data() + at + sizeof(inotify_event);
      if (e.len > 0 && isEventNode(std::string_view(name, strnlen(name, e.len)))) due = true;
      // Records vary in length: the header is followed by e.len bytes of zero-padded name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e.len);
    }
  }
}

bool EvdevReader::drain(Node& node, LightGuns& guns) {
  constexpr std::size_t kRecord = sizeof(input_event);
  std::array<std::uint8_t, kRecord * 64> buffer;
  for (;;) {
    // Bytes of an unfinished record go in front of the next read. With 24-byte records, 60 bytes
    // give two events and leave 12 in `partial`. What is kept is always shorter than one record,
    // so the read has room and a result of 0 can only mean the end.
    const std::size_t kept = node.partial.size();
    std::copy(node.partial.begin(), node.partial.end(), buffer.begin());
    const ssize_t n = read(node.fd, buffer.data() + kept, buffer.size() - kept);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;  // ENODEV and the rest: gone
    if (n == 0) return false;                                   // the stream ended
    const std::size_t total = kept + static_cast<std::size_t>(n);
    std::size_t at = 0;
    for (; at + kRecord <= total; at += kRecord) {
      input_event e;
      std::memcpy(&e, buffer.data() + at, kRecord);
      guns.evdevEvent(node.id, e.type, e.code, e.value);
    }
    node.partial.assign(buffer.begin() + static_cast<std::ptrdiff_t>(at),
                        buffer.begin() + static_cast<std::ptrdiff_t>(total));
  }
}

void EvdevReader::poll(LightGuns& guns) {
  if (!scanned_) {
    scanned_ = true;
    // The watch is set before the scan, so a node that appears in between is reported at the next
    // poll instead of being missed.
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0 && inotify_add_watch(watch_, folder_.c_str(), IN_CREATE | IN_ATTRIB | IN_DELETE) < 0) {
      SDL_Log("light guns: cannot watch %s: %s", folder_.c_str(), std::strerror(errno));
      close(watch_);
      watch_ = -1;
    }
    scan(guns);
  } else if (watchSaysScan()) {
    scan(guns);
  }
  for (std::size_t i = 0; i < nodes_.size();) {
    if (drain(nodes_[i], guns)) {
      ++i;
      continue;
    }
    // The erase moves the next node to index i, so i does not advance here.
    SDL_Log("light guns: %s is gone", nodes_[i].path.c_str());
    close(nodes_[i].fd);
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace vesk::game
