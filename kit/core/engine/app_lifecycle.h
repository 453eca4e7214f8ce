#pragma once

#include <QObject>

namespace kit {

// The app's passage between foreground and background, as the platform reports it.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    static AppLifecycle& instance();

    Qt::ApplicationState state() const { return state_; }
    // Takes a state change of the platform; back to active from any other state is a resume.
    void notify(Qt::ApplicationState state);

signals:
    // Every change of state, before resumed.
    void changed(Qt::ApplicationState state);
    // The app is back in the foreground.
    void resumed();

private:
    AppLifecycle();
    Qt::ApplicationState state_;
};

} // namespace kit
