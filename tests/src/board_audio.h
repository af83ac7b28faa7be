// An audio object whose sound board is a record: the starts (which succeed
// unless told otherwise) and stops it is asked for, and the sound commands
// that reach it. Its routing, mixer and music are the real ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/audio.h"

namespace vesk::test {

struct BoardAudio : game::Audio {
  std::vector<std::string> calls;  // "start board", "stop board"
  std::vector<std::uint32_t> codes;
  bool boardWorks = true;
  std::size_t programSize = 0;  // of the last start

  bool startBoard(const std::vector<std::uint8_t>& program, const std::vector<std::uint8_t>&,
                  std::string& err) override {
    calls.push_back("start board");
    programSize = program.size();
    if (!boardWorks) err = "the board does not start";
    boardOn = boardWorks;
    return boardWorks;
  }
  void stopBoard() override {
    calls.push_back("stop board");
    game::Audio::stopBoard();
  }
  void boardSend(std::uint32_t code) override { codes.push_back(code); }
};

}  // namespace vesk::test
