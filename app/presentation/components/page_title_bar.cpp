/*
 * Builds a page's fixed-height title bar as a row of three: a leading box holding the optional
 * back button, the title, and a trailing box for actions. The two boxes stretch equally, so the
 * title stays centred. The back button pops the page from the navigator that kit::Navigator::of()
 * finds for the bar, when there is a page to pop. addCentredScrollBody() builds the body beneath:
 * a scroll area whose content is a column capped at maxWidth.
 */
#include "presentation/components/page_title_bar.h"

#include "presentation/themes/app_theme.h"

#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

PageTitleBar::PageTitleBar(const QString& title, bool withBack, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pageTitleBar"));
    setProperty(kStyleProperty, QStringLiteral("title-bar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(56);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(8, 0, 8, 0);
    // Both ends as wide, so that the title stays centred.
    auto* leading = new QWidget(this);
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    trailing_ = new QWidget(this);
    auto* trailingRow = new QHBoxLayout(trailing_);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first, so actions that setAction() adds later sit at the bar's far end.
    trailingRow->addStretch(1);
    if (withBack) {
        back_ = new QToolButton(leading);
        back_->setObjectName(QStringLiteral("backButton"));
        back_->setAutoRaise(true);
        back_->setCursor(Qt::PointingHandCursor);
        back_->setIconSize(QSize(22, 22));
        back_->setIcon(QIcon(kit::directedGlyphPixmap(kit::Glyph::ArrowForward, false, layoutDirection(), 22,
                                                      getLightTheme().appBar.foreground)));
        connect(back_, &QToolButton::clicked, this, [this] {
            kit::Navigator& navigator = kit::Navigator::of(this);
            // On the first page there is nothing to pop, and the button does nothing.
            if (navigator.canPop())
                navigator.pop();
        });
        leadingRow->addWidget(back_);
    }
    leadingRow->addStretch(1);
    auto* label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("pageTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    // Stretch 1, 0, 1: the ends share the free width equally.
    row_->addWidget(leading, 1);
    row_->addWidget(label, 0);
    row_->addWidget(trailing_, 1);
}

void PageTitleBar::setAction(QWidget* action) {
    // Reparented into trailing_, so the bar owns it; the cast holds because trailing_'s layout is
    // the QHBoxLayout made in the constructor.
    action->setParent(trailing_);
    static_cast<QHBoxLayout*>(trailing_->layout())->addWidget(action);
}

QWidget* addCentredScrollBody(QVBoxLayout* pageColumn, QWidget* page, int maxWidth, int marginsTop) {
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width and never scrolls sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* centring = new QWidget(scroll);
    auto* centringRow = new QHBoxLayout(centring);
    centringRow->setContentsMargins(16, marginsTop, 16, 24);
    auto* body = new QWidget(centring);
    body->setMaximumWidth(maxWidth);
    // AlignTop keeps a short body at the top instead of stretching it to the viewport's height.
    centringRow->addWidget(body, 1, Qt::AlignTop);
    scroll->setWidget(centring);
    pageColumn->addWidget(scroll, 1);
    return body;
}

} // namespace orvane
