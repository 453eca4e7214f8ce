#include "presentation/components/title_bar.h"

#include "presentation/themes/app_theme.h"

#include <kit/gui/router/navigator.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace orvane {

namespace {

constexpr int kIconSize = 22;

bool navigatorCanPop(const QWidget* from) {
    try {
        return kit::Navigator::of(from).canPop();
    } catch (const kit::LookupError&) {
        return false; // shown outside any navigator, as in a test of the view alone
    }
}

QHBoxLayout* flatRow(QWidget* parent) {
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

} // namespace

TitleBar::TitleBar(Params params, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("titleBar"));
    setProperty(kStyleProperty, QStringLiteral("title-bar"));
    setAttribute(Qt::WA_StyledBackground);
    const AppTheme& theme = getLightTheme();
    auto* row = new QHBoxLayout(this);
    if (params.look != Look::plain)
        setFixedHeight(56);
    if (params.look == Look::plain)
        row->setSpacing(8);
    title_ = new QLabel(params.title, this);
    title_->setObjectName(QStringLiteral("titleText"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(theme.appBar.title.font(theme.fontFamily));

    if (params.look == Look::centred) {
        // Both ends as wide, so that the title stays centred.
        row->setContentsMargins(8, 0, 8, 0);
        auto* leading = new QWidget(this);
        QHBoxLayout* leadingRow = flatRow(leading);
        auto* trailing = new QWidget(this);
        trailing_ = flatRow(trailing);
        trailing_->addStretch(1);
        addBackButton(params, leadingRow);
        leadingRow->addStretch(1);
        title_->setAlignment(Qt::AlignCenter);
        title_->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
        row->addWidget(leading, 1);
        row->addWidget(title_, 0);
        row->addWidget(trailing, 1);
        return;
    }
    row->setContentsMargins(8, 8, 16, 8);
    addBackButton(params, row);
    if (params.icon) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("titleIcon"));
        icon->setPixmap(kit::glyphPixmap(*params.icon, kIconSize, theme.appBar.foreground));
        row->addWidget(icon);
    }
    row->addWidget(title_, 1);
    trailing_ = row;
}

void TitleBar::addBackButton(const Params& params, QHBoxLayout* row) {
    if (params.back == Back::none)
        return;
    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setCursor(Qt::PointingHandCursor);
    back_->setAutoRaise(true);
    back_->setIconSize(QSize(kIconSize, kIconSize));
    paintBackIcon();
    if (params.back == Back::custom) {
        connect(back_, &QToolButton::clicked, this, [onBack = params.onBack] {
            if (onBack)
                onBack();
        });
    } else {
        connect(back_, &QToolButton::clicked, this, [this] {
            kit::Navigator& navigator = kit::Navigator::of(this);
            if (navigator.canPop())
                navigator.pop();
        });
    }
    if (params.back == Back::whenPushed)
        back_->setVisible(navigatorCanPop(this));
    row->addWidget(back_);
}

void TitleBar::setAction(QWidget* action) {
    action->setParent(trailing_->parentWidget());
    trailing_->addWidget(action);
}

void TitleBar::paintBackIcon() {
    if (!back_)
        return;
    const QColor colour = getLightTheme().appBar.foreground;
    back_->setIcon(QIcon(
        kit::directedGlyphPixmap(kit::Glyph::ArrowForward, false, layoutDirection(), kIconSize, colour)));
}

void TitleBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        paintBackIcon();
    QWidget::changeEvent(event);
}

} // namespace orvane
