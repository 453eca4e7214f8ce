#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include <functional>

namespace kit::http {

// Takes an answer's body as it arrives, up to a cap, for each client that reads from the network.
// Qt's network thread reads only a small read-ahead past what was taken here, so an answer refused
// stops on the wire: past the cap, declared or read, the reply is aborted from the event loop and
// nothing more is taken. Lives beside the reply until it finishes; its links go with it.
class CappedReader {
public:
    // What the network thread may read ahead of the body taken so far.
    static constexpr qint64 kReadAheadBytes = 256 * 1024;

    // Starts on a reply just sent. `moved` runs at every sign that the answer moves (its head,
    // each piece of its body), for an idle limit.
    CappedReader(QNetworkReply& reply, qint64 cap, std::function<void()> moved = {});
    CappedReader(const CappedReader&) = delete;
    CappedReader& operator=(const CappedReader&) = delete;

    qint64 cap() const { return cap_; }
    // The answer passed the cap; the reply is aborted, or about to be.
    bool tooLarge() const { return tooLarge_; }
    // Once the reply has finished: takes what is left and hands the body over (none once the
    // answer was too large).
    QByteArray finish();

    // The most body bytes one answer has held at once since the last reset: what was taken and
    // what waited in its reply. It shows whether the read-ahead holds.
    static qint64 mostHeld();
    static void resetMostHeld();

private:
    void take();
    void refuse();

    QPointer<QNetworkReply> reply_;
    const qint64 cap_;
    std::function<void()> moved_;
    QByteArray body_;
    bool tooLarge_ = false;
    QObject listening_; // the context of this reader's links alone: the reply's own stay
};

// Whether a finished reply did not bring a whole answer: none came, or the network failed or the
// reply was given up after its head. The error Qt sets for a status of 400 and above, once such
// an answer is in, comes from the status: that answer is whole.
bool cutShort(const QNetworkReply& reply);

// The name of a reply's error, for a message: Qt's own texts can quote the whole address.
QString networkErrorName(QNetworkReply::NetworkError error);

} // namespace kit::http
