// Tests der Webseite in Debians Chromium, ohne Fenster, über das DevTools-Protokoll.
//
//   node browsertest.mjs GRUPPE --seite kontorspiel.html [--kontorlauf PFAD] [--bench PFAD]
//
// Gruppen: laden, knoepfe, pixel, welten, startwert, messung, groessen, speicher, finger, merken, verlauf, hilfe. Jede startet einen
// frischen Browser mit eigenem Profil und schreibt am Ende "N passed, N failed".

import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';

import puppeteer from 'puppeteer-core';
import pngjs from 'pngjs';

const { PNG } = pngjs;

function argument(Name, Vorgabe) {
  const i = process.argv.indexOf(Name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : Vorgabe;
}

const Gruppe = process.argv[2];
const Seite = path.resolve(argument('--seite', 'build-web/kontorspiel.html'));
const Kontorlauf = argument('--kontorlauf', 'build/tools/kontorlauf');
const Bench = argument('--bench', 'build/bench/kontor_bench');
const Chromium = argument('--chromium', '/usr/bin/chromium');
const SeitenUrl = pathToFileURL(Seite).href;

// ---------------------------------------------------------------------------
// Rahmen: Fälle, Browser, Seiten

let bestanden = 0;
let gescheitert = 0;

async function fall(Name, Rumpf) {
  try {
    await Rumpf();
    ++bestanden;
    console.log(`  ok      ${Name}`);
  } catch (Fehler) {
    ++gescheitert;
    console.log(`  FEHLER  ${Name}\n          ${String(Fehler && Fehler.stack ? Fehler.message : Fehler)}`);
  }
}

function pruefe(Bedingung, Meldung) {
  if (!Bedingung) throw new Error(Meldung);
}

function gleich(Ist, Soll, Was) {
  if (Ist !== Soll) throw new Error(`${Was}: ${JSON.stringify(Ist)} statt ${JSON.stringify(Soll)}`);
}

const Arbeitsordner = fs.mkdtempSync(path.join(os.tmpdir(), 'kontorspiel-test-'));

async function starteBrowser() {
  const Schalter = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // Als root startet Chromium nur ohne Sandbox.
  if (process.getuid && process.getuid() === 0) Schalter.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: Chromium,
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(Arbeitsordner, 'profil-')),
    args: Schalter,
    defaultViewport: { width: 1280, height: 800 },
  });
}

// Öffnet die Seite und zeichnet auf, was sie anfragt und in die Konsole schreibt.
// Wie ein erster Start, ohne was ein Tab davor sich gemerkt hat; mitGemerktem:
// mit dem, wie nach einem Neuladen.
async function oeffne(Browser, Anhang = '', Basis = SeitenUrl, Ansicht = null, mitGemerktem = false) {
  const Tab = await Browser.newPage();
  if (!mitGemerktem) await Tab.evaluateOnNewDocument(() => { try { localStorage.clear(); } catch (F) { /* keiner */ } });
  if (Ansicht) await Tab.setViewport(Ansicht);
  const Url = Basis + Anhang;
  const Protokoll = { Anfragen: [], Konsole: [], Dokument: 0 };
  Tab.on('request', (A) => {
    if (A.isNavigationRequest() && A.frame() === Tab.mainFrame() && A.url() === Url) ++Protokoll.Dokument;
    else Protokoll.Anfragen.push(A.url().slice(0, 120));
  });
  Tab.on('requestfailed', (A) => { if (A.url() !== Url) Protokoll.Anfragen.push('fehlgeschlagen: ' + A.url().slice(0, 120)); });
  Tab.on('console', (M) => {
    if (M.type() === 'error' || M.type() === 'warn' || M.type() === 'warning')
      Protokoll.Konsole.push(`${M.type()}: ${M.text().slice(0, 300)}`);
  });
  Tab.on('pageerror', (F) => Protokoll.Konsole.push(`Ausnahme: ${F.message}`));
  // Die Pixel einer Leinwand über eine Kopie: läse der Test die Leinwände der
  // Seite selbst aus, warnte Chromium über deren Kontexte.
  await Tab.evaluateOnNewDocument(() => {
    window.kontorPixel = (Id) => {
      const L = document.getElementById(Id);
      const K = document.createElement('canvas');
      K.width = L.width;
      K.height = L.height;
      const C = K.getContext('2d', { willReadFrequently: true });
      C.drawImage(L, 0, 0);
      return C.getImageData(0, 0, K.width, K.height).data;
    };
  });
  await Tab.goto(Url, { waitUntil: 'load' });
  await Tab.waitForFunction('window.kontorBereit === true', { timeout: 10000 });
  Tab.Protokoll = Protokoll;
  return Tab;
}

function ohneAnfragenUndFehler(Tab) {
  gleich(Tab.Protokoll.Dokument, 1, 'Anfragen nach dem Dokument selbst');
  gleich(Tab.Protokoll.Anfragen.length, 0, `weitere Anfragen (${Tab.Protokoll.Anfragen.join(', ')})`);
  gleich(Tab.Protokoll.Konsole.length, 0, `Meldungen in der Konsole (${Tab.Protokoll.Konsole.join(' | ')})`);
}

const text = (Tab, Auswahl) => Tab.$eval(Auswahl, (E) => E.textContent);
// Ob jeder Knopf und jede Auswahl gesperrt ist, bis auf die Hilfe: die Anleitung bleibt lesbar.
const allesGesperrt = (Tab) => Tab.$$eval('button, select', (L) => L.every((E) =>
  E.closest('#hilfe') || E.id === 'bHilfe' ? !E.disabled : E.disabled));
const generation = (Tab) => Tab.$eval('#gAnzeige', (E) => E.value);

// Die Treffertafel des Kerns (tests/Treffertafel.h), wie sie dort steht: die
// Seite trifft mit der Lücke, wie dort "Mit"
function treffertafel() {
  const Text = fs.readFileSync(new URL('../../tests/Treffertafel.h', import.meta.url), 'utf8');
  const Quadrat = String.raw`(?:tQuadrat\{(\d+), (\d+)\}|std::nullopt)`;
  const Muster = new RegExp(String.raw`\{(-?\d+), Pixel::(\w+), (-?\d+), Pixel::(\w+),\s+` + Quadrat + String.raw`,\s+` +
    Quadrat + String.raw`,\s+"([^"]*)"\}`, 'g');
  return [...Text.matchAll(Muster)].map((m) => ({
    Spalte: Number(m[1]), InSpalte: m[2], Zeile: Number(m[3]), InZeile: m[4],
    Mit: m[7] === undefined ? null : [Number(m[7]), Number(m[8])], Was: m[9],
  }));
}

// Die Pixel einer Leinwand als RGBA-Bytes
async function leinwand(Tab, Id) {
  const Kodiert = await Tab.evaluate((Id) => {
    const D = window.kontorPixel(Id);
    const L = document.getElementById(Id);
    let S = '';
    for (let i = 0; i < D.length; i += 0x8000) S += String.fromCharCode.apply(null, D.subarray(i, i + 0x8000));
    return { Breite: L.width, Hoehe: L.height, Daten: btoa(S) };
  }, Id);
  return { Breite: Kodiert.Breite, Hoehe: Kodiert.Hoehe, Daten: Buffer.from(Kodiert.Daten, 'base64') };
}

function liesPng(Datei) {
  const P = PNG.sync.read(fs.readFileSync(Datei));
  return { Breite: P.width, Hoehe: P.height, Daten: P.data };
}

function gleicheBilder(Ist, Soll, Was) {
  gleich(`${Ist.Breite}×${Ist.Hoehe}`, `${Soll.Breite}×${Soll.Hoehe}`, `${Was}: Größe`);
  let Abweichend = 0;
  let Erste = null;
  for (let i = 0; i < Soll.Daten.length; i += 4) {
    if (Ist.Daten.readUInt32BE(i) !== Soll.Daten.readUInt32BE(i)) {
      if (!Erste) {
        const p = i / 4;
        Erste = `(${p % Soll.Breite}, ${Math.floor(p / Soll.Breite)}): ${Ist.Daten.subarray(i, i + 4).join(',')} ` +
          `statt ${Soll.Daten.subarray(i, i + 4).join(',')}`;
      }
      ++Abweichend;
    }
  }
  pruefe(Abweichend === 0, `${Was}: ${Abweichend} Pixel anders, erstes bei ${Erste}`);
}

// Ob der Schirm die Leinwand des Gitters Pixel für Pixel zeigt: ein
// Bildschirmfoto (in Pixeln des Geräts) an ihrer Stelle gleicht ihren Pixeln.
async function pruefeScharf(Tab, Dichte) {
  const Bild = await leinwand(Tab, 'gitter');
  const R = await Tab.$eval('#gitter', (E) => E.getBoundingClientRect().toJSON());
  const Foto = PNG.sync.read(await Tab.screenshot());
  const X0 = Math.round(R.left * Dichte), Y0 = Math.round(R.top * Dichte);
  pruefe(X0 + Bild.Breite <= Foto.width && Y0 + Bild.Hoehe <= Foto.height, 'das Gitter ist nicht ganz im Fenster');
  const Ausschnitt = { Breite: Bild.Breite, Hoehe: Bild.Hoehe, Daten: Buffer.alloc(Bild.Daten.length) };
  for (let y = 0; y < Bild.Hoehe; ++y)
    Foto.data.copy(Ausschnitt.Daten, y * Bild.Breite * 4, ((Y0 + y) * Foto.width + X0) * 4, ((Y0 + y) * Foto.width + X0 + Bild.Breite) * 4);
  gleicheBilder(Ausschnitt, Bild, 'das Gitter auf dem Schirm');
}

function pixel(Bild, X, Y) {
  const i = (Y * Bild.Breite + X) * 4;
  return [Bild.Daten[i], Bild.Daten[i + 1], Bild.Daten[i + 2]].join(',');
}

// Pixel je Farbe (R,G,B)
function farbzaehlung(Bild) {
  const Z = new Map();
  for (let i = 0; i < Bild.Daten.length; i += 4) {
    const F = `${Bild.Daten[i]},${Bild.Daten[i + 1]},${Bild.Daten[i + 2]}`;
    Z.set(F, (Z.get(F) || 0) + 1);
  }
  return Z;
}

// Dunkelgraue bis schwarze Pixel der Spalten Von bis vor Bis: Text
function dunkle(Bild, Von, Bis) {
  let n = 0;
  for (let x = Von; x < Bis; ++x)
    for (let y = 0; y < Bild.Hoehe; ++y) {
      const [r, g, b] = pixel(Bild, x, y).split(',').map(Number);
      if (r === g && g === b && r < 128) ++n;
    }
  return n;
}

const Gruen = '0,128,0', Rot = '255,0,0', Orange = '255,200,0', Schwarz = '0,0,0', Weiss = '255,255,255';

// Bis die Bedingung in der Seite gilt
const warteAuf = (Tab, Ausdruck, Zeit = 10000) => Tab.waitForFunction(Ausdruck, { timeout: Zeit, polling: 5 });
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// Bis eine Vergleichsuhr in der Seite, im Takt ihres Zeitgebers (10 ms) und nach
// ihm gestellt, n-mal getickt hat: liefe der Zeitgeber noch, hätte er vorher
// getickt, denn der Browser ruft Zeitgeber nach ihrer Frist auf, auch wenn er spät
// dran ist. So zeigt sich "tickt nicht mehr" an der Reihenfolge, ohne feste Pause.
const warteTakte = (Tab, n) => Tab.evaluate((n) => new Promise((Fertig) => {
  let k = 0;
  const Uhr = setInterval(() => { if (++k >= n) { clearInterval(Uhr); Fertig(); } }, 10);
}), n);
const zaehlerAb = (Tab, n, Zeit) => warteAuf(Tab, `Number(document.getElementById("gAnzeige").value) >= ${n}`, Zeit);

// Nach V: bis die Seite im Vollbild steht und sich über drei Bilder nicht mehr ändert
// (beim Wechsel ins Vollbild kommen mehrere Größen nacheinander)
const vorgefuehrt = (Tab) => Tab.evaluate(() => new Promise((Fertig) => {
  let Vorher = '', Gleich = 0;
  const sieh = () => {
    const Jetzt = JSON.stringify([document.fullscreenElement !== null, document.body.classList.contains('vorfuehrung'),
      window.innerWidth, window.innerHeight, window.kontorGitterplatz, document.getElementById('gitter').width,
      document.getElementById('anzeige').width]);
    Gleich = Jetzt === Vorher && document.fullscreenElement !== null ? Gleich + 1 : 0;
    Vorher = Jetzt;
    if (Gleich >= 3) Fertig();
    else requestAnimationFrame(sieh);
  };
  requestAnimationFrame(sieh);
}));

// "Start" und laufen lassen, bis der Zähler n erreicht
async function laufeBis(Tab, n) {
  await Tab.click('#bStart');
  await zaehlerAb(Tab, n);
}

// Nach dem Knopf darf der Zähler nicht weiterlaufen.
async function haeltAn(Tab, Knopf) {
  await Tab.click(Knopf);
  const Stand = await generation(Tab);
  await warteTakte(Tab, 5);
  gleich(await generation(Tab), Stand, `Zähler fünf Takte nach ${Knopf}`);
}

// ---------------------------------------------------------------------------
// Gruppe laden: Datei, Anfragen, Konsole, Aufbau der Seite

