#pragma once

namespace orvane {

// Plugs the session-expiry handling into the REST client: a session that cannot be renewed (its
// tokens already deleted by the client) signs out from the root navigator and goes to "/auth"; a
// 409 answer goes to "/not-registered". Both go after the next frame through navigatorKey.
void installSessionExpiryHooks();

} // namespace orvane
