/*
 * Shows one file of the vendor state as a tappable dotted box, rebuilding the box only when the
 * file it is fed changes, and emits tapped on a mouse release inside the box or on Space, Return
 * or Enter.
 */
#include "presentation/screens/register_restaurant/picker_field.h"

#include "presentation/components/dotted_picker_box.h"

#include <kit/gui/widgets/containers.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace orvane {

// The callback picks which file of the vendor state this field shows; invitation and height go
// unchanged into each box it builds.
PickerField::PickerField(QString invitation, int height, FileOf fileOf, QWidget* parent)
    : QWidget(parent)
    , invitation_(std::move(invitation))
    , height_(height)
    , fileOf_(std::move(fileOf)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    holder_ = new QVBoxLayout(this);
    holder_->setContentsMargins(0, 0, 0, 0);
}

// shown_ is empty until the first call, so the first call always builds a box, even for no file;
// after that, no file followed by no file returns early.
void PickerField::showFrom(const VendorState& state) {
    std::optional<kit::PickedFile> file = fileOf_(state);
    if (shown_ && *shown_ == file)
        return;
    shown_ = file;
    kit::clearChildren(this);
    holder_ = qobject_cast<QVBoxLayout*>(layout());
    auto* box = new DottedPickerBox({file, QString(), invitation_, height_}, this);
    box->setObjectName(QStringLiteral("pickerBox"));
    layout()->addWidget(box);
    box->show();
}

// A release outside the widget, after dragging off it, emits nothing.
void PickerField::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}

// Keys other than these three go on to QWidget.
void PickerField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit tapped();
    else
        QWidget::keyPressEvent(event);
}

} // namespace orvane
