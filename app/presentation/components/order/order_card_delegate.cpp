/*
 * Paints order cards in an item view and reports where their controls are. Each card is laid out
 * by real Qt box layouts filled with Slot items that place themselves as widget items would, with
 * Flow wrapping the item pills and the controls; layOut turns that into a Geometry of rectangles
 * and reflects it afterwards for right-to-left. paint goes through cardOf, then geometryOf, which
 * is cached by a text key, then reuses a whole-card pixmap kept per order id while the drawn state
 * matches; otherwise it redraws that pixmap through drawCard, whose shared pieces come from Stamps
 * in QPixmapCache. The spinner is drawn live over the picture. sizeHint, partRect and partAt go
 * through the same key-based caches, so heights and control places agree with what was painted.
 */
#include "presentation/components/order/order_card_delegate.h"

#include "presentation/components/order/order_list_model.h"
#include "presentation/components/order/order_pill.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/initials.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/glyph.h>

#include <QBoxLayout>
#include <QHash>
#include <QLayoutItem>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <memory>

namespace orvane {

namespace {

using Part = OrderCardDelegate::Part;

// The card's measures.
constexpr int kMarginH = 14;
constexpr int kMarginV = 12;
constexpr int kColumnGap = 10;
constexpr int kRowGap = 12;
constexpr int kDetailsGap = 6;
constexpr int kNameGap = 8;
constexpr int kPillGap = 6;
constexpr int kControlGap = 8;
// Side of the arrow's square in pixels; kSpinner is the spinner's side, kRound the narrow round
// control's side and kButtonHeight the height of a wide button.
constexpr int kArrow = 18;
constexpr int kSpinner = 24;
constexpr int kRound = 36;
constexpr int kButtonHeight = 28;

// Colors always come from the light theme. A status outside the listed enumerators falls through
// the switch to the waiting colors.
const PillColors& statusColors(OrderStatus status) {
    const NamedStyles& styles = getLightTheme().styles;
    switch (status) {
    case OrderStatus::wait:
        return styles.orderWaiting;
    case OrderStatus::preparing:
        return styles.orderPreparing;
    case OrderStatus::delivered:
        return styles.orderDelivered;
    case OrderStatus::carrying:
        return styles.orderCarrying;
    case OrderStatus::cancelled:
        return styles.orderCancelled;
    }
    return styles.orderWaiting;
}

// Sets the alpha rather than scaling it, so withAlpha(c, 0.15) gives 15% opacity even when c was
// already translucent.
QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

// Works on a copy, so the base font passed in keeps its own size and weight.
QFont sized(QFont font, int pixels, QFont::Weight weight) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The style's size and weight in the card's family.
QFont styled(const QFont& base, const TextStyle& style) {
    return sized(base, style.size, style.weight);
}
QFont nameFont(const QFont& base) {
    return styled(base, getLightTheme().styles.orderCardName);
}
QFont dateFont(const QFont& base) {
    return styled(base, getLightTheme().styles.orderCardDate);
}
QFont controlFont(const QFont& base) {
    return styled(base, getLightTheme().styles.orderCardControl);
}

// Status chips use the status's fill and ink, a border of the ink at 15% opacity, bold text and 3
// px vertical padding; the other Look fields keep their defaults.
OrderPill::Look statusLook(OrderStatus status) {
    const PillColors& colors = statusColors(status);
    OrderPill::Look look;
    look.background = colors.fill;
    look.foreground = colors.ink;
    look.border = withAlpha(colors.ink, 0.15);
    look.weight = QFont::Bold;
    look.paddingV = 3;
    return look;
}

OrderPill::Look itemLook() {
    const AppTheme& theme = getLightTheme();
    OrderPill::Look look;
    look.background = withAlpha(theme.colorScheme.primary, 0.04);
    look.foreground = theme.colorScheme.onSurfaceVariant;
    look.border = withAlpha(theme.colorScheme.primary, 0.08);
    look.fontSize = 11;
    look.iconSize = 12;
    look.paddingH = 8;
    look.paddingV = 3;
    return look;
}

// The banner fills with a gradient from red500 to red700, with white extra-bold text and a 16 px
// icon.
OrderPill::Look bannerLook() {
    OrderPill::Look look;
    look.background = colors::red500;
    look.backgroundEnd = colors::red700;
    look.foreground = Qt::white;
    look.weight = QFont::ExtraBold;
    look.iconSize = 16;
    look.paddingH = 12;
    look.paddingV = 5;
    return look;
}

// A food name "Tea" with quantity 2 becomes "Tea ×2". heightKey rebuilds this same text in place,
// so the two must change together.
QString itemText(const OrderItem& item) {
    return outsideText(item.foodName) + QStringLiteral(" \u00D7") + QString::number(item.quantity);
}

// Fixed English labels, as the service's other clients show them.
QString controlText(bool accept) {
    return accept ? QStringLiteral("Accept") : QStringLiteral("Cancel");
}

// One widget's place in the card's layout, as Qt's layouts see a widget of that size policy: its
// size hint, least and largest sizes, alignment and height for a width. The card is laid out by
// the same box layouts a widget card would use, so that it looks the same to the pixel.
class Slot : public QLayoutItem {
public:
    // An empty hfw makes the slot report no height-for-width, so layouts use the hint's height.
    // The flow slots pass one so that their height follows the width they are given.
    Slot(QSize hint, QSize least, QSize most, Qt::Alignment alignment, std::function<int(int)> hfw = {})
        : QLayoutItem(alignment)
        , hint_(hint)
        , least_(least)
        , most_(most)
        , hfw_(std::move(hfw)) {}
    QSize sizeHint() const override { return hint_; }
    QSize minimumSize() const override { return least_; }
    QSize maximumSize() const override { return most_; }
    // Never asks for extra space, so any growth comes only from the stretch factors the card sets
    // on its layouts.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    bool hasHeightForWidth() const override { return bool(hfw_); }
    int heightForWidth(int width) const override { return hfw_ ? hfw_(width) : -1; }
    QRect geometry() const override { return place_; }
    // As a widget item places its widget: within its cell, bounded by its largest size.
    void setGeometry(const QRect& cell) override {
        // For the arrow slot (hint 18×18, AlignVCenter) in a cell 18 wide and 60 high: the size
        // starts at 18×60, the vertical alignment cuts the height to 18, x stays at offset (18 −
        // 18) / 2 = 0 and y moves down (60 − 18) / 2 = 21.
        QSize size = cell.size().boundedTo(most_);
        const Qt::Alignment placing = alignment();
        // An aligned direction takes the hint instead of filling the cell, as a widget item does;
        // in the vertical direction a height-for-width takes the hint's place.
        if (placing & Qt::AlignHorizontal_Mask)
            size.setWidth(qMin(size.width(), hint_.width()));
        if (placing & Qt::AlignVertical_Mask)
            size.setHeight(qMin(size.height(), hfw_ ? hfw_(size.width()) : hint_.height()));
        int x = cell.x();
        int y = cell.y();
        // With no horizontal flag the slot is centered, and with no vertical flag it is centered
        // vertically too.
        if (placing & Qt::AlignRight)
            x += cell.width() - size.width();
        else if (!(placing & Qt::AlignLeft))
            x += (cell.width() - size.width()) / 2;
        if (placing & Qt::AlignBottom)
            y += cell.height() - size.height();
        else if (!(placing & Qt::AlignTop))
            y += (cell.height() - size.height()) / 2;
        place_ = QRect(QPoint(x, y), size);
    }

private:
    QSize hint_, least_, most_;
    std::function<int(int)> hfw_;
    QRect place_;
};

// Both are Qt's own limits: kMax for a widget's largest size, kLayoutMax for a layout's.
constexpr int kMax = QWIDGETSIZE_MAX;
constexpr int kLayoutMax = QLAYOUTSIZE_MAX;

// Sizes placed in runs that wrap at a width, as the card's flow layouts place their widgets.
struct Flow {
    QList<QSize> sizes;
    int spacing = 0;
    int runSpacing = 0;
    // One run with no wrapping: the widths plus the spacing between them, at the tallest height.
    // Sizes 60×20, 50×20 and 40×20 at spacing 6 give 162×20.
    QSize hint() const {
        int width = 0, height = 0;
        for (const QSize& s : sizes) {
            width += (width > 0 ? spacing : 0) + s.width();
            height = qMax(height, s.height());
        }
        return {width, height};
    }
    // The largest width and height of any single piece, since a run can wrap down to one piece per
    // row; for the sizes above this is 60×20.
    QSize least() const {
        QSize size;
        for (const QSize& s : sizes)
            size = size.expandedTo(s);
        return size;
    }
    // The places at width (from the left, top first); returns the height taken.
    int arrange(int width, QList<QRect>* places) const {
        int x = 0, y = 0, rowHeight = 0;
        bool rowEmpty = true;
        for (const QSize& s : sizes) {
            // A piece wider than the whole width is cut to that width. qMax keeps a zero or
            // negative width from producing an empty bound.
            const QSize hint = s.boundedTo(QSize(qMax(1, width), kMax));
            // Wraps only when the row already holds a piece, so an oversized piece still gets a
            // row of its own. The three sizes above at width 120 sit at x 0 and 66; the third
            // wraps to (0, 26), and 46 is returned.
            if (!rowEmpty && x + spacing + hint.width() > width) {
                y += rowHeight + runSpacing;
                rowHeight = 0;
                x = 0;
                rowEmpty = true;
            }
            if (!rowEmpty)
                x += spacing;
            // places is null when only the height is wanted, as in the slots' height-for-width.
            if (places)
                places->append(QRect(QPoint(x, y), hint));
            x += hint.width();
            rowEmpty = false;
            rowHeight = qMax(rowHeight, hint.height());
        }
        return y + rowHeight;
    }
};

// Reflects a rectangle across a card of the given width: x 14 with width 50 in a 300-wide card
// becomes x 236. Null rectangles stay null, so absent parts stay absent.
QRect mirrored(const QRect& r, int width) {
    return r.isNull() ? r : QRect(width - r.x() - r.width(), r.y(), r.width(), r.height());
}

// The card's ring around a control or the card itself, where the keyboard is.
void paintFocus(QPainter& painter, const QRectF& around, qreal radius) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A 2 px pen in the primary color at 60% opacity.
    painter.setPen(QPen(withAlpha(getLightTheme().colorScheme.primary, 0.6), 2));
    painter.drawRoundedRect(around, radius, radius);
    painter.restore();
}

// Draws an outlined white disc with a ring running from primary to faint primary, a tinted inner
// disc inset by 3 px, and the initials at 7/10 of the radius (15 px for radius 22).
void paintAvatar(QPainter& painter, const QRect& rect, int radius, const QString& initials,
                 const QFont& base) {
    const QColor primary = getLightTheme().colorScheme.primary;
    painter.save();
    // The 1 px inset keeps the 1.5 px pen inside rect.
    const QRectF ring = QRectF(rect).adjusted(1, 1, -1, -1);
    QLinearGradient gradient(ring.topLeft(), ring.bottomRight());
    gradient.setColorAt(0, primary);
    gradient.setColorAt(1, withAlpha(primary, 0.3));
    painter.setPen(QPen(QBrush(gradient), 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(ring);
    const QRectF inner = QRectF(rect).adjusted(3, 3, -3, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(primary, 0.12));
    painter.drawEllipse(inner);
    painter.setPen(primary);
    painter.setFont(sized(base, radius * 7 / 10, QFont::Bold));
    painter.drawText(inner, Qt::AlignCenter, initials);
    painter.restore();
}

// Reject or accept: a round icon target when narrow, a small labelled button when wide.
void paintControl(QPainter& painter, const QRect& rect, bool accept, bool narrow, bool hovered, bool pressed,
                  const QFont& base) {
    painter.save();
    // Draws in local coordinates, so a stamped picture and a live draw share one routine.
    painter.translate(rect.topLeft());
    const QRect box(0, 0, rect.width(), rect.height());
    const QColor fill = accept ? colors::green50 : colors::red50;
    const QColor ink = accept ? colors::green700 : colors::red700;
    painter.setPen(Qt::NoPen);
    // Pressed darkens more (factor 108) than hovered (factor 104).
    painter.setBrush(pressed ? fill.darker(108) : hovered ? fill.darker(104) : fill);
    if (narrow) {
        painter.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
        const int icon = 20;
        // The 20 px glyph is centered, so in a 36 px round target it lands at (8, 8).
        painter.drawPixmap((box.width() - icon) / 2, (box.height() - icon) / 2,
                           kit::glyphPixmap(accept ? kit::Glyph::Check : kit::Glyph::Close, icon, ink));
    } else {
        painter.drawRoundedRect(QRectF(box), 8, 8);
        const NamedStyles& styles = getLightTheme().styles;
        painter.setPen(accept ? styles.orderAccept.ink : styles.orderReject.ink);
        painter.setFont(controlFont(base));
        painter.drawText(box, Qt::AlignCenter, controlText(accept));
    }
    painter.restore();
}

// One line cut with an ellipsis at the start of its place; the text keeps its own direction.
void paintElided(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                 const QColor& color, Qt::LayoutDirection direction) {
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // The card's direction decides which side the text starts on. AlignAbsolute keeps that side
    // fixed even though the painter's direction is then set from the text itself.
    const Qt::Alignment start = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(rect, Qt::AlignVCenter | Qt::AlignAbsolute | start,
                     QFontMetrics(font).elidedText(outsideText(text), Qt::ElideRight, rect.width()));
    painter.restore();
}

void paintSpinner(QPainter& painter, const QRect& rect, int angle) {
    painter.save();
    const int stroke = 3;
    painter.setPen(QPen(getLightTheme().colorScheme.primary, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 3 px pen plus 1, which is 2.5 px, so the round caps stay inside rect.
    const qreal inset = stroke / 2.0 + 1;
    // Qt angles are in 1/16 degree, counter-clockwise; the arc turns clockwise.
    painter.drawArc(QRectF(rect).adjusted(inset, inset, -inset, -inset), -angle * 16, 270 * 16);
    painter.restore();
}

// A fixed-size widget's place: exactly its size (an alignment frees the aligned direction).
std::unique_ptr<Slot> fixedSlot(QSize size, Qt::Alignment alignment = {}) {
    // The avatar's AlignTop lifts its height limit, so a tall row's cell can grow while
    // Slot::setGeometry keeps the avatar at its own height at the top.
    QSize most = size;
    if (alignment & Qt::AlignHorizontal_Mask)
        most.setWidth(kLayoutMax);
    if (alignment & Qt::AlignVertical_Mask)
        most.setHeight(kLayoutMax);
    return std::make_unique<Slot>(size, size, most, alignment);
}

// What the layout pass gives back: the slots to read the places from.
struct Slots {
    // Fields stay null for parts a card lacks (banner, date, preview, actions), and layOut reads
    // those only when they are set.
    Slot* banner = nullptr;
    Slot* avatar = nullptr;
    Slot* name = nullptr;
    Slot* date = nullptr;
    Slot* chip = nullptr;
    Slot* preview = nullptr;
    Slot* actions = nullptr;
    Slot* arrow = nullptr;
};

} // namespace

// pictures_ is given 16 * 1024 as its bound; paint enters each picture with a cost counted in
// kilobytes of its pixels.
OrderCardDelegate::OrderCardDelegate(QObject* parent)
    : QAbstractItemDelegate(parent)
    , pictures_(16 * 1024) {}

// Lays the card out left to right from the top-left corner at card.width, then reflects it if
// needed. The column and its sub-layouts live on the stack and are destroyed on return, so every
// place is copied into the Geometry first. card.order must be set.
OrderCardDelegate::Geometry OrderCardDelegate::layOut(const Card& card, const QFont& font) {
    const Order& order = *card.order;
    Geometry g;
    Slots s;
    // The layouts own their items; the slots are read before the column goes.
    auto take = [](std::unique_ptr<Slot> slot, Slot** keep) {
        *keep = slot.get();
        return slot.release();
    };
    QVBoxLayout column;
    // Margins and gaps follow the card's measures, so a change to the constants above moves every
    // part.
    column.setContentsMargins(kMarginH, kMarginV, kMarginH, kMarginV);
    column.setSpacing(kColumnGap);
    // Dirid payment orders get a banner row above the rest; its stretch lets the banner keep its
    // own width.
    const bool lottery = order.orderType == OrderType::diridPayment;
    if (lottery) {
        auto* bannerRow = new QHBoxLayout;
        column.addLayout(bannerRow);
        bannerRow->addItem(
            take(fixedSlot(OrderPill::size(AppStrings::diridLotteryOrder(), true, bannerLook(), font)),
                 &s.banner));
        bannerRow->addStretch(1);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(kRowGap);
    column.addLayout(row);
    g.avatarRadius = card.narrow ? 20 : 22;
    // The disc plus 3 px on each side: 50 px for radius 22, or 46 px for the narrow radius of 20.
    const int avatar = 2 * g.avatarRadius + 6;
    row->addItem(take(fixedSlot({avatar, avatar}, Qt::AlignTop), &s.avatar));

    auto* details = new QVBoxLayout;
    details->setSpacing(kDetailsGap);
    // Stretch 1 gives the details column all the width the avatar, controls and arrow leave over.
    row->addLayout(details, 1);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(kNameGap);
    details->addLayout(nameLine);
    // One line of text cut with an ellipsis: as wide as its text, as narrow as nothing.
    const auto lineSlot = [](const QString& text, const QFont& lineFont) {
        const QFontMetrics metrics(lineFont);
        const int height = metrics.height();
        // The hint is the text's advance plus 2 px, and the least width is 0, so the name can
        // shrink to nothing and be elided while its height stays one line.
        return std::make_unique<Slot>(QSize(metrics.horizontalAdvance(text) + 2, height), QSize(0, height),
                                      QSize(kMax, height), Qt::Alignment{});
    };
    nameLine->addItem(take(lineSlot(order.customerName, nameFont(font)), &s.name));
    // Only the name stretches, so the date keeps its full width and the name gives way first.
    nameLine->setStretch(0, 1);
    QString when;
    // The date slot, and with it g.date, exists only for orders past waiting; heightKey uses the
    // same test. A missing createdAt still adds a slot, with empty text.
    if (order.status != OrderStatus::wait) {
        when = order.createdAt ? Formatting::toReadableString2(*order.createdAt) : QString();
        nameLine->addItem(take(lineSlot(when, dateFont(font)), &s.date));
    }
    auto* chipRow = new QHBoxLayout;
    details->addLayout(chipRow);
    chipRow->addItem(take(fixedSlot(OrderPill::size(OrderStatusEx::toLongString(order.status), false,
                                                    statusLook(order.status), font)),
                          &s.chip));
    chipRow->addStretch(1);
    Flow preview{{}, kPillGap, kPillGap};
    if (!order.items.isEmpty()) {
        const OrderPill::Look look = itemLook();
        for (const OrderItem& item : order.items)
            preview.sizes.append(OrderPill::size(itemText(item), true, look, font));
        // The preview slot reports the flow's one-run hint, the widest pill as its least size, and
        // a height for any width from arrange. The lambda holds preview by reference, which stays
        // alive until the layout pass below has run.
        details->addItem(
            take(std::make_unique<Slot>(preview.hint(), preview.least(), QSize(kMax, kMax), Qt::Alignment{},
                                        [&preview](int w) { return preview.arrange(w, nullptr); }),
                 &s.preview));
    }

    Flow actions{{}, kControlGap, kControlGap};
    // Shows a spinner while the order is processing, and reject and accept only for waiting orders
    // that are not processing; otherwise there is no actions slot.
    const bool decidable = !card.processing && order.status == OrderStatus::wait;
    if (card.processing) {
        actions.sizes.append({kSpinner, kSpinner});
    } else if (decidable) {
        const QFont labels = controlFont(font);
        // Reject is appended before accept, so places 0 and 1 below are the reject and accept
        // controls.
        for (bool accept : {false, true})
            actions.sizes.append(
                card.narrow ? QSize(kRound, kRound)
                            : QSize(OrderPill::advance(labels, controlText(accept)) + 24, kButtonHeight));
    }
    if (!actions.sizes.isEmpty()) {
        // Controls take at most 120 px in the narrow look and 180 px otherwise, and wrap under
        // each other when given less. Two narrow round controls give a hint of 36 + 8 + 36 = 80 by
        // 36.
        const int widest = card.narrow ? 120 : 180;
        const QSize hint = actions.hint().expandedTo(actions.least()).boundedTo({widest, kMax});
        const QSize least = actions.least().boundedTo({widest, kMax});
        row->addItem(take(std::make_unique<Slot>(hint, least, QSize(widest, kLayoutMax), Qt::AlignVCenter,
                                                 [&actions](int w) { return actions.arrange(w, nullptr); }),
                          &s.actions));
    }
    row->addItem(take(std::make_unique<Slot>(QSize(kArrow, kArrow), QSize(kArrow, kArrow),
                                             QSize(kMax, kLayoutMax), Qt::AlignVCenter),
                      &s.arrow));

    // Height-for-width applies when a preview or an actions slot is present; otherwise the size
    // hint's height is the card's height.
    g.height = column.hasHeightForWidth() ? column.heightForWidth(card.width) : column.sizeHint().height();
    // Placing the column at that exact height fixes every slot's geometry before the slots are
    // read.
    column.setGeometry(QRect(0, 0, card.width, g.height));

    if (s.banner)
        g.banner = s.banner->geometry();
    g.avatar = s.avatar->geometry();
    g.name = s.name->geometry();
    if (s.date)
        g.date = s.date->geometry();
    g.statusChip = s.chip->geometry();
    if (s.preview) {
        const QRect area = s.preview->geometry();
        QList<QRect> places;
        // Arranges again at the width the slot actually got to find each pill's place, then moves
        // the places into card coordinates.
        preview.arrange(area.width(), &places);
        for (const QRect& place : std::as_const(places))
            g.items.append(place.translated(area.topLeft()));
    }
    if (s.actions) {
        const QRect area = s.actions->geometry();
        QList<QRect> places;
        actions.arrange(area.width(), &places);
        for (QRect& place : places)
            place.translate(area.topLeft());
        // QList::value returns a null QRect for a missing index, so absent places stay null.
        if (card.processing) {
            g.spinner = places.value(0);
        } else {
            g.reject = places.value(0);
            g.accept = places.value(1);
        }
    }
    // The label draws its picture at its start, in the middle of its height.
    const QRect arrowCell = s.arrow->geometry();
    g.arrow = QRect(arrowCell.x(), arrowCell.y() + (arrowCell.height() - kArrow) / 2, kArrow, kArrow);

    // For right-to-left, every rectangle is reflected across the card width; a new Geometry field
    // must be added to this list to be reflected too.
    if (card.direction == Qt::RightToLeft) {
        const int w = card.width;
        for (QRect* r : {&g.banner, &g.avatar, &g.name, &g.date, &g.statusChip, &g.reject, &g.accept,
                         &g.spinner, &g.arrow})
            *r = mirrored(*r, w);
        for (QRect& r : g.items)
            r = mirrored(r, w);
    }
    return g;
}

namespace {

// Draws a piece that many cards share (a frame of one size, a status chip, an item's pill, a pair
// of initials, a control) once into a picture of its own, kept in the process's pixmap cache, and
// copies it where it goes: a new card is then mostly copies. Without a font key it draws live.
class Stamps {
public:
    // fontKey_ is not owned here, so the string it points to must outlive the Stamps.
    explicit Stamps(const QString* fontKey)
        : fontKey_(fontKey) {}
    template <typename Draw>
    void put(QPainter& painter, const QRect& place, const QString& what, const Draw& draw) const {
        // An empty place also bypasses the cache.
        if (!fontKey_ || place.isEmpty()) {
            painter.save();
            draw(painter, place);
            painter.restore();
            return;
        }
        const qreal ratio = painter.device()->devicePixelRatio();
        // The key holds the piece name, the font key, the pixel size, the device ratio and the
        // direction; a frame 300×96 at ratio 2 in left-to-right ends in "300x96@2l".
        const QString key = QStringLiteral("orvane/card/%1/%2/%3x%4@%5%6")
                                .arg(what, *fontKey_)
                                .arg(place.width())
                                .arg(place.height())
                                .arg(ratio)
                                .arg(painter.layoutDirection() == Qt::RightToLeft ? u'r' : u'l');
        QPixmap pixmap;
        if (!QPixmapCache::find(key, &pixmap)) {
            // Sized in device pixels and marked with the ratio so it draws at the place's logical
            // size: 300×96 at ratio 2 is 600×192 pixels.
            pixmap = QPixmap(qCeil(place.width() * ratio), qCeil(place.height() * ratio));
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            QPainter into(&pixmap);
            // Copies the render hints and direction so that the picture matches a live draw.
            into.setRenderHints(painter.renderHints());
            into.setLayoutDirection(painter.layoutDirection());
            draw(into, QRect(QPoint(), place.size()));
            into.end();
            // The cache may evict the picture later, in which case the next call draws it again.
            QPixmapCache::insert(key, pixmap);
        }
        painter.drawPixmap(place.topLeft(), pixmap);
    }

private:
    const QString* fontKey_;
};

// A white rounded rectangle of radius 20 with a thin outline: half-opaque red for lottery orders,
// a faint primary otherwise.
void paintFrame(QPainter& painter, const QRectF& frame, bool lottery, qreal border) {
    QPainterPath path;
    path.addRoundedRect(frame, 20, 20);
    painter.fillPath(path, Qt::white);
    painter.setPen(
        QPen(lottery ? withAlpha(colors::red500, 0.5) : withAlpha(getLightTheme().colorScheme.primary, 0.05),
             border));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// The card with its spinner (a still picture leaves the spinner out; it turns over the picture).
// fontKey, when given, lets the card's shared pieces come from stamps.
void drawCard(QPainter& painter, const QRect& rect, const OrderCardDelegate::Card& card,
              const OrderCardDelegate::Geometry& g, const OrderCardDelegate::RowLook& look, const QFont& font,
              bool spinner, const QString* fontKey) {
    const Order& order = *card.order;
    const AppTheme& theme = getLightTheme();
    const Stamps stamps(fontKey);
    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setLayoutDirection(card.direction);
    const bool lottery = order.orderType == OrderType::diridPayment;
    const qreal border = lottery ? 1.6 : 1.2;
    // Inset by half the pen width (0.6 or 0.8 px) so the stroke stays inside rect.
    const QRectF frame =
        QRectF(0, 0, rect.width(), rect.height()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    // The frame's key depends only on its kind and size, so all cards of one size share one
    // picture.
    stamps.put(painter, QRect(0, 0, rect.width(), rect.height()),
               lottery ? QStringLiteral("frame-lottery") : QStringLiteral("frame"),
               [&](QPainter& p, const QRect&) { paintFrame(p, frame, lottery, border); });
    if (!g.banner.isNull()) {
        // Made once for the process and reused by every later card.
        static const QPixmap celebration = kit::glyphPixmap(kit::Glyph::Celebration, 16, Qt::white);
        const QString text = AppStrings::diridLotteryOrder();
        stamps.put(painter, g.banner, QStringLiteral("banner/") + text, [&](QPainter& p, const QRect& box) {
            OrderPill::paint(p, box, text, celebration, bannerLook(), font, card.direction);
        });
    }
    // The avatar key holds only the radius and the initials, so customers with the same initials
    // share one picture.
    const QString initials = initialsOf(order.customerName, 2);
    stamps.put(painter, g.avatar, QStringLiteral("avatar/%1/").arg(g.avatarRadius) + initials,
               [&](QPainter& p, const QRect& box) { paintAvatar(p, box, g.avatarRadius, initials, font); });
    // Name and date are drawn live, since they differ from card to card.
    paintElided(painter, g.name, order.customerName, nameFont(font), theme.styles.orderCardName.color,
                card.direction);
    if (!g.date.isNull()) {
        const QString when = order.createdAt ? Formatting::toReadableString2(*order.createdAt) : QString();
        paintElided(painter, g.date, when, dateFont(font), theme.styles.orderCardDate.color, card.direction);
    }
    const QString status = OrderStatusEx::toLongString(order.status);
    stamps.put(painter, g.statusChip, QStringLiteral("status/%1/").arg(int(order.status)) + status,
               [&](QPainter& p, const QRect& box) {
                   OrderPill::paint(p, box, status, QPixmap(), statusLook(order.status), font,
                                    card.direction);
               });
    if (!g.items.isEmpty()) {
        const OrderPill::Look itemPills = itemLook();
        const QPixmap icon =
            kit::glyphPixmap(kit::Glyph::Restaurant, itemPills.iconSize, itemPills.foreground);
        // Stops at whichever is shorter, the places or the order's items.
        for (qsizetype i = 0; i < g.items.size() && i < order.items.size(); ++i) {
            const QString text = itemText(order.items[i]);
            stamps.put(painter, g.items[i], QStringLiteral("item/") + text,
                       [&](QPainter& p, const QRect& box) {
                           OrderPill::paint(p, box, text, icon, itemPills, font, card.direction);
                       });
        }
    }
    // paint passes spinner as false for the kept picture, so the turning arc is never baked into
    // it.
    if (spinner && !g.spinner.isNull())
        paintSpinner(painter, g.spinner, look.spinnerAngle);
    for (bool accept : {false, true}) {
        const QRect place = accept ? g.accept : g.reject;
        if (place.isNull())
            continue;
        const Part part = accept ? Part::accept : Part::reject;
        const bool hovered = look.hovered == part;
        const bool pressed = look.pressed == part;
        // The key writes accept, narrow, hovered and pressed as digits: control/1100 is an accept
        // button in the narrow look, neither hovered nor pressed.
        stamps.put(painter, place,
                   QStringLiteral("control/%1%2%3%4")
                       .arg(int(accept))
                       .arg(int(card.narrow))
                       .arg(int(hovered))
                       .arg(int(pressed)),
                   [&](QPainter& p, const QRect& box) {
                       paintControl(p, box, accept, card.narrow, hovered, pressed, font);
                   });
        // Focus rings are drawn live over the stamp, 2 px outside the control. A narrow round
        // control gets radius half its height plus 2, which is 20 for a 36 px target.
        if (look.focused == part)
            paintFocus(painter, QRectF(place).adjusted(-2, -2, 2, 2),
                       card.narrow ? place.height() / 2.0 + 2 : 10);
    }
    QPixmap forward =
        kit::directedGlyphPixmap(kit::Glyph::ChevronRight, true, card.direction, kArrow, colors::grey500);
    painter.drawPixmap(g.arrow.topLeft(), forward);
    // The card's ring sits 1 px inside the frame with radius 19, one less than the frame's 20.
    if (look.focused == Part::card)
        paintFocus(painter, frame.adjusted(1, 1, -1, -1), 19);
    painter.restore();
}

} // namespace

// Draws everything directly, spinner included, with no stamps and no kept picture.
void OrderCardDelegate::paintCard(QPainter& painter, const QRect& rect, const Card& card, const Geometry& g,
                                  const RowLook& look, const QFont& font) {
    drawCard(painter, rect, card, g, look, font, true, nullptr);
}

// Returns a Card with no order for an invalid index or for a model other than OrderListModel, and
// callers test card.order. card.order holds the address of the model's order, so each Card is used
// only within the call that made it.
OrderCardDelegate::Card OrderCardDelegate::cardOf(const QModelIndex& index, int width,
                                                  Qt::LayoutDirection direction) const {
    const auto* model = qobject_cast<const OrderListModel*>(index.model());
    Card card;
    if (!model || !index.isValid())
        return card;
    card.order = &model->orderAt(index.row());
    card.width = width;
    card.narrow = narrow_;
    card.processing = model->isProcessing(index.row());
    card.direction = direction;
    return card;
}

void OrderCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const Card card = cardOf(index, option.rect.width(), option.direction);
    if (!card.order)
        return;
    // Without a rowLook_ callback the row gets a default RowLook.
    const RowLook look = rowLook_ ? rowLook_(index.row()) : RowLook{};
    const Geometry g = geometryOf(card, option.font);
    // A scaled painter (a print, a zoomed picture) draws the card itself.
    if (painter->transform().type() > QTransform::TxTranslate || option.rect.isEmpty()) {
        paintCard(*painter, option.rect, card, g, look, option.font);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    // The key for the kept picture: size, ratio, direction, narrow look, processing, status,
    // hover, press, focus and font. The spinner's angle is left out, so turning the spinner never
    // redraws the card.
    const Drawn drawn{option.rect.size(), ratio,        card.direction, card.narrow,  card.processing,
                      card.order->status, look.hovered, look.pressed,   look.focused, fontKey(option.font)};
    QPixmap picture;
    // Pictures are kept by order id and reused only when the whole Drawn key matches.
    if (const Picture* kept = pictures_.object(card.order->id); kept && kept->drawn == drawn) {
        picture = kept->pixmap;
    } else {
        const QSize pixels(qCeil(option.rect.width() * ratio), qCeil(option.rect.height() * ratio));
        picture = QPixmap(pixels);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter into(&picture);
        // The font key is given, so the shared pieces come from stamps.
        drawCard(into, QRect(QPoint(), option.rect.size()), card, g, look, option.font, false,
                 &drawn.fontKey);
        into.end();
        // Cost in kilobytes at 4 bytes a pixel, at least 1: a 400×100 card at ratio 2 is 800×200
        // pixels, which costs 625.
        const qsizetype kilobytes =
            qMax<qsizetype>(1, qsizetype(pixels.width()) * pixels.height() * 4 / 1024);
        pictures_.insert(card.order->id, new Picture{drawn, picture}, kilobytes);
    }
    painter->drawPixmap(option.rect.topLeft(), picture);
    // The spinner is drawn live over the picture at the current angle.
    if (!g.spinner.isNull()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paintSpinner(*painter, g.spinner.translated(option.rect.topLeft()), look.spinnerAngle);
        painter->restore();
    }
}

// The card fills the view's width; only the height is measured.
QSize OrderCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {option.rect.width(), heightFor(index, option.rect.width(), option.font, option.direction)};
}

namespace {

// Everything a card's height depends on: the font, the width, the narrow look, the spinner, and
// every text the card measures (the chips' texts follow the language). The direction only
// mirrors the card.
// Appends a whole number's decimal digits, as QString::number writes them, without a string of its own.
void appendNumber(QString& key, qint64 value) {
    // 24 chars are room enough for the 20 digits of the largest quint64.
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // 0 - quint64 negates in unsigned arithmetic, so the lowest qint64 is handled too.
    quint64 rest = negative ? 0 - quint64(value) : quint64(value);
    // Digits come out last first and are appended in reverse: -105 yields '5', '0', '1', then
    // "-105".
    do {
        digits[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        key += u'-';
    while (n > 0)
        key += QLatin1Char(digits[--n]);
}

// Everything a card's height follows from, in one string: it is built for every row a list
// measures, so it is written in place, in one allocation.
QString heightKey(const OrderCardDelegate::Card& card, const QString& fontKey) {
    const Order& order = *card.order;
    // The unit separator goes between fields so that neighbouring texts cannot run together into
    // the same key.
    const QChar cut(0x1F);
    const QString status = OrderStatusEx::toLongString(order.status);
    const bool lottery = order.orderType == OrderType::diridPayment;
    const QString lotteryText = lottery ? AppStrings::diridLotteryOrder() : QString();
    const bool dated = order.status != OrderStatus::wait;
    const QString date =
        dated && order.createdAt ? Formatting::toReadableString2(*order.createdAt) : QString();
    // Reserved from the text lengths plus 32 for digits, flags and separators, and 24 more for
    // each item.
    qsizetype size =
        fontKey.size() + status.size() + order.customerName.size() + lotteryText.size() + date.size() + 32;
    for (const OrderItem& item : order.items)
        size += item.foodName.size() + 24;
    QString key;
    key.reserve(size);
    key += fontKey;
    key += cut;
    // The width and flags are in the key, but the direction is not; geometryOf appends it for
    // whole layouts.
    appendNumber(key, card.width);
    key += QChar(card.narrow ? u'n' : u'w');
    key += QChar(card.processing ? u'p' : u'-');
    key += cut;
    key += status;
    key += cut;
    key += order.customerName;
    if (lottery) {
        key += cut;
        key += lotteryText;
    }
    if (dated) {
        key += cut;
        key += date;
    }
    for (const OrderItem& item : order.items) { // as itemText() writes each
        key += cut;
        key += item.foodName;
        key += QStringView(u" \u00D7");
        appendNumber(key, item.quantity);
    }
    return key;
}

// Heights measured by every list in the process: a list built anew (a language switch, a return
// to the screen) finds the cards it has already measured. Bounded: cleared when full.
QHash<QString, int>& heightCache() {
    // A function-local static: one hash for the process, shared by every delegate.
    static QHash<QString, int> cache;
    return cache;
}
// At this many entries the whole cache is cleared, and the rows measured next refill it.
constexpr qsizetype kHeightCacheSize = 40000;

// Whole layouts of the cards last painted or hit-tested: the rows in view, drawn again on every
// repaint. Few: cleared when full.
QHash<QString, OrderCardDelegate::Geometry>& geometryCache() {
    static QHash<QString, OrderCardDelegate::Geometry> cache;
    return cache;
}
// At this many entries the whole geometry cache is cleared.
constexpr qsizetype kGeometryCacheSize = 512;

} // namespace

// Recomputes QFont::key only when the font differs from the last one. The returned reference is to
// the member, so its content changes on the next call with another font.
const QString& OrderCardDelegate::fontKey(const QFont& font) const {
    // The isEmpty test covers the first call, when the font may equal the default measuredFont_
    // before any key was made.
    if (font != measuredFont_ || fontKey_.isEmpty()) {
        measuredFont_ = font;
        fontKey_ = font.key();
    }
    return fontKey_;
}

// Returns the laid-out Geometry for a card, looked up by its height key plus a direction mark and
// computed by layOut on a miss.
OrderCardDelegate::Geometry OrderCardDelegate::geometryOf(const Card& card, const QFont& font) const {
    QHash<QString, Geometry>& cache = geometryCache();
    QString key = heightKey(card, fontKey(font)) + QChar(card.direction == Qt::RightToLeft ? u'r' : u'l');
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // When full, the whole cache is dropped rather than a single entry being evicted.
    if (cache.size() >= kGeometryCacheSize)
        cache.clear();
    return *cache.insert(std::move(key), layOut(card, font));
}

// Packs bits: the item count capped at 255 in bits 0–7, then lottery, waiting and processing in
// bits 8, 9 and 10. Three items on a waiting lottery order that is not processing give 3 | 256 |
// 512 = 771.
quint32 OrderCardDelegate::shapeOf(const Order& order, bool processing) {
    const auto items = quint32(std::min<qsizetype>(order.items.size(), 0xff));
    const bool lottery = order.orderType == OrderType::diridPayment;
    const bool waiting = order.status == OrderStatus::wait;
    return items | quint32(lottery) << 8 | quint32(waiting) << 9 | quint32(processing) << 10;
}

// Returns 0 for rows without an order, and otherwise a cached or freshly measured height.
int OrderCardDelegate::heightFor(const QModelIndex& index, int width, const QFont& font,
                                 Qt::LayoutDirection direction) const {
    const Card card = cardOf(index, width, direction);
    if (!card.order)
        return 0;
    QHash<QString, int>& cache = heightCache();
    QString key = heightKey(card, fontKey(font));
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // Only the height is kept here; the full layout enters the geometry cache only when a card is
    // painted or hit-tested.
    const int height = layOut(card, font).height;
    if (cache.size() >= kHeightCacheSize)
        cache.clear();
    cache.insert(std::move(key), height);
    return height;
}

QRect OrderCardDelegate::partRect(const QModelIndex& index, const QRect& rect, const QFont& font,
                                  Qt::LayoutDirection direction, Part part) const {
    const Card card = cardOf(index, rect.width(), direction);
    if (!card.order)
        return {};
    const Geometry g = geometryOf(card, font);
    switch (part) {
    case Part::card:
        return rect;
    case Part::reject:
        // Absent controls give QRect(); present ones are moved from card coordinates into the
        // view's.
        return g.reject.isNull() ? QRect() : g.reject.translated(rect.topLeft());
    case Part::accept:
        return g.accept.isNull() ? QRect() : g.accept.translated(rect.topLeft());
    case Part::none:
        break;
    }
    return {};
}

// Outside rect the result is none; otherwise reject is tested, then accept, then the card as a
// whole. Each test lays out through geometryOf, so repeated hit tests are served from the geometry
// cache.
OrderCardDelegate::Part OrderCardDelegate::partAt(const QModelIndex& index, const QRect& rect,
                                                  const QFont& font, Qt::LayoutDirection direction,
                                                  QPoint pos) const {
    if (!rect.contains(pos))
        return Part::none;
    for (Part control : {Part::reject, Part::accept})
        if (partRect(index, rect, font, direction, control).contains(pos))
            return control;
    return Part::card;
}

QList<OrderCardDelegate::Part> OrderCardDelegate::parts(const QModelIndex& index) const {
    // Keyboard parts follow the model's DecidableRole rather than the geometry: both controls plus
    // the card when it reports true, the card alone otherwise.
    if (index.data(OrderListModel::DecidableRole).toBool())
        return {Part::card, Part::reject, Part::accept};
    return {Part::card};
}

} // namespace orvane
