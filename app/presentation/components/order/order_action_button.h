#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QColor>
#include <QPushButton>

#include <functional>

namespace orvane {

// The full-width icon button of the order details header: icon before label, raised, corners of 8.
class OrderActionButton : public QPushButton {
    Q_OBJECT
public:
    struct Params {
        QString label;
        kit::Glyph icon = kit::Glyph::Check;
        std::function<void()> onPressed;
        QColor backgroundColor;
        QColor foregroundColor;
    };
    explicit OrderActionButton(Params params, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor foreground_;
};

} // namespace orvane
