/*
 * Builds the id bounds the report windows show, checks their order, works out who pays a document
 * and walks the documents of a date range. The walk leaves the current document in MDOC for its
 * callback. PayerOf reads MDOC and CPOR as they stand, so the matching records must be loaded
 * before it is called.
 */
#include "documents/sales_reports/report_parts.h"

#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "runtime/ui/dialogue.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::salesreports {

namespace {

ranges::IdFilter Bound(const char* table, const char* noun, bool first, const char* picture) {
  ranges::IdFilter f;
  f.table = table;
  f.prompt = std::string(noun) + (first ? " Inicial:" : " Final:");
  f.use = first ? "LOC:COLINI" : "LOC:COLFIN";
  f.picture = picture;
  f.descriptionUse = first ? "LOC:COLTXTINI" : "LOC:COLTXTFIN";
  f.buttonName = std::string("?Busca") + noun + (first ? "Inicial" : "Final");
  f.buttonTip = std::string("Busca ") + noun;
  f.zeroText = first ? "Inicial" : "Final";
  f.Reset();
  return f;
}

}  // namespace

ranges::IdFilter CollaboratorBound(bool first) { return Bound("KVL01600", "Colaborador", first, "@n_3"); }
ranges::IdFilter RouteBound(bool first) { return Bound("KVL03400", "Ruta", first, "@n_6"); }

Payer PayerOf(std::string_view whoPays) {
  const std::string_view pays = text::Clip(whoPays);
  if (pays == "Remitente") return {CPOR.KVL02833, std::string(text::Clip(CPOR.KVL02833A.View())), "Origen"};
  if (pays == "Destinatario") return {CPOR.KVL02834, std::string(text::Clip(CPOR.KVL02834A.View())), "Destino"};
  // Any other text also gets the document's own client, but with known false.
  Payer own{MDOC.KVL02803, std::string(text::Clip(MDOC.KVL02803A.View())), "Cliente"};
  own.known = pays == "Cliente";
  return own;
}

bool IdRangeRight(const ranges::IdFilter& from, ranges::IdFilter& to, const char* message, ui::Window& w) {
  if (!ranges::IdsWrong(from, to)) return true;
  ui::MESSAGE(message, ranges::kNotice, ui::MessageIcon::Exclamation);
  to.Reset();
  w.Display();
  w.Select(to.Entry());
  return false;
}

void EachDocumentDated(LONG from, LONG to, const std::vector<FileManager*>& lookups, const std::function<void()>& visit) {
  FileManager& documents = *Access::KVL02800;
  documents.ClearBuffer();
  MDOC.KVL02805 = from;
  // When the key can't be positioned the walk ends without a visit, as for an empty period.
  if (documents.SetAt(KVL02800::AKFOPERA) != Level::Benign) return;
  ReadOn(
      documents,
      [&] {
        // The key runs in date order, so the first later date ends the read; an earlier one is
        // only passed over.
        if (MDOC.KVL02805 > to) return false;
        if (MDOC.KVL02805 >= from) visit();
        return true;
      },
      lookups);
}

}  // namespace kvl::salesreports
