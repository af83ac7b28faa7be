/*
 * Turns cue rows into assembler source, then assembles and links it into a 32-bit PE file. Each
 * row becomes three 32-bit words: kind, address of its name or 0, and value.
 */
#include "tests/support/cue_program.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/run_tool.h"

namespace vesk::test {

std::string cueProgram(const TempDir& dir, const std::vector<CueRow>& rows, std::uint32_t address) {
  std::string s = "\t.text\n\t.globl _start\n_start:\tret\n\t.section .cues,\"aw\"\n";
  // Labels carry the row's index, so row 4 points at name4. Both loops test for an empty name
  // alike, otherwise a label would be left undefined.
  for (size_t i = 0; i < rows.size(); ++i)
    s += "\t.long " + std::to_string(rows[i].kind) + ", " +
         (rows[i].name.empty() ? std::string("0") : "name" + std::to_string(i)) + ", " +
         std::to_string(rows[i].value) + "\n";
  s += "\t.section .names,\"aw\"\n";
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].name.empty())
      s += "name" + std::to_string(i) + ":\t.asciz \"" + rows[i].name + "\"\n";
  dir.write("qarne.s", s);
  char at[32];
  // Pins the section's absolute address; the default gives .cues=0x5CBDA8.
  std::snprintf(at, sizeof at, ".cues=0x%X", address);
  const std::string exe = dir.file("QARNE.EXE");
  EXPECT_EQ(runTool({"as", "--32", "-o", dir.file("qarne.o"), dir.file("qarne.s")}), 0);
  EXPECT_EQ(runTool({"ld", "-m", "i386pe", "--disable-reloc-section", "--image-base", "0x400000",
                     "--section-start", at, "--section-start", ".names=0x600000", "-e", "_start",
                     "-o", exe, dir.file("qarne.o")}),
            0);
  return exe;
}

std::vector<CueRow> cueRows(const std::vector<std::pair<int, CueRow>>& special) {
  std::vector<CueRow> rows(269);
  for (int i = 0; i < 269; ++i) rows[static_cast<size_t>(i)] = {1, i, ""};
  // Positions must lie in 0 to 268; for a repeated one the last row wins.
  for (const auto& [at, row] : special) rows[static_cast<size_t>(at)] = row;
  return rows;
}

}  // namespace vesk::test
