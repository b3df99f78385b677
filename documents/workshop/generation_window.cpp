// "Generación de Documentos": the finished work orders not documented yet
// are listed by equipment, partner and dates; the user gives the documents'
// client, type, first folio, date and description, takes the orders to
// document (dragging them or with the picker's buttons) and generates one
// document per order.
#include <algorithm>

#include "common/catalog/catalog.h"
#include "common/fleet/equipment_kind.h"
#include "common/folios/folios.h"
#include "common/parties/party_lookups.h"
#include "common/pickers/document_picker.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/workshop/generation.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace workshop;

constexpr const char* kTitle = "Generación de Documentos";
constexpr const char* kCalendarTitle = "Selecciona Fecha";
constexpr const char* kAll = "TODOS";
constexpr const char* kNoneFound = "No se encontraron mantenimientos pendientes de documentar ...";
constexpr const char* kNoClient = "Teclee el cliente del documento a generar ...";
constexpr const char* kNoType = "Teclee el tipo de documento a generar ...";
constexpr const char* kZeroFolio = "El Folio del documento a generar no puede ser cero ...";
constexpr const char* kBlankType = "Los tipos de documentos no pueden ser iguales ...";
constexpr const char* kNotInvoice =
    "La consolidación que desea hacer no procede ,Verifique los tipos de documentos ...";
constexpr const char* kNothingChosen = "No se selecciono información para generar los documentos ... ";

// No control has id 0: Notice takes 0 as leaving the focus alone, and Generate sets the cursor
// through it. Each block starts at a round number, so ids can be added to one block without moving
// the next.
enum : ui::ControlId {
  kOrdersGroup = 1, kKindPrompt, kKind, kEquipPrompt, kEquip, kEquipFind, kEquipName,
  kPartnerPrompt, kPartner, kPartnerFind, kPartnerName,
  kFromPrompt, kFrom, kFromCalendar, kToPrompt, kTo, kToCalendar, kLoad, kPending,
  kDocsGroup = 40, kClientPrompt, kClientN, kClientA, kClientFind, kClientName,
  kTypePrompt, kType, kFolio, kTypeFind, kDatePrompt, kDate, kDateCalendar,
  kDescriptionPrompt, kDescription, kChosen,
  kMoveOne = 80, kMoveAll, kRemoveOne, kRemoveAll, kBin,
  kGenerate = 90, kCancel, kClose,
};

const TwoListPicker::Controls kPicker{kPending, kChosen, kBin, kMoveOne, kMoveAll, kRemoveOne, kRemoveAll};

// Order, partner of its equipment, delivery date, subtotal, equipment kind,
// economic number, collaborator, "Externo" or "Interno", total cost.
struct Pending {
  ULONG qConsec = 0;
  // Read from the unit or trailer, not from the order. It is listed under Propietario and is not
  // the client the documents are made out to.
  ULONG qClienteN = 0;
  LONG qFechaOp = 0;
  // Summed by RowOf from the order's task prices, while qCosto is copied from the order itself, so
  // the two can differ.
  Decimal<11, 2> qSubtotal;
  std::string qTEquipo, qNEconomico, qColaborador, qTMtto;
  Decimal<11, 2> qCosto;
};

std::string Money(const Decimal<11, 2>& v) { return Format(v, "n-13.2"); }
std::string Day(LONG date) { return Format(date, "@d06b"); }

// A key of 0 gives an empty text without a look-up, which is how clearing an id also clears the
// name beside it.
std::string Described(ULONG key, const char* label, std::size_t width) {
  return key == 0 ? std::string() : text::Clipped(text::Truncate(BuscaDescripcion(key, label), width));
}

// Holds the values bound to the controls and the three lists an order passes through. Load fills
// QREMISION, a move stages orders in QPASO, Merge adds them to QFACTURA, and Generate sends the
// numbers in QFACTURA to workshop::Generate. Orders are copied between the lists, so a moved order
// stays among the pending ones and a removed one need not be put back. The controls are bound by
// reference to these members and the handlers capture the object, so it must outlive its window.
struct GenerationWindow : HandledWindow {
  // selection
  std::string kind;
  ULONG equipment = 0;
  std::string equipmentName;
  ULONG partner = 0;
  std::string partnerName;
  LONG dateFrom = 0, dateTo = 0;
  // the documents
  ULONG clientN = 0;
  std::string clientA, clientName;
  std::string type;
  ULONG folio = 0;
  LONG date = 0;
  std::string description;
  // hidden state
  bool numericKeys = true;
  std::vector<Pending> QREMISION;  // pending orders
  std::vector<Pending> QFACTURA;   // the documents to generate
  std::vector<Pending> QPASO;      // orders being moved
  TwoListPicker picker;
  waybill::AfterSaveProcedures procedures = waybill::InstalledAfterSaveProcedures();

