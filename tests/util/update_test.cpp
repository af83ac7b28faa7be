/*
 * Exercises the update code from reading a version number and a JSON answer to checking for a
 * release and downloading it. A check runs once per process, so each one gets a child process
 * whose standard output goes to a file, and the tests read the report from there. Downloads run
 * inside the test process on a thread of the UpdateDownload object, with VESK_UPDATE_URL set so
 * that local files can stand for addresses. This platform computes no SHA-256 sum, so every
 * download here ends in state 3, a failure, and the tests tell the cases apart by message and by
 * the files left behind.
 */
#include "util/update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk::util {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvValue;
using test::TempDir;

TEST(UpdateCheck, VersionNumber) {
  // The number is major * 1000000 + minor * 1000 + patch, so v1.4.1 gives 1004001. Missing or
  // unreadable later parts count as 0 and a fourth part is ignored, but a text without a leading
  // number gives -1. Parts are not limited to 999: 1.1000.0 comes out equal to 2.0.0. The
  // nine-digit limit counts digits, not value, which is why v0000000001.0 is refused too.
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"v1.4.1", 1004001}, {"V2", 2000000},      {"1.2", 1002000},        {"1.", 1000000},
      {"1.x.3", 1000000},  {"1.4.1-beta", 1004001}, {"1.4.1.9", 1004001}, {"1.1000.0", 2000000},
      {"v0.0.0", 0},       {"", -1},             {"v", -1},               {"vv1", -1},
      {" 1.0", -1},        {"x1", -1},           {"v1.10.0", 1010000},    {"1.2.", 1002000},
      // A part of more than nine digits makes the tag unreadable: it would
      // overflow the number (UB) rather than name a release.
      {"v999999999.999999999.999999999", 1001000998998999}, {"v1234567890", -1},
      {"v1.9223372036854775807.0", -1}, {"v1.0.99999999999999999999", -1}, {"v0000000001.0", -1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(versionNumber(text), expected) << text;
  // Compared as text, v1.9.9 would win; as numbers it is 1010000 against 1009009.
  EXPECT_GT(versionNumber("v1.10.0"), versionNumber("v1.9.9"));
}

TEST(UpdateCheck, JsonFieldReadsOneStringValue) {
  using detail::jsonField;
  struct Case {
    std::string text, key, expected;
  };
  const std::vector<Case> cases = {
      {R"({"tag_name": "v1.5.0"})", "tag_name", "v1.5.0"},
      {"{\"tag_name\" :\n\t\r \"v2\"}", "tag_name", "v2"},
      {R"({"n": 5, "tag_name": "x"})", "n", ""},
      {R"({"tag_name": null})", "tag_name", ""},
      {R"({"tag_name": "v1)", "tag_name", "v1"},  // runs to the end
      {R"({"body": "a\nb\tc\rd\"e\\f\/g\bh\fi"})", "body", "a\nb\tcd\"e\\f/gbhfi"},
      {R"({"body": "\u00e9\u20ac\u0041"})", "body", "\xC3\xA9\xE2\x82\xAC" "A"},
      {R"({"body": "\ud83d"})", "body", "\xED\xA0\xBD"},  // a lone surrogate half
      {R"({"body": "\u12"})", "body", "\x12"},            // four characters: 1, 2, quote, brace
      {R"({"body": "\u12)", "body", "u12"},               // too short: the letter u
      {"{\"body\": \"end\\", "body", "end\\"},
      {R"({"a": "tag_name", "tag_name": "v9"})", "tag_name", "v9"},
      {R"({"outer": {"tag_name": "deep"}})", "tag_name", "deep"},
      {R"({"other": "x"})", "tag_name", ""},
      {"", "tag_name", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonField(c.text, c.key), c.expected) << c.text;
  const std::string text = R"({"u": "one", "u": "two"})";
  // A starting value that no match can give, so the checks below prove that the call wrote it.
  std::size_t keyPos = 99;
  EXPECT_EQ(jsonField(text, "u", 0, &keyPos), "one");
  // The position is that of the key's opening quote, here right after the brace. Searching again
  // from one past it steps over this key and reaches the next one, at 13; this is how a caller
  // walks through repeated keys.
  EXPECT_EQ(keyPos, 1u);
  EXPECT_EQ(jsonField(text, "u", keyPos + 1, &keyPos), "two");
  EXPECT_EQ(keyPos, 13u);
  // A value spelled like the key is found as the key.
  EXPECT_EQ(jsonField(R"({"a": "tag_name", "tag_name": "v9"})", "tag_name", 0, &keyPos), "v9");
  EXPECT_EQ(keyPos, 6u);
  // A start beyond the end of the text is allowed and finds nothing.
  EXPECT_EQ(jsonField(text, "u", text.size() + 5), "");
  // A value of another kind leaves the key position alone.
  keyPos = 7;
  EXPECT_EQ(jsonField(R"({"u": 1})", "u", 0, &keyPos), "");
  EXPECT_EQ(keyPos, 7u);
}