async function laden() {
  const Browser = await starteBrowser();
  try {
    await fall('die Datei ist höchstens 1 MB groß', () => {
      const Groesse = fs.statSync(Seite).size;
      console.log(`          kontorspiel.html: ${Groesse} Bytes`);
      pruefe(Groesse <= 1024 * 1024, `${Groesse} Bytes`);
    });

    // Jede Fassung der Adresse: keine Anfrage außer dem Dokument, kein Fehler
    for (const Anhang of ['', '?seed=42', '?seed=abc', '?seed=', '?irgendwas=1&seed=7', '#anker']) {
      await fall(`file://…kontorspiel.html${Anhang}: keine Anfrage, keine Konsolenmeldung`, async () => {
        const Tab = await oeffne(Browser, Anhang);
        // Auch ein Lauf darf nichts nachladen.
        await Tab.click('#bEinzelschritt');
        await laufeBis(Tab, 5);
        await Tab.click('#bStop');
        await warteTakte(Tab, 5);
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });
    }

    const Tab = await oeffne(Browser, '?seed=1');
    await fall('Sprache, Titel und CSP', async () => {
      gleich(await Tab.evaluate(() => document.documentElement.lang), 'de', 'lang');
      gleich(await Tab.title(), 'Kontorspiel', 'Titel');
      const Csp = await Tab.$eval('meta[http-equiv="Content-Security-Policy"]', (E) => E.content);
      pruefe(Csp.includes("default-src 'none'"), `CSP ohne default-src 'none': ${Csp}`);
      pruefe(!/connect-src(?! 'none')/.test(Csp), `CSP erlaubt Verbindungen: ${Csp}`);
      const Skripte = /script-src ([^;]*)/.exec(Csp);
      pruefe(Skripte && /^('sha256-[A-Za-z0-9+/=]+' )+'wasm-unsafe-eval'$/.test(Skripte[1]),
        `Skripte nicht nur über ihre Prüfsummen erlaubt: ${Skripte && Skripte[1]}`);
    });
    await fall('Knöpfe, Zähler und Tabulatorreihenfolge wie im Programm', async () => {
      const Knoepfe = await Tab.$$eval('#hauptfenster > .leiste button', (L) => L.map((K) => K.textContent));
      gleich(Knoepfe.join('|'), 'Ende|Start|Stop|Einzelschritt|Neustart|Diagramm', 'Knöpfe');
      gleich(await Tab.$eval('label[for=gAnzeige]', (E) => E.textContent), 'Generation:', 'Beschriftung');
      gleich(await Tab.$eval('#gAnzeige', (E) => E.readOnly), true, 'Zähler nur lesbar');
      gleich(await generation(Tab), '0', 'Zähler beim Start');
      await Tab.focus('#bEnde');
      const Reihe = ['bEnde'];
      for (let i = 0; i < 6; ++i) {
        await Tab.keyboard.press('Tab');
        Reihe.push(await Tab.evaluate(() => document.activeElement.id));
      }
      // Der Zähler wird nur gelesen und ist kein Halt; nach der Leiste kommt das Gitter.
      gleich(Reihe.join('|'), 'bEnde|bStart|bStop|bEinzelschritt|bNeustart|bDiagramm|gitter', 'Tabulatorreihenfolge');
      // Mit der Tastatur: Leertaste auf "Einzelschritt"
      await Tab.focus('#bEinzelschritt');
      await Tab.keyboard.press('Space');
      await Tab.keyboard.press('Enter');
      gleich(await generation(Tab), '2', 'Zähler nach Leertaste und Eingabetaste');
      const Breite = await Tab.$eval('#gAnzeige', (E) => {
        const Vorher = E.value;
        E.value = '4294967295';
        const Passt = E.scrollWidth <= E.clientWidth;
        E.value = Vorher;
        return Passt;
      });
      gleich(Breite, true, 'zehn Ziffern passen in den Zähler');
    });
    await fall('Leinwände in Pixelgröße, ohne Glättung; Tafel mit Überschrift und Auswahl', async () => {
      const Masse = await Tab.evaluate(() => ['gitter', 'legende', 'anzeige'].map((Id) => {
        const L = document.getElementById(Id);
        const R = L.getBoundingClientRect();
        return `${Id} ${L.width}×${L.height} ${R.width}×${R.height} ${getComputedStyle(L).imageRendering}`;
      }));
      gleich(Masse.join(' | '), 'gitter 549×549 549×549 pixelated | legende 433×25 433×25 pixelated | ' +
        'anzeige 636×342 636×342 pixelated', 'Leinwände');
      gleich(await text(Tab, '#diagramm h2'), 'Diagramm', 'Überschrift der Tafel');
      gleich(await text(Tab, 'label[for=ComboBox1]'), 'Schrittweite:', 'Beschriftung der Auswahl');
      const Auswahl = await Tab.$eval('#ComboBox1', (E) => [...E.options].map((O) => O.text).join(' ') + ' / ' + E.value);
      gleich(Auswahl, '0.1 0.2 0.5 1 2 5 / 1', 'Einträge und Vorwahl');
      gleich(await Tab.$eval('#diagramm', (E) => !E.hidden && E.offsetParent !== null), true, 'Tafel sichtbar beim Start');
      gleich(await text(Tab, '#startwert'), 'Startwert 1', 'Zeile unter dem Gitter');
    });
    await fall('Namen für Bildschirmleser; die Zählung wird erst im Halt angesagt', async () => {
      const Baum = await Tab.accessibility.snapshot({ interestingOnly: true });
      const Namen = [];
      const sammle = (K) => { if (K.role === 'img' || K.role === 'image') Namen.push(K.name); (K.children || []).forEach(sammle); };
      sammle(Baum);
      for (const Name of ['Gitter der Händler', 'Verlauf der Strategien und des Gesamtgewinns'])
        pruefe(Namen.includes(Name), `Bild „${Name}“ fehlt im Baum: ${Namen.join(' | ')}`);
      const Ansage = () => Tab.$eval('#zaehlung', (E) => E.getAttribute('aria-live'));
      gleich(await Ansage(), 'polite', 'Zählung angesagt, solange es steht');
      await laufeBis(Tab, 3);
      gleich(await Ansage(), 'off', 'im Lauf nicht alle 10 ms angesagt');
      await Tab.click('#bStop');
      await Tab.click('#bEinzelschritt');
      gleich(await Ansage(), 'polite', 'nach „Einzelschritt“ wieder angesagt');
      pruefe(/^naiv \d+ · böse \d+ · gewitzt \d+$/.test(await text(Tab, '#zaehlung')), 'Zählung in Worten');
    });
    await fall('1280 × 800 ohne seitliches Rollen, auch mit einer Bildlaufleiste', async () => {
      // 17 Pixel für eine feste Bildlaufleiste, wie sie manche Systeme zeigen
      await Tab.setViewport({ width: 1280 - 17, height: 800 });
      const Breiten = await Tab.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
      await Tab.setViewport({ width: 1280, height: 800 });
      pruefe(Breiten[0] <= Breiten[1], `Inhalt ${Breiten[0]} px breit bei ${Breiten[1]} px Fenster`);
      const Unten = await Tab.$eval('#startwert', (E) => E.getBoundingClientRect().bottom);
      pruefe(Unten <= 700, `Zeile des Startwerts endet bei ${Unten} px`);
    });
    await fall('im Lauf bewegt sich nichts außer Bildern und Zähler', async () => {
      const lage = () => Tab.evaluate(() => [...document.querySelectorAll('button, input, select, canvas, p, h2')]
        .map((E) => { const R = E.getBoundingClientRect(); return `${E.id}:${R.left},${R.top},${R.width},${R.height}`; })
        .join(' '));
      const Vorher = await lage();
      await laufeBis(Tab, 20);
      await Tab.evaluate(() => { document.getElementById('gAnzeige').value = '4294967295'; });
      gleich(await lage(), Vorher, 'Lage der Elemente');
      await Tab.click('#bStop');
    });
    ohneAnfragenUndFehler(Tab);
  } finally {
    await Browser.close();
  }
}

// ---------------------------------------------------------------------------
// Gruppe knoepfe: die Fälle der Fenstertests, auf der Seite

const KurvenFarben = [Gruen, Rot, Orange];
const kurvenPixel = (Bild) => { const Z = farbzaehlung(Bild); return KurvenFarben.reduce((s, F) => s + (Z.get(F) || 0), 0); };

