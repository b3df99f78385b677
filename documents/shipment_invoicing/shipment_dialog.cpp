// "Generación de Documentos": a client's uninvoiced bulk shipments planned
// into documents, reviewed in two lists, printed and written; and the
// dialog "Descuentos" that changes a planned document's shortage discount.
#include <string>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/shipment_invoicing/shipment_dialog.h"
#include "documents/shipment_invoicing/shipment_report.h"
#include "documents/shipment_invoicing/shipment_write.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl {

namespace shipments {

// Hands out one instance per thread, created on the first call and alive until the thread ends.
// EditDiscount fills it and ModificaDescuentos edits the same object, so both must run on the same
// thread; from another thread the dialog would see a separate, unseeded instance.
DiscountValues& DiscountExchange() {
  thread_local DiscountValues values;
  return values;
}

}  // namespace shipments

namespace {

namespace d = ui::declare;
using namespace shipments;

constexpr const char* kTitle = "Generación de Documentos";
constexpr const char* kCalendarTitle = "Selecciona Fecha";

// Numbering starts at 1 because 0 has other uses here: Set(0, ...) for the cursor, and the unused
// first slot of the focus table in Search. The window model, the Use bindings and the handlers all
// refer to controls by these ids.
enum : ui::ControlId {
  kTypePrompt = 1, kType, kFolioPrompt, kFolio, kDatePrompt, kDate, kDuePrompt, kDue, kClientPrompt, kClientNumber,
  kClientKey, kClientFind, kClientName, kAgreementPrompt, kAgreement, kRepresentativePrompt, kRepresentative,
  kLicencePrompt, kLicence, kRelationPrompt, kRelation, kGroupingPrompt, kGrouping, kDaysPrompt, kDays,
  kKindPrompt, kKind, kFromPrompt, kFrom, kFromCalendar, kToPrompt, kTo, kToCalendar, kUnitPrompt, kUnit,
  kUnitFind, kUnitName, kRoutePrompt, kRouteId, kRouteFind, kRouteName, kVatPrompt, kVat, kApplyDiscounts,
  kPercentPrompt, kPercent, kThousandPrompt, kThousand, kTolls, kTollPrompt, kTollConcept, kTollFind, kTollName,
  kReinvoice, kSearch, kSheet, kDocumentsTab, kDocuments, kShipmentsTab, kShipments, kReport, kGenerate, kClose,
};

std::string Amount(const Money& m) { return Format(Number(m), Picture::Of("@n-14.2")); }
std::string DateText(LONG date) { return Format(date, Picture::Of("@d06b")); }

// Rows fills its cells by position, so the sixteen columns here and the sixteen cells it builds
// for each document must stay in the same order. Of the two columns headed "Descuento", the first
// shows QDESCUENTO, the amount EditDiscount changes, and the second QPORDESCTO.
std::vector<ui::Column> DocumentColumns() {
  const ui::Align R = ui::Align::Right;
  std::vector<ui::Column> c = {
      d::Col("Documento", 60),      d::Col("Relación", 40, "", R),   d::Col("F.Operación", 48, "", R),
      d::Col("F.Vencimiento", 48, "", R), d::Col("Descripción", 120), d::Col("q Cliente", 0),
      d::Col("q Clave", 0),         d::Col("Subtotal", 56, "", R),   d::Col("Descuento", 56, "", R),
      d::Col("Descuento", 56, "", R), d::Col("Descto al Millar", 56, "", R), d::Col("Peaje", 56, "", R),
      d::Col("I.V.A.", 56, "", R),  d::Col("Retención", 30, "", R),  d::Col("Retención", 56, "", R),
      d::Col("Total", 60, "", R)};
  // Width 0 marks a column as carried but not shown. The client number and client key columns stay
  // in the model, so the cells after them keep their positions.
  for (ui::Column& col : c) col.hidden = col.width == 0;
  return c;
}

// Matched by position with the fourteen cells Rows builds for each shipment. The unit column has
// width 0 and is therefore hidden, yet its cell must still be supplied or the toll amount would
// land in the wrong column.
std::vector<ui::Column> ShipmentColumns() {
  const ui::Align R = ui::Align::Right;
  std::vector<ui::Column> c = {
      d::Col("Embarque", 40, "", R),  d::Col("Documento", 60),          d::Col("Origen", 30, "", R),
      d::Col("Destino", 30, "", R),   d::Col("Producto", 44),           d::Col("F.Salida", 48, "", R),
      d::Col("Volumen", 44, "", R),   d::Col("Tarifa", 56, "", R),      d::Col("Flete", 56, "", R),
      d::Col("Descto. Faltante", 56, "", R), d::Col("% Descuento", 56, "", R), d::Col("Descto al Millar", 56, "", R),
      d::Col("q Unidad", 0),          d::Col("Peaje", 56, "", R)};
  for (ui::Column& col : c) col.hidden = col.width == 0;
  return c;
}

// Clips the padding off the fixed-width type before adding the folio. Both lists build their
// document text here, so a shipment's "Documento" cell reads the same as the entry of its document
// in the first list.
std::string DocumentName(const Str<4>& type, ULONG folio) {
  return std::string(text::Clip(type.View())) + " " + Format(folio, Picture::Of("@n_6"));
}

// State and handlers of the main window. The controls are bound to fields of v; Search checks v
// and turns it into plan, Rows shows plan in the two lists, EditDiscount alters one planned
// document, and Generate writes the plan and resets for another run. Handlers call Win->Update
// first wherever they need what was just typed, since v may otherwise still hold the previous
// value.
struct ShipmentWindow : HandledWindow {
  Values v;
  // Filled by Search, altered by EditDiscount, and read by Report and Generate. It is not rebuilt
  // when an entry field changes, so the lists keep showing the last search until the next one.
  Plan plan;
  QIMPRIME print;
  // Tells whether clients are keyed by number (NCLIENTE) or by text (ACLIENTE). Init settles it
  // once, and from then on it selects the visible entry, the parsing in TakeClientKey and the
  // field focused after a failed check.
  bool numericKeys = true;
  // Must be set before the window runs: OpeningValues copies it into TIPO, where it has to equal
  // the first choice of the "Clasificación" list, and the unit prompts are built from it.
  std::string noun;

