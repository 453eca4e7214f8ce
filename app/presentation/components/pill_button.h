#pragma once

#include "presentation/themes/app_theme.h"

#include <QAbstractButton>

namespace orvane {

// A button drawn from a theme ButtonStyle, without a style sheet: the fill follows hover, press
// and the enabled state; the icon (drawn as given) stands before the label in the reading
// direction.
class PillButton : public QAbstractButton {
public:
    explicit PillButton(const ButtonStyle& look, QWidget* parent = nullptr);
    PillButton(const ButtonStyle& look, const QString& text, QWidget* parent = nullptr);

    void setLook(const ButtonStyle& look);
    const ButtonStyle& look() const { return look_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize textRun() const;
    QColor currentFill() const;
    QColor currentInk() const;

    ButtonStyle look_;
};

} // namespace orvane
