// "Comprobantes Fiscales Digitales": the electronic invoices issued and
// those cancelled in one month, printed or written as the month's
// pipe-delimited text file in the working folder (Windows-1252, CRLF).
//
// The file is written whole beside the old one and put in its place only
// once every line is written; with nothing listed, or a failed write, the
// old file stays and the user is told.
//
// The rows and headings belong to the calling thread (ThisCfdList()).
//
// Namespace kvl (the procedures), kvl::salesreports (rows, file, run).
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::salesreports {

inline constexpr const char* kOtherMonth = "El rango de fechas debe ser del mismo mes . . .";
inline constexpr const char* kNoCompany = "No se encontró el registro de la empresa . . .";
inline constexpr const char* kFileNotWritten = "No se pudo escribir el archivo ";

struct CfdRow {
  Str<13> QRFC;
  Str<10> QSERIE;
  ULONG QFOLIO = 0;
  ULONG QNCTE = 0;
  Str<6> QACTE;
  Str<40> QNOMBRE;
  Str<40> QDESCRIPCION;
  Str<14> QAPROBACION;
  ULONG QFECHA = 0;
  ULONG QHORA = 0;
  Decimal<11, 2> QIMPORTE, QIMPUESTO;
  BYTE QESTATUS = 0;
  Str<1> QTIPO;
};

struct CfdList {
  Str<100> ENCAB_1, ENCAB_2;
  std::string file;  // the month's file name; blank without the company record
  Queue<CfdRow> QRELACION;
};

CfdList& ThisCfdList();

// The characters A to Z and 0 to 9 of an RFC, at most 13.
std::string FilteredRfc(std::string_view rfc);

// The headings, the file name and the rows of the issued and the cancelled
// invoices from dateFrom to dateTo (the tables open).
void FillCfd(LONG dateFrom, LONG dateTo, CfdList& list);

// The file's bytes: one line per row, in Windows-1252 with CRLF; false with
// the row's folio in error when a text has no byte there.
bool CfdFileBytes(CfdList& list, std::string& bytes, std::string& error);

}  // namespace kvl::salesreports

namespace kvl {

void RelacionCFD();
void ReporteCFD();

}  // namespace kvl
