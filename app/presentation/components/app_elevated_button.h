#pragma once

#include "presentation/components/pill_button.h"

#include <functional>

class QAbstractButton;
class QStyleOptionButton;

#include "presentation/themes/app_theme.h"

namespace orvane {

// A full-width raised button, 48 pixels high, with a busy state: a spinner instead of the label and
// no action while busy. Its look is the theme's raised pill; setLook gives it another.
class AppElevatedButton : public PillButton {
    Q_OBJECT
public:
    AppElevatedButton(std::function<void()> onPressed, const QString& label, bool isLoading = false,
                      QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return loading_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onPressed_;
    QString label_;
    QWidget* spinner_;
    bool loading_ = false;
};

// Draws button from option (its own, from initStyleOption) as a box of surface with the icon and
// the label side by side and centred together in ink, the icon first in the reading direction, and
// the style's focus frame while it has the focus.
void paintIconBesideLabel(QAbstractButton& button, const QStyleOptionButton& option,
                          const SurfaceStyle& surface, const QColor& ink);

} // namespace orvane
