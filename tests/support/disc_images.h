#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

// Builders of CD images for the disc readers' tests: ISO 9660 images made
// by genisoimage, their raw 2352-byte-sector copies and hand edits of their
// directory records.
namespace vesk::test::disc {

// genisoimage over dir/folder with the given options; the image's path in dir.
std::string makeIso(const TempDir& dir, const std::string& folder, const std::string& name,
                    const std::vector<std::string>& options);

// The 2048-byte sectors of an ISO image as raw sectors: sync pattern (or
// twelve zero bytes without it), header with the mode byte, for mode 2 the
// subheader, the user data, and zeros where the error codes go.
std::string rawImage(const std::string& iso, int mode, bool sync);

// Audio frames as raw CD sectors: 2352 bytes each, little-endian 16-bit
// stereo samples.
std::string pcmBytes(const std::vector<short>& samples);

// Replaces the first directory record name `from` with `to` (same length).
bool renameRecord(std::string& iso, const std::string& from, const std::string& to);

// Makes the file record named `name` a folder record whose extent is the
// root directory's.
bool pointRecordAtRoot(std::string& iso, const std::string& name);

}  // namespace vesk::test::disc
