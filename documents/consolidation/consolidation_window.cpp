// "Consolidación de Documentos": the documents of one type not consolidated
// yet are listed, the user takes those that go into one new document
// (dragging them or with the picker's buttons), gives the new document's
// parameters and generates it.
#include <algorithm>
#include <optional>

#include "common/catalog/catalog.h"
#include "common/cfd/generator.h"
#include "common/folios/folios.h"
#include "common/parties/party_lookups.h"
#include "common/pickers/document_picker.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/consolidation/consolidation.h"
#include "documents/kvldoc.h"
#include "documents/waybill/unit_checks.h"
#include "tables/clients.h"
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
using namespace consolidation;

constexpr const char* kTitle = "Consolidación de Documentos";
constexpr const char* kCalendarTitle = "Select a Date";
constexpr const char* kNoSourceType = "Falta definir el tipo de documento ...";
constexpr const char* kNoClient = "Falta definir el cliente del documento ...";
constexpr const char* kNoType = "Falta definir el tipo de documento ...";
constexpr const char* kZeroFolio = "El Folio del documento no puede ser cero ...";
constexpr const char* kSameTypes = "Los tipos de documentos son iguales, Desea Continuar ?";
constexpr const char* kNotAllowed = "La consolidación que desea hacer no procede, Verifique los tipos de documentos ...";
constexpr const char* kNotAllowedTyped =
    "La consolidación que desea hacer no procede ,Verifique los tipos de documentos ...";
constexpr const char* kBackupSame = "Los tipos de documentos no pueden ser iguales ...";
constexpr const char* kWorkshopMissing =
    "El formulario de documentos de taller no está disponible; el documento quedó registrado . . . ";

// Ids run in blocks: the source group from 1 to 26, the target group from 40 to 72, the picker
// from 80 and the closing buttons from 90, so a new source control can take 27 without renumbering
// the rest. Zero must stay unused: Notice reads it as "no focus change", and Generate passes it to
// set the window's own cursor.
enum : ui::ControlId {
  kSourceGroup = 1, kSrcClientPrompt, kSrcClientN, kSrcClientA, kSrcClientFind, kSrcClientName,
  kFromPrompt, kFrom, kFromCalendar, kToPrompt, kTo, kToCalendar,
  kSrcTypePrompt, kSrcType, kSrcTypeFind, kSrcTypeName,
  kSrcUnitPrompt, kSrcUnit, kSrcUnitFind, kSrcUnitName,
  kSrcRoutePrompt, kSrcRoute, kSrcRouteFind, kSrcRouteName,
  kList, kCandidates,
  kTargetGroup = 40, kClientPrompt, kClientN, kClientA, kClientFind, kClientName,
  kTypePrompt, kType, kFolio, kTypeFind, kTypeName,
  kDatePrompt, kDate, kDateCalendar,
  kBackupPrompt, kBackup, kBackupFolio, kBackupFind,
  kDescriptionPrompt, kDescription,
  kUnitPrompt, kUnit, kUnitFind, kUnitName,
  kDriverPrompt, kDriver, kDriverFind, kDriverName,
  kRoutePrompt, kRoute, kRouteFind, kRouteName,
  kChosen,
  kMoveOne = 80, kMoveAll, kRemoveOne, kRemoveAll, kBin,
  kGenerate = 90, kCancel, kClose,
};

// One set of ids ties the two lists, the bin and the four buttons together. Model hands it to
// pickers::Append and pickers::Declare, and Init to pickers::Init, so the three calls must keep
// naming the same controls.
const TwoListPicker::Controls kPicker{kCandidates, kChosen, kBin, kMoveOne, kMoveAll, kRemoveOne, kRemoveAll};

// Type codes are compared through this rather than with ==, so that a typed code and the stored
// one match after folding. Print formats in FormatAllowed are compared exactly instead.
bool Same(std::string_view a, std::string_view b) { return text::CompareFolded(a, b) == 0; }

// A candidate (and a row staged for the consolidation list).
// Type, folio, client number and key, operation date, "D" or "P", amounts.
struct Candidate {
  std::string QSERIE;
  ULONG QCONSEC = 0;
  ULONG QCLIENTEN = 0;
  std::string QCLIENTEA;
  LONG QFECHAOP = 0;
  std::string QPDOLAR;
  Decimal<11, 2> QSUBTOTAL, QIVA, QTOTAL, QCOMISION, QIEPS;
};

// A source in the consolidation list.
struct Chosen : Candidate {
  // Both target fields are only for show in the list. Merge rewrites them on every row; RequestOf
  // takes the type and folio from the window's own fields, not from here.
  std::string target;
  ULONG targetFolio = 0;
};

// Copies out of the record passed in, so the row keeps its values when the shared MDOC buffer is
// read again for the next document. The character fields lose their trailing blanks on the way.
Candidate CandidateOf(const KVL02800& h) {
  Candidate c;
  c.QSERIE = text::Clipped(h.KVL02801.View());
  c.QCONSEC = h.KVL02802;
  c.QCLIENTEN = h.KVL02803;
  c.QCLIENTEA = text::Clipped(h.KVL02803A.View());
  c.QFECHAOP = h.KVL02805;
  // Any non-zero KVL02811 counts as dollars, the same test TakeCurrency and DollarsOfRate make.
  c.QPDOLAR = h.KVL02811 != 0 ? "D" : "P";
  c.QSUBTOTAL = h.KVL02821;
  c.QIVA = h.KVL02824;
  c.QTOTAL = h.KVL02825;
  c.QCOMISION = h.KVL02827;
  c.QIEPS = h.KVL02823;
  return c;
}

// The target print formats a source print format allows.
bool FormatAllowed(std::string_view source, std::string_view target) {
  // The formats form a ladder, Cotización, Pedido, Remisión, Factura, and a target may stand on
  // the source's step or a later one. A "Remisión" source accepts "Remisión" or "Factura" and
  // refuses "Pedido". The comparison is exact, accents and capitals included.
  const std::string s = text::Clipped(source), t = text::Clipped(target);
  if (s == "Cotización") return t == "Cotización" || t == "Pedido" || t == "Remisión" || t == "Factura";
  if (s == "Pedido") return t == "Pedido" || t == "Remisión" || t == "Factura";
  if (s == "Remisión") return t == "Remisión" || t == "Factura";
  // Any other source format ends here, "Factura" itself and the empty format of a source type not
  // yet chosen included, and allows only "Factura".
  return t == "Factura";
}
// Serves only to choose between the two refusal texts in LookUpTargetType; it has no part in
// whether a consolidation is allowed.
bool NamedFormat(std::string_view f) {
  const std::string s = text::Clipped(f);
  return s == "Cotización" || s == "Pedido" || s == "Remisión";
}

