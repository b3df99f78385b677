// "Relación de Ventas": the sales documents of a period, one line each with
// its amounts in pesos, grouped by date, document type, paying client or
// sales collaborator, in detail or one line per group.
//
// The documents are read through their operation-date key over the range
// only. The paying client follows the waybill's "who pays"; amounts are
// times the exchange rate when it is not 0; the concept sums and the
// withholding are taken as stored; a cancelled document counts zero.
//
// The rows and headings belong to the calling thread (ThisListing()).
//
// Namespace kvl (the procedures), kvl::salesreports (rows and run).
#pragma once

#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::salesreports {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNotDefined = "NO DEFINIDO";
inline constexpr const char* kCollaboratorRangeWrong = "El rango de colaboradores no procede . . .";

struct SalesRow {
  Str<4> QTDOCTO;
  Str<20> QDDOCTO;
  ULONG QFOLIO = 0;
  LONG QFOPER = 0;
  ULONG QCOLABORADOR = 0;
  Str<30> QNCOLABORADOR;
  ULONG QNCTE = 0;
  Str<6> QACTE;
  Str<40> QNOMBRE;
  Decimal<11, 2> QSUBTOTAL, QOCARGOS, QIMPUESTOS, QDESCUENTOS, QRETENCION;
  Decimal<13, 2> QTOTAL;
  Str<1> QDOLAR, QCANCELA;
  ULONG QCCOBRA = 0;
  Str<100> QORDEN;
  Str<20> QNORDEN;
};

struct SalesSelection {
  std::string order = "Fecha";       // "Fecha", "Documento", "Cliente", "Colaborador"
  LONG dateFrom = 0, dateTo = 0;     // both always apply
  ULONG clientFrom = 0, clientTo = 0;
  std::string keyFrom, keyTo;        // blank: no bound
  ULONG collaboratorFrom = 0, collaboratorTo = 0;
  std::string status = "Todos";      // "Todos", "Afectados", "No Afectados"
  bool cancelled = true;             // cancelled documents included
  std::string kind = "Detalle";      // "Detalle", "Resumen"
};

struct SalesListing {
  Str<100> ENCAB_1, ENCAB_2;
  Str<20> TITULO;
  std::string kind = "Detalle";
  Queue<SalesRow> QRELACION;
};

SalesListing& ThisListing();

// The headings and the rows of the selection in the order's sort (the
// tables open).
void Fill(const SalesSelection& s, SalesListing& listing);

}  // namespace kvl::salesreports

namespace kvl {

void ParametrosRelacion();
void RelacionVentas();

}  // namespace kvl
