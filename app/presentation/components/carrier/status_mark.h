#pragma once

#include "presentation/themes/app_theme.h"

#include <QAbstractButton>

namespace orvane {

// The small round mark on a carrier's picture: the state's fill inside a ring of the ring's colour,
// and its icon. The ring is painted whole under the fill, so no edge of the fill shows outside it.
class StatusMark : public QAbstractButton {
    Q_OBJECT
public:
    explicit StatusMark(const ButtonStyle& look, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ButtonStyle look_;
};

} // namespace orvane
