#include "presentation/screens/home/card_column.h"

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
    rows_.insert(index, Row{row, rowHeight(row, width())});
    placeFrom(index);
    row->show();
    updateGeometry();
}

void CardColumn::remove(QWidget* row) {
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_[i].widget != row)
            continue;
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
    for (Row& row : rows_)
        row.height = rowHeight(row.widget, width());
    placeFrom(0);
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
    // A row's size changed (other controls, another width class): measure again. Row heights come
    // from their own layouts' caches, so this stays cheap for a long list.
    if (event->type() == QEvent::LayoutRequest) {
        const int before = total_;
        remeasure();
        if (total_ != before)
            updateGeometry();
        return true;
    }
    return QWidget::event(event);
}

void CardColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int before = total_;
    remeasure();
    if (total_ != before)
        updateGeometry();
}

} // namespace orvane
