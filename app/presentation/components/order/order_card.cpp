/*
 * Builds and paints one card of the live order list. The constructor lays out an optional lottery
 * banner, then a row of avatar, details, an action area and a forward arrow. buildActionArea fills
 * the action area from isProcessing, the status and narrow_. narrow_ comes from
 * Responsive::isMobile and is checked again on each resize and show; when it flips, the avatar's
 * radius and the action controls are rebuilt. A tap is detected from a press and release on the
 * card itself. paintEvent draws a white rounded frame, thicker and red for lottery orders.
 */
#include "presentation/components/order/order_card.h"

#include "presentation/components/elided_label.h"
#include "presentation/components/order/order_pill.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/initials.h"
#include "presentation/utils/responsive.h"

#include <kit/gui/widgets/flow_layout.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/spinner.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

struct StatusColors {
    QColor background;
    QColor text;
};

// Each OrderStatus value has a case. The trailing return, with invalid colours, is reached only
// for a value outside the enum.
StatusColors statusColors(OrderStatus status) {
    switch (status) {
    case OrderStatus::wait:
        return {colors::grey100, colors::grey700};
    case OrderStatus::preparing:
        return {QColor(0xFF, 0xF3, 0xE0), QColor(0xE6, 0x4A, 0x19)};
    case OrderStatus::delivered:
        return {colors::green50, QColor(0x00, 0xA8, 0x6B)};
    case OrderStatus::carrying:
        return {QColor(0xE3, 0xF2, 0xFD), QColor(0x19, 0x76, 0xD2)};
    case OrderStatus::cancelled:
        return {colors::red50, colors::red700};
    }
    return {};
}

// Works on a copy, so the theme colour passed in is not changed.
QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

