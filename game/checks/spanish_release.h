// The 2003 Spanish release and the European CD's texture file, known by
// their content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/checks/pc_tables.h"

namespace vesk::game {

// The bytes are the Spanish release's file of that table path (case matters).
bool isSpanishFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                   const PcTables& tables = pcTables());
// The copy (folder or zip) holds the Spanish release's SOUND/O_VOC02.RBH.
// Answers are remembered per probe file, its size and modification time.
bool isSpanishRelease(const std::string& path, const PcTables& tables = pcTables());
// The folder or zip that supplies the Spanish voices, or "".
std::string spanishVoiceDir(const std::string& pcDir, const std::string& spanishPc, const std::string& packageDir,
                            const PcTables& tables = pcTables());
// voice: 0 Auto (Spanish with the language "es"), 1 Spanish, other values English.
bool spanishVoiceOn(int voice, const std::string& lang);
// With the language "es", the Spanish copy's BIGGER.VMC, else "".
std::string spanishTextureVmc(const std::string& lang, const std::string& pcDir, const std::string& spanishPc,
                              const std::string& packageDir, const PcTables& tables = pcTables());

// The European CD's BIGGER.VMC: the US file with 5 bits set.
bool isEuBigger(const std::string& name, const std::vector<std::uint8_t>& bytes);
// Sets the 5 bits back when isEuBigger; returns what it returned.
bool fixEuBigger(const std::string& name, std::vector<std::uint8_t>& bytes);

}  // namespace vesk::game
