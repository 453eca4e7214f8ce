#include "infrastructure/services/socket_service.h"

#include "infrastructure/services/socket_codec.h"

#include <kit/core/support/detach.h>

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QWebSocket>

#include <coroutine>
#include <limits>
#include <optional>

namespace orvane {

namespace {

// Qt tells the status of a refused handshake only in its error text.
bool refusedAsUnauthorized(const QString& error) {
    static const QRegularExpression status(QStringLiteral("status code: 401\\b"));
    return status.match(error).hasMatch();
}

} // namespace

// The outcome of one opening, for the connect call that started it.
struct SocketService::OpenWait {
    std::optional<bool> opened;
    std::coroutine_handle<> waiter;

    // Trivial on purpose: g++ 12 may copy an awaiter and mishandles temporaries with destructors
    // in a co_await. The coroutine's own shared pointer keeps the state alive.
    struct Awaiter {
        OpenWait* wait;
        bool await_ready() const { return wait->opened.has_value(); }
        void await_suspend(std::coroutine_handle<> h) { wait->waiter = h; }
        bool await_resume() const { return wait->opened.value_or(false); }
    };
};

SocketService& SocketService::instance() {
    static auto* service = new SocketService();
    return *service;
}

SocketService::SocketService(std::unique_ptr<ReconnectTimer> timer, std::unique_ptr<ReconnectTimer> liveness,
                             std::unique_ptr<ReconnectTimer> trial, QObject* parent)
    : QObject(parent)
    , timer_(timer ? std::move(timer) : std::make_unique<QtReconnectTimer>())
    , liveness_(liveness ? std::move(liveness) : std::make_unique<QtReconnectTimer>())
    , trial_(trial ? std::move(trial) : std::make_unique<QtReconnectTimer>()) {}

SocketService::~SocketService() {
    timer_->stop();
    liveness_->stop();
    trial_->stop();
    if (QWebSocket* socket = detachChannel()) {
        socket->disconnect(this);
        socket->abort();
    }
}

std::chrono::seconds SocketService::reconnectDelay(int attempts) {
    // min(2^attempts, 30) without ever shifting past the width of an int.
    if (attempts <= 0)
        return std::chrono::seconds(1);
    if (attempts >= 5)
        return std::chrono::seconds(30);
    return std::chrono::seconds(1 << attempts);
}

QCoro::Task<bool> SocketService::connect(QString url, bool autoReconnect) {
    if (channel_) {
        if (url == channelUrl_)
            co_return true; // already open, or opening, to this address
        // The old address carries an old token, or another account's: that channel must not stay.
        closeForSwitch();
    }
    url_ = url;
    autoReconnect_ = autoReconnect;
    auto wait = std::make_shared<OpenWait>();
    openWait_ = wait;
    open();
    co_return co_await OpenWait::Awaiter{wait.get()};
}

void SocketService::open() {
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Far above any real message; a bigger one would be held whole in memory.
    socket->setMaxAllowedIncomingFrameSize(quint64(kMaxIncomingMessage));
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxIncomingMessage));
    channel_ = socket;
    channelUrl_ = url_;
    phase_ = Phase::opening;
    QObject::connect(socket, &QWebSocket::connected, this, [this, socket] { onConnected(socket); });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) { onSocketError(socket); });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] { onSocketEnd(socket); });
    QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                     [this, socket](const QString& text) { onText(socket, text); });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray&) {
        if (socket != channel_ || phase_ != Phase::open)
            return;
        onAlive(socket);
        reportError(QStringLiteral("Failed to parse WebSocket message: a binary frame holds no text"));
    });
    QObject::connect(socket, &QWebSocket::pong, this,
                     [this, socket](quint64, const QByteArray&) { onAlive(socket); });
    const QUrl address(url_, QUrl::StrictMode);
    if (url_.isEmpty() || !address.isValid()) {
        failOpening(QStringLiteral("the address is no valid URI"));
        return;
    }
    // QWebSocket has no limit of its own: a far end that accepts and never answers the upgrade
    // would keep this opening for ever.
    trial_->start(kOpeningLimit, [this] { openingTimedOut(); });
    socket->open(address);
}

void SocketService::openingTimedOut() {
    if (!channel_ || phase_ != Phase::opening)
        return;
    qInfo().noquote() << QStringLiteral(
                             "Realtime channel: no answer to the opening within %1 s; reconnecting")
                             .arg(kOpeningLimit.count());
    failOpening(QStringLiteral("no answer to the opening within %1 s").arg(kOpeningLimit.count()));
}

void SocketService::channelProved() {
    if (!channel_ || phase_ != Phase::open)
        return;
    trial_->stop();
    attempts_ = 0;
}