std::string Money(const Decimal<11, 2>& v) { return Format(v, "n-13.2"); }
std::string Day(LONG date) { return Format(date, "@d06b"); }

// Holds the window's state and the handlers Model attaches to its controls. ListCandidates fills
// QREMISION from the filter; MoveOne and MoveAll reread the documents and stage them in QPASO;
// Merge carries the stage into QFACTURA; Generate turns QFACTURA and the target fields into a
// request. The look-ups pass their results through the shared record buffers (CTE, TDOC, UNI,
// RUTA, MDOC), so each must copy what it needs before another read of the same table.
struct ConsolidationWindow : HandledWindow {
  // filter
  ULONG srcClientN = 0;
  std::string srcClientA, srcClientName;
  // Both ends belong to the range. ConsolidaDoctos presets them to a whole month when the sales
  // settings hold a day; otherwise they start at zero.
  LONG dateFrom = 0, dateTo = 0;
  // srcFormat is kept beside the code because TDOC is overwritten by the later look-ups of the
  // target and backup types, while FormatAllowed still needs the source's format.
  std::string srcType, srcTypeName, srcFormat;
  ULONG srcUnit = 0, srcRoute = 0;
  std::string srcUnitName, srcRouteName;
  // the consolidated document
  ULONG clientN = 0;
  std::string clientA, clientName;
  std::string type, typeName;
  ULONG folio = 0;
  LONG date = 0;
  std::string backup;
  ULONG backupFolio = 0;
  std::string description;
  ULONG unit = 0, driver = 0, route = 0;
  std::string unitName, driverName, routeName;
  // hidden state
  bool numericKeys = true;
  // Becomes true when a document with a non-zero KVL02811 is taken. The rate below is compared
  // only while this is true; for pesos it plays no part.
  bool dollars = false;
  Decimal<11, 6> rate;
  bool selected = false;
  // A copy of the traffic settings, made before the window runs. CheckDriver looks at KVL03005 in
  // it, and CrewSettings hands it whole to the unit check.
  KVL03000 traffic{};
  std::vector<Candidate> QREMISION;  // the QREMISION
  std::vector<Chosen> QFACTURA;      // the consolidation list
  // A stage that is empty between user actions: MoveOne and MoveAll fill it and Merge, which both
  // call last, empties it.
  std::vector<Candidate> QPASO;      // QPASO
  TwoListPicker picker;

