#pragma once

#include <QList>
#include <QString>

namespace orvane {

enum class NotificationStateStatus { idle };

// The notification holder's only state: nothing to show. Any two are equal.
struct NotificationState {
    QList<QString> notifications; // always empty
    NotificationStateStatus status = NotificationStateStatus::idle;
    QString message; // always empty

    bool operator==(const NotificationState&) const { return true; }
};

} // namespace orvane