  // The base class goes first, and a level other than Benign is handed back before any control is
  // touched. The picker gets its four moves and the emptying of the chosen list as callbacks, so
  // buttons and dragging share one set of rules.
  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    pickers::Init(picker, *Win, kPicker,
                  {[this](int row) { MoveOne(row); }, [this] { MoveAll(); }, [this](int row) { RemoveOne(row); },
                   [this] {
                     QFACTURA.clear();
                     ShowChosen();
                   }});
    AddItem(picker);
    // The numeric and the text client key lie at the same place in the window, so exactly one of
    // them is shown and enabled, according to numericKeys.
    for (ui::ControlId c : {kClientN}) numericKeys ? Win->Unhide(c) : Win->Hide(c);
    numericKeys ? Win->Hide(kClientA) : Win->Unhide(kClientA);
    Win->Set(kClientN, ui::Prop::Disable, !numericKeys);
    Win->Set(kClientA, ui::Prop::Disable, numericKeys);
    ShowPending();
    ShowChosen();
    Win->Display();
    return level;
  }

  // The focus is moved before the message, so the user is on the field to correct once it is
  // closed. A focus of 0 leaves it where it was.
  void Notice(const char* text, ui::ControlId focus) {
    if (focus) Win->Select(focus);
    Win->Display();
    ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation);
  }

  static bool Units(std::string_view k) { return fleet::KindOfEquipment(k) == fleet::EquipmentKind::Unit; }

  // ---- selection ----

  void KindChosen() {
    // With every kind listed, an id could mean a unit or a trailer. The id is therefore cleared as
    // well as disabled, otherwise Load would go on filtering by it.
    const bool all = kind == kAll;
    Win->Set(kEquip, ui::Prop::Disable, all);
    Win->Set(kEquipFind, ui::Prop::Disable, all);
    if (all) {
      equipment = 0;
      equipmentName.clear();
      Win->Display();
      return;
    }
    // The id already typed is checked again under the new kind: 12 entered for a unit is now
    // looked up as trailer 12. An id of 0 opens nothing.
    CheckEquipment(false);
  }

  void CheckEquipment(bool button) {
    // Any kind other than a unit is looked up among the trailers; the fields that lead here are
    // disabled while all kinds are chosen.
    const char* label = Units(kind) ? "KVL03210" : "KVL03310";
    // The button opens the list (the look-up of id 0).
    if (button || equipment != 0) equipment = static_cast<ULONG>(ValidaClave(button ? 0 : equipment, label, "", 0));
    equipmentName = Described(equipment, label, 10);
    Win->Display();
  }

  void CheckPartner(bool button) {
    if (button || partner != 0) partner = static_cast<ULONG>(ValidaClave(button ? 0 : partner, "KVL03100", "", 0));
    partnerName = Described(partner, "KVL03100", 50);
    // The documents go to the client the partner invoices to.
    if (partner != 0 && Fetch(KVL03100::PKID_SOCIO, partner)) {
      // A partner that is found replaces the client already entered, both halves of the key and
      // the name. Partner 0, or one not on file, leaves the client as it is.
      clientN = SOC.KVL03118;
      clientA = text::Clipped(SOC.KVL03118A.View());
      clientName = text::Clipped(text::Truncate(BuscaCliente(clientN, clientA), 40));
    }
    Win->Display();
  }

  // Tries the typed key first and opens the client list when that fails or when the button was
  // pressed. Leaving the field blank only clears the name and opens no list.
  void LookUpClient(bool button) {
    const ui::ControlId field = numericKeys ? kClientN : kClientA;
    if (!button && (numericKeys ? clientN == 0 : text::Clip(clientA).empty())) {
      clientName.clear();
      Win->Display();
      return;
    }
    Access::KVL00100->ClearBuffer();
    // The key has a numeric and a text half, and the half not in use must be 0 or blank for the
    // fetch to match: client 15 is looked up as 15 with an empty text.
    CTE.KVL00101 = numericKeys ? clientN : 0;
    CTE.KVL00101A = numericKeys ? std::string() : clientA;
    bool found = !button && Access::KVL00100->TryFetch(KVL00100::PKCLAVE) == Level::Benign;
    if (!found) {
      // The buffer is filled again after the failed fetch, so the list opens with the typed key in
      // it. The client picked is then read from the same buffer.
      Access::KVL00100->ClearBuffer();
      CTE.KVL00101 = numericKeys ? clientN : 0;
      CTE.KVL00101A = numericKeys ? std::string() : clientA;
      found = OpenPicker("BrowseKVL00100");
    }
    if (found) {
      clientN = CTE.KVL00101;
      clientA = text::Clipped(CTE.KVL00101A.View());
      clientName = text::Clipped(text::Truncate(CTE.KVL00102.View(), 40));
    } else {
      // Leaving the list without a choice drops the unknown key, so MayMove refuses to move orders
      // until a client is given.
      if (numericKeys) clientN = 0;
      else clientA.clear();
      clientName.clear();
      Win->Select(field);
    }
    Win->Display();
  }

  // A blank type makes MayMove refuse further moves. A null notice clears it silently, as when the
  // user leaves the type list without choosing.
  void ClearType(const char* notice) {
    type.clear();
    Win->Select(kType);
    Win->Display();
    if (notice) ui::MESSAGE(notice, kNotice, ui::MessageIcon::Exclamation);
  }

  // The documents' type, typed or picked: either way only a type printed as
  // an invoice.
  void LookUpType(bool button) {
    if (!button && text::Clip(type).empty()) return ClearType(kBlankType);
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = type;
    bool found = !button && Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign;
    if (!found) {
      Access::KVL02100->ClearBuffer();
      TDOC.KVL02101 = type;
      found = OpenPicker("BrowseKVL02100");
    }
    if (!found) return ClearType(nullptr);
    // Checked after both ways of finding the type, because the list can also return one that is
    // not an invoice.
    if (text::Clipped(TDOC.KVL02116.View()) != "Factura") return ClearType(kNotInvoice);
    type = text::Clipped(TDOC.KVL02101.View());
    // Proposes the folio after the type's counter, so a counter of 41 gives 42. It is only a
    // starting point: the user may change it, and each document takes the first free folio from
    // there when it is written.
    folio = TDOC.KVL02105 + 1;
    Win->Display();
  }

  // The caller's date is changed through the reference, and only when a day was accepted; closing
  // the calendar leaves it as it was.
  void Calendar(LONG& value) {
    CalendarClass calendar;
    if (calendar.Ask(kCalendarTitle, value)) {
      value = calendar.SelectedDate;
      Win->Display();
    }
  }

  // ---- the pending orders ----

  // The order in EMAN as a row, or nothing when its equipment does not
  // exist or belongs to another partner than the one chosen.
  std::optional<Pending> RowOf(const KVL09800& o) {
    Pending p;
    p.qConsec = o.KVL09801;
    p.qFechaOp = static_cast<LONG>(o.KVL09804);
    p.qTEquipo = fleet::ShownKind(o.KVL09805.View());
    const bool units = Units(o.KVL09805.View());
    if (units) {
      if (!Fetch(KVL03210::PKID_UNIDAD, o.KVL09806)) return std::nullopt;
      p.qClienteN = UNI.KVL03219;
      p.qNEconomico = text::Clipped(UNI.KVL03212.View());
    } else {
      if (!Fetch(KVL03310::PKID_REMOLQUE, o.KVL09806)) return std::nullopt;
      p.qClienteN = REM.KVL03317;
      p.qNEconomico = text::Clipped(REM.KVL03312.View());
    }
    // The partner is known only once the equipment has been read, so this filter sits here and not
    // with the others in Load.
    if (partner != 0 && p.qClienteN != partner) return std::nullopt;
    p.qColaborador = Described(o.KVL09808, "KVL01600", 20);
    // The external party's key also has a numeric and a text half; either one filled in makes the
    // work external.
    p.qTMtto = o.KVL09809 != 0 || !o.KVL09809A.Blank() ? "Externo" : "Interno";
    p.qCosto = o.KVL09814;
    // The scan starts at the order's first task and ends when the order number changes, so tasks
    // of 100.00 and 250.50 give 350.50. An order without tasks keeps 0.
    Access::KVL09910->ClearBuffer();
    TMAN.KVL09911 = o.KVL09801;
    if (Access::KVL09910->SetAt(KVL09910::FKID_ORDEN) == Level::Benign)
      while (Access::KVL09910->TryNext() == Level::Benign && TMAN.KVL09911 == o.KVL09801)
        p.qSubtotal += Number(TMAN.KVL09918);
    return p;
  }

  // Finished, with no document type or folio stamped and not cancelled. Run::Order repeats these
  // four tests under the row lock, so a change here must be made there too: an order listed here
  // but refused there is skipped without a notice.
  static bool Eligible(const KVL09800& o) {
    return o.KVL09804 != 0 && o.KVL09823.Blank() && o.KVL09824 == 0 && o.KVL09819 == 0;
  }

  void Load() {
    QREMISION.clear();
    FileManager& orders = *Access::KVL09800;
    orders.ClearBuffer();
    // A negative date would turn into a huge unsigned value and start the scan beyond the stored
    // orders, so it is raised to 0. The range goes by KVL09802, whereas the row shows KVL09804.
    EMAN.KVL09802 = static_cast<ULONG>(std::max<LONG>(dateFrom, 0));
    std::vector<KVL09800> read;
    // Orders come in date order, so the scan can stop at the first one after dateTo; orders of
    // that day itself are included.
    if (orders.SetAt(KVL09800::AKFOPERACION) == Level::Benign)
      while (orders.TryNext() == Level::Benign && static_cast<LONG>(EMAN.KVL09802) <= dateTo) {
        if (!Eligible(EMAN)) continue;
        // Both texts are turned into kinds before they are compared, so the wording stored in the
        // order need not equal the one held by the window.
        if (kind != kAll && fleet::KindOfEquipment(EMAN.KVL09805.View()) != fleet::KindOfEquipment(kind)) continue;
        if (equipment != 0 && EMAN.KVL09806 != equipment) continue;
        read.push_back(EMAN);
      }
    // The look-ups of RowOf run after the scan has ended, on copies of the orders. An order it
    // gives no row for is left out of the list.
    for (const KVL09800& o : read)
      if (auto row = RowOf(o)) QREMISION.push_back(std::move(*row));
    ShowPending();
    // With nothing found the selection stays enabled, so the user can change it and load again.
    if (QREMISION.empty()) return Notice(kNoneFound, 0);
    EnableSelection(false);
  }

  // Locks the partner, the dates and the load button while orders are listed, so the list keeps
  // matching the partner and dates it was read with. CancelGeneration unlocks them.
  void EnableSelection(bool on) {
    for (ui::ControlId c : {kPartner, kPartnerFind, kFrom, kFromCalendar, kTo, kToCalendar, kLoad})
      Win->Set(c, ui::Prop::Disable, !on);
  }

  void ShowPending() {
    std::vector<ui::ListRow> rows;
    // The cells follow the seven columns of DocumentColumns and then the five Model adds for this
    // list. Document type and client stay blank, since a pending order has neither yet.
    for (const Pending& p : QREMISION)
      rows.push_back(d::Row({"", Format(p.qConsec, "n_6"), Format(p.qClienteN, "n_6"), "", Day(p.qFechaOp), "NO",
                             Money(p.qSubtotal), p.qTEquipo, p.qNEconomico, p.qColaborador, p.qTMtto, Money(p.qCosto)}));
    Win->SetRows(kPending, rows);
    if (!rows.empty() && Win->Selected(kPending) == 0) Win->Set(kPending, ui::Prop::Selected, std::int64_t{1});
  }

  void ShowChosen() {
    std::vector<ui::ListRow> rows;
    for (const Pending& p : QFACTURA)
      rows.push_back(
          d::Row({"", Format(p.qConsec, "n_6"), Format(p.qClienteN, "n_6"), "", Day(p.qFechaOp), "NO", Money(p.qSubtotal)}));
    Win->SetRows(kChosen, rows);
    const int n = static_cast<int>(rows.size());
    // Removing rows can leave the selection past the end: with row 3 of 3 removed, 3 is greater
    // than the 2 left and row 1 is selected. An empty list gets no selection.
    if (n > 0 && (Win->Selected(kChosen) == 0 || Win->Selected(kChosen) > n))
      Win->Set(kChosen, ui::Prop::Selected, std::int64_t{1});
  }

  // ---- moves ----

  bool MayMove() {
    // Client, type and first folio serve the whole run, so they are asked for before the first
    // order is moved. Only the first one missing is reported, with the focus put on its field.
    if (numericKeys ? clientN == 0 : text::Clip(clientA).empty()) {
      Notice(kNoClient, numericKeys ? kClientN : kClientA);
      return false;
    }
    if (text::Clip(type).empty()) {
      Notice(kNoType, kType);
      return false;
    }
    if (folio == 0) {
      Notice(kZeroFolio, kFolio);
      return false;
    }
    return true;
  }

  // The pending order read again: false when it no longer exists.
  static bool Exists(const Pending& p) { return Fetch(KVL09800::PKID_ORDEN, p.qConsec); }

  // Staging and merging use this to keep an order from being listed twice, while RemoveOne goes by
  // the order number alone.
  static bool SameOrder(const Pending& a, const Pending& b) {
    return a.qConsec == b.qConsec && a.qClienteN == b.qClienteN && a.qFechaOp == b.qFechaOp;
  }

  void Stage(const Pending& p) {
    if (std::none_of(QPASO.begin(), QPASO.end(), [&](const Pending& s) { return SameOrder(s, p); }))
      QPASO.push_back(p);
  }

  void MoveOne(int row) {
    // Brings what is typed in the fields into the bound members; without it MayMove would judge
    // the old client, type and folio.
    Win->Update();
    if (!MayMove()) return;
    // Rows count from 1, so row 1 is element 0. Row 0, the value of a list with nothing selected,
    // ends here.
    if (row < 1 || row > static_cast<int>(QREMISION.size())) return;
    // An order deleted since it was listed is passed over without a notice. Whether it has been
    // documented or cancelled meanwhile is tested only when the documents are written.
    if (!Exists(QREMISION[row - 1])) return;
    Stage(QREMISION[row - 1]);
    Merge();
  }

  void MoveAll() {
    Win->Update();
    if (!MayMove()) return;
    // The chosen list is rebuilt in the order of the pending one: with 12 and 9 chosen and 9, 12
    // and 15 pending, it becomes 9, 12, 15.
    QFACTURA.clear();
    for (const Pending& p : QREMISION)
      if (Exists(p)) Stage(p);
    Merge();
  }

  // The staged orders after those in the list, each once.
  void Merge() {
    // With 7 and 9 chosen and 9 and 12 staged, the result is 7, 9, 12. This is also the order in
    // which the documents are made and take their folios.
    std::vector<Pending> QFACTURAPASO = QFACTURA;
    for (const Pending& s : QPASO)
      if (std::none_of(QFACTURAPASO.begin(), QFACTURAPASO.end(), [&](const Pending& c) { return SameOrder(c, s); }))
        QFACTURAPASO.push_back(s);
    // Staging must end empty, or the next move would bring these orders back even after they were
    // removed.
    QPASO.clear();
    QFACTURA = std::move(QFACTURAPASO);
    ShowChosen();
  }

  void RemoveOne(int row) {
    if (row < 1 || row > static_cast<int>(QFACTURA.size())) return;
    // The number is copied first because erasing shifts the elements, and a reference into the
    // list would then name another order.
    const ULONG gone = QFACTURA[row - 1].qConsec;
    std::erase_if(QFACTURA, [&](const Pending& c) { return c.qConsec == gone; });
    ShowChosen();
  }

  // ---- generation ----

  void Generate() {
    Win->Update();
    if (QFACTURA.empty()) return Notice(kNothingChosen, kMoveOne);
    GenerationRequest r;
    for (const Pending& p : QFACTURA) r.orders.push_back(p.qConsec);
    // LookUpClient and CheckPartner fill both halves of the key, but only the half in use is sent;
    // the other goes as 0 or blank.
    r.client = numericKeys ? clientN : 0;
    r.clientKey = numericKeys ? std::string() : clientA;
    r.type = type;
    r.folio = folio;
    r.date = date;
    r.description = description;
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    // Qualified because this method has the same name and would hide the function. The call
    // returns after the commit or the rollback, so printing never holds the transaction open.
    const GenerationOutcome o = workshop::Generate(r);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    // A run can also be kept with no folio, when every order was skipped or added up to 0. Then
    // nothing is sealed or printed and no message appears.
    if (!o.kept) {
      ui::MESSAGE(o.failure + kNothingGenerated, kNotice, ui::MessageIcon::Exclamation);
    } else if (!o.folios.empty()) {
      SealAndPrint(r, o,
                   [] {
                     return ui::MESSAGE(kPrintQuestion, kQuestion, ui::MessageIcon::Question,
                                        ui::button::Yes | ui::button::No, ui::button::Yes) == ui::button::Yes;
                   },
                   procedures);
    }
    // Reached after a failure too: the window closes either way, and another attempt starts with a
    // newly opened window.
    SetResponse(Response::Completed);
    Win->Close();
  }

  // Empties the lists, staging included, and unlocks the selection. The filters and the document's
  // client, type, folio and date keep their values for the next load.
  void CancelGeneration() {
    QREMISION.clear();
    QFACTURA.clear();
    QPASO.clear();
    ShowPending();
    ShowChosen();
    EnableSelection(true);
  }
};

