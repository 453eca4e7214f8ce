#pragma once

#include <kit/gui/router/router_view.h>

#include <QCoro/QCoroTask>

#include <functional>

namespace orvane {

// The root navigator of the app's router view, for what runs outside the view tree (the REST
// client's session hooks, the not-registered page).
kit::NavigatorKey& navigatorKey();

// How a sign-out is started from a place in the view tree; the wiring looks up the sign-in holder
// there and starts its sign-out without waiting for it. Until it is set, a sign-out fails (and is
// printed).
using ContextSignOut = std::function<void(QWidget* context)>;
void setContextSignOut(ContextSignOut signOut);

// Starts the sign-out from the root navigator's context: at once when the router view is up, else
// after the next frame with the context then (nothing when there is still none). A failure is
// printed as "AuthCubit signOut via context failed: " and the error.
QCoro::Task<> invokeSignOutFromRoot();

// Goes to path through the router after the next frame, from the root navigator's context of now
// or, when there is none, of then; nothing when there is none. A failure is printed as
// failurePrefix and the error.
void goAfterNextFrame(QString path, QString failurePrefix);

} // namespace orvane
