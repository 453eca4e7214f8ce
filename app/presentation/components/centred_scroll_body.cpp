/*
 * Builds a frameless, vertically scrolling area whose resizable content holds a width-capped body,
 * adds it to the page column with stretch 1, and returns that body for the caller's layout.
 */
#include "presentation/components/centred_scroll_body.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

QWidget* addCentredScrollBody(QVBoxLayout* pageColumn, QWidget* page, int maxWidth, int marginsTop) {
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* centring = new QWidget(scroll);
    auto* centringRow = new QHBoxLayout(centring);
    // 16 on each side and 24 below; only the top margin comes from the caller.
    centringRow->setContentsMargins(16, marginsTop, 16, 24);
    auto* body = new QWidget(centring);
    body->setMaximumWidth(maxWidth);
    centringRow->addWidget(body, 1, Qt::AlignTop);
    scroll->setWidget(centring);
    pageColumn->addWidget(scroll, 1);
    return body;
}

} // namespace orvane
