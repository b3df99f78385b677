/*
 * Lists digital invoices for a date range and turns the list into the bytes of a text file.
 * FillCfd gathers the documents dated in the range, with status 1, and then those cancelled in it,
 * with status 0; both go through Listed, which fills the common part of a row. The rows are sorted
 * before they reach the queue, and CfdFileBytes, called afterwards, writes them in that order.
 */
#include "documents/sales_reports/cfd_list.h"

#include "documents/sales_reports/report_parts.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/codepage.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::salesreports {

namespace {

using text::Clipped;

// An amount with two decimals, no separators: 1234.50, 0.00.
std::string Plain(const Number& n) { return Format(n, "n_20.2").substr(Format(n, "n_20.2").find_first_not_of(' ')); }

// The document in MDOC listed: false when its type, certificate, invoice
// data, waybill data or paying client is missing.
bool Listed(CfdRow& r) {
  // The fetches do more than test: they leave the type, invoice, waybill and client records in the
  // buffers the rest of the method reads.
  if (!Fetch(KVL02100::PKID_TIPODOCTO, MDOC.KVL02801.View()) || Clipped(TDOC.KVL02121.View()).empty()) return false;
  if (!Fetch(KVL02860::PKID_DOCUMENTO, MDOC.KVL02801.View(), MDOC.KVL02802)) return false;
  if (!Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801.View(), MDOC.KVL02802)) return false;
  const Payer payer = PayerOf(CPOR.KVL02847.View());
  if (!payer.known) return false;
  r.QNCTE = payer.number;
  r.QACTE = payer.key;
  const std::string& party = payer.party;
  if (!Fetch(KVL00100::PKCLAVE, r.QNCTE, r.QACTE.View())) return false;
  r.QNOMBRE = text::Truncate(CTE.KVL00102.View(), 40);
  // The party header's tax id comes first; the client's record supplies it only when that header
  // is missing.
  r.QRFC = FilteredRfc(Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801.View(), MDOC.KVL02802, party)
                           ? ENCA.KVL02851.View()
                           : CTE.KVL00113.View());
  r.QDESCRIPCION = text::Truncate(TDOC.KVL02102.View(), 30);
  r.QSERIE = FEDOC.KVL02873.View();
  r.QFOLIO = MDOC.KVL02802;
  r.QFECHA = static_cast<ULONG>(MDOC.KVL02805);
  r.QHORA = FEDOC.KVL02863;
  // With 2010 in the first field and "12345" in the second the result is "201012345"; a zero in
  // the first prints as blanks.
  r.QAPROBACION = Format(FEDOC.KVL02864, "n04b") + Clipped(FEDOC.KVL02865.View());
  const std::string kind = Clipped(TDOC.KVL02157.View());
  r.QTIPO = kind.empty() ? std::string(" ") : text::Upper(text::Truncate(kind, 1));
  return true;
}

}  // namespace

CfdList& ThisCfdList() {
  thread_local CfdList list;
  return list;
}

