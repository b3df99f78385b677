// The client form.
#include "common/parties/client_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/kvlcom.h"
#include "common/parties/party_forms.h"
#include "common/parties/client_save.h"
#include "common/parties/party_support.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/einvoice_design.h"
#include "tables/receivables.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The ids are grouped by tab with gaps between the groups: the first tab runs from 100 to 134, the
// others start at 200, 300 and 400. A new control goes at the end of its tab's group, so that the
// ids already in use keep their values, and has to stay below kUnnamed, where automatic numbering
// begins.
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

// The route of a tariff line: 0 is no route, and one missing from the routes
// is replaced from their list; a cancelled list keeps the cell in edit.
class RouteCell : public EditEntryLUClass {
 public:
  using EditEntryLUClass::EditEntryLUClass;
  // True is returned only when KVL00162 ends up holding a route that was found in the file or
  // picked from the list. Route 0 returns false at once, without a fetch and without opening the
  // list.
  bool Take(ui::Window& w) override {
    if (!EditEntryLUClass::Take(w) || TCTE.KVL00162 == 0) return false;
    if (Fetch(KVL03400::PKID_RUTA, TCTE.KVL00162)) return true;
    // The route buffer serves both ways: it carries the typed number to the list and brings the
    // chosen one back. The cell's own value is not touched until a choice has been made.
    RUTA.KVL03401 = TCTE.KVL00162;
    if (!OpenPicker("BrowseKVL03400")) return false;
    TCTE.KVL00162 = RUTA.KVL03401;
    return true;
  }
};

// One list row painted as the lists inside forms are: odd rows tinted, text
// in the lists' blue.
void Paint(ui::ListRow& row, std::size_t index) {
  // The index counts from 0, so rows 0, 2 and 4 are the first, third and fifth on screen and take
  // the OddRow colour.
  for (ui::Cell& c : row.cells) {
    c.textColour = BrowseColours::Text;
    c.background = index % 2 == 0 ? BrowseColours::OddRow : BrowseColours::EvenRow;
  }
}

// Pairs the two parts of the client's key with the same two parts in the tariff line, which is how
// the form knows the lines of one client. Each index is the field number less one, so field 1
// becomes index 0.
std::vector<storage::LinkDesc> TariffLinks() {
  return {{Access::KVL00100->FieldNumber(KVL00100::F::KVL00101) - 1, Access::KVL00160->FieldNumber(KVL00160::F::KVL00161) - 1},
          {Access::KVL00100->FieldNumber(KVL00100::F::KVL00101A) - 1, Access::KVL00160->FieldNumber(KVL00160::F::KVL00161A) - 1}};
}

// Declared ahead so that the class can name it as a friend. Its body comes after the class because
// it takes pointers to the class's private methods.
ui::WindowModel ClientWindow(FormFields& f, ClientTerms& terms);

// Edits one client together with its tariff lines, which the base form keeps as document lines and
// writes with the client. Contact links and classifiers work differently: their own forms change
// them in their tables, and this form only lists them again afterwards. Terms live outside the
// client record, in terms_, which the window's entries are bound to; Init reads them and
// SaveWithin writes them. Init has to succeed before the other methods may use Win, and the stored
// key it notes is what the save later works from.
class ClientForm : public DocumentForm {
  friend ui::WindowModel ClientWindow(FormFields& f, ClientTerms& terms);

 public:
  explicit ClientForm(ClientTerms& terms)
      : DocumentForm(*Relate::KVL00100, *Relate::KVL00160, KVL00160::PKID_CLIENTE, TariffLinks()), terms_(terms) {
    // These tables take part in the save besides the client and its lines, because SaveWithin
    // writes the terms, the invoicing data and the settings' counter in the same transaction. A
    // table newly written there has to be added here as well.
    for (FileManager* f : {&*Access::KVL00120, &*Access::KVL00130, &*Access::KVL00150, &*Access::KVL01000})
      AddSaveFile(*f);
    DeleteLineQuestion = "¿ Esta seguro que desea eliminar el registro seleccionado ?";
    SavingText = "Grabando";
  }

