#pragma once

#include "platform/TImage.h"
#include "platform/TTimer.h"
#include "ui/uMarktgitter.h"

#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "ui_uMarktgitter.h"

// Das Hauptfenster "Kontorspiel": das Gitter unter der Knopfleiste. Was die
// Knöpfe und der Zeitgeber tun, steht in der Laufsteuerung; das Fenster leitet
// ihr die Klicks und Ticks zu und zeigt, was sie meldet. Das Gitter wird in ein
// behaltenes Gitterbild in Pixeln des Geräts gezeichnet, das FormPaint nur
// zeigt: ein Neuzeichnen des Fensters kann so weder die Welt noch den Zähler
// anfassen.
class TForm1 : public QWidget, public TMarktgitterAnsicht, public TLaufsteuerung, private Ui::TForm1 {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* Eltern = nullptr);

  // Die Steuerelemente, für die Tests
  using Ui::TForm1::bDiagramm;
  using Ui::TForm1::bEinzelschritt;
  using Ui::TForm1::bEnde;
  using Ui::TForm1::bHilfe;
  using Ui::TForm1::bNeustart;
  using Ui::TForm1::bStart;
  using Ui::TForm1::bStop;
  using Ui::TForm1::bVersuch;
  using Ui::TForm1::bZurueck;
  using Ui::TForm1::Fusszeile2;
  using Ui::TForm1::gAnzeige;
  using Ui::TForm1::Kontrast;
  using Ui::TForm1::Label1;
  using Ui::TForm1::Panel1;
  using Ui::TForm1::Startwert;
  using Ui::TForm1::Zaehlung;

  TTimer* Timer1;

  // Wo die Quadrate in der Größe des Entwurfs liegen: x 0..548, y 40..588. Ein
  // Gitter anderer Größe liegt in seiner Grundteilung in diesem Platz, mittig
  // in seiner Breite, und das Fenster ist so hoch, wie es ist.
  static constexpr QRect Gitter{0, GitterOben, GitterSeite, GitterSeite};

  // Das Fenster im Maßstab Faktor (1: der Entwurf): Knopfleiste, Schrift und
  // Zeile darunter mal Faktor, das Gitter in so vielen ganzen Pixeln des Geräts
  // je Quadrat, wie dazu passen.
  void zoome(double Faktor);
  double Zoom() const { return Massstab; }
  // Vorführen und zurück: beide Fenster füllen den Schirm, das Gitter und der
  // Plot so groß, wie sie passen; Knöpfe und Schrift bleiben in ihrer Größe.
  void schalteVollbild();
  // Dasselbe für einen Schirm, dessen freier Platz Frei ist
  void schalteVollbild(const QRect& Frei);
  bool Vorfuehrt() const { return Vorfuehrung; }
  // So viel größer ist die Schrift beim Vorführen, im Hauptfenster und im Diagramm; 1 sonst
  double Schriftmassstab = 1.0;
  double Diagrammmassstab = 1.0;
  // Beim Vorführen neben dem Gitter: je Strategie ihr Quadrat, Name und Zahl groß
  QWidget* Grosszaehlung;
  // Wo die Quadrate jetzt liegen, in Pixeln des Fensters
  QRect Gitterbereich() const;
  // Der Abstand der Quadrate in Pixeln des Geräts
  int32_t Teilung() const;
  // Wo die Quadrate jetzt liegen, in Pixeln des Geräts ab der linken oberen Ecke
  // des Gitterbereichs: das Gitterbild, wie das Fenster es zeigt
  tGitterlage Lage() const;

  void FormPaint(const QRect& Bereich);

  // Der Tooltip des Quadrats an Stelle (in der Client-Fläche), Quadrattext; leer
  // neben den Quadraten.
  // Liest die Welt nur.
  QString Quadrattipp(QPoint Stelle) const;
  // Spalte und Zeile des Quadrats an Stelle; mitLuecke: auch in der Lücke rechts und unter ihm
  std::optional<QPoint> QuadratBei(QPoint Stelle, bool mitLuecke = false) const;

  // Das Fenster "Versuch" zeigen, beim ersten Mal erzeugt
  void zeigeVersuch();
  class TVersuchFenster* Versuchsfenster = nullptr;
  // "Hilfe" und F1: die Anleitung als HTML im Browser des Desktops; fehlt sie,
  // ein Hinweis, wo sie zu finden wäre.
  void zeigeHilfe();
  // Die Anleitung zu einem Programm im Ordner Programmordner: im Bauordner neben
  // dem Programm (paket/anleitung.html), installiert unter share/doc/kontorspiel
  // neben bin; leer, wenn es keine gibt.
  static QString Anleitung(const QString& Programmordner);
  // Wo zeigeHilfe die Anleitung sucht; vorgegeben der Ordner des Programms
  QString Programmordner;
  // Der Hinweis, wenn die Anleitung fehlt; nullptr, solange keiner offen ist
  class QMessageBox* Hilfehinweis = nullptr;

  // Was die Laufsteuerung zeigen lässt
  void zeigeGitter() override;
  void zeigeGeneration(const std::string& Text) override;
  void zeigeZaehlung(const std::string& Text) override;
  void zeigeStartwert(const std::string& Text) override;
  void zeigeStarttipp(const std::string& Text) override;
  void setzeTakt(int32_t Millisekunden) override;
  void beende() override;
  void merke(std::string_view Name, const std::string& Wert) override;
  bool frage(const std::string& Text) override;

  // Das Gitter als Platz der Tastatur: Pfeile bewegen dort den Zeiger,
  // Leertaste und Enter setzen das Quadrat darunter.
  QWidget* Gitterfeld;
  // Wo der Zeiger der Tastatur jetzt zu sehen ist, in Pixeln des Fensters; leer,
  // wo keiner zu sehen ist (das Gitter hat die Tastatur nicht, oder es läuft)
  QRect Zeigerbereich() const;
  // Wo das Quadrat in Spalte, Zeile liegt, in Pixeln des Fensters
  QRect Quadratbereich(int32_t Spalte, int32_t Zeile) const;

 protected:
  bool event(QEvent* Ereignis) override;
  bool eventFilter(QObject* Objekt, QEvent* Ereignis) override;
  void paintEvent(QPaintEvent* Ereignis) override;
  void closeEvent(QCloseEvent* Ereignis) override;
  // Quadrate von Hand: ein Klick wechselt die Strategie, Ziehen malt sie weiter
  void mousePressEvent(QMouseEvent* Ereignis) override;
  void mouseMoveEvent(QMouseEvent* Ereignis) override;
  void mouseReleaseEvent(QMouseEvent* Ereignis) override;

 private:
  double Massstab = 1.0;
  double Gitterzoom = 1.0;  // das Gitter allein, im Vollbild
  int32_t Malt = 0;         // der Typ, den Ziehen über die Quadrate malt; 0: keiner
  // Vor dem Vorführen: Maßstab, Lage des Hauptfensters und des Diagramms
  bool Vorfuehrung = false;
  double MassstabVorher = 1.0;
  QPoint LageVorher;
  QRect DiagrammVorher;
  QString ZaehlungVorher;
  QRect Vorfuehrplatz;  // der freie Platz des Schirms, auf dem vorgeführt wird
  int32_t FusszeileVorher = 0;
  void zeigeGrosszaehlung();
  // Das Gitterbild, wie das Fenster es zeigt, in Pixeln des Geräts
  TBitmap Gross{1, 1, clBtnFace};
  bool GrossGilt = false;
  // Ob das Gitter Pixel für Pixel das der Fläche ist (Maßstab 1 auf einem Schirm einfacher Dichte)
  bool wieFlaeche() const;
  // Wo die Welt ihre Quadrate auf die Fläche zeichnet, in ihrer Grundteilung;
  // vor dem Bau der Welt die der Vorgabe
  tGitterlage Grundlage() const;
  tGitterlage Angeordnet = Flaechengitter;  // die Grundlage, nach der ordneGitterAn zuletzt anordnete
  // Für Bildschirmleser: wie groß die Welt ist und was die Farben heißen
  void beschreibeGitter();
  // Ein Abstand in Pixeln des Fensters in Pixeln des Geräts, abgerundet
  int32_t Geraetepixel(int32_t Stelle) const;
  // Der Maßstab des Gitters allein beim Vorführen: so hoch, wie der freie Platz
  // Frei unter der Knopfleiste hat, aber nicht breiter als gut die Hälfte
  double Vorfuehrzoom(const QRect& Frei) const;
  // Der Platz des Gitters und der Zeile darunter nach Maßstab und Dichte
  void ordneGitterAn();
  // Der zuletzt gezeigte Tooltip eines Quadrats, damit er im Lauf mitgeht
  QPoint Tippstelle;
  QString Tipptext;
  void zeigeTipp(QPoint Stelle);
  // Eine Taste auf dem Gitter; gibt, ob sie genommen wurde.
  bool Gittertaste(const QKeyEvent& Taste);
  // Den Zeiger neu zeichnen lassen, wo er war und wo er jetzt ist
  void zeigeZeiger();
  QRect ZeigerVorher;
};

// Das Programm mit seinen beiden Qt-Fenstern gestartet, das Hauptfenster noch
// nicht gezeigt; für das Programm, die Tests und die Messung der Ticks.
// Anordnen: beide Fenster nebeneinander in den freien Platz des Schirms, ohne
// sich zu überdecken, und kleiner, wo sie in ihrer Größe nicht passen; sonst
// stehen sie, wo das Layout sie hinstellt.
TProgramm starteMitFenstern(std::optional<uint32_t> Startwert, bool Anordnen = false,
                            const tVersuch& Aufbau = Standardversuch);

// Das Hauptfenster, wie starteMitFenstern es baute
TForm1& FensterVon(const TProgramm& Programm);
