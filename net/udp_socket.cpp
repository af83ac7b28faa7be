/*
 * Wraps one IPv4 UDP descriptor: open creates and binds it, send and recv move single datagrams,
 * close releases it. handle_ is the whole state, -1 meaning closed, and it is set only after bind
 * succeeds, so an open object is a bound one. Addresses are in host byte order outside and are
 * converted at the system calls.
 */
#include "net/udp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vesk::net {

namespace {

sockaddr_in toSockaddr(Address a) {
  sockaddr_in s{};
  s.sin_family = AF_INET;
  s.sin_addr.s_addr = htonl(a.ip);
  s.sin_port = htons(a.port);
  return s;
}

}  // namespace

UdpSocket::~UdpSocket() { close(); }

bool UdpSocket::open(Address bindTo, std::string& error, bool reuse) {
  close();
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    error = "socket() failed";
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  if (reuse) {
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  }
  const sockaddr_in s = toSockaddr(bindTo);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&s), sizeof s) != 0) {
    // Saved at once, since later library calls may change errno.
    const int err = errno;
    if (err == EADDRINUSE) {
      error = "UDP port " + std::to_string(bindTo.port) +
              " is already in use (is another copy of the game hosting?)";
    } else {
      error = "cannot use UDP " + bindTo.str() + ": " + std::strerror(err);
    }
    ::close(fd);
    // handle_ is still -1 from the close() at the top, so the object stays closed.
    return false;
  }
  handle_ = fd;
  return true;
}

void UdpSocket::close() {
  if (handle_ != -1) ::close(static_cast<int>(handle_));
  // Resetting the handle makes a second close() do nothing, instead of closing a descriptor number
  // the system may have given out again.
  handle_ = -1;
}

void UdpSocket::enableBroadcast() {
  if (handle_ == -1) return;
  const int one = 1;
  ::setsockopt(static_cast<int>(handle_), SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
}

bool UdpSocket::send(Address to, const void* bytes, size_t length) {
  if (handle_ == -1 || length > 65000) return false;
  const sockaddr_in s = toSockaddr(to);
  const ssize_t n = ::sendto(static_cast<int>(handle_), bytes, length, 0,
                             reinterpret_cast<const sockaddr*>(&s), sizeof s);
  return n == static_cast<ssize_t>(length);
}

int UdpSocket::recv(void* buffer, size_t size, Address& from, int timeoutMs) {
  if (handle_ == -1) return kFailed;
  const int fd = static_cast<int>(handle_);
  // Without a timeout poll is skipped, and the non-blocking recvfrom returns at once.
  if (timeoutMs > 0) {
    // poll rather than select: select cannot watch descriptors above 1023.
    pollfd p{fd, POLLIN, 0};
    // A timeout, an interrupting signal and a poll error all come back as kNothing, so a caller
    // may get it before timeoutMs has passed.
    if (::poll(&p, 1, timeoutMs) <= 0) return kNothing;
  }
  sockaddr_storage s{};
  socklen_t len = sizeof s;
  // A datagram longer than size is cut to size and the rest is lost.
  const ssize_t n = ::recvfrom(fd, buffer, size, 0, reinterpret_cast<sockaddr*>(&s), &len);
  if (n < 0) {
    // ECONNREFUSED tells of an earlier send that found no listener. The socket still works, so it
    // does not count as a failure.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNREFUSED) return kNothing;
    return kFailed;
  }
  if (len < sizeof(sockaddr_in) || s.ss_family != AF_INET) return kNothing;
  const auto& in = reinterpret_cast<const sockaddr_in&>(s);
  from.ip = ntohl(in.sin_addr.s_addr);
  from.port = ntohs(in.sin_port);
  return static_cast<int>(n);
}

Address UdpSocket::local() const {
  if (handle_ == -1) return {};
  sockaddr_in s{};
  socklen_t len = sizeof s;
  // Asking the system gives the real port when open was called with port 0.
  if (::getsockname(static_cast<int>(handle_), reinterpret_cast<sockaddr*>(&s), &len) != 0) return {};
  return {ntohl(s.sin_addr.s_addr), ntohs(s.sin_port)};
}

}  // namespace vesk::net
