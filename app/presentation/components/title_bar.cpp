#include "presentation/components/title_bar.h"

#include "presentation/themes/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace orvane {

TitleBar::TitleBar(Params params, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("titleBar"));
    if (!params.transparent) {
        setProperty(kStyleProperty, QStringLiteral("title-bar"));
        setAttribute(Qt::WA_StyledBackground);
    }
    const AppTheme theme = getLightTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(8);
    if (params.onBack) {
        back_ = new QToolButton(this);
        back_->setObjectName(QStringLiteral("backButton"));
        back_->setCursor(Qt::PointingHandCursor);
        back_->setAutoRaise(true);
        back_->setIconSize(QSize(22, 22));
        back_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        paintBackIcon();
        connect(back_, &QToolButton::clicked, this, [onBack = params.onBack] { onBack(); });
        row->addWidget(back_);
    }
    if (params.icon) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("titleIcon"));
        icon->setPixmap(kit::glyphPixmap(*params.icon, 22, theme.appBar.foreground));
        row->addWidget(icon);
    }
    title_ = new QLabel(params.title, this);
    title_->setObjectName(QStringLiteral("titleText"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(theme.appBar.title.font(theme.fontFamily));
    row->addWidget(title_, 1);
}

void TitleBar::paintBackIcon() {
    if (!back_)
        return;
    const QColor colour = getLightTheme().appBar.foreground;
    back_->setIcon(
        QIcon(kit::directedGlyphPixmap(kit::Glyph::ArrowForward, false, layoutDirection(), 22, colour)));
}

void TitleBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        paintBackIcon();
    QWidget::changeEvent(event);
}

} // namespace orvane
