#pragma once

#include "presentation/themes/app_theme.h"

#include <QProgressBar>

namespace orvane {

// A thin bar of how full something is, drawn from two theme surfaces (the track and the filled
// part) without a style sheet. It fills from the start of the reading direction.
class MeterBar : public QProgressBar {
public:
    MeterBar(const SurfaceStyle& track, const SurfaceStyle& fill, QWidget* parent = nullptr);

    // The filled part's rectangle in the bar.
    QRect fillRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceStyle track_;
    SurfaceStyle fill_;
};

} // namespace orvane