  // Needs Win and numericKeys set beforehand, which ConsolidaDoctos does before Run. When the base
  // initialisation does not return Benign, its level goes straight back and no control is touched.
  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // The handlers are given in the order move one, move all, remove one, remove all. The last one
    // empties the list directly instead of going through Merge, as no rows remain to relabel or
    // sort.
    pickers::Init(picker, *Win, kPicker,
                  {[this](int row) { MoveOne(row); }, [this] { MoveAll(); }, [this](int row) { RemoveOne(row); },
                   [this] {
                     QFACTURA.clear();
                     ShowChosen();
                   }});
    AddItem(picker);
    ShowKeyKind();
    ShowCandidates();
    ShowChosen();
    Win->Display();
    return level;
  }

  // Moves the focus and redraws before the message opens, so that a field just cleared already
  // shows empty behind it. A focus of 0 leaves the focus where it is.
  void Notice(const char* text, ui::ControlId focus) {
    if (focus) Win->Select(focus);
    Win->Display();
    ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation);
  }

  // The number field and the alphanumeric field of a client share one place in the window, so
  // exactly one of each pair may be visible. The hidden one is disabled too, which keeps it from
  // taking input.
  void ShowKeyKind() {
    for (ui::ControlId c : {kSrcClientN, kClientN}) numericKeys ? Win->Unhide(c) : Win->Hide(c);
    for (ui::ControlId c : {kSrcClientA, kClientA}) numericKeys ? Win->Hide(c) : Win->Unhide(c);
    for (ui::ControlId c : {kSrcClientN, kClientN}) Win->Set(c, ui::Prop::Disable, !numericKeys);
    for (ui::ControlId c : {kSrcClientA, kClientA}) Win->Set(c, ui::Prop::Disable, numericKeys);
  }

  // ---- look-ups ----

  // The client with the typed key into CTE; missing (or with `direct`) the
  // picker, positioned on it. False when nothing was found or chosen.
  static bool PickClient(ULONG& n, std::string& a, bool direct) {
    Access::KVL00100->ClearBuffer();
    CTE.KVL00101 = n;
    CTE.KVL00101A = a;
    if (!direct && Access::KVL00100->TryFetch(KVL00100::PKCLAVE) == Level::Benign) return true;
    // The typed keys are put back after a failed fetch, so that the picker opens on what the user
    // typed, whatever the fetch left in the buffer.
    Access::KVL00100->ClearBuffer();
    CTE.KVL00101 = n;
    CTE.KVL00101A = a;
    return OpenPicker("BrowseKVL00100");
  }

  // One routine serves both clients; the references choose which set of members it changes. With
  // `direct`, as the search button calls it, the empty-key test and the fetch are skipped and the
  // picker opens at once.
  void LookUpClient(bool source, bool direct) {
    ULONG& n = source ? srcClientN : clientN;
    std::string& a = source ? srcClientA : clientA;
    std::string& name = source ? srcClientName : clientName;
    const ui::ControlId field = numericKeys ? (source ? kSrcClientN : kClientN) : (source ? kSrcClientA : kClientA);
    // An emptied key is a valid entry: the name goes too, and no picker or notice appears.
    if (!direct && (numericKeys ? n == 0 : text::Clip(a).empty())) {
      name.clear();
      Win->Display();
      return;
    }
    if (PickClient(n, a, direct)) {
      // Only the key kind in use is copied back, so the other key keeps the empty value it started
      // with. ListCandidates compares both keys of a document with these two.
      if (numericKeys) n = CTE.KVL00101;
      else a = text::Clipped(CTE.KVL00101A.View());
      name = std::string(text::Truncate(CTE.KVL00102.View(), source ? 50 : 40));
    } else {
      // Leaving the picker without a choice clears number, key and name together, so that no name
      // remains beside a client that was not found, and the focus returns to the key field.
      n = 0;
      a.clear();
      name.clear();
      Win->Select(field);
    }
    Win->Display();
  }

  // A document type typed or picked into TDOC; false when nothing was
  // found or chosen.
  static bool PickType(const std::string& code, bool direct) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    // An empty code is not fetched; it goes straight to the picker. On success the caller must
    // read the type from TDOC at once, as the next type look-up reuses that buffer.
    if (!direct && !code.empty() && Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign)
      return true;
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    return OpenPicker("BrowseKVL02100");
  }

  // Code, format and name are set or cleared together, so srcFormat does not outlast the type it
  // belongs to. The code is taken from the record rather than from the typed text, since the
  // picker may have returned another type.
  void LookUpSourceType(bool direct) {
    if (!direct && srcType.empty()) {
      srcTypeName.clear();
      srcFormat.clear();
      Win->Display();
      return;
    }
    if (PickType(srcType, direct)) {
      srcType = text::Clipped(TDOC.KVL02101.View());
      srcFormat = text::Clipped(TDOC.KVL02116.View());
      srcTypeName = text::Clipped(TDOC.KVL02102.View());
    } else {
      srcType.clear();
      srcFormat.clear();
      srcTypeName.clear();
      Win->Select(kSrcType);
    }
    Win->Display();
  }

  // The unit or route of the filter: typed and looked up, or picked.
  void LookUpFilter(bool isUnit, bool direct) {
    ULONG& id = isUnit ? srcUnit : srcRoute;
    std::string& name = isUnit ? srcUnitName : srcRouteName;
    FileManager& f = isUnit ? *Access::KVL03210 : *Access::KVL03400;
    // Zero means "no filter" for units and routes, and ListCandidates skips the test for it, so
    // clearing the field simply drops the condition.
    if (!direct && id == 0) {
      name.clear();
      Win->Display();
      return;
    }
    f.ClearBuffer();
    if (isUnit) UNI.KVL03211 = id;
    else RUTA.KVL03401 = id;
    // The search button leaves found false here and so falls through to the picker; a typed id
    // reaches the picker only when its record is not found.
    bool found = !direct && f.TryFetch(isUnit ? KVL03210::PKID_UNIDAD : KVL03400::PKID_RUTA) == Level::Benign;
    if (!found) {
      f.ClearBuffer();
      if (isUnit) UNI.KVL03211 = id;
      else RUTA.KVL03401 = id;
      found = OpenPicker(isUnit ? "BrowseKVL03210" : "BrowseKVL03400");
    }
    if (found) {
      id = isUnit ? UNI.KVL03211 : RUTA.KVL03401;
      name = isUnit ? text::Clipped(UNI.KVL03212.View()) : std::string(text::Truncate(RUTA.KVL03402.View(), 30));
    } else {
      id = 0;
      name.clear();
      Win->Select(isUnit ? kSrcUnit : kSrcRoute);
    }
    Win->Display();
  }

  // Common end of each refused or abandoned target type. The folio keeps its value, but MayMove
  // stops at the empty type before it looks at the folio.
  void ClearTarget() {
    type.clear();
    typeName.clear();
    Win->Select(kType);
    Win->Display();
  }

  // The consolidated type, typed (asking when it equals the source type)
  // or picked.
  void LookUpTargetType(bool direct) {
    if (!direct && type.empty()) {
      ClearTarget();
      return;
    }
    // Consolidating into the source's own type is allowed after a confirmation. It is asked here
    // for a typed code, before any reading, and once more below if the code was not found and the
    // picker then returned the source type. A type chosen with the search button is not asked
    // about.
    if (!direct && Same(type, srcType) &&
        ui::MESSAGE(kSameTypes, kQuestion, ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                    ui::button::Yes) != ui::button::Yes) {
      ClearTarget();
      return;
    }
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = type;
    bool typed = !direct && Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign;
    if (!typed) {
      if (!PickType(type, true)) {
        ClearTarget();
        return;
      }
      if (!direct && Same(text::Clipped(TDOC.KVL02101.View()), srcType)) {
        // TDOC is a shared buffer, so the chosen record is set aside while the question is open
        // and put back afterwards; the format, code, name and folio below are all read from it.
        const KVL02100 picked = TDOC;
        if (ui::MESSAGE(kSameTypes, kQuestion, ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                        ui::button::Yes) != ui::button::Yes) {
          ClearTarget();
          return;
        }
        TDOC = picked;
      }
    }
    if (!FormatAllowed(srcFormat, TDOC.KVL02116.View())) {
      // The text depends on the source format: a typed target whose source is none of the three
      // named formats gets the second wording. Everything needed from TDOC and srcFormat is read
      // before the message opens.
      const bool odd = !direct && !NamedFormat(srcFormat);
      ClearTarget();
      ui::MESSAGE(odd ? kNotAllowedTyped : kNotAllowed, kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    type = text::Clipped(TDOC.KVL02101.View());
    typeName = text::Clipped(TDOC.KVL02102.View());
    // The proposed folio is one more than the type's KVL02105: with 41 there, 42 is offered. The
    // field stays editable, and an accepted change goes through Merge to relabel the chosen rows.
    folio = TDOC.KVL02105 + 1;
    Win->Display();
  }

  // The backup type must differ from the target type. The typed code is tested before the look-up
  // and the record found is tested again, because the picker can return the target type even when
  // something else was typed.
  void LookUpBackup(bool direct) {
    // Clears the code and returns the focus in each refusal. The message appears only when the two
    // types are equal; an empty field or an abandoned picker is refused silently.
    const auto refuse = [this](bool tell) {
      backup.clear();
      Win->Select(kBackup);
      Win->Display();
      if (tell) ui::MESSAGE(kBackupSame, kNotice, ui::MessageIcon::Exclamation);
    };
    if (!direct && backup.empty()) return refuse(false);
    if (!direct && Same(backup, type)) return refuse(true);
    if (!PickType(backup, direct)) return refuse(false);
    if (Same(text::Clipped(TDOC.KVL02101.View()), type)) return refuse(true);
    backup = text::Clipped(TDOC.KVL02101.View());
    backupFolio = TDOC.KVL02105 + 1;
    Win->Display();
  }

  waybill::CrewCheckSettings CrewSettings() const {
    return waybill::CrewCheckSettingsOf(traffic, GLO.KVLFECHA, GLO.VENFECHA, 0);
  }

  // Key 0 gives an empty text without any look-up. Otherwise the description is cut to the width
  // first and then stripped of trailing blanks, so a cut that ends on a blank leaves none.
  static std::string Described(ULONG key, const char* label, std::size_t width) {
    return key == 0 ? std::string() : text::Clipped(text::Truncate(BuscaDescripcion(key, label), width));
  }

  void CheckDriver(bool validate) {
    // `validate` is false in two cases: the field was emptied, or the driver came from the unit's
    // record. In both the key is used as it stands and ValidaClave is not called.
    if (validate) driver = static_cast<ULONG>(ValidaClave(driver, "KVL03600", "", 0));
    driverName = Described(driver, "KVL03600", 20);
    // The driver's own check runs only if there is a driver and the traffic settings have a
    // non-zero KVL03005. A notice from it means refusal: driver and name are cleared before it is
    // shown.
    if (driver != 0 && traffic.KVL03005 != 0) {
      if (const char* notice = waybill::NoticeOf(waybill::CheckDriver(driver, GLO.VENFECHA))) {
        driver = 0;
        driverName.clear();
        return Notice(notice, kDriver);
      }
    }
    Win->Display();
  }

  void CheckUnit(bool button) {
    // An emptied field skips ValidaClave and ends with no unit, whereas the search button calls it
    // even for 0.
    if (button || unit != 0) unit = static_cast<ULONG>(ValidaClave(unit, "KVL03210", "", 0));
    unitName = Described(unit, "KVL03210", 20);
    if (unit == 0) return Win->Display();
    const waybill::UnitVerdict verdict = waybill::CheckUnit(unit, CrewSettings());
    if (const char* notice = waybill::NoticeOf(verdict)) {
      unit = 0;
      unitName.clear();
      return Notice(notice, kUnit);
    }
    // An accepted unit brings its driver along, replacing the one entered before. KVL03220 is read
    // from the UNI buffer, so no other unit may be read between the check and this line. The
    // driver then goes through CheckDriver like a typed one; any other verdict without a notice
    // keeps the unit and leaves the driver alone.
    if (verdict == waybill::UnitVerdict::Accepted) {
      driver = UNI.KVL03220;
      CheckDriver(false);
      return;
    }
    Win->Display();
  }

  void CheckRoute() {
    route = static_cast<ULONG>(ValidaClave(route, "KVL03400", "", 0));
    routeName = Described(route, "KVL03400", 20);
    Win->Display();
  }

  // Works on whichever date is passed by reference. When Ask returns false the date keeps its
  // value and nothing is redrawn.
  void Calendar(LONG& value) {
    CalendarClass calendar;
    if (calendar.Ask(kCalendarTitle, value)) {
      value = calendar.SelectedDate;
      Win->Display();
    }
  }

  // ---- the lists ----

  void ShowCandidates() {
    std::vector<ui::ListRow> rows;
    for (const Candidate& c : QREMISION)
      rows.push_back(d::Row({DocumentName(c.QSERIE, c.QCONSEC), Day(c.QFECHAOP), Money(c.QTOTAL), c.QPDOLAR}));
    Win->SetRows(kCandidates, rows);
    if (!rows.empty() && Win->Selected(kCandidates) == 0) Win->Set(kCandidates, ui::Prop::Selected, std::int64_t{1});
  }

  void ShowChosen() {
    std::vector<ui::ListRow> rows;
    for (const Chosen& c : QFACTURA)
      rows.push_back(d::Row({DocumentName(c.QSERIE, c.QCONSEC), Format(c.QCLIENTEN, "n_6"), c.QCLIENTEA,
                             Day(c.QFECHAOP), c.QPDOLAR, DocumentName(c.target, c.targetFolio), Money(c.QTOTAL)}));
    Win->SetRows(kChosen, rows);
    const int n = static_cast<int>(rows.size());
    // A selection that is missing or lies beyond the end returns to the first row. With row 5
    // selected and one of five rows removed, 5 is greater than 4 and row 1 is selected.
    if (n > 0 && (Win->Selected(kChosen) == 0 || Win->Selected(kChosen) > n))
      Win->Set(kChosen, ui::Prop::Selected, std::int64_t{1});
  }

  void ListCandidates() {
    QREMISION.clear();
    if (srcType.empty()) {
      ShowCandidates();
      return Notice(kNoSourceType, kSrcType);
    }
    // Without a client the documents of all clients are listed. With one, number and alphanumeric
    // key must both match, the unused one with its empty value.
    const bool byClient = srcClientN != 0 || !text::Clip(srcClientA).empty();
    FileManager& docs = *Access::KVL02800;
    docs.ClearBuffer();
    MDOC.KVL02801 = srcType;
    // Positions on the first document of the type and reads forward along that key until the type
    // changes. The type test in the loop is what ends it; without it the scan would run on into
    // the following types.
    if (docs.SetAt(KVL02800::FKID_TIPODOCTO) == Level::Benign) {
      while (docs.TryNext() == Level::Benign && Same(MDOC.KVL02801.View(), srcType)) {
        const KVL02800 h = MDOC;
        if (byClient && (h.KVL02803 != srcClientN || !Same(h.KVL02803A.View(), srcClientA))) continue;
        // Both limits are included: a range from 100 to 130 keeps 100 and 130 and drops 131. The
        // tests on the document itself come before the CPOR read, so a second table is read only
        // for documents that have passed them.
        if (h.KVL02805 < dateFrom || h.KVL02805 > dateTo) continue;
        if (!h.KVL02807.Blank() || h.KVL02808 != 0 || h.KVL02831 != 0) continue;
        Access::KVL02830->ClearBuffer();
        CPOR.KVL02831 = h.KVL02801.View();
        CPOR.KVL02832 = h.KVL02802;
        // A document is listed only if it has a CPOR record under the same type and folio, even
        // when neither unit nor route is filtered.
        if (Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO) != Level::Benign) continue;
        if (srcUnit != 0 && CPOR.KVL02838 != srcUnit) continue;
        if (srcRoute != 0 && CPOR.KVL02844 != srcRoute) continue;
        QREMISION.push_back(CandidateOf(h));
      }
    }
    ShowCandidates();
    EnableFilter(false);
  }

  // ListCandidates locks these controls once the list is built, and CancelConsolidation opens them
  // again. Only the client field of the key kind in use is switched; the hidden one must stay
  // disabled as ShowKeyKind left it.
  void EnableFilter(bool on) {
    for (ui::ControlId c : {kSrcClientFind, kFrom, kTo, kSrcType, kList}) Win->Set(c, ui::Prop::Disable, !on);
    Win->Set(numericKeys ? kSrcClientN : kSrcClientA, ui::Prop::Disable, !on);
  }

  // The checks of a move; false (told) when one refuses.
  bool MayMove() {
    if (numericKeys ? clientN == 0 : text::Clip(clientA).empty()) {
      Notice(kNoClient, numericKeys ? kClientN : kClientA);
      return false;
    }
    if (type.empty()) {
      Notice(kNoType, kType);
      return false;
    }
    if (folio == 0) {
      Notice(kZeroFolio, kFolio);
      return false;
    }
    return true;
  }

  // Loads the document into MDOC. TakeCurrency, DollarsOfRate and the CandidateOf(MDOC) calls
  // depend on that buffer, so they may run only after this has returned true.
  bool Read(const Candidate& c) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = c.QSERIE;
    MDOC.KVL02802 = c.QCONSEC;
    return Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign;
  }

  void TakeCurrency() {
    dollars = MDOC.KVL02811 != 0;
    rate = MDOC.KVL02812;
  }
  // Both rates are turned into plain numbers before they are compared for equality; a document in
  // pesos fails whatever its rate.
  bool DollarsOfRate() const { return MDOC.KVL02811 != 0 && Number(MDOC.KVL02812) == Number(rate); }

  void MoveOne(int row) {
    Win->Update();
    if (!MayMove()) return;
    // The row number starts at 1. A row outside the list, or a document that can no longer be
    // read, ends the move without a message.
    if (QREMISION.empty() || row < 1 || row > static_cast<int>(QREMISION.size())) return;
    if (!Read(QREMISION[row - 1])) return;
    // The first document taken decides pesos or dollars for good; dollars
    // take only documents of the same rate.
    if (!dollars) TakeCurrency();
    else if (!DollarsOfRate()) return;
    // Staged from the record just read and not from the listed row, so amounts changed since the
    // listing arrive up to date. The candidate stays in its own list; taking it twice is caught by
    // Merge.
    QPASO.push_back(CandidateOf(MDOC));
    Merge();
  }

  // Starts the chosen list afresh instead of adding to it, but only after MayMove has agreed, so a
  // refused move leaves the list intact.
  void MoveAll() {
    Win->Update();
    if (!MayMove()) return;
    QFACTURA.clear();
    bool decided = dollars;
    for (const Candidate& c : QREMISION) {
      if (!Read(c)) continue;
      // The first document that can be read sets the currency when none is settled yet. With
      // dollars at 17.50, dollars at 18.00, pesos and dollars at 17.50 in that order, the first
      // and the fourth are taken. If the first is in pesos, all dollar documents are passed over.
      if (!decided) {
        TakeCurrency();
        decided = true;
      } else if (dollars ? !DollarsOfRate() : MDOC.KVL02811 != 0) {
        continue;
      }
      const Candidate taken = CandidateOf(MDOC);
      const bool there = std::any_of(QPASO.begin(), QPASO.end(), [&](const Candidate& s) {
        return Same(s.QSERIE, taken.QSERIE) && s.QCONSEC == taken.QCONSEC && s.QCLIENTEN == taken.QCLIENTEN &&
               Same(s.QCLIENTEA, taken.QCLIENTEA);
      });
      if (!there) QPASO.push_back(taken);
    }
    Merge();
  }

  // Adds the staged rows to the consolidation list (each source once) and
  // shows every row with the consolidated type and folio of now.
  void Merge() {
    selected = true;
    // A source counts as already chosen when type, folio, both client keys and operation date
    // agree. Rows already in the list win over staged ones, so repeating a move changes nothing.
    for (const Candidate& s : QPASO) {
      const bool there = std::any_of(QFACTURA.begin(), QFACTURA.end(), [&](const Chosen& c) {
        return Same(c.QSERIE, s.QSERIE) && c.QCONSEC == s.QCONSEC && c.QCLIENTEN == s.QCLIENTEN &&
               Same(c.QCLIENTEA, s.QCLIENTEA) && c.QFECHAOP == s.QFECHAOP;
      });
      if (!there) {
        Chosen c;
        // Assigns only the Candidate part; target and folio stay empty until the loop below fills
        // them on all rows.
        static_cast<Candidate&>(c) = s;
        QFACTURA.push_back(std::move(c));
      }
    }
    QPASO.clear();
    // Older rows are relabelled along with new ones, as type or folio may have changed since they
    // were added. This is why accepting the folio field simply calls Merge with nothing staged.
    for (Chosen& c : QFACTURA) {
      c.target = type;
      c.targetFolio = folio;
    }
    // Orders by source type and then folio as a number: A 10, B 2, A 9 becomes A 9, A 10, B 2.
    // Positions can change here, so the list is redrawn afterwards to keep row numbers and
    // QFACTURA in step for RemoveOne.
    std::stable_sort(QFACTURA.begin(), QFACTURA.end(), [](const Chosen& a, const Chosen& b) {
      const int t = text::CompareFolded(a.QSERIE, b.QSERIE);
      return t != 0 ? t < 0 : a.QCONSEC < b.QCONSEC;
    });
    ShowChosen();
  }

  void RemoveOne(int row) {
    if (row < 1 || row > static_cast<int>(QFACTURA.size())) return;
    // A copy, not a reference: erase_if shifts the remaining elements while its test still reads
    // this row's type and folio. The Merge that follows has nothing staged and just relabels,
    // sorts and redraws.
    const Chosen gone = QFACTURA[row - 1];
    std::erase_if(QFACTURA, [&](const Chosen& c) { return Same(c.QSERIE, gone.QSERIE) && c.QCONSEC == gone.QCONSEC; });
    Merge();
  }

  // ---- generation ----

  consolidation::Request RequestOf() const {
    consolidation::Request r;
    for (const Chosen& c : QFACTURA) r.sources.push_back({c.QSERIE, c.QCONSEC, c.QCLIENTEN, c.QCLIENTEA, c.QFECHAOP});
    r.sourceType = srcType;
    // Just one client key is passed on: the number, or the alphanumeric key with the number at 0,
    // according to the key kind.
    r.client = numericKeys ? clientN : 0;
    r.clientKey = numericKeys ? std::string() : clientA;
    r.type = type;
    r.folio = folio;
    r.date = date;
    r.backupType = backup;
    r.backupFolio = backupFolio;
    r.description = description;
    r.unit = unit;
    r.driver = driver;
    r.route = route;
    r.user = GLO.USUACLAENTRO;
    return r;
  }

  // Maps a refusal to the control where the user can mend it. Results without a case of their own
  // lead to the type field.
  static ui::ControlId FocusOf(Check c) {
    switch (c) {
      case Check::NothingChosen: return kMoveOne;
      case Check::NeedsDescription: return kDescription;
      case Check::NeedsBackup: return kBackup;
      case Check::OutsideApproved: return kFolio;
      default: return kType;
    }
  }

  void OpenDocument(const Outcome& o) {
    // GLO.SIS[3] decides which form shows the new document. The form is looked up by name at run
    // time, so when it is not registered, the user is told the type and folio of the stored
    // document instead.
    const bool waybillMode = GLO.SIS[3] == 1;
    ui::Procedure form = ui::FindProcedure(waybillMode ? "UpdateCartaPorte" : "UpdateTaller");
    if (!form) {
      ui::MESSAGE(std::string(kWorkshopMissing) + "|" + DocumentName(o.type, o.folio), kNotice,
                  ui::MessageIcon::Exclamation);
      return;
    }
    // The form is opened in change mode, so the document is loaded into MDOC and GLOBALREQUEST set
    // before the call. The earlier request is put back afterwards, so this window's caller does
    // not find Change in it.
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = o.type;
    MDOC.KVL02802 = o.folio;
    Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
    const BYTE request = GLOBALREQUEST;
    GLOBALREQUEST = Request::Change;
    form();
    GLOBALREQUEST = request;
  }

  void Generate() {
    Win->Update();
    const consolidation::Request r = RequestOf();
    const Check check = CheckRequest(r);
    // The one check result the user may override. No is the default button, so a hasty Enter does
    // not generate; the other results refuse outright.
    if (check == Check::EarlierThanLast) {
      if (ui::MESSAGE(NoticeOf(check), kQuestion, ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                      ui::button::No) != ui::button::Yes) {
        Win->Select(kType);
        return;
      }
    } else if (check != Check::Ok) {
      return Notice(NoticeOf(check), FocusOf(check));
    }
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    // Qualified because the plain name would find this member function instead. The cursor is
    // changed just around this call and restored before either outcome is handled.
    const Outcome o = consolidation::Generate(r);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    // On failure the window stays open with lists and fields as they were, so the user can correct
    // something and try again. Nothing below runs, so no source is cancelled for a document that
    // was not kept.
    if (!o.kept) {
      ui::MESSAGE(o.failure + kNothingSaved, kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    // The seal, once the document is stored.
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = o.type;
    // The type is read again because the look-ups may have left another one in TDOC. Only a
    // certified type is sealed, and the folio is passed as both ends of the range, so that just
    // this document is covered.
    if (Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign && folios::IsCertified(TDOC))
      GeneraCFD(o.type, static_cast<LONG>(o.folio), static_cast<LONG>(o.folio));
    OpenDocument(o);
    // The sources are cancelled after the new document is stored and its form has closed. Those
    // that could not be cancelled are reported, but the window still completes and closes, as the
    // consolidation itself stands.
    const std::string notice = UncancelledNotice(CancelSources(r));
    if (!notice.empty()) ui::MESSAGE(notice, kNotice, ui::MessageIcon::Exclamation);
    SetResponse(Response::Completed);
    Win->Close();
  }

  // The lists emptied, the filter open again.
  void CancelConsolidation() {
    QREMISION.clear();
    QFACTURA.clear();
    QPASO.clear();
    ShowCandidates();
    ShowChosen();
    EnableFilter(true);
  }
};

ui::Control Finder(ui::ControlId id, const char* name, const std::string& tip, int x, int y) {
  return d::At(d::Finder(id, name, tip), x, y, 12, 12);
}
ui::Control Field(ui::ControlId id, const char* use, const char* picture, int x, int y, int w) {
  return d::At(d::Entry(id, use, picture), x, y, w, 11);
}
// Shown and Label sit one unit lower and one unit shorter than an entry, which lines their text up
// with it: for a field at y 44 the label is placed at 45.
ui::Control Shown(ui::ControlId id, const char* use, int x, int y, int w) {
  return d::At(d::String(id, "", use), x, y + 1, w, 10);
}
ui::Control Label(ui::ControlId id, const char* text, int x, int y) { return d::At(d::Prompt(id, text), x, y + 1, 50, 10); }

// Describes the window and attaches the handlers before the window exists. The closures hold a
// reference to w and reach w.Win only when a control is accepted, so w must outlive the window and
// Win must be set before it runs.
ui::WindowModel Model(ConsolidationWindow& w, const std::string& unitNoun, const std::string& driverNoun) {
  ui::WindowModel m;
  m.title = kTitle;
  // The source group spans x 4 to 206 and the target group 244 to 466; the picker's buttons and
  // bin, placed at 210, use the gap between them.
  m.at = {0, 0, 470, 330};
  m.icon = "~Vorn.ico";
  const std::string unitPrompt = unitNoun + ":", unitTip = "Identificador de " + unitNoun;
  const std::string driverTip = "Identificador de " + driverNoun;
  // The documents to consolidate.
  std::vector<ui::Control> c;
  c.push_back(d::Tip(Label(kSrcClientPrompt, "Cliente:", 10, 14), "Clave de Cliente"));
  c.push_back(w.Accepted(d::Tip(Field(kSrcClientN, "LOC:CLIENTEN", "@n-6", 62, 14, 34), "Clave de Cliente"),
                         [&w] { w.LookUpClient(true, false); }));
  c.push_back(w.Accepted(d::Tip(Field(kSrcClientA, "LOC:CLIENTEA", "@s6", 62, 14, 34), "Clave de Cliente"),
                         [&w] { w.LookUpClient(true, false); }));
  // The search buttons that start a look-up call Update first, so that text still being edited
  // reaches the bound members before the look-up reads them.
  c.push_back(w.Accepted(Finder(kSrcClientFind, "?BuscaClienteOrigen", "Busca Cliente", 98, 14), [&w] {
    w.Win->Update();
    w.LookUpClient(true, true);
  }));
  // A client's name, up to 50 characters, takes the group's width on a row of its own.
  c.push_back(Shown(kSrcClientName, "LOC:NOMBREORIGEN", 10, 28, 192));
  c.push_back(Label(kFromPrompt, "Fecha Inicial:", 10, 44));
  c.push_back(Field(kFrom, "LOC:FECHAINI", "@d06b", 62, 44, 50));
  c.push_back(
      w.Accepted(Finder(kFromCalendar, "?CalendarioInicial", "Calendario", 114, 44), [&w] { w.Calendar(w.dateFrom); }));
  c.push_back(Label(kToPrompt, "Fecha Final:", 10, 60));
  c.push_back(Field(kTo, "LOC:FECHAFIN", "@d06b", 62, 60, 50));
  c.push_back(
      w.Accepted(Finder(kToCalendar, "?CalendarioFinal", "Calendario", 114, 60), [&w] { w.Calendar(w.dateTo); }));
  c.push_back(Label(kSrcTypePrompt, "Tipo de Docto.:", 10, 76));
  c.push_back(w.Accepted(d::Tip(Field(kSrcType, "LOC:TIPOORIGEN", "@s4", 62, 76, 24), "Tipo de Documento"),
                         [&w] { w.LookUpSourceType(false); }));
  c.push_back(w.Accepted(Finder(kSrcTypeFind, "?BuscaTipoOrigen", "Busca Tipo de Documento", 88, 76), [&w] {
    w.Win->Update();
    w.LookUpSourceType(true);
  }));
  c.push_back(Shown(kSrcTypeName, "LOC:DESCTIPOORIGEN", 102, 76, 100));
  c.push_back(Label(kSrcUnitPrompt, unitPrompt.c_str(), 10, 92));
  c.push_back(w.Accepted(d::Tip(Field(kSrcUnit, "LOC:UNIDADORIGEN", "@n_3", 62, 92, 24), unitTip),
                         [&w] { w.LookUpFilter(true, false); }));
  c.push_back(w.Accepted(Finder(kSrcUnitFind, "?BuscaUnidadOrigen", "Busca " + unitNoun, 88, 92), [&w] {
    w.Win->Update();
    w.LookUpFilter(true, true);
  }));
  c.push_back(Shown(kSrcUnitName, "LOC:ECONOMICO", 102, 92, 100));
  c.push_back(Label(kSrcRoutePrompt, "Ruta:", 10, 108));
  c.push_back(w.Accepted(d::Tip(Field(kSrcRoute, "LOC:RUTAORIGEN", "@n_3", 62, 108, 24), "Identificador de Ruta"),
                         [&w] { w.LookUpFilter(false, false); }));
  c.push_back(w.Accepted(Finder(kSrcRouteFind, "?BuscaRutaOrigen", "Busca Ruta", 88, 108), [&w] {
    w.Win->Update();
    w.LookUpFilter(false, true);
  }));
  c.push_back(Shown(kSrcRouteName, "LOC:DESCRUTAORIGEN", 102, 108, 100));
  c.push_back(
      w.Accepted(d::Tip(d::At(d::Button(kList, "Documentos"), 10, 124, 60, 14), "Documentos sin Consolidar"), [&w] {
        w.Win->Update();
        w.ListCandidates();
      }));
  {
    ui::Control list = d::Named(d::List(kCandidates, {d::Col("Documento", 50), d::Col("Fecha Oper.", 45),
                                                      d::Col("Total", 60, "", ui::Align::Right),
                                                      d::Col("P/D", 0)}),
                                "?Candidatos");
    // Index 3 is the currency column. It stays in the list without being shown, and ShowCandidates
    // must keep supplying its cell.
    list.columns[3].hidden = true;
    c.push_back(d::At(list, 10, 142, 192, 176));
  }
  // The vector is moved into the group here and then cleared, which gives it a known empty state
  // before it is filled for the second group.
  m.controls.push_back(d::At(d::Group(kSourceGroup, "Documentos a Consolidar", std::move(c)), 4, 2, 202, 320));
  // The picker's buttons and bin between the two lists.
  pickers::Append(m.controls, kPicker, 210, 140);
  // The consolidated document.
  c.clear();
  c.push_back(Label(kClientPrompt, "Cliente:", 250, 14));
  c.push_back(w.Accepted(Field(kClientN, "LOC:CLIENTE", "@n_6", 302, 14, 34), [&w] { w.LookUpClient(false, false); }));
  c.push_back(
      w.Accepted(Field(kClientA, "LOC:CLIENTEALFA", "@s6", 302, 14, 34), [&w] { w.LookUpClient(false, false); }));
  c.push_back(w.Accepted(Finder(kClientFind, "?BuscaCliente", "Busca Cliente", 338, 14), [&w] {
    w.Win->Update();
    w.LookUpClient(false, true);
  }));
  c.push_back(Shown(kClientName, "LOC:NOMBRE", 250, 28, 212));
  c.push_back(Label(kTypePrompt, "Documento:", 250, 44));
  c.push_back(w.Accepted(d::Tip(Field(kType, "LOC:TIPODOCTO", "@s4", 302, 44, 24), "Tipo de Documento"),
                         [&w] { w.LookUpTargetType(false); }));
  // Accepting a folio runs no check; Merge only writes it to the chosen rows. A zero is refused
  // later, at the next move.
  c.push_back(w.Accepted(d::Tip(Field(kFolio, "LOC:FOLIO", "@n_6", 328, 44, 34), "Folio"), [&w] { w.Merge(); }));
  c.push_back(w.Accepted(Finder(kTypeFind, "?BuscaTipo", "Busca Tipo de Documento", 364, 44), [&w] {
    w.Win->Update();
    w.LookUpTargetType(true);
  }));
  c.push_back(Shown(kTypeName, "LOC:DESCTIPO", 378, 44, 84));
  c.push_back(Label(kDatePrompt, "F.Operación", 250, 60));
  c.push_back(Field(kDate, "LOC:FECHA", "@d06b", 302, 60, 50));
  c.push_back(w.Accepted(Finder(kDateCalendar, "?Calendario", "Calendario", 354, 60), [&w] { w.Calendar(w.date); }));
  c.push_back(Label(kBackupPrompt, "D. Duplicado:", 250, 76));
  c.push_back(w.Accepted(d::Tip(Field(kBackup, "LOC:RESPALDO", "@s4", 302, 76, 24), "Tipo de Documento de Respaldo"),
                         [&w] { w.LookUpBackup(false); }));
  c.push_back(d::Tip(Field(kBackupFolio, "LOC:FOLIORESPALDO", "@n_6", 328, 76, 34), "Folio Inicial"));
  c.push_back(w.Accepted(Finder(kBackupFind, "?BuscaRespaldo", "Busca Tipo de Documento", 364, 76), [&w] {
    w.Win->Update();
    w.LookUpBackup(true);
  }));
  c.push_back(Label(kDescriptionPrompt, "Descripción:", 250, 92));
  c.push_back(Field(kDescription, "LOC:DESCRIPCION", "@s50", 302, 92, 160));
  c.push_back(Label(kUnitPrompt, unitPrompt.c_str(), 250, 108));
  c.push_back(
      w.Accepted(d::Tip(Field(kUnit, "LOC:UNIDAD", "@n_3", 302, 108, 24), unitTip), [&w] { w.CheckUnit(false); }));
  c.push_back(w.Accepted(Finder(kUnitFind, "?BuscaUnidad", "Busca " + unitNoun, 328, 108), [&w] {
    w.Win->Update();
    w.CheckUnit(true);
  }));
  c.push_back(Shown(kUnitName, "LOC:DESCUNIDAD", 342, 108, 100));
  c.push_back(Label(kDriverPrompt, "Operador:", 250, 124));
  c.push_back(w.Accepted(d::Tip(Field(kDriver, "LOC:OPERADOR", "@n_3", 302, 124, 24), driverTip),
                         [&w] { w.CheckDriver(w.driver != 0); }));
  c.push_back(w.Accepted(Finder(kDriverFind, "?BuscaOperador", "Busca " + driverNoun, 328, 124), [&w] {
    w.Win->Update();
    w.CheckDriver(true);
  }));
  c.push_back(Shown(kDriverName, "LOC:NOMBREOPERADOR", 342, 124, 100));
  c.push_back(Label(kRoutePrompt, "Ruta:", 250, 140));
  c.push_back(w.Accepted(d::Tip(Field(kRoute, "LOC:RUTA", "@n_3", 302, 140, 24), "Identificador de Ruta"),
                         [&w] { w.CheckRoute(); }));
  c.push_back(w.Accepted(Finder(kRouteFind, "?BuscaRuta", "Busca Ruta", 328, 140), [&w] {
    w.Win->Update();
    w.CheckRoute();
  }));
  c.push_back(Shown(kRouteName, "LOC:DESCRUTA", 342, 140, 100));
  {
    ui::Control list = d::Named(
        d::List(kChosen, {d::Col("Origen", 36), d::Col("Cliente", 24, "", ui::Align::Right), d::Col("Cliente", 22),
                          d::Col("F. Oper.", 36), d::Col("P/D", 12), d::Col("Consolidado", 38),
                          d::Col("Total", 40, "", ui::Align::Right)}),
        "?Consolidados");
    list.hscroll = true;
    c.push_back(d::At(list, 250, 158, 212, 140));
  }
  m.controls.push_back(d::At(d::Group(kTargetGroup, "Documento Consolidado", std::move(c)), 244, 2, 222, 300));
  std::vector<ui::Control>& b = m.controls;
  b.push_back(w.Accepted(
      d::Tip(d::Named(d::At(d::Button(kGenerate, "Genera"), 250, 306, 50, 16), "?GeneraDocumento"), "Genera Documento"),
      [&w] { w.Generate(); }));
  b.push_back(w.Accepted(d::At(d::Button(kCancel, "Cancela"), 306, 306, 50, 16), [&w] { w.CancelConsolidation(); }));
  b.push_back(d::Tip(d::At(d::Button(kClose, "Cierra", false, ui::StdAction::Close), 412, 306, 50, 16),
                     "Cierra la Ventana"));
  pickers::Declare(m, kPicker);
  return m;
}

}  // namespace

