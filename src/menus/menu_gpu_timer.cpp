/*
 * Times menu frames on the GPU without stalling the CPU. begin and end bracket a frame's drawing,
 * and collect, called once a frame, hands over the results that have arrived.
 */
#include "src/menus/menu_gpu_timer.h"

#include "util/printf_text.h"

namespace vesk {

void MenuGpuTimer::begin(int tag) {
  const auto slot = static_cast<std::size_t>(current);
  // A skipped frame leaves active false, so its end() does nothing and the ring stays on this slot
  // until collect frees it.
  if (active || pending[slot]) return;
  // The names are made on first use, when a GL context must be current.
  if (queries[0] == 0) gl::GenQueries(4, queries.data());
  tags[slot] = tag;
  gl::BeginQuery(GL_TIME_ELAPSED, queries[slot]);
  active = true;
}

void MenuGpuTimer::end() {
  if (!active) return;
  gl::EndQuery(GL_TIME_ELAPSED);
  pending[static_cast<std::size_t>(current)] = true;
  active = false;
  current = (current + 1) % 4;
}

void MenuGpuTimer::collect(const std::function<void(int tag, double ms)>& sample) {
  for (std::size_t slot = 0; slot < queries.size(); ++slot) {
    if (!pending[slot]) continue;
    GLint available = 0;
    // Asking for the result before it is available would make the CPU wait for the GPU.
    gl::GetQueryObjectiv(queries[slot], GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) continue;
    GLuint64 ns = 0;
    gl::GetQueryObjectui64v(queries[slot], GL_QUERY_RESULT, &ns);
    pending[slot] = false;
    sample(tags[slot], static_cast<double>(ns) / 1e6);
  }
}

std::string gpuSpikeLine(int tag, double ms, const GpuSpikeView& view, std::uint64_t uploadBytes) {
  constexpr double kSpikeMs = 3;
  if (!(ms > kSpikeMs)) return {};
  return util::printfText(
      "gpu %.2f ms: tag %d, slide %d (prev %d, mix %.2f), live %d capture %d, uploads %llu KB\n",
      ms, tag, view.slide, view.previous, static_cast<double>(view.mix), view.live ? 1 : 0,
      view.capture ? 1 : 0, static_cast<unsigned long long>(uploadBytes / 1024));
}

}  // namespace vesk
