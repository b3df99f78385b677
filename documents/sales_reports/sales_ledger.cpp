/*
 * Turns the sales documents of a period into sorted ledger rows, one per item line kept, in a
 * ledger that belongs to the calling thread. FillLedger walks the documents by date, drops those
 * outside the selection, works out the fields common to a document once and copies them into the
 * row of each line. The current records travel between the steps in the tables' shared buffers, so
 * the order of the fetches matters. Rows are gathered in a vector and sorted before they enter the
 * queue the report prints.
 */
#include "documents/sales_reports/sales_ledger.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "data/frame/globals.h"
#include "documents/sales_reports/report_parts.h"
#include "documents/sales_reports/sales_listing.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::salesreports {

namespace {

using text::Clipped;

// The number wins over the key: 25 with key "AB" prints 25. With neither, the heading shows the
// open-end word.
std::string Bound(ULONG number, const std::string& key, const char* picture, const char* open) {
  if (number != 0) return Format(number, picture);
  if (!Clipped(key).empty()) return Clipped(key);
  return open;
}

std::string Heading2(const LedgerSelection& s) {
  std::string h = "( " + Format(s.dateFrom, "d06") + " - " + Format(s.dateTo, "d06") + " ), del Cliente";
  h += Bound(s.clientFrom, s.keyFrom, "n_6", " Inicial");
  h += " al " + Bound(s.clientTo, s.keyTo, "n_6", "Final");
  h += ", del Artículo " + Bound(s.articleFrom, s.articleKeyFrom, "n_15", "Inicial");
  h += " al " + Bound(s.articleTo, s.articleKeyTo, "n_15", "Final");
  h += s.collaboratorFrom != 0 ? ", del Colaborador " + Format(s.collaboratorFrom, "n_3")
                               : std::string(", del Colaborador Inicial");
  h += s.collaboratorTo != 0 ? " al " + Format(s.collaboratorTo, "n_6") : std::string(" al Final");
  return h;
}

// A two-part key outside the bounds (0 and blank set none).
bool Outside(ULONG number, std::string_view key, ULONG from, ULONG to, const std::string& keyFrom,
             const std::string& keyTo) {
  // An end of 0 or blank switches its own test off: from 10 to 0 rejects 9 and keeps 500. Keys
  // compare as text, so "B10" comes before "B9".
  const std::string k = Clipped(key);
  return (from != 0 && number < from) || (to != 0 && number > to) || (!Clipped(keyFrom).empty() && k < Clipped(keyFrom)) ||
         (!Clipped(keyTo).empty() && k > Clipped(keyTo));
}

bool DocumentSkipped(const LedgerSelection& s) {
  if (Outside(MDOC.KVL02803, MDOC.KVL02803A.View(), s.clientFrom, s.clientTo, s.keyFrom, s.keyTo)) return true;
  if (MDOC.KVL02809 < s.collaboratorFrom || (s.collaboratorTo != 0 && MDOC.KVL02809 > s.collaboratorTo)) return true;
  // This fetch also loads the TDOC record that FillLedger reads next to choose the payer; a
  // document whose type isn't found is left out.
  return !Fetch(KVL02100::PKID_TIPODOCTO, MDOC.KVL02801.View());
}

// The document's lines in their key order.
template <class Each>
void EachLine(Each each) {
  FileManager& lines = *Access::KVL02900;
  ReadEqual(
      lines, KVL02900::FKID_DOCTO, 2,
      [] {
        DDOC.KVL02901 = MDOC.KVL02801.View();
        DDOC.KVL02902 = MDOC.KVL02802;
      },
      [&each] {
        each();
        return true;
      });
}

}  // namespace

SalesLedger& ThisLedger() {
  thread_local SalesLedger ledger;
  return ledger;
}

