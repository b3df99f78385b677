// "Auxiliar de Ventas": the item lines of the sales documents of a period,
// one line each with its amounts in pesos, grouped by paying client (each
// line naming its article) or by article (each naming its client). Started
// by name only: no menu item leads to it.
//
// The documents are read through their operation-date key over the range
// only. The rows and headings belong to the calling thread (ThisLedger()).
//
// Namespace kvl (the procedures), kvl::salesreports (rows and run).
#pragma once

#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::salesreports {

inline constexpr const char* kArticleRangeWrong = "El rango de Articulos no procede . . . ";

struct LedgerRow {
  Str<4> QTDOCTO;
  ULONG QFOLIO = 0;
  LONG QFOPER = 0;
  ULONG QNCTE = 0;
  Str<15> QACTE;
  Str<40> QRAZONSOCIAL;
  ULONG QNARTICULO = 0;
  Str<15> QAARTICULO;
  Str<50> QDARTICULO;
  ULONG QNCLAVE = 0;
  Str<15> QACLAVE;
  Str<40> QNOMBRE;
  Decimal<11, 2> QSUBTOTAL, QIMPUESTOS, QDESCUENTOS;
  Decimal<13, 2> QTOTAL;
  Str<1> QDOLAR, QCALMACEN;
  Str<100> QORDEN;
  Str<20> QNORDEN;
};

struct LedgerSelection {
  std::string order = "Cliente";  // or "Artículo"
  LONG dateFrom = 0, dateTo = 0;
  ULONG articleFrom = 0, articleTo = 0;
  std::string articleKeyFrom, articleKeyTo;
  ULONG clientFrom = 0, clientTo = 0;
  std::string keyFrom, keyTo;
  ULONG collaboratorFrom = 0, collaboratorTo = 0;
};

struct SalesLedger {
  Str<130> ENCAB_1, ENCAB_2;
  Str<20> TITULO;
  Queue<LedgerRow> QRELACION;
};

SalesLedger& ThisLedger();

void FillLedger(const LedgerSelection& s, SalesLedger& ledger);

}  // namespace kvl::salesreports

namespace kvl {

void ParametrosAuxiliar();
void AuxiliarVentas();

}  // namespace kvl