  // Runs in a fixed order: settings first, since they decide which key part gets the focus and
  // which number is proposed; then the base form; then everything that needs the open window or
  // the loaded client.
  int Init() override {
    const BYTE request = GLOBALREQUEST;
    // A deletion goes straight to the base form. UpdateKVL00100 opens none of the listed tables
    // for it, so the settings, the lists and the terms must not be read on this path.
    if (request == Request::Delete) return DocumentForm::Init();
    ReadSettings();
    FirstField = numeric_ ? kNumber : kAlpha;
    // The defaults of a new client go into the record before the base form starts. The number is
    // proposed only when keys are numeric and the settings ask for it: with a last number of 41
    // the form proposes 42.
    if (request == Request::Insert) {
      CTE.KVL00103 = "Persona Moral";
      CTE.KVL00116 = Today();
      if (numeric_ && proposes_) CTE.KVL00101 = lastNumber_ + 1;
    }
    const int level = DocumentForm::Init();
    // Any level but Benign ends here, before the window is used.
    if (level != Level::Benign) return level;
    // The client's number is proposed, not autonumbered: the row the
    // standard form adds at once to hold a number is not kept.
    FreeReservation();
    // The key as it stands on file is kept apart from the record, because the user may type
    // another one before saving. SaveWithin hands it to WriteClientTerms.
    storedNumber_ = CTE.KVL00101;
    storedKey_ = CTE.KVL00101A;
    ShowKeyPart();
    if (Request != Request::Insert) {
      // The terms are assigned into the object the entries are already bound to, so the window
      // shows them without being bound again.
      terms_ = ReadClientTerms();
      ShowLogo();
    } else {
      // A new client has nothing stored yet. The number copied above may be the proposed one, so
      // it is put back to zero and the alphabetic part is cleared.
      storedNumber_ = 0;
      storedKey_.Clear();
    }
    // No date check on opening: a client already on file must not raise the message before the
    // user has touched anything.
    ApplyDeregistration(false);
    // The group is hidden, not removed, so kTariffs can still be addressed by the painting below
    // and by the line editing.
    if (GLO.SIS[3] != 1) Win->Hide(kTariffGroup);
    autosize_.Init();
    autosize_.AddListBox(*Win, kLinks);
    autosize_.AddListBox(*Win, kClasses);
    // Both lists are filled only after the base form has loaded the client, since they are read by
    // the key in the client record.
    RefreshLinks();
    RefreshClassifiers();
    PaintTariffs();
    PaintTabs();
    Win->Display();
    return Level::Benign;
  }

  // The resizer is closed before the base form, the reverse of the order in which Init started
  // them.
  int Kill() override {
    autosize_.Kill();
    return DocumentForm::Kill();
  }

  // The resizer sees each event first, and one it answers with 1 goes no further. After any other
  // event the tariff rows are painted again, as the base form may have filled the list anew. The
  // window is tested first because the event may have closed it.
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

