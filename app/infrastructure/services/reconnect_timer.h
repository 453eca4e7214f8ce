#pragma once

#include <kit/core/support/one_shot_timer.h>

namespace orvane {

// The realtime channel's pending reconnect and its liveness wait: the kit's one-shot timer. Tests
// put in one they fire themselves.
using ReconnectTimer = kit::OneShotTimer;
using QtReconnectTimer = kit::QtOneShotTimer;

} // namespace orvane
