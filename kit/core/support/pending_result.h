#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>

namespace kit {

// The answer of a plug-in call that arrives through later signals: the first success or failure
// settles it, later ones are ignored. Settling may happen before anyone waits.
class PendingResult : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isSettled() const { return settled_; }
    void succeed(const QVariant& value = {});
    void fail(const QString& code, const QString& message);
    // Fails with "timeout" unless settled within ms.
    void failAfter(int ms, const QString& message);

    // The value, or a ChannelError with the failure's code and message.
    QCoro::Task<QVariant> result();

signals:
    void settled();

private:
    bool settled_ = false;
    QVariant value_;
    QString errorCode_;
    QString errorMessage_;
};

} // namespace kit
