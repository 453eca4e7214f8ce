#pragma once

#include <QPushButton>

#include <functional>

namespace orvane {

// A full-width raised button, 48 pixels high, with a busy state: a spinner instead of the label and
// no action while busy.
class AppElevatedButton : public QPushButton {
    Q_OBJECT
public:
    AppElevatedButton(std::function<void()> onPressed, const QString& label, bool isLoading = false,
                      QWidget* parent = nullptr);
    void setLoading(bool loading);
    bool isLoading() const { return loading_; }

private:
    std::function<void()> onPressed_;
    QString label_;
    QWidget* spinner_;
    bool loading_ = false;
};

// The theme's raised-button look for a button of the given fixed height (rounded ends).
QString elevatedButtonStyle(int height);

} // namespace orvane