  void Rows() {
    std::vector<ui::ListRow> docs;
    for (const PlannedDocument& r : plan.facturas.Rows())
      docs.push_back(d::Row({DocumentName(r.QTDOCTO, r.QFOLIO), Format(r.QRELACION, Picture::Of("@n_6")),
                             DateText(r.QFOPER), DateText(r.QFVEN), std::string(r.QDESCRIP.Clip()),
                             std::to_string(r.QNUMCLIENTE), std::string(r.QALFACLIENTE.Clip()), Amount(r.QSUBTOTAL),
                             Amount(r.QDESCUENTO), Amount(r.QPORDESCTO), Amount(r.QMILDESCTO), Amount(r.QPEAJE),
                             Amount(r.QIVA), Format(Number(r.QPORRETENCION), Picture::Of("@n6.2")),
                             Amount(r.QIMPRETENCION), Amount(r.QTOTAL)}));
    // Replaces the whole list instead of patching rows, so the position of a list row equals the
    // position of its record in plan.facturas. EditDiscount relies on this when it passes the
    // selected row to Get.
    Win->SetRows(kDocuments, std::move(docs));
    std::vector<ui::ListRow> rows;
    for (const PlannedShipment& s : plan.embarques.Rows())
      rows.push_back(d::Row({std::to_string(s.QFOLIO), DocumentName(s.QSFACTURA, s.QFFACTURA),
                             std::to_string(s.QORIGEN), std::to_string(s.QDESTINO),
                             std::string(s.QPRODUCTO.Clip()), DateText(static_cast<LONG>(s.QFECHA)),
                             Format(s.QVOLUMEN, Picture::Of("@n10")),
                             Format(Number(s.QTARIFA), Picture::Of("@n-15.8")), Amount(s.QFLETE),
                             Amount(s.QDESCUENTO), Amount(s.QPORDESCTO), Amount(s.QMILDESCTO),
                             std::string(s.QUNIDAD.Clip()), Amount(s.QPEAJE)}));
    Win->SetRows(kShipments, std::move(rows));
  }

  // The window shown again; "&Reporte" and "&Genera" only with a plan.
  void Refresh() {
    // Both lists are rebuilt from plan before the display, so a method that changes plan only has
    // to call Refresh afterwards. An empty plan empties the lists and disables both buttons.
    Rows();
    const bool planned = plan.facturas.Records() != 0;
    Win->Set(kReport, ui::Prop::Disable, !planned);
    Win->Set(kGenerate, ui::Prop::Disable, !planned);
    Win->Display();
  }