void SocketService::onConnected(QWebSocket* socket) {
    if (socket != channel_ || phase_ != Phase::opening)
        return;
    phase_ = Phase::open;
    renewedUrl_.clear();
    // A service that closes each channel right after it opened must not be reopened at once:
    // the back-off resets only once this channel proves itself.
    trial_->start(kSteadyAfter, [this] { channelProved(); });
    if (openings_ < std::numeric_limits<int>::max())
        ++openings_;
    timer_->stop();
    awaitingPong_ = false;
    liveness_->start(kPingInterval, [this] { ping(); });
    const QStringList queued = std::exchange(pending_, {});
    for (const QString& text : queued) {
        if (socket->sendTextMessage(text) <= 0 && !text.isEmpty())
            reportError(QStringLiteral("Send failed: ") + socket->errorString());
    }
    emit opened();
    finishOpening(true);
}

void SocketService::onSocketError(QWebSocket* socket) {
    if (socket != channel_)
        return;
    if (phase_ == Phase::opening) {
        const QString refused = channelUrl_;
        // An expired access token: renewed once, then reopened with the new one at once. An
        // address the last renewal gave that is refused again waits for the back-off.
        const bool renew =
            renewal_ && !renewing_ && refused != renewedUrl_ && refusedAsUnauthorized(socket->errorString());
        failOpening(socket->errorString(), !renew);
        if (renew)
            kit::detach(renewAndReopen(refused));
        return;
    }
    reportError(socket->errorString());
    handleDisconnect(socket);
}

void SocketService::onSocketEnd(QWebSocket* socket) {
    if (socket == channel_ && socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
        // The socket refused a message over the limit and closed itself.
        qInfo().noquote() << QStringLiteral("Realtime channel: refused a message over %1 bytes; reconnecting")
                                 .arg(kMaxIncomingMessage);
    }
    if (socket == channel_ && phase_ == Phase::opening) {
        const QString reason = socket->errorString();
        failOpening(reason.isEmpty() ? QStringLiteral("the connection closed") : reason);
        return;
    }
    handleDisconnect(socket);
}

void SocketService::onText(QWebSocket* socket, const QString& text) {
    if (socket != channel_ || phase_ != Phase::open)
        return;
    onAlive(socket);
    const DecodedFrame frame = decodeTextFrame(text);
    if (frame.ok()) {
        channelProved();
        emit messageReceived(frame.value);
    } else {
        reportError(frame.error);
    }
}

void SocketService::onAlive(QWebSocket* socket) {
    if (socket != channel_ || phase_ != Phase::open || !awaitingPong_)
        return;
    awaitingPong_ = false;
    liveness_->start(kPingInterval, [this] { ping(); });
}

void SocketService::ping() {
    if (!channel_ || phase_ != Phase::open)
        return;
    awaitingPong_ = true;
    liveness_->start(kPongWait, [this] { dropSilent(); });
    channel_->ping();
}

void SocketService::dropSilent() {
    if (!channel_ || phase_ != Phase::open || !awaitingPong_)
        return;
    qInfo().noquote() << QStringLiteral("Realtime channel: no answer within %1 s of a ping; reconnecting")
                             .arg(kPongWait.count());
    reportError(QStringLiteral("Connection lost: no answer to a ping"));
    // Half-open: a closing handshake would wait for a peer that does not answer.
    QWebSocket* socket = detachChannel();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (autoReconnect_)
        scheduleReconnect();
}

void SocketService::closeForSwitch() {
    const bool wasOpening = phase_ == Phase::opening;
    QWebSocket* socket = detachChannel();
    socket->disconnect(this); // its end schedules nothing
    if (wasOpening)
        socket->abort();
    else
        socket->close(QWebSocketProtocol::CloseCodeNormal);
    socket->deleteLater();
    timer_->stop();
    if (wasOpening) {
        dropPending(QStringLiteral("the channel was replaced before it opened"));
        finishOpening(false);
    }
}

void SocketService::markSubscribed() {
    if (channel_ && phase_ == Phase::open)
        emit subscribed(openings_ > 1);
}

void SocketService::failOpening(const QString& error, bool reconnect) {
    if (QWebSocket* socket = detachChannel()) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    reportError(QStringLiteral("Connection failed: ") + error);
    dropPending(QStringLiteral("the channel did not open"));
    if (autoReconnect_ && reconnect)
        scheduleReconnect();
    finishOpening(false);
}

