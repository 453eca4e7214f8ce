/*
 * Draws a translucent dark scrim over its parent with a centred spinner, and swallows mouse and
 * wheel input so nothing under it reacts. The constructor hands the cover's placement over the
 * parent to kit::coverParent. paintEvent tints the theme's scrim colour with the alpha given at
 * construction.
 */
#include "presentation/components/discount/busy_cover.h"

#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/cover.h>
#include <kit/gui/widgets/spinner.h>

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane {

BusyCover::BusyCover(QWidget* parent, int alpha)
    : QWidget(parent)
    , alpha_(alpha) {
    setObjectName(QStringLiteral("busyCover"));
    auto* layout = new QVBoxLayout(this);
    auto* spinner = new kit::Spinner(this, 32, 3);
    spinner->setColor(getLightTheme().colorScheme.onPrimary);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    kit::coverParent(this);
}

void BusyCover::paintEvent(QPaintEvent*) {
    QColor scrim = getLightTheme().styles.scrim;
    scrim.setAlpha(alpha_);
    QPainter(this).fillRect(rect(), scrim);
}

bool BusyCover::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // These events are accepted and reported as handled, so they stop here instead of passing
        // on to the parent. Key events still take the default path.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace orvane
