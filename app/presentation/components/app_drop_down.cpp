#include "presentation/components/app_drop_down.h"

#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

namespace orvane {

AppDropDown::AppDropDown(QWidget* parent)
    : QComboBox(parent) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
    // The sheet leaves the arrow out; paintEvent draws the chevron.
    setStyleSheet(dropDownSheet(getLightTheme()));
    // A few characters and the chevron at least: a long entry is cut, it does not widen the page.
    setMinimumContentsLength(kShortestChars);
    // Measured under its own sheet from the start: one made before it shows (a form filled while
    // hidden) would otherwise keep the height the app-wide sheet's padding gives a drop-down.
    ensurePolished();
}

void AppDropDown::setPlaceholderIcon(const QIcon& icon) {
    placeholderIcon_ = icon;
    updateGeometry();
    update();
}

void AppDropDown::setChoiceFromListOnly(bool only) {
    listOnly_ = only;
}

void AppDropDown::wheelEvent(QWheelEvent* event) {
    if (!listOnly_) {
        QComboBox::wheelEvent(event);
        return;
    }
    event->ignore(); // on to the page, which scrolls
}

void AppDropDown::keyPressEvent(QKeyEvent* event) {
    if (!listOnly_ || isEditable()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->accept();
        showPopup();
        return;
    default:
        break;
    }
    // A letter would choose the first entry it starts; only Space, of the printing keys, opens the list.
    const QString text = event->text();
    if (event->key() != Qt::Key_Space && !text.isEmpty() && text.at(0).isPrint()) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void AppDropDown::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    if (currentIndex() < 0 && !placeholderText().isEmpty() && !placeholderIcon_.isNull())
        option->currentIcon = placeholderIcon_;
    // The chosen entry ends in "…" where the box ends, clear of the chevron.
    int room =
        style()->subControlRect(QStyle::CC_ComboBox, option, QStyle::SC_ComboBoxEditField, this).width();
    if (!option->currentIcon.isNull())
        room -= option->iconSize.width() + 4;
    option->currentText = fontMetrics().elidedText(option->currentText, Qt::ElideRight, qMax(0, room));
}

void AppDropDown::showPopup() {
    QComboBox::showPopup();
    // The list opens as wide as the box, its entries cut to fit: not as wide as the longest.
    QWidget* popup = view()->window();
    if (popup != window() && popup->width() > width())
        popup->setGeometry(mapToGlobal(QPoint(0, 0)).x(), popup->y(), width(), popup->height());
}

void AppDropDown::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QPainter painter(this);
    QTransform turn;
    turn.rotate(90);
    constexpr int size = 18;
    const NamedStyles& styles = getLightTheme().styles;
    const QColor color = isEnabled() ? styles.formField.icon : styles.fieldDisabledIcon;
    const QPixmap chevron = kit::glyphPixmap(kit::Glyph::ChevronRight, size, color).transformed(turn);
    const int x = layoutDirection() == Qt::RightToLeft ? 12 : width() - 12 - size;
    painter.drawPixmap(QRect(x, (height() - size) / 2, size, size), chevron);
}

} // namespace orvane