ui::Control Finder(ui::ControlId id, const char* name, const std::string& tip, int x, int y) {
  return d::At(d::Finder(id, name, tip), x, y, 12, 12);
}
ui::Control Field(ui::ControlId id, const char* use, const char* picture, int x, int y, int w) {
  return d::At(d::Entry(id, use, picture), x, y, w, 11);
}
// Placed one unit lower than asked, as Label is, so its text lines up with an entry field given
// the same y.
ui::Control Shown(ui::ControlId id, const char* use, int x, int y, int w) {
  return d::At(d::String(id, "", use), x, y + 1, w, 10);
}
ui::Control Label(ui::ControlId id, const std::string& text, int x, int y) {
  return d::At(d::Prompt(id, text), x, y + 1, 50, 10);
}

// Shared by both lists. ShowPending and ShowChosen fill their cells by position, so adding or
// moving a column here means changing both.
std::vector<ui::Column> DocumentColumns() {
  return {d::Col("Tipo de Documento", 30), d::Col("Orden", 30, "", ui::Align::Right),
          d::Col("Propietario", 40, "", ui::Align::Right), d::Col("Cliente", 30), d::Col("Fecha", 48),
          d::Col("¿ Documento en Dolares ?", 40), d::Col("Subtotal", 50, "", ui::Align::Right)};
}

