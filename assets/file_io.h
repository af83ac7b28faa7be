// Whole-file reading and existence, the way every data reader uses them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// Reads the whole file as raw bytes into out. On failure error is
// "can't open <path>" or "can't read <path>" and false comes back; on
// success error is left as it was.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error);

enum class ReadResult { Ok, CannotOpen, CannotRead };
// The whole file as raw bytes; a folder cannot be read. On CannotRead out
// may have been resized.
ReadResult readWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

// True when anything (a file, a folder, any other entry) is at the path.
bool fileExists(const std::string& path);

}  // namespace vesk
