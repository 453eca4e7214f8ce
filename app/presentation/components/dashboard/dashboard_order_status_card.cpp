#include "presentation/components/dashboard/dashboard_order_status_card.h"

#include "presentation/components/text_alignment.h"
#include "presentation/themes/app_theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvane {

namespace {
const QColor kBadgeRed{0xEF, 0x44, 0x44};
}

DashboardOrderStatusCard::DashboardOrderStatusCard(Params params, QWidget* parent)
    : QAbstractButton(parent)
    , params_(std::move(params)) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(128);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 14);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* iconBox = new QLabel(this);
    iconBox->setFixedSize(40, 40);
    iconBox->setAlignment(Qt::AlignCenter);
    iconBox->setPixmap(kit::glyphPixmap(params_.icon, 22, params_.color));
    iconBox->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 12px;").arg(cssColor(params_.color, 0.12)));
    top->addWidget(iconBox);
    top->addStretch(1);
    badge_ = new QLabel(this);
    badge_->setObjectName(QStringLiteral("countBadge"));
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setMinimumWidth(24);
    badge_->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; font-size: 12px;"
                                         " border-radius: 10px; padding: 2px 8px;")
                              .arg(kBadgeRed.name()));
    dot_ = new QLabel(this);
    dot_->setObjectName(QStringLiteral("countDot"));
    dot_->setFixedSize(10, 10);
    dot_->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(params_.color.name()));
    setBadge(params_.badge);
    top->addWidget(badge_, 0, Qt::AlignTop);
    top->addWidget(dot_, 0, Qt::AlignTop);
    column->addLayout(top);
    count_ = new QLabel(QString::number(params_.count), this);
    count_->setObjectName(QStringLiteral("countValue"));
    count_->setAlignment(leadingAlignment(count_));
    count_->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: 800; color: %1;")
                              .arg(getLightTheme().colorScheme.onSurface.name()));
    column->addWidget(count_);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("countTitle"));
    title_->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: %1;")
                              .arg(getLightTheme().colorScheme.onSurfaceVariant.name()));
    title_->setMinimumWidth(10);
    title_->setAlignment(leadingAlignment(title_));
    column->addWidget(title_);
    if (params_.onTap)
        connect(this, &QAbstractButton::clicked, this, [run = params_.onTap] { run(); });
}

void DashboardOrderStatusCard::setCount(qint64 count) {
    params_.count = count;
    count_->setText(QString::number(count));
}

void DashboardOrderStatusCard::setBadge(std::optional<qint64> badge) {
    params_.badge = badge;
    const bool showBadge = badge && *badge >= 1;
    badge_->setText(showBadge ? QString::number(*badge) : QString());
    badge_->setVisible(showBadge);
    dot_->setVisible(!showBadge);
}

QString DashboardOrderStatusCard::badgeText() const {
    return badge_->isVisibleTo(this) ? badge_->text() : QString();
}

QString DashboardOrderStatusCard::countText() const {
    return count_->text();
}

void DashboardOrderStatusCard::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // Up to two lines broken between words; only a title longer than that is cut. The card's
    // height follows the label's, so a second line grows it rather than being clipped.
    const QFontMetrics metrics = title_->fontMetrics();
    const int room = qMax(0, width() - 32);
    QString text = params_.title;
    if (metrics.horizontalAdvance(text) > room) {
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString first;
        qsizetype used = 0;
        for (; used < words.size(); ++used) {
            const QString tried = first.isEmpty() ? words[used] : first + QLatin1Char(' ') + words[used];
            if (metrics.horizontalAdvance(tried) > room)
                break;
            first = tried;
        }
        if (first.isEmpty() || used == words.size())
            text = metrics.elidedText(text, Qt::ElideRight, room);
        else
            text = first + QLatin1Char('\n') +
                   metrics.elidedText(words.mid(used).join(QLatin1Char(' ')), Qt::ElideRight, room);
    }
    if (title_->text() != text)
        title_->setText(text);
}

void DashboardOrderStatusCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
    painter.fillPath(card, isDown() ? QColor(0xF5, 0xF5, 0xF5) : QColor(Qt::white));
    QColor border = params_.color;
    border.setAlphaF(0.18);
    painter.setPen(QPen(border, 1));
    painter.drawPath(card);
}

} // namespace orvane