void FillLedger(const LedgerSelection& s, SalesLedger& ledger) {
  const bool byArticle = Clipped(s.order) != "Cliente";
  ledger.ENCAB_1 = "Auxiliar de ventas ordenado por " + Clipped(s.order);
  ledger.ENCAB_2 = Heading2(s);
  ledger.TITULO = byArticle ? "Cliente" : "Artículo";
  // The thread's ledger outlives a run, so without this the new rows would follow those of the
  // last one.
  ledger.QRELACION.Free();
  std::vector<LedgerRow> rows;
  // The tables the visit reads besides the documents; a new look-up inside it needs its table
  // added here.
  const std::vector<FileManager*> lookups{&*Access::KVL02100, &*Access::KVL02830, &*Access::KVL00100,
                                          &*Access::KVL02840, &*Access::KVL02900};
  EachDocumentDated(s.dateFrom, s.dateTo, lookups, [&] {
    if (DocumentSkipped(s)) return;
    LedgerRow doc;
    doc.QTDOCTO = MDOC.KVL02801.View();
    doc.QFOLIO = MDOC.KVL02802;
    doc.QFOPER = MDOC.KVL02805;
    const Payer payer = TDOC.KVL02112 != 0 && Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801.View(), MDOC.KVL02802)
                            ? PayerOf(CPOR.KVL02847.View())
                            : PayerOf("Cliente");
    doc.QNCTE = payer.number;
    doc.QACTE = payer.key;
    const std::string& party = payer.party;
    // The paying client's own name (not the document client's), unless its
    // party header names it.
    doc.QRAZONSOCIAL = Fetch(KVL00100::PKCLAVE, doc.QNCTE, doc.QACTE.View()) ? std::string(CTE.KVL00102.View())
                                                                               : std::string(kNotDefined);
    if (Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801.View(), MDOC.KVL02802, party))
      doc.QRAZONSOCIAL = text::Truncate(text::Clip(ENCA.KVL02844.View()), 40);
    doc.QDOLAR = MDOC.KVL02811 != 0 ? "S" : "N";
    doc.QCALMACEN = MDOC.KVL02829 != 0 ? "S" : "N";
    // The document's VAT rate, unless a line carries its own percentage.
    Decimal<7, 2> rate = Number(MDOC.KVL02821).IsZero()
                             ? Number()
                             : Number(MDOC.KVL02824) / Number(MDOC.KVL02821) * Number(100);
    // A separate first pass, because one line with its own percentage sets the rate to 0 for the
    // whole document, and that must be settled before any row is worked out. Tax of 160 on 1000
    // gives 16; after such a line each row takes the line's own KVL02921 instead.
    EachLine([&rate] {
      if (DDOC.KVL02913 != 0) rate = 0;
    });
    const Number f = Number(MDOC.KVL02812).IsZero() ? Number(1) : Number(MDOC.KVL02812);
    EachLine([&] {
      if (Outside(DDOC.KVL02904, DDOC.KVL02904A.View(), s.articleFrom, s.articleTo, s.articleKeyFrom, s.articleKeyTo) ||
          Number(DDOC.KVL02918).IsZero())
        return;
      LedgerRow r = doc;
      r.QNARTICULO = DDOC.KVL02904;
      r.QAARTICULO = DDOC.KVL02904A.View();
      r.QDARTICULO = DDOC.KVL02905.View();
      r.QSUBTOTAL = f * Number(DDOC.KVL02918);
      r.QDESCUENTOS = f * Number(DDOC.KVL02919);
      // With rate 16 and a line of 1000, less 100, plus 50, this is 950 * 16 / 100 = 152. At a
      // factor of 1 the taxes are then 50 + 152 = 202 and the total 1000 - 100 + 202 = 1102.
      const Decimal<11, 2> vat =
          Number(rate).IsZero()
              ? Number(DDOC.KVL02921)
              : (Number(DDOC.KVL02918) - Number(DDOC.KVL02919) + Number(DDOC.KVL02920)) * Number(rate) / Number(100);
      r.QIMPUESTOS = (Number(DDOC.KVL02920) + Number(vat)) * f;
      r.QTOTAL = Number(r.QSUBTOTAL) - Number(r.QDESCUENTOS) + Number(r.QIMPUESTOS);
      // QNORDEN is what the report groups on and QORDEN the group's caption, such as "(25) " and
      // the name; QNCLAVE, QACLAVE and QNOMBRE hold the other side, printed on the line.
      if (byArticle) {
        const std::string key = r.QNARTICULO != 0 ? std::to_string(r.QNARTICULO) : Clipped(r.QAARTICULO.View());
        r.QNORDEN = key;
        r.QORDEN = "(" + key + ") " + Clipped(r.QDARTICULO.View());
        r.QNCLAVE = r.QNCTE;
        r.QACLAVE = r.QACTE.View();
        r.QNOMBRE = r.QRAZONSOCIAL.View();
      } else {
        const std::string key = r.QNCTE != 0 ? std::to_string(r.QNCTE) : Clipped(r.QACTE.View());
        r.QNORDEN = key;
        r.QORDEN = "(" + key + ") " + Clipped(r.QRAZONSOCIAL.View());
        r.QNCLAVE = r.QNARTICULO;
        r.QACLAVE = r.QAARTICULO.View();
        r.QNOMBRE = text::Truncate(r.QDARTICULO.View(), 40);
      }
      rows.push_back(std::move(r));
    });
  });
  // The grouping field leads the key, so a group's rows end up side by side, as the report's break
  // needs. Numbers compare as numbers, 9 before 10, and lines of one document that tie keep the
  // order they were read in.
  std::stable_sort(rows.begin(), rows.end(), [byArticle](const LedgerRow& a, const LedgerRow& b) {
    const auto key = [byArticle](const LedgerRow& r) {
      return byArticle ? std::make_tuple(r.QNARTICULO, Clipped(r.QAARTICULO.View()), Clipped(r.QTDOCTO.View()), r.QFOLIO)
                       : std::make_tuple(r.QNCTE, Clipped(r.QACTE.View()), Clipped(r.QTDOCTO.View()), r.QFOLIO);
    };
    return key(a) < key(b);
  });
  for (const LedgerRow& r : rows) ledger.QRELACION.Add(r);
}

}  // namespace kvl::salesreports
