#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QAbstractButton>

#include <functional>

namespace orvane {

// A selectable pill with an icon and a one-line label: filled with the primary colour when selected,
// light grey otherwise. It is at most 45 % of the window wide when nothing narrower is given.
class CustomRowIcon : public QAbstractButton {
    Q_OBJECT
public:
    CustomRowIcon(const QString& label, kit::Glyph icon, bool isSelected, std::function<void()> onTap = {},
                  QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont labelFont() const;

    kit::Glyph icon_;
    bool selected_;
};

} // namespace orvane
