// Model files of model packs: Wavefront OBJ with its MTL libraries read here,
// and every model file read by its extension (.obj, .gltf, .glb).
#pragma once

#include <string>

#include "assets/imported_model.h"

namespace vesk {

// Reads the model file by its extension, case ignored. On failure error is
// the path as passed, a colon and the reason; the model may be partly filled.
// Memory that gives out while reading fails the file with ": not enough
// memory to read it".
bool readModelFile(const std::string& path, ImportModel& model, std::string& error);

// The OBJ reader: positions, texture coordinates, polygon faces (a fan around
// each face's first corner) and MTL materials with a colour and a picture.
// Files the OBJ names stay inside its folder.
bool readObj(const std::string& path, ImportModel& model, std::string& error);

}  // namespace vesk
