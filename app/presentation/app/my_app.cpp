#include "presentation/app/my_app.h"

#include "applications/repositories/repo_notification.h"
#include "presentation/app/sign_in_source.h"
#include "presentation/router/navigator_key.h"
#include "presentation/router/route_manager.h"
#include "presentation/screens/loading/screen_loading.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/l10n/localization.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>

#include <QDebug>
#include <QVBoxLayout>

namespace orvane {

namespace {

// One app view: the loading page, or the router view with the routes it shows. The routes go
// after the view that uses them.
class AppView : public QWidget {
public:
    AppView(const QString& key, std::unique_ptr<RouteManager> routes, QWidget* parent)
        : QWidget(parent)
        , routes_(std::move(routes)) {
        setObjectName(QStringLiteral("appView"));
        setProperty("appKey", key);
        setWindowTitle(MyApp::kTitle);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (routes_)
            page_ = new kit::RouterView(routes_->router(), &navigatorKey(), this);
        else
            page_ = new ScreenLoading(this);
        layout->addWidget(page_);
    }
    ~AppView() override { delete page_; }

    kit::RouterView* routerView() const { return routes_ ? static_cast<kit::RouterView*>(page_) : nullptr; }
    RouteManager* routes() const { return routes_.get(); }

private:
    std::unique_ptr<RouteManager> routes_;
    QWidget* page_ = nullptr;
};

QString languageCode() {
    return kit::Localization::instance().locale().languageCode;
}

} // namespace

MyApp::MyApp(QWidget* parent, MyAppState::Services services)
    : QWidget(parent)
    , signIn_(kit::lookup<SignInSource>(parent)) {
    setObjectName(QStringLiteral("MyApp"));
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!services.sendToken) {
        services.sendToken = [this](QString token) {
            return kit::lookup<RepoNotification>(this).sendToken(std::move(token));
        };
    }
    state_ = std::make_unique<MyAppState>(signIn_, this, std::move(services));
    state_->inserted();
    connect(&signIn_, &SignInSource::rebuildNeeded, this, &MyApp::build);
    connect(&kit::Localization::instance(), &kit::Localization::localeChanged, this, &MyApp::build);
    build();
}

MyApp::~MyApp() {
    delete view_; // before the state goes: the screens may still use it
    state_.reset();
}

kit::RouterView* MyApp::routerView() const {
    auto* view = dynamic_cast<AppView*>(view_.data());
    return view ? view->routerView() : nullptr;
}

void MyApp::showEvent(QShowEvent* event) {
    window()->setWindowTitle(kTitle);
    QWidget::showEvent(event);
}

QString MyApp::wantedKey(const SignInView& view) const {
    if (view.settling)
        return QStringLiteral("loading_") + languageCode();
    return languageCode() + (view.isAuthenticated ? QStringLiteral("_true") : QStringLiteral("_false"));
}

void MyApp::build() {
    const SignInView view = signIn_.current();
    qInfo().noquote() << QStringLiteral(
                             "App: Auth state - status: \x1b[38;5;244m%1\x1b[0m, isAuthenticated: %2, "
                             "isAuthenticating: %3")
                             .arg(view.status,
                                  view.isAuthenticated ? QStringLiteral("true") : QStringLiteral("false"),
                                  view.settling ? QStringLiteral("true") : QStringLiteral("false"));
    if (view.settling)
        qInfo().noquote() << QStringLiteral("App: Showing loading screen");
    else
        qInfo().noquote() << QStringLiteral("App: Showing router with isLoggedIn: ") +
                                 (view.isAuthenticated ? QStringLiteral("true") : QStringLiteral("false"));
    const QString wanted = wantedKey(view);
    if (wanted == key_ && (view_ || replacing_)) {
        // The same key keeps the app view and its router where they are; only the redirect rule
        // looks again at what it reads.
        if (auto* router = routerView())
            router->router().refresh();
        return;
    }
    key_ = wanted;
    // Never inside the signal that caused it: the old view goes later, the new one comes on the
    // next turn with the key of then.
    if (view_) {
        view_->hide();
        view_->deleteLater();
        view_ = nullptr;
    }
    if (!replacing_) {
        replacing_ = true;
        QMetaObject::invokeMethod(this, &MyApp::replaceView, Qt::QueuedConnection);
    }
}

void MyApp::replaceView() {
    replacing_ = false;
    if (view_)
        return;
    const SignInView view = signIn_.current();
    const bool afterLoading = shownKey_.startsWith(QStringLiteral("loading_"));
    key_ = wantedKey(view);
    std::unique_ptr<RouteManager> routes;
    if (!view.settling)
        routes = std::make_unique<RouteManager>(view.isAuthenticated);
    view_ = new AppView(key_, std::move(routes), this);
    layout()->addWidget(view_);
    view_->show();
    // A signed-in operation that failed (a profile update, an account deletion) took its screen
    // away with the loading page: its failure is shown here, once, on the rebuilt view.
    if (afterLoading && !view.settling && view.isAuthenticated && !view.error.isEmpty())
        SnackBarHelper::showError(view_, view.error);
    shownKey_ = key_;
    emit appViewBuilt(key_);
}

} // namespace orvane
