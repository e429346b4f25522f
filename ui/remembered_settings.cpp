/*
 * Stores the form's values and the choice to remember them through short-lived QSettings objects
 * that all open the same file. The choice sits at the top level and the values in a group of their
 * own, so writing one leaves the other alone. Reading is all or nothing: a number that does not
 * parse, a wrong count of colours or a rate out of range discards the whole form.
 */
#include "ui/remembered_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include "engine/converter.h"

namespace glyphoria {

namespace {

constexpr char kChosenKey[] = "Remember";
constexpr char kFormGroup[] = "Form";

// QSettings cannot be copied; returning the temporary directly constructs it in the caller's
// place.
QSettings FormSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QCoreApplication::organizationName(),
                     QCoreApplication::applicationName() + "-form");
}

// A NaN fails both comparisons and so counts as out of range.
bool InRange(double rate) {
    return rate >= kMinScaleRate && rate <= kMaxScaleRate;
}

}  // namespace

bool RememberSettingsChosen() {
    return FormSettings().value(kChosenKey, false).toBool();
}

void SetRememberSettingsChosen(bool chosen) {
    FormSettings().setValue(kChosenKey, chosen);
}

std::optional<RememberedForm> ReadRememberedForm() {
    QSettings settings = FormSettings();
    settings.beginGroup(kFormGroup);
    // XRate stands for the whole group: without it nothing counts as kept.
    if (!settings.contains("XRate")) return std::nullopt;
    bool ok[5] = {};
    RememberedForm form;
    form.xRate = settings.value("XRate").toDouble(&ok[0]);
    form.yRate = settings.value("YRate").toDouble(&ok[1]);
    form.dx = settings.value("Dx").toInt(&ok[2]);
    form.dy = settings.value("Dy").toInt(&ok[3]);
    const QStringList colors = settings.value("Colors").toString().split(',');
    ok[4] = colors.size() == 16;
    // Runs only when there are exactly 16 parts, which keeps the index within both lists; a part
    // other than "1" means off.
    for (int k = 0; ok[4] && k < 16; ++k) form.colorEnabled[k] = colors[k] == "1" ? 1 : 0;
    form.charsetText = settings.value("Charset").toString().toStdString();
    // A missing charset or match does not reject the form; they read as empty text and false.
    form.perceptual = settings.value("Perceptual", false).toBool();
    for (bool read : ok)
        if (!read) return std::nullopt;
    if (!InRange(form.xRate) || !InRange(form.yRate)) return std::nullopt;
    return form;
}

void WriteRememberedForm(const RememberedForm& form) {
    QSettings settings = FormSettings();
    settings.beginGroup(kFormGroup);
    settings.setValue("XRate", form.xRate);
    settings.setValue("YRate", form.yRate);
    settings.setValue("Dx", form.dx);
    settings.setValue("Dy", form.dy);
    QStringList colors;
    for (int enabled : form.colorEnabled) colors << (enabled ? "1" : "0");
    settings.setValue("Colors", colors.join(','));
    settings.setValue("Charset", QString::fromStdString(form.charsetText));
    settings.setValue("Perceptual", form.perceptual);
}

}  // namespace glyphoria
