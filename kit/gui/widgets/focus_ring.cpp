/*
 * Draws an outline around the widget that keyboard navigation has just focused, with one
 * application-wide instance that watches every event through an application event filter. Key
 * presses and clicks decide whether the next focus change counts as tabbing. FocusIn then shows or
 * hides the ring, and geometry or visibility events on the target move it. The outline is a
 * separate mouse-transparent widget created in the target's parent, sized a little larger and
 * raised above its siblings.
 */
#include "kit/gui/widgets/focus_ring.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace kit {

// The outline itself: a sibling of the focused widget, above it, letting every click through.
class FocusRingFrame : public QWidget {
public:
    // The frame copies the look it is given when it is created.
    FocusRingFrame(QWidget* parent, const FocusRing::Look& look)
        : QWidget(parent)
        , look_(look) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Insetting by half the pen width keeps the whole stroke inside the frame's rectangle.
        const qreal half = look_.width / 2.0;
        const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
        // The corner follows the widget's radius grown by the gap, capped at half the shorter side
        // so a small box does not give a malformed curve.
        const qreal radius = qMin<qreal>(look_.radius + look_.gap, qMin(box.width(), box.height()) / 2);
        painter.setPen(QPen(look_.color, look_.width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius, radius);
    }

private:
    FocusRing::Look look_;
};

namespace {

// Guarded pointer: once the application destroys the ring, install can create a new one.
QPointer<FocusRing> theRing;

bool isTab(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

} // namespace

FocusRing::FocusRing(const Look& look)
    : QObject(qApp)
    , look_(look) {
    qApp->installEventFilter(this);
}

void FocusRing::install(const Look& look) {
    if (!qApp)
        return;
    // A second install only swaps the look and hides the ring; no second filter is installed.
    if (theRing) {
        theRing->look_ = look;
        theRing->hide();
        return;
    }
    theRing = new FocusRing(look);
}

QWidget* FocusRing::target() {
    // A target that is still recorded but whose frame is hidden counts as none.
    return theRing && theRing->frame_ && theRing->frame_->isVisible() ? theRing->target_.data() : nullptr;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Qt also gives the Tab reason when a focused widget is disabled and the focus moves on:
        // only a Tab typed since the last other key or click shows the ring.
        tabbing_ = isTab(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
        tabbing_ = false;
        break;
    case QEvent::FocusIn:
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            const bool tab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
            // A shortcut that moves the focus shows the ring even without a Tab.
            if ((tab && tabbing_) || reason == Qt::ShortcutFocusReason)
                show(widget);
            else if (widget != target_)
                hide();
        }
        break;
    case QEvent::FocusOut:
        // Focus lost because the window lost activation or a popup opened leaves the ring in
        // place, so it is still there when the focus comes back.
        if (watched == target_ && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            hide();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        // The frame is a sibling, not a child, so it has to be moved again whenever the target
        // moves, resizes, shows, hides or changes parent.
        if (watched == target_)
            place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusRing::show(QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    // A window has no parent to hold a sibling frame.
    if (!parent || widget->isWindow()) {
        hide();
        return;
    }
    target_ = widget;
    // The frame lives in the target's parent, so focusing a widget under another parent recreates
    // it there.
    if (!frame_ || frame_->parentWidget() != parent) {
        delete frame_.data();
        frame_ = new FocusRingFrame(parent, look_);
    }
    place();
}

void FocusRing::hide() {
    target_ = nullptr;
    if (frame_)
        frame_->hide();
}

void FocusRing::place() {
    if (!frame_)
        return;
    // Covers a target that was hidden, destroyed or moved to another parent after show.
    if (!target_ || !target_->isVisible() || target_->parentWidget() != frame_->parentWidget()) {
        frame_->hide();
        return;
    }
    // With gap 2 and width 2, the frame extends 4 pixels beyond each side of the target.
    const int grow = look_.gap + look_.width;
    frame_->setGeometry(target_->geometry().adjusted(-grow, -grow, grow, grow));
    frame_->show();
    // Raising puts the frame above the target, which shares its parent.
    frame_->raise();
}

} // namespace kit