  // A zero CPDESCTO or CMDESCTO locks the matching entry. With CPDESCTO 0 and CMDESCTO 5, for
  // example, the percentage is disabled and the per-thousand discount can be typed.
  void EnableDiscounts() {
    Win->Set(kPercent, ui::Prop::Disable, v.CPDESCTO == 0);
    Win->Set(kThousand, ui::Prop::Disable, v.CMDESCTO == 0);
  }
  // The concept entry and its finder follow the "Incluye Peaje" check box. This reads v.APEAJE, so
  // the check box has to be updated into v before the call.
  void EnableToll() {
    Win->Set(kTollConcept, ui::Prop::Disable, v.APEAJE == 0);
    Win->Set(kTollFind, ui::Prop::Disable, v.APEAJE == 0);
  }

  // All five dates and ranges start from the same day, GLO.VENFECHA, and unit and route start at
  // kAll because no key has been chosen. TDOCTO must be set before FOLIO, which is derived from
  // it.
  void OpeningValues() {
    v.FECHAINI = v.FECHAFIN = v.FECHA = v.FVEN = GLO.VENFECHA;
    v.TXTUNIDAD = kAll;
    v.TXTRUTA = kAll;
    v.TDOCTO = FirstDocumentType();
    v.FOLIO = NextFolioOf(v.TDOCTO.View());
    v.PIVA = GeneralVat();
    v.TIPO = noun;
  }

  int Init() override {
    const int level = WindowManager::Init();
    // When the base class cannot start, its level goes back unchanged and no control or value is
    // touched.
    if (level != Level::Benign) return level;
    numericKeys = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
    // The number entry and the key entry occupy the same rectangle in the window, so exactly one
    // of them is hidden. It is disabled as well, so that it cannot take input while invisible.
    Win->Set(numericKeys ? kClientKey : kClientNumber, ui::Prop::Hide, true);
    Win->Set(numericKeys ? kClientKey : kClientNumber, ui::Prop::Disable, true);
    OpeningValues();
    // No client has been chosen yet, so neither discount can be typed. ClientNamed opens them
    // through EnableDiscounts once a client is taken.
    Win->Set(kPercent, ui::Prop::Disable, true);
    Win->Set(kThousand, ui::Prop::Disable, true);
    EnableToll();
    Refresh();
    return level;
  }

  // Common end of the three ways to choose a client: typed number, typed key and finder. A zero
  // number or blank key empties the name without a search. EnableDiscounts comes after
  // LookUpClient because it judges the discount fields of v for the client now chosen.
  void ClientNamed() {
    if (numericKeys)
      v.TXTCLIENTE = v.NCLIENTE != 0 ? BuscaCliente(v.NCLIENTE, "") : std::string();
    else
      v.TXTCLIENTE = v.ACLIENTE.Blank() ? std::string() : BuscaCliente(0, v.ACLIENTE.View());
    LookUpClient(v);
    EnableDiscounts();
    Win->Display();
  }

  // Stores a key received as text in the field that the key kind calls for. The caller must follow
  // with ClientNamed, since the name and the discount entries are not refreshed here.
  void TakeClientKey(const std::string& key) {
    const std::string_view k = text::Clip(text::TrimLeft(key));
    if (numericKeys) {
      // Starts from zero and takes only the digits, so " 0123 " becomes 0, 1, 12, 123. An empty
      // answer leaves 0, which ClientNamed treats as no client.
      v.NCLIENTE = 0;
      for (const char ch : k)
        if (ch >= '0' && ch <= '9') v.NCLIENTE = v.NCLIENTE * 10 + static_cast<ULONG>(ch - '0');
    } else {
      v.ACLIENTE = k;
    }
  }

  // With pick, ValidaClave is called with key 0 and the number already in the field is ignored;
  // otherwise the typed number is passed. A typed 0 skips the validation and means no particular
  // unit, so the text becomes kAll. The same happens if ValidaClave answers 0.
  void TakeUnit(bool pick) {
    if (pick || v.UNIDAD != 0)
      v.UNIDAD = static_cast<ULONG>(ValidaClave(pick ? 0 : v.UNIDAD, "KVL03210", "", 0));
    v.TXTUNIDAD = v.UNIDAD != 0 ? BuscaDescripcion(v.UNIDAD, "KVL03210") : std::string(kAll);
    Win->Display();
  }
  // Follows the same steps as TakeUnit for the route table: 0 stands for all routes, and only a
  // nonzero number or a request from the finder reaches ValidaClave.
  void TakeRoute(bool pick) {
    if (pick || v.RUTA != 0) v.RUTA = static_cast<ULONG>(ValidaClave(pick ? 0 : v.RUTA, "KVL03400", "", 0));
    v.TXTRUTA = v.RUTA != 0 ? BuscaDescripcion(v.RUTA, "KVL03400") : std::string(kAll);
    Win->Display();
  }

