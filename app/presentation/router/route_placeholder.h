#pragma once

#include <QWidget>

namespace orvane {

// Stands at a route whose screen is not built yet: a plain page named after its path.
class RoutePlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit RoutePlaceholderPage(const QString& path, QWidget* parent = nullptr);
    QString path() const { return path_; }

private:
    QString path_;
};

// Stands for a frame that is not built yet: only its navigator, filling it.
class RoutePlaceholderFrame : public QWidget {
    Q_OBJECT
public:
    RoutePlaceholderFrame(const QString& name, QWidget* navigator, QWidget* parent = nullptr);
};

} // namespace orvane