// A release answer with the assets that matter.
std::string releaseJson(const std::string& tag) {
  // Decoys come before the right entries. The note holds an escaped copy of an assets list with an
  // early zip, the first real asset is named just -win64.zip, and sha256sums.txt differs from the
  // wanted name only in case. A search that took the first loose match would pick one of them and
  // fail the test.
  return R"({"url": "x", "tag_name": ")" + tag + R"(", "body": "New:\n- faster",)"
         R"( "note": "\"assets\": [{\"browser_download_url\": \"https://e/a/early-win64.zip\"}]",)"
         R"( "assets": [)"
         R"({"name": "a", "browser_download_url": "https://e/d/-win64.zip"},)"
         R"({"browser_download_url": "https://e/d/vesk-1.10.0-win64.zip"},)"
         R"({"browser_download_url": "https://e/d/sha256sums.txt"},)"
         R"({"browser_download_url": "https://e/d/SHA256SUMS.txt"},)"
         R"({"browser_download_url": "https://e/d/vesk-1.10.0-linux.tar.gz"}]})";
}

// Runs the check in a fresh process (it runs once a process) with its
// standard output in `out`; waits until it has printed its line or `wait`
// checks have passed, then runs `body`.
int checkInChild(const std::string& out, const std::function<int()>& body) {
  return test::runInChild([&] {
    // A redirected stdout is fully buffered, so printed() sees the report only once it has been
    // flushed. The code 100 marks a failed redirect.
    if (!std::freopen(out.c_str(), "w", stdout)) return 100;
    return body();
  });
}

// Polls until the file holds a whole line (the check's report); no deadline
// is asserted, the poll only gives up eventually.
bool printed(const std::string& path) {
  // Gives up after 2000 rounds of 5 ms, about ten seconds. The file is opened anew each round and
  // may not exist yet.
  for (int i = 0; i < 2000; ++i) {
    std::ifstream in(path);
    std::string line;
    // getline also succeeds on a last line without a newline, but then it sets the end-of-file
    // flag. Asking for good() therefore refuses a half-written report.
    if (std::getline(in, line) && in.good()) return true;
    ::usleep(5000);
  }
  return false;
}

// Relies on this process never having started a check: the other tests call updateCheckStart only
// in children, so the order of the tests does not matter. Both questions must answer false and
// leave the caller's variables as they were.
TEST(UpdateCheck, NoReleaseBeforeTheCheck) {
  std::string version = "unchanged";
  UpdateInfo info;
  info.tag = "kept";
  EXPECT_FALSE(updateAvailable(version));
  EXPECT_FALSE(updateInfo(info));
  EXPECT_EQ(version, "unchanged");
  EXPECT_EQ(info.tag, "kept");
}

TEST(UpdateCheck, FindsANewerReleaseInTheTestFileOnce) {
  TempDir dir;
  const std::string json = dir.write("release.json", releaseJson("v1.10.0"));
  const std::string out = dir.file("out.txt");
  const int status = checkInChild(out, [&] {
    ::setenv("VESK_UPDATE_URL", json.c_str(), 1);
    // With VESK_UPDATE_URL naming a file, the answer is read from there and no server is asked.
    updateCheckStart("v1.9.9");
    updateCheckStart("v0.0.1");  // a second start does nothing
    if (!printed(out)) return 1;
    std::string version;
    UpdateInfo info;
    return test::failedChecks({updateAvailable(version), version == "v1.10.0", updateInfo(info),
                               info.tag == "v1.10.0", info.notes == "New:\n- faster",
                               info.zipUrl == "https://e/d/vesk-1.10.0-win64.zip",
                               info.zipName == "vesk-1.10.0-win64.zip",
                               info.sumsUrl == "https://e/d/SHA256SUMS.txt"});
  });
  EXPECT_EQ(status, test::exitedWith(0));
  // The whole output is compared, so a second report, naming v0.0.1, would show up as an extra
  // line.
  EXPECT_EQ(test::readAll(out),
            "update check: latest v1.10.0 (this v1.9.9), zip vesk-1.10.0-win64.zip, sums yes\n");
}