  void TakeTollConcept(bool pick) {
    // Leaving the entry at 0 does nothing: no picker opens and the current name is kept.
    if (!pick && v.CPEAJE == 0) return;
    // The finder goes straight to the picker, because pick ends the test before the lookup. A
    // typed concept is looked up first, and the picker opens only if that fails. The shipments::
    // prefix is required, since this method's own name hides the function in the namespace.
    if (pick || !shipments::TakeTollConcept(v, v.CPEAJE)) {
      // The buffer is cleared before the typed key is put in it; the other order would wipe the
      // key. The same field then carries the picker's choice back, and it passes the same lookup
      // as a typed concept.
      Access::KVL02200->ClearBuffer();
      VCON.KVL02201 = v.CPEAJE;
      if (!OpenPicker("BrowseKVL02200") || !shipments::TakeTollConcept(v, VCON.KVL02201)) {
        // Reached when the picker is cancelled or its choice is not taken. The concept is cleared
        // and the focus returns to the entry, so that no half-accepted concept stays in v.
        ClearTollConcept(v);
        Win->Display();
        Win->Select(kTollConcept);
        return;
      }
    }
    Win->Display();
  }

  // date refers directly to a field of v and changes only when the calendar is accepted. Callers
  // update the window first, so that a date typed just before is the one passed to the calendar.
  void Calendar(LONG& date, ui::ControlId field) {
    CalendarClass calendar;
    if (calendar.Ask(kCalendarTitle, date)) {
      date = calendar.SelectedDate;
      Win->Display(field);
    }
  }

  void Search() {
    Win->Update();
    const Focus focus =
        CheckSearch(v, ui::MessageBoxes({"CONFIRMACION", ui::MessageIcon::Question, kNotice, ui::MessageIcon::Exclamation}));
    const ui::ControlId client = numericKeys ? kClientNumber : kClientKey;
    // Indexed by the numeric value of Focus, so the order must match that enum. Value 4, for
    // example, selects the client entry that is visible for the current key kind. Slot 0 belongs
    // to Focus::None, which is filtered out before the table is read.
    const ui::ControlId at[] = {0, kTollConcept, kPercent, kThousand, client, kFolio, kDate, kRepresentative, kType};
    if (focus != Focus::None) {
      Win->Select(at[static_cast<int>(focus)]);
      return;
    }
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    // Runs only after the checks have passed; a failed check returns earlier and leaves the
    // previous plan and lists as they were.
    MakePlan(v, plan);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    Refresh();
  }

  void EditDiscount() {
    // Nothing is edited without a plan or when the search was classified by route.
    if (plan.facturas.Records() == 0 || v.ByRoute()) return;
    const int row = Win->Selected(kDocuments);
    // Rows count from 1, so a smaller value means that nothing is selected. Get also makes the
    // chosen record the current one, and the dereferences and the Put below all act on that
    // record.
    if (row < 1 || !plan.facturas.Get(static_cast<std::size_t>(row))) return;
    DiscountValues& exchange = DiscountExchange();
    exchange.DESCUENTOS = plan.facturas->QDESCUENTO;
    // Set to 1 beforehand because the dialog never sets it: ModificaDescuentos only clears it to 0
    // when it is not accepted. Without this line, one cancelled edit would make every later one
    // look cancelled.
    exchange.accepted = 1;
    ModificaDescuentos();
    if (exchange.accepted != 1) return;
    ChangeDiscount(*plan.facturas, exchange.DESCUENTOS, v);
    // The change is made on the current record's buffer, so Put has to store it in the queue
    // before Refresh reads the rows again.
    plan.facturas.Put();
    Refresh();
  }

  // Prints from the plan in memory, including discounts changed since the search, and does not
  // need the documents to have been written. An empty print list ends in a message instead of a
  // report.
  void Report() {
    FillPrintList(plan, v, print);
    if (print.Records() == 0) {
      ui::MESSAGE(kNothingToPrint);
      return;
    }
    RelacionFacturas(print);
  }

