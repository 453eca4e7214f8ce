#pragma once

#include <QToolButton>

namespace orvane {

// A tool button that draws its icon alone, with no panel in any state, without a style sheet: a
// bar's back or close button.
class BareToolButton : public QToolButton {
public:
    explicit BareToolButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
