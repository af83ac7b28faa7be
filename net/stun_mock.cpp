/*
 * Answers STUN requests on a loopback socket from a background thread, which start launches and
 * stop ends. The thread uses the socket without a lock, so stop joins it before closing the
 * socket.
 */
#include "net/stun_mock.h"

#include <chrono>
#include <vector>

#include "net/stun.h"

namespace vesk::net {

namespace {
constexpr uint32_t kLoopback = 0x7F000001;
}

bool StunMock::start(uint16_t port, int offset, std::string& error) {
  stop();
  portOffset = offset;
  if (!socket.open({kLoopback, port}, error)) return false;
  // Cleared before the thread starts, or serve would see the flag stop() raised and return at
  // once.
  stopping = false;
  thread = std::thread([this] { serve(); });
  return true;
}

void StunMock::stop() {
  stopping = true;
  if (thread.joinable()) thread.join();
  socket.close();
}

void StunMock::serve() {
  uint8_t buffer[600];
  while (!stopping) {
    Address from;
    // The 50 ms limit lets the loop recheck stopping even when no datagram comes.
    const int n = socket.recv(buffer, sizeof buffer, from, 50);
    if (n == UdpSocket::kFailed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (n <= 0) continue;
    Address seen = from;
    seen.port = uint16_t(seen.port + portOffset);
    const std::vector<uint8_t> answer = stunResponse(buffer, size_t(n), seen);
    if (!answer.empty()) socket.send(from, answer.data(), answer.size());
  }
}

}  // namespace vesk::net
