#include "tests/support/pe_program.h"

#include "tests/support/run_tool.h"

namespace vesk::test {

bool linkResourceProgram(const TempDir& dir, const std::string& name, const std::string& resources) {
  const std::string rc = dir.write(name + ".rc", resources), res = dir.file(name + ".res.o"),
                    code = dir.write(name + ".s", ".text\n.globl _start\n_start: ret\n"), object = dir.file(name + ".o");
  // windres runs the script through a preprocessor; the script needs none.
  return runTool({"i686-w64-mingw32-windres", "--preprocessor=cat", "-O", "coff", rc, "-o", res}) == 0 &&
         runTool({"i686-w64-mingw32-as", "-o", object, code}) == 0 &&
         runTool({"i686-w64-mingw32-ld", "-e", "_start", "-o", dir.file(name), object, res}) == 0;
}

}  // namespace vesk::test
