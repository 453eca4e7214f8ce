/*
 * Builds the startup page: a white filled background with a black spinner held in the centre by
 * stretches above and below it.
 */
#include "presentation/app/startup_page.h"

#include <kit/widgets/spinner.h>

#include <QVBoxLayout>

namespace orvane {

StartupPage::StartupPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("StartupPage"));
    // Without auto-fill the palette's Window colour set below would never be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    auto* spinner = new kit::Spinner(this);
    spinner->setColor(Qt::black);
    layout->addStretch();
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    layout->addStretch();
}

} // namespace orvane
