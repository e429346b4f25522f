// The remembered form read back: as written, and refused whole when its character set is larger
// than a character-set file may be (the start's values are used then).
#include "ui/remembered_settings.h"

#include <QSettings>
#include <QtTest>
#include <string>

#include "tests/ui/ui_test_support.h"

namespace glyphoria {

class RememberedSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporaryProfile(); }

    void aCharacterSetWithinTheCapIsKept() {
        RememberedForm form;
        form.charsetText = std::string(1000, 'A');
        WriteRememberedForm(form);
        const std::optional<RememberedForm> read = ReadRememberedForm();
        QVERIFY(read.has_value());
        QCOMPARE(read->settings.charsetGbk.size(), std::size_t{1000});
    }

    void aCharacterSetBeyondTheCapIsNoForm() {
        RememberedForm form;
        const auto cap = static_cast<std::size_t>(ConversionSettings::kMaxCharsetBytes);
        form.charsetText = std::string(cap + 1, 'A');
        WriteRememberedForm(form);
        QVERIFY(!ReadRememberedForm().has_value());
        form.charsetText = std::string(cap, 'A');
        WriteRememberedForm(form);
        QVERIFY(ReadRememberedForm().has_value());
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::RememberedSettingsTest)
#include "remembered_settings_test.moc"
