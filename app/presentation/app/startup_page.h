#pragma once

#include <QWidget>

namespace orvane {

// Shown until the root view takes over: a white page with a centred black spinner, the theme's page and
// primary colours.
class StartupPage : public QWidget {
    Q_OBJECT
public:
    explicit StartupPage(QWidget* parent = nullptr);
};

} // namespace orvane
