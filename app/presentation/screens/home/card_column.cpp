#include "presentation/screens/home/card_column.h"

#include <QCoreApplication>
#include <QEvent>

namespace orvane {

CardColumn::CardColumn(int spacing, QWidget* parent)
    : QWidget(parent)
    , spacing_(spacing) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CardColumn::rowHeight(QWidget* row, int width) const {
    return row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
}

void CardColumn::insert(qsizetype index, QWidget* row) {
    row->setParent(this);
    row->installEventFilter(this);
    rows_.insert(index, Row{row, rowHeight(row, width())});
    placeFrom(index);
    row->show();
    updateGeometry();
}

void CardColumn::remove(QWidget* row) {
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_[i].widget != row)
            continue;
        row->removeEventFilter(this);
        changed_.remove(row);
        rows_.remove(i);
        placeFrom(i);
        updateGeometry();
        return;
    }
}

void CardColumn::placeFrom(qsizetype index) {
    int y = 0;
    if (index > 0) {
        const QWidget* before = rows_[index - 1].widget;
        y = before->y() + rows_[index - 1].height + spacing_;
    }
    for (qsizetype i = index; i < rows_.size(); ++i) {
        const QRect place(0, y, width(), rows_[i].height);
        if (rows_[i].widget->geometry() != place)
            rows_[i].widget->setGeometry(place);
        y += rows_[i].height + spacing_;
    }
    total_ = rows_.isEmpty() ? 0 : y - spacing_;
}

void CardColumn::remeasure() {
    changed_.clear();
    measuredWidth_ = width();
    for (Row& row : rows_)
        row.height = rowHeight(row.widget, width());
    placeFrom(0);
}

void CardColumn::remeasureChanged() {
    if (changed_.isEmpty())
        return;
    qsizetype first = -1;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (!changed_.contains(rows_[i].widget))
            continue;
        const int height = rowHeight(rows_[i].widget, width());
        if (height != rows_[i].height && first < 0)
            first = i;
        rows_[i].height = height;
    }
    changed_.clear();
    if (first >= 0)
        placeFrom(first);
}

int CardColumn::heightForWidth(int width) const {
    if (width == this->width())
        return total_;
    int total = 0;
    for (const Row& row : rows_)
        total += rowHeight(row.widget, width);
    return rows_.isEmpty() ? 0 : total + spacing_ * int(rows_.size() - 1);
}

QSize CardColumn::sizeHint() const {
    return {width() > 0 ? width() : 400, total_};
}

QSize CardColumn::minimumSizeHint() const {
    return {0, 0};
}

bool CardColumn::event(QEvent* event) {
    // A row's size changed (other controls, another width class): measure the rows that asked.
    if (event->type() == QEvent::LayoutRequest) {
        const int before = total_;
        remeasureChanged();
        if (total_ != before)
            updateGeometry();
        return true;
    }
    return QWidget::event(event);
}

bool CardColumn::eventFilter(QObject* watched, QEvent* event) {
    // Seen before the row's layout handles it: the column measures the row once that is done. A
    // row whose layout was already done by then asks nothing of the column itself.
    if (event->type() == QEvent::LayoutRequest) {
        changed_.insert(watched);
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    return QWidget::eventFilter(watched, event);
}

void CardColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int before = total_;
    // Only a new width changes every row's height; the column growing taller with a page does not.
    if (width() == measuredWidth_)
        remeasureChanged();
    else
        remeasure();
    if (total_ != before)
        updateGeometry();
}

} // namespace orvane
