#pragma once

#include <QWidget>

class QBoxLayout;

namespace orvane {

// A row that lays its cards side by side when wider than kSideBySideWidth, else one under the
// other.
class CardsRow : public QWidget {
public:
    static constexpr int kSideBySideWidth = 900;
    static constexpr int kCardGap = 16;

    explicit CardsRow(QWidget* parent = nullptr);
    QBoxLayout* boxLayout() const { return layout_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* layout_;
};

} // namespace orvane
