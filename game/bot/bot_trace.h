// The CPU player's trace switch: VESK_TRACE_BOT set to anything, read once.
#pragma once

namespace vesk::game {

bool botTraceOn();

}  // namespace vesk::game
