/*
 * Turns one selection into the headings and sorted rows of a listing. Fill walks the documents of
 * the date range; at each one the current records sit in shared table buffers (MDOC, TDOC, CPOR
 * and others), which the helpers read instead of taking parameters, so the order of the fetches
 * matters. Skipped and OutOfClients drop documents, Group gives each kept row its break key and
 * caption, and Before sorts the rows to match those groups. The result stays in the listing that
 * ThisListing keeps for the thread.
 */
#include "documents/sales_reports/sales_listing.h"

#include "documents/sales_reports/report_parts.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "common/words/date_words.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::salesreports {

namespace {

using text::Clipped;

std::string Heading1(const SalesSelection& s) {
  std::string h = "Relación de ventas ordenado por " + Clipped(s.order);
  h += s.cancelled ? ", Incluye Cancelados" : ", No Incluye Cancelados";
  // Any status other than the two named ones is described as all documents, just as Skipped then
  // filters nothing by status.
  h += s.status == "Afectados"      ? ", (Documentos Afectados)"
       : s.status == "No Afectados" ? ", (Documentos No Afectados)"
                                    : ", (Todos los Documentos)";
  return h;
}

// The number wins over the key: with 12 and "AB" the heading shows 12, and with 0 and a blank key
// it shows the text in open.
std::string ClientBound(ULONG number, const std::string& key, const char* open) {
  if (number != 0) return Format(number, "n_6");
  if (!Clipped(key).empty()) return Clipped(key);
  return open;
}

std::string Heading2(const SalesSelection& s) {
  std::string h = "( " + Format(s.dateFrom, "d06") + " - " + Format(s.dateTo, "d06") + " ), del Cliente";
  h += ClientBound(s.clientFrom, s.keyFrom, " Inicial");
  h += " al " + ClientBound(s.clientTo, s.keyTo, "Final");
  h += s.collaboratorFrom != 0 ? ", del Colaborador " + Format(s.collaboratorFrom, "n_3")
                               : std::string(", del Colaborador Inicial");
  h += s.collaboratorTo != 0 ? " al " + Format(s.collaboratorTo, "n_6") : std::string(" al Final");
  return h;
}

// Judges the document now in MDOC. The last test also loads its type into TDOC, which Fill reads
// right afterwards, so a kept document must always pass through that Fetch.
bool Skipped(const SalesSelection& s) {
  // A lower bound of 0 rejects nobody, so it needs no test of its own; the upper bound does, since
  // 0 there would reject each number above it.
  if (MDOC.KVL02809 < s.collaboratorFrom) return true;
  if (s.collaboratorTo != 0 && MDOC.KVL02809 > s.collaboratorTo) return true;
  if (MDOC.KVL02831 != 0 && !s.cancelled) return true;
  if (s.status == "Afectados" && MDOC.KVL02830 == 0) return true;
  if (s.status == "No Afectados" && MDOC.KVL02830 != 0) return true;
  // A document is also left out when its type is not found or has KVL02118 at 0.
  return !Fetch(KVL02100::PKID_TIPODOCTO, MDOC.KVL02801.View()) || TDOC.KVL02118 == 0;
}

// Tests the paying client, so QNCTE and QACTE must be set first. Number and key bounds apply
// independently. Keys compare as text: with keyTo "D", "C" stays, while "DA" is already past the
// end.
bool OutOfClients(const SalesSelection& s, const SalesRow& r) {
  const std::string key = Clipped(r.QACTE.View());
  if (s.clientFrom != 0 && r.QNCTE < s.clientFrom) return true;
  if (!Clipped(s.keyFrom).empty() && key < Clipped(s.keyFrom)) return true;
  if (s.clientTo != 0 && r.QNCTE > s.clientTo) return true;
  if (!Clipped(s.keyTo).empty() && key > Clipped(s.keyTo)) return true;
  return false;
}

// Adds up KVL02824 over the KVL02820 rows of the document in MDOC; without rows the sum is zero.
Number ConceptSum() {
  FileManager& concepts = *Access::KVL02820;
  Number sum;
  ReadEqual(
      concepts, KVL02820::FKID_DOCTO, 2,
      [] {
        // Puts the document's type and folio into the key fields that the reading has to match.
        VDOC.KVL02821 = MDOC.KVL02801.View();
        VDOC.KVL02822 = MDOC.KVL02802;
      },
      [&sum] {
        sum = sum + Number(VDOC.KVL02824);
        return true;
      });
  return sum;
}

// The row's group by the order; the sort keys follow it.
void Group(const std::string& order, SalesRow& r) {
  // QNORDEN is the value the report breaks on and QORDEN the text it shows. The descriptions must
  // already be in the row: client 15 gives "15" and "(15) " plus the name.
  if (order == "Documento") {
    r.QNORDEN = r.QTDOCTO.View();
    r.QORDEN = "(" + Clipped(r.QTDOCTO.View()) + ") " + Clipped(r.QDDOCTO.View());
  } else if (order == "Cliente") {
    // A client without a number is identified by its key.
    const std::string key = r.QNCTE != 0 ? std::to_string(r.QNCTE) : std::string(r.QACTE.View());
    r.QNORDEN = key;
    r.QORDEN = "(" + key + ") " + Clipped(r.QNOMBRE.View());
  } else if (order == "Colaborador") {
    r.QNORDEN = std::to_string(r.QCOLABORADOR);
    r.QORDEN = "(" + std::to_string(r.QCOLABORADOR) + ") " + Clipped(r.QNCOLABORADOR.View());
  } else {
    // Dates, and any unknown order, break on the stored day number and show it in words.
    r.QNORDEN = std::to_string(r.QFOPER);
    r.QORDEN = words::DayInWords(r.QFOPER);
  }
}

// Compares the numbers themselves and not QNORDEN, whose text would put "10" before "9". Within a
// group, rows run by document type and folio.
bool Before(const std::string& order, const SalesRow& a, const SalesRow& b) {
  const auto doc = [](const SalesRow& r) { return std::make_tuple(Clipped(r.QTDOCTO.View()), r.QFOLIO); };
  if (order == "Documento") return doc(a) < doc(b);
  // Clients numbered 0 come first, and the key keeps them apart so that each forms one unbroken
  // group.
  if (order == "Cliente")
    return std::tuple_cat(std::make_tuple(a.QNCTE, Clipped(a.QACTE.View())), doc(a)) <
           std::tuple_cat(std::make_tuple(b.QNCTE, Clipped(b.QACTE.View())), doc(b));
  if (order == "Colaborador")
    return std::tuple_cat(std::make_tuple(a.QCOLABORADOR), doc(a)) < std::tuple_cat(std::make_tuple(b.QCOLABORADOR), doc(b));
  return std::tuple_cat(std::make_tuple(a.QFOPER), doc(a)) < std::tuple_cat(std::make_tuple(b.QFOPER), doc(b));
}

}  // namespace

