// Whole files: every whole-file read of the program, and the one way a file
// that matters is written (whole or not at all).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

enum class ReadResult { Ok, CannotOpen, CannotRead };
// The whole file as raw bytes. Only a regular file is read: a folder, a
// FIFO or a device in its place, an I/O error or a file too large for memory
// is CannotRead, never an exception nor a wait; so is a file of more than
// limit bytes, refused before a byte is read. On CannotRead out may have
// been resized.
ReadResult readWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                         std::uint64_t limit = UINT64_MAX);
ReadResult readWholeFile(const std::string& path, std::string& out, std::uint64_t limit = UINT64_MAX);

// Reads the whole file as raw bytes into out. On failure error is
// "can't open <path>", "can't read <path>" or, for a folder, FIFO or device,
// "can't read <path>: is not a regular file", and false comes back; on
// success error is left as it was.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error);

// Opens a regular file for a read piece by piece (a file too large to read
// whole, such as a disc image), without waiting: null for a folder, a FIFO
// or a device in its place, as for a file that cannot be opened.
std::FILE* openRegularFile(const std::string& path);

// True when anything (a file, a folder, any other entry) is at the path.
bool fileExists(const std::string& path);

enum class Flush {
  Rename,   // a kill leaves the old file or the new one
  Durable,  // so does a power cut: the data and the folder reach the disk
};

// Replaces the file at path whole: the bytes go to path + ".new" (a file
// or link of that name left by an interrupted save is removed and the file
// created afresh, so no write goes through a link), which is renamed
// over path once all of it is written. Durable flushes the new file and then
// the folder before the rename, and the folder again after it. On failure false comes
// back with the system's text for the error, the file at path is as it was
// and path + ".new" is gone.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& error,
                 Flush flush = Flush::Rename);

// Replaces the file at path like replaceFile, for a file written piece by
// piece (too large to hold whole): fill gets the writer of each next piece,
// which answers false once a write failed, and answers false to give up.
// On failure false comes back and the file at path is as it was; error is
// the system's text when a write, the flush or the rename failed, and is
// left as it was when fill gave up by itself.
using FileSink = std::function<bool(std::string_view bytes)>;
bool replaceFileWith(const std::string& path, const std::function<bool(const FileSink& write)>& fill,
                     std::string& error, Flush flush = Flush::Rename);

// Replaces the file at path like replaceFile, for a secret only this user may
// read: path + ".new" is removed first and created afresh (never through a
// link) with mode 0600.
bool replacePrivateFile(const std::string& path, std::string_view bytes, std::string& error);

// Whether a name taken from a data file names one entry of the folder it is
// joined to: not empty, no "/", "\" or NUL, and neither "." nor "..".
bool isPlainFileName(std::string_view name);

// Takes a name no file has yet: path itself, else path with "_2", "_3", ...
// before its extension, created empty and exclusively (O_EXCL), so that two
// writers never get the same name. A write then replaces the empty file.
// Empty when no name could be created (the folder is missing or unwritable,
// or 999 names are taken).
std::string claimFreeName(const std::string& path);

}  // namespace vesk
