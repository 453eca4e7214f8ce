#pragma once

#include <QObject>
#include <QString>

namespace orvane {

// What the root view reads of the sign-in state.
struct SignInView {
    bool isAuthenticated = false;
    bool settling = true; // before the stored sign-in is checked, and while an operation loads
    QString status;       // for the console line
    QString error;        // the failure text of the last operation, when it failed
};

// The sign-in state as the root view follows it; the app's is the sign-in holder's.
class SignInSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual SignInView current() const = 0;

signals:
    // A publication after which the root view builds again: the signed-in flag, the current user
    // or the status changed.
    void rebuildNeeded();
    // The signed-in flag of a publication differs from that of the one before.
    void authenticatedChanged(bool signedIn);
};

} // namespace orvane
