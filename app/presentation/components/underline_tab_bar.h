#pragma once

#include "presentation/themes/app_theme.h"

#include <QTabBar>

namespace orvane {

// Tabs drawn from the theme without a style sheet: each label over a thin line, the current one in
// its own ink over a wider line.
class UnderlineTabBar : public QTabBar {
public:
    explicit UnderlineTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    const NamedStyles::UnderlineTabs& look() const;
    QFont labelFont(bool current) const;
};

} // namespace orvane
