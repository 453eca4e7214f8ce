#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace orvane {

// The white card with rounded corners that the menu, food form and discount views are made of,
// and the pieces of its content.
QFrame* menuCard(QWidget* parent, const char* objectName, int radius = 16);
QVBoxLayout* cardColumn(QFrame* card, int margin = 16, int spacing = 12);
QLabel* cardTitle(const QString& text, QWidget* parent, int size = 17);
// Wrapped secondary text, cut to maxLines lines when given.
QLabel* cardText(const QString& text, QWidget* parent, int maxLines = 0);

} // namespace orvane
