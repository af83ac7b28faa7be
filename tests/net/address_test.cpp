/*
 * Checks address parsing and printing, the private ranges, the hiding of public addresses in log
 * text, and the list of local interfaces. Addresses are 32-bit numbers with the first part of the
 * dotted form in the top byte, built by ip4 for the expected values. Redaction is tested in this
 * process with a given salt, and in forked children where the environment switch matters. The
 * interface list is compared with what the ip program prints, so that test depends on the machine
 * it runs on.
 */
#include "net/address.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>
#include <string>
#include <utility>

// Handed to posix_spawnp below, so the started program gets this process's environment.
extern char** environ;

namespace {

using vesk::net::Address;
using vesk::net::parseAddress;
using vesk::net::redactLog;

// "public#" and four upper-case hex digits.
bool isTag(const std::string& s) {
  // 7 characters of prefix and 4 digits make 11. The size test comes first, so the rest can rely
  // on the length.
  if (s.size() != 11 || s.compare(0, 7, "public#") != 0) return false;
  for (char c : s.substr(7))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

constexpr uint32_t ip4(unsigned a, unsigned b, unsigned c, unsigned d) {
  return a << 24 | b << 16 | c << 8 | d;
}

TEST(address, AddressStrPrintsDottedQuadAndPort) {
  EXPECT_EQ((Address{ip4(10, 0, 0, 2), 47800}.str()), "10.0.0.2:47800");
  EXPECT_EQ((Address{0xFFFFFFFFu, 65535}.str()), "255.255.255.255:65535");
}

// The text is split at its last colon: "::1:47800" is reported as the unresolvable host "::1". A
// port may have leading zeros up to five digits, so "00080" is 80 while "000080" is refused. An
// empty host gives address 0.
TEST(address, ParseAddressAcceptsAndRefusesByTheTable) {
  struct Case {
    const char* text;
    // Lets a text without a colon stand for a port, as the two "47800" rows show.
    bool portOnly;
    bool ok;
    Address want;
    const char* error;
  } cases[] = {
      {"10.0.0.2:47800", false, true, {ip4(10, 0, 0, 2), 47800}, ""},
      {":47800", false, true, {0, 47800}, ""},
      {"47800", true, true, {0, 47800}, ""},
      {"47800", false, false, {}, "expected <address>:<port>, got \"47800\""},
      {"1.2.3.4:00080", false, true, {ip4(1, 2, 3, 4), 80}, ""},
      {"1.2.3.4:0", false, false, {}, "bad port \"0\" (1-65535)"},
      {"1.2.3.4:65536", false, false, {}, "bad port \"65536\" (1-65535)"},
      {"1.2.3.4:4x", false, false, {}, "bad port \"4x\" (1-65535)"},
      {"1.2.3.4:", false, false, {}, "bad port \"\" (1-65535)"},
      {"1.2.3.4:000080", false, false, {}, "bad port \"000080\" (1-65535)"},
      {"::1:47800", false, false, {}, "cannot resolve \"::1\""},
      {"[fe80::1]:47800", false, false, {}, "cannot resolve \"[fe80::1]\""},
      {"localhost:9", false, true, {ip4(127, 0, 0, 1), 9}, ""},
  };
  for (const Case& c : cases) {
    // Starts from a value that no row expects, so a success that forgot to write the address 0 of
    // ":47800" would show.
    Address out{7, 7};
    std::string error;
    EXPECT_EQ(parseAddress(c.text, out, c.portOnly, error), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(out, c.want) << c.text;
    else EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(address, IsPrivateIpKnowsTheRangesAndTheirEdges) {
  struct Case {
    uint32_t ip;
    bool priv;
  } cases[] = {
      {ip4(10, 255, 1, 1), true},    {ip4(11, 0, 0, 0), false},    {ip4(172, 16, 0, 0), true},
      {ip4(172, 31, 255, 255), true}, {ip4(172, 32, 0, 0), false},  {ip4(169, 254, 9, 9), true},
      {ip4(192, 168, 0, 1), true},   {ip4(192, 169, 0, 1), false}, {ip4(100, 64, 0, 0), true},
      {ip4(100, 127, 255, 255), true}, {ip4(100, 128, 0, 0), false}, {ip4(127, 0, 0, 1), true},
      {0, false},                    {0xFFFFFFFFu, false},         {ip4(8, 8, 8, 8), false},
  };
  for (const Case& c : cases) EXPECT_EQ(vesk::net::isPrivateIp(c.ip), c.priv) << c.ip;
}

// The tag a salt gives 1.2.3.4, read back from a redacted line.
std::string tagOf1234(uint32_t salt) { return redactLog("1.2.3.4", salt); }

TEST(address, RedactLogReplacesOnlyWholePublicAddresses) {
  constexpr uint32_t salt = 0x12345678;
  const std::string tag = tagOf1234(salt);
  // The tag is read from redactLog itself and then used in the expected texts, so its form has to
  // be established first.
  ASSERT_TRUE(isTag(tag)) << tag;
  struct Case {
    std::string in, out;
  } cases[] = {
      {"from 10.1.2.3:47800", "from 10.1.2.3:47800"},
      {"127.0.0.1 0.0.0.0 255.255.255.255 192.168.1.9", "127.0.0.1 0.0.0.0 255.255.255.255 192.168.1.9"},
      {"from 1.2.3.4:47800", "from " + tag + ":47800"},
      {"1.2.3.4", tag},
      {"build1.2.3.4", "build1.2.3.4"},
      {"v1.2.3.4.5 ok", "v1.2.3.4.5 ok"},
      {"1.2.3.4.5", "1.2.3.4.5"},
      {"1234.5.6.7", "1234.5.6.7"},
      {"300.1.1.1", "300.1.1.1"},
      {"01.02.03.04", tag},
      {"(1.2.3.4).", "(" + tag + ")."},
      {"1.2.3.4 and 1.2.3.4", tag + " and " + tag},
  };
  for (const Case& c : cases) EXPECT_EQ(redactLog(c.in, salt), c.out) << c.in;
  // Four hex digits allow 65536 tags, so different addresses or salts can share one in general.
  // The fixed values used here must not.
  EXPECT_NE(tagOf1234(salt), tagOf1234(salt + 1));
  EXPECT_NE(redactLog("8.8.8.8", salt), tag);
}

// Runs redactLog with salt 0 in a child whose VESK_NET_LOG_IPS is value (or
// unset), because the switch is read once per run.
std::pair<std::string, std::string> redactedInChild(const char* value) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (value) setenv("VESK_NET_LOG_IPS", value, 1);
    else unsetenv("VESK_NET_LOG_IPS");
    // Sends two lines through the pipe, the redacted text and then the logged address, which the
    // parent splits at the newline.
    const std::string out = redactLog("a 1.2.3.4:47800 b 10.0.0.1") + "\n" +
                            vesk::net::logAddr(Address{ip4(1, 2, 3, 4), 47800});
    (void)!write(fds[1], out.data(), out.size());
    // Leaves without exit handlers or flushing stdio, so the child neither repeats output buffered
    // by the parent nor goes on with the test run.
    _exit(0);
  }
  // The parent's copy of the write end must be closed before reading, or read would wait forever
  // instead of reporting the end of the data.
  close(fds[1]);
  std::string got;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const size_t nl = got.find('\n');
  if (nl == std::string::npos) return {got, ""};
  return {got.substr(0, nl), got.substr(nl + 1)};
}

TEST(address, RedactLogEnvironmentSwitchShowsAddressesOnlyWhenItStartsWithOne) {
  const auto shown = redactedInChild("1");
  EXPECT_EQ(shown.first, "a 1.2.3.4:47800 b 10.0.0.1");
  EXPECT_EQ(shown.second, "1.2.3.4:47800");
  // The cast gives the list one element type, because a bare nullptr beside string literals would
  // stop its deduction. Null means that the variable is unset.
  for (const char* v : {"0", "", static_cast<const char*>(nullptr)}) {
    const auto hidden = redactedInChild(v);
    const std::string& line = hidden.first;
    // The length is 2 for "a ", 11 for the tag and 17 for the rest, 30 in total. It is tested
    // first because substr would throw on an empty line.
    EXPECT_TRUE(line.size() == 30 && line.compare(0, 2, "a ") == 0 && isTag(line.substr(2, 11)) &&
                line.compare(13, 17, ":47800 b 10.0.0.1") == 0)
        << (v ? v : "(unset)") << ": " << line;
    // The same address gives the same tag within the run.
    EXPECT_EQ(hidden.second, hidden.first.substr(2, 17)) << (v ? v : "(unset)");
  }
}

// Output of a program run with an argument vector.
std::string runProgram(std::vector<const char*> argv) {
  // A pipe or start that fails yields an empty string, which the caller has to treat as an error.
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the write end of the pipe.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // The argument vector must end with a null pointer.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns an error number directly, and pid is meaningful only when that is 0. This
  // is why both the reading and the waiting depend on rc.
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  // Collects the finished child, which would otherwise remain as a zombie.
  if (rc == 0) waitpid(pid, nullptr, 0);
  return out;
}

TEST(address, LocalInterfacesMatchesWhatIpReportsWithoutLoopback) {
  const std::string json = runProgram({"ip", "-j", "-4", "addr"});
  ASSERT_FALSE(json.empty());
  std::set<std::tuple<uint32_t, uint32_t, uint32_t>> want;
  const std::string key = "\"local\":\"";
  for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
    unsigned a, b, c, d;
    int prefix;
    // Five converted values are needed: four address parts and the prefix length that directly
    // follows in the JSON. An entry of another form is skipped.
    if (std::sscanf(json.c_str() + at + key.size(), "%u.%u.%u.%u\",\"prefixlen\":%d", &a, &b, &c, &d,
                    &prefix) != 5)
      continue;
    const uint32_t ip = ip4(a, b, c, d);
    // Leaves out loopback and the prefixes 0, 31 and 32. This also keeps the shift counts below
    // within 1 to 30, as a shift by 32 would be undefined.
    if ((ip >> 24) == 127 || prefix < 1 || prefix > 30) continue;
    want.insert({ip, ip | (0xFFFFFFFFu >> prefix), ~(0xFFFFFFFFu >> prefix)});
  }
  std::set<std::tuple<uint32_t, uint32_t, uint32_t>> got;
  // Sets make the order of the interfaces irrelevant to the comparison.
  for (const auto& i : vesk::net::localInterfaces()) got.insert({i.address, i.broadcast, i.netmask});
  EXPECT_EQ(got, want);
  // Two empty sets would be equal, so at least one interface besides loopback is demanded.
  EXPECT_FALSE(got.empty());
}

}  // namespace
