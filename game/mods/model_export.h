// The model export for modders (--export-models with --model-ids): chosen
// game models as Wavefront OBJ files with their MTL libraries and the PNG
// pictures of their textures, named so that a pack's models folder takes
// them back by object ID.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/scene.h"

namespace vesk {

// One model of a loaded stage as base.obj, base.mtl and its pictures in the
// folder (base: the readable name and "_o" with the object ID); false when
// no triangle could be written.
bool exportStageModel(const StageData& stage, const Model& model, const std::string& folder);

// The models written into the output folder's "arcade/models" or
// "pc/models" (source 1 the PC edition); -1 with the error when the source
// is not there.
int exportModels(const std::string& outDir, int source, const std::string& arcadeDir, const std::string& pcDir,
                 const std::vector<std::uint32_t>& ids, std::string& error);

}  // namespace vesk
