// A file reader timed against reading the same files' bytes, both in each
// iteration of one run: the counters give both times and the reader's over
// the bytes'.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace vesk::bench {

// The file's bytes by the plain system calls, the same whatever the
// project's own reads do: the reference a reader's time is set against.
inline std::vector<char> bytesOf(const std::string& path) {
  std::vector<char> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0) return bytes;
  if (::fstat(fd, &st) == 0) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    if (::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) bytes.clear();
  }
  ::close(fd);
  return bytes;
}

// `reader` reads `files` its own way and says whether it succeeded; a
// failure stops the benchmark with an error.
template <class Reader>
void againstTheBytes(benchmark::State& state, const std::vector<std::string>& files, Reader reader) {
  using Clock = std::chrono::steady_clock;
  double ours = 0, bytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const std::string& file : files) benchmark::DoNotOptimize(bytesOf(file).data());
    const auto t1 = Clock::now();
    if (!reader()) {
      state.SkipWithError("the reader refused a valid file");
      return;
    }
    const auto t2 = Clock::now();
    bytes += std::chrono::duration<double>(t1 - t0).count();
    ours += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["reader_us"] = 1e6 * ours / n;
  state.counters["bytes_us"] = 1e6 * bytes / n;
  state.counters["reader_over_bytes"] = bytes > 0 ? ours / bytes : 0;
}

}  // namespace vesk::bench