ui::WindowModel Model(GenerationWindow& w, const std::string& unitNoun, const std::string& trailerNoun,
                      const std::string& partnerNoun) {
  ui::WindowModel m;
  m.title = kTitle;
  m.at = {0, 0, 470, 330};
  m.icon = "~Vorn.ico";
  // Ties a control to the code run when it is accepted. The handlers hold w by reference and run
  // while the window is open, long after Model has returned.
  auto on = [&w](ui::Control control, std::function<void()> handler) {
    return w.Accepted(control, std::move(handler));
  };
  std::vector<ui::Control> c;
  c.push_back(Label(kKindPrompt, "Tipo de Equipo:", 10, 14));
  // The list offers the configured nouns while w.kind holds the stored word; the binding made in
  // ConsolidaMtto translates between them.
  c.push_back(on(d::At(d::DropList(kKind, "LOC:TEQUIPO", {kAll, unitNoun, trailerNoun}), 62, 14, 70, 11), [&w] {
    w.Win->Update();
    w.KindChosen();
  }));
  c.push_back(Label(kEquipPrompt, "Equipo:", 10, 30));
  c.push_back(on(d::Tip(Field(kEquip, "LOC:UNIDAD", "@n_3", 62, 30, 24), "Identificador del Equipo"),
                 [&w] { w.CheckEquipment(false); }));
  c.push_back(on(Finder(kEquipFind, "?BuscaEquipo", "Busca Equipo", 88, 30), [&w] {
    // A button handler first brings in what is still being typed, so the look-up works on the
    // current fields and does not overwrite them with older values.
    w.Win->Update();
    w.CheckEquipment(true);
  }));
  c.push_back(Shown(kEquipName, "LOC:DESUNIDAD", 102, 30, 100));
  c.push_back(Label(kPartnerPrompt, partnerNoun + ":", 10, 46));
  c.push_back(on(d::Tip(Field(kPartner, "LOC:CVENUM", "@n-6", 62, 46, 34), "Identificador de " + partnerNoun),
                 [&w] { w.CheckPartner(false); }));
  c.push_back(on(Finder(kPartnerFind, "?BuscaSocio", "Busca " + partnerNoun, 98, 46), [&w] {
    w.Win->Update();
    w.CheckPartner(true);
  }));
  c.push_back(Shown(kPartnerName, "LOC:NOMBRE", 10, 60, 192));
  c.push_back(Label(kFromPrompt, "Fecha Inicial:", 10, 76));
  c.push_back(Field(kFrom, "LOC:FECHAINI", "@d06b", 62, 76, 50));
  c.push_back(
      on(Finder(kFromCalendar, "?CalendarioInicial", "Selecciona Fecha", 114, 76), [&w] { w.Calendar(w.dateFrom); }));
  c.push_back(Label(kToPrompt, "Fecha Final:", 10, 92));
  c.push_back(Field(kTo, "LOC:FECHAFIN", "@d06b", 62, 92, 50));
  c.push_back(on(Finder(kToCalendar, "?CalendarioFinal", "Selecciona Fecha", 114, 92), [&w] { w.Calendar(w.dateTo); }));
  c.push_back(on(d::Tip(d::Named(d::At(d::Button(kLoad, "Mantenimientos"), 10, 108, 70, 14), "?CargaMantenimientos"),
                        "Mantenimientos Pendientes de Documentar"),
                 [&w] {
                   w.Win->Update();
                   w.Load();
                 }));
  {
    std::vector<ui::Column> cols = DocumentColumns();
    for (const char* h : {"Equipo", "N.Económico", "Colaborador", "Tipo"}) cols.push_back(d::Col(h, 45));
    cols.push_back(d::Col("Costo", 50, "", ui::Align::Right));
    ui::Control list = d::Named(d::List(kPending, std::move(cols)), "?Pendientes");
    list.hscroll = true;
    c.push_back(d::At(list, 10, 126, 192, 172));
  }
  m.controls.push_back(d::At(d::Group(kOrdersGroup, "Mantenimientos", std::move(c)), 4, 2, 202, 300));
  pickers::Append(m.controls, kPicker, 210, 140);
  // The vector was moved into the first group, so it is cleared before it collects the controls of
  // the second.
  c.clear();
  c.push_back(Label(kClientPrompt, "Cliente:", 250, 14));
  c.push_back(on(d::Tip(Field(kClientN, "LOC:CLAVEFACNUM", "@n_6", 302, 14, 34), "Clave de Cliente"),
                 [&w] { w.LookUpClient(false); }));
  c.push_back(on(d::Tip(Field(kClientA, "LOC:CLAVEFACALFA", "@s6", 302, 14, 34), "Clave de Cliente"),
                 [&w] { w.LookUpClient(false); }));
  c.push_back(on(Finder(kClientFind, "?BuscaCliente", "Busca Cliente", 338, 14), [&w] {
    w.Win->Update();
    w.LookUpClient(true);
  }));
  c.push_back(Shown(kClientName, "LOC:NOMBREFAC", 250, 28, 212));
  c.push_back(Label(kTypePrompt, "Documento:", 250, 44));
  c.push_back(
      on(d::Tip(Field(kType, "LOC:SERIEFAC", "@s4", 302, 44, 24), "Tipo de Documento"), [&w] { w.LookUpType(false); }));
  c.push_back(d::Tip(Field(kFolio, "LOC:FOLIOFAC", "@n_6", 328, 44, 34), "Folio"));
  c.push_back(on(Finder(kTypeFind, "?BuscaTipo", "Busca Tipo de Documento", 364, 44), [&w] {
    w.Win->Update();
    w.LookUpType(true);
  }));
  c.push_back(Label(kDatePrompt, "Fecha:", 250, 60));
  c.push_back(Field(kDate, "LOC:FECOPERFAC", "@d06b", 302, 60, 50));
  c.push_back(on(Finder(kDateCalendar, "?Calendario", "Selecciona Fecha", 354, 60), [&w] { w.Calendar(w.date); }));
  c.push_back(Label(kDescriptionPrompt, "Descripción:", 250, 76));
  c.push_back(Field(kDescription, "LOC:DESCRIPCION", "@s40", 302, 76, 160));
  {
    ui::Control list = d::Named(d::List(kChosen, DocumentColumns()), "?Documentos");
    list.hscroll = true;
    c.push_back(d::At(list, 250, 94, 212, 204));
  }
  m.controls.push_back(d::At(d::Group(kDocsGroup, "Documento Consolidado", std::move(c)), 244, 2, 222, 300));
  std::vector<ui::Control>& b = m.controls;
  b.push_back(on(d::At(d::Button(kGenerate, "Generar Documentos"), 170, 306, 84, 16), [&w] { w.Generate(); }));
  b.push_back(on(d::At(d::Button(kCancel, "Cancelar Generación de Documentos"), 260, 306, 146, 16),
                 [&w] { w.CancelGeneration(); }));
  b.push_back(d::Tip(d::At(d::Button(kClose, "&Cierra", false, ui::StdAction::Close), 412, 306, 50, 16),
                     "Cierra la Ventana"));
  pickers::Declare(m, kPicker);
  return m;
}

}  // namespace

