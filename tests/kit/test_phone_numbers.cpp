// The phone-number rules' first use, when the list is being built on a pool thread while the main
// thread asks for it too.
#include <kit/core/support/phone_number.h>

#include <QThreadPool>
#include <QtTest>

class TestPhoneNumbers : public QObject {
    Q_OBJECT
private slots:
    void listBuiltInTheBackgroundIsTheOneAskedFor() {
        kit::PhoneNumbers::prepareInBackground();
        const QList<kit::PhoneCountry>& asked = kit::PhoneNumbers::countries(); // at once, racing it
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QVERIFY(asked.size() > 200);
        QCOMPARE(&kit::PhoneNumbers::countries(), &asked); // one list
        for (qsizetype i = 1; i < asked.size(); ++i)
            QVERIFY2(QString::localeAwareCompare(asked[i - 1].name, asked[i].name) <= 0,
                     qPrintable(asked[i].name));
        const kit::PhoneCountry afghanistan = kit::PhoneNumbers::countryForDialCode(QStringLiteral("+93"));
        QCOMPARE(afghanistan.isoCode, QStringLiteral("AF"));
        QVERIFY(asked.contains(afghanistan));
        QVERIFY(kit::PhoneNumbers::isValidMobile(QStringLiteral("AF"), QStringLiteral("0701234567")));
    }
};

QTEST_GUILESS_MAIN(TestPhoneNumbers)
#include "test_phone_numbers.moc"
