// Reading and writing the form's numbers, beyond what the form tests type.
#include "ui/platform/number_parsing.h"

#include <QTest>

namespace glyphoria {

// Runs tables of texts and values through ParseRealNumber, ParseInteger and FormatRealNumber and
// compares what comes back. QtTest pairs the slots by name: it calls realNumbers_data first, then
// realNumbers once per row, and likewise for integers and writing. For a refused text the value
// column is a filler that is not compared.
class NumberParsingTest : public QObject {
    Q_OBJECT

  private slots:
    void realNumbers_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        QTest::newRow("tab before") << QByteArray("\t3") << true << 3.0;
        QTest::newRow("sign") << QByteArray("+0.5") << true << 0.5;
        QTest::newRow("leading point") << QByteArray(".5") << true << 0.5;
        QTest::newRow("zero written 0.0") << QByteArray("0.0") << true << 0.0;
        // Refused although 0.0 and .5 pass, so the way a zero is written decides whether it counts
        // as a number.
        QTest::newRow("zero written .0") << QByteArray(".0") << false << 0.0;
        QTest::newRow("trailing letter") << QByteArray("2x") << false << 0.0;
        QTest::newRow("comma") << QByteArray("2,5") << false << 0.0;
        // The 7 and 30 spaces fill the 31 bytes that are read, so junk starts at byte 32 and can't
        // spoil the number.
        QTest::newRow("after 31 bytes ignored")
            << QByteArray("7" + QByteArray(30, ' ') + "junk") << true << 7.0;
        QTest::newRow("cut at 31 bytes") << QByteArray("1234567890123456789012345678901x") << true
                                         << 1234567890123456789012345678901.0;
    }
    void realNumbers() {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        const auto parsed = ParseRealNumber(text.toStdString());
        QCOMPARE(parsed.has_value(), accepted);
        // A failed QCOMPARE above leaves the slot, so an empty optional is not dereferenced here.
        if (accepted) QCOMPARE(*parsed, value);
    }

    void integers_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QByteArray(" 42\t") << true << 42;
        QTest::newRow("zero") << QByteArray("0") << true << 0;
        QTest::newRow("minus zero") << QByteArray("-0") << false << 0;
        QTest::newRow("hex is not read") << QByteArray("0x10") << false << 0;
        QTest::newRow("exponent") << QByteArray("1e3") << false << 0;
        // Out of range is accepted and clamped to the nearest int limit, not refused.
        QTest::newRow("too large") << QByteArray("99999999999") << true << 2147483647;
        // Written as a subtraction because 2147483648 doesn't fit an int, and a wider type would
        // not match the int column.
        QTest::newRow("too small") << QByteArray("-99999999999") << true << (-2147483647 - 1);
    }
    void integers() {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QFETCH(int, value);
        const auto parsed = ParseInteger(text.toStdString());
        QCOMPARE(parsed.has_value(), accepted);
        if (accepted) QCOMPARE(*parsed, value);
    }

    void writing_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("tenth") << 0.1 << "0.1";
        // Rounding to 15 significant digits makes the last digit a 7.
        QTest::newRow("15 digits") << 2.0 / 3.0 << "0.666666666666667";
        QTest::newRow("large") << 1e20 << "1e+20";
        QTest::newRow("small") << 0.00001 << "1e-05";
    }
    void writing() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(FormatRealNumber(value)), text);
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::NumberParsingTest)
#include "number_parsing_test.moc"
