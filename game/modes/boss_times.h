// Boss Mode's best times: ten a table, shortest first, for each of the five
// choices (2 Chariot, 3 Hangedman, 4 Hermit, 5 Magician, 6 all four bosses),
// kept in the text file bosstimes.cfg of the settings folder.
#pragma once

#include <array>
#include <string>

namespace vesk::game {

struct BossTimes {
  static constexpr int kFirstId = 2, kLastId = 6, kTables = 5, kRows = 10;
  // The longest name kept, in bytes.
  static constexpr std::size_t kNameBytes = 15;

  struct Row {
    std::string name;
    int ms = 0;
  };
  // Table id - kFirstId.
  std::array<std::array<Row, kRows>, kTables> tables;

  // The default tables.
  BossTimes();

  // Reads the file over fresh default tables: a line "<id> <name> <ms>" a
  // row (an underscore in the name a space, "_" alone an empty name), the
  // rows of an id in file order, the rows the file has not given left at
  // their defaults. Lines that do not read, with an id outside 2-6 or past
  // an id's tenth row are left out; the times are clamped to 0 - 60
  // minutes. False, the tables unchanged, when the file cannot be read.
  bool load(const std::string& path);
  // Writes the 50 rows in the form `load` reads, ids 2 to 6 and each id's
  // rows in order, replacing the file whole (writeScoreFile). False when
  // any step fails; the old file then stays.
  bool save(const std::string& path) const;
  // Whether the time is shorter than one of the table's rows; false for an
  // id outside 2-6.
  bool isHigh(int id, int ms) const;
  // Puts the time in its place below the rows as fast or faster, the last
  // row dropping out, under the name without tabs, line ends, underscores
  // or trailing spaces, cut to kNameBytes on a whole character. The row's
  // index, or -1 when it earns no place or the id is outside 2-6.
  int insert(int id, const std::string& name, int ms);
};

}  // namespace vesk::game
