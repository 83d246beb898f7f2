#include "model/Aufbau.h"

#include "reihe/Optionen.h"
#include "reihe/Versuchsplan.h"

#include "ui/Aufruf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Was eine Fassung aus einem Wert macht: der Aufbau, oder die Meldung ohne
// ihren Vorsatz (--auszahlung: , ?auszahlung: , die Zeile und Spalte des Plans)
struct Gelesen {
  std::optional<tVersuch> Versuch;
  std::string Meldung;
};

Gelesen abgewiesen(const std::string& Meldung, const std::string& Vorsatz)
{
  if (Meldung.compare(0, Vorsatz.size(), Vorsatz) == 0) return {std::nullopt, Meldung.substr(Vorsatz.size())};
  return {std::nullopt, "ohne den Vorsatz " + inZeichen(Vorsatz) + ": " + Meldung};
}

// Die Zeile der Tafel selbst, wie die Befehlszeile sie liest: der Maßstab
Gelesen Tafel(const tAufbauteil& Teil, const std::string& Wert)
{
  tVersuch V;
  try {
    liesAufbauteil(Teil, "Tafel", Wert, V);
    return {V, ""};
  } catch (const Eingabefehler& e) {
    return abgewiesen(e.what(), "Tafel: ");
  }
}

// Das Programm mit Fenstern: --name=Wert
Gelesen Programm(const tAufbauteil& Teil, const std::string& Wert)
{
  try {
    return {liesAufruf({Teil.Option + "=" + Wert}).Versuch, ""};
  } catch (const Eingabefehler& e) {
    return abgewiesen(e.what(), Teil.Option + ": ");
  }
}

// kontorlauf mit Argumenten, bis zur Bedingung, die es rechnen würde; ihre Spalte
// des Teils steht in der Schreibweise der Tafel oder, wo der Wert eine Datei sein
// kann, wie angegeben.
Gelesen ersteBedingung(const tAufbauteil& Teil, const std::vector<std::string>& Argumente, const std::string& Wert,
                       const std::string& Vorsatz)
{
  try {
    const Bedingung B = liesBedingungen(liesOptionen(Argumente)).front();
    for (size_t k = 0; k < Modellteile().size(); ++k)
      if (Modellteile()[k] == &Teil) {
        EXPECT_EQ(B.Werte[k], Teil.lade ? Wert : Teil.schreibe(B.Versuch));
      }
    return {B.Versuch, ""};
  } catch (const Eingabefehler& e) {
    return abgewiesen(e.what(), Vorsatz);
  }
}

Gelesen Kontorlauf(const tAufbauteil& Teil, const std::string& Wert)
{
  return ersteBedingung(Teil, {Teil.Option + "=" + Wert}, Wert, Teil.Option + ": ");
}

// Ein Versuchsplan mit der Spalte des Teils und dem Wert in seiner einen Bedingung
Gelesen Plan(const tAufbauteil& Teil, const std::string& Wert, const std::string& Ordner)
{
  const std::string Pfad = Ordner + "/plan.csv";
  std::ofstream(Pfad, std::ios::binary) << Teil.Name() << "\n" << CsvFeld(Wert) << "\n";
  return ersteBedingung(Teil, {"--versuchsplan", Pfad}, Wert,
                        "--versuchsplan: " + Pfad + ", Zeile 2, Spalte " + std::string(Teil.Name()) + ": ");
}

// Die Adresse der Seite: ?name=Wert
Gelesen Adresse(const tAufbauteil& Teil, const std::string& Wert)
{
  tVersuch V;
  const std::string Grund = pruefeAdresswert(Teil, Wert, V);
  if (!Grund.empty()) return abgewiesen(Grund, "?" + std::string(Teil.Name()) + ": ");
  return {V, ""};
}

std::vector<std::string> Proben()
{
  std::ifstream Datei(AUFBAUPROBEN);
  std::vector<std::string> Werte;
  for (std::string Zeile; std::getline(Datei, Zeile);)
    if (!Zeile.empty() && Zeile[0] != '#') Werte.push_back(Zeile);
  return Werte;
}

