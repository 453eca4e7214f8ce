#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QWidget;

namespace kit {

class FocusRingFrame;

// Shows where the keyboard focus is: a rounded outline drawn around the widget that a typed Tab (or
// Shift+Tab, or a shortcut) has just focused. A click moves the focus without a ring; the ring goes with the
// focus. One ring for the whole application.
class FocusRing : public QObject {
    Q_OBJECT
public:
    struct Look {
        QColor color;
        int width = 2;
        int radius = 12;
        int gap = 2; // between the widget's edge and the ring
    };
    // Starts the ring for the application (again: only the look changes).
    static void install(const Look& look);
    // The widget the ring shows around, or null when none shows.
    static QWidget* target();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(const Look& look);
    void show(QWidget* widget);
    void hide();
    void place();

    Look look_;
    QPointer<QWidget> target_;
    QPointer<FocusRingFrame> frame_;
    bool tabbing_ = false;
};

} // namespace kit
