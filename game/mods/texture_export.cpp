/*
 * Writes the textures of each stage that loads as PNG files, with a tab-separated index beside
 * them. exportTextures opens the asset source, loads one stage at a time and passes it to
 * exportStageTextures, which draws the pictures and gathers what it learns in one ExportIndex
 * shared by the whole run. A texture met again in a later stage therefore adds its chapter, flags
 * and users to the existing row instead of a second copy of its main picture. writeExportIndex
 * comes last, when the rows are complete.
 */
#include "game/mods/texture_export.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <memory>
#include <system_error>

#include "assets/arcade_source.h"
#include "assets/pc_source.h"
#include "assets/texture_ids.h"
#include "assets/vmc.h"
#include "render/png.h"
#include "util/file_io.h"

namespace vesk {
namespace fs = std::filesystem;

namespace {

template <class Set, class Text>
std::string joined(const Set& set, const char* sep, Text text) {
  std::string out;
  for (const auto& item : set) {
    if (!out.empty()) out += sep;
    out += text(item);
  }
  return out;
}

std::vector<std::uint32_t> exportIds() {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t id = 1; id <= 8191; ++id) ids.push_back(id);
  return ids;
}

// The pages of a PC stage whose pictures change with the blood colour.
std::set<int> pcBloodPageSet(const StageData& stage, const std::string& pcDir) {
  std::set<int> pages;
  if (stage.textureSets.empty()) return pages;
  const TextureSet& set = stage.textureSets[0];
  std::vector<std::vector<std::uint8_t>> blood;
  std::string error;
  // The sizes must agree because blood[i] is compared with pages[i] by position.
  if (!pcBloodPages(pcDir, 1, set.pageNumbers, blood, error) || blood.empty() || blood.size() != set.pages.size())
    return pages;
  for (std::size_t i = 0; i < blood.size(); ++i) {
    const std::vector<std::uint8_t>& a = set.pages[i];
    const std::vector<std::uint8_t>& b = blood[i];
    // Walks four bytes a pixel and stops at the shorter page. A pixel counts only if it is visible
    // in both versions and differs in red or green; a difference in blue alone is ignored. One
    // such pixel is enough.
    for (std::size_t k = 0; k + 4 <= std::min(a.size(), b.size()); k += 4)
      if (a[k + 3] && b[k + 3] && (a[k] != b[k] || a[k + 1] != b[k + 1])) {
        pages.insert(static_cast<int>(i));
        break;
      }
  }
  return pages;
}

// The picture as the PNG file name in dir; the name goes into the index only
// once the file is written.
bool writePicture(const std::string& dir, const std::string& name, const ReplImage& img, std::string& file) {
  const std::string path = (fs::path(dir) / name).string();
  if (!writePngRgba(path, img.width, img.height, img.rgba)) {
    std::fprintf(stderr, "export: cannot write %s\n", path.c_str());
    return false;
  }
  file = name;
  return true;
}

}  // namespace

// Returns null and fills error with the source's own status when its files are not available.
std::unique_ptr<AssetSource> exportSource(bool pc, const std::string& arcadeDir, const std::string& pcDir,
                                          std::string& error) {
  std::unique_ptr<AssetSource> src;
  if (pc) {
    src = std::make_unique<PcSource>(PcConfig{pcDir, 0});
  } else {
    ArcadeConfig config;
    config.regionDir = arcadeDir;
    config.romColors = true;  // the ROM's own colours, no texture-set file
    src = std::make_unique<ArcadeSource>(config);
  }
  if (src->available()) return src;
  error = src->status();
  return nullptr;
}

// Returns the number of files written, up to two per texture: the plain picture and the blood
// variant. The index must be the same object for all stages of a run, since its rows decide what
// has been written already.
int exportStageTextures(const StageData& stage, const std::string& dir, ExportIndex& index,
                        const std::set<int>* bloodPages) {
  // The error is not looked at here; a folder that could not be made shows up as failed writes
  // below.
  std::error_code ec;
  fs::create_directories(dir, ec);
  int files = 0;
  for (TexEntry e : listStageTextures(stage, false)) {
    if (bloodPages && bloodPages->count(static_cast<int>(e.key))) e.blood = true;
    // added is true only the first time this ID is seen in the run, and the plain picture is drawn
    // only then. The lines that follow run on each meeting and merge into the row.
    const auto [it, added] = index.rows.try_emplace(e.id);
    ExportIndex::Row& row = it->second;
    row.chapters.insert(stage.stage + 1);
    row.translucent |= e.translucent;
    row.blood |= e.blood;
    // The size is tested before each insert, so the list stops at 16 names.
    for (const std::string& user : e.users)
      if (row.usedBy.size() <= 15) row.usedBy.insert(user);
    for (const auto& [p, luma] : e.palettes) row.palettes.insert(p);
    ReplImage img;
    // Tested apart from added, because the blood palette may first turn up in a later stage than
    // the texture itself. An empty bloodFile means no variant has been written yet.
    if (const auto blood = e.palettes.find(1023); blood != e.palettes.end() && row.bloodFile.empty()) {
      TexEntry variant = e;
      variant.palette = 1023;
      // The palette's own luma base goes with it; the entry's current one belongs to another
      // palette choice.
      variant.lumaBase = blood->second;
      if (textureRgba(stage, variant, img) &&
          writePicture(dir, "blood-" + e.name + "_" + paletteId(e.id, 1023) + ".png", img, row.bloodFile))
        ++files;
    }
    if (added && textureRgba(stage, e, img)) {
      row.width = img.width;
      row.height = img.height;
      if (writePicture(dir, e.name + "_" + e.id + ".png", img, row.file)) ++files;
    }
  }
  return files;
}

