// The world programs: per build (the main one and the key band one) the
// general program, every switch a uniform, and its variants, each with the
// switches of the draws that use it fixed as constants. A variant is built
// by the first draw that needs it and kept. The uniforms' values are set
// here as the renderer wants them, whatever program is current, and each
// program is sent, when it draws, the values it does not hold yet.
// Main thread only (the thread of the context).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/world_uniforms.h"

namespace vesk {

class WorldPrograms {
 public:
  // The builds' extra lines: every stage's, and the key band build's own.
  // Builds both general programs: false with the driver's log in error when
  // the main one fails; a key band one that fails is logged and left out
  // (the band is then drawn per vertex).
  bool init(const std::string& lines, const std::string& bandLines, std::string& error);
  // Deletes every program; the wanted values are forgotten.
  void shutdown();
  bool hasBand() const { return general_[1] != nullptr; }

  // The wanted values; each holds until it is set again.
  void i(int u, int v);
  void f(int u, float v);
  void f2(int u, float a, float b);
  void v3(int u, const float* v, int count = 1);
  void fv(int u, const float* v, int count);
  void m3RowMajor(int u, const float* m);
  void m4(int u, const float* m);

  // A new frame draw: the program current in GL is not known.
  void begin() {
    current_ = 0;
    last_ = nullptr;
  }
  // Before a draw call: makes current the program of the build (band or
  // main) for the wanted switches and sends it the values it lacks, each
  // counted in calls.
  void use(bool band, std::uint64_t& calls);

  // Every draw through the general programs (a developer's check that the
  // variants draw the same).
  bool generalOnly = false;
  // The number of programs built, general and variants.
  std::size_t programCount() const { return programs_.size(); }

 private:
  enum class Kind : std::uint8_t { Int, Float, Float2, Vec3, Floats, Mat3RowMajor, Mat4 };
  struct Value {
    Kind kind = Kind::Int;
    int count = 0;
    std::uint32_t version = 0;  // 0: never set
    std::vector<std::uint32_t> bits;
  };
  struct Program {
    unsigned id = 0;
    int loc[kWorldUniformCount] = {};
    // Per uniform: the version of the wanted value it was last brought up to
    // and the bits it holds (none sent yet: empty).
    std::uint32_t version[kWorldUniformCount] = {};
    std::vector<std::uint32_t> held[kWorldUniformCount];
  };
  using Key = std::pair<bool, WorldVariant>;

  void want(int u, Kind kind, const void* data, int words, int count);
  WorldVariant wantedVariant() const;
  Program* program(bool band, const WorldVariant& variant);
  Program* build(bool band, const WorldVariant& variant, std::string& error);
  void send(const Program& p, int u) const;

  std::string lines_[2];
  std::map<Key, Program> programs_;
  std::set<Key> broken_;  // variants that failed to build
  Program* general_[2] = {};
  Value wanted_[kWorldUniformCount];
  std::uint32_t nextVersion_ = 1;
  std::uint32_t switchesVersion_ = 0;
  // The last choice made, kept while no switch changes.
  Key lastKey_;
  std::uint32_t lastSwitchesVersion_ = 0;
  Program* last_ = nullptr;
  unsigned current_ = 0;
};

}  // namespace vesk
