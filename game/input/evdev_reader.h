// The Linux reader of light guns and extra mice: the kernel's evdev nodes,
// opened without a grab (the desktop pointer keeps working) and read on the
// main thread into LightGuns. A node that appears later is opened once udev
// has set its permissions, which an inotify watch on the folder reports.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::game {

class LightGuns;

class EvdevReader {
 public:
  // Reads the nodes "event*" of a folder (the kernel's: /dev/input).
  explicit EvdevReader(std::string folder);
  ~EvdevReader();
  EvdevReader(const EvdevReader&) = delete;
  EvdevReader& operator=(const EvdevReader&) = delete;

  // Opens the folder's guns and mice at the first call and when the watch
  // says that nodes came or changed, then reads every node's pending events
  // into the guns. A node that vanished is closed and never read again.
  void poll(LightGuns& guns);
  // Reads a stream of input_event records (a pipe in tests) as device `id`;
  // the reader owns and closes the descriptor.
  void adopt(int fd, std::uint64_t id, std::string path);
  std::size_t openNodes() const { return nodes_.size(); }
  // Why the guns and mice cannot be read: set by a scan that found nodes
  // but could open none of them (typically a user without access to the
  // input devices), with the first refusal; empty otherwise.
  const std::string& error() const { return error_; }

  // A device's id from what names it: the same gun in the same port keeps
  // its id, and with it its seat. Never 0.
  static std::uint64_t deviceId(std::string_view name, std::string_view phys, std::string_view uniq);

 private:
  struct Node {
    int fd = -1;
    std::uint64_t id = 0;
    std::string path;
    std::vector<std::uint8_t> partial;  // the start of a record that has not all arrived
  };
  void scan(LightGuns& guns);
  // False, with the reason in `why`, when the node cannot be opened; a
  // node already open counts as opened.
  bool openNode(const std::string& path, LightGuns& guns, std::string& why);
  // Reads what is pending; false when the node is gone.
  bool drain(Node& node, LightGuns& guns);
  bool watchSaysScan();

  std::string folder_;
  int watch_ = -1;
  bool scanned_ = false;
  std::vector<Node> nodes_;
  std::set<std::string> refused_;  // nodes whose failed open was logged
  std::string error_;
};

}  // namespace vesk::game