bool writeExportIndex(const ExportIndex& index, const std::string& path, const std::string& sourceWord) {
  std::ostringstream out;
  out << "# vesk --export-textures (" << sourceWord
      << " models): one line per texture. The ID (the name's last part, after the\n"
         "# last '_') is what a pack's PNG must end with; the rest of the name is free. docs/modding.md\n"
         "# Arcade: the picture applies to every polygon colour (palette entry) the texture is drawn in; "
         "<id>-c<entry>\n"
         "# applies to that entry only (palettes column; 1023 = the blood colour, written as blood-*-c1023.png).\n"
         "# id\tfile\twidth\theight\tflags\tchapters\tpalettes\tused by\n";
  const auto text = [](const auto& v) { return std::to_string(v); };
  for (const auto& [id, row] : index.rows) {
    // Without a written picture the row is left out, so the index names only files that this run
    // wrote.
    if (row.file.empty()) continue;
    const char* flags = row.blood && row.translucent ? "blood translucent"
                        : row.blood                  ? "blood"
                        : row.translucent            ? "translucent"
                                                     : "-";
    const std::string chapters = joined(row.chapters, ",", text);
    const std::string palettes = row.palettes.empty() ? "-" : joined(row.palettes, ",", text);
    const std::string users = joined(row.usedBy, " ", [](const std::string& s) { return s; });
    std::string size = std::to_string(row.width);
    size.append("\t").append(std::to_string(row.height));
    out << id << '\t' << row.file << '\t' << size << '\t' << flags << '\t' << chapters << '\t' << palettes << '\t'
        << users << '\n';
    // The variant gets a line of its own under the ID with entry 1023, sharing size, chapters and
    // users with the plain texture.
    if (!row.bloodFile.empty())
      out << paletteId(id, 1023) << '\t' << row.bloodFile << '\t' << size << "\tblood\t" << chapters << "\t1023\t"
          << users << '\n';
  }
  std::string error;
  return replaceFile(path, out.str(), error);
}

// Returns the number of pictures written, or -1 with error set. Source 1 means PC and any other
// value arcade. A stage that fails to load is only reported on stderr; the run fails if none loads
// or the index cannot be written.
int exportTextures(const std::string& outDir, int source, const std::string& arcadeDir, const std::string& pcDir,
                   std::string& error) {
  const bool pc = source == 1;
  const std::string word = pc ? "pc" : "arcade";
  const std::string dir = (fs::path(outDir) / word).string();
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The second test catches a path that gave no error yet is no folder; ec is then empty, so the
  // text for ENOTDIR stands in.
  if (ec || !fs::is_directory(dir)) {
    error = "cannot make " + dir + ": " + (ec ? ec.message() : std::strerror(ENOTDIR));
    return -1;
  }
  if (pc && pcDir.empty()) {
    error = "no PC files (the launcher's PC folder, or --pc)";
    return -1;
  }
  const std::unique_ptr<AssetSource> src = exportSource(pc, arcadeDir, pcDir, error);
  if (!src) return -1;
  const std::vector<std::uint32_t> ids = exportIds();
  ExportIndex index;
  int total = 0;
  bool loaded = false;
  for (int i = 0; i < (pc ? 7 : 4); ++i) {
    // The models are requested before the load of the same stage, so that loadStage can take the
    // request into account.
    src->requestModels(i, ids);
    std::string loadError;
    const std::unique_ptr<StageData> stage = src->loadStage(i, loadError);
    const int shown = pc ? i : i + 1;
    const char* what = pc ? "PC stage" : "arcade chapter";
    if (!stage) {
      std::fprintf(stderr, "export: %s %d: %s\n", what, shown, loadError.c_str());
      continue;
    }
    loaded = true;
    // Null for arcade leaves the blood flags exactly as listStageTextures set them.
    const std::set<int> blood = pc ? pcBloodPageSet(*stage, pcDir) : std::set<int>{};
    total += exportStageTextures(*stage, dir, index, pc ? &blood : nullptr);
    std::fprintf(stderr, "export: %s %d: %d files so far\n", what, shown, total);
  }
  if (!loaded) {
    error = "no stage could be loaded";
    return -1;
  }
  const std::string indexPath = dir + "/index.tsv";
  if (!writeExportIndex(index, indexPath, word)) {
    error = "cannot write " + indexPath;
    return -1;
  }
  return total;
}

}  // namespace vesk