QFont sized(QFont font, int pixels, QFont::Weight weight) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The customer's initials in a tinted circle inside a thin ring.
class Avatar : public QWidget {
public:
    Avatar(const QString& initials, QWidget* parent)
        : QWidget(parent)
        , initials_(initials) {
        setObjectName(QStringLiteral("customerAvatar"));
        setProperty("initials", initials);
        setRadius(20);
    }
    void setRadius(int radius) {
        radius_ = radius;
        // The size is the diameter plus 6, leaving 3 pixels per side for the ring. A radius of 20
        // gives a 46 square.
        setFixedSize(2 * radius + 6, 2 * radius + 6);
    }
    QString initials() const { return initials_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The ring is inset by 1 so the 1.5-pixel pen is not clipped at the widget edge.
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        QLinearGradient gradient(ring.topLeft(), ring.bottomRight());
        gradient.setColorAt(0, getLightTheme().colorScheme.primary);
        gradient.setColorAt(1, withAlpha(getLightTheme().colorScheme.primary, 0.3));
        painter.setPen(QPen(QBrush(gradient), 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(ring);
        // The tinted disc is inset by 3, leaving a white gap between it and the ring.
        const QRectF inner = QRectF(rect()).adjusted(3, 3, -3, -3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(getLightTheme().colorScheme.primary, 0.12));
        painter.drawEllipse(inner);
        painter.setPen(getLightTheme().colorScheme.primary);
        // The initials are 70% of the radius in pixels: 20 gives 14 and 22 gives 15.
        painter.setFont(sized(font(), radius_ * 7 / 10, QFont::Bold));
        painter.drawText(inner, Qt::AlignCenter, initials_);
    }

private:
    QString initials_;
    int radius_ = 20;
};

// Reject or accept: a round icon target when narrow, a small labelled button when wide.
class DecisionControl : public QAbstractButton {
public:
    DecisionControl(bool accept, bool narrow, QWidget* parent)
        : QAbstractButton(parent)
        , accept_(accept)
        , narrow_(narrow) {
        setObjectName(accept ? QStringLiteral("acceptControl") : QStringLiteral("rejectControl"));
        setCursor(Qt::PointingHandCursor);
        // Fixed English labels, as the service's other clients show them.
        setText(narrow ? QString() : (accept ? QStringLiteral("Accept") : QStringLiteral("Cancel")));
        setFont(sized(font(), 12, QFont::Bold));
        // The font is set before measuring, so the wide width is the 12-pixel bold label plus 12
        // on each side. The narrow target is a 36 circle with no text.
        if (narrow)
            setFixedSize(36, 36);
        else
            setFixedSize(fontMetrics().horizontalAdvance(text()) + 24, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = accept_ ? colors::green50 : colors::red50;
        const QColor ink = accept_ ? colors::green700 : colors::red700;
        painter.setPen(Qt::NoPen);
        // A pressed control shows its fill 8% darker.
        painter.setBrush(isDown() ? fill.darker(108) : fill);
        if (narrow_) {
            painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
            const int icon = 20;
            // The 20-pixel glyph is centred: (36 - 20) / 2 = 8 from each edge.
            painter.drawPixmap((width() - icon) / 2, (height() - icon) / 2,
                               kit::glyphPixmap(accept_ ? kit::Glyph::Check : kit::Glyph::Close, icon, ink));
            return;
        }
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool accept_;
    bool narrow_;
};

OrderPill::Look statusLook(OrderStatus status) {
    const StatusColors colors = statusColors(status);
    OrderPill::Look look;
    look.background = colors.background;
    look.foreground = colors.text;
    // The border is the text colour at 15% opacity, so it always matches the status hue.
    look.border = withAlpha(colors.text, 0.15);
    look.weight = QFont::Bold;
    look.paddingV = 3;
    return look;
}

OrderPill::Look itemLook() {
    OrderPill::Look look;
    look.background = withAlpha(getLightTheme().colorScheme.primary, 0.04);
    look.foreground = getLightTheme().colorScheme.onSurfaceVariant;
    look.border = withAlpha(getLightTheme().colorScheme.primary, 0.08);
    look.fontSize = 11;
    look.iconSize = 12;
    look.paddingH = 8;
    look.paddingV = 3;
    return look;
}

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

} // namespace

OrderCard::OrderCard(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params)) {
    setObjectName(QStringLiteral("orderCard"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A card with no parent has no window to measure, so it starts wide. followWindowWidth
    // corrects this on show.
    narrow_ = parent && Responsive::isMobile(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    // Only diridPayment orders get the banner. It is the first item of the column, above the main
    // row.
    if (params_.order.orderType == OrderType::diridPayment)
        buildBanner(column);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    column->addLayout(row);

    auto* avatar = new Avatar(initialsOf(params_.order.customerName, 2), this);
    avatar->setRadius(narrow_ ? 20 : 22);
    avatar_ = avatar;
    row->addWidget(avatar, 0, Qt::AlignTop);
    row->addLayout(buildDetails(), 1);

    actionArea_ = new QWidget(this);
    actionArea_->setObjectName(QStringLiteral("actionArea"));
    // The flow layout must be installed here: buildActionArea reads it back through
    // actionArea_->layout().
    new kit::FlowLayout(actionArea_, 8, 8);
    row->addWidget(actionArea_, 0, Qt::AlignVCenter);
    row->addWidget(buildForwardArrow(), 0, Qt::AlignVCenter);
    // This runs last, once actionArea_ and its layout exist.
    buildActionArea();
}

// The lottery order's banner above the card's row.
void OrderCard::buildBanner(QVBoxLayout* column) {
    auto* banner =
        new OrderPill(AppStrings::diridLotteryOrder(), kit::Glyph::Celebration, bannerLook(), this);
    banner->setObjectName(QStringLiteral("lotteryBanner"));
    auto* bannerRow = new QHBoxLayout;
    bannerRow->addWidget(banner);
    bannerRow->addStretch(1);
    column->addLayout(bannerRow);
}

// Name and date, the status chip and the items' preview.
QVBoxLayout* OrderCard::buildDetails() {
    const Order& order = params_.order;
    auto* details = new QVBoxLayout;
    details->setSpacing(6);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(8);
    auto* name = new ElidedLabel(order.customerName, sized(font(), 15, QFont::Bold),
                                 getLightTheme().colorScheme.onSurface, this);
    name->setObjectName(QStringLiteral("customerName"));
    nameLine->addWidget(name, 1);
    // Waiting orders show no date. An order without createdAt shows an empty date label.
    if (order.status != OrderStatus::wait) {
        const QString when = order.createdAt ? Formatting::toReadableString2(*order.createdAt) : QString();
        auto* date = new ElidedLabel(when, sized(font(), 11, QFont::Normal), colors::grey500, this);
        date->setObjectName(QStringLiteral("createdAt"));
        nameLine->addWidget(date);
    }
    details->addLayout(nameLine);
    auto* chip = new OrderPill(OrderStatusEx::toLongString(order.status), std::nullopt,
                               statusLook(order.status), this);
    chip->setObjectName(QStringLiteral("statusChip"));
    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(chip);
    chipRow->addStretch(1);
    details->addLayout(chipRow);
    if (!order.items.isEmpty()) {
        auto* preview = new QWidget(this);
        preview->setObjectName(QStringLiteral("itemsPreview"));
        auto* flow = new kit::FlowLayout(preview, 6, 6);
        for (const OrderItem& item : order.items) {
            // Gives text such as the food name followed by " ×2".
            const QString text = item.foodName + QStringLiteral(" \u00D7") + QString::number(item.quantity);
            flow->addWidget(new OrderPill(text, kit::Glyph::Restaurant, itemLook(), preview));
        }
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Height-for-width lets the flow of item pills wrap onto more lines and grow taller as the
        // card narrows.
        policy.setHeightForWidth(true);
        preview->setSizePolicy(policy);
        details->addWidget(preview);
    }
    return details;
}

// The arrow to the details, pointing the way the text reads.
QLabel* OrderCard::buildForwardArrow() {
    auto* arrow = new QLabel(this);
    arrow->setObjectName(QStringLiteral("forwardArrow"));
    QPixmap forward = kit::glyphPixmap(kit::Glyph::ChevronRight, 18, colors::grey500);
    if (layoutDirection() == Qt::RightToLeft) {
        // The ratio is read first and set back on the mirrored pixmap so it keeps the original's
        // logical size.
        const qreal ratio = forward.devicePixelRatio();
        forward = QPixmap::fromImage(forward.toImage().mirrored(true, false));
        forward.setDevicePixelRatio(ratio);
    }
    arrow->setPixmap(forward);
    return arrow;
}

void OrderCard::setProcessing(bool processing) {
    // Returns early when the value is unchanged, so no rebuild happens.
    if (processing == params_.isProcessing)
        return;
    params_.isProcessing = processing;
    buildActionArea();
}

void OrderCard::buildActionArea() {
    auto* flow = static_cast<kit::FlowLayout*>(actionArea_->layout());
    // Deleting a widget also removes it from the flow layout. The old controls' connections go
    // away with them.
    for (QWidget* child : actionArea_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    actionArea_->setMaximumWidth(narrow_ ? 120 : 180);
    if (params_.isProcessing) {
        auto* spinner = new kit::Spinner(actionArea_, 24, 3);
        spinner->setObjectName(QStringLiteral("processingSpinner"));
        spinner->setColor(getLightTheme().colorScheme.primary);
        flow->addWidget(spinner);
    } else if (params_.order.status == OrderStatus::wait) {
        auto* reject = new DecisionControl(false, narrow_, actionArea_);
        auto* accept = new DecisionControl(true, narrow_, actionArea_);
        flow->addWidget(reject);
        flow->addWidget(accept);
        // Each click reads params_ at that moment. A missing callback makes the control do
        // nothing.
        connect(reject, &QAbstractButton::clicked, this, [this] {
            if (params_.onReject)
                params_.onReject();
        });
        connect(accept, &QAbstractButton::clicked, this, [this] {
            if (params_.onAccept)
                params_.onAccept();
        });
    }
    // The area is hidden when it is empty, as for an order that is neither waiting nor processing.
    actionArea_->setVisible(flow->count() > 0);
    // Invalidating makes the layout recompute its size for the new contents.
    flow->invalidate();
}

void OrderCard::followWindowWidth() {
    const bool narrow = Responsive::isMobile(this);
    // Resizes are frequent, so nothing is rebuilt unless the narrow breakpoint is actually
    // crossed.
    if (narrow == narrow_)
        return;
    narrow_ = narrow;
    // avatar_ is only ever set to the Avatar built in the constructor.
    static_cast<Avatar*>(avatar_)->setRadius(narrow_ ? 20 : 22);
    buildActionArea();
}

void OrderCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followWindowWidth();
}

void OrderCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followWindowWidth();
}

void OrderCard::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms a tap. Presses on the decision controls are taken by those buttons,
    // so the card never sees them.
    pressed_ = event->button() == Qt::LeftButton;
}

void OrderCard::mouseReleaseEvent(QMouseEvent* event) {
    // A tap needs a left press and a left release on the card, with the release inside its rect.
    // Dragging out before release cancels it.
    const bool tap =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (tap && params_.onTap)
        params_.onTap();
}

void OrderCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lottery = params_.order.orderType == OrderType::diridPayment;
    const qreal border = lottery ? 1.6 : 1.2;
    // The frame is inset by half the pen width so the whole stroke lies inside the widget: a
    // border of 1.2 gives an inset of 0.6.
    const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath path;
    path.addRoundedRect(frame, 20, 20);
    painter.fillPath(path, Qt::white);
    // A lottery order gets red at 50% opacity. Any other order gets a faint 5% primary outline.
    painter.setPen(
        QPen(lottery ? withAlpha(colors::red500, 0.5) : withAlpha(getLightTheme().colorScheme.primary, 0.05),
             border));
    painter.drawPath(path);
}

} // namespace orvane
