/*
 * Builds two loading indicators. LoadingState is a themed spinner centred in a column with no
 * margins. LoadingOverlay paints a veil over its parent and centres a shadowed card that holds a
 * 32-pixel LoadingState. It swallows pointer, wheel, key and touch events so the widgets beneath
 * cannot be reached. The overlay takes focus when it is built and again each time it is shown, so
 * keyboard input lands on it and event() drops it.
 */
#include "presentation/components/loading_state.h"

#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/cover.h>
#include <kit/gui/widgets/spinner.h>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane {

LoadingState::LoadingState(QWidget* parent, int diameter)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const AppTheme& theme = getLightTheme();
    // The stroke width grows with the diameter but is never below 2. A diameter of 36 gives 36 / 9
    // = 4, while 12 gives 1, which is raised to 2.
    auto* spinner = new kit::Spinner(this, diameter, qMax(2, diameter / 9));
    spinner->setColor(theme.colorScheme.primary);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
}

LoadingOverlay::LoadingOverlay(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("loadingOverlay"));
    // Mouse events that the overlay does not consume are not passed on to the parent beneath it.
    setAttribute(Qt::WA_NoMousePropagation);
    // StrongFocus makes the overlay a focus target by both tab and click, so it can hold the
    // keyboard.
    setFocusPolicy(Qt::StrongFocus);
    const AppTheme& theme = getLightTheme();
    auto* layout = new QVBoxLayout(this);
    auto* card = new SurfaceBox(theme.styles.floatingCard, this);
    card->setObjectName(QStringLiteral("loadingCard"));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(theme.styles.softShadow);
    card->setGraphicsEffect(shadow);
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 16, 16, 16);
    auto* spinner = new LoadingState(card, 32);
    // The fixed size equals the diameter, so the card's content is exactly the spinner inside its
    // 16-pixel margins.
    spinner->setFixedSize(32, 32);
    inner->addWidget(spinner);
    layout->addWidget(card, 0, Qt::AlignCenter);
    kit::coverParent(this);
    // While shown, keyboard input meant for the content beneath comes here.
    setFocus(Qt::OtherFocusReason);
}

void LoadingOverlay::paintEvent(QPaintEvent*) {
    // The whole rect is filled with the translucent veil on every paint. The card is a child, so
    // it is drawn on top.
    QPainter(this).fillRect(rect(), getLightTheme().styles.veil);
}

bool LoadingOverlay::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // These events are accepted and reported as handled, so they stop here and never reach
        // QWidget's handlers or anything below.
        event->accept();
        return true;
    case QEvent::Show:
        // Focus is taken again on every show, because hiding a focused widget lets focus move
        // elsewhere. The event then still goes through to QWidget.
        setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace orvane
