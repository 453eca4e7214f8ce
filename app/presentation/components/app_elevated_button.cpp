#include "presentation/components/app_elevated_button.h"

#include "presentation/components/loading_state.h"
#include "presentation/themes/app_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace orvane {

QString elevatedButtonStyle(int height) {
    const ButtonTheme button = getLightTheme().elevatedButton;
    // Qt drops a radius above half the height (square corners): half the height is the pill. The
    // height is named here too (inside the padding), or the theme's minimum would replace it when
    // the button is polished and squeeze the pill below twice its radius.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %4px;"
                          " padding: 8px 12px; min-height: %5px; max-height: %5px; font-size: 16px;"
                          " font-weight: bold; }"
                          "QPushButton:disabled { background: %3; }")
        .arg(button.background.name(), button.foreground.name(), button.disabledBackground.name())
        .arg(height / 2)
        .arg(std::max(0, height - 16));
}

void paintIconBesideLabel(QPushButton& button, QStyleOptionButton option, const QColor& ink) {
    QStylePainter painter(&button);
    const QIcon icon = option.icon;
    const QString text = option.text;
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    constexpr int kGap = 8;
    const QSize glyph = icon.isNull() ? QSize(0, 0) : option.iconSize;
    const int gap = icon.isNull() || text.isEmpty() ? 0 : kGap;
    // The style may leave its own font on the painter: measure and draw in the button's.
    painter.setFont(button.font());
    const QFontMetricsF metrics(painter.font());
    const int width = button.width();
    // Whole pixels, rounded up: a label measured a fraction short would lose its last letters.
    const int needed = int(std::ceil(metrics.horizontalAdvance(text))) + 2;
    const int available = std::max(0, width - glyph.width() - gap - 8);
    const int textWidth = std::min(needed, available);
    const int start = (width - (glyph.width() + gap + textWidth)) / 2;
    const bool rightToLeft = button.layoutDirection() == Qt::RightToLeft;
    const QRect iconRect(rightToLeft ? start + textWidth + gap : start,
                         (button.height() - glyph.height()) / 2, glyph.width(), glyph.height());
    const QRect textRect(rightToLeft ? start : start + glyph.width() + gap, 0, textWidth, button.height());
    if (!icon.isNull())
        icon.paint(&painter, iconRect, Qt::AlignCenter, button.isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.setPen(ink);
    painter.drawText(textRect, Qt::AlignCenter,
                     needed <= available ? text : metrics.elidedText(text, Qt::ElideRight, textWidth));
}

AppElevatedButton::AppElevatedButton(std::function<void()> onPressed, const QString& label, bool isLoading,
                                     QWidget* parent)
    : QPushButton(parent)
    , onPressed_(std::move(onPressed))
    , label_(label) {
    setObjectName(QStringLiteral("appElevatedButton"));
    setFixedHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(elevatedButtonStyle(48));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spinner_ = new LoadingState(this, 24);
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
    connect(this, &QPushButton::clicked, this, [this] {
        if (!loading_ && onPressed_)
            onPressed_();
    });
    setLoading(isLoading);
}

void AppElevatedButton::paintEvent(QPaintEvent* event) {
    if (icon().isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    paintIconBesideLabel(*this, option, getLightTheme().elevatedButton.foreground);
}

void AppElevatedButton::setLoading(bool loading) {
    loading_ = loading;
    setText(loading ? QString() : label_);
    spinner_->setVisible(loading);
    setEnabled(!loading);
}

} // namespace orvane