// Jeder Teil der Tafel, jeder Wert der Proben, der Auswahl und der Vorgabe: alle
// Fassungen nehmen ihn an und machen denselben Aufbau daraus, oder sie weisen ihn
// mit derselben Meldung ab. Ein leerer Wert fehlt: den weist die Befehlszeile ab,
// bevor ein Teil ihn sieht. Wo der Wert eine Datei sein kann (das Startbild),
// lesen der Plan (neben sich) und die Adresse (kurz statt einer Datei) andere
// Werte; dort gelten für sie nur die der Auswahl. Python hält sich an kontorlauf
// (python/tests/test_aufbau.py).
TEST(Aufbautafel, JedeFassungLiestJedenTeilGleich)
{
  QTemporaryDir Ordner;
  ASSERT_TRUE(Ordner.isValid());
  const std::vector<std::string> Alle = Proben();
  ASSERT_FALSE(Alle.empty()) << AUFBAUPROBEN;
  for (const tAufbauteil& Teil : Aufbauteile()) {
    std::vector<std::pair<std::string, bool>> Werte;  // Wert und ob er einer der Auswahl ist
    for (const std::string& W : Alle) Werte.emplace_back(W, false);
    for (const tAufbauwahl& W : Teil.Auswahl)
      if (W.Art == tAufbauwahl::Wertwahl && !W.Wert.empty()) Werte.emplace_back(W.Wert, true);
    if (const std::string Vorgabe = Teil.schreibe(Standardversuch); !Vorgabe.empty()) Werte.emplace_back(Vorgabe, true);

    for (const auto& [Wert, ausDerAuswahl] : Werte) {
      SCOPED_TRACE(Teil.Option + "=" + inZeichen(Wert));
      const Gelesen Soll = Tafel(Teil, Wert);
      if (ausDerAuswahl) {
        EXPECT_EQ(Soll.Meldung, "");
      }
      // Was gilt, liest die Tafel aus ihrer eigenen Schreibweise wieder so.
      if (Soll.Versuch) {
        tVersuch Zurueck;
        EXPECT_EQ(Teil.pruefe(Teil.schreibe(*Soll.Versuch), Zurueck), "");
        EXPECT_EQ(Teil.schreibe(Zurueck), Teil.schreibe(*Soll.Versuch));
      }
      const bool ohneDatei = !Teil.lade || ausDerAuswahl;
      // Das Programm mit Fenstern zeigt nicht jede Größe, die kontorlauf rechnet.
      const std::string Unsichtbar = Soll.Versuch ? pruefeSichtbar(*Soll.Versuch) : "";
      const Gelesen SollFenster = Unsichtbar.empty() ? Soll : Gelesen{std::nullopt, Unsichtbar};
      std::vector<std::tuple<const char*, Gelesen, const Gelesen*>> Fassungen = {
          {"das Programm", Programm(Teil, Wert), &SollFenster}};
      if (Teil.Modell) Fassungen.emplace_back("kontorlauf", Kontorlauf(Teil, Wert), &Soll);
      if (Teil.Modell && ohneDatei)
        Fassungen.emplace_back("der Versuchsplan", Plan(Teil, Wert, Ordner.path().toStdString()), &Soll);
      if (ohneDatei) Fassungen.emplace_back("die Adresse", Adresse(Teil, Wert), &Soll);
      for (const auto& [Wer, Ist, Erwartet] : Fassungen) {
        EXPECT_EQ(Ist.Meldung, Erwartet->Meldung) << Wer;
        EXPECT_TRUE(Ist.Versuch == Erwartet->Versuch) << Wer << " liest einen anderen Aufbau";
      }
    }
  }
}

// Jeder Teil steht mit seinem Namen in den Optionen und ihrer Hilfe, das Modell
// lesende auch in den Spalten des Plans, einer mit nurWennGesetzt nur in einer
// Reihe, die ihn setzt; Namen, Beschriftungen und die Werte einer Auswahl gibt
// es je nur einmal.
TEST(Aufbautafel, JederTeilInHilfeUndSpalten)
{
  const std::string Programmhilfe = Aufrufhilfe("pMarktgitter"), Laufhilfe = Hilfetext();
  Bedingung Gesetzt;
  Gesetzt.mitGruppen = ~0u;
  const std::string Kopf = Bedingungskopf(Gesetzt), Vorgabekopf = Bedingungskopf(Bedingung{});
  for (const tAufbauteil& Teil : Aufbauteile()) {
    SCOPED_TRACE(Teil.Option);
    const std::string Zeile = "\n  " + Teil.Option + " " + Teil.Platzhalter;
    EXPECT_NE(Programmhilfe.find(Zeile), std::string::npos);
    EXPECT_EQ(Laufhilfe.find(Zeile) != std::string::npos, Teil.Modell);
    const std::string Spalte = std::string(",").append(Teil.Name()).append(",");
    EXPECT_EQ(Kopf.find(Spalte) != std::string::npos, Teil.Modell);
    EXPECT_EQ(Vorgabekopf.find(Spalte) != std::string::npos, Teil.Modell && !Teil.nurWennGesetzt);
    EXPECT_EQ(AufbauteilNamens(Teil.Name()), &Teil);
    for (const tAufbauteil& Andere : Aufbauteile())
      if (&Andere != &Teil) {
        EXPECT_STRNE(Andere.Beschriftung, Teil.Beschriftung);
      }
    for (size_t i = 0; i < Teil.Auswahl.size(); ++i)
      for (size_t j = i + 1; j < Teil.Auswahl.size(); ++j) EXPECT_NE(Teil.Auswahl[i].Text, Teil.Auswahl[j].Text);
  }
  EXPECT_EQ(AufbauteilNamens("gibt-es-nicht"), nullptr);
}

}  // namespace
