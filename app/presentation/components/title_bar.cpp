/*
 * Builds a page's bar in one of three looks. Centred puts the title between two side widgets
 * stretched alike; the others lay the back button, icon and title in one row. trailing_ is where
 * setAction puts actions: the right side widget's row when centred, the main row otherwise. A
 * layout direction change redraws the back arrow and swaps the side margins.
 */
#include "presentation/components/title_bar.h"

#include "presentation/components/bare_tool_button.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/router/navigator.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace orvane {

namespace {

constexpr int kIconSize = 22;
// The pages' side margin, at the title's side; the actions' side keeps less.
constexpr int kPageMargin = 24;
constexpr int kEndMargin = 16;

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
    : QWidget(parent)
    , look_(params.look) {
    setObjectName(QStringLiteral("titleBar"));
    const AppTheme& theme = getLightTheme();
    applySurface(this, theme.appBar.background);
    row_ = new QHBoxLayout(this);
    // Only the plain look grows with its content; page and centred are held at 56.
    if (look_ != Look::plain)
        setFixedHeight(56);
    if (look_ == Look::plain)
        row_->setSpacing(8);
    title_ = new QLabel(params.title, this);
    title_->setObjectName(QStringLiteral("titleText"));
    title_->setTextFormat(Qt::PlainText);
    if (look_ == Look::centred)
        buildCentred(params, theme);
    else
        buildLeading(params, theme);
    placeRow();
}

void TitleBar::buildCentred(const Params& params, const AppTheme& theme) {
    applyTextStyle(title_, theme, theme.textTheme.headlineSmall);
    // Both ends as wide, so that the title stays centred.
    auto* leading = new QWidget(this);
    QHBoxLayout* leadingRow = flatRow(leading);
    auto* trailing = new QWidget(this);
    // The trailing row opens with a stretch, so actions added later through setAction sit at its
    // far end.
    trailing_ = flatRow(trailing);
    trailing_->addStretch(1);
    addBackButton(params, leadingRow);
    // The stretch after the back button keeps it at the reading start of its half.
    leadingRow->addStretch(1);
    title_->setAlignment(Qt::AlignCenter);
    row_->addWidget(leading, 1);
    row_->addWidget(title_, 0);
    row_->addWidget(trailing, 1);
}

void TitleBar::buildLeading(const Params& params, const AppTheme& theme) {
    applyTextStyle(title_, theme, theme.appBar.title);
    addBackButton(params, row_);
    if (params.icon) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("titleIcon"));
        icon->setPixmap(kit::glyphPixmap(*params.icon, kIconSize, theme.appBar.foreground));
        row_->addWidget(icon);
    }
    row_->addWidget(title_, 1);
    // Actions land after the title, whose stretch factor of 1 pushes them to the row's end.
    trailing_ = row_;
}

void TitleBar::placeRow() {
    if (look_ == Look::centred) {
        // Equal margins on both sides need no swap when the direction changes.
        row_->setContentsMargins(8, 0, 8, 0);
        return;
    }
    // A row's margins stay where they are set in either direction: the reading start gets the
    // page's side margin, so the title lines up with the content under it.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // Left to right gives 24 on the left and 16 on the right; right to left gives 16 on the left
    // and 24 on the right.
    row_->setContentsMargins(rightToLeft ? kEndMargin : kPageMargin, 8,
                             rightToLeft ? kPageMargin : kEndMargin, 8);
}

void TitleBar::addBackButton(const Params& params, QHBoxLayout* row) {
    if (params.back == Back::none)
        return;
    back_ = new BareToolButton(this);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setIconSize(QSize(kIconSize, kIconSize));
    paintBackIcon();
    if (params.back == Back::custom) {
        // onBack is copied into the slot, and an empty one makes the click do nothing.
        connect(back_, &QToolButton::clicked, this, [onBack = params.onBack] {
            if (onBack)
                onBack();
        });
    } else {
        // canPop is checked at click time, so a click when there is nothing to pop does nothing.
        connect(back_, &QToolButton::clicked, this, [this] {
            kit::Navigator& navigator = kit::Navigator::of(this);
            if (navigator.canPop())
                navigator.pop();
        });
    }
    // Visibility is decided once, when the bar is built.
    if (params.back == Back::whenPushed)
        back_->setVisible(navigatorCanPop(this));
    row->addWidget(back_);
}

void TitleBar::setAction(QWidget* action) {
    // The action is reparented to the owner of the trailing row: the side widget when centred, the
    // bar itself otherwise. Both build paths set trailing_ before this can be called.
    action->setParent(trailing_->parentWidget());
    trailing_->addWidget(action);
}

void TitleBar::paintBackIcon() {
    if (!back_)
        return;
    const QColor colour = getLightTheme().appBar.foreground;
    // The arrow depends on the current layout direction, which is why changeEvent calls this
    // again.
    back_->setIcon(QIcon(
        kit::directedGlyphPixmap(kit::Glyph::ArrowForward, false, layoutDirection(), kIconSize, colour)));
}

void TitleBar::changeEvent(QEvent* event) {
    // Both steps are redone on every direction change, before the base handler runs.
    if (event->type() == QEvent::LayoutDirectionChange) {
        paintBackIcon();
        placeRow();
    }
    QWidget::changeEvent(event);
}

} // namespace orvane
