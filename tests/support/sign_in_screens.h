#pragma once

#include "support/fake_channels.h"
#include "support/recording_navigator.h"

#include <presentation/screens/otp/screen_otp.h>

#include <kit/core/support/geolocation.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace testsupport {

// The countdown's tick, fired by hand.
class ManualOtpTicker : public orvane::OtpTicker {
public:
    void start(std::function<void()> onTick) override {
        tick_ = std::move(onTick);
        active_ = true;
        ++starts;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    void fire() {
        if (active_)
            tick_();
    }
    int starts = 0;

private:
    std::function<void()> tick_;
    bool active_ = false;
};

// The widget of that name that is on screen under root (views being replaced are hidden at once).
template <typename T> T* visibleChild(const QWidget* root, const QString& name) {
    for (T* widget : root->findChildren<T*>(name))
        if (widget->isVisibleTo(root))
            return widget;
    return nullptr;
}

inline QString visibleText(const QWidget* root, const QString& name) {
    auto* label = visibleChild<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Types text into widget one character at a time, as a keyboard would (any script).
inline void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The location platform grants the permission and reports this position.
inline void grantPosition(FakeChannels& channels, double latitude, double longitude) {
    const QString geo = kit::Geolocation::kChannel;
    channels.answer(geo, QStringLiteral("isLocationServiceEnabled"), true);
    channels.answer(geo, QStringLiteral("checkPermission"), QStringLiteral("whileInUse"));
    channels.answer(geo, QStringLiteral("getCurrentPosition"),
                    QVariantMap{{QStringLiteral("latitude"), latitude},
                                {QStringLiteral("longitude"), longitude},
                                {QStringLiteral("accuracy"), 5.0}});
}

// The content of the topmost modal layer over window, or null.
inline QWidget* modalContent(QWidget* window) {
    kit::ModalOverlay* layer = kit::ModalOverlay::topmostOver(window);
    return layer ? layer->content() : nullptr;
}

} // namespace testsupport
