#pragma once

// The row tables of the screen suites' screenshot tests.
#include "support/app_locales.h"

#include <kit/core/l10n/localization.h>

#include <QList>
#include <QString>
#include <QTest>

#include <initializer_list>

namespace testsupport {

// One picture: its language, the width it is taken at (0 where the test sets its own) and its
// name (or the name's tail; empty where the test makes it from the language and the width).
struct ShotRow {
    const char* tag;
    kit::AppLocale locale;
    int width = 0;
    QString name;
};

// The columns every screenshot table has: locale, width and name. A suite adds its own columns
// after them and streams their values after addShotRow.
inline void addShotColumns() {
    QTest::addColumn<kit::AppLocale>("locale");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
}

inline QTestData& addShotRow(const ShotRow& row) {
    return QTest::newRow(row.tag) << row.locale << row.width << row.name;
}

// The columns and one row per picture.
inline void addShotRows(std::initializer_list<ShotRow> rows) {
    addShotColumns();
    for (const ShotRow& row : rows)
        addShotRow(row);
}

// The columns and every language at every width, tagged "<language> <width>"; no names.
inline void addShotGrid(const QList<kit::AppLocale>& locales, const QList<int>& widths) {
    addShotColumns();
    for (const int width : widths)
        for (const kit::AppLocale& locale : locales)
            QTest::addRow("%s %d", qPrintable(locale.languageCode), width) << locale << width << QString();
}

// English and Dari, wide and 500 wide, named prefix + "_en", "_fa", "_narrow_en", "_narrow_fa".
inline void addNamedShotRows(const QString& prefix, int wideWidth) {
    addShotColumns();
    for (const bool narrow : {false, true}) {
        for (const kit::AppLocale& locale : {kEnUs, kFaAf}) {
            const QString tail =
                (narrow ? QStringLiteral("_narrow_") : QStringLiteral("_")) + locale.languageCode;
            QTest::newRow(qPrintable(prefix + tail)) << locale << (narrow ? 500 : wideWidth) << prefix + tail;
        }
    }
}

} // namespace testsupport
