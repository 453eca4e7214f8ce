#pragma once

#include "kit/lookup/lookup.h"

#include <QString>

namespace kit {

// Where views ask to go. The router serves it; a view finds the nearest one above it.
class Navigator {
public:
    virtual ~Navigator() = default;
    // Replaces the current location.
    virtual void go(const QString& location) = 0;
    // Opens location on top of the current one; a back step returns.
    virtual void push(const QString& location) = 0;
    // Whether a location opened on top can be left with pop; a navigator that keeps no stack
    // never can, and is never asked to pop.
    virtual bool canPop() const { return false; }
    // Returns to the location beneath the current one.
    virtual void pop() {}
    // The current location with its query; empty for a navigator that does not know it.
    virtual QString location() const { return QString(); }

    static Navigator& of(const QWidget* context) { return lookup<Navigator>(context); }
};

} // namespace kit
