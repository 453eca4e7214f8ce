#pragma once

#include "domain/order/order.h"

#include <QAbstractItemDelegate>
#include <QCache>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>

#include <functional>

namespace orvane {

// Draws one order of the live list as its card, without a widget: who ordered and when, its
// status, what was ordered and, while it waits for the restaurant, the reject and accept controls
// (round icons on a narrow window, labelled buttons on a wide one), or a spinner while a decision
// runs. A lottery order has a red frame and a banner. The rows come from OrderListModel; the view
// tells which control is hovered, pressed or focused and how far the spinner has turned.
//
// A card is drawn once into a picture kept per order and its drawn state (size, direction, narrow
// look, hovered, pressed and focused part, spinner shown, font, pixel ratio); a repaint copies the
// picture, and the spinner's turning arc is drawn live over it. The view forgets an order's picture
// when its row changes and all of them when the language, the font or the style changes.
class OrderCardDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    enum class Part { none, card, reject, accept };

    // What the view shows of a row beyond its order.
    struct RowLook {
        Part hovered = Part::none;
        Part pressed = Part::none;
        Part focused = Part::none; // drawn with a ring: the keyboard's place
        int spinnerAngle = 0;
    };

    // Where each piece of a card goes, in the card's own coordinates (its top left at 0, 0).
    struct Geometry {
        int height = 0;
        QRect banner; // null: none
        QRect avatar;
        int avatarRadius = 20;
        QRect name;
        QRect date; // null: none
        QRect statusChip;
        QList<QRect> items;
        QRect reject, accept, spinner; // null: not shown
        QRect arrow;
    };

    struct Card {
        const Order* order = nullptr;
        int width = 0;
        bool narrow = false;
        bool processing = false;
        Qt::LayoutDirection direction = Qt::LeftToRight;
    };

    explicit OrderCardDelegate(QObject* parent = nullptr);

    // Narrow: the window is at most 599 wide (round controls, the smaller avatar).
    void setNarrow(bool narrow) { narrow_ = narrow; }
    bool isNarrow() const { return narrow_; }
    void setRowLook(std::function<RowLook(int row)> look) { rowLook_ = std::move(look); }
    // The drawn pictures: forgetting one order's (its row changed) or all (a new language, font or
    // style), and the most they may hold, in kilobytes.
    void forgetCard(qint64 orderId) { pictures_.remove(orderId); }
    void forgetCards() { pictures_.clear(); }
    void setPictureBudget(qsizetype kilobytes) { pictures_.setMaxCost(kilobytes); }
    qsizetype pictureCount() const { return pictures_.size(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Cards of one shape (lottery or not, controls or spinner or date, number of items) are mostly
    // of one height: a list guesses a card it has not measured yet by one of its shape.
    static quint32 shapeOf(const Order& order, bool processing);
    // The card's height at width.
    int heightFor(const QModelIndex& index, int width, const QFont& font,
                  Qt::LayoutDirection direction) const;
    // The part of the card at pos (in the card's coordinates), and where a part is.
    Part partAt(const QModelIndex& index, const QRect& card, const QFont& font, Qt::LayoutDirection direction,
                QPoint pos) const;
    QRect partRect(const QModelIndex& index, const QRect& card, const QFont& font,
                   Qt::LayoutDirection direction, Part part) const;
    // The parts a row offers to the keyboard, in reading order: the card, then its controls.
    QList<Part> parts(const QModelIndex& index) const;

    static Geometry layOut(const Card& card, const QFont& font);
    static void paintCard(QPainter& painter, const QRect& rect, const Card& card, const Geometry& geometry,
                          const RowLook& look, const QFont& font);

private:
    // Everything a card's picture shows besides its order's content.
    struct Drawn {
        QSize size;
        qreal pixelRatio = 1;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool narrow = false;
        bool processing = false;
        OrderStatus status = OrderStatus::wait;
        Part hovered = Part::none;
        Part pressed = Part::none;
        Part focused = Part::none;
        QString fontKey;
        bool operator==(const Drawn&) const = default;
    };
    struct Picture {
        Drawn drawn;
        QPixmap pixmap;
    };

    Card cardOf(const QModelIndex& index, int width, Qt::LayoutDirection direction) const;
    // The card's layout, from the shared cache of the cards in view.
    Geometry geometryOf(const Card& card, const QFont& font) const;
    const QString& fontKey(const QFont& font) const;

    bool narrow_ = false;
    std::function<RowLook(int row)> rowLook_;
    // The font of the last measure and its key in the shared height cache.
    mutable QFont measuredFont_;
    mutable QString fontKey_;
    mutable QCache<qint64, Picture> pictures_;
};

} // namespace orvane
