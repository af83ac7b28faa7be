// Model objects of the PC edition's RBH files (world and creature models):
// an object directory and polygon lists in BODY 1, a vertex table in BODY 2.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "assets/scene.h"

namespace vesk {

struct RawPoly {
  float pos[4][3] = {};
  int count = 0;           // 3 or 4
  std::uint16_t page = 0;  // texture page; the colour index of flat kinds
  float uv[4][2] = {};
  bool textured = false;
  std::uint16_t bits = 0;    // the group's attribute bits
  std::uint32_t colour = 0;  // 0xRRGGBB of flat kinds
};

struct RawObject {
  std::uint32_t id = 0;
  std::vector<RawPoly> polys;
};

// Appends the objects of an RBH model file (form 8: one record offset per
// directory entry; else lists ended by 0), only those in wanted when given,
// and adds the pages of their textured polygons to pages.
bool readRbhObjects(const std::string& path, int form, const std::set<std::uint32_t>* wanted,
                    std::vector<RawObject>& objects, std::set<std::uint16_t>& pages, std::string& error);

// Adds one object's meshes to the stage's model of its id; pages is the
// stage's sorted page list, which the vertices' layer indexes.
void buildPcModel(StageData& stage, const std::vector<std::uint16_t>& pages, const RawObject& object);

}  // namespace vesk
