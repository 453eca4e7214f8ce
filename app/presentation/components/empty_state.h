#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QWidget>

#include <functional>

namespace orvane {

// The empty-list view: framed icon, the fixed title, a description and an action pill.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    struct Params {
        kit::Glyph icon;
        QString description; // empty: the text of "dashboard.click_to_refresh_description"
        std::function<void()> onRefresh;
        kit::Glyph actionIcon = kit::Glyph::Refresh;
        QString actionLabel{}; // empty: the text of "dashboard.click_to_refresh"
    };
    explicit EmptyState(Params params, QWidget* parent = nullptr);
};

} // namespace orvane
