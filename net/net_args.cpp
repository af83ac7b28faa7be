#include "net/net_args.h"

namespace vesk::net {

std::string NetArgs::defaultStun() {
  return "stun.l.google.com:19302,stun1.l.google.com:19302,stun.cloudflare.com:3478";
}

bool NetArgs::parse(const std::string& option, const std::function<std::string()>& next,
                    std::string&) {
  if (option == "--host")
    host = next();
  else if (option == "--join")
    join = next();
  else
    return false;
  return true;
}

}  // namespace vesk::net
