// The pre-trip list "Captura Informes de Viajes Previos": the trip list's
// declaration over the trip reports marked as pre-trips, with their
// waybill's columns and "Documento", which has the waybill of a terminated
// trip made.
#include <charconv>
#include <string>

#include "common/catalog/catalog.h"
#include "tables/trips.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "traffic/pretrip/pretrip.h"
#include "traffic/trips/trip_list.h"

namespace kvl {

using namespace catalog;

namespace {

// The waybill's cells, after the shared ones.
enum Cell : std::size_t { kTerminated = 17, kDocType = traffic::kTripListCells, kDocFolio };

constexpr ui::ControlId kDocumentButton = traffic::kTripListButtons;

bool Set(const std::vector<std::string>& cells, std::size_t column) {
  if (column >= cells.size()) return false;
  const std::string_view v = text::Clip(text::TrimLeft(cells[column]));
  long long n = 0;
  std::from_chars(v.data(), v.data() + v.size(), n);
  return n != 0;
}
bool Blank(const std::vector<std::string>& cells, std::size_t column) {
  return column >= cells.size() || text::Clip(text::TrimLeft(cells[column])).empty();
}

// "Documento" only for a terminated trip without its waybill yet.
void DocumentState(ui::Window& w, const std::vector<std::string>* cells) {
  w.Set(kDocumentButton, ui::Prop::Disable,
        !(cells && Set(*cells, kTerminated) && Blank(*cells, kDocType) && !Set(*cells, kDocFolio)));
}

bool Confirmed(const std::string& question) {
  return ui::MESSAGE(question, pretrip::kConfirm, ui::MessageIcon::Exclamation, ui::button::Yes | ui::button::No) ==
         ui::button::Yes;
}

void MakeWaybill(ListWindow&) {
  if (TVIA.KVL03927 == 0 || !TVIA.KVL03932.Blank() || TVIA.KVL03933 != 0) return;
  if (!Confirmed(pretrip::kAskWaybill)) return;
  pretrip::GenerateWaybill(TVIA.KVL03911.View(), TVIA.KVL03912);
}

}  // namespace

const Member& InformesPrevios() {
  static const Member m = [] {
    traffic::TripListValues v;
    v.title = "Captura Informes de Viajes Previos";
    v.listProcedure = "BrowseKVL03910Previo";
    v.formProcedure = "UpdateKVL03910Previo";
    v.entity = "Informe de Viaje Previo";
    v.preTrips = 1;
    ListColumn docType{"Tipo", 24, ui::Align::Left, "s4", KVL03910::F::KVL03932};
    docType.group = "Documento";
    ListColumn docFolio{"Folio", 30, ui::Align::Right, "n_6", KVL03910::F::KVL03933};
    docFolio.group = "Documento";
    v.columns = {docType, docFolio};
    v.buttons = {{"Documento", "Genera Documento", MakeWaybill}};
    v.rowsShown = DocumentState;
    return traffic::TripList(v);
  }();
  return m;
}

void BrowseKVL03910Previo() { BrowseCatalog(InformesPrevios()); }

namespace {
const Registration registration(InformesPrevios, {{"BrowseKVL03910Previo", BrowseKVL03910Previo}});
}  // namespace

}  // namespace kvl
