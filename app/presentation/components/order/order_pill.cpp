#include "presentation/components/order/order_pill.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {
constexpr int kIconGap = 4;
}

OrderPill::OrderPill(const QString& text, std::optional<kit::Glyph> icon, Look look, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , icon_(icon)
    , look_(std::move(look)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (icon_)
        iconPixmap_ = kit::glyphPixmap(*icon_, look_.iconSize, look_.foreground);
}

QFont OrderPill::textFont() const {
    QFont f = font();
    f.setPixelSize(look_.fontSize);
    f.setWeight(look_.weight);
    return f;
}

void OrderPill::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        hint_ = QSize();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

QSize OrderPill::sizeHint() const {
    if (!hint_.isValid()) {
        const QFontMetrics metrics(textFont());
        const int iconPart = icon_ ? look_.iconSize + kIconGap : 0;
        const int height = qMax(metrics.height(), icon_ ? look_.iconSize : 0) + 2 * look_.paddingV;
        hint_ = QSize(2 * look_.paddingH + iconPart + metrics.horizontalAdvance(text_) + 1, height);
    }
    return hint_;
}

void OrderPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath pill;
    pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
    if (look_.backgroundEnd.isValid()) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, look_.background);
        gradient.setColorAt(1, look_.backgroundEnd);
        painter.fillPath(pill, gradient);
    } else {
        painter.fillPath(pill, look_.background);
    }
    if (look_.border.isValid()) {
        painter.setPen(QPen(look_.border, 1));
        painter.drawPath(pill);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int textStart = look_.paddingH;
    if (icon_) {
        const int x = rtl ? width() - look_.paddingH - look_.iconSize : look_.paddingH;
        painter.drawPixmap(x, (height() - look_.iconSize) / 2, iconPixmap_);
        textStart += look_.iconSize + kIconGap;
    }
    const int textWidth = width() - textStart - look_.paddingH;
    if (textWidth <= 0)
        return;
    painter.setFont(textFont());
    painter.setPen(look_.foreground);
    const QFontMetrics metrics(textFont());
    const QRect textRect(rtl ? look_.paddingH : textStart, 0, textWidth, height());
    painter.drawText(textRect, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                     metrics.elidedText(text_, Qt::ElideRight, textWidth));
}

} // namespace orvane
