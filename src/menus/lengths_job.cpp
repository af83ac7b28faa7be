/*
 * Spreads the measuring of jukebox lengths over child processes of the program itself, each told
 * its part by number. start() launches them and keeps their SDL handles, running() drops the ones
 * that ended, and wait() polls it until none is left or the time is up. Nothing blocks on a child,
 * so a caller can also just ask running() now and then.
 */
#include "src/menus/lengths_job.h"

#include <algorithm>

namespace vesk {
namespace {

constexpr int kParts = 4;
constexpr std::uint64_t kPollNs = 100'000'000;

}  // namespace

// Stops at one character, so "/" stays the root while "roms//" becomes "roms".
std::string trimFolder(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// Destroying a handle does not end its process: a child still running goes on by itself.
LengthsJob::~LengthsJob() {
  for (SDL_Process* child : children_) SDL_DestroyProcess(child);
}

void LengthsJob::start(const std::string& settings, const std::string& regions, const std::string& romSet,
                       const char* programFolder) {
  // Set even when no child can be started; running() is then false at once.
  started_ = true;
  // Without its own path the program is looked for in the working folder.
  const std::string program = std::string(programFolder ? programFolder : "./") + "vesk";
  const std::string folders[] = {trimFolder(settings), trimFolder(regions), trimFolder(romSet)};
  for (int part = 0; part < kParts; ++part) {
    const std::string number = std::to_string(part);
    // The array holds bare pointers into program, folders and number, which must therefore live
    // until the process is created. The null marks its end.
    const char* args[] = {program.c_str(), "--jukebox-lengths", folders[0].c_str(), folders[1].c_str(),
                          folders[2].c_str(), number.c_str(), nullptr};
    const SDL_PropertiesID props = SDL_CreateProperties();
    SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, static_cast<void*>(args));
    SDL_SetBooleanProperty(props, SDL_PROP_PROCESS_CREATE_BACKGROUND_BOOLEAN, true);
    // A child that fails to start is left out and the others go on; the count logged below then
    // falls short of kParts.
    if (SDL_Process* child = SDL_CreateProcessWithProperties(props)) children_.push_back(child);
    SDL_DestroyProperties(props);
  }
  SDL_Log("jukebox: measuring the arcade lengths (%d processes)", static_cast<int>(children_.size()));
}

bool LengthsJob::running() {
  std::erase_if(children_, [](SDL_Process* child) {
    // Asks without blocking: false means the child still runs and stays in the list. A finished
    // one is destroyed and erased in the same pass, so the destructor never meets its handle
    // again.
    if (!SDL_WaitProcess(child, false, nullptr)) return false;
    SDL_DestroyProcess(child);
    return true;
  });
  return !children_.empty();
}

bool LengthsJob::wait(LoopClock& clock) {
  const std::uint64_t deadline = clock.now() + kWaitNs;
  // Tested before the deadline, so children that end during the last sleep still count as done.
  while (running()) {
    if (clock.now() >= deadline) return false;
    clock.sleep(kPollNs);
  }
  return true;
}

void LengthsJob::stop() {
  // Without force this is a request to end; the handles stay in the list for running() or the
  // destructor to release.
  for (SDL_Process* child : children_) SDL_KillProcess(child, false);
}

bool awaitArcadeLengths(LengthsJob& job, LoopClock& clock, const std::string& settings, std::FILE* out) {
  const std::uint64_t from = clock.now();
  if (!job.wait(clock)) {
    // The count is taken after wait() has dropped the finished children, so it names only those
    // still running.
    std::fprintf(out, "jukebox test: %zu length processes still run after 900 s: ended\n", job.count());
    job.stop();
    return false;
  }
  std::fprintf(out, "jukebox test: arcade lengths ready in %.1f s (%s)\n",
               static_cast<double>(clock.now() - from) / 1e9, settings.c_str());
  return true;
}

}  // namespace vesk
