// The client form.
#include "common/parties/client_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/kvlcom.h"
#include "common/parties/party_forms.h"
#include "common/parties/party_support.h"
#include "common/services/lookup.h"
#include "common/services/lookup_support.h"
#include "data/frame/globals.h"
#include "kavrel_managers.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  kSheet = 10, kTabGeneral, kTabLinks, kTabTerms, kTabNotes,
  kOk = 20, kCancel,
  // first tab
  kNumber = 100, kAlpha, kFullName, kShortName, kBusinessGroup, kGln, kPersonType, kRfc, kCurp,
  kStreet, kExterior, kInterior, kBetween, kNeighbourhood, kLocality,
  kCity, kCityButton, kCityName, kState, kStateButton, kStateName, kCountry, kCountryButton, kCountryName,
  kPostalCode, kRegistered, kRegisteredButton, kLastChange, kLastCharge, kLastCredit, kDeregistered,
  kDeregisteredButton, kReason, kReasonButton, kReasonName,
  // second tab
  kLinks = 200, kLinkAdd, kLinkChange, kLinkDelete, kWeb, kClasses, kClassAdd, kClassChange, kClassDelete,
  // third tab
  kSupplierNumber = 300, kAddenda, kAddendaButton, kAddendaName, kCreditDays, kCreditLimit, kSalesCollab,
  kSalesCollabButton, kSalesCollabName, kDiscount, kDiscountButton, kDiscountName, kCpac, kBalance,
  kCollectCollab, kCollectCollabButton, kCollectCollabName, kLateInterest,
  kTariffGroup, kTariffs, kTariffAdd, kTariffChange, kTariffDelete,
  kEdRoute, kEdRouteButton, kEdTonSingle, kEdTripSingle, kEdTonFull, kEdTripFull,
  // fourth tab
  kNotes = 400, kLogo, kLogoButton, kLogoImage,
  kUnnamed = 500,  // prompts and groups are numbered from here
};

constexpr const char* kNotice = "A V I S O";
constexpr const char* kNumeric = "Numérica";

// What the form keeps beside the client record while it is open: the sales
// and collection terms and the invoicing data, written when it completes.
struct Terms {
  Str<100> fullName;
  BYTE cpac = 0;
  LONG creditDays = 0;
  Decimal<11, 2> creditLimit{}, balance{};
  ULONG priceList = 0, salesCollaborator = 0, discount = 0, addenda = 0, collectionCollaborator = 0;
  BYTE lateInterest = 0;
  std::string addendaName, salesName, discountName, collectionName;
};

// A catalog id of the client's address or deregistration: its entry and
// button, the catalog's table, key and id field, and the catalog's list.
struct Place {
  ui::ControlId entry, button;
  ULONG* value;
  FileManager* table;
  ULONG* id;
  const storage::KeyDesc* key;
  const char* picker;
  bool required = false;
};

// A value of the terms looked up by table label.
struct TermLookup {
  ui::ControlId entry, button;
  ULONG* value;
  std::string* name;
  const char* label;
};

// The route of a tariff line: 0 is no route, and one missing from the routes
// is replaced from their list; a cancelled list keeps the cell in edit.
class RouteCell : public EditEntryLUClass {
 public:
  using EditEntryLUClass::EditEntryLUClass;
  bool Take(ui::Window& w) override {
    if (!EditEntryLUClass::Take(w) || TCTE.KVL00162 == 0) return false;
    if (FetchRoute(TCTE.KVL00162)) return true;
    RUTA.KVL03401 = TCTE.KVL00162;
    if (!lookup::Pick("BrowseKVL03400")) return false;
    TCTE.KVL00162 = RUTA.KVL03401;
    return true;
  }
  static bool FetchRoute(ULONG route) {
    FileManager& routes = *Access::KVL03400;
    routes.ClearBuffer();
    RUTA.KVL03401 = route;
    return routes.TryFetch(KVL03400::PKID_RUTA) == Level::Benign;
  }
};

// One list row painted as the lists inside forms are: odd rows tinted, text
// in the lists' blue.
void Paint(ui::ListRow& row, std::size_t index) {
  for (ui::Cell& c : row.cells) {
    c.textColour = BrowseColours::Text;
    c.background = index % 2 == 0 ? BrowseColours::OddRow : BrowseColours::EvenRow;
  }
}

std::vector<storage::LinkDesc> TariffLinks() {
  return {{Access::KVL00100->FieldNumber("KVL00101") - 1, Access::KVL00160->FieldNumber("KVL00161") - 1},
          {Access::KVL00100->FieldNumber("KVL00101A") - 1, Access::KVL00160->FieldNumber("KVL00161A") - 1}};
}

