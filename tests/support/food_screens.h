/*
 * Test helpers for the food screens. ResultNavigator keeps each navigation call as a line of text
 * in calls, and it keeps the callback of each location pushed for a result so the test can close
 * it later. FoodWindow gives its window a FoodCubit over either the given repository or its own
 * fake one, plus a ResultNavigator whose pointer it keeps. It then lets a test add a screen, show
 * it, and read back visible widgets, the content of the newest modal, and the current toast text.
 */
#pragma once

#include "support/app_locales.h"
#include "support/fake_repo_food.h"
#include "support/screen_test.h"
#include "support/test_env.h"

#include <presentation/controllers/cubit/food/food_cubit.h>

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/toast.h>

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace testsupport {

// Records every navigation; a location pushed for a result can be closed by the test.
class ResultNavigator : public kit::Navigator {
public:
    void go(const QString& location) override { calls << QStringLiteral("go ") + location; }
    void push(const QString& location) override { calls << QStringLiteral("push ") + location; }
    bool canPop() const override { return true; }
    void pop() override { calls << QStringLiteral("pop"); }
    void pushForResult(const QString& location, std::function<void(const QVariant&)> onClosed) override {
        calls << QStringLiteral("push ") + location;
        closers.append(std::move(onClosed));
    }
    void popWith(const QVariant& result) override {
        // An invalid result is recorded as "pop none", so a test can tell it from a result whose
        // text is empty.
        calls << QStringLiteral("pop ") + (result.isValid() ? result.toString() : QStringLiteral("none"));
    }
    // Closes the newest location pushed for a result with result.
    void closeTop(const QVariant& result) {
        if (closers.isEmpty())
            return;
        // The closer is taken out before it runs. A closer that pushes for a result again appends
        // a fresh closer, and that one is not the one being removed.
        auto closer = closers.takeLast();
        closer(result);
    }
    QStringList calls;
    QList<std::function<void(const QVariant&)>> closers;
};

// A window providing the menu holder over a scripted repository (or the one given) and a
// recording navigator.
struct FoodWindow {
    FakeRepoFood repo;
    ResultNavigator* navigator = nullptr;
    QWidget window;

    explicit FoodWindow(int width = 1280, int height = 900, orvane::RepoFood* source = nullptr) {
        orvane::RepoFood* used = source ? source : &repo;
        kit::provide<orvane::FoodCubit>(
            &window, [used](QWidget*) { return std::make_unique<orvane::FoodCubit>(*used); });
        // navigator stays null until this factory runs, and it then points into the provider's
        // object.
        kit::provide<kit::Navigator>(&window, [this](QWidget*) {
            auto fake = std::make_unique<ResultNavigator>();
            navigator = fake.get();
            return fake;
        });
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.resize(width, height);
        // This lookup makes the navigator factory run during construction, if the provider builds
        // on first lookup, so navigator is set before a test reads it.
        kit::lookup<kit::Navigator>(&window);
    }
    orvane::FoodCubit& cubit() { return kit::lookup<orvane::FoodCubit>(&window); }
    template <typename Screen> Screen* open(Screen* screen) {
        window.layout()->addWidget(screen);
        window.show();
        // Pending show and layout events are run here, so the screen is laid out before the test
        // looks at it.
        QCoreApplication::processEvents();
        return screen;
    }
    template <typename T> T* visible(const char* name) const {
        return testsupport::visibleChild<T>(&window, name);
    }
    // The content of the newest modal layer, or null.
    QWidget* modal() const {
        // const_cast is needed because topmostOver takes a non-const widget and these readers are
        // const.
        kit::ModalOverlay* layer = kit::ModalOverlay::topmostOver(const_cast<QWidget*>(&window));
        return layer ? layer->content() : nullptr;
    }
    template <typename T> T* inModal(const char* name) const {
        QWidget* content = modal();
        return content ? content->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QString toastText() const {
        QWidget* toast = kit::Toast::current(const_cast<QWidget*>(&window));
        auto* text = toast ? toast->findChild<QLabel*>(QStringLiteral("toastText")) : nullptr;
        return text ? text->text() : QString();
    }
};

} // namespace testsupport
