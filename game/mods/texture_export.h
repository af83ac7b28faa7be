// The texture export for modders (--export-textures): every texture of the
// arcade chapters or the PC stages as a PNG named by its texture ID, with
// index.tsv listing each texture's size, flags, stages, palette entries and
// users.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "assets/asset_source.h"

namespace vesk {

struct ExportIndex {
  struct Row {
    std::string file;  // the PNG's name in the export folder; empty until written
    int width = 0, height = 0;
    bool translucent = false;
    bool blood = false;
    std::set<int> chapters;  // stage number + 1
    std::set<std::string> usedBy;  // at most 16 names
    std::set<std::uint16_t> palettes;
    std::string bloodFile;  // the blood-colour variant's PNG; empty until written
  };
  std::map<std::string, Row> rows;  // by texture ID
};

// The PNG files written (to the output folder's "arcade" or "pc" folder,
// source 1 the PC edition) and index.tsv; -1 with the error, also when the
// index cannot be written (an index of an earlier run then stays).
int exportTextures(const std::string& outDir, int source, const std::string& arcadeDir, const std::string& pcDir,
                   std::string& error);
// One stage's textures into the folder and the index; the files written.
// A picture that cannot be written gets a line "export: cannot write <path>"
// on the standard error stream and no index line.
// bloodPages: the PC pages that change with the blood colour, or null.
int exportStageTextures(const StageData& stage, const std::string& dir, ExportIndex& index,
                        const std::set<int>* bloodPages);
// The source the exports read: the PC edition's files or the arcade
// regions; none, with its status in error, when it is not there.
std::unique_ptr<AssetSource> exportSource(bool pc, const std::string& arcadeDir, const std::string& pcDir,
                                          std::string& error);
// Whether the index file was written whole: it is written beside it as
// "<path>.new" and renamed over it.
bool writeExportIndex(const ExportIndex& index, const std::string& path, const std::string& sourceWord);

}  // namespace vesk
