#pragma once

namespace fake {

class Service;

// The account endpoints: the phone step, sign-in and registration with the demo one-time code,
// the sign-up code check, resending a code, the user's details read and changed, deletion, and
// the device token.
void addAccountRoutes(Service& service);

} // namespace fake
