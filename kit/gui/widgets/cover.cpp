/*
 * Reruns a placement callback whenever a widget's parent resizes, through a filter object owned by
 * the widget, so the watching ends with the widget.
 */
#include "kit/gui/widgets/cover.h"

#include <QEvent>

namespace kit {

namespace {

class ParentSizeFollower : public QObject {
public:
    ParentSizeFollower(QWidget* widget, std::function<void()> place)
        : QObject(widget)
        , parent_(widget->parentWidget())
        , place_(std::move(place)) {
        parent_->installEventFilter(this);
        place_();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent_ && event->type() == QEvent::Resize)
            place_();
        // Returning false lets the parent handle its resize as usual.
        return false;
    }

private:
    QWidget* parent_;
    std::function<void()> place_;
};

} // namespace

void followParentSize(QWidget* widget, std::function<void()> place) {
    if (widget && widget->parentWidget())
        new ParentSizeFollower(widget, std::move(place));
}

void coverParent(QWidget* widget) {
    followParentSize(widget, [widget] {
        widget->setGeometry(widget->parentWidget()->rect());
        widget->raise();
    });
}

} // namespace kit
