// The release store, its readers and the background update check.
#include "util/update.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vesk::util {
namespace {

// The release service's query for the game's latest release.
constexpr const char* kReleaseQuery = "https://api.github.com/repos/vesk-game/vesk/releases/latest";
// The answer is read up to this much.
constexpr std::size_t kAnswerCap = 2097152;

// The newer release. Never destroyed: the detached check may still write it
// while the program ends.
struct Store {
  std::mutex mutex;
  UpdateInfo info;
  // Goes from false to true at most once and never back, so a reader that sees true finds a filled
  // record.
  std::atomic<bool> newer{false};
};
Store& store() {
  static Store* s = new Store;
  return *s;
}

std::atomic<bool> gStarted{false};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of the digits at i, moving i past them; -1 for more than nine
// digits, which no release part has and which would overflow the sum of the
// parts.
std::int64_t digitsAt(const std::string& text, std::size_t& i) {
  std::int64_t n = 0;
  int digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    // Tested before the multiplication, so n stays at or below 999999999; on -1 the index is left
    // at the tenth digit.
    if (++digits > 9) return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

// A '.' followed by a digit at i.
bool partFollows(const std::string& text, std::size_t i) {
  // The digit is required so that a trailing dot, as in "1.2.", ends the number instead of opening
  // an empty part.
  return i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1]);
}

// Writes a code point of up to 0xFFFF, the most that four hex digits give, in one to three bytes.
// 0xE9 takes the middle branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void appendUtf8(std::string& out, unsigned long v) {
  if (v < 0x80) {
    out += static_cast<char>(v);
  } else if (v < 0x800) {
    out += static_cast<char>(static_cast<unsigned char>(0xC0 | (v >> 6)));
    out += static_cast<char>(static_cast<unsigned char>(0x80 | (v & 0x3F)));
  } else {
    out += static_cast<char>(static_cast<unsigned char>(0xE0 | (v >> 12)));
    out += static_cast<char>(static_cast<unsigned char>(0x80 | ((v >> 6) & 0x3F)));
    out += static_cast<char>(static_cast<unsigned char>(0x80 | (v & 0x3F)));
  }
}

// The release information: the test file named by VESK_UPDATE_URL, else the
// answer of curl with a fixed command (nothing from outside reaches it).
std::string releaseText() {
  std::string text;
  // Set but empty counts as unset. A file that cannot be opened gives an empty text, which check
  // takes as no release.
  if (const char* file = std::getenv("VESK_UPDATE_URL"); file && *file) {
    std::ifstream in(file, std::ios::binary);
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
  }
  std::string command = "curl -fsSL --max-time 20 -H 'Accept: application/vnd.github+json' ";
  command += kReleaseQuery;
  command += " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return text;
  char piece[4096];
  for (;;) {
    const std::size_t n = std::fread(piece, 1, sizeof piece, pipe);
    if (n == 0 || text.size() >= kAnswerCap) break;
    text.append(piece, n);
  }
  // pclose waits for curl and gives its status; -f makes an HTTP error a failure too, so a partial
  // or refused answer is dropped whole.
  if (::pclose(pipe) != 0) text.clear();
  return text;
}

