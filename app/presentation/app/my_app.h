#pragma once

#include "presentation/app/my_app_state.h"
#include "presentation/app/sign_in_source.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace kit {
class RouterView;
}

namespace orvane {

class RouteManager;

// The whole window's content: the loading page while the sign-in state settles, else the app's
// router view. Each is keyed by the language and the signed-in flag; a new key discards the app
// view with its navigation and builds it anew, a rebuild with the same key keeps it where it is.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Orvane | Food Delivery App");

    // Finds the sign-in state (SignInSource) and the notification repository in the view tree
    // above parent; services default to the app's.
    explicit MyApp(QWidget* parent, MyAppState::Services services = {});
    ~MyApp() override;

    // "loading_fa", "fa_true", ...: the key of the app view shown or being built.
    QString key() const { return key_; }
    // The app view shown now (null between a discard and the next build).
    QWidget* appView() const { return view_; }
    // The router view of the app view, or null while the loading page shows.
    kit::RouterView* routerView() const;
    MyAppState& state() { return *state_; }

signals:
    // A new app view is up.
    void appViewBuilt(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void replaceView();
    QString wantedKey(const SignInView& view) const;

    SignInSource& signIn_;
    std::unique_ptr<MyAppState> state_;
    QPointer<QWidget> view_;
    QString key_;
    QString shownKey_; // the key of the app view last built
    bool replacing_ = false;
};

} // namespace orvane
