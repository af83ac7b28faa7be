/*
 * Hands score text to the shared file helpers and reduces their outcomes to true or false,
 * dropping error details.
 */
#include "game/modes/score_file.h"

#include "util/file_io.h"

namespace vesk::game {

bool writeScoreFile(const std::string& path, std::string_view text) {
  std::string error;
  return replaceFile(path, text, error, Flush::Durable);
}

bool readScoreFile(const std::string& path, std::string& text) {
  return readWholeFile(path, text, kMostScoreFileBytes) == ReadResult::Ok;
}

}  // namespace vesk::game