class ClientForm : public DocumentForm {
 public:
  explicit ClientForm(Terms& terms)
      : DocumentForm(*Relate::KVL00100, *Relate::KVL00160, KVL00160::PKID_CLIENTE, TariffLinks()), terms_(terms) {
    for (FileManager* f : {&*Access::KVL00120, &*Access::KVL00130, &*Access::KVL00150, &*Access::KVL01000})
      AddSaveFile(*f);
    places_ = {{kCity, kCityButton, &CTE.KVL00109, &*Access::KVL01200, &CCIU.KVL01201, &KVL01200::PKID_CIUDAD,
                "BrowseKVL01200"},
               {kState, kStateButton, &CTE.KVL00110, &*Access::KVL01300, &CEST.KVL01301, &KVL01300::PKID_ESTADO,
                "BrowseKVL01300"},
               {kCountry, kCountryButton, &CTE.KVL00111, &*Access::KVL01400, &PAIS.KVL01401, &KVL01400::PKID_PAIS,
                "BrowseKVL01400"},
               {kReason, kReasonButton, &CTE.KVL00121, &*Access::KVL00500, &MOT.KVL00501,
                &KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500"}};
    terms_lookups_ = {{kAddenda, kAddendaButton, &terms_.addenda, &terms_.addendaName, "KVL02510"},
                      {kSalesCollab, kSalesCollabButton, &terms_.salesCollaborator, &terms_.salesName, "KVL01600"},
                      {kDiscount, kDiscountButton, &terms_.discount, &terms_.discountName, "KVL00300"},
                      {kCollectCollab, kCollectCollabButton, &terms_.collectionCollaborator, &terms_.collectionName,
                       "KVL01600"}};
  }

  int Init() override {
    const BYTE request = GLOBALREQUEST;
    if (request == Request::Delete) return DocumentForm::Init();
    ReadSettings();
    FirstField = numeric_ ? kNumber : kAlpha;
    if (request == Request::Insert) {
      CTE.KVL00103 = "Persona Moral";
      CTE.KVL00116 = Today();
      if (numeric_ && proposes_) CTE.KVL00101 = lastNumber_ + 1;
    }
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    // The client's number is proposed, not autonumbered: the row the
    // standard form adds at once to hold a number is not kept.
    FreeReservation();
    storedNumber_ = CTE.KVL00101;
    storedKey_ = CTE.KVL00101A;
    ShowKeyPart();
    if (Request != Request::Insert) {
      LoadTerms();
      ShowLogo();
    }
    Describe();
    ApplyDeregistration(false);
    if (GLO.SIS[3] != 1) Win->Hide(kTariffGroup);
    autosize_.Init();
    autosize_.AddListBox(*Win, kLinks);
    autosize_.AddListBox(*Win, kClasses);
    RefreshLinks();
    RefreshClassifiers();
    PaintTariffs();
    PaintTabs();
    Win->Display();
    return Level::Benign;
  }

  int Kill() override {
    autosize_.Kill();
    return DocumentForm::Kill();
  }

  int TakeEvent() override {
    if (autosize_.TakeEvent() == 1) return Level::Notify;
    const int level = DocumentForm::TakeEvent();
    if (Win && Win->IsOpen()) PaintTariffs();
    return level;
  }

  int TakeNewSelection() override {
    if (Field() == kSheet) PaintTabs();
    return DocumentForm::TakeNewSelection();
  }

  int TakeAccepted() override {
    const ui::ControlId field = Field();
    for (Place& p : places_) {
      if (field == p.entry) {
        const int level = DocumentForm::TakeAccepted();
        if (level != Level::Benign) return level;
        return PlaceAccepted(p);
      }
      if (field == p.button) {
        PlaceButton(p);
        return Level::Notify;
      }
    }
    for (TermLookup& t : terms_lookups_) {
      if (field == t.entry) {
        TermTyped(t);
        return Level::Benign;
      }
      if (field == t.button) {
        TermButton(t);
        return Level::Notify;
      }
    }
    switch (field) {
      case kFullName:
        CTE.KVL00102 = terms_.fullName.View();
        Win->Display();
        return Level::Benign;
      case kRegisteredButton:
        AskDate(CTE.KVL00116);
        return Level::Notify;
      case kDeregistered:
        ApplyDeregistration(true);
        return DocumentForm::TakeAccepted();
      case kDeregisteredButton:
        if (AskDate(CTE.KVL00120)) ApplyDeregistration(true);
        return Level::Notify;
      case kLinkAdd: OpenChild(true, Request::Insert); return Level::Notify;
      case kLinkChange: OpenChild(true, Request::Change); return Level::Notify;
      case kLinkDelete: OpenChild(true, Request::Delete); return Level::Notify;
      case kClassAdd: OpenChild(false, Request::Insert); return Level::Notify;
      case kClassChange: OpenChild(false, Request::Change); return Level::Notify;
      case kClassDelete: OpenChild(false, Request::Delete); return Level::Notify;
      case kTariffAdd:
      case kTariffChange:
      case kTariffDelete: {
        if (Request == Request::View) return Level::Notify;
        Win->Update();
        const int row = Win->Selected(kTariffs);
        if (field == kTariffAdd) EditLine(0);
        else if (row > 0 && field == kTariffChange) EditLine(row);
        else if (row > 0) DeleteLine(row);
        PaintTariffs();
        return Level::Notify;
      }
      case kLogoButton:
        ChooseLogo();
        return Level::Notify;
      default:
        return DocumentForm::TakeAccepted();
    }
  }

  int TakeCompleted() override {
    if (Request != Request::View) {
      Update();
      if (!terms_.fullName.Blank()) CTE.KVL00102 = terms_.fullName.View();
      if (!RequiredClassifiersDefined()) return Level::Notify;
    }
    return DocumentForm::TakeCompleted();
  }

  int TakeCloseEvent() override {
    // Changed tariff lines ask as a changed client does.
    if (Event() != ui::EventKind::CloseDown && Response != Response::Completed && Request != Request::View &&
        TariffsChanged() && !Changed() && File().Errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
      SetResponse(0);
      return Level::Notify;
    }
    return DocumentForm::TakeCloseEvent();
  }

  // The save, a box saying so while it lasts.
  int SaveRecord() override {
    ui::WindowModel m;
    m.controls = {d::String(1, "Grabando")};
    ui::Window saving(m);
    saving.Open();
    const int level = DocumentForm::SaveRecord();
    saving.Close();
    return level;
  }

 private:
  // --- Opening ----------------------------------------------------------------

  void ReadSettings() {
    FileManager& settings = *Access::KVL01000;
    numeric_ = proposes_ = false;
    lastNumber_ = 0;
    if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign) return;
    numeric_ = CCAR.KVL01001.Clip() == kNumeric;
    proposes_ = CCAR.KVL01002 != 0;
    lastNumber_ = CCAR.KVL01003;
  }

  // Only the key part the installation uses is shown and required.
  void ShowKeyPart() {
    const ui::ControlId shown = numeric_ ? kNumber : kAlpha, hidden = numeric_ ? kAlpha : kNumber;
    Win->Unhide(shown);
    Win->Set(shown, ui::Prop::Required, true);
    if (Request != Request::View) Win->Enable(shown);
    Win->Hide(hidden);
    Win->Disable(hidden);
    Win->Set(hidden, ui::Prop::Required, false);
  }

  // Sets the client's key into a row of a table keyed by client.
  template <typename Number, typename Key>
  void SetClient(Number& number, Key& key) const {
    number = CTE.KVL00101;
    key = CTE.KVL00101A.View();
  }

  void LoadTerms() {
    FileManager& sales = *Access::KVL00120;
    sales.ClearBuffer();
    SetClient(VCTE.KVL00121, VCTE.KVL00121A);
    if (sales.TryFetch(KVL00120::PKID_CLIENTE) == Level::Benign) {
      terms_.creditDays = VCTE.KVL00122;
      terms_.creditLimit = VCTE.KVL00123;
      terms_.balance = VCTE.KVL00124;
      terms_.priceList = VCTE.KVL00125;
      terms_.salesCollaborator = VCTE.KVL00126;
      terms_.discount = VCTE.KVL00127;
      terms_.addenda = VCTE.KVL00128;
    }
    FileManager& collection = *Access::KVL00130;
    collection.ClearBuffer();
    SetClient(CCLI.KVL00131, CCLI.KVL00131A);
    if (collection.TryFetch(KVL00130::PKID_CLIENTE) == Level::Benign) {
      terms_.collectionCollaborator = CCLI.KVL00132;
      terms_.lateInterest = CCLI.KVL00133;
    }
    FileManager& invoicing = *Access::KVL00150;
    invoicing.ClearBuffer();
    SetClient(FCTE.KVL00151, FCTE.KVL00151A);
    const bool found = invoicing.TryFetch(KVL00150::PKID_CLIENTE) == Level::Benign;
    // A blank invoicing name would blank the client's name on saving.
    terms_.fullName = found && !FCTE.KVL00156.Blank() ? FCTE.KVL00156.View() : CTE.KVL00102.View();
    terms_.cpac = found ? FCTE.KVL00157 : BYTE{0};
    for (TermLookup& t : terms_lookups_) Describe(t);
  }

  void ShowLogo() {
    const std::string logo(CTE.KVL00114.Clip());
    if (!logo.empty()) Win->Set(kLogoImage, ui::Prop::File, logo);
  }

  // The selected tab's caption in blue and bold, the others plain.
  void PaintTabs() {
    const ui::Control* sheet = Win->Find(kSheet);
    if (!sheet) return;
    const int showing = std::max(1, Win->Selected(kSheet));
    int position = 0;
    for (const ui::Control& t : sheet->children) {
      const bool on = ++position == showing;
      Win->Set(t.id, ui::Prop::Fore, std::int64_t{on ? BrowseColours::TabSelected : ui::None});
      Win->Set(t.id, ui::Prop::FontWeight, std::int64_t{on ? 700 : 400});
    }
  }

  // --- Address and deregistration ---------------------------------------------

  // Reads the catalog row of the place's id (a missing one leaves the buffer blank).
  static bool FetchPlace(const Place& p) { return party::FetchCatalogRow(*p.table, *p.key, *p.id, *p.value); }

  // The catalog's list positioned on the current id; true with the chosen id set.
  bool PickPlace(const Place& p) { return party::PickCatalogRow(p.picker, *p.id, *p.value, Request == Request::View); }

  // The descriptions beside the ids.
  void Describe() {
    for (const Place& p : places_)
      if (!FetchPlace(p)) p.table->ClearBuffer();
    Win->Display();
  }

  int PlaceAccepted(const Place& p) {
    if (*p.value == 0 && !p.required) {
      Describe();
      return Level::Benign;
    }
    if (!FetchPlace(p) && !PickPlace(p)) {
      Describe();
      Win->Select(p.entry);
      return Level::Notify;
    }
    // A city fills a state not given yet.
    if (p.entry == kCity && CTE.KVL00109 != 0 && CTE.KVL00110 == 0) CTE.KVL00110 = CCIU.KVL01204;
    Describe();
    return Level::Benign;
  }

  void PlaceButton(const Place& p) {
    Update();
    if (PickPlace(p) && p.entry == kCity && CTE.KVL00110 == 0) {
      PlaceAccepted(p);
      return;
    }
    Describe();
  }

  bool AskDate(LONG& date) {
    if (Request == Request::View) return false;
    Update();
    CalendarClass calendar;
    if (!calendar.Ask("Selecciona Fecha", date)) return false;
    date = calendar.SelectedDate;
    Win->Display();
    return true;
  }

  // A deregistration date asks for its reason; no date has none.
  void ApplyDeregistration(bool check) {
    Place& reason = places_.back();
    const bool dated = CTE.KVL00120 != 0;
    reason.required = dated;
    party::ApplyDeregistration(*Win, dated, CTE.KVL00121, kReason, kReasonButton, Request == Request::View);
    Describe();
    if (check && dated && CTE.KVL00120 < CTE.KVL00116) {
      ui::MESSAGE("Fecha de Baja incorrecta ...", kNotice, ui::MessageIcon::Exclamation);
      Win->Select(kDeregistered);
    }
  }

  // --- Terms --------------------------------------------------------------------

  void Describe(const TermLookup& t) {
    *t.name = *t.value == 0 ? std::string() : std::string(text::Clip(BuscaDescripcion(*t.value, t.label)));
    Win->Display();
  }

  void TermTyped(const TermLookup& t) {
    if (*t.value != 0 && Request != Request::View)
      *t.value = static_cast<ULONG>(ValidaClave(*t.value, t.label, "", 0));
    Describe(t);
  }

  void TermButton(const TermLookup& t) {
    if (Request == Request::View) return;
    Update();
    *t.value = static_cast<ULONG>(ValidaClave(0, t.label, "", 0));
    Describe(t);
  }

  // --- Contact links and classifier lines ---------------------------------------

  bool HasKeyAndName() const {
    return (CTE.KVL00101 != 0 || !CTE.KVL00101A.Blank()) && !CTE.KVL00102.Blank();
  }

  bool IsClient(ULONG number, std::string_view key) const {
    return number == CTE.KVL00101 && text::Clip(key) == CTE.KVL00101A.Clip();
  }

  void OpenChild(bool links, BYTE request) {
    if (Request == Request::View) return;
    Update();
    if (!terms_.fullName.Blank()) CTE.KVL00102 = terms_.fullName.View();
    if (!HasKeyAndName()) {
      ui::MESSAGE("Teclee identificador y nombre del cliente . . . ", kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    FileManager& table = links ? *Access::KVL00110 : *Access::KVL00140;
    if (request == Request::Insert) {
      table.ClearBuffer();
      links ? SetClient(ECTE.KVL00111, ECTE.KVL00111A) : SetClient(CCLA.KVL00141, CCLA.KVL00141A);
    } else {
      const std::vector<std::int64_t>& rows = links ? linkRows_ : classifierRows_;
      const int row = Win->Selected(links ? kLinks : kClasses);
      if (row < 1 || row > static_cast<int>(rows.size())) return;
      if (table.TryReget(rows[static_cast<std::size_t>(row - 1)]) != Level::Benign) return;
    }
    HandPartyOwner({std::string(CTE.KVL00102.Clip()), CTE.KVL00109});
    CallWithRequest(request, links ? UpdateKVL00110 : UpdateKVL00140);
    links ? RefreshLinks() : RefreshClassifiers();
    // The child forms read the cities: the descriptions shown here follow.
    Describe();
  }

  // Rows of a table keyed by client, for this client, in the key's order.
  template <typename Row>
  std::vector<std::int64_t> ClientRows(FileManager& table, const storage::KeyDesc& key, ULONG& number,
                                       Str<6>& alpha, Row&& row) {
    std::vector<std::int64_t> positions;
    if (CTE.KVL00101 == 0 && CTE.KVL00101A.Blank()) return positions;
    table.ClearBuffer();
    SetClient(number, alpha);
    if (table.SetAt(key) != Level::Benign) return positions;
    while (table.TryNext() == Level::Benign && IsClient(number, alpha.View())) {
      positions.push_back(table.Position());
      row();
    }
    return positions;
  }

  void ShowRows(ui::ControlId list, std::vector<std::vector<std::string>> texts) {
    std::vector<ui::ListRow> rows;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      rows.push_back(d::Row(std::move(texts[i])));
      Paint(rows.back(), i);
    }
    Win->SetRows(list, std::move(rows));
  }

  void RefreshLinks() {
    std::vector<std::vector<std::string>> texts;
    linkRows_ = ClientRows(*Access::KVL00110, KVL00110::FKID_CLIENTE, ECTE.KVL00111, ECTE.KVL00111A, [&] {
      FileManager& types = *Access::KVL00200;
      types.ClearBuffer();
      TENL.KVL00201 = ECTE.KVL00112;
      types.TryFetch(KVL00200::PKID_TIPOENLACE);
      texts.push_back({std::to_string(ECTE.KVL00112), std::string(TENL.KVL00202.Clip()),
                       ECTE.KVL00114 == 0 ? std::string() : Format(ECTE.KVL00114, Picture::Of("P<<##-##-##Pb")),
                       std::string(ECTE.KVL00115.Clip())});
    });
    ShowRows(kLinks, std::move(texts));
  }

  void RefreshClassifiers() {
    std::vector<std::vector<std::string>> texts;
    classifierRows_ =
        ClientRows(*Access::KVL00140, KVL00140::FKID_CLIENTE, CCLA.KVL00141, CCLA.KVL00141A, [&] {
          FileManager& types = *Access::KVL01100;
          types.ClearBuffer();
          TCLA.KVL01101 = CCLA.KVL00142;
          types.TryFetch(KVL01100::PKID_TIPOCLASIFICADOR);
          FileManager& values = *Access::KVL01110;
          values.ClearBuffer();
          MCLA.KVL01111 = CCLA.KVL00142;
          MCLA.KVL01112 = CCLA.KVL00143;
          values.TryFetch(KVL01110::PKMCLASIFICADOR);
          texts.push_back({std::string(TCLA.KVL01102.Clip()), std::string(MCLA.KVL01113.Clip())});
        });
    ShowRows(kClasses, std::move(texts));
  }

  // Every classifier type marked required has a line of this client; the
  // first without one is named and the focus goes to the classifier list.
  bool RequiredClassifiersDefined() {
    std::vector<std::pair<ULONG, std::string>> required;
    FileManager& types = *Access::KVL01100;
    if (types.Set(&KVL01100::PKID_TIPOCLASIFICADOR) == Level::Benign)
      while (types.TryNext() == Level::Benign)
        if (TCLA.KVL01103 != 0)
          required.emplace_back(TCLA.KVL01101, std::string(text::Clip(text::TrimLeft(TCLA.KVL01102.View()))));
    FileManager& lines = *Access::KVL00140;
    for (const auto& [type, description] : required) {
      lines.ClearBuffer();
      SetClient(CCLA.KVL00141, CCLA.KVL00141A);
      CCLA.KVL00142 = type;
      if (lines.TryFetch(KVL00140::PKCLASIFICADOR) == Level::Benign) continue;
      ui::MESSAGE("Falta por definir " + text::Upper(description) + ". . . ", kNotice, ui::MessageIcon::Exclamation);
      Win->Select(kClasses);
      return false;
    }
    return true;
  }

  // --- Tariff lines ----------------------------------------------------------------

  void PaintTariffs() {
    if (!Win->IsOpen()) return;
    std::vector<ui::ListRow> rows = Win->Rows(kTariffs);
    bool changed = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ui::ListRow before = rows[i];
      Paint(rows[i], i);
      for (std::size_t c = 0; c < rows[i].cells.size(); ++c)
        changed = changed || rows[i].cells[c].background != before.cells[c].background ||
                  rows[i].cells[c].textColour != before.cells[c].textColour;
    }
    if (!changed) return;
    const int selected = Win->Selected(kTariffs);
    Win->SetRows(kTariffs, std::move(rows));
    if (selected > 0) Win->Set(kTariffs, ui::Prop::Selected, std::int64_t{selected});
  }

  bool TariffsChanged() const {
    if (DeletedLines() > 0) return true;
    return std::any_of(Lines().begin(), Lines().end(), [](const Line& l) { return l.state != Line::State::Loaded; });
  }

  // --- Logo ------------------------------------------------------------------------

  // A cancelled dialog keeps the stored path.
  void ChooseLogo() {
    if (Request == Request::View) return;
    Update();
    std::string chosen(CTE.KVL00114.Clip());
    if (!party::ChooseLogoFile(chosen)) return;
    CTE.KVL00114 = chosen;
    Win->Display();
    ShowLogo();
  }

  // --- The save ----------------------------------------------------------------------

  // Reads the row of a table keyed by client: by the client's key, or, when
  // the key was changed, by the key it had (the row then takes the new one).
  template <typename Number, typename Key>
  bool FetchClientRow(FileManager& table, const storage::KeyDesc& key, Number& number, Key& alpha) {
    table.ClearBuffer();
    SetClient(number, alpha);
    if (table.TryFetch(key) == Level::Benign) return true;
    const bool keyChanged =
        Request != Request::Insert && (storedNumber_ != CTE.KVL00101 || storedKey_.Clip() != CTE.KVL00101A.Clip());
    if (keyChanged) {
      table.ClearBuffer();
      number = storedNumber_;
      alpha = storedKey_.View();
      if (table.TryFetch(key) == Level::Benign) {
        SetClient(number, alpha);
        return true;
      }
    }
    // A miss leaves the buffer cleared: a new row for this client.
    table.ClearBuffer();
    SetClient(number, alpha);
    return false;
  }

  bool WriteTerms(SaveFailure& failure) {
    FileManager& sales = *Access::KVL00120;
    const bool hasSales = FetchClientRow(sales, KVL00120::PKID_CLIENTE, VCTE.KVL00121, VCTE.KVL00121A);
    VCTE.KVL00122 = terms_.creditDays;
    VCTE.KVL00123 = terms_.creditLimit;
    VCTE.KVL00125 = terms_.priceList;
    VCTE.KVL00126 = terms_.salesCollaborator;
    VCTE.KVL00127 = terms_.discount;
    VCTE.KVL00128 = terms_.addenda;
    if (!SaveWrite(sales, hasSales, failure)) return false;  // a new row starts with balance 0

    FileManager& collection = *Access::KVL00130;
    const bool hasCollection = FetchClientRow(collection, KVL00130::PKID_CLIENTE, CCLI.KVL00131, CCLI.KVL00131A);
    CCLI.KVL00132 = terms_.collectionCollaborator;
    CCLI.KVL00133 = terms_.lateInterest;
    if (!SaveWrite(collection, hasCollection, failure)) return false;

    FileManager& invoicing = *Access::KVL00150;
    const bool hasInvoicing = FetchClientRow(invoicing, KVL00150::PKID_CLIENTE, FCTE.KVL00151, FCTE.KVL00151A);
    if (!hasInvoicing) FCTE.KVL00152 = 1;
    FCTE.KVL00156 = terms_.fullName.View();
    FCTE.KVL00157 = terms_.cpac;
    return SaveWrite(invoicing, hasInvoicing, failure);
  }

  // The settings' last client number, read again now and only ever raised.
  bool RaiseCounter(SaveFailure& failure) {
    FileManager& settings = *Access::KVL01000;
    if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign) return true;
    if (CCAR.KVL01001.Clip() != kNumeric || CCAR.KVL01002 == 0 || CTE.KVL00101 <= CCAR.KVL01003) return true;
    CCAR.KVL01003 = CTE.KVL00101;
    return SaveWrite(settings, true, failure);
  }

