#include "Verdichter.h"

#include "platform/Befehlszeile.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

Verdichtung VerdichtungVon(const std::string& Pfad)
{
  std::string Name = Pfad.substr(Pfad.rfind('/') == std::string::npos ? 0 : Pfad.rfind('/') + 1);
  for (char& c : Name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto endetAuf = [&](const std::string& Ende) {
    return Name.size() > Ende.size() && Name.compare(Name.size() - Ende.size(), Ende.size(), Ende) == 0;
  };
  if (endetAuf(".csv.gz")) return Verdichtung::gzip;
  if (endetAuf(".csv.zst")) return Verdichtung::zstd;
  return Verdichtung::keine;
}

struct Verdichter::Zustand {
  z_stream Gz{};
  ZSTD_CCtx* Zstd = nullptr;
  ~Zustand()
  {
    if (Zstd) ZSTD_freeCCtx(Zstd);
  }
};

Verdichter::Verdichter(Verdichtung Art_, Senke& Ziel_, std::string Name_)
    : Art(Art_), Ziel(Ziel_), Name(std::move(Name_)), Z(std::make_unique<Zustand>())
{
  Block.reserve(Blocklaenge);
  if (Art == Verdichtung::gzip) {
    Aus.resize(1 << 16);
    // 15 + 16: ein gzip-Kopf ohne Zeitstempel und Namen, also für dieselben Bytes dieselbe Datei
    if (deflateInit2(&Z->Gz, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw Schreibfehler(lesbar(Name) + ": zlib ließ sich nicht einrichten");
  } else {
    Aus.resize(ZSTD_CStreamOutSize());
    Z->Zstd = ZSTD_createCCtx();
    // Stufe 3, mit Prüfsumme; ein Thread, damit der Strom immer derselbe ist
    if (!Z->Zstd || ZSTD_isError(ZSTD_CCtx_setParameter(Z->Zstd, ZSTD_c_compressionLevel, 3)) ||
        ZSTD_isError(ZSTD_CCtx_setParameter(Z->Zstd, ZSTD_c_checksumFlag, 1)))
      throw Schreibfehler(lesbar(Name) + ": libzstd ließ sich nicht einrichten");
  }
}

Verdichter::~Verdichter()
{
  if (Art == Verdichtung::gzip) deflateEnd(&Z->Gz);
}

void Verdichter::schreibe(const char* Daten, size_t Laenge)
{
  while (Laenge > 0) {
    const size_t n = std::min(Laenge, Blocklaenge - Block.size());
    Block.insert(Block.end(), Daten, Daten + n);
    Daten += n;
    Laenge -= n;
    if (Block.size() == Blocklaenge) {
      verdichte(Block.data(), Block.size(), false);
      Block.clear();
    }
  }
}

void Verdichter::schliesse()
{
  if (geschlossen) return;
  verdichte(Block.data(), Block.size(), true);
  Block.clear();
  geschlossen = true;
}

void Verdichter::verdichte(const char* Daten, size_t Laenge, bool Ende)
{
  if (Art == Verdichtung::gzip) {
    z_stream& s = Z->Gz;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Daten));
    s.avail_in = static_cast<uInt>(Laenge);
    for (;;) {
      s.next_out = reinterpret_cast<Bytef*>(Aus.data());
      s.avail_out = static_cast<uInt>(Aus.size());
      const int r = deflate(&s, Ende ? Z_FINISH : Z_NO_FLUSH);
      if (r == Z_STREAM_ERROR) throw Schreibfehler(lesbar(Name) + ": zlib meldet einen Fehler");
      Ziel.schreibe(Aus.data(), Aus.size() - s.avail_out);
      if (Ende ? r == Z_STREAM_END : s.avail_in == 0 && s.avail_out != 0) return;
    }
  }
  ZSTD_inBuffer Ein{Daten, Laenge, 0};
  for (;;) {
    ZSTD_outBuffer Raus{Aus.data(), Aus.size(), 0};
    const size_t r = ZSTD_compressStream2(Z->Zstd, &Raus, &Ein, Ende ? ZSTD_e_end : ZSTD_e_continue);
    if (ZSTD_isError(r)) throw Schreibfehler(lesbar(Name) + ": libzstd meldet: " + ZSTD_getErrorName(r));
    Ziel.schreibe(Aus.data(), Raus.pos);
    if (Ende ? r == 0 : Ein.pos == Ein.size) return;
  }
}