async function knoepfe() {
  const Browser = await starteBrowser();
  const Fall = async (Name, Rumpf) => fall(Name, async () => {
    const Tab = await oeffne(Browser, '?seed=20261222');
    await Rumpf(Tab);
    ohneAnfragenUndFehler(Tab);
    await Tab.close();
  });
  try {
    await Fall('„Einzelschritt“ zählt 1, 2, 3, jedes Mal ein neues Gitter', async (Tab) => {
      let Gitter = await leinwand(Tab, 'gitter');
      for (const Soll of ['1', '2', '3']) {
        await Tab.click('#bEinzelschritt');
        gleich(await generation(Tab), Soll, 'Zähler');
        const Neu = await leinwand(Tab, 'gitter');
        pruefe(!Neu.Daten.equals(Gitter.Daten), `Gitter nach Generation ${Soll} unverändert`);
        Gitter = Neu;
      }
    });
    await Fall('„Start“ tickt, „Stop“ hält an, „Stop“ im Stand ändert nichts', async (Tab) => {
      await Tab.click('#bStop');
      await warteTakte(Tab, 5);
      gleich(await generation(Tab), '0', 'nach Stop im Stand');
      await laufeBis(Tab, 10);
      await haeltAn(Tab, '#bStop');
    });
    await Fall('„Start“ im Lauf leert den Plot und läuft weiter', async (Tab) => {
      await laufeBis(Tab, 30);
      pruefe(kurvenPixel(await leinwand(Tab, 'anzeige')) > 0, 'keine Kurven vor dem zweiten Start');
      // Klick und Auslesen in einem Zug, bevor der nächste Tick kommt
      const Nachher = await Tab.evaluate(() => {
        document.getElementById('bStart').click();
        const D = window.kontorPixel('anzeige');
        const L = document.getElementById('anzeige');
        let Farbig = 0, Schwarz = 0;
        for (let i = 0; i < D.length; i += 4) {
          if (D[i] === 0 && D[i + 1] === 0 && D[i + 2] === 0) ++Schwarz;
          else if (!(D[i] === 255 && D[i + 1] === 255 && D[i + 2] === 255)) ++Farbig;
        }
        // Zeile 1 des Rahmens: schwarz nur bei Stiftbreite 3, geerbt von der Gesamtgewinn-Kurve
        const Rahmen = D[(1 * L.width + 100) * 4];
        return { Farbig, Schwarz, Rahmen, Generation: Number(document.getElementById('gAnzeige').value) };
      });
      gleich(Nachher.Farbig, 0, 'Kurvenpixel direkt nach dem zweiten Start');
      gleich(Nachher.Rahmen, 0, 'Rahmen 3 Pixel breit nach dem zweiten Start (Rot in Zeile 1)');
      pruefe(Nachher.Schwarz > 0, 'keine Achsen nach dem zweiten Start');
      await zaehlerAb(Tab, Nachher.Generation + 10);
      pruefe(kurvenPixel(await leinwand(Tab, 'anzeige')) > 0, 'keine neuen Kurven nach dem zweiten Start');
      await Tab.click('#bStop');
    });
    await Fall('„Neustart“ im Lauf macht bei Generation 0 weiter', async (Tab) => {
      await laufeBis(Tab, 40);
      const Direkt = await Tab.evaluate(() => {
        document.getElementById('bNeustart').click();
        return document.getElementById('gAnzeige').value;
      });
      gleich(Direkt, '0', 'Zähler direkt nach Neustart');
      await zaehlerAb(Tab, 5);
      pruefe(Number(await generation(Tab)) < 40, 'der Zähler läuft nicht von vorn');
      await Tab.click('#bStop');
    });
    await Fall('„Diagramm“ zweimal: versteckt, wieder da; versteckt wird weiter geplottet', async (Tab) => {
      const sichtbar = () => Tab.$eval('#diagramm', (E) => !E.hidden && E.offsetParent !== null);
      gleich(await sichtbar(), true, 'beim Start');
      await Tab.click('#bDiagramm');
      gleich(await sichtbar(), false, 'nach dem ersten Klick');
      gleich(await Tab.$eval('#bDiagramm', (E) => E.getAttribute('aria-expanded')), 'false', 'aria-expanded');
      const Vorher = await leinwand(Tab, 'anzeige');
      for (let i = 0; i < 5; ++i) await Tab.click('#bEinzelschritt');
      const Nachher = await leinwand(Tab, 'anzeige');
      pruefe(!Nachher.Daten.equals(Vorher.Daten), 'versteckt kein Plot');
      await Tab.click('#bDiagramm');
      gleich(await sichtbar(), true, 'nach dem zweiten Klick');
      gleicheBilder(await leinwand(Tab, 'anzeige'), Nachher, 'Plot nach dem Zeigen');
    });
    await Fall('Schrittweite „5“ im Lauf: die nächsten Punkte 5 Pixel auseinander, nichts gelöscht', async (Tab) => {
      for (let i = 0; i < 3; ++i) await Tab.click('#bEinzelschritt');
      const Vorher = await leinwand(Tab, 'anzeige');
      await Tab.select('#ComboBox1', '5');
      await Tab.click('#bEinzelschritt');
      const Nachher = await leinwand(Tab, 'anzeige');
      // Drei Generationen mit Schrittweite 1: Punkte bis x = 16; dann einer bei 17 und einer bei 22, die dicke Linie ein Pixel breiter.
      const Spalten = new Set();
      for (let i = 0; i < Nachher.Daten.length; i += 4)
        if (Nachher.Daten.readUInt32BE(i) !== Vorher.Daten.readUInt32BE(i)) Spalten.add((i / 4) % Nachher.Breite);
      const Liste = [...Spalten].sort((a, b) => a - b);
      pruefe(Liste.length > 0 && Liste.every((x) => (x >= 16 && x <= 19) || (x >= 21 && x <= 24)),
        `geänderte Spalten ${Liste.join(',')}`);
      pruefe(Liste.some((x) => x >= 22), 'kein Punkt 5 Pixel weiter');
    });
    await Fall('Welches Quadrat ein Klick auf die Leinwand trifft: an jeder Kante wie die Treffertafel des Kerns', async (Tab) => {
      const Tafel = treffertafel();
      pruefe(Tafel.length >= 15, `Treffertafel mit ${Tafel.length} Fällen`);
      const Falsch = await Tab.evaluate((Tafel) => {
        // Die Seite zeigt das Gitter hier wie das Programm: Teilung 11, Quadrate 10 Pixel
        const T = 11, S = 10;
        const Versatz = { Erstes: 0, Mitte: S >> 1, Letztes: S - 1, Luecke: S, LueckeEnde: T - 1 };
        const Breite = document.getElementById('gitter').width;
        const Fehler = [];
        for (const F of Tafel) {
          const x = F.Spalte * T + Versatz[F.InSpalte], y = F.Zeile * T + Versatz[F.InZeile];
          const Vorher = window.kontorPixel('gitter');
          const Typ = Module._kontor_klickeBei(x, y);
          const Nachher = window.kontorPixel('gitter');
          // Geändert sein dürfen nur Pixel im getroffenen Quadrat, und seine Mitte muss es sein.
          let fremd = 0;
          for (let i = 0; i < Nachher.length; i += 4) {
            if (Nachher[i] === Vorher[i] && Nachher[i + 1] === Vorher[i + 1] && Nachher[i + 2] === Vorher[i + 2]) continue;
            const px = (i / 4) % Breite, py = Math.floor(i / 4 / Breite);
            if (!F.Mit || Math.floor(px / T) !== F.Mit[0] || Math.floor(py / T) !== F.Mit[1]) ++fremd;
          }
          const Mitte = F.Mit ? ((F.Mit[1] * T + (S >> 1)) * Breite + F.Mit[0] * T + (S >> 1)) * 4 : -1;
          const MitteGeaendert = F.Mit !== null && [0, 1, 2].some((k) => Nachher[Mitte + k] !== Vorher[Mitte + k]);
          if ((Typ !== 0) !== (F.Mit !== null) || fremd > 0 || (F.Mit !== null) !== MitteGeaendert)
            Fehler.push(`${F.Was} bei ${x},${y}: Typ ${Typ}, ${fremd} fremde Pixel geändert`);
        }
        return Fehler;
      }, Tafel);
      gleich(Falsch.join('; '), '', 'Treffer');
    });
    await Fall('die Tastatur beginnt bei „Start“, Tab führt nicht auf „Ende“; Pfeile, Leertaste und Enter auf dem Gitter; Bild ab, F5 und B', async (Tab) => {
      gleich(await Tab.evaluate(() => document.activeElement.id), 'bStart', 'Fokus nach dem Laden');
      await Tab.keyboard.press('Tab');
      gleich(await Tab.evaluate(() => document.activeElement.id), 'bStop', 'der erste Tab');
      // Zum Gitter: der Zeiger ist zu sehen, wandert mit den Pfeilen, bleibt am Rand
      await Tab.focus('#gitter');
      const Zeiger = () => Tab.$eval('#zeiger', (Z) => {
        const R = Z.getBoundingClientRect(), G = document.getElementById('gitter').getBoundingClientRect();
        return Z.hidden ? null : [R.left - G.left, R.top - G.top, R.width];
      });
      gleich(JSON.stringify(await Zeiger()), JSON.stringify([-2, -2, 14]), 'der Zeiger um das erste Quadrat');
      for (const T of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowRight', 'ArrowDown']) await Tab.keyboard.press(T);
      gleich(JSON.stringify(await Zeiger()), JSON.stringify([2 * 11 - 2, 11 - 2, 14]), 'der Zeiger auf Spalte 2, Zeile 1');
      // Leertaste und Enter wie ein Klick: naiv → böse → gewitzt → naiv, die Mitte in der neuen Farbe
      const Farben = { '0,128,0': 1, '255,0,0': 2, '255,255,0': 3 };
      const Typ = async () => Farben[pixel(await leinwand(Tab, 'gitter'), 2 * 11 + 5, 11 + 5)];
      const Vorher = await Typ();
      await Tab.keyboard.press('Space');
      gleich(await Typ(), Vorher % 3 + 1, 'nach der Leertaste');
      await Tab.keyboard.press('Enter');
      gleich(await Typ(), (Vorher % 3 + 1) % 3 + 1, 'nach Enter');
      gleich(await Tab.evaluate(() => window.scrollY), 0, 'die Seite rollt nicht');
      // Die Tasten einer Fernbedienung
      await Tab.keyboard.press('PageDown');
      gleich(await generation(Tab), '1', 'Bild ab');
      for (const T of ['F5', 'b']) {
        await Tab.keyboard.press(T);
        await zaehlerAb(Tab, Number(await generation(Tab)) + 3);
        gleich(await Zeiger(), null, `${T}: im Lauf kein Zeiger`);
        await Tab.keyboard.press(T);
        const Stand = await generation(Tab);
        await warteTakte(Tab, 5);
        gleich(await generation(Tab), Stand, `${T} hält an`);
        pruefe((await Zeiger()) !== null, `${T}: im Halt ist der Zeiger wieder da`);
      }
      gleich(await Tab.evaluate(() => window.kontorBereit), true, 'F5 lud die Seite nicht neu');
      for (const [Id, Taste] of [['bStart', 'F5 oder B'], ['bStop', 'F5 oder B'], ['bEinzelschritt', 'Bild ab']])
        pruefe((await Tab.$eval('#' + Id, (E) => E.title)).includes(Taste), `Tooltip von ${Id} ohne „${Taste}“`);
    });
    await Fall('ein Quadrat nennt Spalte und Zeile ab 1, Strategie und Gewinn; „Start“ das Tempo, das gilt', async (Tab) => {
      const Titel = async (Spalte, Zeile) => {
        const P = await quadratmitte(Tab, Spalte, Zeile);
        await Tab.mouse.move(P.x, P.y);
        return Tab.$eval('#gitter', (E) => E.title);
      };
      for (const [Spalte, Zeile] of [[0, 0], [49, 49], [17, 23]]) {
        const T = await Titel(Spalte, Zeile);
        pruefe(new RegExp(`^Spalte ${Spalte + 1}, Zeile ${Zeile + 1}: (naiv|böse|gewitzt), Gewinn \\d+$`).test(T),
          `Tooltip des Quadrats ${Spalte}, ${Zeile}: ${T}`);
      }
      const Start = () => Tab.$eval('#bStart', (E) => E.title);
      pruefe((await Start()).includes('etwa 100 je Sekunde'), `Tooltip von bStart: ${await Start()}`);
      for (const Tempo of ['25', '2']) {
        await setzeFeld(Tab, 'tempo', Tempo);
        pruefe((await Start()).includes(`etwa ${Tempo} je Sekunde`), `Tooltip von bStart bei ${Tempo}: ${await Start()}`);
      }
    });
    await Fall('„Ende“ fragt nur nach Quadraten von Hand; „Abbrechen“ lässt alles laufen', async (Tab) => {
      const Fragen = [];
      let Antwort = false;
      Tab.on('dialog', async (D) => {
        Fragen.push(`${D.type()}: ${D.message()}`);
        await (Antwort ? D.accept() : D.dismiss());
      });
      await Tab.click('#gitter', { offset: { x: 5, y: 5 } });
      await Tab.focus('#bEinzelschritt');
      for (let i = 0; i < 3; ++i) await Tab.keyboard.down('Shift'), await Tab.keyboard.press('Tab'), await Tab.keyboard.up('Shift');
      gleich(await Tab.evaluate(() => document.activeElement.id), 'bEnde', 'dreimal Umschalt+Tab');
      await Tab.keyboard.press('Space');
      gleich(Fragen.join(' | '), 'confirm: Von Hand gesetzte Quadrate gehen verloren. Beenden?', 'die Frage');
      gleich(await Tab.$eval('#ende', (E) => E.hidden), true, 'nach „Abbrechen“ nicht beendet');
      gleich(await Tab.$eval('#bStart', (E) => E.disabled), false, 'Knöpfe frei');
      Antwort = true;
      await Tab.keyboard.press('Space');
      gleich(Fragen.length, 2, 'noch einmal gefragt');
      gleich(await Tab.$eval('#ende', (E) => E.hidden), false, 'nach „OK“ beendet');
    });
    await Fall('„Ende“ ohne Quadrate von Hand oder nach einem Neustart: sofort, ohne Frage', async (Tab) => {
      const Fragen = [];
      Tab.on('dialog', async (D) => { Fragen.push(D.message()); await D.dismiss(); });
      await Tab.click('#gitter', { offset: { x: 5, y: 5 } });
      await Tab.click('#bNeustart');
      await Tab.click('#bEnde');
      gleich(Fragen.length, 0, 'Fragen');
      gleich(await Tab.$eval('#ende', (E) => E.hidden), false, 'beendet');
    });
    await Fall('„Ende“: Lauf steht, Knöpfe gesperrt, Hinweis auf Neuladen', async (Tab) => {
      await laufeBis(Tab, 5);
      await haeltAn(Tab, '#bEnde');
      gleich(await allesGesperrt(Tab), true, 'alles gesperrt');
      const Meldung = await Tab.$eval('#ende', (E) => (E.hidden ? '' : E.textContent));
      pruefe(Meldung.startsWith('Kontorspiel ist beendet.') && Meldung.includes('Neu laden'), `Meldung: ${Meldung}`);
    });
  } finally {
    await Browser.close();
  }
}

// ---------------------------------------------------------------------------
// Gruppe pixel: Gitter und Plot gleich den Bildern von kontorlauf

// kontorlauf rechnet das Diagramm wie gleich nach dem Programmstart: frisches
// Bild, Stiftbreite 1, alle Marken 0, ein Init. So steht die Seite direkt nach
// dem Laden; die Paare sind also Laden mit ?seed=S und N mal "Einzelschritt",
// ohne "Start" vorher (das erbte nach gezeichneten Kurven Stiftbreite 3).
const PixelFaelle = [
  { Seed: 7, Schrittweite: '1', N: [0, 1, 150, 400] },
  { Seed: 20261222, Schrittweite: '1', N: [0, 1, 150, 400] },
  { Seed: 4294967295, Schrittweite: '1', N: [0, 1, 150, 400] },
  { Seed: 7, Schrittweite: '5', N: [150] },
  { Seed: 42, Schrittweite: '0.1', N: [400] },
  // "Start" (und gleich "Stop") vor der ersten Generation: dasselbe Init wie beim Laden
  { Seed: 1234567, Schrittweite: '1', N: [150], StartVorher: true },
  // Kontrastfarben: Gitter, Kurven und Marken wie bei kontorlauf --farben kontrast
  { Seed: 777, Schrittweite: '1', N: [0, 95], Farben: 'kontrast' },
  // Ein Versuch mit jedem Wert des Aufbaus geändert, aus der Adresse wie mit den Optionen
  { Seed: 31415, Schrittweite: '1', N: [0, 60],
    Aufbau: { auszahlung: '3-12,0-3,1-25,0-2', anteile: '2:1:1', irrtum: '10', startbild: 'haelften', tempo: '25' } },
];

// Die Zahlen von --ergebnis nach den Namen der Kopfzeile; in Anführungszeichen
// steht nur die Auszahlung, mit ihren Kommas.
function ergebnis(Datei) {
  const [Kopf, Zeile] = fs.readFileSync(Datei, 'utf8').trim().split('\n');
  const Felder = Zeile.replace(/"[^"]*"/g, 'x').split(',');
  return Object.fromEntries(Kopf.split(',').map((Name, i) => [Name, Felder[i]]));
}

// Spalten und Zeilen der Welt eines Aufbaus aus der Adresse
const weltgroesse = (Aufbau) => (Aufbau.groesse || '50x50').split('x').map(Number);

// Je Fall eine Seite mit ?seed=, den Farben und dem Aufbau aus der Adresse, nach
// N × „Einzelschritt“: Gitter, Plot und Zählung wie kontorlauf mit denselben Optionen.
async function wieKontorlauf(Browser, Faelle) {
  for (const F of Faelle) {
    const Farben = F.Farben || 'standard';
    const Aufbau = Object.entries(F.Aufbau || {});
    const Tab = await oeffne(Browser, `?seed=${F.Seed}` + (F.Farben ? `&farben=${F.Farben}` : '') +
      Aufbau.map(([K, W]) => `&${K}=${encodeURIComponent(W)}`).join(''));
    if (F.Schrittweite !== '1') await Tab.select('#ComboBox1', F.Schrittweite);
    // In einem Zug, damit kein Tick dazwischenkommt
    if (F.StartVorher)
      await Tab.evaluate(() => { document.getElementById('bStart').click(); document.getElementById('bStop').click(); });
    let Gedrueckt = 0;
    for (const N of F.N) {
      const Vorher = F.StartVorher ? '„Start“, „Stop“, ' : '';
      await fall(`${F.Was ? F.Was + ': ' : ''}Startwert ${F.Seed}, Schrittweite ${F.Schrittweite}, Farben ${Farben}, ${Vorher}${N} × „Einzelschritt“ = kontorlauf`, async () => {
        await Tab.evaluate((n) => { for (let i = 0; i < n; ++i) document.getElementById('bEinzelschritt').click(); },
          N - Gedrueckt);
        Gedrueckt = N;
        gleich(await generation(Tab), String(N), 'Zähler');
        const G = path.join(Arbeitsordner, `gitter-${F.Seed}-${N}.png`);
        const D = path.join(Arbeitsordner, `diagramm-${F.Seed}-${N}.png`);
        const E = path.join(Arbeitsordner, `ergebnis-${F.Seed}-${N}.csv`);
        const Optionen = Aufbau.filter(([K]) => K !== 'tempo').flatMap(([K, W]) => [`--${K}`, W]);
        execFileSync(Kontorlauf, ['--seed', String(F.Seed), '--generationen', String(N), '--farben', Farben,
          '--schrittweite', F.Schrittweite, '--gitter', G, '--diagramm', D, '--ergebnis', E, ...Optionen],
        { stdio: ['ignore', 'ignore', 'inherit'] });
        gleicheBilder(await leinwand(Tab, 'gitter'), liesPng(G), 'Gitter');
        gleicheBilder(await leinwand(Tab, 'anzeige'), liesPng(D), 'Plot');
        // Mit pawlow im Spiel hat das Ergebnis eine Spalte mehr und die Zählung ein Wort mehr.
        const { naiv: Naiv, boese: Boese, gewitzt: Gewitzt, pawlow: Pawlow } = ergebnis(E);
        const MitPawlow = Pawlow === undefined ? '' : ` · pawlow ${Pawlow}`;
        gleich(await text(Tab, '#zaehlung'), `naiv ${Naiv} · böse ${Boese} · gewitzt ${Gewitzt}${MitPawlow}`,
          'Zählung unter dem Gitter');
        const [S, Z] = weltgroesse(F.Aufbau || {});
        gleich(Number(Naiv) + Number(Boese) + Number(Gewitzt) + Number(Pawlow || 0), S * Z, 'Partner in der Zählung');
        if (F.Legende) {
          const L = path.join(Arbeitsordner, `legende-${F.Seed}-${N}.png`);
          execFileSync(Kontorlauf, ['--seed', String(F.Seed), '--generationen', '0', '--farben', Farben, '--legende', L,
            '--ergebnis', path.join(Arbeitsordner, 'leer.csv'), ...Optionen], { stdio: ['ignore', 'ignore', 'inherit'] });
          // Die Schrift setzt der Browser anders als Qt: gleich sein müssen Linien
          // und Marken der vier Strategien und die Linie des Gesamtgewinns, dahinter gerückt.
          const Seite = await leinwand(Tab, 'legende'), Soll = liesPng(L);
          for (const Von of [30, 100, 180, 262, 380])
            for (let x = Von; x <= Von + (Von === 380 ? 27 : 30); ++x)
              for (let y = 0; y < 25; ++y) gleich(pixel(Seite, x, y), pixel(Soll, x, y), `Legende bei ${x}, ${y}`);
          gleich(pixel(Seite, 262 + 15, 10), Farben === 'kontrast' ? '0,34,53' : '0,0,255', 'Marke von pawlow');
        }
      });
    }
    ohneAnfragenUndFehler(Tab);
    await Tab.close();
  }
}

async function pixelGruppe() {
  const Browser = await starteBrowser();
  try {
    await wieKontorlauf(Browser, PixelFaelle);

    await fall('?farben=kontrast: Gitter nur in den Kontrastfarben; umschalten und zurück', async () => {
      const Tab = await oeffne(Browser, '?seed=3&farben=kontrast');
      const farben = async () => {
        const L = await leinwand(Tab, 'gitter');
        const F = new Set();
        for (let y = 0; y < L.Hoehe; ++y) for (let x = 0; x < L.Breite; ++x) F.add(pixel(L, x, y));
        return [...F].sort().join(' ');
      };
      const Fenster = '240,240,240';
      gleich(await farben(), [Fenster, Schwarz, '86,180,233', '170,60,0', '245,236,110'].sort().join(' '), 'Kontrast');
      gleich(await Tab.$eval('#Kontrast', (E) => E.checked), true, 'Kästchen an');
      await Tab.click('#Kontrast');
      gleich(await farben(), [Fenster, Schwarz, Gruen, Rot, '255,255,0'].sort().join(' '), 'zurück zu den Standardfarben');
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
      const Falsch = await oeffne(Browser, '?farben=bunt');
      pruefe((await text(Falsch, '#hinweis')).includes('„bunt“'), 'Hinweis auf den unbekannten Farbsatz');
      await Falsch.close();
    });

    await fall('Versuch: ungültige Werte abgewiesen, Quadrate von Hand, der Link gibt alles weiter', async () => {
      const Tab = await oeffne(Browser, '?seed=9');
      await Tab.click('#versuch summary');
      const setze = (Id, Wert) => Tab.evaluate((I, W) => {
        const E = document.getElementById(I);
        E.value = W;
        E.dispatchEvent(new Event('change'));
      }, Id, Wert);
      await setze('auszahlung', '3-12,0-3');
      pruefe((await text(Tab, '#versuchHinweis')).startsWith('Auszahlungen: '), 'Hinweis zu den Auszahlungen');
      gleich(await Tab.$eval('#auszahlung', (E) => E.value), '2-10,0-0,0-19,0-1', 'der vorige Wert bleibt');
      await setze('auszahlung', '3-12,0-3,1-25,0-2');
      gleich(await text(Tab, '#versuchHinweis'), '', 'kein Hinweis für einen gültigen Wert');
      await setze('anteile', '0:0:0');
      gleich(await Tab.$eval('#anteile', (E) => E.value), '1:1:1', 'Anteile bleiben');
      await setze('irrtum', '25');
      await setze('tempo', '10');
      // Ein Klick auf ein Quadrat wechselt seine Strategie; ein zweiter wieder.
      const vorher = pixel(await leinwand(Tab, 'gitter'), 5 * 11 + 5, 7 * 11 + 5);
      const Lage = await Tab.$eval('#gitter', (E) => { const R = E.getBoundingClientRect(); return [R.left, R.top]; });
      await Tab.mouse.click(Lage[0] + 5 * 11 + 5, Lage[1] + 7 * 11 + 5);
      const nachher = pixel(await leinwand(Tab, 'gitter'), 5 * 11 + 5, 7 * 11 + 5);
      pruefe(nachher !== vorher, `das Quadrat blieb ${vorher}`);
      await Tab.select('#startbild', 'das Gitter, wie es jetzt ist');
      const Link = await Tab.$eval('#link', (E) => E.value);
      for (const Teil of ['seed=9', 'auszahlung=3-12%2C0-3%2C1-25%2C0-2', 'anteile=1%3A1%3A1', 'irrtum=25', 'tempo=10', 'startbild='])
        pruefe(Link.includes(Teil), `Link ohne ${Teil}: ${Link}`);
      // Der Link in einem neuen Tab: derselbe Aufbau, und das Gitter ist das Startbild.
      const Gitter = await leinwand(Tab, 'gitter');
      const Neu = await oeffne(Browser, Link.slice(Link.indexOf('?')));
      gleich(await Neu.$eval('#auszahlung', (E) => E.value), '3-12,0-3,1-25,0-2', 'Auszahlungen aus dem Link');
      gleich(await Neu.$eval('#irrtum', (E) => E.value), '25', 'Irrtum aus dem Link');
      gleich(await Neu.$eval('#tempo', (E) => E.value), '10', 'Tempo aus dem Link');
      gleicheBilder(await leinwand(Neu, 'gitter'), Gitter, 'das Gitter aus dem Link');
      ohneAnfragenUndFehler(Tab);
      ohneAnfragenUndFehler(Neu);
      await Tab.close();
      await Neu.close();
      const Falsch = await oeffne(Browser, '?auszahlung=1-2');
      pruefe((await text(Falsch, '#hinweis')).startsWith('?auszahlung: '), 'Hinweis auf die falsche Auszahlung der Adresse');
      await Falsch.close();
    });

    await fall('die Legende zeigt die vier Einträge in ihren Farben', async () => {
      const Tab = await oeffne(Browser, '?seed=1');
      const L = await leinwand(Tab, 'legende');
      gleich(`${L.Breite}×${L.Hoehe}`, '433×25', 'Größe');
      const Eintraege = [['naiv', 5, 30, Gruen], ['böse', 72, 100, Rot], ['gewitzt', 142, 180, Orange]];
      for (const [Name, TextX, LinieX, Farbe] of Eintraege) {
        gleich(pixel(L, LinieX + 3, 10), Farbe, `${Name}: Linie`);
        gleich(pixel(L, LinieX + 26, 10), Farbe, `${Name}: Linie hinter der Marke`);
        gleich(pixel(L, LinieX + 3, 11), Weiss, `${Name}: Linie 1 Pixel breit`);
        gleich(pixel(L, LinieX + 15, 10), Farbe, `${Name}: Marke gefüllt`);
        gleich(pixel(L, LinieX + 12, 7), Schwarz, `${Name}: Rahmen der Marke`);
        gleich(pixel(L, LinieX + 17, 12), Schwarz, `${Name}: Rahmen der Marke unten rechts`);
        const Text = dunkle(L, TextX, LinieX);
        pruefe(Text >= 20, `${Name}: nur ${Text} dunkle Pixel Text`);
      }
      for (const y of [9, 10, 11]) gleich(pixel(L, 310, y), Schwarz, `Gesamtgewinn: Linie in Zeile ${y}`);
      gleich(pixel(L, 310, 12), Weiss, 'Gesamtgewinn: Linie 3 Pixel breit');
      const Text = dunkle(L, 220, 294);
      pruefe(Text >= 40, `Gesamtgewinn: nur ${Text} dunkle Pixel Text`);
      // Sonst nur die Grautöne der geglätteten Schrift, und nur in den Textfeldern
      const Textfelder = [[5, 30], [72, 100], [142, 180], [220, 300]];
      for (let y = 0; y < 25; ++y)
        for (let x = 0; x < 433; ++x) {
          const F = pixel(L, x, y);
          if ([Schwarz, Gruen, Rot, Orange, Weiss].includes(F)) continue;
          const [r, g, b] = F.split(',');
          pruefe(r === g && g === b && Textfelder.some(([a, e]) => x >= a && x < e), `Farbe ${F} bei (${x}, ${y})`);
        }
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });
  } finally {
    await Browser.close();
  }
}

// ---------------------------------------------------------------------------
// Gruppe welten: Welten anderer Größe und mit vier Nachbarn

// Wie kontorlauf: Größen jeder Grundteilung (11, 5, 3, 2, 1), beide
// Nachbarschaften, mit Startbild und Irrtum
const Weltfaelle = [
  { Was: '30x20 neumann', Seed: 31, Schrittweite: '1', N: [0, 1, 40], Aufbau: { groesse: '30x20', nachbarschaft: 'neumann' } },
  { Was: '7x5 moore', Seed: 8, Schrittweite: '1', N: [0, 25], Aufbau: { groesse: '7x5' } },
  { Was: '50x50 neumann', Seed: 9, Schrittweite: '1', N: [0, 50], Aufbau: { nachbarschaft: 'neumann' } },
  { Was: '64x97 neumann, haelften, Irrtum', Seed: 2027, Schrittweite: '1', N: [0, 30],
    Aufbau: { groesse: '64x97', nachbarschaft: 'neumann', startbild: 'haelften', irrtum: '5' } },
  { Was: '160x170 neumann', Seed: 6, Schrittweite: '1', N: [0, 3], Aufbau: { groesse: '160x170', nachbarschaft: 'neumann' } },
  { Was: '200x150 moore', Seed: 5, Schrittweite: '1', N: [0, 3], Aufbau: { groesse: '200x150' } },
  { Was: '549x549 neumann', Seed: 7, Schrittweite: '1', N: [0, 2], Aufbau: { groesse: '549x549', nachbarschaft: 'neumann' } },
  { Was: '30x20 anteilig, asynchron, Irrtum', Seed: 4, Schrittweite: '1', N: [0, 1, 12],
    Aufbau: { groesse: '30x20', wahl: 'anteilig', takt: 'asynchron', irrtum: '5' } },
  { Was: '50x50 anteilig', Seed: 3, Schrittweite: '1', N: [0, 20], Aufbau: { wahl: 'anteilig' } },
  { Was: 'pawlow nach vier Anteilen, Irrtum', Seed: 12, Schrittweite: '1', N: [0, 1, 60], Legende: true,
    Aufbau: { anteile: '1:2:1:3', irrtum: '20' } },
  { Was: 'pawlow-unter-boesen, kontrast', Seed: 3, Schrittweite: '1', N: [0, 2], Farben: 'kontrast', Legende: true,
    Aufbau: { startbild: 'pawlow-unter-boesen', groesse: '31x17', nachbarschaft: 'neumann' } },
  { Was: 'alles zugleich: pawlow, anteilig, asynchron, Irrtum, vier Nachbarn', Seed: 21, Schrittweite: '1', N: [0, 1, 8],
    Legende: true,
    Aufbau: { groesse: '33x21', nachbarschaft: 'neumann', anteile: '2:1:1:2', wahl: 'anteilig', takt: 'asynchron', irrtum: '15' } },
];

// Ein Gitterbild aus Spalten × Zeilen Quadraten: Breite und Höhe hängen an
// derselben Teilung und derselben Lücke. Gibt die Teilung in Pixeln.
function teilungDesBildes(Breite, Hoehe, S, Z) {
  const T = Math.ceil(Breite / S);
  const Luecke = S * T - Breite;
  pruefe(Luecke >= 0 && Luecke <= T && Z * T - Hoehe === Luecke, `${Breite}×${Hoehe} Pixel sind kein Gitter aus ${S}×${Z} Quadraten`);
  return T;
}

// Die Grundteilung einer Welt: so weit liegen die Quadrate im Programm auseinander
const grundteilung = (S, Z) => Math.min(11, Math.floor(550 / Math.max(S, Z)));

// Die Leinwand des Gitters: Pixel und Lage auf der Seite
const gitterlage = (Tab) => Tab.$eval('#gitter', (E) => {
  const R = E.getBoundingClientRect();
  return { Breite: E.width, Hoehe: E.height, Links: R.left, Oben: R.top, Rechts: R.right, Unten: R.bottom, Css: R.width };
});

// Die Summe der Zählung unter dem Gitter
async function partnerInDerZaehlung(Tab) {
  const T = /^naiv (\d+) · böse (\d+) · gewitzt (\d+)$/.exec(await text(Tab, '#zaehlung'));
  pruefe(T, 'Zählung in Worten');
  return Number(T[1]) + Number(T[2]) + Number(T[3]);
}

// Ein Wert in ein Feld des Versuchs, wie ihn jemand einträgt oder wählt
const setzeFeld = (Tab, Id, Wert) => Tab.evaluate((I, W) => {
  const E = document.getElementById(I);
  if (E.tagName === 'SELECT') E.selectedIndex = [...E.options].findIndex((O) => O.text === W);
  else E.value = W;
  E.dispatchEvent(new Event('change'));
}, Id, Wert);

const link = (Tab) => Tab.$eval('#link', (E) => E.value);

// Das Startbild im Link, Zeile für Zeile ein Zeichen je Quadrat
function startbildImLink(Link, S, Z) {
  const Kurz = new URL(Link).searchParams.get('startbild') || '';
  const Zeichen = [];
  for (const [, z, n] of Kurz.matchAll(/([nbg.])(\d*)/g)) for (let i = 0; i < (n ? Number(n) : 1); ++i) Zeichen.push(z);
  gleich(Zeichen.length, S * Z, 'Quadrate im Startbild des Links');
  return Zeichen;
}

// Mit Teilungen von 1 bis 7 Pixeln des Geräts
const Mausfaelle = [['549x549', 1], ['200x150', 1], ['160x170', 1], ['549x549', 2], ['97x61', 1.5]];

const FalscheWelten = [
  ['groesse=550x10', '?groesse: 550x10 ist zu groß zum Zeigen: höchstens 549x549; größere Welten rechnen kontorlauf und Python.'],
  ['groesse=10x600', '?groesse: 10x600 ist zu groß zum Zeigen: höchstens 549x549; größere Welten rechnen kontorlauf und Python.'],
  ['groesse=4097x10', '?groesse: „4097x10“ ist keine erlaubte Größe; erwartet ist Spalten x Zeilen, jede 3 bis 4096'],
  ['groesse=2x50', '?groesse: „2x50“ ist keine erlaubte Größe; erwartet ist Spalten x Zeilen, jede 3 bis 4096'],
  ['groesse=50x', '?groesse: „50x“ ist keine erlaubte Größe; erwartet ist Spalten x Zeilen, jede 3 bis 4096'],
  ['groesse=0x0', '?groesse: „0x0“ ist keine erlaubte Größe; erwartet ist Spalten x Zeilen, jede 3 bis 4096'],
  ['groesse=1e3x5', '?groesse: „1e3x5“ ist keine erlaubte Größe; erwartet ist Spalten x Zeilen, jede 3 bis 4096'],
  ['groesse=50', '?groesse: „50“ ist keine Größe; erwartet ist Spalten x Zeilen, jede 3 bis 4096'],
  ['nachbarschaft=sechs', '?nachbarschaft: „sechs“ ist keine Nachbarschaft; erlaubt sind moore (acht Nachbarn) und neumann (vier).'],
  ['wahl=beliebig', '?wahl: „beliebig“ ist keine Wahl; erlaubt sind beste (der beste Nachbar) und anteilig (ein zufälliger, nach dem Vorsprung).'],
  ['takt=2', '?takt: „2“ ist kein Takt; erlaubt sind synchron (alle zugleich) und asynchron (einer nach dem anderen).'],
];

// Telefon, Tablet und Beamer
const Ansichten = [
  { Name: 'telefon', width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { Name: 'tablet', width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { Name: 'beamer', width: 1920, height: 1080, deviceScaleFactor: 1 },
];

async function welten() {
  const Browser = await starteBrowser();
  try {
    await wieKontorlauf(Browser, Weltfaelle);

    await fall('der Link nennt Größe und Nachbarschaft nur, wenn eine gesetzt ist, und gibt sie weiter', async () => {
      const Tab = await oeffne(Browser, '?seed=12');
      const ohneForm = (L) => !/[?&](groesse|nachbarschaft)=/.test(L);
      pruefe(ohneForm(await link(Tab)), `Link mit der Form der Welt: ${await link(Tab)}`);
      await setzeFeld(Tab, 'nachbarschaft', 'vier Nachbarn (neumann)');
      const Gesetzt = await link(Tab);
      for (const Teil of ['groesse=50x50', 'nachbarschaft=neumann']) pruefe(Gesetzt.includes(Teil), `Link ohne ${Teil}: ${Gesetzt}`);
      await setzeFeld(Tab, 'nachbarschaft', 'acht Nachbarn (moore)');
      pruefe(ohneForm(await link(Tab)), `Link nach „moore“: ${await link(Tab)}`);
      ohneAnfragenUndFehler(Tab);
      await Tab.close();

      const A = await oeffne(Browser, '?seed=12&groesse=30x20&nachbarschaft=neumann');
      gleich(await A.$eval('#groesse', (E) => E.value), '30x20', 'Feld Größe');
      gleich(await A.$eval('#nachbarschaft', (E) => E.value), 'vier Nachbarn (neumann)', 'Feld Nachbarschaft');
      gleich(await partnerInDerZaehlung(A), 600, 'Partner in der Zählung');
      const Link = await link(A);
      for (const Teil of ['seed=12', 'groesse=30x20', 'nachbarschaft=neumann']) pruefe(Link.includes(Teil), `Link ohne ${Teil}: ${Link}`);
      const Neu = await oeffne(Browser, Link.slice(Link.indexOf('?')));
      for (const T of [A, Neu]) await T.evaluate(() => { for (let i = 0; i < 5; ++i) document.getElementById('bEinzelschritt').click(); });
      gleicheBilder(await leinwand(Neu, 'gitter'), await leinwand(A, 'gitter'), 'Gitter nach fünf Generationen');
      gleicheBilder(await leinwand(Neu, 'anzeige'), await leinwand(A, 'anzeige'), 'Plot nach fünf Generationen');
      ohneAnfragenUndFehler(A);
      ohneAnfragenUndFehler(Neu);
      await A.close();
      await Neu.close();
    });

    await fall('die Größe im Feld gilt beim „Neustart“, die Nachbarschaft ab der nächsten Generation', async () => {
      const Tab = await oeffne(Browser, '?seed=4');
      await setzeFeld(Tab, 'groesse', '30x20');
      gleich(await text(Tab, '#versuchHinweis'), '', 'kein Hinweis');
      await Tab.click('#bEinzelschritt');
      let L = await gitterlage(Tab);
      gleich(`${L.Breite}×${L.Hoehe}`, '549×549', 'Gitter vor dem Neustart');
      gleich(await partnerInDerZaehlung(Tab), 2500, 'Partner vor dem Neustart');
      await Tab.click('#bNeustart');
      L = await gitterlage(Tab);
      gleich(teilungDesBildes(L.Breite, L.Hoehe, 30, 20), 11, 'Teilung nach dem Neustart');
      gleich(L.Css, L.Breite, 'Breite auf der Seite');
      gleich(await partnerInDerZaehlung(Tab), 600, 'Partner nach dem Neustart');
      gleich(await generation(Tab), '0', 'Zähler');
      await Tab.click('#bEinzelschritt');
      gleich(await partnerInDerZaehlung(Tab), 600, 'Partner nach einer Generation');
      ohneAnfragenUndFehler(Tab);
      await Tab.close();

      // Das Zurücksetzen zieht ohne die Nachbarn: vier Nachbarn ab Generation 1 sind dieselbe Welt wie aus der Adresse.
      const lauf = async (Anhang, Nachbarschaft) => {
        const T = await oeffne(Browser, Anhang);
        if (Nachbarschaft) await setzeFeld(T, 'nachbarschaft', Nachbarschaft);
        await T.evaluate(() => { for (let i = 0; i < 3; ++i) document.getElementById('bEinzelschritt').click(); });
        const Bild = await leinwand(T, 'gitter');
        await T.close();
        return Bild;
      };
      const ImFeld = await lauf('?seed=4', 'vier Nachbarn (neumann)');
      gleicheBilder(ImFeld, await lauf('?seed=4&nachbarschaft=neumann'), 'neumann im Feld wie aus der Adresse');
      pruefe(!ImFeld.Daten.equals((await lauf('?seed=4')).Daten), 'mit acht Nachbarn dasselbe Gitter');
    });

    for (const [Anhang, Soll] of FalscheWelten)
      await fall(`?${Anhang}: Hinweis, es gilt die Vorgabe, die Seite läuft`, async () => {
        const Tab = await oeffne(Browser, `?seed=1&${Anhang}`);
        const Hinweis = await Tab.$eval('#hinweis', (E) => (E.hidden ? '' : E.textContent));
        pruefe(Hinweis.startsWith(Soll) && Hinweis.endsWith(' Es gilt die Vorgabe.'), `Hinweis „${Hinweis}“`);
        const L = await gitterlage(Tab);
        gleich(`${L.Breite}×${L.Hoehe}`, '549×549', 'Gitter');
        await Tab.click('#bEinzelschritt');
        gleich(await generation(Tab), '1', 'Zähler nach einem Schritt');
        gleich(await partnerInDerZaehlung(Tab), 2500, 'Partner');
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });

    await fall('im Feld abgewiesen: zu groß zum Zeigen, eine Größe, zu der das Startbild nicht passt; das Gitter als Startbild bringt seine Größe mit', async () => {
      const Tab = await oeffne(Browser, '?seed=2');
      const abgewiesen = async (Id, Wert, Soll, Bleibt) => {
        await setzeFeld(Tab, Id, Wert);
        gleich(await text(Tab, '#versuchHinweis'), Soll + '. Es gilt weiter der vorige Wert.', `Hinweis zu ${Id} ${Wert}`);
        gleich(await Tab.$eval(`#${Id}`, (E) => E.value), Bleibt, `Feld ${Id}`);
      };
      await abgewiesen('groesse', '600x600', 'Größe: 600x600 ist zu groß zum Zeigen: höchstens 549x549; größere Welten rechnen ' +
        'kontorlauf und Python', '50x50');
      // Ein Startbild aus dem Gitter hat dessen Größe: erst ein freies erlaubt eine andere.
      await setzeFeld(Tab, 'startbild', 'das Gitter, wie es jetzt ist');
      await abgewiesen('groesse', '30x20', 'Größe: das Startbild hat 50x50 Quadrate (Spalten x Zeilen), die Welt ist 30x20 groß',
        '50x50');
      await setzeFeld(Tab, 'startbild', 'zufällig nach den Anteilen');
      await setzeFeld(Tab, 'groesse', '30x20');
      gleich(await text(Tab, '#versuchHinweis'), '', 'kein Hinweis zu 30x20 mit freiem Startbild');
      // Vor dem Neustart hat das Gitter noch 50 × 50 Quadrate, und als Startbild diese Größe.
      const wirdStartbild = async (Groesse, Partner) => {
        const Gitter = await leinwand(Tab, 'gitter');
        await setzeFeld(Tab, 'startbild', 'das Gitter, wie es jetzt ist');
        gleich(await text(Tab, '#versuchHinweis'), 'Das Startbild gilt beim nächsten „Neustart“.', 'Hinweis zum Startbild');
        gleich(await Tab.$eval('#groesse', (E) => E.value), Groesse, 'Größe mit dem Startbild aus dem Gitter');
        await Tab.click('#bNeustart');
        gleich(await Tab.$eval('#hinweis', (E) => E.hidden), true, 'kein Abbruch beim Neustart');
        gleich(await partnerInDerZaehlung(Tab), Partner, 'Partner nach dem Neustart');
        gleicheBilder(await leinwand(Tab, 'gitter'), Gitter, 'das Gitter als Startbild');
      };
      await wirdStartbild('50x50', 2500);
      await setzeFeld(Tab, 'startbild', 'zufällig nach den Anteilen');
      await setzeFeld(Tab, 'groesse', '30x20');
      await Tab.click('#bNeustart');
      gleich(await partnerInDerZaehlung(Tab), 600, 'Partner in der neuen Größe');
      await wirdStartbild('30x20', 600);
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });

    for (const [Groesse, Dichte] of Mausfaelle)
      await fall(`?groesse=${Groesse} bei Dichte ${Dichte}: Klicken und Ziehen treffen die Quadrate unter dem Zeiger`, async () => {
        const [S, Z] = Groesse.split('x').map(Number);
        const Tab = await oeffne(Browser, `?seed=1&groesse=${Groesse}&startbild=naiver-unter-boesen`, SeitenUrl,
          { width: 1280, height: 800, deviceScaleFactor: Dichte });
        const L = await gitterlage(Tab);
        gleich(Math.round(L.Css * Dichte), L.Breite, 'Leinwand in Gerätepixeln');
        const T = teilungDesBildes(L.Breite, L.Hoehe, S, Z);
        gleich(T, Math.floor(grundteilung(S, Z) * Dichte), 'Teilung');
        // Nahe der Mitte des Quadrats, ein Viertel Pixel hinein: ein Runden der Lage führt nicht ins nächste.
        const Mitte = Math.floor((T - 1) / 2) + 0.25;
        const bei = (c, r) => [L.Links + (c * T + Mitte) / Dichte, L.Oben + (r * T + Mitte) / Dichte];
        const Geklickt = [[0, 0], [S - 1, Z - 1], [S - 1, 0], [0, Z - 1], [Math.floor(S / 3), Math.floor(Z / 4)]];
        for (const [c, r] of Geklickt) await Tab.mouse.click(...bei(c, r));
        // Gezogen über zehn Quadrate einer Zeile: jedes bekommt den Typ des ersten
        const Zeile = Math.floor((Z * 3) / 4), Von = Math.floor(S / 2) - 5;
        await Tab.mouse.move(...bei(Von, Zeile));
        await Tab.mouse.down();
        await Tab.mouse.move(...bei(Von + 9, Zeile), { steps: 20 * T });
        await Tab.mouse.up();
        for (let c = Von; c < Von + 10; ++c) Geklickt.push([c, Zeile]);
        gleich(await text(Tab, '#zaehlung'), `naiv 1 · böse ${S * Z - 16} · gewitzt 15`, 'Zählung');
        // Welche Quadrate es waren, sagt das Startbild aus dem Gitter im Link.
        await setzeFeld(Tab, 'startbild', 'das Gitter, wie es jetzt ist');
        const Bild = startbildImLink(await link(Tab), S, Z);
        const Soll = Array(S * Z).fill('b');
        Soll[Math.floor(Z / 2) * S + Math.floor(S / 2)] = 'n';
        for (const [c, r] of Geklickt) Soll[r * S + c] = 'g';
        const Falsch = [];
        Soll.forEach((z, i) => { if (Bild[i] !== z) Falsch.push(`(${i % S}, ${Math.floor(i / S)}) ${Bild[i]} statt ${z}`); });
        gleich(Falsch.slice(0, 8).join('; '), '', 'Quadrate');
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });

    const Bilder = process.env.KONTOR_BILDER;
    for (const A of Ansichten)
      for (const Groesse of ['120x80', '549x549'])
        await fall(`?groesse=${Groesse} auf ${A.Name} (${A.width} × ${A.height}, Dichte ${A.deviceScaleFactor}): ganz zu sehen, scharf`, async () => {
          const [S, Z] = Groesse.split('x').map(Number);
          const Tab = await oeffne(Browser, `?seed=3&groesse=${Groesse}&nachbarschaft=neumann`, SeitenUrl, A);
          await Tab.evaluate(() => { for (let i = 0; i < 10; ++i) document.getElementById('bEinzelschritt').click(); });
          const L = await gitterlage(Tab);
          const Rollen = await Tab.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
          pruefe(Rollen <= 0, `${Rollen} Pixel seitlich zu rollen`);
          pruefe(L.Links >= 0 && L.Rechts <= A.width, `Gitter von ${L.Links} bis ${L.Rechts}`);
          gleich(Math.round(L.Css * A.deviceScaleFactor), L.Breite, 'Leinwand in Gerätepixeln');
          await pruefeScharf(Tab, A.deviceScaleFactor);
          const T = teilungDesBildes(L.Breite, L.Hoehe, S, Z);
          pruefe(T <= Math.floor(grundteilung(S, Z) * A.deviceScaleFactor), `Teilung ${T} größer als im Programm`);
          gleich(await partnerInDerZaehlung(Tab), S * Z, 'Partner in der Zählung');
          if (A.width >= 1024) {
            const D = await Tab.$eval('#anzeige', (E) => E.getBoundingClientRect().toJSON());
            pruefe(L.Unten <= A.height && D.left >= L.Rechts && D.right <= A.width, 'Gitter und Diagramm nebeneinander im ersten Bild');
          }
          console.log(`          Teilung ${T}, Gitter ${L.Breite} × ${L.Hoehe} Pixel des Geräts`);
          if (Bilder) await Tab.screenshot({ path: path.join(Bilder, `welt-${Groesse}-${A.Name}.png`) });
          ohneAnfragenUndFehler(Tab);
          await Tab.close();
        });

    await fall('?groesse=120x80 im Vollbild des Beamers: so groß, wie es passt, und zurück', async () => {
      const Tab = await oeffne(Browser, '?seed=3&groesse=120x80', SeitenUrl, { width: 1920, height: 1080, deviceScaleFactor: 1 });
      const Vorher = await gitterlage(Tab);
      await Tab.keyboard.press('v');
      await vorgefuehrt(Tab);
      const L = await gitterlage(Tab);
      const T = teilungDesBildes(L.Breite, L.Hoehe, 120, 80);
      // Der Platz, den passeAn dem Gitter gab (ohne Knopfleiste, Zählung und Startwert, neben
      // der großen Zählung und dem Diagramm); die Teilung darüber passte nicht mehr.
      const [Breite, Hoehe] = await Tab.evaluate(() => window.kontorGitterplatz);
      pruefe(Breite >= 1920 * 0.4 && Hoehe >= 1080 * 0.7, `Platz ${Breite} × ${Hoehe}`);
      pruefe(L.Breite <= Breite && L.Hoehe <= Hoehe, `Gitter ${L.Breite} × ${L.Hoehe} größer als der Platz`);
      pruefe(120 * (T + 1) - 1 > Breite || 80 * (T + 1) - 1 > Hoehe, `Teilung ${T}: eine größere passte auch`);
      if (Bilder) await Tab.screenshot({ path: path.join(Bilder, 'welt-120x80-beamer-vollbild.png') });
      await Tab.keyboard.press('v');
      await warteAuf(Tab, `document.fullscreenElement === null && document.getElementById('gitter').width === ${Vorher.Breite}`);
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });
  } finally {
    await Browser.close();
  }
}

// ---------------------------------------------------------------------------
// Gruppe startwert: ?seed, gute und falsche Werte

const FalscheStartwerte = [
  ['-1', 'ist negativ'],
  ['abc', 'ist keine ganze Zahl'],
  ['4294967296', 'ist zu groß'],
  ['99999999999999999999999', 'ist zu groß'],
  ['', 'fehlt'],
  ['1.5', 'ist keine ganze Zahl'],
  ['%2B5', 'ist keine ganze Zahl'],
  ['0x10', 'ist keine ganze Zahl'],
  ['%3Cb%3Efett%3C%2Fb%3E', 'ist keine ganze Zahl'],
];

const GuteStartwerte = [
  ['?seed=0', 0],
  ['?seed=4294967295', 4294967295],
  ['?seed=007', 7],
  ['?unbekannt=1&seed=5&seed=6', 5],
];

async function startwertGruppe() {
  const Browser = await starteBrowser();
  const startwertZeile = async (Tab) => {
    const Zeile = await text(Tab, '#startwert');
    const T = /^Startwert (\d+)$/.exec(Zeile);
    pruefe(T && Number(T[1]) <= 4294967295, `Zeile „${Zeile}“`);
    return Number(T[1]);
  };
  try {
    for (const [Wert, Grund] of FalscheStartwerte) {
      await fall(`?seed=${Wert}: Hinweis „${Grund}“, die Uhr gilt, alles läuft`, async () => {
        const Tab = await oeffne(Browser, `?seed=${Wert}`);
        const Hinweis = await Tab.$eval('#hinweis', (E) => (E.hidden ? '' : E.textContent));
        pruefe(Hinweis.includes(Grund) && Hinweis.includes('Uhr') && Hinweis.includes('0 bis 4294967295'),
          `Hinweis „${Hinweis}“`);
        gleich(await Tab.$$eval('#hinweis *', (L) => L.length), 0, 'Elemente im Hinweis');
        await startwertZeile(Tab);
        await Tab.click('#bEinzelschritt');
        gleich(await generation(Tab), '1', 'Zähler nach einem Schritt');
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });
    }
    await fall('?seed= mit derselben Regel und Meldung wie --seed von kontorlauf; ein langer Wert gekürzt', async () => {
      const Hinweis = async (Wert) => {
        const Tab = await oeffne(Browser, `?seed=${Wert}`);
        const Zeile = await Tab.$eval('#hinweis', (E) => (E.hidden ? '' : E.textContent));
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
        return Zeile;
      };
      for (const [Wert] of FalscheStartwerte) {
        const Lauf = spawnSync(Kontorlauf, ['--seed', decodeURIComponent(Wert)], { encoding: 'utf8' });
        gleich(Lauf.status, 2, `Exit-Code von kontorlauf --seed „${Wert}“`);
        const Grund = Lauf.stderr.replace(/^kontorlauf: --seed: /, '').replace(/\n$/, '');
        const Zeile = await Hinweis(Wert);
        pruefe(Zeile.startsWith(`?seed: ${Grund}`), `Seite „${Zeile}“, kontorlauf „${Grund}“`);
      }
      // Gezeigt wird höchstens 40 Bytes des Werts, an einer Zeichengrenze, und ein Nullbyte schneidet nichts ab.
      for (const [Wert, Anfang] of [['9'.repeat(60), `„${'9'.repeat(40)}…“ ist zu groß`],
        ['%C3%A4'.repeat(30), `„${'ä'.repeat(20)}…“ ist keine ganze Zahl`], ['%00', '„\uFFFD“ ist keine ganze Zahl']]) {
        const Zeile = await Hinweis(Wert);
        pruefe(Zeile.startsWith(`?seed: ${Anfang}; erlaubt ist 0 bis 4294967295. `), `Seite „${Zeile}“`);
      }
    });
    for (const [Anhang, Soll] of GuteStartwerte) {
      await fall(`${Anhang}: Startwert ${Soll}, kein Hinweis`, async () => {
        const Tab = await oeffne(Browser, Anhang);
        gleich(await startwertZeile(Tab), Soll, 'Startwert');
        gleich(await Tab.$eval('#hinweis', (E) => E.hidden), true, 'Hinweis versteckt');
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });
    }
    await fall('der gezeigte Startwert der Uhr wiederholt den Lauf; zwei Ladungen ohne ?seed unterscheiden sich', async () => {
      const lauf = async (Anhang) => {
        const Tab = await oeffne(Browser, Anhang);
        const S = await startwertZeile(Tab);
        for (let i = 0; i < 20; ++i) await Tab.click('#bEinzelschritt');
        const Bilder = [await leinwand(Tab, 'gitter'), await leinwand(Tab, 'anzeige')];
        await Tab.close();
        return { S, Bilder };
      };
      const Erster = await lauf('');
      // Die Uhr, aus der die Seite ihren Startwert nimmt, ist inzwischen weiter.
      const Damals = Date.now();
      while (Date.now() === Damals) await pause(1);
      const Zweiter = await lauf('');
      pruefe(Erster.S !== Zweiter.S, `zweimal Startwert ${Erster.S}`);
      const Wieder = await lauf(`?seed=${Erster.S}`);
      gleicheBilder(Wieder.Bilder[0], Erster.Bilder[0], 'Gitter');
      gleicheBilder(Wieder.Bilder[1], Erster.Bilder[1], 'Plot');
    });
  } finally {
    await Browser.close();
  }
}

// ---------------------------------------------------------------------------
// Gruppe messung: ?messen=1000 neben BM_Schritt und BM_Tick, die Grenze von ?messen, Heap über 100.000 Generationen

function nativeMessung() {
  const Ausgabe = execFileSync(Bench, ['--benchmark_filter=^BM_(Schritt|Tick)$', '--benchmark_repetitions=5',
    '--benchmark_report_aggregates_only=true', '--benchmark_format=json'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const Ergebnis = {};
  const Faktor = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 };
  for (const B of JSON.parse(Ausgabe).benchmarks)
    if (B.aggregate_name === 'median') Ergebnis[B.run_name] = B.real_time * Faktor[B.time_unit];
  return Ergebnis;
}

async function messung() {
  // Nur über http mit COOP/COEP ist die Seite ursprungsisoliert und ihre Uhr
  // auf 5 µs genau; von file:// rundet Chromium auf 100 µs. Der Server hört
  // nur auf 127.0.0.1 und liefert nur diese eine Datei.
  const Inhalt = fs.readFileSync(Seite);
  const Server = http.createServer((Anfrage, Antwort) => {
    Antwort.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp' });
    Antwort.end(Inhalt);
  });
  await new Promise((Fertig) => Server.listen(0, '127.0.0.1', Fertig));
  const Basis = `http://127.0.0.1:${Server.address().port}/kontorspiel.html`;
  const Browser = await starteBrowser();
  try {
    let Seite1000 = null;
    await fall('?messen=1000: Mediane von Schritt und Tick neben BM_Schritt und BM_Tick', async () => {
      const Tab = await oeffne(Browser, '?seed=4711&messen=1000', Basis);
      await warteAuf(Tab, 'window.kontorMessung !== undefined', 120000);
      Seite1000 = await Tab.evaluate(() => window.kontorMessung);
      gleich(Seite1000.Isoliert, true, 'Seite ursprungsisoliert (feine Uhr)');
      gleich(await generation(Tab), '500', 'Zähler nach der Messung');
      const Nativ = nativeMessung();
      const Zeile = (Name, Wert, Bezug, Ziel) =>
        `          ${Name.padEnd(24)} ${Wert.toFixed(1).padStart(8)} µs   ${Bezug.padEnd(11)} ${Nativ[Bezug].toFixed(1).padStart(8)} µs` +
        `   ${(Wert / Nativ[Bezug]).toFixed(2)} × (Ziel ≤ ${Ziel} ×)`;
      console.log(Zeile('Seite: Schritt', Seite1000.SchrittMedianUs, 'BM_Schritt', 5));
      console.log(Zeile('Seite: Tick', Seite1000.TickMedianUs, 'BM_Tick', 2));
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });
    await fall('?messen über 10000: Hinweis, keine Messung, die Seite läuft', async () => {
      for (const Wert of ['10001', '1000000']) {
        const Tab = await oeffne(Browser, `?seed=1&messen=${Wert}`, Basis);
        const Hinweis = await Tab.$eval('#hinweis', (E) => (E.hidden ? '' : E.textContent));
        gleich(Hinweis, `?messen: „${Wert}“ ist zu groß; erlaubt ist 0 bis 10000.`, `Hinweis zu ${Wert}`);
        await Tab.click('#bEinzelschritt');
        gleich(await generation(Tab), '1', `Zähler nach einem Schritt, ?messen=${Wert}`);
        gleich(await Tab.evaluate(() => window.kontorMessung === undefined), true, `keine Messung mit ?messen=${Wert}`);
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      }
    });
    // Bei 1280 × 800 beginnt die Seite im Heap des Anfangs. Im Lauf wächst nur der
    // Verlauf des Diagramms, um jede Generation; wüchse sonst etwas, fehlte etwas,
    // das nicht wieder freigegeben wird.
    await fall('der Heap beginnt bei 16 MiB, und über 100.000 Generationen wächst nur der Verlauf', async () => {
      const Tab = await oeffne(Browser, '?seed=99', Basis);
      const stand = () => Tab.evaluate(() => ({
        Speicher: wasmMemory.buffer.byteLength, Belegt: Module._kontor_belegt() >>> 0, Ende: Module._kontor_heapende() >>> 0,
        Verlauf: Module._kontor_verlaufsbytes() >>> 0, Generation: Number(document.getElementById('gAnzeige').value),
      }));
      // Einmal laufen lassen, damit alles einmal angelegt ist; dann der Vergleich
      await Tab.evaluate(() => { for (let i = 0; i < 1000; ++i) document.getElementById('bEinzelschritt').click(); });
      await laufeBis(Tab, 1010);
      await Tab.click('#bStop');
      const Vorher = await stand();
      for (let Block = 0; Block < 10; ++Block)
        await Tab.evaluate(() => { for (let i = 0; i < 10000; ++i) document.getElementById('bEinzelschritt').click(); });
      const Nachher = await stand();
      console.log(`          Speicher ${Vorher.Speicher} Bytes; belegt ${Vorher.Belegt} → ${Nachher.Belegt} Bytes, ` +
        `Heapende ${Vorher.Ende} → ${Nachher.Ende}, Verlauf ${Vorher.Verlauf} → ${Nachher.Verlauf} Bytes, ` +
        `Generation ${Vorher.Generation} → ${Nachher.Generation}`);
      gleich(Nachher.Generation - Vorher.Generation, 100000, 'Generationen');
      gleich(Vorher.Speicher, 16 * 1024 * 1024, 'Speicher nach 1.010 Generationen');
      pruefe(Nachher.Verlauf > Vorher.Verlauf, 'der Verlauf behält die Generationen');
      gleich(Nachher.Belegt - Nachher.Verlauf, Vorher.Belegt - Vorher.Verlauf, 'belegte Bytes ohne den Verlauf');
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });
  } finally {
    await Browser.close();
    Server.close();
  }
}

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Gruppe groessen: die Seite auf Tablet, Telefon und Schirmen hoher Dichte

// Das Gitterbild in jeder Teilung: nur die fünf Farben des Gitters, und jedes
// Quadrat gleich breit (in der ersten Zeile wechseln Rand und Lücke im festen
// Takt). Gibt die Teilung in Pixeln.
function pruefeGitterbild(Bild) {
  const Farben = [...farbzaehlung(Bild).keys()].sort().join(' ');
  gleich(Farben, ['240,240,240', Schwarz, Gruen, Rot, '255,255,0'].sort().join(' '), 'Farben des Gitters');
  const Takt = (Bild.Breite + Math.max(1, Math.floor(Math.round((Bild.Breite + 1) / 50) / 11))) / 50;
  pruefe(Number.isInteger(Takt), `Teilung ${Takt} ist keine ganze Zahl von Pixeln`);
  for (let q = 0; q < 50; ++q) gleich(pixel(Bild, q * Takt, 1), Schwarz, `linker Rand von Quadrat ${q}`);
  return Takt;
}

// Die Farbe in der Mitte jedes Quadrats, Zeile für Zeile: die Belegung, in jeder Teilung gleich
function belegung(Bild, Takt) {
  const M = [];
  const Mitte = Math.floor((Takt - 1) / 2);
  for (let Zeile = 0; Zeile < 50; ++Zeile)
    for (let Spalte = 0; Spalte < 50; ++Spalte) M.push(pixel(Bild, Spalte * Takt + Mitte, Zeile * Takt + Mitte));
  return M;
}

const Groessen = [
  { Breite: 1024, Hoehe: 768, Daneben: true },
  { Breite: 768, Hoehe: 1024, Daneben: false },
  { Breite: 390, Hoehe: 844, Daneben: false, Finger: true },
  { Breite: 1280, Hoehe: 800, Daneben: true },
];

async function groessen() {
  const Browser = await starteBrowser();
  try {
    for (const G of Groessen)
      for (const Dichte of [1, 1.5, 2])
        await fall(`${G.Breite} × ${G.Hoehe} bei Dichte ${Dichte}: alles zu sehen, nichts rollt seitlich, Gitter scharf`, async () => {
          const Tab = await oeffne(Browser, '?seed=11', SeitenUrl, { width: G.Breite, height: G.Hoehe,
            deviceScaleFactor: Dichte, isMobile: !!G.Finger, hasTouch: !!G.Finger });
          const M = await Tab.evaluate(() => {
            const Lage = (Id) => document.getElementById(Id).getBoundingClientRect().toJSON();
            const L = document.getElementById('gitter');
            return {
              Rollen: document.documentElement.scrollWidth - document.documentElement.clientWidth,
              Gitter: Lage('gitter'), Anzeige: Lage('anzeige'), Breite: L.width, Hoehe: L.height,
              // Die Knöpfe, die zu sehen sind: der der verborgenen Hilfe erst, wenn sie offen ist
              Kleinster: Math.min(...[...document.querySelectorAll('button')].filter((K) => !K.closest('[hidden]'))
                .map((K) => K.getBoundingClientRect().height)),
            };
          });
          pruefe(M.Rollen <= 0, `${M.Rollen} Pixel seitlich zu rollen`);
          pruefe(M.Gitter.left >= 0 && M.Gitter.right <= G.Breite, `Gitter von ${M.Gitter.left} bis ${M.Gitter.right}`);
          if (G.Daneben) {
            pruefe(M.Gitter.bottom <= G.Hoehe && M.Anzeige.bottom <= G.Hoehe && M.Anzeige.right <= G.Breite,
              `nicht ganz im ersten Bild: Gitter bis ${M.Gitter.bottom}, Plot bis ${M.Anzeige.right} × ${M.Anzeige.bottom}`);
            pruefe(M.Anzeige.left >= M.Gitter.right, 'das Diagramm steht neben dem Gitter');
          } else {
            pruefe(M.Anzeige.top >= M.Gitter.bottom, 'das Diagramm steht unter dem Gitter');
            pruefe(M.Anzeige.right <= G.Breite, `Plot bis ${M.Anzeige.right}`);
          }
          // Scharf: die Leinwand liegt Pixel für Pixel auf dem Gerät, und sie zeigt nur die fünf Farben des Gitters.
          gleich(Math.round(M.Gitter.width * Dichte), M.Breite, 'Leinwand in Gerätepixeln');
          pruefeGitterbild(await leinwand(Tab, 'gitter'));
          await pruefeScharf(Tab, Dichte);
          if (G.Breite === 1280 && Dichte === 1) gleich(M.Breite, 549, 'die Größe des Programms');
          // Die Legende in den Pixeln des Geräts, ihr Text dort gesetzt statt vergrößert
          if (G.Breite >= 768) {
            const [Pixel, Css] = await Tab.$eval('#legende', (E) => [E.width, E.getBoundingClientRect().width]);
            gleich(`${Pixel} ${Css}`, `${Math.round(433 * Dichte)} 433`, 'Legende: Pixel der Leinwand, Breite auf der Seite');
          }
          if (G.Finger) pruefe(M.Kleinster >= 44, `ein Knopf ist nur ${M.Kleinster} Pixel hoch`);
          ohneAnfragenUndFehler(Tab);
          await Tab.close();
        });

    // Vorführen mit V: die Schrift wächst mit dem Bild, neben dem Gitter die Zählung groß in Farbe, der Plot füllt den Rest
    for (const [Breite, Hoehe, Dichte] of [[1920, 1080, 1], [1920, 1080, 2], [1024, 768, 1]])
      await fall(`V bei ${Breite} × ${Hoehe}, Dichte ${Dichte}: Schrift, Zählung, Legende und Plot groß, und zurück`, async () => {
        const Tab = await oeffne(Browser, '?seed=11', SeitenUrl, { width: Breite, height: Hoehe, deviceScaleFactor: Dichte });
        // Die Höhe des Textes der Legende (Spalten 5 bis 28 vor dem Maßstab) in Pixeln der Seite
        const Tinte = async (Massstab) => {
          const L = await leinwand(Tab, 'legende');
          let Oben = L.Hoehe, Unten = -1;
          for (let y = 0; y < L.Hoehe; ++y)
            for (let x = Math.round(5 * Massstab * Dichte); x < Math.round(28 * Massstab * Dichte); ++x)
              if (pixel(L, x, y).split(',').every((k) => Number(k) < 128)) Oben = Math.min(Oben, y), Unten = Math.max(Unten, y);
          return (Unten - Oben + 1) / Dichte;
        };
        const TinteVorher = await Tinte(1);
        await Tab.keyboard.press('v');
        await vorgefuehrt(Tab);
        const M = await Tab.evaluate(() => {
          const Lage = (Id) => document.getElementById(Id).getBoundingClientRect().toJSON();
          const Px = (E) => parseFloat(getComputedStyle(E).fontSize);
          const G = document.getElementById('grosszaehlung');
          return {
            Hoehe: window.innerHeight * window.devicePixelRatio,
            Massstab: parseFloat(document.body.style.getPropertyValue('--f')),
            Knoepfe: [...document.querySelectorAll('button')].map(Px), Zaehlung: Px(document.getElementById('zaehlung')),
            ZaehlungHoch: Lage('zaehlung').height, Gitter: Lage('gitter'), Anzeige: Lage('anzeige'), Gross: G.hidden ? null : Lage('grosszaehlung'),
            Zahlen: [...G.querySelectorAll('.zahl')].map((E) => [E.textContent, Px(E)]),
            Farben: [...G.querySelectorAll('.farbe')].map((E) => getComputedStyle(E).backgroundColor),
            Plot: [document.getElementById('anzeige').width, document.getElementById('anzeige').height],
            Rollen: document.documentElement.scrollWidth - document.documentElement.clientWidth,
          };
        });
        console.log(`          ${M.Hoehe} Pixel hoch: Schrift × ${M.Massstab.toFixed(2)}, Knöpfe ${Math.min(...M.Knoepfe)} px, ` +
          `Zählung ${M.Zaehlung} px, Plot ${M.Plot.join(' × ')}, Gitter ${M.Gitter.width} px`);
        if (process.env.KONTOR_BILDER)
          await Tab.screenshot({ path: path.join(process.env.KONTOR_BILDER, `vorfuehren-${Breite}x${Hoehe}-${Dichte}.png`) });
        pruefe(M.Rollen <= 0, `${M.Rollen} Pixel seitlich zu rollen`);
        pruefe(M.Gitter.left >= 0 && M.Gitter.bottom <= Hoehe, `Gitter bis ${M.Gitter.right} × ${M.Gitter.bottom}`);
        const Zaehlung = (await text(Tab, '#zaehlung')).match(/\d+/g);
        // Auf einem Schirm von 1080 Pixeln Höhe, in Pixeln des Geräts gemessen
        if (M.Hoehe >= 1080) {
          pruefe(Math.min(...M.Knoepfe) * Dichte >= 20, `Knöpfe in ${Math.min(...M.Knoepfe)} px`);
          pruefe(M.Zaehlung * Dichte >= 40 && M.ZaehlungHoch * Dichte >= 40, `Zählung in ${M.Zaehlung} px, ${M.ZaehlungHoch} hoch`);
          const T = await Tinte(M.Massstab);
          pruefe(T * Dichte * 11 >= TinteVorher * 16, `Text der Legende ${T} statt ${TinteVorher} Pixel hoch`);
        }
        // Die große Zählung rechts neben dem Gitter, im Bild, mit den Zahlen der Zählung und den Farben des Gitters
        pruefe(M.Gross && M.Gross.left >= M.Gitter.right && M.Gross.right <= Breite && M.Gross.right <= M.Anzeige.left,
          `große Zählung bei ${JSON.stringify(M.Gross)}, Plot bei ${JSON.stringify(M.Anzeige)}`);
        gleich(M.Zahlen.map((Z) => Z[0]).join(' '), Zaehlung.join(' '), 'Zahlen der großen Zählung');
        pruefe(M.Zahlen.every((Z) => Z[1] >= 34), 'Zahlen groß');
        gleich(M.Farben.join(' '), 'rgb(0, 128, 0) rgb(255, 0, 0) rgb(255, 255, 0)', 'Farben der großen Zählung');
        // Der Plot füllt den Platz neben dem Gitter, ganz im Bild
        pruefe(M.Plot[0] * M.Plot[1] > 636 * 342 && M.Plot[1] > 342, `Plot ${M.Plot.join(' × ')}`);
        pruefe(M.Anzeige.right <= Breite && M.Anzeige.bottom <= Hoehe, `Plot bis ${M.Anzeige.right} × ${M.Anzeige.bottom}`);
        const Plot = await leinwand(Tab, 'anzeige');
        gleich(pixel(Plot, 10, Plot.Hoehe - 20), Schwarz, 'die y-Achse im großen Plot');
        // Ein Schritt und die Kontrastfarben: die große Zählung geht mit, die Namen für Bildschirmleser auch
        await Tab.keyboard.press('PageDown');
        await Tab.click('#Kontrast');
        const Danach = await Tab.evaluate(() => ({
          Zahlen: [...document.querySelectorAll('#grosszaehlung .zahl')].map((E) => E.textContent).join(' '),
          Farben: [...document.querySelectorAll('#grosszaehlung .farbe')].map((E) => getComputedStyle(E).backgroundColor).join(' '),
          Legende: document.getElementById('legende').getAttribute('aria-label'),
          Gitter: document.getElementById('gitterfarben').textContent,
        }));
        gleich(Danach.Zahlen, (await text(Tab, '#zaehlung')).match(/\d+/g).join(' '), 'Zahlen nach einem Schritt');
        gleich(Danach.Farben, 'rgb(86, 180, 233) rgb(170, 60, 0) rgb(245, 236, 110)', 'Farben in Kontrastfarben');
        gleich(Danach.Legende, 'Legende: naiv blau, böse dunkelbraun, gewitzt ocker, Gesamtgewinn schwarz', 'Legende für Bildschirmleser');
        pruefe(Danach.Gitter.startsWith('himmelblau naiv, rostrot böse, hellgelb gewitzt'), `Gitter für Bildschirmleser: ${Danach.Gitter}`);
        await Tab.click('#Kontrast');
        await Tab.keyboard.press('v');
        await warteAuf(Tab, 'document.fullscreenElement === null && !document.body.classList.contains("vorfuehrung")');
        const Zurueck = await Tab.evaluate(() => [document.getElementById('anzeige').width, document.getElementById('anzeige').height,
          document.getElementById('grosszaehlung').hidden, parseFloat(getComputedStyle(document.getElementById('bStart')).fontSize)]);
        gleich(Zurueck.join(' '), '636 342 true 13', 'zurück: Plot, große Zählung und Schrift wie vorher');
        gleich(await Tinte(1), TinteVorher, 'zurück: die Legende wie vorher');
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });
  } finally {
    await Browser.close();
  }
}

// ---------------------------------------------------------------------------
// Gruppe speicher: große Gitter, die den Heap wachsen lassen, lange Werte und
// ein Abbruch der Laufzeit

// Beim Laden: Fenster, deren Gitter bei hoher Dichte mehr als die 16 MiB des Anfangs braucht
const GrosseFenster = [[1400, 1000, 2.5], [1400, 1000, 3], [1400, 1000, 4], [2560, 1440, 3], [412, 915, 3.5]];
// Mit V ins Vollbild: der Beamer im Klassenraum
const Vollbilder = [[2560, 1440, 1], [3840, 2160, 1], [3840, 2160, 2], [1920, 1080, 1.5], [1920, 1080, 2]];

// Ein Zufall mit Startwert für die Folge der Ereignisse (mulberry32), damit ein Fehlschlag sich wiederholen lässt
function zufall(Startwert) {
  let a = Startwert >>> 0;
  return () => {
    a = (a + 0x6D2B79F5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const heapgroesse = (Tab) => Tab.evaluate(() => wasmMemory.buffer.byteLength);

async function speicher() {
  const Browser = await starteBrowser();
  const Schritte = 3;
  // Das Bild einer Seite nach den Schritten: Belegung des Gitters und der Plot
  const stand = async (Tab) => {
    for (let i = 0; i < Schritte; ++i) await Tab.click('#bEinzelschritt');
    const Gitter = await leinwand(Tab, 'gitter');
    return { Teilung: pruefeGitterbild(Gitter), Belegung: belegung(Gitter, pruefeGitterbild(Gitter)),
      Plot: await leinwand(Tab, 'anzeige') };
  };
  // Wie das Programm bei 1280 × 800 und Dichte 1, mit dem Heap des Anfangs
  const Bezug = await (async () => {
    const Tab = await oeffne(Browser, '?seed=11');
    const S = await stand(Tab);
    gleich(S.Teilung, 11, 'Teilung des Bezugs');
    await Tab.close();
    return S;
  })();
  // Nach dem Wachsen zeigt die Seite dasselbe wie der Bezug: ihre Ansichten auf die Pixel sind erneuert.
  const wieDerBezug = (S, Was, mitPlot = true) => {
    const q = S.Belegung.findIndex((F, i) => F !== Bezug.Belegung[i]);
    pruefe(q < 0, `${Was}: Quadrat (${q % 50}, ${Math.floor(q / 50)}) ${S.Belegung[q]} statt ${Bezug.Belegung[q]}`);
    if (mitPlot) gleicheBilder(S.Plot, Bezug.Plot, `${Was}: Plot`);
  };
  try {
    for (const [Breite, Hoehe, Dichte] of GrosseFenster)
      await fall(`${Breite} × ${Hoehe} bei Dichte ${Dichte}: lädt, der Heap wächst, Gitter und Plot wie bei 1280 × 800`, async () => {
        const Tab = await oeffne(Browser, '?seed=11', SeitenUrl, { width: Breite, height: Hoehe, deviceScaleFactor: Dichte });
        const S = await stand(Tab);
        console.log(`          Teilung ${S.Teilung}, Heap ${await heapgroesse(Tab)} Bytes`);
        pruefe(S.Teilung > 11, `Teilung ${S.Teilung}`);
        wieDerBezug(S, 'nach dem Laden');
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });

    for (const [Breite, Hoehe, Dichte] of Vollbilder)
      await fall(`V bei ${Breite} × ${Hoehe}, Dichte ${Dichte}: das Gitter so groß, wie es passt, Bilder wie bei 1280 × 800`, async () => {
        const Tab = await oeffne(Browser, '?seed=11', SeitenUrl, { width: Breite, height: Hoehe, deviceScaleFactor: Dichte });
        const Vorher = await heapgroesse(Tab);
        const Fenstergitter = await Tab.$eval('#gitter', (E) => E.width);
        await Tab.keyboard.press('v');
        await vorgefuehrt(Tab);
        // Der Platz, den passeAn dem Gitter gab, in Pixeln des Geräts: ohne Knopfleiste, Zählung und
        // Startwert, neben der großen Zählung und dem Diagramm, das nun größer ist
        const Platz = Math.min(...(await Tab.evaluate(() => window.kontorGitterplatz)));
        pruefe(Platz >= Math.min(Breite * 0.4, Hoehe * 0.7) * Dichte, `Platz ${Platz}`);
        const Soll = Math.min(64, Math.floor((Platz + 1) / 50));
        const S = await stand(Tab);
        const Nachher = await heapgroesse(Tab);
        console.log(`          Teilung ${S.Teilung}, Heap ${Vorher} → ${Nachher} Bytes`);
        gleich(S.Teilung, Soll, 'Teilung im Vollbild');
        // Der Plot ist im Vollbild größer und beginnt darin neu: dieselbe Belegung, neue Kurven
        wieDerBezug(S, 'im Vollbild', false);
        pruefe(S.Plot.Breite > 636 && S.Plot.Hoehe > 342 && kurvenPixel(S.Plot) > 0, `Plot ${S.Plot.Breite} × ${S.Plot.Hoehe}`);
        await Tab.keyboard.press('v');
        await warteAuf(Tab, `document.fullscreenElement === null && document.getElementById('gitter').width === ${Fenstergitter}`);
        pruefeGitterbild(await leinwand(Tab, 'gitter'));
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });

    // Die größte Welt, die die Seite zeigt: 301.401 Partner, im Vollbild in Teilung 5 ein Bild von 2744 × 2744 Pixeln
    await fall('?groesse=549x549 im Fenster und im Vollbild eines 4K-Beamers: rechnet, der Heap reicht', async () => {
      const Tab = await oeffne(Browser, '?seed=11&groesse=549x549', SeitenUrl, { width: 3840, height: 2160, deviceScaleFactor: 2 });
      const schritte = async () => {
        const Vorher = Number(await generation(Tab));
        await Tab.evaluate(() => { for (let i = 0; i < 3; ++i) document.getElementById('bEinzelschritt').click(); });
        gleich(Number(await generation(Tab)), Vorher + 3, 'Zähler');
        gleich(await partnerInDerZaehlung(Tab), 549 * 549, 'Partner in der Zählung');
        const L = await gitterlage(Tab);
        return teilungDesBildes(L.Breite, L.Hoehe, 549, 549);
      };
      const ImFenster = await schritte();
      const Heap = await heapgroesse(Tab);
      await Tab.keyboard.press('v');
      await warteAuf(Tab, 'document.fullscreenElement !== null');
      await warteAuf(Tab, `document.getElementById('gitter').width > ${549 * ImFenster}`);
      const ImVollbild = await schritte();
      const Nachher = await heapgroesse(Tab);
      console.log(`          Teilung ${ImFenster} → ${ImVollbild}, Heap ${Heap} → ${Nachher} Bytes`);
      pruefe(Nachher <= 512 * 1024 * 1024, `Heap ${Nachher} Bytes`);
      gleich(await Tab.$eval('#hinweis', (E) => E.hidden), true, 'kein Abbruch');
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });

    // Ein langer Wert kommt nicht in den Heap: das Feld nimmt ihn nur gekürzt an, die Adresse gar nicht.
    // Die Grenze ist das längste Startbild, das die Seite selbst in einen Link schreibt.
    const Lang = '1'.repeat(2000000);
    const Grenze = 549 * 549;
    await fall('2.000.000 Zeichen in das Feld „Irrtum“ eingefügt: gekürzt, abgelehnt, die Seite läuft', async () => {
      const Tab = await oeffne(Browser, '?seed=11');
      await Tab.click('#versuch summary');
      await Tab.focus('#irrtum');
      await Tab.keyboard.sendCharacter(Lang);
      const Laenge = await Tab.$eval('#irrtum', (E) => E.value.length);
      gleich(Laenge, Grenze, 'Zeichen im Feld');
      await Tab.keyboard.press('Tab');
      const Hinweis = await text(Tab, '#versuchHinweis');
      pruefe(Hinweis.startsWith('Irrtum: „') && Hinweis.endsWith('. Es gilt weiter der vorige Wert.'), `Hinweis „${Hinweis}“`);
      gleich(await Tab.$eval('#irrtum', (E) => E.value), '0', 'Irrtum im Feld');
      gleich(await Tab.$eval('#hinweis', (E) => E.hidden), true, 'kein Abbruch');
      wieDerBezug(await stand(Tab), 'danach');
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });
    for (const [Anhang, Soll] of [[`?irrtum=${Lang}`, `?irrtum: der Wert ist länger als ${Grenze} Bytes. Es gilt die Vorgabe.`],
      [`?seed=${Lang}`, `?seed: der Wert ist länger als ${Grenze} Bytes. Stattdessen bestimmt die Uhr den Startwert.`]])
      await fall(`${Anhang.slice(0, 10)}… mit 2.000.000 Zeichen: abgelehnt, die Seite läuft`, async () => {
        const Tab = await oeffne(Browser, Anhang);
        gleich(await Tab.$eval('#hinweis', (E) => (E.hidden ? '' : E.textContent)), Soll, 'Hinweis');
        await Tab.click('#bEinzelschritt');
        gleich(await generation(Tab), '1', 'Zähler nach einem Schritt');
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });

    await fall('300 zufällige Ereignisse mit Größen, Dichten, Vollbild und Schritten: kein Abbruch, das Gitter stimmt', async () => {
      const Tab = await oeffne(Browser, '?seed=11');
      const z = zufall(20270102);
      const eins = (Liste) => Liste[Math.floor(z() * Liste.length)];
      const Folge = [];
      for (let i = 0; i < 300; ++i) {
        const r = z();
        if (r < 0.5) {
          const A = { width: 320 + Math.floor(z() * 3521), height: 400 + Math.floor(z() * 1761),
            deviceScaleFactor: eins([1, 1.25, 1.5, 2, 2.5, 3, 3.5, 4]) };
          Folge.push(`${A.width}×${A.height}@${A.deviceScaleFactor}`);
          await Tab.setViewport(A);
        } else if (r < 0.65) {
          Folge.push('V');
          await Tab.keyboard.press('v');
        } else if (r < 0.9) {
          Folge.push('E');
          await Tab.click('#bEinzelschritt');
        } else {
          Folge.push('D');
          await Tab.click('#bDiagramm');
        }
        const Hinweis = await Tab.$eval('#hinweis', (E) => (E.hidden ? '' : E.textContent));
        pruefe(Hinweis === '' && Tab.Protokoll.Konsole.length === 0,
          `nach Ereignis ${i} (${Folge.slice(-5).join(' ')}): „${Hinweis}“ ${Tab.Protokoll.Konsole.join(' | ')}`);
      }
      console.log(`          Heap am Ende ${await heapgroesse(Tab)} Bytes`);
      if (await Tab.evaluate(() => document.fullscreenElement !== null)) await Tab.keyboard.press('v');
      await Tab.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
      pruefeGitterbild(await leinwand(Tab, 'gitter'));
      const Stand = Number(await generation(Tab));
      await Tab.click('#bEinzelschritt');
      gleich(Number(await generation(Tab)), Stand + 1, 'Zähler nach einem weiteren Schritt');
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });

    await fall('ein Abbruch der Laufzeit im Lauf: deutscher Hinweis, kein Tick mehr, kein Aufruf in den Kern', async () => {
      const Tab = await oeffne(Browser, '?seed=11');
      await laufeBis(Tab, 3);
      // Zählt jeden Aufruf in den Kern, der danach noch käme
      await Tab.evaluate(() => {
        window.kontorAufrufe = 0;
        for (const Name of ['_kontor_Timer1Timer', '_kontor_passeAn', '_kontor_dichte', '_kontor_quadrattextBei']) {
          const Echt = Module[Name];
          Module[Name] = function () { ++window.kontorAufrufe; return Echt.apply(null, arguments); };
        }
        setTimeout(() => abort('OOM'), 0);
      });
      await warteAuf(Tab, '!document.getElementById("hinweis").hidden');
      const Stand = await generation(Tab);
      await Tab.evaluate(() => { window.kontorAufrufe = 0; });
      // Der Takt der Seite (10 ms) käme vor fünf eigenen Takten derselben Länge wenigstens einmal dran.
      await Tab.setViewport({ width: 1000, height: 700 });
      // Die Maus über dem Gitter fragt den Kern nicht mehr nach dem Tooltip eines Quadrats.
      for (const [Spalte, Zeile] of [[3, 3], [4, 3]]) {
        const P = await quadratmitte(Tab, Spalte, Zeile);
        await Tab.mouse.move(P.x, P.y);
      }
      await Tab.evaluate(() => new Promise((Fertig) => {
        let n = 0;
        const I = setInterval(() => { if (++n === 5) { clearInterval(I); Fertig(); } }, 10);
      }));
      gleich(await generation(Tab), Stand, 'Zähler nach dem Abbruch');
      gleich(await Tab.evaluate(() => window.kontorAufrufe), 0, 'Aufrufe in den Kern nach dem Abbruch');
      const Hinweis = await text(Tab, '#hinweis');
      gleich(Hinweis, 'Das Kontorspiel ist stehen geblieben: der Speicher des Browsers reicht nicht (OOM). ' +
        'Neu laden (F5) startet es von vorn.', 'Hinweis');
      gleich(await allesGesperrt(Tab), true, 'Knöpfe und Auswahl gesperrt');
      await Tab.close();
    });
  } finally {
    await Browser.close();
  }
}

// Die Mitte des Quadrats Spalte, Zeile in Pixeln der Seite, wie die Leinwand
// gerade liegt (auch verkleinert)
async function quadratmitte(Tab, Spalte, Zeile, S = 50, Z = 50) {
  const L = await gitterlage(Tab);
  const T = teilungDesBildes(L.Breite, L.Hoehe, S, Z);
  const Massstab = L.Css / L.Breite;
  return { x: L.Links + (Spalte * T + (T - 1) / 2) * Massstab, y: L.Oben + (Zeile * T + (T - 1) / 2) * Massstab,
    Pixel: [Spalte * T + Math.floor((T - 1) / 2), Zeile * T + Math.floor((T - 1) / 2)] };
}

// Wie groß jedes Bedienelement ist, das zu sehen ist: "id Breite×Höhe" der zu
// kleinen. Ein Kästchen in seiner Beschriftung trifft der Finger über diese.
const zuKleine = (Tab) => Tab.evaluate(() => [...document.querySelectorAll('button, select, input, summary')]
  .filter((E) => E.offsetParent !== null)
  .map((E) => {
    const R = (E.type === 'checkbox' && E.closest('label') ? E.closest('label') : E).getBoundingClientRect();
    return { Id: E.id || E.tagName, B: R.width, H: R.height };
  })
  .filter((M) => M.B < 44 || M.H < 44).map((M) => `${M.Id} ${M.B}×${M.H}`));

async function finger() {
  const Browser = await starteBrowser();
  const Telefon = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  try {
    await fall('mit dem Finger über 31 Quadrate gezogen: alle gemalt, kein Abbruch, kein Blättern zurück', async () => {
      const Tab = await oeffne(Browser, '?seed=1', SeitenUrl, Telefon);
      // Eine Seite davor in der Geschichte: ein Wischen zur Seite darf nicht dorthin zurück.
      await Tab.goto(SeitenUrl + '?seed=5', { waitUntil: 'load' });
      await Tab.waitForFunction('window.kontorBereit === true', { timeout: 10000 });
      await Tab.evaluate(() => {
        window.kontorAbbrueche = 0;
        document.getElementById('gitter').addEventListener('pointercancel', () => { ++window.kontorAbbrueche; });
      });
      const Anfang = await quadratmitte(Tab, 3, 20);
      await Tab.touchscreen.touchStart(Anfang.x, Anfang.y);
      // In großen Sprüngen, wie ein schneller Finger: jeder über mehrere Quadrate
      for (let Spalte = 3; Spalte <= 33; Spalte += 5) {
        const P = await quadratmitte(Tab, Math.min(Spalte + 5, 33), 20);
        await Tab.touchscreen.touchMove(P.x, P.y);
      }
      await Tab.touchscreen.touchEnd();
      gleich(await Tab.evaluate(() => window.kontorAbbrueche), 0, 'pointercancel');
      gleich(new URL(Tab.url()).search, '?seed=5', 'die Seite nach dem Wischen');
      const Bild = await leinwand(Tab, 'gitter');
      const Erste = pixel(Bild, ...Anfang.Pixel);
      const Ungemalt = [];
      for (let Spalte = 3; Spalte <= 33; ++Spalte) {
        const P = await quadratmitte(Tab, Spalte, 20);
        if (pixel(Bild, ...P.Pixel) !== Erste) Ungemalt.push(Spalte);
      }
      gleich(Ungemalt.join(' '), '', 'Spalten, die nicht den Typ des ersten Quadrats bekamen');
      gleich(Tab.Protokoll.Konsole.join(' | '), '', 'Meldungen in der Konsole');
      await Tab.close();
    });

    for (const A of [Telefon, { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true }])
      await fall(`mit dem Finger auf ${A.width} × ${A.height}: jedes Bedienelement, auch im Versuch, mindestens 44 Pixel; die Legende über dem Plot`, async () => {
        const Tab = await oeffne(Browser, '?seed=2', SeitenUrl, A);
        gleich(await Tab.evaluate(() => matchMedia('(pointer: coarse)').matches), true, 'ein grober Zeiger');
        await Tab.tap('#versuch summary');
        gleich(await Tab.$eval('#versuch', (E) => E.open), true, 'Versuch offen');
        gleich((await zuKleine(Tab)).join(', '), '', 'zu kleine Bedienelemente');
        const [Legende, Plot, Auswahl] = await Tab.evaluate(() => ['legende', 'anzeige', 'ComboBox1']
          .map((Id) => document.getElementById(Id).getBoundingClientRect().toJSON()));
        pruefe(Legende.bottom <= Plot.top && Auswahl.bottom <= Plot.top,
          `Legende bis ${Legende.bottom}, Auswahl bis ${Auswahl.bottom}, der Plot ab ${Plot.top}`);
        const Oben = await Tab.evaluate(() => { const L = document.getElementById('legende');
          L.scrollIntoView({ block: 'center' });
          const R = L.getBoundingClientRect();
          return document.elementFromPoint(R.left + R.width / 2, R.top + R.height / 2)?.id; });
        gleich(Oben, 'legende', 'was in der Mitte der Legende zu sehen ist');
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });

    // 200 % Zoom eines Fensters von 1280 Pixeln (640 Pixel der Seite bei doppelter
    // Dichte), eines halb so breiten und eines Telefons (195 Pixel bei sechsfacher)
    for (const [Anhang, Breite, Dichte] of [['?seed=3', 640, 2], ['?seed=3&groesse=120x80', 640, 2], ['?seed=3', 320, 2],
      ['?seed=3', 195, 6]])
      await fall(`${Anhang} bei 200 % Zoom, ${Breite} Pixel breit: nichts rollt seitlich, auch mit offenem Versuch`, async () => {
        const Tab = await oeffne(Browser, Anhang, SeitenUrl, { width: Breite, height: 400, deviceScaleFactor: Dichte });
        const rollt = () => Tab.evaluate(() => {
          const D = document.documentElement;
          const Breiter = [...document.querySelectorAll('body *')].filter((E) => E.getBoundingClientRect().right > D.clientWidth + 0.5)
            .map((E) => E.id || E.tagName).slice(0, 5);
          return { Mehr: D.scrollWidth - D.clientWidth, Breiter };
        });
        let R = await rollt();
        pruefe(R.Mehr <= 0, `${R.Mehr} Pixel seitlich zu rollen (${R.Breiter.join(', ')})`);
        await Tab.click('#versuch summary');
        R = await rollt();
        pruefe(R.Mehr <= 0, `mit offenem Versuch ${R.Mehr} Pixel seitlich zu rollen (${R.Breiter.join(', ')})`);
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });
  } finally {
    await Browser.close();
  }
}

async function merken() {
  const Browser = await starteBrowser();
  try {
    await fall('Quadrate von Hand: der Link gibt das Gitter weiter, ohne dass es jemand als Startbild wählt', async () => {
      const Tab = await oeffne(Browser, '?seed=9');
      const Ohne = await link(Tab);
      pruefe(!/[?&]startbild=/.test(Ohne), `Link mit Startbild vor dem ersten Quadrat: ${Ohne}`);
      const P = await quadratmitte(Tab, 7, 4);
      await Tab.mouse.move(P.x, P.y);
      await Tab.mouse.down();
      for (const Spalte of [8, 9, 10]) { const Q = await quadratmitte(Tab, Spalte, 4); await Tab.mouse.move(Q.x, Q.y); }
      await Tab.mouse.up();
      const Mit = await link(Tab);
      gleich(await Tab.$eval('#startbild', (E) => E.value), 'zufällig nach den Anteilen', 'die Wahl des Startbilds bleibt');
      const Gitter = await leinwand(Tab, 'gitter');
      const Zeichen = startbildImLink(Mit, 50, 50);
      pruefe(!Zeichen.includes('.'), 'jedes Quadrat fest im Link');
      const Neu = await oeffne(Browser, Mit.slice(Mit.indexOf('?')));
      gleicheBilder(await leinwand(Neu, 'gitter'), Gitter, 'das Gitter aus dem Link');
      gleich(await Neu.$eval('#versuch', (E) => E.open), true, 'ein Link mit Aufbau öffnet den Versuch');
      ohneAnfragenUndFehler(Neu);
      await Neu.close();
      // Nach dem Neustart ist das Gitter wieder zufällig: der Link nennt kein Startbild.
      await Tab.bringToFront();
      await Tab.click('#bNeustart');
      pruefe(!/[?&]startbild=/.test(await link(Tab)), `Link nach dem Neustart: ${await link(Tab)}`);
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
      const Schlicht = await oeffne(Browser, '?seed=9');
      gleich(await Schlicht.$eval('#versuch', (E) => E.open), false, 'ohne Aufbau bleibt der Versuch zu');
      await Schlicht.close();
      // Die Tafel zeigt das Startbild, mit dem die Seite begann.
      for (const [Name, Titel] of [['haelften', 'Hälften'], ['boeser-unter-naiven', 'Ein Böser unter Naiven']]) {
        const Mit = await oeffne(Browser, `?seed=9&startbild=${Name}`);
        gleich(await Mit.$eval('#startbild', (E) => E.value), Titel, `Startbild ${Name} in der Tafel`);
        gleich(await Mit.$eval('#versuch', (E) => E.open), true, `mit ?startbild=${Name} offen`);
        await Mit.close();
      }
    });

    await fall('„Kopieren“ gibt den Link in die Zwischenablage, ohne sie über die Auswahl im Feld', async () => {
      for (const MitAblage of [true, false]) {
        const Tab = await Browser.newPage();
        await Tab.evaluateOnNewDocument((MitAblage) => {
          window.kontorAblage = [];
          if (MitAblage)
            Object.defineProperty(navigator, 'clipboard', { configurable: true,
              value: { writeText: (T) => { window.kontorAblage.push(T); return Promise.resolve(); } } });
          else Object.defineProperty(navigator, 'clipboard', { configurable: true, value: undefined });
          document.addEventListener('copy', (E) => {
            const F = E.target;
            if (F && F.value !== undefined) window.kontorAblage.push(F.value.substring(F.selectionStart, F.selectionEnd));
          });
        }, MitAblage);
        await Tab.goto(SeitenUrl + '?seed=4&irrtum=3', { waitUntil: 'load' });
        await Tab.waitForFunction('window.kontorBereit === true', { timeout: 10000 });
        await Tab.click('#kopieren');
        await warteAuf(Tab, 'document.getElementById("versuchHinweis").textContent !== ""');
        const Link = await link(Tab);
        gleich(JSON.stringify(await Tab.evaluate(() => window.kontorAblage)), JSON.stringify([Link]),
          `in der Ablage ${MitAblage ? 'des Browsers' : 'über das Feld'}`);
        gleich(await text(Tab, '#versuchHinweis'), 'Der Link ist kopiert.', 'Hinweis');
        await Tab.close();
      }
    });

    await fall('Kontrastfarben und Tempo überdauern das Neuladen; die Adresse gilt vor ihnen', async () => {
      // Alles in einem Tab, wie jemand die Seite neu lädt: ein anderer Prozess
      // sähe, was eben gemerkt ist, womöglich erst einen Augenblick später.
      const Tab = await oeffne(Browser, '?seed=6', SeitenUrl, null, true);
      const lade = async (Anhang) => {
        await Tab.goto(SeitenUrl + Anhang, { waitUntil: 'load' });
        await Tab.waitForFunction('window.kontorBereit === true', { timeout: 10000 });
      };
      const wert = (Id) => Tab.$eval(Id, (E) => (E.type === 'checkbox' ? E.checked : E.value));
      await Tab.evaluate(() => localStorage.clear());
      await lade('?seed=6');
      gleich(await wert('#Kontrast'), false, 'Farben beim ersten Start');
      gleich(await wert('#tempo'), '100', 'Tempo beim ersten Start');
      gleich(await wert('#Achsen'), false, 'Lehrsicht beim ersten Start');
      await Tab.click('#Kontrast');
      await Tab.click('#Achsen');
      await setzeFeld(Tab, 'tempo', '10');
      await setzeFeld(Tab, 'irrtum', '2000');
      await lade('?seed=6');
      gleich(await wert('#Kontrast'), true, 'Kontrastfarben nach dem Neuladen');
      gleich(await wert('#tempo'), '10', 'Tempo nach dem Neuladen');
      gleich(await wert('#Achsen'), true, 'Lehrsicht nach dem Neuladen');
      gleich(await wert('#irrtum'), '0', 'ein abgewiesener Wert ist nicht gemerkt');
      gleich(await Tab.$eval('#versuch', (E) => E.open), false, 'Gemerktes öffnet den Versuch nicht');
      gleich(await text(Tab, '#hinweis'), '', 'kein Hinweis');
      await lade('?seed=6&farben=standard&tempo=50&achsen=0');
      gleich(await wert('#Kontrast'), false, 'Farben aus der Adresse');
      gleich(await wert('#Achsen'), false, 'Lehrsicht aus der Adresse');
      gleich(await wert('#tempo'), '50', 'Tempo aus der Adresse');
      await lade('?seed=6');
      gleich(await wert('#Kontrast'), true, 'die Adresse ändert nicht, was gemerkt ist');
      gleich(await wert('#Achsen'), true, 'die Adresse ändert die gemerkte Lehrsicht nicht');
      // Von Hand verdorben: vergessen, die Seite startet wie zuerst.
      await Tab.evaluate(() => { localStorage.setItem('kontorspiel.tempo', '7'); localStorage.setItem('kontorspiel.farben', 'bunt'); });
      await lade('?seed=6');
      gleich(await wert('#Kontrast'), false, 'Farben nach verdorbenem Wert');
      gleich(await wert('#tempo'), '100', 'Tempo nach verdorbenem Wert');
      gleich(await text(Tab, '#hinweis'), '', 'kein Hinweis');
      gleich(await Tab.evaluate(() => [localStorage.getItem('kontorspiel.tempo'), localStorage.getItem('kontorspiel.farben')].join()),
        ',', 'verdorbene Werte vergessen');
      gleich(Tab.Protokoll.Konsole.join(' | '), '', 'Meldungen in der Konsole');
      await Tab.close();
      // Ein anderer Tab, der nichts Gemerktes will, beginnt wie zuerst.
      const Erst = await oeffne(Browser, '?seed=6');
      gleich(await Erst.$eval('#Kontrast', (E) => E.checked), false, 'Farben beim ersten Start');
      await Erst.close();
    });
  } finally {
    await Browser.close();
  }
}

// Was die Seite herunterlädt, statt es abzulegen: je Datei Name und Inhalt
async function faengtDownloads(Tab) {
  await Tab.evaluate(() => {
    window.kontorDateien = [];
    const Bloecke = new Map();
    URL.createObjectURL = (B) => { const A = 'blob:kontor/' + Bloecke.size; Bloecke.set(A, B); return A; };
    URL.revokeObjectURL = () => {};
    HTMLAnchorElement.prototype.click = function () {
      window.kontorDateien.push({ Name: this.download, Daten: Bloecke.get(this.href) });
    };
  });
}
async function download(Tab, Nummer) {
  await warteAuf(Tab, `window.kontorDateien.length > ${Nummer}`);
  return Tab.evaluate(async (n) => {
    const D = window.kontorDateien[n];
    const Bytes = new Uint8Array(await D.Daten.arrayBuffer());
    let S = '';
    for (let i = 0; i < Bytes.length; i += 0x8000) S += String.fromCharCode.apply(null, Bytes.subarray(i, i + 0x8000));
    return { Name: D.Name, Typ: D.Daten.type, Daten: btoa(S) };
  }, Nummer);
}
function pngAus(Basis64) {
  const B = PNG.sync.read(Buffer.from(Basis64, 'base64'));
  return { Breite: B.width, Hoehe: B.height, Daten: B.data };
}

// Lehrsicht, Daten und Bild sichern, Zurück: wie im Programm, gegen kontorlauf
// Die Hilfe: die Anleitung des README steht in der Seite, F1 und „Hilfe“ zeigen
// sie, ohne Netz, auch wenn das Spiel steht.
async function hilfe() {
  const Browser = await starteBrowser();
  const Readme = fs.readFileSync(new URL('../../README.md', import.meta.url), 'utf8');
  // Die Kapitel der Anleitung bis zur nächsten Überschrift der obersten Stufe, wie paket/anleitung.sh sie nimmt
  let Titel = null, Code = false;
  const Kapitel = [];
  for (const Zeile of Readme.split('\n')) {
    if (Zeile.startsWith('```')) Code = !Code;
    if (Code) continue;
    if (Zeile.startsWith('# ')) {
      if (Titel) break;
      if (Zeile.startsWith('# Anleitung:')) Titel = Zeile.slice(2);
    } else if (Titel && Zeile.startsWith('## ')) {
      Kapitel.push(Zeile.slice(3));
    }
  }
  try {
    await fall('„Hilfe“ und F1 zeigen die Anleitung des README in der Seite, „Schließen“ und F1 verbergen sie', async () => {
      const Tab = await oeffne(Browser, '?seed=3');
      const Offen = () => Tab.$eval('#hilfe', (E) => !E.hidden);
      gleich(await Offen(), false, 'beim Laden zu');
      gleich(await text(Tab, '#anleitung h1'), Titel, 'die Überschrift der Anleitung');
      const Ueberschriften = await Tab.$$eval('#anleitung h2', (L) => L.map((E) => E.textContent));
      pruefe(Kapitel.length > 0 && Kapitel.every((K) => Ueberschriften.includes(K.replace(/`/g, ''))),
        `Kapitel ${Kapitel.join(', ')} statt ${Ueberschriften.join(', ')}`);
      pruefe(Ueberschriften.includes('Versuche für den Unterricht'), 'die Versuche für den Unterricht');
      // Die Wörter erklärt die Anleitung wie die Tafel „Versuch“, Zeile für Zeile
      const Woerter = (await text(Tab, '#woerter')).split('\n');
      const Anleitung = await Tab.$$eval('#anleitung li', (L) => L.map((E) => E.textContent));
      pruefe(Woerter.length >= 6 && Woerter.every((W) => Anleitung.includes(W)), `Wörter ${Woerter.join(' | ')}`);
      for (const W of ['Promille', 'Irrtum', 'min-max', 'kooperieren', 'Startwert', 'Schrittweite in Pixeln'])
        pruefe(Woerter.some((Z) => Z.startsWith(W + ': ')), `${W} ohne Erklärung`);
      const Wege = [
        ['„Hilfe“', () => Tab.click('#bHilfe'), true],
        ['„Schließen“', () => Tab.click('#hilfeZu'), false],
        ['F1', () => Tab.keyboard.press('F1'), true],
        ['F1 noch einmal', () => Tab.keyboard.press('F1'), false],
        ['F1 im Lauf', async () => { await Tab.click('#bStart'); await Tab.keyboard.press('F1'); }, true],
        ['„Hilfe“ noch einmal', () => Tab.click('#bHilfe'), false],
      ];
      for (const [Wie, Tu, Soll] of Wege) {
        await Tu();
        gleich(await Offen(), Soll, `nach ${Wie} offen`);
        gleich(await Tab.$eval('#bHilfe', (E) => E.getAttribute('aria-expanded')), String(Soll), `aria-expanded nach ${Wie}`);
        gleich(await Tab.evaluate(() => document.activeElement.id), Soll ? 'hilfe' : 'bHilfe', `Fokus nach ${Wie}`);
        if (Soll) {
          const Oben = await Tab.$eval('#hilfeTitel', (E) => E.getBoundingClientRect().top);
          pruefe(Oben >= 0 && Oben < 100, `die Überschrift der Hilfe steht bei ${Oben}, nicht oben im Bild`);
        }
      }
      await Tab.click('#bStop');
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });

    await fall('die Hilfe geht auch nach „Ende“', async () => {
      const Tab = await oeffne(Browser, '?seed=3');
      await Tab.click('#bEnde');
      gleich(await Tab.$eval('#ende', (E) => E.hidden), false, 'beendet');
      await Tab.keyboard.press('F1');
      gleich(await Tab.$eval('#hilfe', (E) => E.hidden), false, 'F1 nach „Ende“');
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });
  } finally {
    await Browser.close();
  }
}

async function verlauf() {
  const Browser = await starteBrowser();
  try {
    for (const F of [{ Seed: 21, N: 40, Aufbau: '' }, { Seed: 8, N: 25, Aufbau: '&irrtum=20&groesse=30x20' }]) {
      await fall(`Daten und Bild sichern nach ${F.N} Generationen${F.Aufbau ? ' mit ' + F.Aufbau : ''}: wie kontorlauf --csv und --gitter`, async () => {
        const Tab = await oeffne(Browser, `?seed=${F.Seed}&achsen=1${F.Aufbau}`);
        await faengtDownloads(Tab);
        await Tab.evaluate((n) => { for (let i = 0; i < n; ++i) document.getElementById('bEinzelschritt').click(); }, F.N);
        const G = path.join(Arbeitsordner, `verlauf-${F.Seed}.png`);
        const Optionen = F.Aufbau.split('&').filter((T) => T).flatMap((T) => ['--' + T.split('=')[0], T.split('=')[1]]);
        const Csv = execFileSync(Kontorlauf, ['--seed', String(F.Seed), '--generationen', String(F.N), '--csv', '-',
          '--gitter', G, ...Optionen], { stdio: ['ignore', 'pipe', 'inherit'] }).toString('latin1');
        await Tab.click('#bDatenSichern');
        const D = await download(Tab, 0);
        gleich(D.Name, `kontorspiel-${F.Seed}.csv`, 'Name der CSV');
        gleich(Buffer.from(D.Daten, 'base64').toString('latin1'), Csv, 'CSV');
        await Tab.click('#bBildSichern');
        const B = await download(Tab, 1);
        gleich(B.Name, `kontorspiel-${F.Seed}.png`, 'Name des Gitterbilds');
        gleicheBilder(pngAus(B.Daten), liesPng(G), 'Gitterbild');
        const P = await download(Tab, 2);
        gleich(P.Name, `kontorspiel-${F.Seed}-diagramm.png`, 'Name des Diagramms');
        gleicheBilder(pngAus(P.Daten), await leinwand(Tab, 'anzeige'), 'Diagramm');
        ohneAnfragenUndFehler(Tab);
        await Tab.close();
      });
    }

    await fall('Zurück und Bild auf: eine Generation zurück, wieder vor dieselbe; nur im Halt', async () => {
      const Tab = await oeffne(Browser, '?seed=5&irrtum=30');
      await Tab.click('#bEinzelschritt');
      const Eins = await leinwand(Tab, 'gitter');
      const Zaehlung = await text(Tab, '#zaehlung');
      await Tab.click('#bEinzelschritt');
      await Tab.click('#bEinzelschritt');
      await Tab.click('#bZurueck');
      gleich(await generation(Tab), '2', 'Zähler nach „Zurück“');
      await Tab.focus('#bStart');
      await Tab.keyboard.press('PageUp');
      gleich(await generation(Tab), '1', 'Zähler nach Bild auf');
      gleicheBilder(await leinwand(Tab, 'gitter'), Eins, 'Gitter zurück');
      gleich(await text(Tab, '#zaehlung'), Zaehlung, 'Zählung zurück');
      await Tab.click('#bEinzelschritt');
      await Tab.click('#bZurueck');
      gleicheBilder(await leinwand(Tab, 'gitter'), Eins, 'Gitter nach vor und zurück');
      await Tab.evaluate(() => { document.getElementById('bStart').click(); document.getElementById('bZurueck').click(); });
      pruefe(Number(await generation(Tab)) >= 1, 'im Lauf zurückgegangen');
      await Tab.click('#bStop');
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });

    await fall('Achsen und Zahlen: der Verlauf bleibt über Stop und Start, Farbsatz und zurück zeichnen ihn neu', async () => {
      const Tab = await oeffne(Browser, '?seed=13');
      const Ohne = await leinwand(Tab, 'anzeige');
      await Tab.click('#Achsen');
      const Erst = await leinwand(Tab, 'anzeige');
      pruefe(!Erst.Daten.equals(Ohne.Daten), 'die Lehrsicht zeigt nichts anderes');
      await Tab.evaluate(() => { for (let i = 0; i < 30; ++i) document.getElementById('bEinzelschritt').click(); });
      const Dreissig = await leinwand(Tab, 'anzeige');
      await Tab.evaluate(() => { document.getElementById('bStart').click(); document.getElementById('bStop').click(); });
      const Stand = Number(await generation(Tab));
      if (Stand === 30) gleicheBilder(await leinwand(Tab, 'anzeige'), Dreissig, 'Plot nach Start und Stop');
      await Tab.click('#Kontrast');
      const Kontrast = await leinwand(Tab, 'anzeige');
      pruefe(!Kontrast.Daten.equals(Dreissig.Daten) || Stand !== 30, 'Plot nach dem Farbsatz nicht neu');
      await Tab.click('#Kontrast');
      if (Stand === 30) gleicheBilder(await leinwand(Tab, 'anzeige'), Dreissig, 'Plot nach dem Farbsatz und zurück');
      await Tab.click('#Achsen');
      gleicheBilder(await leinwand(Tab, 'anzeige'), Ohne, 'ohne Lehrsicht der leere Plot des Programms');
      const Falsch = await oeffne(Browser, '?achsen=ja');
      pruefe((await text(Falsch, '#hinweis')).includes('?achsen'), 'Hinweis auf den falschen Wert');
      gleich(await Falsch.$eval('#Achsen', (E) => E.checked), false, 'Kästchen aus');
      await Falsch.close();
      ohneAnfragenUndFehler(Tab);
      await Tab.close();
    });
  } finally {
    await Browser.close();
  }
}

const Gruppen = { laden, knoepfe, pixel: pixelGruppe, welten, startwert: startwertGruppe, messung, groessen, speicher, finger, merken, verlauf, hilfe };
if (!Gruppen[Gruppe]) {
  console.error(`Aufruf: node browsertest.mjs ${Object.keys(Gruppen).join('|')} --seite DATEI [--kontorlauf PFAD] [--bench PFAD]`);
  process.exit(2);
}
if (!fs.existsSync(Seite)) {
  console.error(`Die Seite fehlt: ${Seite} (./kontor web baut sie)`);
  process.exit(1);
}
console.log(`Webseite, Gruppe ${Gruppe}: ${Seite}`);
try {
  await Gruppen[Gruppe]();
} catch (Fehler) {
  ++gescheitert;
  console.log(`  FEHLER  ${Gruppe}: ${Fehler && Fehler.stack ? Fehler.stack : Fehler}`);
} finally {
  fs.rmSync(Arbeitsordner, { recursive: true, force: true });
}
console.log(`${bestanden} passed, ${gescheitert} failed`);
process.exit(gescheitert === 0 ? 0 : 1);