// Prepares everything the window needs before it runs: tables, settings, starting values and field
// bindings. Declaration order matters, because locals are destroyed in reverse: the window goes
// first, then w, whose members it is bound to, and the table holder last.
void ConsolidaDoctos() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  const OpenTables open({Access::KVL02800, Access::KVL02830, Access::KVL02100, Access::KVL00100, Access::KVL01000,
                         Access::KVL02000, Access::KVL03000, Access::KVL03210, Access::KVL03600, Access::KVL03400,
                         Access::KVL09110, Access::KVL09100, Access::KVL09410, Access::KVL09400, Access::KVL09800});
  const std::string unitNoun = text::Clipped(GLO.NOMBRES[1].View()), driverNoun = text::Clipped(GLO.NOMBRES[3].View());
  ConsolidationWindow w;
  ui::Window window(Model(w, unitNoun, driverNoun));
  Access::KVL01000->Set();
  // Each settings table is read for its first record. When there is none, the buffer is cleared,
  // so that the values taken below are blank or zero and not left over from an earlier use.
  if (Access::KVL01000->TryNext() != Level::Benign) Access::KVL01000->ClearBuffer();
  w.numericKeys = catalog::NumericKind(CCAR.KVL01001.View());
  Access::KVL02000->Set();
  if (Access::KVL02000->TryNext() != Level::Benign) Access::KVL02000->ClearBuffer();
  const LONG day = CVTA.KVL02001;
  // The filter opens on the whole month of that day: any day in February of a leap year gives the
  // 1st to the 29th. With no day set, both limits stay at zero.
  if (day != 0) {
    const int y = Year(day), mo = Month(day);
    w.dateFrom = Date(mo, 1, y);
    w.dateTo = Date(mo, DaysInMonth(y, mo), y);
  }
  w.date = day;
  Access::KVL03000->Set();
  if (Access::KVL03000->TryNext() != Level::Benign) Access::KVL03000->ClearBuffer();
  // Copied out of the buffer, so later reads of that table while the window is open do not alter
  // the checks.
  w.traffic = CTRA;
  // Each field is bound to its member by reference: Update writes what was typed into w, and
  // Display shows what the handlers have changed there. Both client key fields are bound, although
  // only one of each pair is visible.
  window.Use(kSrcClientN, ui::Bind(w.srcClientN));
  window.Use(kSrcClientA, ui::Bind(w.srcClientA));
  window.Use(kSrcClientName, ui::Bind(w.srcClientName));
  window.Use(kFrom, ui::Bind(w.dateFrom));
  window.Use(kTo, ui::Bind(w.dateTo));
  window.Use(kSrcType, ui::Bind(w.srcType));
  window.Use(kSrcTypeName, ui::Bind(w.srcTypeName));
  window.Use(kSrcUnit, ui::Bind(w.srcUnit));
  window.Use(kSrcUnitName, ui::Bind(w.srcUnitName));
  window.Use(kSrcRoute, ui::Bind(w.srcRoute));
  window.Use(kSrcRouteName, ui::Bind(w.srcRouteName));
  window.Use(kClientN, ui::Bind(w.clientN));
  window.Use(kClientA, ui::Bind(w.clientA));
  window.Use(kClientName, ui::Bind(w.clientName));
  window.Use(kType, ui::Bind(w.type));
  window.Use(kFolio, ui::Bind(w.folio));
  window.Use(kTypeName, ui::Bind(w.typeName));
  window.Use(kDate, ui::Bind(w.date));
  window.Use(kBackup, ui::Bind(w.backup));
  window.Use(kBackupFolio, ui::Bind(w.backupFolio));
  window.Use(kDescription, ui::Bind(w.description));
  window.Use(kUnit, ui::Bind(w.unit));
  window.Use(kUnitName, ui::Bind(w.unitName));
  window.Use(kDriver, ui::Bind(w.driver));
  window.Use(kDriverName, ui::Bind(w.driverName));
  window.Use(kRoute, ui::Bind(w.route));
  window.Use(kRouteName, ui::Bind(w.routeName));
  w.Win = &window;
  w.Errors = KvlDocLoad().GlobalErrors();
  w.ProcedureName = "ConsolidaDoctos";
  w.CancelControl = kClose;
  // Has to be the client field ShowKeyKind leaves visible; the other one is hidden and disabled
  // and could not take the focus.
  w.FirstField = w.numericKeys ? kSrcClientN : kSrcClientA;
  FocusHighlightClass focus(w, BrowseColours::OddRow);
  GLOBALRESPONSE = w.Run();
}

namespace {
// Runs during static initialisation and registers the procedure under its name, so that it can be
// found by that name in the way OpenDocument finds its forms.
const ui::ProcedureRegistration registerWindow("ConsolidaDoctos", ConsolidaDoctos);
}  // namespace

}  // namespace kvl