// Each thread gets one listing that lives as long as the thread; the next Fill overwrites it.
SalesListing& ThisListing() {
  thread_local SalesListing listing;
  return listing;
}

void Fill(const SalesSelection& s, SalesListing& listing) {
  listing.ENCAB_1 = Heading1(s);
  listing.ENCAB_2 = Heading2(s);
  listing.TITULO = s.order;
  listing.kind = s.kind;
  // Drops the rows of the previous run, which would otherwise print again.
  listing.QRELACION.Free();
  std::vector<SalesRow> rows;
  const std::vector<FileManager*> lookups{&*Access::KVL02100, &*Access::KVL02830, &*Access::KVL00100,
                                          &*Access::KVL02840, &*Access::KVL01600, &*Access::KVL02820};
  // A return inside this callback leaves out one document only; the walk goes on.
  EachDocumentDated(s.dateFrom, s.dateTo, lookups, [&] {
    if (Skipped(s)) return;
    SalesRow r;
    r.QTDOCTO = MDOC.KVL02801.View();
    r.QDDOCTO = text::Truncate(TDOC.KVL02102.View(), 20);
    r.QFOLIO = MDOC.KVL02802;
    r.QFOPER = MDOC.KVL02805;
    r.QCOLABORADOR = MDOC.KVL02809;
    // CPOR belongs to this document only if the waybill is found, so the flag guards its use here
    // and for the withholding below.
    const bool waybill = Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801.View(), MDOC.KVL02802);
    // Any other "who pays" keeps the document's client.
    const Payer payer = waybill ? PayerOf(CPOR.KVL02847.View()) : PayerOf("Cliente");
    r.QNCTE = payer.number;
    r.QACTE = payer.key;
    const std::string& party = payer.party;
    // Comes after the payer is known and before the name lookups, which a rejected row does not
    // need.
    if (OutOfClients(s, r)) return;
    r.QNOMBRE = Fetch(KVL00100::PKCLAVE, r.QNCTE, text::Upper(r.QACTE.View())) ? std::string(CTE.KVL00102.View())
                                                                               : std::string(kNotDefined);
    // A name stored with the document for this party replaces the one from the client table, or
    // the "not defined" text.
    if (Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801.View(), MDOC.KVL02802, party))
      r.QNOMBRE = text::Truncate(text::Clip(ENCA.KVL02844.View()), 40);
    r.QNCOLABORADOR = Fetch(KVL01600::PKID_COLABORADOR, MDOC.KVL02809) ? std::string(COL.KVL01602.View())
                                                                       : std::string(kNotDefined);
    r.QDOLAR = MDOC.KVL02811 != 0 ? "S" : "N";
    r.QCANCELA = MDOC.KVL02831 != 0 ? "S" : "N";
    r.QCCOBRA = MDOC.KVL02830;
    // A cancelled document keeps its row and its "S" mark, but its amounts stay at their initial
    // zero.
    if (MDOC.KVL02831 == 0) {
      // A rate of 0 would wipe out the amounts, so it counts as 1: 100.00 at 18.5 gives 1850.00,
      // at 0 it stays 100.00.
      const Number f = Number(MDOC.KVL02812).IsZero() ? Number(1) : Number(MDOC.KVL02812);
      r.QSUBTOTAL = f * Number(MDOC.KVL02821);
      r.QOCARGOS = ConceptSum();
      r.QDESCUENTOS = f * Number(MDOC.KVL02822);
      r.QIMPUESTOS = (Number(MDOC.KVL02823) + Number(MDOC.KVL02824)) * f;
      r.QTOTAL = f * Number(MDOC.KVL02825);
      r.QRETENCION = waybill ? Number(CPOR.KVL02846) : Number();
    }
    // Has to follow the lookups above, because the captions are built from the names they fill in.
    Group(s.order, r);
    rows.push_back(std::move(r));
  });
  // Sorting happens before the queue is filled because the report takes the rows in queue order
  // and breaks when QNORDEN changes.
  std::stable_sort(rows.begin(), rows.end(), [&s](const SalesRow& a, const SalesRow& b) { return Before(s.order, a, b); });
  for (const SalesRow& r : rows) listing.QRELACION.Add(r);
}

}  // namespace kvl::salesreports
