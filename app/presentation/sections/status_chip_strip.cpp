#include "presentation/sections/status_chip_strip.h"

#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QAbstractButton>
#include <QEvent>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace orvane {

namespace {

constexpr int kEdgeWidth = 36;
constexpr int kDisc = 26;
constexpr int kChevron = 18;
// A wheel notch (120) moves the row this many pixels.
constexpr int kWheelNotch = 60;

// One edge of the strip: the chips fade out under it towards the edge, and a round arrow at the edge
// scrolls them on.
class EdgeArrow : public QAbstractButton {
public:
    // The disc's distance below the middle.
    int offset = 0;

    EdgeArrow(bool forward, QWidget* parent)
        : QAbstractButton(parent)
        , forward_(forward) {
        setCursor(Qt::PointingHandCursor);
        // The chips themselves take the keyboard focus; the strip follows it.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = getLightTheme();
        // The forward edge is the row's end: the right in left to right, the left in right to left.
        const bool onRight = forward_ == (layoutDirection() != Qt::RightToLeft);
        const qreal outer = onRight ? width() : 0;
        const qreal inner = onRight ? 0 : width();
        QLinearGradient fade(QPointF(outer, 0), QPointF(inner, 0));
        QColor clear = theme.scaffoldBackground;
        clear.setAlpha(0);
        fade.setColorAt(0, theme.scaffoldBackground);
        fade.setColorAt(0.55, theme.scaffoldBackground);
        fade.setColorAt(1, clear);
        p.fillRect(rect(), fade);
        const qreal discX = onRight ? width() - kDisc - 2 : 2;
        const QRectF disc(discX, (height() - kDisc) / 2.0 + offset, kDisc, kDisc);
        const NamedStyles& styles = theme.styles;
        p.setPen(QPen(isDown() ? theme.colorScheme.outline : styles.edgeArrowLine, 1));
        p.setBrush(underMouse() ? styles.edgeArrowHover : styles.edgeArrowFill);
        p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        const QPixmap chevron = kit::directedGlyphPixmap(
            kit::Glyph::ChevronRight, forward_, layoutDirection(), kChevron, theme.colorScheme.onSurface);
        p.drawPixmap(QPointF(disc.center().x() - kChevron / 2.0, disc.center().y() - kChevron / 2.0),
                     chevron);
    }
    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    bool forward_;
};

} // namespace

StatusChipStrip::StatusChipStrip(QWidget* parent)
    : QScrollArea(parent)
    , startArrow_(new EdgeArrow(false, this))
    , endArrow_(new EdgeArrow(true, this)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    startArrow_->setObjectName(QStringLiteral("chipStripStartArrow"));
    endArrow_->setObjectName(QStringLiteral("chipStripEndArrow"));
    startArrow_->hide();
    endArrow_->hide();
    connect(startArrow_, &QAbstractButton::clicked, this, [this] { step(false); });
    connect(endArrow_, &QAbstractButton::clicked, this, [this] { step(true); });
    QScrollBar* bar = horizontalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, &StatusChipStrip::placeArrows);
    connect(bar, &QScrollBar::valueChanged, this, &StatusChipStrip::placeArrows);
}

int StatusChipStrip::readingStart(const QWidget* item) const {
    const int x = item->mapTo(viewport(), QPoint(0, 0)).x();
    return layoutDirection() == Qt::RightToLeft ? viewport()->width() - x - item->width() : x;
}

void StatusChipStrip::scrollBy(int delta) {
    // The bar's value counts from the start edge in both directions.
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() + delta);
}

void StatusChipStrip::step(bool forward) {
    QLayout* row = widget() ? widget()->layout() : nullptr;
    if (!row)
        return;
    const int clearStart = kEdgeWidth;
    const int clearEnd = viewport()->width() - kEdgeWidth;
    for (int i = 0; i < row->count(); ++i) {
        const QWidget* item = row->itemAt(forward ? i : row->count() - 1 - i)->widget();
        if (!item || item->isHidden())
            continue;
        const int start = readingStart(item);
        const int end = start + item->width();
        // The next item cut at the edge comes whole into view beside that edge's arrow; one wider
        // than the clear middle shows as much as fits from its start.
        const bool wide = item->width() > clearEnd - clearStart;
        if (forward && end > clearEnd && !(wide && start <= clearStart)) {
            scrollBy(wide ? start - clearStart : end - clearEnd);
            return;
        }
        if (!forward && start < clearStart) {
            scrollBy(start - clearStart);
            return;
        }
    }
    const QScrollBar* bar = horizontalScrollBar();
    scrollBy(forward ? bar->maximum() - bar->value() : bar->minimum() - bar->value());
}

void StatusChipStrip::reveal(const QWidget* item) {
    if (!item || !widget() || !widget()->isAncestorOf(item))
        return;
    const int start = readingStart(item);
    const int end = start + item->width();
    const int clearStart = horizontalScrollBar()->value() > 0 ? kEdgeWidth : 0;
    const int clearEnd = viewport()->width() - kEdgeWidth;
    if (start < clearStart)
        scrollBy(start - clearStart);
    else if (end > clearEnd)
        scrollBy(qMin(end - clearEnd, start - kEdgeWidth));
}

bool StatusChipStrip::focusNextPrevChild(bool next) {
    // The scroll area's own reveal misreads a right-to-left strip.
    if (!QWidget::focusNextPrevChild(next))
        return false;
    reveal(focusWidget());
    return true;
}

void StatusChipStrip::setArrowOffset(int dy) {
    for (QAbstractButton* arrow : {startArrow_, endArrow_}) {
        static_cast<EdgeArrow*>(arrow)->offset = dy;
        arrow->update();
    }
}

void StatusChipStrip::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeArrows();
}

bool StatusChipStrip::viewportEvent(QEvent* event) {
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeArrows();
    return handled;
}

void StatusChipStrip::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() <= 0) {
        event->ignore();
        return;
    }
    // An ordinary wheel turns vertically: it scrolls the row towards its end when turned down.
    const QPoint delta = event->angleDelta();
    const int turn = qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y();
    bar->setValue(bar->value() - turn * kWheelNotch / 120);
    event->accept();
}

void StatusChipStrip::placeArrows() {
    const QScrollBar* bar = horizontalScrollBar();
    const QRect view = viewport()->geometry();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The start edge is the left in left to right and the right in right to left; the bar's value
    // counts from the start in both.
    const QRect left(view.left(), view.top(), kEdgeWidth, view.height());
    const QRect right(view.right() + 1 - kEdgeWidth, view.top(), kEdgeWidth, view.height());
    startArrow_->setGeometry(rtl ? right : left);
    endArrow_->setGeometry(rtl ? left : right);
    startArrow_->setVisible(bar->value() > bar->minimum());
    endArrow_->setVisible(bar->value() < bar->maximum());
    startArrow_->raise();
    endArrow_->raise();
}

} // namespace orvane