void ConsolidaMtto() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // Stays open as long as the window, for the look-ups and the loading. workshop::Generate opens
  // the tables it needs by itself.
  const OpenTables open({Access::KVL09800, Access::KVL09910, Access::KVL03210, Access::KVL03310, Access::KVL03100,
                         Access::KVL00100, Access::KVL01000, Access::KVL02000, Access::KVL02100, Access::KVL01600});
  const std::string unitNoun = text::Clipped(GLO.NOMBRES[1].View());
  const std::string trailerNoun = text::Clipped(GLO.NOMBRES[2].View());
  const std::string partnerNoun = text::Clipped(GLO.NOMBRES[4].View());
  // Declared before the window built from it, so it is destroyed after it and the bindings and
  // handlers never outlast their target.
  GenerationWindow w;
  ui::Window window(Model(w, unitNoun, trailerNoun, partnerNoun));
  // The kind held as the stored word, shown as the noun.
  w.kind = fleet::StoredWord(fleet::EquipmentKind::Unit);
  Access::KVL01000->Set();
  // When there is no settings row the buffer is cleared, so the values read next are blank or 0
  // and not left over from an earlier read.
  if (Access::KVL01000->TryNext() != Level::Benign) Access::KVL01000->ClearBuffer();
  w.numericKeys = catalog::NumericKind(CCAR.KVL01001.View());
  Access::KVL02000->Set();
  if (Access::KVL02000->TryNext() != Level::Benign) Access::KVL02000->ClearBuffer();
  // The working day comes from the sales settings, not from the computer's clock. The range
  // offered is its whole month: a day in February of a leap year gives the 1st to the 29th. With
  // no day set, the dates stay 0.
  const LONG day = CVTA.KVL02001;
  if (day != 0) {
    const int y = Year(day), mo = Month(day);
    w.dateFrom = Date(mo, 1, y);
    w.dateTo = Date(mo, DaysInMonth(y, mo), y);
  }
  w.date = day;
  window.Use(kKind, fleet::KindShownAsNoun(ui::Bind(w.kind)));
  window.Use(kEquip, ui::Bind(w.equipment));
  window.Use(kEquipName, ui::Bind(w.equipmentName));
  window.Use(kPartner, ui::Bind(w.partner));
  window.Use(kPartnerName, ui::Bind(w.partnerName));
  window.Use(kFrom, ui::Bind(w.dateFrom));
  window.Use(kTo, ui::Bind(w.dateTo));
  window.Use(kClientN, ui::Bind(w.clientN));
  window.Use(kClientA, ui::Bind(w.clientA));
  window.Use(kClientName, ui::Bind(w.clientName));
  window.Use(kType, ui::Bind(w.type));
  window.Use(kFolio, ui::Bind(w.folio));
  window.Use(kDate, ui::Bind(w.date));
  window.Use(kDescription, ui::Bind(w.description));
  // Init and the handlers reach the controls through this pointer, so it is set before Run.
  w.Win = &window;
  w.Errors = KvlDocLoad().GlobalErrors();
  w.ProcedureName = "ConsolidaMtto";
  w.CancelControl = kClose;
  w.FirstField = kKind;
  FocusHighlightClass focus(w, BrowseColours::OddRow);
  GLOBALRESPONSE = w.Run();
}

namespace {
// Built when the program starts, which makes the procedure known by name before anything asks for
// it.
const ui::ProcedureRegistration registerWindow("ConsolidaMtto", ConsolidaMtto);
}  // namespace

}  // namespace kvl
