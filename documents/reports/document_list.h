// "Relación de Documentos": one line per document a document list shows, in
// the list's order, with the total of the amounts.
//
// The list fills the queue QREPORTE and the title line ENCAB of its own
// thread (each list window runs on a thread of its own, so two lists never
// share them) and calls ReporteKVL02800 on that thread when the queue holds
// rows. The report goes to the previewer or straight to the printer.
//
// Namespace kvl (the procedure), kvl::doclist (the queue and the layout).
#pragma once

#include "formats/format_frame.h"
#include "tables/documents.h"
#include "runtime/abc/files/field_ref.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

#include <vector>

namespace kvl::doclist {

// One line of the report (a row of QREPORTE).
struct DocumentLine {
  Str<4> QTDOCTO;
  ULONG QFOLIO = 0;
  LONG QFOPER = 0;
  LONG QFVENC = 0;
  ULONG QNCLIENTE = 0;
  Str<6> QACLIENTE;
  Str<50> QNOMBRE;
  Decimal<15, 2> QIMPORTE;  // subtotal less discount, in pesos
  ULONG QCOLABORADOR = 0;
  Str<2> QIMPRESO;
  Str<2> QCANCELA;
  Str<2> QAALM;
  ULONG QACC = 0;
  Decimal<11, 6> QDOLAR;
};

struct ListData {
  Queue<DocumentLine> QREPORTE;
  Str<100> ENCAB;
};

// The queue and title of the calling thread.
ListData& Data();

// The entry of the document in MDOC, named by the client's name given.
DocumentLine EntryOf(const KVL02800& document, std::string_view clientName);
// The document's fields EntryOf reads (a list that fills the queue as it
// reads its rows reads them).
std::vector<FieldRef> EntryFields();

// The layout of the report over the heading's values.
formats::FormatLayout Layout();
// Builds the report over rows of QREPORTE (for the page model's tests);
// returns its detail band.
report::Band& Build(report::Report<DocumentLine>& report, const ListData& data);

report::ReportRunResult Print(ListData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::doclist

namespace kvl {

// Prints the calling thread's QREPORTE under its ENCAB.
void ReporteKVL02800();

}  // namespace kvl
