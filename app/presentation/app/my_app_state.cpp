#include "presentation/app/my_app_state.h"

#include "infrastructure/services/permission_service.h"
#include "infrastructure/services/push_core.h"
#include "infrastructure/services/secure_storage_service.h"
#include "infrastructure/services/socker_models/subscribe_vendor_message.h"
#include "infrastructure/services/socket_service.h"
#include "presentation/app/sign_in_source.h"

#include <kit/core/engine/app_lifecycle.h>
#include <kit/core/support/detach.h>
#include <kit/core/support/dotenv.h>
#include <kit/gui/engine/engine.h>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QSslSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace orvane {

namespace {

void print(const QString& line) {
    qInfo().noquote() << line;
}

QString errorText(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// Loads the TLS back end once, off the UI thread; later calls find it loaded.
QCoro::Task<> loadTlsBackend() {
    static QFuture<bool> loading = QtConcurrent::run([] { return QSslSocket::supportsSsl(); });
    const QFuture<bool> load = loading;
    if (!load.isFinished())
        co_await load;
}

} // namespace

MyAppState::MyAppState(SignInSource& signIn, QWidget* view, Services services)
    : signIn_(signIn)
    , view_(view)
    , socket_(services.socket ? *services.socket : SocketService::instance())
    , store_(services.store ? *services.store : SecureStorageService::instance())
    , messenger_(services.messenger)
    , sendToken_(std::move(services.sendToken))
    , renewToken_(std::move(services.renewToken))
    , prepareChannel_(services.prepareChannel ? std::move(services.prepareChannel) : loadTlsBackend) {
    debounce_.setSingleShot(true);
    debounce_.setInterval(kNetworkDebounce);
    connect(&debounce_, &QTimer::timeout, this, [this] {
        if (networkUp_)
            kit::detach(_initSocket());
        else
            closeChannel();
    });
    // Every opening, the reconnect timer's too, subscribes again: a new socket knows no vendor.
    connect(&socket_, &SocketService::opened, this, [this] { kit::detach(_subscribeToVendor()); });
    connect(&signIn_, &SignInSource::authenticatedChanged, this,
            [this](bool signedIn) { kit::detach(onSignInChanged(signedIn)); });
    if (renewToken_)
        socket_.setRenewal([this](QString refused) { return renewChannel(std::move(refused)); });
}

MyAppState::~MyAppState() {
    network_.reset();
    debounce_.stop();
    disconnect(&kit::AppLifecycle::instance(), nullptr, this, nullptr);
    disconnect(&store_, nullptr, this, nullptr);
    if (renewToken_)
        socket_.setRenewal(nullptr);
    socket_.disconnect();
}

void MyAppState::inserted() {
    auto& lifecycle = kit::AppLifecycle::instance();
    connect(&lifecycle, &kit::AppLifecycle::changed, this, &MyAppState::didChangeAppLifecycleState);
    connect(&lifecycle, &kit::AppLifecycle::resumed, this, [this] { kit::detach(resume()); });
    // The sign-in holder checks the stored sign-in once, at its creation; one that settled before
    // this view listened (a store that answered at once) is the change from the initial
    // signed-out state.
    if (signIn_.current().isAuthenticated)
        kit::detach(onSignInChanged(true));
    kit::detach(_initSocket());
    connect(&store_, &SecureStorageService::changed, this, [this](const StoreChange& change) {
        if (change.key == SecureStorageService::kAuthId) {
            if (subscriptionMissed_ && change.value && !change.value->isEmpty()) {
                subscriptionMissed_ = false; // one more try, not one per write
                kit::detach(_subscribeToVendor());
            }
            return;
        }
        if (change.key != SecureStorageService::kAuthToken)
            return; // a delete of everything ("__all__") among them
        if (change.value && !change.value->isEmpty())
            kit::detach(_initSocket());
        else
            closeChannel();
    });
    // Once the first frame is up: the platform's permission checks and its network information
    // load their back ends (positioning, the network manager), which that frame does not need.
    QPointer<MyAppState> self(this);
    kit::afterNextFrame([self] {
        if (self)
            QTimer::singleShot(0, self, [state = self.data()] { state->startPlatformChecks(); });
    });
}

void MyAppState::startPlatformChecks() {
    kit::detach(PermissionService::requestAllPermissions()); // never fails; its answer is not needed here
    network_ = kit::Connectivity::onConnectivityChanged(
        this, [this](const QStringList& kinds) { onNetworkChange(kinds); }, messenger_);
}

void MyAppState::onNetworkChange(const QStringList& kinds) {
    // Only the last change of a burst counts.
    networkUp_ = kit::Connectivity::isUp(kinds);
    debounce_.start();
}

void MyAppState::closeChannel() {
    subscriptionMissed_ = false;

    socket_.disconnect();
}

QString MyAppState::channelAddress(const QString& socketUrl, const QString& token) {
    return socketUrl + QStringLiteral("?token=") + token;
}

QCoro::Task<std::optional<QString>> MyAppState::renewChannel(QString refusedUrl) {
    QPointer<MyAppState> self(this);
    SecureStorageService& store = store_; // process-wide
    const quint64 epoch = store.accountEpoch();
    const QString socketUrl = kit::DotEnv::get(QStringLiteral("SOCKET_URL"));
    const QString prefix = channelAddress(socketUrl, QString());
    if (socketUrl.isEmpty() || !refusedUrl.startsWith(prefix))
        co_return std::nullopt;
    const auto renew = renewToken_; // this view may go while the renewal runs
    if (!co_await renew(refusedUrl.mid(prefix.size())) || !self || !store.isCurrent(epoch))
        co_return std::nullopt;
    const std::optional<QString> token = co_await store.read(SecureStorageService::kAuthToken);
    if (!self || !store.isCurrent(epoch) || !token || token->isEmpty())
        co_return std::nullopt;
    co_return channelAddress(socketUrl, *token);
}

QCoro::Task<> MyAppState::_initSocket() {
    QPointer<MyAppState> self(this);
    if (const std::shared_ptr<kit::FlightLanded> run = starting_) {
        // The run under way may have read what this trigger changed: one more run after it.
        startAgain_ = true;
        co_await qCoro(run.get(), &kit::FlightLanded::landed);
        co_return;
    }
    const auto run = std::make_shared<kit::FlightLanded>();
    starting_ = run;
    do {
        startAgain_ = false;
        co_await startChannelOnce();
        if (!self)
            co_return;
    } while (startAgain_);
    starting_.reset();
    emit run->landed();
    emit startChannelDone();
}

QCoro::Task<> MyAppState::startChannelOnce() {
    QPointer<MyAppState> self(this);
    // A close (a sign-out's among them) while this run waits makes what it read stale: the old
    // token, say. It then ends without opening.
    const quint64 closings = socket_.closings();
    try {
        const std::optional<QString> token = co_await store_.read(SecureStorageService::kAuthToken);
        if (!self || closings != socket_.closings() || !token || token->isEmpty())
            co_return;
        const QStringList kinds = co_await kit::Connectivity::checkConnectivity(messenger_);
        if (!self || closings != socket_.closings() || kinds.contains(QStringLiteral("none")))
            co_return;
        const QString socketUrl = kit::DotEnv::get(QStringLiteral("SOCKET_URL"));
        if (socketUrl.isEmpty())
            co_return;
        const QString address = channelAddress(socketUrl, *token);
        const auto prepare = prepareChannel_; // this view may go while it runs
        co_await prepare();
        if (!self || closings != socket_.closings())
            co_return;
        // The subscription follows from the opening itself (see the constructor).
        if (!socket_.isConnectedTo(address))
            co_await socket_.connect(address, true);
    } catch (const std::exception&) {
        // A failed read, check or connect ends this run; the next trigger tries again.
    }
}

QCoro::Task<> MyAppState::_subscribeToVendor() {
    QPointer<MyAppState> self(this);
    SecureStorageService& store = store_; // process-wide
    // The id read belongs to the account current now: after a sign-out (and a new sign-in) it
    // must not go out on the next account's channel.
    const quint64 epoch = store.accountEpoch();
    try {
        const std::optional<QString> id = co_await store.read(SecureStorageService::kAuthId);
        if (!self || !store.isCurrent(epoch))
            co_return;
        subscriptionMissed_ = !id || id->isEmpty();
        if (subscriptionMissed_)
            co_return;
        bool ok = false;
        const qint64 vendorId = id->toLongLong(&ok, 10);
        if (!ok)
            throw std::invalid_argument("the stored account id is no integer");
        SubscribeVendorMessage message;
        message.vendorId = vendorId;
        socket_.send(message.toJson());
        print(QStringLiteral("Subscribed to vendor events for vendor ID: ") + *id);
        // What the channel carries from now on; the order list fetches what it missed before.
        socket_.markSubscribed();
    } catch (const std::exception& e) {
        print(QStringLiteral("Vendor subscription failed: ") + errorText(e));
    }
}

QCoro::Task<> MyAppState::onSignInChanged(bool signedIn) {
    QPointer<MyAppState> self(this);
    try {
        if (signedIn) {
            co_await _initSocket();
            if (!self)
                co_return;
            // Every key is stored by now.
            if (subscriptionMissed_) {
                subscriptionMissed_ = false;
                kit::detach(_subscribeToVendor());
            }
            co_await _syncFcmToken();
            if (!self)
                co_return;
            co_await _handleNotification();
        } else {
            kit::detach(_deleteFcmToken());
            closeChannel();
        }
    } catch (const std::exception& e) {
        print(QStringLiteral("Error handling auth state change: ") + errorText(e));
    }
}

QCoro::Task<> MyAppState::_syncFcmToken() {
    QPointer<MyAppState> self(this);
    SecureStorageService& store = store_; // process-wide
    const quint64 epoch = store.accountEpoch();
    try {
        const std::optional<QString> token = co_await PushMessaging::getToken();
        if (!token || token->isEmpty()) {
            print(QStringLiteral("App: FCM token unavailable, skipping sync"));
            co_return;
        }
        if (!self || !view_)
            co_return; // no longer mounted
        if (!store.isCurrent(epoch))
            co_return; // the account it was for has ended
        if (!sendToken_)
            throw std::logic_error("nothing sends the device token");
        co_await sendToken_(*token);
    } catch (const std::exception& e) {
        print(QStringLiteral("App: Failed to sync FCM token: ") + errorText(e));
    }
}

QCoro::Task<> MyAppState::_handleNotification() {
    if (pushPermissionAsked_)
        co_return;
    pushPermissionAsked_ = true;
    co_await PushMessaging::requestPermission(); // a failure goes to the sign-in reaction
}

QCoro::Task<> MyAppState::_deleteFcmToken() {
    try {
        co_await PushMessaging::deleteToken();
    } catch (const std::exception& e) {
        print(QStringLiteral("App: Failed to delete FCM token: ") + errorText(e));
    }
}

void MyAppState::didChangeAppLifecycleState(Qt::ApplicationState state) {
    // Only a suspended app is paused: a window that lost the focus or was minimised still serves
    // the counter.
    if (state == Qt::ApplicationSuspended)
        closeChannel();
}

QCoro::Task<> MyAppState::resume() {
    QPointer<MyAppState> self(this);
    try {
        const QStringList kinds = co_await kit::Connectivity::checkConnectivity(messenger_);
        // Any connection but none: a wired counter is the usual case.
        if (self && kit::Connectivity::isUp(kinds))
            co_await _initSocket();
    } catch (const std::exception&) {
        // The next trigger tries again.
    }
}

} // namespace orvane
