#pragma once

#include <QObject>

#include <functional>

class QAbstractScrollArea;

namespace orvane {

// Pull to refresh on a desktop: turning the wheel towards the top (two notches) while the list
// already is at its top runs the action, unless busy says a refresh is still running.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    PullToRefresh(QAbstractScrollArea* list, std::function<bool()> busy, std::function<void()> onPulled);

    // Wheel turns, in eighths of a degree, that make a pull.
    static constexpr int kPull = 240;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractScrollArea* list_;
    QObject* viewport_ = nullptr;
    std::function<bool()> busy_;
    std::function<void()> onPulled_;
    int pulled_ = 0;
};

} // namespace orvane
