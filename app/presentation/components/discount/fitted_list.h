#pragma once

#include <QScrollArea>

#include <algorithm>

namespace orvane {

// A list as tall as its rows at the width it gets, up to a limit; past it, it scrolls.
class FittedList : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    void setMaxHeight(int height) {
        maxHeight_ = height;
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return maxHeight_ > 0; }
    int heightForWidth(int width) const override {
        const QWidget* rows = widget();
        if (!rows)
            return 0;
        const int inner = width - 2 * frameWidth();
        const int needed =
            rows->hasHeightForWidth() ? rows->heightForWidth(inner) : rows->sizeHint().height();
        return std::min(needed + 2 * frameWidth(), maxHeight_);
    }
    QSize sizeHint() const override {
        const QSize hint = QScrollArea::sizeHint();
        return maxHeight_ > 0 ? QSize(hint.width(), heightForWidth(hint.width())) : hint;
    }

private:
    int maxHeight_ = 0; // 0: no fitting, the list takes the room it is given
};

} // namespace orvane
