#pragma once

#include <cstdint>
#include <vector>

#include "port/mem.h"

namespace vesk::test {

// Body part trees in work memory as the typing mode reads them for a task's
// screen circles: a node's child count at +0x34 and the address of its child
// list at +0x24; a part's first word non-zero, its view position at +0x5C,
// +0x60, its view depth at +0x64 and its hit radius at +0x74.
struct BodyParts {
  port::Mem& mem;
  std::uint32_t next;  // where the next node goes; each takes 0x400 bytes

  std::uint32_t part(float x, float y, float depth, float radius, const std::vector<std::uint32_t>& children = {}) {
    const std::uint32_t node = next;
    next += 0x400;
    mem.set32(node, 0x1234);
    mem.setf32(node + 0x5C, x);
    mem.setf32(node + 0x60, y);
    mem.setf32(node + 0x64, depth);
    mem.setf32(node + 0x74, radius);
    childrenOf(node, children);
    return node;
  }
  // Up to 200 children.
  void childrenOf(std::uint32_t node, const std::vector<std::uint32_t>& children) {
    const std::uint32_t list = node + 0x80;
    mem.set32(node + 0x24, list);
    mem.set32(node + 0x34, std::uint32_t(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) mem.set32(list + 4 * std::uint32_t(i), children[i]);
  }
  // The task's body is the tree below root.
  void give(std::uint32_t task, std::uint32_t root) { mem.set32(task + 0xC8, root); }
};

}  // namespace vesk::test
