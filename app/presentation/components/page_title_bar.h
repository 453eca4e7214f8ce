#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace orvane {

// A page's top bar: the centred title, an optional back button that pops the page, and room for
// actions at its end.
class PageTitleBar : public QWidget {
    Q_OBJECT
public:
    PageTitleBar(const QString& title, bool withBack, QWidget* parent = nullptr);
    // Places the action (taken over) at the bar's end.
    void setAction(QWidget* action);
    QToolButton* backButton() const { return back_; }

private:
    QToolButton* back_ = nullptr;
    QHBoxLayout* row_;
    QWidget* trailing_;
};

// The scrolling body under a page's title bar: a column at most maxWidth wide, centred in the
// page, added to the page's column with the given margins. Lay the page's content out in it.
QWidget* addCentredScrollBody(QVBoxLayout* pageColumn, QWidget* page, int maxWidth, int marginsTop);

} // namespace orvane
