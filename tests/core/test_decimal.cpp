/*
 * Checks two formatters that turn a double into text. decimalText rounds to a given number of
 * significant digits, sends halves away from zero, drops trailing zeros and writes every row here
 * without an exponent. trimmedFixedText gives a short fixed-point form. Data rows feed each check
 * through QFETCH, and a separate case formats one value under a comma-decimal C locale to show
 * that the point survives.
 */
#include "text/decimal.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <limits>

using qrvn::core::decimalText;
using qrvn::core::trimmedFixedText;

class TestDecimal : public QObject
{
    Q_OBJECT
private slots:
    void decimalForm_data();
    void decimalForm();
    void trimmedFixed_data();
    void trimmedFixed();
    void commaLocaleStillWritesPoint();
};

void TestDecimal::decimalForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    // Halves away from zero on the exact stored float: 1.125f is exact, so it rounds up; the
    // float nearest 0.0125 lies above it, the float nearest 2.675 below.
    QTest::newRow("1.125 up") << double(1.125f) << 3 << "1.13";
    QTest::newRow("-1.125 away from zero") << double(-1.125f) << 3 << "-1.13";
    QTest::newRow("2.675f below half") << double(2.675f) << 3 << "2.67";
    QTest::newRow("12.5 two digits") << 12.5 << 2 << "13";
    QTest::newRow("0.5") << 0.5 << 3 << "0.5";
    QTest::newRow("2.25") << 2.25 << 3 << "2.25";
    QTest::newRow("100") << 100.0 << 3 << "100";
    QTest::newRow("1000 stays plain") << 1000.0 << 3 << "1000";
    QTest::newRow("100 two digits") << 100.0 << 2 << "100";
    // The three significant digits of 1250.7 are 1, 2 and 5, and the next digit 0 rounds down, so
    // the rest of the whole part is written as zeros rather than as an exponent.
    QTest::newRow("1250.7 three digits") << 1250.7 << 3 << "1250";
    QTest::newRow("0.00005") << 0.00005 << 3 << "0.00005";
    QTest::newRow("float 0.016") << double(0.016f) << 3 << "0.016";
    // double(0.1f) lies slightly above 0.1, but three significant digits hide the float's error.
    QTest::newRow("float 0.1") << double(0.1f) << 3 << "0.1";
    QTest::newRow("float 1.1") << double(1.1f) << 3 << "1.1";
    // 9.9951 rounds up at the third digit, so 9.99 becomes 10.0, and dropping the trailing zero
    // leaves plain 10.
    QTest::newRow("9.995 carries") << 9.9951 << 3 << "10";
    QTest::newRow("999.6 carries to 1000") << 999.6 << 3 << "1000";
    QTest::newRow("3000 nine digits") << 3000.0 << 9 << "3000";
    QTest::newRow("zero") << 0.0 << 3 << "0";
    // The sign of negative zero is not written.
    QTest::newRow("negative zero") << -0.0 << 3 << "0";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 3 << "NAN";
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << 3 << "-INF";
}

void TestDecimal::decimalForm()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(decimalText(value, digits)), expected);
}

void TestDecimal::trimmedFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2000") << 2000.0 << "2000";
    QTest::newRow("0.5") << 0.5 << "0.5";
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("float 1.7") << double(1.7f) << "1.7";
    QTest::newRow("seven digits") << 1234567.8 << "1234568";
    QTest::newRow("below nine places") << 1e-10 << "0";
    QTest::newRow("nine places") << 0.000000001 << "0.000000001";
    QTest::newRow("nan") << std::nan("") << "";
}

void TestDecimal::trimmedFixed()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(trimmedFixedText(value)), expected);
}

void TestDecimal::commaLocaleStillWritesPoint()
{
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    const char* set = nullptr;
    for (const char* l : locales)
        if ((set = std::setlocale(LC_ALL, l)))
            break;
    // Without a comma-decimal locale this test proves nothing: ./test generates de_DE.UTF-8.
    const bool comma = set && *std::localeconv()->decimal_point == ',';
    const std::string text = decimalText(2.25, 3);
    // The text was taken while the comma locale was active; the locale goes back to C before
    // QVERIFY2 because a failing check returns from the function and would otherwise leave the
    // comma locale set for later tests.
    std::setlocale(LC_ALL, "C");
    QVERIFY2(comma, "no locale with a comma decimal separator is installed");
    QCOMPARE(QString::fromStdString(text), QStringLiteral("2.25"));
}

QTEST_GUILESS_MAIN(TestDecimal)
#include "test_decimal.moc"
