#include "presentation/router/route_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

RoutePlaceholderPage::RoutePlaceholderPage(const QString& path, QWidget* parent)
    : QWidget(parent)
    , path_(path) {
    setObjectName(QStringLiteral("routePlaceholder"));
    // The path is also set as the dynamic property "routePath", so it can be read through
    // QObject::property as well as through path().
    setProperty("routePath", path);
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(path, this);
    label->setObjectName(QStringLiteral("routePlaceholderPath"));
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps a path with markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
}

} // namespace orvane
