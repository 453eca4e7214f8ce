#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace orvane {

struct AppTheme;

// The bar over a page: an optional back button (pointing back in the reading direction), an
// optional icon, the title and room for actions at its end.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    enum class Back {
        none,
        // Pops the page, shown only while the navigator can pop: a pushed page has one, a
        // destination of the main frame or a page reached by a go has none.
        whenPushed,
        // Calls onBack; the caller shows it only when it leads somewhere.
        custom,
    };
    enum class Look {
        plain,   // the title after the back button, as high as its content
        page,    // the same, 56 high
        centred, // 56 high, the title in the middle of the bar
    };
    struct Params {
        QString title;
        Back back = Back::none;
        std::function<void()> onBack; // for Back::custom
        std::optional<kit::Glyph> icon;
        Look look = Look::plain;
    };
    explicit TitleBar(Params params, QWidget* parent = nullptr);

    // Places the action (taken over) at the bar's end.
    void setAction(QWidget* action);
    // Null for Back::none.
    QToolButton* backButton() const { return back_; }
    QLabel* title() const { return title_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildCentred(const Params& params, const AppTheme& theme);
    void buildLeading(const Params& params, const AppTheme& theme);
    void addBackButton(const Params& params, QHBoxLayout* row);
    void placeRow();
    void paintBackIcon();

    Look look_;
    QHBoxLayout* row_ = nullptr;

    QToolButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    QHBoxLayout* trailing_ = nullptr;
};

} // namespace orvane
