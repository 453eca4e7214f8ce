#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QWidget>

#include <functional>

namespace orvane {

// The error view: framed icon, the message, and a retry pill when a retry action is given.
class ErrorState : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString message; // a text or a translation key; empty: "error.generic.please_try_again"
        std::function<void()> onRetry;
        kit::Glyph icon = kit::Glyph::ErrorOutline;
    };
    explicit ErrorState(Params params, QWidget* parent = nullptr);
};

} // namespace orvane
