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

} // namespace orvane