  // Last checks before the base form saves. Returning Notify here keeps the form open and nothing
  // is written. A form that is only viewed skips all of this.
  int TakeCompleted() override {
    if (Request != Request::View) {
      Update();
      // The full name is typed into the terms, not into the client record, so it has to be copied
      // before the save. A blank one leaves the record's name as it was.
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

 private:
  // --- Opening ----------------------------------------------------------------

  void ReadSettings() {
    // Only the first settings row is read. The members are reset beforehand, so with no row, or
    // one that can't be read, the key is alphabetic and no number is proposed.
    FileManager& settings = *Access::KVL01000;
    numeric_ = proposes_ = false;
    lastNumber_ = 0;
    if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign) return;
    numeric_ = catalog::NumericKind(CCAR.KVL01001.View());
    proposes_ = CCAR.KVL01002 != 0;
    lastNumber_ = CCAR.KVL01003;
  }

  // Only the key part the installation uses is shown and required.
  void ShowKeyPart() {
    ui::ShowEitherEntry(*Win, numeric_ ? kNumber : kAlpha, numeric_ ? kAlpha : kNumber, true,
                        Request != Request::View);
  }

  // Sets the client's key into a row of a table keyed by client.
  template <typename Number, typename Key>
  void SetClient(Number& number, Key& key) const {
    number = CTE.KVL00101;
    key = CTE.KVL00101A.View();
  }

  // An empty path leaves the image control as it is.
  void ShowLogo() {
    const std::string logo(CTE.KVL00114.Clip());
    if (!logo.empty()) Win->Set(kLogoImage, ui::Prop::File, logo);
  }

  // The selected tab's caption in blue and bold, the others plain.
  void PaintTabs() {
    const ui::Control* sheet = Win->Find(kSheet);
    if (!sheet) return;
    // At least 1, so that the first tab is marked when the sheet reports no selection.
    const int showing = std::max(1, Win->Selected(kSheet));
    int position = 0;
    for (const ui::Control& t : sheet->children) {
      // Tabs are matched by position, counted from 1 in the order they were declared: with 2
      // showing, the second child is marked and the others are set back to plain. Setting each of
      // them every time means the tab left behind needs no memory.
      const bool on = ++position == showing;
      Win->Set(t.id, ui::Prop::Fore, std::int64_t{on ? BrowseColours::TabSelected : ui::None});
      Win->Set(t.id, ui::Prop::FontWeight, std::int64_t{on ? 700 : 400});
    }
  }

  // --- Address and deregistration ---------------------------------------------

  // A deregistration date asks for its reason; no date has none.
  void ApplyDeregistration(bool check) {
    const bool dated = CTE.KVL00120 != 0;
    party::ApplyDeregistration(*Win, dated, CTE.KVL00121, kReason, kReasonButton, Request == Request::View);
    Reset(true);
    // Only a date before the registration date raises the message; the same day is accepted. A
    // date of 0 means none was given and is not compared.
    if (check && dated && CTE.KVL00120 < CTE.KVL00116) {
      ui::MESSAGE("Fecha de Baja incorrecta ...", kNotice, ui::MessageIcon::Exclamation);
      Win->Select(kDeregistered);
    }
  }

  // --- The steps the controls declare (ClientWindow) ------------------------------

  void FullNameTaken() {
    // Keeps the client record's name in step with the entry as soon as it is accepted, so the
    // window shows both alike. OpenChild and TakeCompleted repeat the copy for text that has not
    // been accepted yet.
    CTE.KVL00102 = terms_.fullName.View();
    Win->Display();
  }
  void RegisteredPressed() { AskFormDate(*this, CTE.KVL00116); }
  void DeregisteredPressed() {
    // The rules are applied only if a date was chosen. Leaving the calendar changes nothing, so
    // there is nothing to check again.
    if (AskFormDate(*this, CTE.KVL00120)) ApplyDeregistration(true);
  }
  void TariffPressed(ui::ControlId button) {
    // The buttons are declared to answer while viewing too, so the handler itself has to turn a
    // viewed client away.
    if (Request == Request::View) return;
    Win->Update();
    // Rows count from 1 and 0 means none is selected. Adding needs no selection and passes 0 to
    // EditLine; changing and deleting do nothing without a row.
    const int row = Win->Selected(kTariffs);
    if (button == kTariffAdd)
      EditLine(0);
    else if (row > 0 && button == kTariffChange)
      EditLine(row);
    else if (row > 0)
      DeleteLine(row);
    PaintTariffs();
  }

  // --- Contact links and classifier lines ---------------------------------------

  bool HasKeyAndName() const {
    // Either key part will do, whichever kind the installation uses; the name is needed in both
    // cases.
    return (CTE.KVL00101 != 0 || !CTE.KVL00101A.Blank()) && !CTE.KVL00102.Blank();
  }

  bool IsClient(ULONG number, std::string_view key) const {
    // Both sides are clipped, so padding at the end of the key does not make two equal keys
    // differ.
    return number == CTE.KVL00101 && text::Clip(key) == CTE.KVL00101A.Clip();
  }

  // Opens the child form for a contact link or a classifier line. The two cases differ only in
  // table, list, row positions and child procedure, so one flag selects them all. Typed text is
  // first brought into the record, because the child needs the client's key and name even when the
  // client itself has not been saved yet.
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
      // A new line starts from an empty buffer holding only the client's key, so nothing is left
      // over from the row read last while the list was filled.
      table.ClearBuffer();
      links ? SetClient(ECTE.KVL00111, ECTE.KVL00111A) : SetClient(CCLA.KVL00141, CCLA.KVL00141A);
    } else {
      const std::vector<std::int64_t>& rows = links ? linkRows_ : classifierRows_;
      const int row = Win->Selected(links ? kLinks : kClasses);
      // The list counts from 1 and the positions from 0, so row 3 uses rows[2]. With no selection,
      // or with a row that can no longer be read again, the child form is not opened.
      if (row < 1 || row > static_cast<int>(rows.size())) return;
      if (table.TryReget(rows[static_cast<std::size_t>(row - 1)]) != Level::Benign) return;
    }
    // The client's name and city are handed over before the call, as the child procedure is called
    // without arguments.
    HandPartyOwner({std::string(CTE.KVL00102.Clip()), CTE.KVL00109});
    CallWithRequest(request, links ? UpdateKVL00110 : UpdateKVL00140);
    // Only the list that was worked on is read again, whatever the outcome of the child form.
    links ? RefreshLinks() : RefreshClassifiers();
    // The child forms read the cities: the descriptions shown here follow.
    Reset(true);
  }

  // Rows of a table keyed by client, for this client, in the key's order.
  template <typename Row>
  std::vector<std::int64_t> ClientRows(FileManager& table, const storage::KeyDesc& key, ULONG& number,
                                       Str<6>& alpha, Row&& row) {
    std::vector<std::int64_t> positions;
    // A client without a key has no rows. Otherwise lines stored with an empty key would be shown
    // as belonging to it.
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

  // Texts come in the order of the positions returned by ClientRows. Sorting or dropping any here
  // would make OpenChild open another row than the one selected.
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
      // The buffer is cleared before the fetch, so a link whose type is not found shows no
      // description and not that of the row before. A telephone of 0 is shown as empty text.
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
          // A classifier value is found by its type and its own number together, so both parts are
          // set. The type is looked up separately for its description.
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
    // The required types are gathered first, with their descriptions copied, and checked
    // afterwards, so the check does not depend on what is in the type buffer by then.
    std::vector<std::pair<ULONG, std::string>> required;
    FileManager& types = *Access::KVL01100;
    if (types.Set(&KVL01100::PKID_TIPOCLASIFICADOR) == Level::Benign)
      while (types.TryNext() == Level::Benign)
        if (TCLA.KVL01103 != 0)
          required.emplace_back(TCLA.KVL01101, std::string(text::Clip(text::TrimLeft(TCLA.KVL01102.View()))));
    FileManager& lines = *Access::KVL00140;
    for (const auto& [type, description] : required) {
      lines.ClearBuffer();
      // The lines are looked up in the table, not in the list on screen. With types 2 and 5
      // required and a line stored only for 2, the message names 5 and the save does not go on.
      // With no required types the answer is true.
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
    // The selection is noted before the rows are replaced and set again afterwards, so that
    // painting does not move the user off the line.
    const int selected = Win->Selected(kTariffs);
    Win->SetRows(kTariffs, std::move(rows));
    if (selected > 0) Win->Set(kTariffs, ui::Prop::Selected, std::int64_t{selected});
  }

  bool TariffsChanged() const {
    // Deleted lines are counted separately from the ones held in Lines. Among those, any state but
    // Loaded means the line was added or changed since it was read.
    if (DeletedLines() > 0) return true;
    return std::any_of(Lines().begin(), Lines().end(), [](const Line& l) { return l.state != Line::State::Loaded; });
  }

  // --- Logo ------------------------------------------------------------------------

  // A cancelled dialog keeps the stored path.
  void ChooseLogo() {
    if (Request == Request::View) return;
    // Typed text is taken into the record first, because the Display below shows the record again
    // and would otherwise lose it.
    Update();
    std::string chosen(CTE.KVL00114.Clip());
    // The path is stored only after ChosenPathFits has accepted it for this field. Until then the
    // choice lives in a local copy.
    if (!party::ChooseLogoFile(chosen) || !ChosenPathFits(CTE.KVL00114, chosen)) return;
    CTE.KVL00114 = chosen;
    Win->Display();
    ShowLogo();
  }

  // --- The save ----------------------------------------------------------------------

  // Inside the save's transaction, the client saved: its terms, invoicing
  // data and the settings' counter.
  int SaveWithin(SaveFailure& failure) override {
    ClientWriteFailure failed;
    // The counter is raised only if the terms were written. Either step, when it fails, has to
    // fill failed, since its file is used below without a test.
    if (WriteClientTerms(terms_, {storedNumber_, storedKey_}, failed) && RaiseClientCounter(failed))
      return Level::Benign;
    // Turns the failure into the form's own kind: an update is reported as a Put, anything else as
    // an Add, with the error taken from the file that failed.
    failure.file = failed.file;
    failure.op = failed.update ? FileManager::Op::Put : FileManager::Op::Add;
    failure.error = failed.file->File().error();
    return Level::Notify;
  }

  // Owned by UpdateKVL00100 and shared with the window's entries, so it has to outlive both the
  // form and the window.
  ClientTerms& terms_;
  AutoSizeListBoxClass autosize_;
  // Record positions of the listed rows, one for each list row and in the same order.
  std::vector<std::int64_t> linkRows_, classifierRows_;
  // The client's key as read from file; zero and blank for a new client. It does not follow what
  // is typed.
  ULONG storedNumber_ = 0;
  Str<6> storedKey_;
  bool numeric_ = false, proposes_ = false;
  ULONG lastNumber_ = 0;
};