// Keeps capital letters A to Z and digits, up to 13 of them: "ABC-010203-XY9" becomes
// "ABC010203XY9".
std::string FilteredRfc(std::string_view rfc) {
  std::string out;
  for (char c : rfc)
    if (((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) && out.size() < 13) out.push_back(c);
  return out;
}

void FillCfd(LONG dateFrom, LONG dateTo, CfdList& list) {
  list.file.clear();
  std::string rfc;
  FileManager& companies = *Access::KVL00000;
  companies.ClearBuffer();
  KAVREL.KVL00003 = GLO.NOMBRE;
  if (companies.TryFetch(KVL00000::AKRAZON) == Level::Benign) {
    rfc = FilteredRfc(KAVREL.KVL00015.View());
    // With 1 in KVL00052, that tax id and a range starting in March 2024 the name is
    // "1ABC010203XY9032024.txt". Only dateFrom counts, and the name stays empty when the company
    // is not found.
    list.file = std::to_string(KAVREL.KVL00052) + rfc + Format(Month(dateFrom), "n02") + Format(Year(dateFrom), "n04") +
                ".txt";
  }
  list.ENCAB_1 = "Relación de comprobantes fiscales digitales";
  list.ENCAB_2 = "Reg.Fed.Contr. " + rfc + "  ( " + Format(dateFrom, "d06") + " - " + Format(dateTo, "d06") + " )";
  list.QRELACION.Free();
  std::vector<CfdRow> rows;
  const std::vector<FileManager*> lookups{&*Access::KVL02100, &*Access::KVL02860, &*Access::KVL02830,
                                          &*Access::KVL00100, &*Access::KVL02840};
  EachDocumentDated(dateFrom, dateTo, lookups, [&] {
    CfdRow r;
    if (!Listed(r)) return;
    const Number rate = Number(MDOC.KVL02812).IsZero() ? Number(1) : Number(MDOC.KVL02812);
    r.QIMPORTE = Number(MDOC.KVL02825) * rate;
    r.QIMPUESTO = Number(MDOC.KVL02824) * rate;
    r.QESTATUS = 1;
    rows.push_back(r);
  });
  // Cancelled in the month: through their own buffer, the documents read by key.
  FileManager& invoices = *Access::KVL02860;
  invoices.ClearBuffer();
  FEDOC.KVL02870 = static_cast<ULONG>(dateFrom);
  // The keys are collected before any document is handled, because Listed fetches into the same
  // FEDOC buffer that this loop is reading through.
  std::vector<std::pair<std::string, ULONG>> cancelled;
  if (invoices.SetAt(KVL02860::AKFECHA) == Level::Benign)
    ReadOn(invoices, [&] {
      // The rows come in date order, so the first one past dateTo ends the reading.
      if (static_cast<LONG>(FEDOC.KVL02870) > dateTo) return false;
      if (FEDOC.KVL02870 != 0 && static_cast<LONG>(FEDOC.KVL02870) >= dateFrom)
        cancelled.emplace_back(Clipped(FEDOC.KVL02861.View()), FEDOC.KVL02862);
      return true;
    });
  for (const auto& [type, folio] : cancelled) {
    CfdRow r;
    if (!Fetch(KVL02800::PKDOCUMENTO, type, folio) || !Listed(r)) continue;
    r.QIMPORTE = MDOC.KVL02825;
    r.QIMPUESTO = MDOC.KVL02824;
    r.QESTATUS = 0;
    rows.push_back(r);
  }
  // Rows that tie on all four values keep the order they were added in, so status 1 comes before
  // status 0.
  std::stable_sort(rows.begin(), rows.end(), [](const CfdRow& a, const CfdRow& b) {
    return std::make_tuple(Clipped(a.QSERIE.View()), a.QFECHA, a.QHORA, a.QFOLIO) <
           std::make_tuple(Clipped(b.QSERIE.View()), b.QFECHA, b.QHORA, b.QFOLIO);
  });
  for (const CfdRow& r : rows) list.QRELACION.Add(r);
}

bool CfdFileBytes(CfdList& list, std::string& bytes, std::string& error) {
  bytes.clear();
  // Queue positions start at 1; Get loads the row that *list.QRELACION then refers to.
  for (std::size_t i = 1; i <= list.QRELACION.Records(); ++i) {
    list.QRELACION.Get(i);
    const CfdRow& r = *list.QRELACION;
    // A row of 1160.00 with tax 160.00, status 1 and type "I" ends in "|1160.00|160.00|1|I||||"
    // and a line break. A blank type is still written as one space.
    const std::string line = "|" + Clipped(r.QRFC.View()) + "|" + Clipped(r.QSERIE.View()) + "|" +
                             std::to_string(r.QFOLIO) + "|" + Clipped(r.QAPROBACION.View()) + "|" +
                             Format(static_cast<LONG>(r.QFECHA), "d06") + " " + Format(static_cast<LONG>(r.QHORA), "t04") +
                             "|" + Plain(r.QIMPORTE) + "|" + Plain(r.QIMPUESTO) + "|" + std::to_string(r.QESTATUS) + "|" +
                             std::string(r.QTIPO.View().empty() ? " " : r.QTIPO.View()) + "||||\r\n";
    std::string single;
    std::size_t bad = 0;
    // Converting line by line lets the error name the folio that failed. On false, bytes holds
    // just the lines before it and is not a complete file.
    if (!text::ToWindows1252(line, single, bad)) {
      error = "folio " + std::to_string(r.QFOLIO);
      return false;
    }
    bytes += single;
  }
  return true;
}

}  // namespace kvl::salesreports
