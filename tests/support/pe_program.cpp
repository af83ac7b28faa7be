/*
 * Runs mingw's tools and ImageMagick as outside programs and puts an icon file together from the
 * pictures they convert. Both public functions return false at the first step that fails, and
 * their intermediate files lie beside the result.
 */
#include "tests/support/pe_program.h"

#include <cstdint>
#include <fstream>

#include "tests/support/run_tool.h"

namespace vesk::test {

// The lone ret gives the linker the entry point named by -e.
bool linkResourceProgram(const TempDir& dir, const std::string& name, const std::string& resources) {
  const std::string rc = dir.write(name + ".rc", resources), res = dir.file(name + ".res.o"),
                    code = dir.write(name + ".s", ".text\n.globl _start\n_start: ret\n"), object = dir.file(name + ".o");
  // windres runs the script through a preprocessor; the script needs none.
  return runTool({"i686-w64-mingw32-windres", "--preprocessor=cat", "-O", "coff", rc, "-o", res}) == 0 &&
         runTool({"i686-w64-mingw32-as", "-o", object, code}) == 0 &&
         runTool({"i686-w64-mingw32-ld", "-e", "_start", "-o", dir.file(name), object, res}) == 0;
}

namespace {

// The length is not checked here: callers make sure that at + 1 lies inside b.
unsigned word(const std::string& b, std::size_t at) {
  return unsigned(std::uint8_t(b[at])) | unsigned(std::uint8_t(b[at + 1])) << 8;
}
unsigned dword(const std::string& b, std::size_t at) { return word(b, at) | word(b, at + 2) << 16; }
void putWord(std::string& b, unsigned v) {
  b += char(v & 0xFF);
  b += char(v >> 8 & 0xFF);
}
void putDword(std::string& b, unsigned v) {
  putWord(b, v & 0xFFFF);
  putWord(b, v >> 16);
}

}  // namespace

bool writeIconGroup(const std::vector<std::string>& pngs, const std::string& ico) {
  // Each picture's directory entry (its first 8 bytes) and its image data.
  std::vector<std::pair<std::string, std::string>> images;
  for (const std::string& png : pngs) {
    const std::string one = ico + ".one.ico";
    if (runTool({"convert", png, one}) != 0) return false;
    const std::string single = readAll(one);
    std::filesystem::remove(one);
    // 22 bytes are the 6-byte header and one 16-byte entry.
    if (single.size() < 22 || word(single, 4) != 1) return false;
    const unsigned size = dword(single, 14), offset = dword(single, 18);
    // Added in 64 bits, since a 32-bit sum could wrap and pass the test.
    if (offset + std::uint64_t(size) > single.size()) return false;
    const bool large = single[6] == 0;  // 0 stands for 256 and more
    // The entry's size and offset fields are left out here and written anew below, as both can
    // change.
    images.emplace_back(single.substr(6, 8), large ? readAll(png) : single.substr(offset, size));
    if (images.back().second.empty()) return false;
  }
  std::string out;
  putWord(out, 0);
  putWord(out, 1);
  putWord(out, unsigned(images.size()));
  // Image data follows the directory, at 38 for two pictures.
  std::size_t offset = 6 + 16 * images.size();
  for (const auto& [entry, data] : images) {
    out += entry;
    putDword(out, unsigned(data.size()));
    putDword(out, unsigned(offset));
    offset += data.size();
  }
  for (const auto& image : images) out += image.second;
  std::ofstream file(ico, std::ios::binary);
  file << out;
  // Also false when the file could not be opened.
  return bool(file.flush());
}

}  // namespace vesk::test
