#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace orvane {

// The bar over a page: an optional back button (pointing back in the reading direction), an
// optional icon and the title.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString title;
        std::function<void()> onBack; // none: no back button
        std::optional<kit::Glyph> icon;
        bool transparent = false; // lies over the page's own background
    };
    explicit TitleBar(Params params, QWidget* parent = nullptr);

    QToolButton* backButton() const { return back_; }
    QLabel* title() const { return title_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintBackIcon();

    QToolButton* back_ = nullptr;
    QLabel* title_ = nullptr;
};

} // namespace orvane
