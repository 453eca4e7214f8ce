/*
 * Builds a page whose only content is a LoadingState progress circle, centred over a background
 * the widget fills itself.
 */
#include "presentation/screens/loading/screen_loading.h"

#include "presentation/components/loading_state.h"

#include <QVBoxLayout>

namespace orvane {

ScreenLoading::ScreenLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenLoading"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* progress = new LoadingState(this);
    progress->setObjectName(QStringLiteral("loadingProgress"));
    // Zero margins with centre alignment keep the circle at the middle of the whole page.
    column->addWidget(progress, 0, Qt::AlignCenter);
}

} // namespace orvane
