// Newer releases: the record of a release, the process-wide store of the
// newer one that the background check found, the check itself, and the
// download of a release's archive with its checksum list. On this platform
// the game does not update itself: https fetches, the archive's digest and
// the hand-over to an updater refuse, and the setup window sends the player
// to the download page instead.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vesk::util {

// A published release.
struct UpdateInfo {
  std::string tag;      // its version text, "v1.4.1"
  std::string notes;    // its description (Markdown)
  std::string zipUrl;   // the Windows archive ("...-win64.zip"); may be empty
  std::string zipName;  // that archive's file name; may be empty
  std::string sumsUrl;  // its "SHA256SUMS.txt"; may be empty
};

// Starts the once-per-process background check against the release service
// (or, with VESK_UPDATE_URL set, against the local file it names) and returns
// at once; later calls do nothing. `version` is the program's own version.
void updateCheckStart(const char* version);

// major * 1000000 + minor * 1000 + patch of "v1.4.1", "2", "1.2"...; -1 when
// the text holds no version number or a part of more than nine digits.
std::int64_t versionNumber(const std::string& text);

// True once the check found a newer release; `version` then receives its tag.
// False leaves the argument as it was. One atomic load while none is known.
bool updateAvailable(std::string& version);
// The same, handing over the whole record.
bool updateInfo(UpdateInfo& info);

// Hands a checked archive to an updater that replaces the running copy and
// restarts it with `restartArgs`. There is no updater here: false with
// "Windows only".
bool handOverUpdate(const std::string& packageDir, const std::string& archive,
                    const std::string& restartArgs, std::string& error);

// The SHA-256 digest of a file as 64 small hex digits; empty when there is
// none (always, on this platform).
std::string sha256File(const std::string& path);

// One download of a release's archive and checksum list, on a thread of its
// own. Its state, progress and byte counts are read every frame without a
// lock; the two texts only under `mutex`. Destroying it waits for the thread.
class UpdateDownload {
 public:
  UpdateDownload() = default;
  ~UpdateDownload();
  UpdateDownload(const UpdateDownload&) = delete;
  UpdateDownload& operator=(const UpdateDownload&) = delete;

  // Ignored while a download runs; otherwise joins a finished one and starts
  // the download of `info` into `folder`.
  void start(const UpdateInfo& info, const std::string& folder);
  // The status message, copied under the lock.
  std::string message();

  std::thread thread;
  std::atomic<std::int32_t> state{0};  // 0 idle, 1 running, 2 done, 3 failed
  std::atomic<float> progress{0.0f};   // received / total; 1 when done
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::uint64_t> total{0};  // 0 while unknown
  std::mutex mutex;
  std::string statusText;   // under mutex
  std::string archivePath;  // under mutex: the kept archive after success

 private:
  void run(UpdateInfo info, std::string folder);
  void fail(const std::string& message);
};

namespace detail {
// The string value of the first key `key` at or after `from` in a JSON text,
// escapes decoded; empty when there is none or it is not a string. A scan, not
// a parser: keys of nested objects count, and a value equal to the key is
// found like a key. `keyPos` receives where the quoted key was found.
std::string jsonField(const std::string& text, const std::string& key, std::size_t from = 0,
                      std::size_t* keyPos = nullptr);
// Fetches an address into a file: https is refused here ("Windows only");
// with VESK_UPDATE_URL set a local path or file:/// address is copied. Empty
// on success, else one line saying what failed.
std::string fetchTo(const std::string& address, const std::string& destination,
                    const std::function<void(std::uint64_t, std::uint64_t)>& progress);
// The expected sum of `name` in a SHA256SUMS.txt text, in small letters;
// empty when no line names it.
std::string expectedSum(const std::string& sums, const std::string& name);
}  // namespace detail

}  // namespace vesk::util