  void Generate() {
    // Yes is the default button. Every other answer leaves the plan untouched and the window ready
    // to continue.
    if (ui::MESSAGE(kConfirm, "CONFIRMACION", ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                    ui::button::Yes) != ui::button::Yes)
      return;
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const WriteOutcome out = WritePlan(v, plan);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    // On failure, plan and v are not reset here, so the user can correct the cause and press
    // "&Genera" again without a new search.
    if (!out.kept) {
      ui::MESSAGE(out.failure + kNothingSaved, kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    // The type and last date reported by the run go into v before ResetAfterRun receives it, so
    // the next run continues from them.
    v.TDOCTO = out.type;
    v.FECHA = out.lastDate;
    ResetAfterRun(v, plan);
    // Both discounts are locked until a client is taken again, whatever the previous client
    // allowed. The toll controls instead follow the APEAJE value left by the reset.
    Win->Set(kPercent, ui::Prop::Disable, true);
    Win->Set(kThousand, ui::Prop::Disable, true);
    EnableToll();
    Refresh();
    // Shown after Refresh, so the window behind the message already reflects the finished run.
    ui::MESSAGE(kDone, kNotice, ui::MessageIcon::Asterisk);
    Win->Select(kFolio);
  }

  // The steps the controls declare (GeneraDocumentos).
  void TypeChosen() {
    // The chosen type must reach v before the folio is worked out from it. The proposed folio
    // replaces any number typed earlier.
    Win->Update(kType);
    v.FOLIO = NextFolioOf(v.TDOCTO.View());
    Win->Display(kFolio);
  }
  void ClientNumberTaken() {
    Win->Update(kClientNumber);
    // ValidaCliente answers with a key as text even for numeric clients, so TakeClientKey converts
    // it back. A zero number skips the validation, and ClientNamed then blanks the name.
    if (v.NCLIENTE != 0) TakeClientKey(ValidaCliente(v.NCLIENTE, ""));
    ClientNamed();
  }
  void ClientKeyTaken() {
    Win->Update(kClientKey);
    if (!v.ACLIENTE.Blank()) TakeClientKey(ValidaCliente(0, v.ACLIENTE.View()));
    ClientNamed();
  }
  void ClientPicked() {
    TakeClientKey(ValidaCliente(0, ""));
    ClientNamed();
  }
  void DaysTaken() {
    Win->Update(kDays);
    // Dates are day counts, so credit days are simply added: an operation date of 80000 with 30
    // days gives 80030. Only the due date changes.
    v.FVEN = v.FECHA + static_cast<LONG>(v.DIAS);
    Win->Display(kDue);
  }
  void DateTaken() {
    Win->Update(kDate);
    Win->Display(kDue);
  }
  // A double click on a document edits its discount.
  void DocumentAccepted() {
    if (Win->Keycode() == ui::key::MouseLeft2) EditDiscount();
  }
};

ui::Control Labelled(ui::Control c, const std::string& tip) { return d::Tip(std::move(c), tip); }

}  // namespace

void GeneraDocumentos() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // Declared before the model and the window because the handlers capture it by reference and the
  // controls are bound to its fields. Locals are destroyed in reverse order, so it outlives both.
  ShipmentWindow w;
  w.noun = std::string(text::Clip(GLO.NOMBRES[1].View()));
  if (w.noun.empty()) w.noun = "Unidad";
  // Opened before the type list is read below, and kept in scope until the window has finished,
  // since searching and writing happen inside Run.
  const OpenTables open(PlanTables());
  // The document types in key order.
  std::vector<std::string> types;
  {
    FileManager& all = *Access::KVL02100;
    all.ClearBuffer();
    // Walks the key until TryNext stops answering Benign. If Set fails, the loop is skipped and
    // the drop list is simply left without types.
    if (all.Set(&KVL02100::PKID_TIPODOCTO) == Level::Benign)
      while (all.TryNext() == Level::Benign) types.emplace_back(TDOC.KVL02101.Clip());
  }
  ui::WindowModel m;
  m.title = kTitle;
  // Places a control and returns it, so the calls can nest inside w.Accepted. The default height
  // of 10 suits prompts and texts; entries pass 12. Its parameter w is a width and hides the
  // window object only inside this lambda.
  const auto at = [](ui::Control c, int x, int y, int w, int h = 10) { return d::At(std::move(c), x, y, w, h); };
  m.controls = {
      at(d::Prompt(kTypePrompt, "Documento Inicial:"), 4, 6, 66),
      w.Accepted(at(Labelled(d::DropList(kType, "LOC:TDOCTO", types), "Tipo de Documento"), 72, 4, 44, 12),
                 [&w] { w.TypeChosen(); }),
      at(d::Prompt(kFolioPrompt, "Folio del Documento"), 124, 6, 70),
      at(Labelled(d::Entry(kFolio, "LOC:FOLIO", "@n_7"), "Folio del Documento"), 196, 4, 40, 12),
      at(d::Prompt(kDatePrompt, "F.Oper.:"), 246, 6, 32),
      w.Accepted(at(Labelled(d::Entry(kDate, "LOC:FECHA", "@d06b"), "Fecha de Operación"), 280, 4, 48, 12),
                 [&w] { w.DateTaken(); }),
      at(d::Prompt(kDuePrompt, "F.Ven.:"), 338, 6, 30),
      at(d::ReadOnly(d::Entry(kDue, "LOC:FVEN", "@d06b")), 370, 4, 48, 12),
      at(d::Prompt(kClientPrompt, "Cliente:"), 4, 20, 66),
      w.Accepted(at(Labelled(d::Entry(kClientNumber, "LOC:NCLIENTE", "@n_6"), "Número de Cliente"), 72, 18, 40, 12),
                 [&w] { w.ClientNumberTaken(); }),
      w.Accepted(at(Labelled(d::Entry(kClientKey, "LOC:ACLIENTE", "@s6"), "Clave de Cliente"), 72, 18, 40, 12),
                 [&w] { w.ClientKeyTaken(); }),
      w.Accepted(at(d::Finder(kClientFind, "?BuscaCliente", "Busca Cliente"), 114, 18, 12, 12),
                 [&w] { w.ClientPicked(); }),
      at(d::String(kClientName, "", "LOC:TXTCLIENTE", "@s50"), 130, 20, 190),
      at(d::Prompt(kAgreementPrompt, "Convenio:"), 326, 20, 40),
      at(d::ReadOnly(d::Entry(kAgreement, "LOC:CONVENIO", "@s30")), 370, 18, 140, 12),
      at(d::Prompt(kRepresentativePrompt, "Representante Legal"), 4, 34, 78),
      at(Labelled(d::Entry(kRepresentative, "LOC:DESCRIPCION", "@s40"), "Representante Legal"), 84, 32, 140, 12),
      at(d::Prompt(kLicencePrompt, "Número de Cédula"), 230, 34, 62),
      at(Labelled(d::Entry(kLicence, "LOC:CEDULA", "@s10"), "Número de Cédula"), 294, 32, 50, 12),
      at(d::Prompt(kRelationPrompt, "Número de Relación:"), 352, 34, 70),
      at(Labelled(d::Entry(kRelation, "LOC:RELACION", "@n_7"), "Relación"), 424, 32, 40, 12),
      at(d::Prompt(kGroupingPrompt, "Documentación"), 4, 48, 66),
      at(Labelled(d::Entry(kGrouping, "LOC:DOCUMENTO", "@n3"), "Documentación"), 72, 46, 24, 12),
      at(d::Prompt(kDaysPrompt, "Días de Crédito"), 104, 48, 56),
      w.Accepted(at(Labelled(d::Entry(kDays, "LOC:DIAS", "@n3"), "Días de Crédito"), 162, 46, 24, 12),
                 [&w] { w.DaysTaken(); }),
      at(d::Prompt(kKindPrompt, "Clasificación:"), 194, 48, 50),
      at(Labelled(d::DropList(kKind, "LOC:TIPO", {w.noun, shipments::kRoute}), "Clasificación de Embarques"), 246, 46,
         70, 12),
      at(d::Prompt(kVatPrompt, "Porcentaje de I.V.A."), 326, 48, 72),
      at(Labelled(d::Entry(kVat, "LOC:IVA", "@n3"), "Porcentaje de I.V.A."), 400, 46, 24, 12),
      at(d::Prompt(kFromPrompt, "Fecha Inicial"), 4, 62, 66),
      at(Labelled(d::Entry(kFrom, "LOC:FECHAINI", "@d06b"), "Fecha Inicial"), 72, 60, 48, 12),
      w.Accepted(
          at(d::Tip(d::Named(d::Button(kFromCalendar, "..."), "?CalendarioInicial"), "Calendario"), 122, 60, 12, 12),
          [&w] {
            // The whole window is updated before the calendar opens, because pressing the button
            // does not itself store the date typed in the neighbouring field in v.
            w.Win->Update();
            w.Calendar(w.v.FECHAINI, kFrom);
          }),
      at(d::Prompt(kToPrompt, "Fecha Final"), 140, 62, 44),
      at(Labelled(d::Entry(kTo, "LOC:FECHAFIN", "@d06b"), "Fecha Final"), 186, 60, 48, 12),
      w.Accepted(at(d::Tip(d::Named(d::Button(kToCalendar, "..."), "?CalendarioFinal"), "Calendario"), 236, 60, 12, 12),
                 [&w] {
                   w.Win->Update();
                   w.Calendar(w.v.FECHAFIN, kTo);
                 }),
      at(d::Prompt(kUnitPrompt, w.noun + ":"), 256, 62, 40),
      w.Accepted(at(Labelled(d::Entry(kUnit, "LOC:UNIDAD", "@n_6"), "Identificador de " + w.noun), 298, 60, 36, 12),
                 [&w] {
                   w.Win->Update(kUnit);
                   w.TakeUnit(false);
                 }),
      w.Accepted(at(d::Finder(kUnitFind, "?BuscaUnidad", "Busca " + w.noun), 336, 60, 12, 12),
                 [&w] { w.TakeUnit(true); }),
      at(d::String(kUnitName, "", "LOC:TXTUNIDAD", "@s20"), 352, 62, 90),
      at(d::Check(kApplyDiscounts, "¿ Aplica Descuentos ?", "LOC:DESCUENTO"), 4, 76, 90),
      at(d::Prompt(kPercentPrompt, "Porcentaje de Descuento"), 98, 76, 84),
      at(Labelled(d::Entry(kPercent, "LOC:PDESCTO", "@n6.2"), "Porcentaje de Descuento"), 184, 74, 32, 12),
      at(d::Prompt(kRoutePrompt, "Ruta:"), 256, 76, 40),
      w.Accepted(at(Labelled(d::Entry(kRouteId, "LOC:RUTA", "@n_6"), "Identificador de Ruta"), 298, 74, 36, 12),
                 [&w] {
                   w.Win->Update(kRouteId);
                   w.TakeRoute(false);
                 }),
      w.Accepted(at(d::Finder(kRouteFind, "?BuscaRuta", "Busca Ruta"), 336, 74, 12, 12), [&w] { w.TakeRoute(true); }),
      at(d::String(kRouteName, "", "LOC:TXTRUTA", "@s20"), 352, 76, 90),
      at(d::Check(kReinvoice, "¿ Re Facturación ?", "LOC:REFACTURA"), 4, 90, 90),
      at(d::Prompt(kThousandPrompt, "Descuento al Millar"), 98, 90, 84),
      at(Labelled(d::Entry(kThousand, "LOC:MDESCTO", "@n5"), "Descuento al Millar"), 184, 88, 32, 12),
      w.Accepted(at(d::Check(kTolls, "¿ Incluye Peaje ?", "LOC:APEAJE"), 256, 90, 76),
                 [&w] {
                   // Without this update, EnableToll would read the state of the check box from
                   // before the click.
                   w.Win->Update(kTolls);
                   w.EnableToll();
                 }),
      at(d::Prompt(kTollPrompt, "Concepto de Peaje"), 4, 104, 66),
      w.Accepted(at(Labelled(d::Entry(kTollConcept, "LOC:CPEAJE", "@n_6"), "Concepto de Peaje"), 72, 102, 36, 12),
                 [&w] {
                   w.Win->Update(kTollConcept);
                   w.TakeTollConcept(false);
                 }),
      w.Accepted(at(d::Finder(kTollFind, "?BuscaPeaje", "Busca Concepto de Peaje"), 110, 102, 12, 12),
                 [&w] { w.TakeTollConcept(true); }),
      at(d::String(kTollName, "", "LOC:TXTPEAJE", "@s20"), 126, 104, 90),
      w.Accepted(at(d::Tip(d::Button(kSearch, "&Embarques"), "Busca Embarques"), 450, 100, 60, 14),
                 [&w] { w.Search(); }),
      at(d::Sheet(kSheet, {d::Tab(kDocumentsTab, "&1) Facturas",
                                  {w.Accepted(at(d::List(kDocuments, DocumentColumns(), "?Facturas"), 8, 136, 498, 110),
                                              [&w] { w.DocumentAccepted(); })}),
                           d::Tab(kShipmentsTab, "&2) Embarques",
                                  {at(d::List(kShipments, ShipmentColumns(), "?Embarques"), 8, 136, 498, 110)})}),
         4, 120, 506, 130),
      w.Accepted(
          at(d::Tip(d::Button(kReport, "&Reporte"), "Imprime Relacion de Embarques por Documento"), 330, 254, 56, 14),
          [&w] {
            w.Win->Update();
            w.Report();
          }),
      w.Accepted(at(d::Tip(d::Button(kGenerate, "&Genera"), "Genera Documentos"), 392, 254, 56, 14),
                 [&w] {
                   // Brings the last typed values into v, because WritePlan receives v together
                   // with the plan.
                   w.Win->Update();
                   w.Generate();
                 }),
      at(d::Tip(d::Button(kClose, "&Cierra", false, ui::StdAction::Close), "Cierra la Ventana"), 454, 254, 56, 14)};
  ui::Window window(m);
  // Each Use ties a control to a field of w.v: Update moves the screen into the field and Display
  // shows the field again. A field changed in code therefore stays invisible until it is
  // displayed.
  window.Use(kFolio, ui::Bind(w.v.FOLIO));
  window.Use(kDate, ui::Bind(w.v.FECHA));
  window.Use(kDue, ui::Bind(w.v.FVEN));
  window.Use(kClientNumber, ui::Bind(w.v.NCLIENTE));
  window.Use(kClientKey, ui::Bind(w.v.ACLIENTE));
  window.Use(kClientName, ui::Bind(w.v.TXTCLIENTE));
  window.Use(kAgreement, ui::Bind(w.v.CONVENIO));
  window.Use(kRepresentative, ui::Bind(w.v.DESCRIPCION));
  window.Use(kLicence, ui::Bind(w.v.CEDULA));
  window.Use(kRelation, ui::Bind(w.v.RELACION));
  window.Use(kGrouping, ui::Bind(w.v.DOCUMENTO));
  window.Use(kDays, ui::Bind(w.v.DIAS));
  window.Use(kKind, ui::Bind(w.v.TIPO));
  window.Use(kFrom, ui::Bind(w.v.FECHAINI));
  window.Use(kTo, ui::Bind(w.v.FECHAFIN));
  window.Use(kUnit, ui::Bind(w.v.UNIDAD));
  window.Use(kUnitName, ui::Bind(w.v.TXTUNIDAD));
  window.Use(kRouteId, ui::Bind(w.v.RUTA));
  window.Use(kRouteName, ui::Bind(w.v.TXTRUTA));
  window.Use(kVat, ui::Bind(w.v.IVA));
  window.Use(kApplyDiscounts, ui::Bind(w.v.DESCUENTO));
  window.Use(kPercent, ui::Bind(w.v.PDESCTO));
  window.Use(kThousand, ui::Bind(w.v.MDESCTO));
  window.Use(kTolls, ui::Bind(w.v.APEAJE));
  window.Use(kTollConcept, ui::Bind(w.v.CPEAJE));
  window.Use(kTollName, ui::Bind(w.v.TXTPEAJE));
  window.Use(kReinvoice, ui::Bind(w.v.REFACTURA));
  // Init and all handlers work through Win, so it must be set before Run.
  w.Win = &window;
  w.Errors = KvlDocLoad().GlobalErrors();
  w.ProcedureName = "GeneraDocumentos";
  w.CancelControl = kClose;
  w.FirstField = kType;
  window.Use(kType, ui::Bind(w.v.TDOCTO));
  FocusHighlightClass focus(w, BrowseColours::OddRow);
  w.Run();
}

// Edits the amount in the thread's exchange object. The caller must first put the current discount
// there and set accepted to 1; afterwards it reads the result from the same place, as nothing is
// returned.
void ModificaDescuentos() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  enum : ui::ControlId { kPrompt = 1, kValue, kAccept, kCancel };
  DiscountValues& exchange = DiscountExchange();
  struct DiscountWindow : HandledWindow {
    bool accepted = false;
    // Update comes first so that the typed amount reaches the exchange object before the window
    // closes. This also happens on "&Cancela", so after a cancel the amount there may have changed
    // and only the accepted flag tells the caller to disregard it.
    void Closed(bool accept) {
      Win->Update();
      accepted = accept;
      SetResponse(accept ? Response::Completed : Response::Cancelled);
      Win->Close();
    }
  } w;
  ui::WindowModel m;
  m.title = "Descuentos";
  m.controls = {d::Prompt(kPrompt, "Descuento:"), d::Entry(kValue, "MOD:DESCUENTOS", "@n-14.2"),
                w.Accepted(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta"), [&w] { w.Closed(true); }),
                w.Accepted(d::Tip(d::Button(kCancel, "&Cancela"), "Cancela"), [&w] { w.Closed(false); })};
  ui::Window window(m);
  // Bound straight to the exchange object, so the dialog opens with the amount the caller put
  // there and needs no copy back.
  window.Use(kValue, ui::Bind(exchange.DESCUENTOS));
  w.Win = &window;
  w.Errors = KvlDocLoad().GlobalErrors();
  w.ProcedureName = "ModificaDescuentos";
  w.FirstField = kValue;
  w.Run();
  // Closed any other way than "&Acepta": the caller ignores the value.
  if (!w.accepted) exchange.accepted = 0;
}

namespace {
// Runs during static initialisation and registers the main window under its name. The discount
// dialog is not registered here; EditDiscount calls it directly, since it depends on values
// prepared by its caller.
const ui::ProcedureRegistration registerDialog("GeneraDocumentos", GeneraDocumentos);
}  // namespace

}  // namespace kvl