QCoro::Task<> SocketService::renewAndReopen(QString refusedUrl) {
    QPointer<SocketService> self(this);
    const quint64 session = sessions_;
    renewing_ = true;
    std::optional<QString> renewed;
    try {
        const Renewal renewal = renewal_; // may be replaced while it runs
        renewed = co_await renewal(refusedUrl);
    } catch (const std::exception& e) {
        if (self && session == sessions_)
            reportError(QStringLiteral("Connection failed: the token could not be renewed: ") +
                        QString::fromUtf8(e.what()));
    }
    // A renewal of an ended session decides nothing for the next one.
    if (!self || session != sessions_)
        co_return;
    renewing_ = false;
    if (renewed)
        renewedUrl_ = *renewed;
    // A close (a sign-out after a refused renewal among them), or an opening to another address,
    // while the renewal ran decides instead.
    if (!autoReconnect_ || channel_ || url_ != refusedUrl)
        co_return;
    if (renewed && !renewed->isEmpty() && *renewed != refusedUrl) {
        url_ = *renewed;
        open();
        co_return;
    }
    scheduleReconnect();
}

void SocketService::handleDisconnect(QWebSocket* socket) {
    if (socket == channel_) {
        detachChannel();
        socket->close(QWebSocketProtocol::CloseCodeNormal); // may report the end at once: counted again
        socket->deleteLater();
    } else if (channel_) {
        return; // the end of an earlier channel says nothing about the current one
    }
    if (autoReconnect_)
        scheduleReconnect();
}

void SocketService::scheduleReconnect() {
    timer_->stop();
    const auto delay = reconnectDelay(attempts_);
    if (attempts_ < std::numeric_limits<int>::max())
        ++attempts_;
    timer_->start(delay, [this] {
        if (!url_.isEmpty() && !channel_)
            open();
    });
}

void SocketService::disconnect() {
    ++closings_;
    autoReconnect_ = false;
    timer_->stop();
    const bool wasOpening = channel_ && phase_ == Phase::opening;
    if (QWebSocket* socket = detachChannel()) {
        socket->disconnect(this); // its end schedules nothing
        if (wasOpening)
            socket->abort();
        else
            socket->close(QWebSocketProtocol::CloseCodeNormal);
        socket->deleteLater();
    }
    if (wasOpening) {
        dropPending(QStringLiteral("the channel was closed before it opened"));
        finishOpening(false);
    }
}

void SocketService::endSession() {
    disconnect();
    ++sessions_;
    openings_ = 0;
    attempts_ = 0;
    // The next account's first refusal renews for that account.
    renewing_ = false;
    renewedUrl_.clear();
}

void SocketService::send(const nlohmann::ordered_json& message) {
    if (!channel_) {
        reportError(QStringLiteral("Not connected"));
        return;
    }
    const std::optional<QString> text = frameText(message);
    if (!text)
        return;
    if (phase_ == Phase::opening) {
        // A text sent during the handshake would be dropped: it goes once the channel is open.
        pending_.append(*text);
        return;
    }
    if (channel_->sendTextMessage(*text) <= 0)
        reportError(QStringLiteral("Send failed: ") + channel_->errorString());
}

bool SocketService::trySend(const nlohmann::ordered_json& message) {
    if (!channel_ || phase_ != Phase::open) {
        reportError(QStringLiteral("Send failed: the channel is not open"));
        return false;
    }
    const std::optional<QString> text = frameText(message);
    if (!text)
        return false;
    if (channel_->sendTextMessage(*text) <= 0) {
        reportError(QStringLiteral("Send failed: ") + channel_->errorString());
        return false;
    }
    return true;
}

std::optional<QString> SocketService::frameText(const nlohmann::ordered_json& message) {
    try {
        return QString::fromStdString(message.dump());
    } catch (const nlohmann::json::exception& e) {
        reportError(QStringLiteral("Send failed: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

bool SocketService::isConnectedTo(const QString& url) const {
    return channel_ && phase_ == Phase::open && channelUrl_ == url;
}

void SocketService::finishOpening(bool opened) {
    auto wait = std::exchange(openWait_, nullptr);
    if (!wait)
        return;
    wait->opened = opened;
    if (wait->waiter) {
        // Resumed from the event loop, not from inside the socket's own signal.
        QMetaObject::invokeMethod(
            this, [wait] { wait->waiter.resume(); }, Qt::QueuedConnection);
    }
}

void SocketService::dropPending(const QString& reason) {
    const QStringList dropped = std::exchange(pending_, {});
    for (qsizetype i = 0; i < dropped.size(); ++i)
        reportError(QStringLiteral("Send failed: ") + reason);
}

QWebSocket* SocketService::detachChannel() {
    liveness_->stop();
    trial_->stop();
    awaitingPong_ = false;
    QWebSocket* socket = std::exchange(channel_, nullptr);
    channelUrl_.clear();
    return socket;
}

void SocketService::reportError(const QString& error) {
    emit messageError(hideUrlSecrets(hideUrlSecrets(error, url_), channelUrl_));
}

} // namespace orvane