  // Inside the save's transaction, the client saved: its terms, invoicing
  // data and the settings' counter.
  int SaveWithin(SaveFailure& failure) override {
    return WriteTerms(failure) && RaiseCounter(failure) ? Level::Benign : Level::Notify;
  }

  Terms& terms_;
  std::vector<Place> places_;
  std::vector<TermLookup> terms_lookups_;
  AutoSizeListBoxClass autosize_;
  std::vector<std::int64_t> linkRows_, classifierRows_;
  ULONG storedNumber_ = 0;
  Str<6> storedKey_;
  bool numeric_ = false, proposes_ = false;
  ULONG lastNumber_ = 0;
};

ui::WindowModel ClientWindow() {
  ui::ControlId next = kUnnamed;
  auto prompt = [&next](const char* text) { return d::Prompt(next++, text); };
  auto group = [&next](const char* text, std::vector<ui::Control> children) {
    return d::Group(next++, text, std::move(children));
  };
  ui::Control logo = d::At(d::Image(kLogoImage, ""), 0, 0, 195, 127);
  logo.stretch = true;

  ui::Column tonSingle = d::Col("Tonelada", 40, "n-10.2", ui::Align::Right);
  ui::Column tripSingle = d::Col("Viaje", 50, "n-14.2", ui::Align::Right);
  ui::Column tonFull = tonSingle, tripFull = tripSingle;
  tonSingle.group = tripSingle.group = "Sencillo";
  tonFull.group = tripFull.group = "FULL";

  ui::WindowModel m;
  m.title = "UpdateKVL00100";
  m.controls = {
      d::Sheet(
          kSheet,
          {d::Tab(kTabGeneral, "&1) Datos Generales",
                  {group("Datos Generales",
                         {prompt("Cliente:"), d::Entry(kNumber, "CTE:KVL00101", "@n_6"),
                          d::Entry(kAlpha, "CTE:KVL00101A", "@s6"), prompt("Nombre del Cliente:"),
                          d::Entry(kFullName, "LOC:NombreCompleto", "@s70"), prompt("Denominación:"),
                          d::Entry(kShortName, "CTE:KVL00104", "@s20"), prompt("Grupo Empresarial:"),
                          d::Entry(kBusinessGroup, "CTE:KVL00105", "@s30"), prompt("GLN:"),
                          d::Entry(kGln, "CTE:KVL00125", "@s13"), prompt("Tipo de Cliente:"),
                          d::DropList(kPersonType, "CTE:KVL00103", {"Persona Física", "Persona Moral"}),
                          prompt("Reg. Fed. Cont.:"), d::Entry(kRfc, "CTE:KVL00113", "@s15"), prompt("C.U.R.P.:"),
                          d::Entry(kCurp, "CTE:KVL00122", "@s20")}),
                   group("Dirección",
                         {prompt("Calle:"), d::Entry(kStreet, "CTE:KVL00106", "@s40"), prompt("Número:"),
                          prompt("Exterior:"), d::Entry(kExterior, "CTE:KVL00126", "@n_6"), prompt("Interior:"),
                          d::Entry(kInterior, "CTE:KVL00127", "@s6"), prompt("Entre calles:"),
                          d::Entry(kBetween, "CTE:KVL00107", "@s40"), prompt("Colonia:"),
                          d::Entry(kNeighbourhood, "CTE:KVL00108", "@s40"), prompt("Localidad:"),
                          d::Entry(kLocality, "CTE:KVL00128", "@s40"), prompt("Ciudad:"),
                          d::Entry(kCity, "CTE:KVL00109", "@n4"), d::Finder(kCityButton, "?BuscaCiudad", "Busca Ciudad"),
                          d::String(kCityName, "", "CCIU:KVL01202", "@s30"), prompt("Estado:"),
                          d::Entry(kState, "CTE:KVL00110", "@n3"), d::Finder(kStateButton, "?BuscaEstado", "Busca Estado"),
                          d::String(kStateName, "", "CEST:KVL01302", "@s30"), prompt("País:"),
                          d::Entry(kCountry, "CTE:KVL00111", "@n_3"),
                          d::Finder(kCountryButton, "?BuscaPais", "Busca País"),
                          d::String(kCountryName, "", "PAIS:KVL01402", "@s30"), prompt("Código Postal:"),
                          d::Entry(kPostalCode, "CTE:KVL00112", "@n05")}),
                   group("Fechas",
                         {prompt("Fecha de Alta:"), d::Entry(kRegistered, "CTE:KVL00116", "@d06b"),
                          d::Finder(kRegisteredButton, "?CalendarioAlta", "Selecciona Fecha"),
                          prompt("Fecha de Ultimo Cambio:"), d::ReadOnly(d::Entry(kLastChange, "CTE:KVL00117", "@d06b")),
                          prompt("Fecha de Ultimo Cargo:"), d::ReadOnly(d::Entry(kLastCharge, "CTE:KVL00118", "@d06b")),
                          prompt("Fecha de Ultimo Crédito:"),
                          d::ReadOnly(d::Entry(kLastCredit, "CTE:KVL00119", "@d06b")), prompt("Fecha de Baja:"),
                          d::Entry(kDeregistered, "CTE:KVL00120", "@d06b"),
                          d::Finder(kDeregisteredButton, "?CalendarioBaja", "Selecciona Fecha"), prompt("Motivo de Baja:"),
                          d::Entry(kReason, "CTE:KVL00121", "@n_3"),
                          d::Finder(kReasonButton, "?BuscaMotivo", "Busca Motivo de Baja"),
                          d::String(kReasonName, "", "MOT:KVL00502", "@s30")})}),
           d::Tab(kTabLinks, "&2) Clasificadores y Enlaces",
                  {d::List(kLinks,
                           {d::Col("Iden.", 20, "n_3"), d::Col("Tipo de Enlace", 80, "s30"),
                            d::Col("Teléfono", 50, "P<<##-##-##Pb"), d::Col("e-mail", 100, "s50")},
                           "?Enlaces"),
                   d::Named(d::Button(kLinkAdd, "&Agrega"), "?AgregaEnlace"),
                   d::Named(d::Button(kLinkChange, "&Modifica"), "?ModificaEnlace"),
                   d::Named(d::Button(kLinkDelete, "&Elimina"), "?EliminaEnlace"), prompt("http:"),
                   d::Entry(kWeb, "CTE:KVL00115", "@s50"),
                   d::List(kClasses, {d::Col("Tipo de Clasificador", 100, "s30"), d::Col("Descripción", 100, "s30")},
                           "?Clasificadores"),
                   d::Named(d::Button(kClassAdd, "&Agrega"), "?AgregaClasificador"),
                   d::Named(d::Button(kClassChange, "&Modifica"), "?ModificaClasificador"),
                   d::Named(d::Button(kClassDelete, "&Elimina"), "?EliminaClasificador")}),
           d::Tab(kTabTerms, "&3) Ventas y Cobranza",
                  {group("Datos de Ventas",
                         {prompt("Número de Proveedor:"), d::Entry(kSupplierNumber, "CTE:KVL00124", "@s8"),
                          prompt("Tipo de Addenda:"), d::Entry(kAddenda, "LOC:TipoAddenda", "@n_6"),
                          d::Finder(kAddendaButton, "?BuscaAddenda", "Busca Tipo de Addenda"),
                          d::String(kAddendaName, "", "LOC:DescripcionAddenda", "@s30"), prompt("Días de Crédito:"),
                          d::Entry(kCreditDays, "LOC:DiasCredito", "@n6"), prompt("Limite de Crédito:"),
                          d::Entry(kCreditLimit, "LOC:LimiteCredito", "@n-15.2"), prompt("Colaborador:"),
                          d::Entry(kSalesCollab, "LOC:ColaboradorVentas", "@n_3"),
                          d::Finder(kSalesCollabButton, "?BuscaVentas", "Busca colaborador de ventas"),
                          d::String(kSalesCollabName, "", "LOC:NombreVentas", "@s30"), prompt("Tipo de Descuento:"),
                          d::Entry(kDiscount, "LOC:TipoDescuento", "@n_3"),
                          d::Finder(kDiscountButton, "?BuscaDescuento", "Busca tipo de descuento"),
                          d::String(kDiscountName, "", "LOC:DescripcionDescuento", "@s30"),
                          d::Check(kCpac, "¿ Aplica CPAC ?", "LOC:CPAC"), prompt("Saldo Actual"),
                          d::ReadOnly(d::Entry(kBalance, "LOC:Saldo", "@n-15.2"))}),
                   group("Datos de Cobranza",
                         {prompt("Colaborador:"), d::Entry(kCollectCollab, "LOC:ColaboradorCobranza", "@n_3"),
                          d::Finder(kCollectCollabButton, "?BuscaCobranza", "Busca colaborador de cobranza"),
                          d::String(kCollectCollabName, "", "LOC:NombreCobranza", "@s30"),
                          d::Check(kLateInterest, "¿ Calcula Int. Mor. ?", "LOC:InteresMoratorio")}),
                   d::Group(kTariffGroup, "",
                            {d::List(kTariffs,
                                     {d::Col("Ruta", 30, "n_6"), d::Col("Descripción", 120, "s60"), tonSingle,
                                      tripSingle, tonFull, tripFull},
                                     "?Tarifas"),
                             d::Named(d::Button(kTariffAdd, "&Agrega"), "?AgregaTarifa"),
                             d::Named(d::Button(kTariffChange, "&Modifica"), "?ModificaTarifa"),
                             d::Named(d::Button(kTariffDelete, "&Elimina"), "?EliminaTarifa"),
                             d::Hidden(d::Entry(kEdRoute, "", "@n_6"), "?EdRuta"),
                             d::Hidden(d::Button(kEdRouteButton, "..."), "?EdBuscaRuta"),
                             d::Hidden(d::Entry(kEdTonSingle, "", "@n-10.2"), "?EdTonSencillo"),
                             d::Hidden(d::Entry(kEdTripSingle, "", "@n-14.2"), "?EdViajeSencillo"),
                             d::Hidden(d::Entry(kEdTonFull, "", "@n-10.2"), "?EdTonFull"),
                             d::Hidden(d::Entry(kEdTripFull, "", "@n-14.2"), "?EdViajeFull")})}),
           d::Tab(kTabNotes, "&4) Observaciones y Logotipo",
                  {prompt("Observaciones:"), d::Text(kNotes, "CTE:KVL00123"), prompt("Logo de Empresa:"),
                   d::ReadOnly(d::Entry(kLogo, "CTE:KVL00114", "@s80")),
                   d::Finder(kLogoButton, "?BuscaLogo", "Busca Archivo de Logotipo"), logo})}),
      d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")};
  return m;
}

}  // namespace

