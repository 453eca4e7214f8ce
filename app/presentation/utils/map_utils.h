#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

class QWidget;

namespace orvane {

// Opens a position in the external web map.
class MapUtils {
public:
    // coordinates: latitude, longitude (further values are ignored). Never fails: a missing
    // position or a failed launch shows a floating error, unless the context has gone meanwhile.
    static QCoro::Task<> openLocationInMap(QList<double> coordinates, QWidget* context);

    // https://<web map host>/maps/search/?api=1&query=<lat>%2C<lng>
    static QUrl webMapAddress(double latitude, double longitude);
};

} // namespace orvane
