#pragma once

#include "infrastructure/services/reconnect_timer.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace orvane {

// The app's one WebSocket to the service's realtime endpoint. It reopens the channel with a
// growing delay after a failure or a drop, and hands every incoming message, decoded, to
// `messageReceived`; every failure goes to `messageError`, none is thrown.
//
// A connection can go half-open (TCP stays up, nothing flows), so an open channel is pinged every
// 15 s; when neither the pong nor any message comes within 10 s of a ping, the socket is dropped
// and reopened with the usual back-off. An incoming message over 1 MB is refused: the socket closes
// and reopens, with one console line. An opening that has not completed within 10 s is given up and
// retried with the back-off, which resets only once a channel has stayed open for 30 s or delivered
// a message. A handshake refused with 401 asks the renewal hook for a fresh address first.
class SocketService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kPingInterval{15};
    static constexpr std::chrono::seconds kPongWait{10};
    static constexpr qint64 kMaxIncomingMessage = 1024 * 1024;
    static constexpr std::chrono::seconds kOpeningLimit{10};
    static constexpr std::chrono::seconds kSteadyAfter{30};

    // Renews the access token that the refused address carried and gives the address to open
    // with the new one, or none when nothing was renewed.
    using Renewal = std::function<QCoro::Task<std::optional<QString>>(QString refusedUrl)>;

    // The app's instance, created on first use and never released.
    static SocketService& instance();
    // Tests make their own, with timers they drive: the reconnect's, the ping's, and the trial's
    // (the opening's time limit, then the open channel's 30 s before the back-off resets).
    explicit SocketService(std::unique_ptr<ReconnectTimer> timer = nullptr,
                           std::unique_ptr<ReconnectTimer> liveness = nullptr,
                           std::unique_ptr<ReconnectTimer> trial = nullptr, QObject* parent = nullptr);
    ~SocketService() override;

    // True once a channel to url is open, false when opening failed. While a channel to the same
    // url is open or opening it gives true at once and keeps that channel; a channel to another url
    // (a refreshed token, another account) is closed and one to url opened in its place.
    QCoro::Task<bool> connect(QString url, bool autoReconnect = true);
    // Closes the channel with code 1000 and stops reconnecting, until the next connect.
    void disconnect();
    // A disconnect at the end of a session: the openings, the back-off and the renewal under way
    // are forgotten too, so that the next account's first channel is a first opening and its
    // first refusal is renewed.
    void endSession();
    // Sends one text frame. While the channel is still opening the text waits for it to open.
    void send(const nlohmann::ordered_json& message);
    // Sends one text frame on the open channel, never queued: false, with the failure on
    // messageError, when no channel is open or the frame could not be written. For a message
    // whose loss the caller must know of.
    bool trySend(const nlohmann::ordered_json& message);
    // True when a channel is open and was opened with exactly this url.
    bool isConnectedTo(const QString& url) const;

    // Reconnects scheduled since a channel last stayed open for 30 s or delivered a message.
    int attempts() const { return attempts_; }
    // Calls of disconnect() so far: a start that read its address before the last one is stale.
    quint64 closings() const { return closings_; }
    // Channels opened so far, reconnects included.
    int openings() const { return openings_; }
    // Whoever sends a fresh channel's subscription says so once it went out: `subscribed` follows.
    void markSubscribed();
    // The wait before the reconnect scheduled after `attempts` earlier ones: 1, 2, 4, 8, 16, then 30 s.
    static std::chrono::seconds reconnectDelay(int attempts);
    // Asked when the service refuses a handshake with 401; without it, the back-off goes on.
    void setRenewal(Renewal renewal) { renewal_ = std::move(renewal); }

signals:
    // A channel has just opened: the first connect's or a reconnect's. What a fresh channel needs
    // (a subscription) goes out from here, so that no reopening misses it.
    void opened();
    // The subscription of the channel that opened last has gone out (markSubscribed). reopened is
    // false for the first channel of the run: what was missed while no channel was open can only
    // be fetched again once a later one carries the subscription.
    void subscribed(bool reopened);
    // Each decoded message, whatever its JSON kind.
    void messageReceived(const nlohmann::json& message);
    // Connection, decoding and sending failures, with every secret of the address hidden.
    void messageError(const QString& error);

private:
    struct OpenWait;
    enum class Phase { opening, open };

    void open();
    void onConnected(QWebSocket* socket);
    void onSocketError(QWebSocket* socket);
    void onSocketEnd(QWebSocket* socket);
    void onText(QWebSocket* socket, const QString& text);
    void onAlive(QWebSocket* socket);
    void ping();
    void dropSilent();
    void closeForSwitch();
    // Ends a failed opening; the usual back-off follows when reconnect is true.
    void failOpening(const QString& error, bool reconnect = true);
    void openingTimedOut();
    void channelProved();
    QCoro::Task<> renewAndReopen(QString refusedUrl);
    void handleDisconnect(QWebSocket* socket);
    void scheduleReconnect();
    void finishOpening(bool opened);
    void dropPending(const QString& reason);
    QWebSocket* detachChannel();
    void reportError(const QString& error);
    // The message's JSON text, or none with the failure reported.
    std::optional<QString> frameText(const nlohmann::ordered_json& message);

    std::unique_ptr<ReconnectTimer> timer_;
    std::unique_ptr<ReconnectTimer> liveness_; // the next ping, or the wait for its answer
    bool awaitingPong_ = false;
    int openings_ = 0;
    quint64 closings_ = 0;
    QWebSocket* channel_ = nullptr;
    Phase phase_ = Phase::opening;
    QString url_;        // the address the next opening and every reconnect use
    QString channelUrl_; // the address the current channel was opened with
    bool autoReconnect_ = true;
    int attempts_ = 0;
    QStringList pending_; // texts sent while the channel was opening
    std::shared_ptr<OpenWait> openWait_;

    std::unique_ptr<ReconnectTimer> trial_; // the opening's limit, then the open channel's 30 s
    Renewal renewal_;
    quint64 sessions_ = 0; // calls of endSession(): a renewal that began before the last one is stale
    bool renewing_ = false;
    // The address the last renewal gave: refused again, it waits for the back-off instead.
    QString renewedUrl_;
};

} // namespace orvane
