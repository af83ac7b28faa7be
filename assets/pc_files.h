// Where the PC edition's files really lie: the file map that the PC files
// check fills for files it found outside their usual place.
#pragma once

#include <map>
#include <string>

namespace vesk {

// Makes map the file map; keys are folded (a later key folding to an
// earlier one wins). Safe against readers on other threads.
void setPcFileMap(std::map<std::string, std::string> map);
// The real path recorded for a PC file name (any case, either slash), or "".
std::string pcFileMapped(const std::string& name);
// pcFileMapped(name) when there is one, else root + "/" + name.
std::string pcPath(const std::string& root, const std::string& name);

}  // namespace vesk