TEST(UpdateCheck, KeepsNothingThatIsNotNewer) {
  struct Case {
    std::string tag, own, line;
  };
  // The report is printed in each case, though no update is offered. Besides an equal and an older
  // release, this covers builds without a usable number of their own: v0.0.0 counts as 0 and dev
  // as -1, and even v9.0.0 is not offered to them.
  const std::vector<Case> cases = {
      {"v1.4.1", "v1.4.1", "update check: latest v1.4.1 (this v1.4.1), zip vesk-1.10.0-win64.zip, sums yes\n"},
      {"v9.0.0", "v0.0.0", "update check: latest v9.0.0 (this v0.0.0), zip vesk-1.10.0-win64.zip, sums yes\n"},
      {"v9.0.0", "dev", "update check: latest v9.0.0 (this dev), zip vesk-1.10.0-win64.zip, sums yes\n"},
      {"v1.0.0", "v1.4.1", "update check: latest v1.0.0 (this v1.4.1), zip vesk-1.10.0-win64.zip, sums yes\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string json = dir.write("release.json", releaseJson(c.tag));
    const std::string out = dir.file("out.txt");
    const int status = checkInChild(out, [&] {
      ::setenv("VESK_UPDATE_URL", json.c_str(), 1);
      updateCheckStart(c.own.c_str());
      if (!printed(out)) return 1;
      std::string version;
      // 2 stands for an update offered by mistake, to tell it from 1, a report that never came.
      return updateAvailable(version) ? 2 : 0;
    });
    EXPECT_EQ(status, test::exitedWith(0)) << c.tag << " over " << c.own;
    EXPECT_EQ(test::readAll(out), c.line);
  }
}

TEST(UpdateCheck, AsksCurlWithTheFixedCommand) {
  TempDir dir;
  const std::string args = dir.file("args.txt");
  const std::string curl = dir.write(
      "bin/curl", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + args +
                      "\"\nprintf '%s' '{\"tag_name\": \"v7.0.0\", \"assets\": []}'\n");
  ::chmod(curl.c_str(), 0755);
  // The answer is well formed, so only the exit status 22 tells that the request failed.
  const std::string failing = dir.write("bad/curl", "#!/bin/sh\nprintf '%s' '{\"tag_name\": \"v7.0.0\"}'\nexit 22\n");
  ::chmod(failing.c_str(), 0755);
  const std::string out = dir.file("out.txt");
  const int status = checkInChild(out, [&] {
    ::unsetenv("VESK_UPDATE_URL");
    ::setenv("PATH", dir.file("bin").c_str(), 1);
    updateCheckStart("v1.4.1");
    if (!printed(out)) return 1;
    std::string version;
    // A newer release counts as available even when it has no zip to download.
    return test::failedChecks({updateAvailable(version), version == "v7.0.0"});
  });
  EXPECT_EQ(status, test::exitedWith(0));
  EXPECT_EQ(test::readAll(args),
            "-fsSL\n--max-time\n20\n-H\nAccept: application/vnd.github+json\n"
            "https://api.github.com/repos/vesk-game/vesk/releases/latest\n");
  // A curl that fails gives no answer, whatever it printed.
  const std::string out2 = dir.file("out2.txt");
  const int status2 = test::runInChild([&] {
    ::unsetenv("VESK_UPDATE_URL");
    ::setenv("PATH", dir.file("bad").c_str(), 1);
    updateCheckStart("v1.4.1");
    // Nothing is polled here. The child waits 200 times 5 ms, about a second, so that an answer
    // taken by mistake has time to show.
    for (int i = 0; i < 200; ++i) ::usleep(5000);
    std::string version;
    return updateAvailable(version) ? 1 : 0;
  });
  EXPECT_EQ(status2, test::exitedWith(0));
}

TEST(UpdateDownload, ExpectedSumFromTheList) {
  const std::string a(64, 'a'), b(64, 'B');
  struct Case {
    std::string sums, expected;
  };
  // A line counts when its first space is at index 64 and the rest, after a second space or an
  // asterisk, is exactly the file name; a trailing carriage return is ignored. The sum comes back
  // in lower case. The line with 63 digits and three spaces has the name in the usual column, 66,
  // so only the place of the first space gives it away.
  const std::vector<Case> cases = {
      {a + "  v-win64.zip\n", a},
      {a + " *v-win64.zip\r\n", a},
      {b + "  v-win64.zip", std::string(64, 'b')},
      {a + "  v-win64.zip\n" + b + "  v-win64.zip\n", std::string(64, 'b')},  // the later line wins
      {a + "  other-win64.zip\n", ""},
      {a + "  v-win64.zip.part\n", ""},
      {a.substr(1) + "   v-win64.zip\n", ""},  // first space not at 64
      {a + " *  \n", ""},
      {"short v-win64.zip\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::expectedSum(c.sums, "v-win64.zip"), c.expected) << c.sums;
}

// Runs one download to its end.
void runDownload(UpdateDownload& d, const UpdateInfo& info, const std::string& folder) {
  d.start(info, folder);
  // A start that fails at once may leave no thread to join. After the join the outcome is final
  // and can be checked.
  if (d.thread.joinable()) d.thread.join();
}

UpdateInfo release(const std::string& zipUrl, const std::string& sumsUrl) {
  UpdateInfo info;
  info.tag = "v2.0.0";
  // The file on disk takes this name whatever the address ends in: served/zip is written as
  // vesk-2.0.0-win64.zip.part.
  info.zipName = "vesk-2.0.0-win64.zip";
  info.zipUrl = zipUrl;
  info.sumsUrl = sumsUrl;
  return info;
}

TEST(UpdateDownload, EveryFailureEndsWithItsMessage) {
  TempDir dir;
  const std::string zip = dir.write("served/zip", std::string(150000, 'z'));
  const std::string sums = dir.write("served/sums", std::string(64, 'c') + "  vesk-2.0.0-win64.zip\n");
  const std::string noLine = dir.write("served/nosums", std::string(64, 'c') + "  other-win64.zip\n");
  // Using a file as the parent folder makes the write fail even for root, which removed
  // permissions would not.
  dir.write("blocker", "a file where a folder should be");
  const std::string down = dir.file("down");
  const std::string part = dir.file("down/vesk-2.0.0-win64.zip.part");
  struct Case {
    bool testMode;
    UpdateInfo info;
    std::string folder, message;
  };
  const std::vector<Case> cases = {
      {false, release("", "https://e/SHA256SUMS.txt"), down,
       "This release has no Windows zip or no SHA256SUMS.txt: update by hand from the download page."},
      {true, release("https://e/z-win64.zip", ""), down,
       "This release has no Windows zip or no SHA256SUMS.txt: update by hand from the download page."},
      {false, release("https://e/z-win64.zip", "https://e/SHA256SUMS.txt"), down,
       "The download failed: Windows only."},
      {false, release(zip, sums), down, "The download failed: not an https address."},
      {true, release(dir.file("served/missing"), sums), down,
       "The download failed: cannot read " + dir.file("served/missing") + "."},
      {true, release(zip, sums), dir.file("blocker/down"),
       "The download failed: cannot write " + dir.file("blocker/down/vesk-2.0.0-win64.zip.part") + "."},
      {true, release(zip, dir.file("served/missing")), down,
       "SHA256SUMS.txt could not be downloaded: cannot read " + dir.file("served/missing") + "."},
      {true, release("file:///" + zip, "file:///" + noLine), down,
       "SHA256SUMS.txt has no line for vesk-2.0.0-win64.zip: the download was not installed."},
      // No digest on this platform, so even a listed archive is refused.
      {true, release(zip, sums), down,
       "The download does not match its SHA-256 sum (damaged or changed on the way): it was deleted, nothing was installed."},
  };
  for (const Case& c : cases) {
    ScopedEnvValue mode("VESK_UPDATE_URL", c.testMode ? "on" : nullptr);
    UpdateDownload d;
    runDownload(d, c.info, c.folder);
    EXPECT_EQ(d.state, 3) << c.message;
    EXPECT_EQ(d.message(), c.message);
    EXPECT_FALSE(fs::exists(part)) << c.message;
    EXPECT_FALSE(fs::exists(dir.file("down/vesk-2.0.0-win64.zip")));
    // The path is shared with the download thread and read under the mutex. It stays empty because
    // no archive was accepted.
    std::lock_guard<std::mutex> lock(d.mutex);
    EXPECT_EQ(d.archivePath, "");
  }
  // The first case failed before anything was made.
  UpdateDownload d;
  // The cases above share one folder, which the later ones create, so this proof needs a folder
  // nobody else uses.
  runDownload(d, release("", ""), dir.file("never"));
  EXPECT_FALSE(fs::exists(dir.file("never")));
}

TEST(UpdateDownload, TestModeCopiesWithProgressAndKeepsTheList) {
  TempDir dir;
  dir.write("served/zip", std::string(150000, 'z'));
  dir.write("served/sums", std::string(64, 'c') + "  vesk-2.0.0-win64.zip\n");
  ScopedEnvValue mode("VESK_UPDATE_URL", "on");
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process. runDownload returns only after the thread
  // has ended, so changing back below cannot pull the folder away from a running copy.
  fs::current_path(dir.path());
  UpdateDownload d;
  // file:/// and a relative path read from the current folder.
  runDownload(d, release("file:///served/zip", "file:///served/sums"), dir.file("down"));
  fs::current_path(before);
  // The copy itself completes, hence the full counts and progress 1; the failure comes afterwards,
  // from the sum. The list stays in the folder while the partial zip is deleted.
  EXPECT_EQ(d.state, 3);
  EXPECT_EQ(d.received, 150000u);
  EXPECT_EQ(d.total, 150000u);
  EXPECT_FLOAT_EQ(d.progress, 1.0f);
  EXPECT_EQ(test::readAll(dir.file("down/SHA256SUMS.txt")), std::string(64, 'c') + "  vesk-2.0.0-win64.zip\n");
  EXPECT_FALSE(fs::exists(dir.file("down/vesk-2.0.0-win64.zip.part")));
}

TEST(UpdateDownload, OneDownloadAtATimeAndAgainAfterAFailure) {
  TempDir dir;
  const std::string fifo = dir.file("slow");
  // Opening a FIFO for reading blocks until someone opens it for writing. That holds the download
  // in state 1 for as long as the test wants, without any timing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string sums = dir.write("sums", "");
  ScopedEnvValue mode("VESK_UPDATE_URL", "on");
  {
    UpdateDownload d;
    d.start(release(fifo, sums), dir.file("first"));
    EXPECT_EQ(d.state, 1);
    // Ignored while the first runs: it would fail at once.
    d.start(release("", ""), dir.file("second"));
    EXPECT_EQ(d.state, 1);
    {
      std::ofstream writer(fifo, std::ios::binary);  // lets the first copy go on
      writer << "payload";
    }
    // runDownload cannot be used here: it joins right after the start, and without the write in
    // between that would wait forever.
    d.thread.join();
    EXPECT_EQ(d.state, 3);
    EXPECT_EQ(d.message(), "SHA256SUMS.txt has no line for vesk-2.0.0-win64.zip: the download was not installed.");
    EXPECT_EQ(d.received, 7u);
    EXPECT_FALSE(fs::exists(dir.file("second")));
    // After a failure a start runs again from the beginning.
    runDownload(d, release("", "x"), dir.file("second"));
    EXPECT_EQ(d.message(), "This release has no Windows zip or no SHA256SUMS.txt: update by hand from the download page.");
  }
  {
    // Destroying a running download waits for its thread.
    auto d = std::make_unique<UpdateDownload>();
    d->start(release(fifo, sums), dir.file("third"));
    // The write needs a thread of its own, because reset() blocks this one until the download
    // ends, and the download in turn waits for the writer.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "late"; });
    d.reset();
    writer.join();
    // The list is fetched after the zip, so its presence shows that the destructor let the
    // download run to its end.
    EXPECT_TRUE(fs::exists(dir.file("third/SHA256SUMS.txt")));
    EXPECT_FALSE(fs::exists(dir.file("third/vesk-2.0.0-win64.zip.part")));
  }
}

TEST(UpdateDownload, NoUpdaterHere) {
  std::string error;
  EXPECT_FALSE(handOverUpdate("/opt/vesk", "/tmp/v-win64.zip", "--setup", error));
  EXPECT_EQ(error, "Windows only");
  // The result is empty even for a file that can be read, which is why no download above can pass
  // the sum check.
  EXPECT_EQ(sha256File("/bin/sh"), "");
}

}  // namespace
}  // namespace vesk::util
