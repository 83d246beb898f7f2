// Nach dem Binden: die CSP der Seite erlaubt statt aller eingebetteten Skripte
// ('unsafe-inline') genau die, die in ihr stehen, über deren SHA-256.
//   node csp.mjs kontorspiel.html
import crypto from 'node:crypto';
import fs from 'node:fs';

const Datei = process.argv[2];
const Seite = fs.readFileSync(Datei, 'utf8');
const Skripte = [...Seite.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((T) => T[1]);
const Platzhalter = "script-src 'unsafe-inline'";
if (Skripte.length === 0 || Seite.split(Platzhalter).length !== 2) {
  console.error(`${Datei}: keine Skripte oder nicht genau eine CSP mit ${Platzhalter}`);
  process.exit(1);
}
const Summen = Skripte.map((S) => `'sha256-${crypto.createHash('sha256').update(S, 'utf8').digest('base64')}'`);
// Erst ganz geschrieben, dann umbenannt: nie eine halbe Seite
fs.writeFileSync(`${Datei}.neu`, Seite.replace(Platzhalter, `script-src ${Summen.join(' ')}`));
fs.renameSync(`${Datei}.neu`, Datei);