void check(const std::string& version) {
  const std::string text = releaseText();
  UpdateInfo info;
  info.tag = detail::jsonField(text, "tag_name");
  if (info.tag.empty()) return;
  info.notes = detail::jsonField(text, "body");
  if (const std::size_t assets = text.find("\"assets\""); assets != std::string::npos) {
    std::size_t position = assets + 1, keyPos = 0;
    for (;;) {
      const std::string url = detail::jsonField(text, "browser_download_url", position, &keyPos);
      if (url.empty()) break;
      // The name is cut after the last slash of either kind, so it has none left when the download
      // joins it to a folder.
      const std::size_t slash = url.find_last_of("/\\");
      const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
      // The suffix is 10 characters long, so a longer name must have something in front of it. A
      // later match replaces an earlier one.
      if (name.size() > 10 && name.ends_with("-win64.zip")) {
        info.zipUrl = url;
        info.zipName = name;
      } else if (name == "SHA256SUMS.txt") {
        info.sumsUrl = url;
      }
      // Restarting one character past the key just found moves the scan on; the first round
      // without a string value ends it.
      position = keyPos + 1;
    }
  }
  const std::int64_t latest = versionNumber(info.tag), current = versionNumber(version);
  std::printf("update check: latest %s (this %s), zip %s, sums %s\n", info.tag.c_str(),
              version.c_str(), info.zipName.empty() ? "-" : info.zipName.c_str(),
              info.sumsUrl.empty() ? "-" : "yes");
  std::fflush(stdout);
  // Both versions must be readable: one that gives -1 or 0 never brings an offer. With v1.4.1
  // running, v1.5 compares as 1005000 against 1004001 and is stored.
  if (current > 0 && latest > 0 && latest > current) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.info = info;
    s.newer = true;
  }
}

}  // namespace

namespace detail {

std::string jsonField(const std::string& text, const std::string& key, std::size_t from,
                      std::size_t* keyPos) {
  std::string needle = "\"";
  needle += key;
  needle += '"';
  if (from > text.size()) return "";
  const std::size_t at = text.find(needle, from);
  if (at == std::string::npos) return "";
  std::size_t i = text.find(':', at);
  if (i == std::string::npos) return "";
  ++i;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
    ++i;
  // null, a number or an object counts as no value, and keyPos is then left untouched.
  if (i >= text.size() || text[i] != '"') return "";
  if (keyPos) *keyPos = at;
  std::string out;
  for (++i; i < text.size() && text[i] != '"'; ++i) {
    const char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 >= text.size()) {
      out += '\\';
      break;
    }
    const char e = text[++i];
    if (e == 'n') {
      out += '\n';
    } else if (e == 't') {
      out += '\t';
    } else if (e == 'r') {
      // dropped
    } else if (e == 'u' && text.size() - (i + 1) >= 4) {
      const std::string hex = text.substr(i + 1, 4);
      appendUtf8(out, std::strtoul(hex.c_str(), nullptr, 16));
      i += 4;
    } else {
      // An escaped quote, backslash or slash stands for itself; a quote taken here does not end
      // the string.
      out += e;
    }
  }
  return out;
}

}  // namespace detail

void updateCheckStart(const char* version) {
  // exchange sets and tests in one step, so of several callers at once just one starts the thread.
  if (gStarted.exchange(true)) return;
  // The text is copied before the thread starts, so the caller's pointer need not outlive this
  // call. Null becomes an empty version, for which no update is offered.
  std::thread(check, std::string(version ? version : "")).detach();
}

// Text after the last readable part is ignored: "v1.4.1-rc2" gives 1004001 like "v1.4.1", and
// "2.x" gives 2000000.
std::int64_t versionNumber(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == 'v' || text[i] == 'V')) ++i;
  if (i >= text.size() || !isDigit(text[i])) return -1;
  const std::int64_t major = digitsAt(text, i);
  if (major < 0) return -1;
  if (!partFollows(text, i)) return major * 1000000;
  ++i;
  const std::int64_t minor = digitsAt(text, i);
  if (minor < 0) return -1;
  if (!partFollows(text, i)) return major * 1000000 + minor * 1000;
  ++i;
  const std::int64_t patch = digitsAt(text, i);
  return patch < 0 ? -1 : major * 1000000 + minor * 1000 + patch;
}

bool updateAvailable(std::string& version) {
  Store& s = store();
  if (!s.newer) return false;
  std::lock_guard<std::mutex> lock(s.mutex);
  version = s.info.tag;
  return true;
}

bool updateInfo(UpdateInfo& info) {
  Store& s = store();
  if (!s.newer) return false;
  std::lock_guard<std::mutex> lock(s.mutex);
  info = s.info;
  return true;
}

bool handOverUpdate(const std::string&, const std::string&, const std::string&,
                    std::string& error) {
  error = "Windows only";
  return false;
}

}  // namespace vesk::util
