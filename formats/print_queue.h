// The document print queue: one row per printed line of every document of a
// print run, each row pointing to the values of its document (held once per
// document, shared by its rows) so a format prints a document from any of its
// rows; and the issuer's heading lines.
//
// A queue belongs to the run that fills it (a run on another thread has its
// own).
//
// Namespace kvl::formats.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/array.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/text.h"
#include "runtime/core/types.h"

namespace kvl::formats {

using Amount = Decimal<11, 2>;
using Quantity = Decimal<11, 3>;

// The values of a document that every one of its rows prints: held once per
// document and shared by its rows.
struct DocumentValues {
  Str<30> QDDOCTO;
  Str<30> QCONCD;
  Str<30> QCONEDO;
  ULONG QCVECLI = 0;
  Str<100> QNOMCLI;
  Str<40> QDIR1;
  Str<40> QDIR2;
  Str<30> QCD;
  Str<30> QEDO;
  ULONG QCP = 0;
  Str<50> QCDEDOCP;
  Str<15> QRFC;
  Str<30> QTEL;
  Str<40> QNOMCON;
  Str<40> QRESCON;
  Str<40> QDIR1CON;
  Str<40> QDIR2CON;
  Str<40> QDIR3CON;
  Str<40> QDIR4CON;
  LONG QTELCON = 0;
  LONG QFAXCON = 0;
  Str<40> QDESTINO;
  Str<70> QDESTINATARIO;
  Array<Str<50>, 2> QREMCFD;
  Array<Str<50>, 2> QDESCFD;
  Str<40> QDESTINORFC;
  Str<64> QDESTINODOMICILIO;
  Str<68> QDESTINOCOLONIA;
  Str<40> QENTREGAREN;
  Str<40> QORIGEN;
  Str<70> QREMITENTE;
  Str<40> QORIGENRFC;
  Str<64> QORIGENDOMICILIO;
  Str<68> QORIGENCOLONIA;
  Str<5> QORIGENCP;
  Str<40> QRECOGEREN;
  LONG QFECHA = 0;
  Str<2> QDIA;
  Str<11> QMES;
  Str<4> QANIO;
  ULONG QHORA = 0;
  Str<100> QAPROBACION;
  Str<50> QEXPEDICION;
  Amount QCUOTATON;
  Amount QVALORDECLARA;
  Str<30> QUNIDAD;
  Str<33> QOPERADOR;
  Str<7> QPLACAS;
  Str<10> QMARCA;
  Str<4> QMODELO;
  Str<10> QDOLLY;
  Str<7> QPLACA1;
  Str<7> QPLACA2;
  Str<255> QCANTLETRA;
  Amount QSUBTOTAL;
  Amount QOCARGOS;
  Amount QIVA;
  ULONG QPIVA = 0;
  ULONG QPRET = 0;
  Amount QIEPS;
  Amount QSUBCARTA;
  Amount QRETENCION;
  Amount QTOTAL;
  Str<30> QCONDICIONES;
  Amount QDESCUENTOS;
  Str<30> QDESDESCUENTO;
  Str<60> QCEC;
  Str<120> QDIRECCION;
  LONG QCLAVE = 0;
  Str<6> QCLAVEALFA;
  Str<30> QAGENTE;
  ULONG QINTERES = 0;
  Str<30> QCIUDAD;
  Array<Str<60>, 6> QOBSERVACIONES;
  ULONG QDOCUMENTO = 0;
  Str<30> QNOMBREDOC;
  Str<10> QREMOLQUE;
  Str<10> QREMOLQUE2;
  Array<Str<28>, 6> QOBSVDCP;

  // The original string and the seal of the document, whole; empty when the
  // document has no electronic-invoice data.
  std::string QCADENA;
  std::string QSDIGITAL;
};

// A row of the queue: one printed line of a document (a goods or item line,
// a filler with a concept slot, a caption or slice of the seal), the key
// that orders the queue, and the values of its document.
struct QFACTURA {
  Str<4> QTDOCTO;
  ULONG QFOLIO = 0;
  Quantity QCANTIDAD;
  ULONG QCODIGO = 0;
  Str<15> QCODIGOALFA;
  Str<8> QUDEM;
  Str<100> QDESCRIPCION;
  Amount QPRECIOVTA;
  Amount QIMPORTE;
  Str<20> QCONCEPTO;
  Str<11> QPESO;
  Str<10> QVOLUMEN;
  Str<10> QPESOEST;
  // A caption or slice of the original string or the seal on the seal rows
  // of the invoice (at most 160 characters) and of the waybill (at most 200);
  // empty on the other rows.
  std::string QCADENACARTA;
  std::string QCADENA2;

  std::shared_ptr<const DocumentValues> document;
  // The document's values; blank ones for a row of no document.
  const DocumentValues& Document() const;
};

// What a print run hands its format: the rows in order of document type and
// folio, and the heading lines (element 4 stays blank).
struct PrintQueue {
  Queue<QFACTURA> rows;
  Array<Str<100>, 4> ENCAB;
  // The issuer's place of issue ("city state"); it and the heading lines are
  // read once a queue.
  std::string issuerPlace;
  bool issuerRead = false;
  // Catalog texts found while the run holds one read lock (its rows cannot
  // change under it), so each is read once a lock; null: every look-up reads.
  struct Lookups;
  std::shared_ptr<Lookups> lookups;

  void Clear() {
    rows.Free();
    for (std::size_t i = 1; i <= 4; ++i) ENCAB[i].Clear();
    issuerPlace.clear();
    issuerRead = false;
    lookups.reset();
  }
};

// Starts keeping catalog texts afresh (a new read lock was taken), or stops.
void KeepLookups(PrintQueue& queue);
void ForgetLookups(PrintQueue& queue);

// Reads the issuer (the company GLO.NOMBRE names) into the queue's heading
// lines and place of issue; AddDocument reads it when the queue has not yet.
void ReadIssuer(PrintQueue& queue);

// Adds the rows of the document in the thread's KVL02800 buffer, its type
// being the thread's current KVL02100 record. tarifas: the with-amounts flag
// (not 0 prints amounts; the freight of the first goods line and the
// withholding need exactly 1). False when the document has no "Cliente"
// header and its client does not exist: it adds no rows. The tables the fill
// reads must be open (FillTables).
bool AddDocument(PrintQueue& queue, BYTE tarifas);

// The tables AddDocument reads.
std::vector<FileManager*> FillTables();

// A notes text broken into lines of at most width characters, each starting
// with a blank; lines past the last of lines are left out.
template <std::size_t W>
void WrapNotes(std::string_view notes, Array<Str<W>, 6>& lines) {
  std::size_t l = 1;
  auto place = [&](std::string_view word) {
    if (l <= 6 && text::CharCount(lines[static_cast<long long>(l)].Clip()) + text::CharCount(word) + 1 > W) ++l;
    if (l > 6) return;
    Str<W>& line = lines[static_cast<long long>(l)];
    line = std::string(line.Clip()) + " " + std::string(word);
  };
  const std::string_view all = text::Clip(notes);
  std::size_t start = 0;
  for (std::size_t p = 0; p < all.size(); ++p) {
    if (all[p] != ' ') continue;
    place(all.substr(start, p - start));
    start = p + 1;
  }
  if (!all.empty()) place(all.substr(start));
}

// The amount in words as a row shows it: "( " + words + " )"; blank when the
// amount has no wording.
std::string AmountInWords(const Number& total, BYTE dollars);

}  // namespace kvl::formats
