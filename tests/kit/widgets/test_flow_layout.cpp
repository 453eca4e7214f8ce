#include <kit/gui/widgets/flow_layout.h>

#include <QWidget>
#include <QtTest>

namespace {

// Items of the given widths, 20 high, in a holder of width 350 with 10 between them.
struct Flow {
    QWidget holder;
    kit::FlowLayout* layout = new kit::FlowLayout(&holder, 10, 10);
    QList<QWidget*> items;
    explicit Flow(QList<int> widths, bool centred, Qt::LayoutDirection direction = Qt::LeftToRight) {
        holder.setLayoutDirection(direction);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setCentered(centred);
        for (int width : widths) {
            auto* item = new QWidget(&holder);
            item->setFixedSize(width, 20);
            layout->addWidget(item);
            items << item;
        }
        layout->setGeometry(QRect(0, 0, 350, 200));
    }
    QList<int> lefts() const {
        QList<int> out;
        for (QWidget* item : items)
            out << item->geometry().left();
        return out;
    }
};

} // namespace

class TestFlowLayout : public QObject {
    Q_OBJECT

private slots:
    void rowsFromTheReadingStart() {
        Flow flow({100, 100, 100, 100}, false);
        QCOMPARE(flow.lefts(), (QList<int>{0, 110, 220, 0}));
        QCOMPARE(flow.items.last()->geometry().top(), 30);
        Flow rtl({100, 100}, false, Qt::RightToLeft);
        QCOMPARE(rtl.lefts(), (QList<int>{250, 140}));
    }

    // Each row centred on its own: 320 of 350 leaves 15 each side, the lone last one 125.
    void centredRows() {
        Flow flow({100, 100, 100, 100}, true);
        QCOMPARE(flow.lefts(), (QList<int>{15, 125, 235, 125}));
        QCOMPARE(flow.layout->heightForWidth(350), 50);
        Flow wide({400}, true); // wider than the row: bounded to it, from the start
        QCOMPARE(wide.lefts(), QList<int>{0});
    }
};

QTEST_MAIN(TestFlowLayout)
#include "test_flow_layout.moc"
