// glTF 2.0 models, as JSON text or in the GLB container, read into imported
// models: static triangle geometry of every mesh the chosen scene reaches,
// node transforms applied, with one colour and one picture per material.
#pragma once

#include <string>

#include "assets/imported_model.h"

namespace vesk {

// Appends the model's triangles and materials. True when the file was read
// and holds at least one triangle; otherwise error is one message beginning
// with path and the model may be partly filled. JSON or GLB is told by the
// file's first bytes. Warnings go to the standard error stream.
bool readGltf(const std::string& path, ImportModel& model, std::string& error);

}  // namespace vesk
