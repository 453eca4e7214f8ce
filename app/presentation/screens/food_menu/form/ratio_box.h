#pragma once

#include <QWidget>

namespace orvane {

// A 16:9 holder for one child that fills it: its height follows its width.
class RatioBox : public QWidget {
public:
    explicit RatioBox(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace orvane
