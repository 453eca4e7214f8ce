#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace orvane {

// The full-width icon button of the order details header: icon before label, raised, corners of 8.
class OrderActionButton : public QAbstractButton {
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

    // The icon, a gap of 4 and the label, at least 24 high, inside 12 by 16 of padding: 48 high
    // under the app's fonts.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    QColor foreground_;
};

} // namespace orvane
