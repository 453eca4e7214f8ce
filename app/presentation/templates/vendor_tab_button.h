#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QAbstractButton>
#include <QString>
#include <QVariantAnimation>

namespace orvane {

class BadgeLabel;

// One of the restaurant section's tabs.
struct VendorTabEntry {
    QString path;
    QString label;
    kit::Glyph icon;
};

// A tab of the restaurant frame: icon and, when there is room, the label; the selected one in the
// primary colour on a light primary background. The change of selection animates.
class VendorTabButton : public QAbstractButton {
    Q_OBJECT
public:
    VendorTabButton(const VendorTabEntry& entry, QWidget* parent = nullptr);
    const VendorTabEntry& entry() const { return entry_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setLabelShown(bool shown);
    bool labelShown() const { return labelShown_; }
    // The red "!" mark on the tab.
    void setBadge(bool shown);
    QWidget* badge() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void placeBadge();

    VendorTabEntry entry_;
    BadgeLabel* badge_ = nullptr;
    QVariantAnimation selection_; // 0 not selected .. 1 selected
    bool selected_ = false;
    bool labelShown_ = true;
};

} // namespace orvane