// Builds the whole window as data. Entries are bound to the shared client record and to terms, and
// actions name methods of ClientForm, so no form needs to exist yet. Both f and terms must live as
// long as the window made from the model.
ui::WindowModel ClientWindow(FormFields& f, ClientTerms& terms) {
  using F = ClientForm;
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  auto group = [&f](const char* text, std::initializer_list<Piece> children) { return f.Group(text, children); };
  // The image starts without a file; ShowLogo gives it one when the client has a path.
  ui::Control logo = d::Sized(d::Image(kLogoImage, ""), 195, 127);
  logo.stretch = true;

  ui::Column tonSingle = d::Col("Tonelada", 40, "n-10.2", ui::Align::Right);
  ui::Column tripSingle = d::Col("Viaje", 50, "n-14.2", ui::Align::Right);
  ui::Column tonFull = tonSingle, tripFull = tripSingle;
  // The four price columns sit in pairs under two headings. Their order in the list has to match
  // the order in which UpdateKVL00100 adds the line columns.
  tonSingle.group = tripSingle.group = "Sencillo";
  tonFull.group = tripFull.group = "FULL";
  // The terms' look-ups: a list left leaves no key.
  auto term = [](Field field, AccessRef table, const storage::KeyDesc& key, const char* picker, FieldVar shown,
                 const char* name, const char* tip, const char* use) -> Field {
    return field.LookUp(table, key, picker, shown).Button(tip, name).Shown("@s30", "", 0, use).WhenCancelled(
        WhenCancelled::Clear);
  };

  ui::WindowModel m;
  m.title = "UpdateKVL00100";
  // As wide as the first tab's three groups side by side (dialog units).
  m.at = {0, 0, 680, 0};
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           {d::Tab(
                kTabGeneral, "&1) Datos Generales",
                // The general data, the address and the dates side by side.
                {d::Sized(group("Datos Generales",
                                {prompt("Cliente:"), f.Entry(kNumber, CTE.KVL00101, "@n_6").NoHistory(),
                                 f.Entry(kAlpha, CTE.KVL00101A, "@s6").NoHistory(), prompt("Nombre del Cliente:"),
                                 f.Entry(kFullName, terms.fullName, "@s70")
                                     .Use("LOC:NombreCompleto")
                                     .Accepted(Calls(&F::FullNameTaken)),
                                 prompt("Denominación:"), f.Entry(kShortName, CTE.KVL00104, "@s20"),
                                 prompt("Grupo Empresarial:"), f.Entry(kBusinessGroup, CTE.KVL00105, "@s30"),
                                 prompt("GLN:"), f.Entry(kGln, CTE.KVL00125, "@s13"), prompt("Tipo de Cliente:"),
                                 f.DropList(kPersonType, CTE.KVL00103, {"Persona Física", "Persona Moral"}),
                                 prompt("Reg. Fed. Cont.:"), f.Entry(kRfc, CTE.KVL00113, "@s15"), prompt("C.U.R.P.:"),
                                 f.Entry(kCurp, CTE.KVL00122, "@s20")}),
                          250),
                 d::Sized(group("Dirección",
                                {prompt("Calle:"), f.Entry(kStreet, CTE.KVL00106, "@s40"), prompt("Número:"),
                                 prompt("Exterior:"), f.Entry(kExterior, CTE.KVL00126, "@n_6"), prompt("Interior:"),
                                 f.Entry(kInterior, CTE.KVL00127, "@s6"), prompt("Entre calles:"),
                                 f.Entry(kBetween, CTE.KVL00107, "@s40"), prompt("Colonia:"),
                                 f.Entry(kNeighbourhood, CTE.KVL00108, "@s40"), prompt("Localidad:"),
                                 f.Entry(kLocality, CTE.KVL00128, "@s40"), prompt("Ciudad:"),
                                 // A city fills a state not given yet.
                                 f.Entry(kCity, CTE.KVL00109, "@n4")
                                     .LookUp(Access::KVL01200, KVL01200::PKID_CIUDAD, "BrowseKVL01200", CCIU.KVL01202)
                                     .Button("Busca Ciudad", "?BuscaCiudad", kCityButton)
                                     .Then([] {
                                       // This step reads the state from the city record that the
                                       // look-up has just loaded. A city whose record says 9 sets
                                       // a state of 0 to 9, while a state of 5 already given stays
                                       // 5. City 0 is skipped, because then no city was looked up.
                                       if (CTE.KVL00109 != 0 && CTE.KVL00110 == 0) CTE.KVL00110 = CCIU.KVL01204;
                                     }),
                                 prompt("Estado:"),
                                 f.Entry(kState, CTE.KVL00110, "@n3")
                                     .LookUp(Access::KVL01300, KVL01300::PKID_ESTADO, "BrowseKVL01300", CEST.KVL01302)
                                     .Button("Busca Estado", "?BuscaEstado", kStateButton),
                                 prompt("País:"),
                                 f.Entry(kCountry, CTE.KVL00111, "@n_3")
                                     .LookUp(Access::KVL01400, KVL01400::PKID_PAIS, "BrowseKVL01400", PAIS.KVL01402)
                                     .Button("Busca País", "?BuscaPais", kCountryButton)
                                     .Shown("@s30"),
                                 prompt("Código Postal:"), f.Entry(kPostalCode, CTE.KVL00112, "@n05")}),
                          230),
                 d::Sized(
                     group("Fechas",
                           {prompt("Fecha de Alta:"), f.Entry(kRegistered, CTE.KVL00116, "@d06b"),
                            f.Accepted(d::Finder(kRegisteredButton, "?CalendarioAlta", "Selecciona Fecha"),
                                       Calls(&F::RegisteredPressed), WhileViewing),
                            prompt("Fecha de Ultimo Cambio:"), f.Entry(kLastChange, CTE.KVL00117, "@d06b").ReadOnly(),
                            prompt("Fecha de Ultimo Cargo:"), f.Entry(kLastCharge, CTE.KVL00118, "@d06b").ReadOnly(),
                            prompt("Fecha de Ultimo Crédito:"), f.Entry(kLastCredit, CTE.KVL00119, "@d06b").ReadOnly(),
                            prompt("Fecha de Baja:"),
                            f.Entry(kDeregistered, CTE.KVL00120, "@d06b")
                                .Accepted(Calls(&F::ApplyDeregistration, true)),
                            f.Accepted(d::Finder(kDeregisteredButton, "?CalendarioBaja", "Selecciona Fecha"),
                                       Calls(&F::DeregisteredPressed), WhileViewing),
                            prompt("Motivo de Baja:"),
                            f.Entry(kReason, CTE.KVL00121, "@n_3")
                                .LookUp(Access::KVL00500, KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500", MOT.KVL00502)
                                .Button("Busca Motivo de Baja", "?BuscaMotivo", kReasonButton)}),
                     170)}),
            d::Tab(kTabLinks, "&2) Clasificadores y Enlaces",
                   Controls({d::List(kLinks,
                                     {d::Col("Iden.", 20, "n_3"), d::Col("Tipo de Enlace", 80, "s30"),
                                      d::Col("Teléfono", 50, "P<<##-##-##Pb"), d::Col("e-mail", 100, "s50")},
                                     "?Enlaces"),
                             f.Accepted(d::Named(d::Button(kLinkAdd, "&Agrega"), "?AgregaEnlace"),
                                        Calls(&F::OpenChild, true, Request::Insert), WhileViewing),
                             f.Accepted(d::Named(d::Button(kLinkChange, "&Modifica"), "?ModificaEnlace"),
                                        Calls(&F::OpenChild, true, Request::Change), WhileViewing),
                             f.Accepted(d::Named(d::Button(kLinkDelete, "&Elimina"), "?EliminaEnlace"),
                                        Calls(&F::OpenChild, true, Request::Delete), WhileViewing),
                             prompt("http:"), f.Entry(kWeb, CTE.KVL00115, "@s50"),
                             d::List(kClasses,
                                     {d::Col("Tipo de Clasificador", 100, "s30"), d::Col("Descripción", 100, "s30")},
                                     "?Clasificadores"),
                             f.Accepted(d::Named(d::Button(kClassAdd, "&Agrega"), "?AgregaClasificador"),
                                        Calls(&F::OpenChild, false, Request::Insert), WhileViewing),
                             f.Accepted(d::Named(d::Button(kClassChange, "&Modifica"), "?ModificaClasificador"),
                                        Calls(&F::OpenChild, false, Request::Change), WhileViewing),
                             f.Accepted(d::Named(d::Button(kClassDelete, "&Elimina"), "?EliminaClasificador"),
                                        Calls(&F::OpenChild, false, Request::Delete), WhileViewing)})),
            d::Tab(
                kTabTerms, "&3) Ventas y Cobranza",
                {group(
                     "Datos de Ventas",
                     {prompt("Número de Proveedor:"), f.Entry(kSupplierNumber, CTE.KVL00124, "@s8"),
                      prompt("Tipo de Addenda:"),
                      term(f.Entry(kAddenda, terms.addenda, "@n_6").Use("LOC:TipoAddenda"), Access::KVL02510,
                           KVL02510::PKID_TADDENDA, "BrowseKVL02510", ETADD.KVL02512, "?BuscaAddenda",
                           "Busca Tipo de Addenda", "LOC:DescripcionAddenda"),
                      prompt("Días de Crédito:"), f.Entry(kCreditDays, terms.creditDays, "@n6").Use("LOC:DiasCredito"),
                      prompt("Limite de Crédito:"),
                      f.Entry(kCreditLimit, terms.creditLimit, "@n-15.2").Use("LOC:LimiteCredito"),
                      prompt("Colaborador:"),
                      term(f.Entry(kSalesCollab, terms.salesCollaborator, "@n_3").Use("LOC:ColaboradorVentas"),
                           Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602, "?BuscaVentas",
                           "Busca colaborador de ventas", "LOC:NombreVentas"),
                      prompt("Tipo de Descuento:"),
                      term(f.Entry(kDiscount, terms.discount, "@n_3").Use("LOC:TipoDescuento"), Access::KVL00300,
                           KVL00300::PKID_TIPODESCUENTO, "BrowseKVL00300", DCTO.KVL00302, "?BuscaDescuento",
                           "Busca tipo de descuento", "LOC:DescripcionDescuento"),
                      f.Check(kCpac, "¿ Aplica CPAC ?", terms.cpac).Use("LOC:CPAC"), prompt("Saldo Actual"),
                      f.Entry(kBalance, terms.balance, "@n-15.2").Use("LOC:Saldo").ReadOnly()}),
                 group(
                     "Datos de Cobranza",
                     {prompt("Colaborador:"),
                      term(f.Entry(kCollectCollab, terms.collectionCollaborator, "@n_3").Use("LOC:ColaboradorCobranza"),
                           Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602,
                           "?BuscaCobranza", "Busca colaborador de cobranza", "LOC:NombreCobranza"),
                      f.Check(kLateInterest, "¿ Calcula Int. Mor. ?", terms.lateInterest).Use("LOC:InteresMoratorio")}),
                 d::Group(kTariffGroup, "",
                          {d::List(kTariffs,
                                   {d::Col("Ruta", 30, "n_6"), d::Col("Descripción", 120, "s60"), tonSingle, tripSingle,
                                    tonFull, tripFull},
                                   "?Tarifas"),
                           f.Accepted(d::Named(d::Button(kTariffAdd, "&Agrega"), "?AgregaTarifa"),
                                      Calls(&F::TariffPressed, kTariffAdd), WhileViewing),
                           f.Accepted(d::Named(d::Button(kTariffChange, "&Modifica"), "?ModificaTarifa"),
                                      Calls(&F::TariffPressed, kTariffChange), WhileViewing),
                           f.Accepted(d::Named(d::Button(kTariffDelete, "&Elimina"), "?EliminaTarifa"),
                                      Calls(&F::TariffPressed, kTariffDelete), WhileViewing),
                           d::Hidden(d::Entry(kEdRoute, "", "@n_6"), "?EdRuta"),
                           d::Hidden(d::Button(kEdRouteButton, "..."), "?EdBuscaRuta"),
                           d::Hidden(d::Entry(kEdTonSingle, "", "@n-10.2"), "?EdTonSencillo"),
                           d::Hidden(d::Entry(kEdTripSingle, "", "@n-14.2"), "?EdViajeSencillo"),
                           d::Hidden(d::Entry(kEdTonFull, "", "@n-10.2"), "?EdTonFull"),
                           d::Hidden(d::Entry(kEdTripFull, "", "@n-14.2"), "?EdViajeFull")})}),
            d::Tab(kTabNotes, "&4) Observaciones y Logotipo",
                   Controls({prompt("Observaciones:"), f.Text(kNotes, CTE.KVL00123), prompt("Logo de Empresa:"),
                             f.Entry(kLogo, CTE.KVL00114, "@s80").ReadOnly(),
                             f.Accepted(d::Finder(kLogoButton, "?BuscaLogo", "Busca Archivo de Logotipo"),
                                        Calls(&F::ChooseLogo), WhileViewing),
                             logo}))}),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

// Builds the form's parts in the order they depend on each other: terms and fields, the window
// bound to them, the open tables, then the form itself. After that it describes the tariff list,
// whose columns follow the order of the columns in ClientWindow, and the cell editors, then runs
// the form. The parts are locals, so they last exactly as long as the run.
void UpdateKVL00100() {
  ClientTerms terms;
  FormFields fields(kUnnamed);
  ui::Window window(ClientWindow(fields, terms));
  std::vector<FileManager*> reads;
  // A deletion shows no lists and reads no settings or terms, so the list of extra tables stays
  // empty.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL00160, &*Access::KVL00110, &*Access::KVL00140, &*Access::KVL00120, &*Access::KVL00130,
             &*Access::KVL00150, &*Access::KVL01000, &*Access::KVL03400, &*Access::KVL00200, &*Access::KVL01100,
             &*Access::KVL01110};
  OpenTables open(reads);

  ClientForm form(terms);
  catalog::StartForm(form, fields, window, {"UpdateKVL00100", "Cliente", kOk, kCancel});
  form.LinesList = kTariffs;
  FileManager& tariffs = form.LineFile();
  // Columns take the field's index, one less than its number, whereas the editors below take the
  // number itself. Mixing them up would show or edit the neighbouring field.
  form.AddLineColumn(tariffs.FieldNumber(KVL00160::F::KVL00162) - 1, "n_6");
  // The description is not stored in the line but fetched by its route each time, which also loads
  // the route buffer. A route that is not found gives an empty text. As a computed column it has
  // no editor, hence six columns but five editors.
  form.AddLineColumn([](const void* line) {
    const ULONG route = static_cast<const KVL00160*>(line)->KVL00162;
    return Fetch(KVL03400::PKID_RUTA, route) ? std::string(RUTA.KVL03402.Clip()) : std::string();
  });
  form.AddLineColumn(tariffs.FieldNumber(KVL00160::F::KVL00163) - 1, "n-10.2");
  form.AddLineColumn(tariffs.FieldNumber(KVL00160::F::KVL00164) - 1, "n-14.2");
  form.AddLineColumn(tariffs.FieldNumber(KVL00160::F::KVL00165) - 1, "n-10.2");
  form.AddLineColumn(tariffs.FieldNumber(KVL00160::F::KVL00166) - 1, "n-14.2");
  RouteCell route(kEdRoute, ui::Bind(TCTE.KVL00162), tariffs.FieldNumber(KVL00160::F::KVL00162), "@n_6");
  route.LookUpButton = kEdRouteButton;
  // The button opens the list even for a valid route. Leaving the list without a choice keeps the
  // number in the cell.
  route.LookUp = [] {
    RUTA.KVL03401 = TCTE.KVL00162;
    if (OpenPicker("BrowseKVL03400")) TCTE.KVL00162 = RUTA.KVL03401;
  };
  EditEntryClass tonSingle(kEdTonSingle, ui::Bind(TCTE.KVL00163), tariffs.FieldNumber(KVL00160::F::KVL00163), "@n-10.2");
  EditEntryClass tripSingle(kEdTripSingle, ui::Bind(TCTE.KVL00164), tariffs.FieldNumber(KVL00160::F::KVL00164), "@n-14.2");
  EditEntryClass tonFull(kEdTonFull, ui::Bind(TCTE.KVL00165), tariffs.FieldNumber(KVL00160::F::KVL00165), "@n-10.2");
  EditEntryClass tripFull(kEdTripFull, ui::Bind(TCTE.KVL00166), tariffs.FieldNumber(KVL00160::F::KVL00166), "@n-14.2");
  // The editors have different types, so each is cast to the common base for the loop to hold them
  // in one list.
  for (EditClass* e : {static_cast<EditClass*>(&route), static_cast<EditClass*>(&tonSingle),
                       static_cast<EditClass*>(&tripSingle), static_cast<EditClass*>(&tonFull),
                       static_cast<EditClass*>(&tripFull)})
    form.AddLineEditor(*e);
  catalog::RunHighlighted(form);
}

namespace {
// Constructed when the program starts, which makes the form known under its name. Nothing else
// refers to the object, yet it has to stay.
ui::ProcedureRegistration registerClientForm("UpdateKVL00100", UpdateKVL00100);
}  // namespace

}  // namespace kvl
