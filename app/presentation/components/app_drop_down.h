#pragma once

#include <QComboBox>

namespace orvane {

// A drop-down in the look of the app's text fields (lightly filled, rounded, no line) with a
// chevron at its end.
class AppDropDown : public QComboBox {
    Q_OBJECT
public:
    explicit AppDropDown(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
