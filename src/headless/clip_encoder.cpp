/*
 * Feeds raw picture bytes to a child process through a pipe on its standard input. start() makes
 * the pipe and spawns the child, write() pushes bytes until a write fails, and close() ends the
 * input and collects the exit status. The destructor calls close() too, so a running child is
 * waited for even when the owner forgets it.
 */
#include "src/headless/clip_encoder.h"

#include <SDL3/SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace vesk {

std::string clipRateFactor(const char* value) {
  if (value && *value) {
    char* end = nullptr;
    const double v = std::strtod(value, &end);
    // The number must fill the whole text: "18" is returned as written, while "18x" stops at the x
    // and gives 26. strtod also reads "inf" and "nan", which isfinite turns away.
    if (end && *end == '\0' && std::isfinite(v)) return value;
  }
  return "26";
}

std::vector<std::string> ffmpegClipArgs(const std::string& path, int width, int height, const std::string& crf) {
  return {"ffmpeg", "-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
          std::to_string(width) + "x" + std::to_string(height), "-r", "30", "-i", "-", "-c:v", "libx264",
          "-preset", "slow", "-crf", crf, "-pix_fmt", "yuv420p", "-movflags", "+faststart",
          // A path that begins with '-' would read as an option.
          path.starts_with("-") ? "./" + path : path};
}

ClipEncoder::~ClipEncoder() { close(); }

bool ClipEncoder::start(const std::vector<std::string>& args, std::string& error) {
  if (args.empty()) {
    error = "no encoder";
    return false;
  }
  // A write into a pipe whose reader died answers EPIPE instead of
  // ending the program.
  signal(SIGPIPE, SIG_IGN);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy on standard input loses the close-on-exec flag, while both original ends keep it. If
  // the child inherited the write end, it would never see the end of its input.
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    error = args[0] + ": " + std::strerror(rc);
    return false;
  }
  pid_ = pid;
  pipe_ = fds[1];
  broken_ = false;
  return true;
}

bool ClipEncoder::write(const std::uint8_t* data, std::size_t size) {
  if (pipe_ < 0 || broken_) return false;
  while (size > 0) {
    const ssize_t n = ::write(pipe_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SDL_Log("scene view: the encoder stopped reading (%s); the clip ends here",
              n < 0 ? std::strerror(errno) : "nothing written");
      broken_ = true;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int ClipEncoder::close() {
  if (pid_ < 0) return -1;
  // Closing comes before waiting: the child sees the end of its input only then, and waitpid could
  // otherwise block for good.
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vesk