void UpdateKVL00100() {
  Terms terms;
  ui::Window window(ClientWindow());
  const std::pair<ui::ControlId, const char*> fields[] = {
      {kNumber, "KVL00101"},   {kAlpha, "KVL00101A"},      {kShortName, "KVL00104"},     {kBusinessGroup, "KVL00105"},
      {kGln, "KVL00125"},      {kPersonType, "KVL00103"},  {kRfc, "KVL00113"},           {kCurp, "KVL00122"},
      {kStreet, "KVL00106"},   {kExterior, "KVL00126"},    {kInterior, "KVL00127"},      {kBetween, "KVL00107"},
      {kNeighbourhood, "KVL00108"}, {kLocality, "KVL00128"}, {kCity, "KVL00109"},        {kState, "KVL00110"},
      {kCountry, "KVL00111"},  {kPostalCode, "KVL00112"},  {kRegistered, "KVL00116"},    {kLastChange, "KVL00117"},
      {kLastCharge, "KVL00118"}, {kLastCredit, "KVL00119"}, {kDeregistered, "KVL00120"}, {kReason, "KVL00121"},
      {kWeb, "KVL00115"},      {kSupplierNumber, "KVL00124"}, {kNotes, "KVL00123"},      {kLogo, "KVL00114"},
  };
  window.Use(kNumber, ui::Bind(CTE.KVL00101));
  window.Use(kAlpha, ui::Bind(CTE.KVL00101A));
  window.Use(kFullName, ui::Bind(terms.fullName));
  window.Use(kShortName, ui::Bind(CTE.KVL00104));
  window.Use(kBusinessGroup, ui::Bind(CTE.KVL00105));
  window.Use(kGln, ui::Bind(CTE.KVL00125));
  window.Use(kPersonType, ui::Bind(CTE.KVL00103));
  window.Use(kRfc, ui::Bind(CTE.KVL00113));
  window.Use(kCurp, ui::Bind(CTE.KVL00122));
  window.Use(kStreet, ui::Bind(CTE.KVL00106));
  window.Use(kExterior, ui::Bind(CTE.KVL00126));
  window.Use(kInterior, ui::Bind(CTE.KVL00127));
  window.Use(kBetween, ui::Bind(CTE.KVL00107));
  window.Use(kNeighbourhood, ui::Bind(CTE.KVL00108));
  window.Use(kLocality, ui::Bind(CTE.KVL00128));
  window.Use(kCity, ui::Bind(CTE.KVL00109));
  window.Use(kCityName, ui::Bind(CCIU.KVL01202));
  window.Use(kState, ui::Bind(CTE.KVL00110));
  window.Use(kStateName, ui::Bind(CEST.KVL01302));
  window.Use(kCountry, ui::Bind(CTE.KVL00111));
  window.Use(kCountryName, ui::Bind(PAIS.KVL01402));
  window.Use(kPostalCode, ui::Bind(CTE.KVL00112));
  window.Use(kRegistered, ui::Bind(CTE.KVL00116));
  window.Use(kLastChange, ui::Bind(CTE.KVL00117));
  window.Use(kLastCharge, ui::Bind(CTE.KVL00118));
  window.Use(kLastCredit, ui::Bind(CTE.KVL00119));
  window.Use(kDeregistered, ui::Bind(CTE.KVL00120));
  window.Use(kReason, ui::Bind(CTE.KVL00121));
  window.Use(kReasonName, ui::Bind(MOT.KVL00502));
  window.Use(kWeb, ui::Bind(CTE.KVL00115));
  window.Use(kSupplierNumber, ui::Bind(CTE.KVL00124));
  window.Use(kAddenda, ui::Bind(terms.addenda));
  window.Use(kAddendaName, ui::Bind(terms.addendaName));
  window.Use(kCreditDays, ui::Bind(terms.creditDays));
  window.Use(kCreditLimit, ui::Bind(terms.creditLimit));
  window.Use(kSalesCollab, ui::Bind(terms.salesCollaborator));
  window.Use(kSalesCollabName, ui::Bind(terms.salesName));
  window.Use(kDiscount, ui::Bind(terms.discount));
  window.Use(kDiscountName, ui::Bind(terms.discountName));
  window.Use(kCpac, ui::Bind(terms.cpac));
  window.Use(kBalance, ui::Bind(terms.balance));
  window.Use(kCollectCollab, ui::Bind(terms.collectionCollaborator));
  window.Use(kCollectCollabName, ui::Bind(terms.collectionName));
  window.Use(kLateInterest, ui::Bind(terms.lateInterest));
  window.Use(kNotes, ui::Bind(CTE.KVL00123));
  window.Use(kLogo, ui::Bind(CTE.KVL00114));

  std::vector<FileManager*> reads;
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL00160, &*Access::KVL00110, &*Access::KVL00140, &*Access::KVL00120, &*Access::KVL00130,
             &*Access::KVL00150, &*Access::KVL01000, &*Access::KVL01200, &*Access::KVL01300, &*Access::KVL01400,
             &*Access::KVL00500, &*Access::KVL03400, &*Access::KVL00200, &*Access::KVL01100, &*Access::KVL01110,
             &*Access::KVL02510, &*Access::KVL01600, &*Access::KVL00300};
  OpenTables open(reads);

  ClientForm form(terms);
  form.Win = &window;
  form.Errors = KvlComLoad().GlobalErrors();
  form.ProcedureName = "UpdateKVL00100";
  form.Entity = "Cliente";
  form.OkControl = kOk;
  form.CancelControl = kCancel;
  form.LinesList = kTariffs;
  FileManager& client = form.File();
  for (const auto& [control, label] : fields) {
    // Ctrl+H never copies another client's key.
    const bool history = control != kNumber && control != kAlpha;
    form.AddField(control, client.FieldNumber(label), true, history);
  }
  FileManager& tariffs = form.LineFile();
  form.AddLineColumn(tariffs.FieldNumber("KVL00162") - 1, "n_6");
  form.AddLineColumn([](const void* line) {
    const ULONG route = static_cast<const KVL00160*>(line)->KVL00162;
    return RouteCell::FetchRoute(route) ? std::string(RUTA.KVL03402.Clip()) : std::string();
  });
  form.AddLineColumn(tariffs.FieldNumber("KVL00163") - 1, "n-10.2");
  form.AddLineColumn(tariffs.FieldNumber("KVL00164") - 1, "n-14.2");
  form.AddLineColumn(tariffs.FieldNumber("KVL00165") - 1, "n-10.2");
  form.AddLineColumn(tariffs.FieldNumber("KVL00166") - 1, "n-14.2");
  RouteCell route(kEdRoute, ui::Bind(TCTE.KVL00162), tariffs.FieldNumber("KVL00162"), "@n_6");
  route.LookUpButton = kEdRouteButton;
  route.LookUp = [] {
    RUTA.KVL03401 = TCTE.KVL00162;
    if (lookup::Pick("BrowseKVL03400")) TCTE.KVL00162 = RUTA.KVL03401;
  };
  EditEntryClass tonSingle(kEdTonSingle, ui::Bind(TCTE.KVL00163), tariffs.FieldNumber("KVL00163"), "@n-10.2");
  EditEntryClass tripSingle(kEdTripSingle, ui::Bind(TCTE.KVL00164), tariffs.FieldNumber("KVL00164"), "@n-14.2");
  EditEntryClass tonFull(kEdTonFull, ui::Bind(TCTE.KVL00165), tariffs.FieldNumber("KVL00165"), "@n-10.2");
  EditEntryClass tripFull(kEdTripFull, ui::Bind(TCTE.KVL00166), tariffs.FieldNumber("KVL00166"), "@n-14.2");
  for (EditClass* e : {static_cast<EditClass*>(&route), static_cast<EditClass*>(&tonSingle),
                       static_cast<EditClass*>(&tripSingle), static_cast<EditClass*>(&tonFull),
                       static_cast<EditClass*>(&tripFull)})
    form.AddLineEditor(*e);
  FocusHighlightClass focus(form, BrowseColours::OddRow);
  form.Run();
}

namespace {
ui::ProcedureRegistration registerClientForm("UpdateKVL00100", UpdateKVL00100);
}  // namespace

}  // namespace kvl
