#pragma once

#include <kit/gui/router/navigator.h>

#include <QStringList>

namespace testsupport {

// A navigator that records where the views asked to go.
class RecordingNavigator : public kit::Navigator {
public:
    void go(const QString& location) override { calls << QStringLiteral("go ") + location; }
    void push(const QString& location) override { calls << QStringLiteral("push ") + location; }
    bool canPop() const override { return poppable; }
    void pop() override { calls << QStringLiteral("pop"); }
    bool poppable = false;
    QStringList calls;
};

} // namespace testsupport
