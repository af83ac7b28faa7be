// The download of a release's Windows archive and its checksum list, checked
// by SHA-256 before the archive is kept under its own name.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "util/ascii.h"
#include "util/update.h"

namespace vesk::util {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPiece = 65536;

bool testMode() {
  const char* url = std::getenv("VESK_UPDATE_URL");
  return url && *url;
}

}  // namespace

namespace detail {

std::string fetchTo(const std::string& address, const std::string& destination,
                    const std::function<void(std::uint64_t, std::uint64_t)>& progress) {
  // Opened before the address is looked at, so even a refused fetch leaves an empty file behind;
  // run removes its partial archive on failure.
  std::ofstream out(destination, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + destination;
  // No https client here: the platform leaves updating to the player.
  if (address.starts_with("https://")) return "Windows only";
  if (!testMode()) return "not an https address";
  const std::string source = address.starts_with("file:///") ? address.substr(8) : address;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(source, ec);
  // 0 stands for an unknown size and keeps run's progress at 0; the copy itself does not depend on
  // it.
  const std::uint64_t expected = ec ? 0 : static_cast<std::uint64_t>(size);
  std::ifstream in(source, std::ios::binary);
  if (!in) return "cannot read " + source;
  std::string piece(kPiece, '\0');
  std::uint64_t copied = 0;
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    // The last read usually comes up short and fails the stream, yet gcount still holds bytes to
    // write; testing only the stream would lose them.
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    out.write(piece.data(), got);
    copied += static_cast<std::uint64_t>(got);
    if (progress) progress(copied, expected);
  }
  // Closing flushes the rest, so the stream is tested after it: a write error at the very end is
  // still reported.
  out.close();
  if (!out) return "cannot write " + destination + " (disk full?)";
  return "";
}

std::string expectedSum(const std::string& sums, const std::string& name) {
  std::string found;
  std::size_t start = 0;
  while (start < sums.size()) {
    std::size_t end = sums.find('\n', start);
    if (end == std::string::npos) end = sums.size();
    std::string line = sums.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A usable line has its first space at index 64, right after the 64 characters of the sum; the
    // spaces or '*' before the name are skipped below.
    if (line.size() < 65 || line.find(' ') != 64) continue;
    std::size_t n = 64;
    while (n < line.size() && (line[n] == ' ' || line[n] == '*')) ++n;
    if (n >= line.size()) continue;
    // The whole rest of the line must equal the name. The scan goes on after a match, so the last
    // line naming the file wins.
    if (line.compare(n, std::string::npos, name) == 0) found = asciiLower(line.substr(0, 64));
  }
  return found;
}

}  // namespace detail

std::string sha256File(const std::string&) { return ""; }

UpdateDownload::~UpdateDownload() {
  // The thread works on this object's members, and destroying a joinable std::thread would end the
  // program.
  if (thread.joinable()) thread.join();
}

void UpdateDownload::start(const UpdateInfo& info, const std::string& folder) {
  if (state == 1) return;
  // A finished thread stays joinable until joined, and assigning over it would end the program.
  if (thread.joinable()) thread.join();
  // Set before the thread exists, so that a final state written by run cannot be overwritten from
  // here.
  state = 1;
  progress = 0.0f;
  total = 0;
  received = 0;
  thread = std::thread(&UpdateDownload::run, this, info, folder);
}

std::string UpdateDownload::message() {
  std::lock_guard<std::mutex> lock(mutex);
  return statusText;
}

void UpdateDownload::fail(const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    statusText = text;
  }
  // Set last, so whoever sees 3 finds the matching message in place.
  state = 3;
}

void UpdateDownload::run(UpdateInfo info, std::string folder) {
  if (info.zipUrl.empty() || info.sumsUrl.empty()) {
    fail("This release has no Windows zip or no SHA256SUMS.txt: update by hand from the download page.");
    return;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);  // a failure shows at the fetch
  const std::string archive = (fs::path(folder) / info.zipName).string();
  const std::string list = (fs::path(folder) / "SHA256SUMS.txt").string();
  // The bytes gather under a name of their own; the archive's final name is given only to a file
  // whose sum matched.
  const std::string part = archive + ".part";
  {
    std::lock_guard<std::mutex> lock(mutex);
    statusText = "Downloading " + info.zipName + " ...";
  }
  const std::string fetched = detail::fetchTo(info.zipUrl, part, [this](std::uint64_t got, std::uint64_t size) {
    received = got;
    total = size;
    progress = size == 0 ? 0.0f : static_cast<float>(static_cast<double>(got) / static_cast<double>(size));
  });
  if (!fetched.empty()) {
    fs::remove(part, ec);
    fail("The download failed: " + fetched + ".");
    return;
  }
  // Without a progress callback the counts keep the archive's figures while the list is fetched.
  const std::string sumsFetched = detail::fetchTo(info.sumsUrl, list, {});
  if (!sumsFetched.empty()) {
    fs::remove(part, ec);
    fail("SHA256SUMS.txt could not be downloaded: " + sumsFetched + ".");
    return;
  }
  std::string sums;
  {
    std::ifstream in(list, std::ios::binary);
    sums.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string expected = detail::expectedSum(sums, info.zipName);
  {
    std::lock_guard<std::mutex> lock(mutex);
    statusText = "Checking the download (SHA-256) ...";
  }
  const std::string actual = sha256File(part);
  // Both must be there: a missing list line and a missing digest are both empty and would
  // otherwise count as equal.
  if (!expected.empty() && !actual.empty() && expected == actual) {
    fs::remove(archive, ec);
    std::error_code renamed;
    fs::rename(part, archive, renamed);
    if (renamed) {
      fail("Cannot keep the download: " + renamed.message());
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      archivePath = archive;
      statusText = "Downloaded and checked.";
    }
    progress = 1.0f;
    // Comes after the path and the text, so a reader that sees 2 finds both filled in.
    state = 2;
    return;
  }
  fs::remove(part, ec);
  if (!expected.empty())
    fail("The download does not match its SHA-256 sum (damaged or changed on the way): it was deleted, nothing was installed.");
  else
    fail("SHA256SUMS.txt has no line for " + info.zipName + ": the download was not installed.");
}

}  // namespace vesk::util
