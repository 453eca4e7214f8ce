#pragma once

#include <QAbstractButton>

namespace orvane {

// A field that opens a picker: its icon and its value (or an invitation) at the leading edge, on
// the theme's picker field.
class PickerFieldButton : public QAbstractButton {
public:
    explicit PickerFieldButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
