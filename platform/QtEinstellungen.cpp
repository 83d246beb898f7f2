/*
 * Reads and writes single settings as text in an INI file of the user, which each call opens anew
 * through Einstellungen.
 */
#include "platform/QtEinstellungen.h"

#include <QSettings>

namespace {

// Ausdrücklich benannt: vor der Anwendung kennt QSettings sonst keinen Namen.
QSettings Einstellungen()
{
  // QSettings cannot be copied; the returned object is built directly in the caller's variable.
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kontorspiel"),
                   QStringLiteral("Kontorspiel"));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> liesEinstellungen(std::span<const std::string_view> Namen)
{
  const QSettings E = Einstellungen();
  std::vector<std::pair<std::string, std::string>> Gelesen;
  for (const std::string_view Name : Namen) {
    const QString Schluessel = QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size()));
    // A missing key is left out, which distinguishes it from an empty value.
    if (E.contains(Schluessel)) Gelesen.emplace_back(std::string(Name), E.value(Schluessel).toString().toStdString());
  }
  return Gelesen;
}

void schreibeEinstellung(std::string_view Name, const std::string& Wert)
{
  // Its destructor writes pending changes to the file.
  QSettings E = Einstellungen();
  E.setValue(QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size())), QString::fromStdString(Wert));
}
