#pragma once

// The live order list as the journeys read it: its cards are rows of the list view's model, read
// by role name, and taps go through the window at the places the view hit-tests.
#include "journey.h"

#include "support/widget_support.h"

#include <QAbstractItemView>
#include <QMetaObject>
#include <QRect>
#include <QtTest>

namespace e2e {

// The order list the window shows, or null.
inline QAbstractItemView* orderList(const Journey& journey) {
    return qobject_cast<QAbstractItemView*>(journey.visible(QStringLiteral("orderCards")));
}

inline int roleOf(const QAbstractItemModel* model, const QByteArray& name) {
    return model ? model->roleNames().key(name, -1) : -1;
}

// One role of every listed order, top first.
inline QVariantList listedValues(const Journey& journey, const QByteArray& role) {
    QVariantList values;
    QAbstractItemView* view = orderList(journey);
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    const int id = roleOf(model, role);
    for (int row = 0; model && id >= 0 && row < model->rowCount(); ++row)
        values << model->index(row, 0).data(id);
    return values;
}

inline QStringList listedCustomers(const Journey& journey) {
    QStringList names;
    for (const QVariant& name : listedValues(journey, "customerName"))
        names << name.toString();
    return names;
}

inline QList<qint64> listedIds(const Journey& journey) {
    QList<qint64> ids;
    for (const QVariant& id : listedValues(journey, "orderId"))
        ids << id.toLongLong();
    return ids;
}

// The list shows with at least one card in view.
inline bool ordersShown(const Journey& journey) {
    QAbstractItemView* view = orderList(journey);
    return view && view->model() && view->model()->rowCount() > 0 &&
           view->viewport()->rect().intersects(view->visualRect(view->model()->index(0, 0)));
}

inline bool waitOrders(const Journey& journey, int ms = 15000) {
    return QTest::qWaitFor([&] { return ordersShown(journey); }, ms);
}

// Where the view draws a part ("card", "reject", "accept") of the row, in its viewport.
inline QRect orderPart(QAbstractItemView* view, int row, const QString& part) {
    QRect rect;
    QMetaObject::invokeMethod(view, "partRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, row),
                              Q_ARG(QString, part));
    return rect;
}

// Scrolls the row into view and taps the part through the window; false when the row does not
// offer it.
inline bool tapOrder(const Journey& journey, int row, const QString& part) {
    QAbstractItemView* view = orderList(journey);
    if (!view || row < 0 || row >= view->model()->rowCount())
        return false;
    view->scrollTo(view->model()->index(row, 0));
    QCoreApplication::processEvents();
    const QRect rect = orderPart(view, row, part);
    if (rect.isNull() || !view->viewport()->rect().contains(rect.center()))
        return false;
    testsupport::clickThroughWindow(view->viewport(), rect.center());
    return true;
}

} // namespace e2e
