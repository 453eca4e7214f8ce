#pragma once

#include <kit/core/support/connectivity.h>
#include <kit/core/support/single_flight.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kit {
class Messenger;
}

namespace orvane {

class SecureStorageService;
class SignInSource;
class SocketService;

// The root view's app-wide reactions: the realtime channel opened and closed as the sign-in, the
// network, the stored token and the app's lifecycle change, the vendor subscription on every
// opening of it, and the push-token steps. Lives as long as the root view.
class MyAppState : public QObject {
    Q_OBJECT
public:
    struct Services {
        SocketService* socket = nullptr;       // the app's channel when none
        SecureStorageService* store = nullptr; // the app's store when none
        kit::Messenger* messenger = nullptr;   // the current one when none
        // Sends the device token to the service (the notification repository of the view tree).
        std::function<QCoro::Task<>(QString token)> sendToken;
        // Renews the session after the channel refused this access token (the REST session's
        // renewal); true when a new one is stored. Without it a refused channel only backs off.
        std::function<QCoro::Task<bool>(QString token)> renewToken;
        // Readies what opening the channel needs before it is opened. By default, the TLS back
        // end, which the channel's socket loads when it is made even for a plain address, loads
        // on a pool thread (about 9 ms and two libraries): the first page is built meanwhile.
        std::function<QCoro::Task<>()> prepareChannel;
    };
    static constexpr std::chrono::milliseconds kNetworkDebounce{300};

    MyAppState(SignInSource& signIn, QWidget* view, Services services);
    // The view's removal: stops every reaction and closes the channel.
    ~MyAppState() override;

    // The view's insertion: observes the lifecycle, checks the stored sign-in, asks for the
    // permissions, starts the channel and listens to the network and the store.
    void inserted();

    // The start-channel step. Runs that overlap are one run (and one run more when a trigger came
    // while it ran), so that one opening sends one subscription.
    QCoro::Task<> _initSocket();
    QCoro::Task<> _subscribeToVendor();
    QCoro::Task<> _syncFcmToken();
    QCoro::Task<> _handleNotification();
    QCoro::Task<> _deleteFcmToken();
    // The reaction to the signed-in flag turning on or off.
    QCoro::Task<> onSignInChanged(bool signedIn);
    void didChangeAppLifecycleState(Qt::ApplicationState state);

    // SOCKET_URL followed by "?token=" and the token, as they are.
    static QString channelAddress(const QString& socketUrl, const QString& token);

signals:
    void startChannelDone();

private:
    QCoro::Task<> startChannelOnce();
    QCoro::Task<> resume();
    void startPlatformChecks();
    void onNetworkChange(const QStringList& kinds);
    void closeChannel();
    // The channel's address with the renewed token, after it refused refusedUrl's.
    QCoro::Task<std::optional<QString>> renewChannel(QString refusedUrl);

    SignInSource& signIn_;
    QPointer<QWidget> view_;
    SocketService& socket_;
    SecureStorageService& store_;
    kit::Messenger* messenger_;
    std::function<QCoro::Task<>(QString)> sendToken_;
    std::function<QCoro::Task<bool>(QString)> renewToken_;
    std::function<QCoro::Task<>()> prepareChannel_;
    std::unique_ptr<kit::Connectivity::Subscription> network_;
    QTimer debounce_;
    bool networkUp_ = true;
    bool pushPermissionAsked_ = false;
    // The start under way, if any. Callers that come while it runs wait for its landing, which
    // it signals once: the repeating startChannelDone can be emitted twice before a queued
    // waiter wakes, and a waiter woken twice would run on after its frame is gone.
    std::shared_ptr<kit::FlightLanded> starting_;
    bool startAgain_ = false;
    // The open channel's subscription found no account id yet: the sign-in stores it after the
    // access token, whose arrival may already have opened the channel.
    bool subscriptionMissed_ = false;
};

} // namespace orvane
