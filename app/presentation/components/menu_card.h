#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace orvane {

// The white card with rounded corners that the menu, food form and discount views are made of,
// and the pieces of its content. A radius or text size of 0 is the theme's.
QFrame* menuCard(QWidget* parent, const char* objectName, int radius = 0);
QVBoxLayout* cardColumn(QFrame* card, int margin = 16, int spacing = 12);
QLabel* cardTitle(const QString& text, QWidget* parent, int size = 0);
// Wrapped secondary text, cut to maxLines lines when given.
QLabel* cardText(const QString& text, QWidget* parent, int maxLines = 0);

} // namespace orvane
