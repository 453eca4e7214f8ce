#pragma once

#include <QComboBox>
#include <QIcon>

namespace orvane {

// A drop-down in the look of the app's text fields (lightly filled, rounded, no line) with a
// chevron at its end.
class AppDropDown : public QComboBox {
    Q_OBJECT
public:
    explicit AppDropDown(QWidget* parent = nullptr);

    // Shown before the placeholder while nothing is chosen, as an entry's icon is before its name:
    // the box keeps one look and one height whether a choice is made or not.
    void setPlaceholderIcon(const QIcon& icon);

    // For a box whose change sends or saves something: only a choice from the open list changes it.
    // The wheel then scrolls the page under it, and the keys that would step through the entries or
    // jump to one by its first letter open the list instead.
    void setChoiceFromListOnly(bool only);

    void showPopup() override;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr int kShortestChars = 6;
    QIcon placeholderIcon_;
    bool listOnly_ = false;
};

} // namespace orvane
