/*
 * Stores and restores the form's values through QSettings. The writer and the reader share one
 * group and its key names, so a key changed in one must change in the other, while the remember
 * choice sits outside that group. Reading is strict about rates, offsets and the colour list,
 * where one bad value drops the whole form, and lenient about palette and board, where an unknown
 * name leaves the default.
 */
#include "ui/remembered_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include "ui/charset_text.h"

namespace glyphoria {

namespace {

constexpr char kChosenKey[] = "Remember";
constexpr char kFormGroup[] = "Form";

// Each call opens the file anew, and the destructor writes pending changes out. The application's
// names must be set beforehand, since they form the path.
QSettings FormFile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QCoreApplication::organizationName(),
                     QCoreApplication::applicationName() + "-form");
}

// Both ends are allowed; NaN fails the comparisons and is refused.
bool InRange(double rate) {
    return rate >= kMinScaleRate && rate <= kMaxScaleRate;
}

}  // namespace

bool RememberSettingsChosen() {
    return FormFile().value(kChosenKey, false).toBool();
}

void SetRememberSettingsChosen(bool chosen) {
    FormFile().setValue(kChosenKey, chosen);
}

std::optional<RememberedForm> ReadRememberedForm() {
    QSettings stored = FormFile();
    stored.beginGroup(kFormGroup);
    // XRate stands for the whole group: without it no form counts as stored.
    if (!stored.contains("XRate")) return std::nullopt;
    bool ok[5] = {};
    RememberedForm form;
    ConversionSettings& settings = form.settings;
    settings.xRate = stored.value("XRate").toDouble(&ok[0]);
    settings.yRate = stored.value("YRate").toDouble(&ok[1]);
    settings.dx = stored.value("Dx").toInt(&ok[2]);
    settings.dy = stored.value("Dy").toInt(&ok[3]);
    const QStringList colors = stored.value("Colors").toString().split(',');
    ok[4] = colors.size() == 16;
    // Runs only with exactly 16 entries, so colors[k] stays in bounds; an entry other than "1"
    // switches its colour off.
    for (int k = 0; ok[4] && k < 16; ++k) settings.colorEnabled[k] = colors[k] == "1" ? 1 : 0;
    form.charsetText = stored.value("Charset").toString().toStdString();
    // The GBK bytes are not stored but derived from the text, so the two agree.
    settings.charsetGbk = CharsetTextToGbk(form.charsetText);
    // No larger than a character-set file may be: a larger one is no form to start with.
    const auto maxCharset = static_cast<std::size_t>(ConversionSettings::kMaxCharsetBytes);
    if (settings.charsetGbk.size() > maxCharset) return std::nullopt;
    const bool perceptual = stored.value("Perceptual", false).toBool();
    settings.colorMatch = perceptual ? ColorMatch::Perceptual : ColorMatch::Classic;
    // A palette this program does not know (a later one's) gives the default.
    const std::string palette =
        stored.value("Palette", kDefaultPaletteName).toString().toStdString();
    if (const NamedPalette* named = FindNamedPalette(palette)) {
        form.paletteName = named->name;
        settings.palette = named->colors;
    }
    // A board this program does not know gives none.
    const std::string board = stored.value("Board").toString().toStdString();
    if (FindBoardTarget(board) != nullptr) settings.board = board;
    if (stored.value("LargerArt", false).toBool()) settings.scaleLimit = ScaleLimit{};
    for (bool read : ok)
        if (!read) return std::nullopt;
    if (!InRange(settings.xRate) || !InRange(settings.yRate)) return std::nullopt;
    return form;
}

void WriteRememberedForm(const RememberedForm& form) {
    const ConversionSettings& settings = form.settings;
    QSettings stored = FormFile();
    stored.beginGroup(kFormGroup);
    stored.setValue("XRate", settings.xRate);
    stored.setValue("YRate", settings.yRate);
    stored.setValue("Dx", settings.dx);
    stored.setValue("Dy", settings.dy);
    QStringList colors;
    for (int enabled : settings.colorEnabled) colors << (enabled ? "1" : "0");
    stored.setValue("Colors", colors.join(','));
    stored.setValue("Charset", QString::fromStdString(form.charsetText));
    stored.setValue("Perceptual", settings.colorMatch == ColorMatch::Perceptual);
    stored.setValue("Palette", QString::fromStdString(form.paletteName));
    stored.setValue("Board", QString::fromStdString(settings.board));
    // Only a flag is kept: a limit wider than the desktop's reads back as a default ScaleLimit,
    // not as its exact size.
    stored.setValue("LargerArt", settings.scaleLimit.width > kDesktopScaleLimit.width);
}

}  // namespace glyphoria
