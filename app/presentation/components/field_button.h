#pragma once

#include "presentation/themes/app_theme.h"

#include <QAbstractButton>

namespace orvane {

// A button that looks like a form's field and opens a picker: a theme ButtonStyle's ground with
// the icon and the text at the start of the reading direction, drawn without a style sheet.
class FieldButton : public QAbstractButton {
public:
    explicit FieldButton(const ButtonStyle& look, QWidget* parent = nullptr);

    const ButtonStyle& look() const { return look_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ButtonStyle look_;
};

} // namespace orvane
