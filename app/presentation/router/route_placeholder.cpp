#include "presentation/router/route_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

RoutePlaceholderPage::RoutePlaceholderPage(const QString& path, QWidget* parent)
    : QWidget(parent)
    , path_(path) {
    setObjectName(QStringLiteral("routePlaceholder"));
    setProperty("routePath", path);
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(path, this);
    label->setObjectName(QStringLiteral("routePlaceholderPath"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
}

RoutePlaceholderFrame::RoutePlaceholderFrame(const QString& name, QWidget* navigator, QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(navigator);
}

} // namespace orvane
