#include <presentation/screens/home/card_column.h>

#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;

namespace {

constexpr int kSpacing = 12;

// A row as tall as its one block, counting how often the column measures it.
class CountingRow : public QWidget {
public:
    explicit CountingRow(int height) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        block = new QWidget(this);
        block->setFixedHeight(height);
        column->addWidget(block);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override {
        ++measured;
        return layout()->totalSizeHint().height();
    }
    QWidget* block;
    mutable int measured = 0;
};

void settle() {
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

} // namespace

class TestCardColumn : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    CardColumn* column = nullptr;
    QList<CountingRow*> rows;

    CountingRow* append(int height) {
        auto* row = new CountingRow(height);
        column->insert(column->count(), row);
        rows << row;
        return row;
    }
    int measuredSince() {
        int total = 0;
        for (CountingRow* row : std::as_const(rows))
            total += std::exchange(row->measured, 0);
        return total;
    }
    // Each row right under the one before, as tall as its block.
    void verifyPlaces() {
        int y = 0;
        for (CountingRow* row : std::as_const(rows)) {
            QCOMPARE(QRect(row->mapTo(column, QPoint()), row->size()),
                     QRect(0, y, column->width(), row->block->height()));
            y += row->block->height() + kSpacing;
        }
        QCOMPARE(column->heightForWidth(column->width()), y - kSpacing);
        QCOMPARE(column->heightForWidth(column->width() + 1), y - kSpacing);
    }

private slots:
    void init() {
        // In a window's column, as the order list holds it.
        window = std::make_unique<QWidget>();
        auto* holder = new QVBoxLayout(window.get());
        holder->setContentsMargins(0, 0, 0, 0);
        column = new CardColumn(kSpacing, window.get());
        holder->addWidget(column);
        holder->addStretch(1);
        rows.clear();
        for (int i = 0; i < 200; ++i)
            append(40 + i % 3 * 10);
        window->resize(400, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
        verifyPlaces();
        measuredSince();
    }
    void cleanup() { window.reset(); }

    // A page appended costs the same however many rows are shown: none of them is measured again.
    void appendingMeasuresOnlyTheNewRows() {
        QList<CountingRow*> page;
        for (int i = 0; i < 10; ++i)
            page << append(70);
        window->resize(400, 900); // taller: no new width
        settle();
        QList<qsizetype> again;
        for (qsizetype i = 0; i < rows.size() - page.size(); ++i)
            if (rows[i]->measured > 0)
                again << i;
        QCOMPARE(again, QList<qsizetype>{});
        for (CountingRow* row : page)
            QVERIFY(row->measured > 0);
        verifyPlaces();
    }

    // A row whose contents change is measured again, and the rows below it move.
    void aRowThatGrowsMovesTheRowsBelow() {
        rows[5]->block->setFixedHeight(95);
        settle();
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i]->measured > 0, i == 5);
        verifyPlaces();
    }

    void insertingAtTheTopMovesEveryRow() {
        auto* row = new CountingRow(33);
        column->insert(0, row);
        rows.prepend(row);
        settle();
        verifyPlaces();
        QVERIFY(row->measured > 0);
    }

    void removingARowClosesTheGap() {
        CountingRow* gone = rows.takeAt(7);
        column->remove(gone);
        delete gone;
        settle();
        verifyPlaces();
    }

    // Every row's height depends on the width: a new width measures each one again.
    void aNewWidthMeasuresEveryRow() {
        window->resize(500, 600);
        settle();
        for (CountingRow* row : std::as_const(rows))
            QVERIFY(row->measured > 0);
        verifyPlaces();
    }
};

QTEST_MAIN(TestCardColumn)
#include "test_card_column.moc"
