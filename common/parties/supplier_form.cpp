// The supplier form: the standard form over KVL00400 with its look-ups, the
// contact-link list and the purchase terms, saved in one transaction.
#include "common/parties/supplier_form.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/kvlcom.h"
#include "common/parties/party_forms.h"
#include "common/parties/party_support.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/supplier_settings.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Each block has its own range: tab 1 from 100, tab 2 from 200, tab 3 from 300, the two closing
// buttons from 400. Identifiers without a value count on from the one before, so a control added
// in the middle moves the rest of its block. The address group runs from 120 to 133 (kPostalCode)
// and the dates start at 140, which leaves room for six more.
enum : ui::ControlId {
  kSheet = 10,
  kTabGeneral,
  kTabLinks,
  kTabNotes,
  // tab 1
  kGroupGeneral = 100,
  kNumber,
  kKey,
  kShortName,
  kName,
  kBusinessGroup,
  kPersonType,
  kRfc,
  kCurp,
  kGroupAddress = 120,
  kStreet,
  kBetween,
  kNeighbourhood,
  kCity,
  kCityButton,
  kCityName,
  kState,
  kStateButton,
  kStateName,
  kCountry,
  kCountryButton,
  kCountryName,
  kPostalCode,
  kGroupDates = 140,
  kRegistered,
  kRegisteredButton,
  kChanged,
  kLeft,
  kLeftButton,
  kReason,
  kReasonButton,
  kReasonName,
  // tab 2
  kWeb = 200,
  kLinks,
  kLinkAdd,
  kLinkChange,
  kLinkDelete,
  kGroupPurchases,
  kCreditDays,
  kVat,
  kVatButton,
  kVatName,
  // tab 3
  kNotes = 300,
  kLogo,
  kLogoButton,
  kLogoImage,
  kOk = 400,
  kCancel,
  kPrompts = 500,  // prompts are numbered from here
};

// KVL00403 stores these words themselves, and ApplyPersonType compares the stored text with
// kPersonMoral. With another spelling here, rows already stored would no longer match, and the
// C.U.R.P. would be open for them.
constexpr const char* kPersonMoral = "Persona Moral";
constexpr const char* kPersonFisica = "Persona Física";
constexpr const char* kNoOwnerText = "Teclee identificador y nombre del Proveedor . . . ";
constexpr const char* kNoOwnerCaption = "A V I S O";
constexpr const char* kCalendarTitle = "Select a Date";

// The supplier settings as the form reads them when it opens.
struct Settings {
  bool numeric = false;  // the installation keys suppliers by number
  bool propose = false;  // a new supplier is proposed the next number
  ULONG last = 0;        // the last supplier number registered
};

// Reads the first settings record into its buffer; false when there is none.
bool ReadSettings() {
  // Set starts the reading over, so TryNext gives the first record on every call. The form reads
  // the settings when it opens and again in RaiseCounter; without Set the second reading would go
  // on from where the first one stopped.
  FileManager& s = *Access::KVL06000;
  return s.Set() == Level::Benign && s.TryNext() == Level::Benign;
}

// With no settings record the defaults stand: the form works with the text key and proposes no
// number. The result is a copy, so a later reading into CPRO does not change which key the open
// form uses.
Settings CurrentSettings() {
  Settings s;
  if (!ReadSettings()) return s;
  s.numeric = catalog::NumericKind(CPRO.KVL06001.View());
  s.propose = CPRO.KVL06002 != 0;
  s.last = CPRO.KVL06003;
  return s;
}

// The purchase terms the form holds while it is open; only the credit days
// are edited, the other values are written back as they were read.
struct Terms {
  // The credit days entry is bound to this field and not to VPRO, because the Fetch in SaveTerms
  // refills VPRO just before writing and would replace what the user typed.
  LONG creditDays = 0;
  Decimal<11, 2> amount1{}, amount2{};
  ULONG discountType = 0;
  Decimal<5, 2> percentage{};
};

// The form manager with the supplier's own rules. Init prepares the buffers and the controls,
// TakeEvent guards the link list, the control steps reapply the rules after a change, and
// SaveRecord writes the three tables. It works on the shared PRO buffer, so Update has to bring
// the screen into PRO before a step reads or redraws it.
class SupplierForm : public FormManager {
 public:
  SupplierForm(const Settings& settings, Terms& terms)
      : FormManager(*Relate::KVL00400),
        settings_(settings),
        terms_(terms) {}

  AutoSizeListBoxClass autosize;

  int Init() override {
    // Taken from GLOBALREQUEST because this part runs before FormManager::Init; the steps after
    // that call test Request.
    const BYTE request = GLOBALREQUEST;
    if (request == Request::Insert) {
      PRO.KVL00403 = kPersonMoral;
      PRO.KVL00416 = Today();
      // With 120 as the last number the form proposes 121. This reserves nothing: the number can
      // be typed over, and another station may be offered the same one. The counter moves only in
      // RaiseCounter, when the supplier is saved.
      if (settings_.numeric && settings_.propose) PRO.KVL00401 = settings_.last + 1;
    } else if ((request == Request::Change || request == Request::View) &&
               Fetch(KVL00420::PKID_PROVEEDOR, PRO.KVL00401, PRO.KVL00401A)) {
      // The values are listed in the order of the fields of Terms, so the two must change
      // together. When the supplier has no terms row the Fetch fails and terms_ keeps its zeros,
      // which SaveTerms then writes as a new row.
      terms_ = {VPRO.KVL00422, VPRO.KVL00423, VPRO.KVL00424, VPRO.KVL00425, VPRO.KVL00426};
    }
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    // Only the part of the key the installation uses is shown and taken.
    const ui::ControlId used = settings_.numeric ? kNumber : kKey;
    // The part that is not used also stops being required: a required entry that is hidden and
    // disabled could never be filled in. All three properties are set for both entries, so the
    // result does not depend on how the window model declared them.
    const ui::ControlId unused = settings_.numeric ? kKey : kNumber;
    Win->Unhide(used);
    Win->Enable(used);
    Win->Set(used, ui::Prop::Required, true);
    Win->Hide(unused);
    Win->Disable(unused);
    Win->Set(unused, ui::Prop::Required, false);
    if (Request != Request::Insert) ShowLogo();
    ApplyPersonType();
    autosize.Init();
    autosize.AddListBox(*Win, kLinks);
    PaintTabs();
    // Last, once the controls have their state: the forced refresh also runs the deregistration
    // rule through the Reset below.
    Reset(true);
    return Level::Benign;
  }

  int Kill() override {
    autosize.Kill();
    return FormManager::Kill();
  }

  // Every refresh applies the deregistration rule.
  void Reset(bool force) override {
    // A refresh can be asked for before the window is there. The rule changes controls, so it is
    // left out then, while the refresh of the base class still runs.
    if (Win != nullptr && Opened) ApplyLeaveRule();
    FormManager::Reset(force);
  }

  int TakeEvent() override {
    if (autosize.TakeEvent() == 1) return Level::Notify;
    // This check comes before FormManager::TakeEvent, so returning Notify keeps the link form from
    // opening. A link is stored under the supplier's key, so that key and the name must be filled
    // in first. When the form only shows the supplier, nothing is checked.
    if (Request != Request::View && LinkRequest()) {
      // Brings the typed values into PRO first; otherwise a key or name just entered would still
      // count as blank.
      Update();
      const bool keyed = settings_.numeric ? PRO.KVL00401 != 0 : !PRO.KVL00401A.Blank();
      if (!keyed || PRO.KVL00402.Blank()) {
        ui::MESSAGE(kNoOwnerText, kNoOwnerCaption, ui::MessageIcon::Exclamation);
        return Level::Notify;
      }
      HandPartyOwner({std::string(PRO.KVL00402.Clip()), 0});
    }
    // Noted before the base method handles the event and acted on after it, because the rules must
    // see the copied values: a copied person type may have to close the C.U.R.P., and a copied
    // deregistration date opens the reason.
    const bool history = Event() == ui::EventKind::AlertKey && Win->Keycode() == ui::key::CtrlH;
    const int level = FormManager::TakeEvent();
    if (Event() == ui::EventKind::NewSelection && Field() == kSheet) PaintTabs();
    if (history && Request != Request::View) {
      // A copied value brings its rules and descriptions with it.
      ApplyPersonType();
      Reset(true);
    }
    return level;
  }

  // The steps the controls declare (UpdateKVL00400).
  // The link list follows the supplier's key.
  void KeyTaken() { Reset(false); }
  // Choosing "Persona Moral" clears the C.U.R.P. at once; going back to "Persona Física" opens the
  // entry again but does not bring the text back.
  void PersonTypeTaken() { ApplyPersonType(); }
  void LeftTaken() { Reset(true); }
  // The buffer field itself is passed by reference, so AskDate both starts from it and writes the
  // chosen date into it.
  void RegisteredPressed() { AskDate(PRO.KVL00416); }
  void LeftPressed() { AskDate(PRO.KVL00420); }
  void LogoPressed() { ChooseLogo(); }

  // The supplier, its terms and the number counter: all or nothing.
  int SaveRecord() override {
    // A table written during the save has to be in this list to be undone with the others.
    // KVL00410 is not in it, because the links are saved by their own form.
    Transaction save({Access::KVL00400, Access::KVL00420, Access::KVL06000});
    if (!save.Begun()) return Level::Notify;
    // Each step runs only if the one before it returned Benign, and Commit counts as a step: if it
    // fails, the code goes on to the rollback as for a failed write. The supplier goes first, then
    // its terms, then the counter.
    int level = FormManager::SaveRecord();
    if (level == Level::Benign) level = SaveTerms();
    if (level == Level::Benign) level = RaiseCounter();
    if (level == Level::Benign) level = save.Commit();
    if (level == Level::Benign) return level;
    save.Rollback();
    // The stored record is read again, keeping what is on the screen, so the
    // next attempt writes over what is really stored.
    const std::int64_t at = Request == Request::Insert ? ReservedPosition() : File().Position();
    // With no position there is no stored record to read again, and the buffer stays as it is.
    // Otherwise the typed values are copied aside first, since TryReget loads the stored record
    // over them, and are put back afterwards.
    if (at != 0) {
      const RecordCopy typed = File().SaveBuffer();
      File().TryReget(at);
      File().RestoreBuffer(typed);
    }
    return level;
  }

 private:
  // The contact-link list is asked to open the link form.
  bool LinkRequest() const {
    const ui::Event& e = Win->Current();
    switch (e.kind) {
      case ui::EventKind::Accepted:
        // Deleting counts as well as adding and changing, so without key and name none of the
        // three gets through. In the list itself a double click or Enter asks for the link form
        // too.
        if (e.control == kLinkAdd || e.control == kLinkChange || e.control == kLinkDelete) return true;
        return e.control == kLinks && (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter);
      case ui::EventKind::AlertKey:
        // An event that names no control (0) is taken as meant for the list, so Insert, Ctrl+Enter
        // and Delete do not slip past the check in TakeEvent.
        return (e.control == kLinks || e.control == 0) &&
               (e.key == ui::key::Insert || e.key == ui::key::CtrlEnter || e.key == ui::key::Delete);
      default:
        return false;
    }
  }

  // A "Persona Moral" has no CURP.
  void ApplyPersonType() {
    if (Request == Request::View) return;  // read-only: nothing to apply
    if (PRO.KVL00403.Clip() == kPersonMoral) {
      // Cleared in the buffer as well as disabled, so that a C.U.R.P. typed while the type was
      // "Persona Física" is not saved with a "Persona Moral". The Display below shows the change.
      PRO.KVL00422 = "";
      Win->Disable(kCurp);
    } else {
      Win->Enable(kCurp);
    }
    Win->Display(kCurp);
  }

  // A reason for leaving only with a deregistration date; then it is required.
  void ApplyLeaveRule() {
    // A date of 0 means not deregistered. The reason is passed by reference, together with its
    // entry and its look-up button, so that value and controls follow the date.
    party::ApplyDeregistration(*Win, PRO.KVL00420 != 0, PRO.KVL00421, kReason, kReasonButton,
                               Request == Request::View);
  }

  void AskDate(LONG& date) {
    // Must come before the forced Reset at the end, which redraws the controls from the buffer:
    // values typed but not yet taken would be lost. As date refers to a field of PRO, the calendar
    // also opens on what was just typed. A cancelled calendar leaves the date unchanged.
    Update();
    CalendarClass calendar;
    if (calendar.Ask(kCalendarTitle, date)) date = calendar.SelectedDate;
    Reset(true);
  }

  void ShowLogo() { Win->Set(kLogoImage, ui::Prop::File, std::string(PRO.KVL00414.Clip())); }

  // A cancelled dialog keeps the stored path.
  void ChooseLogo() {
    Update();
    // The dialog works on a copy that starts with the stored path. PRO.KVL00414 changes only when
    // a file was chosen and its path fits the field; in the other cases the path and the picture
    // stay as they are.
    std::string chosen(PRO.KVL00414.Clip());
    if (!party::ChooseLogoFile(chosen) || !ChosenPathFits(PRO.KVL00414, chosen)) return;
    PRO.KVL00414 = chosen;
    Win->Display(kLogo);
    ShowLogo();
  }

  // The caption of the tab showing in RGB(0,0,160) at weight 700, the others at 400.
  void PaintTabs() {
    const ui::Control* sheet = Win->Find(kSheet);
    if (sheet == nullptr) return;
    const int showing = Win->Selected(kSheet);
    // Tabs are counted from 1, as Selected does, hence the increment before the comparison. With
    // the second tab showing, the first gets position 1 and weight 400, the second position 2 and
    // weight 700.
    int position = 0;
    for (const ui::Control& t : sheet->children) {
      const bool on = ++position == showing;
      Win->Set(t.id, ui::Prop::Fore, std::int64_t{on ? BrowseColours::TabSelected : ui::None});
      Win->Set(t.id, ui::Prop::FontWeight, std::int64_t{on ? 700 : 400});
    }
  }

  // The supplier's terms row: an existing one takes the credit days and keeps
  // the rest; a new one gets the values the form holds.
  int SaveTerms() {
    FileManager& t = *Access::KVL00420;
    // The row is fetched again at save time, so changes made to its other values while the form
    // was open are kept: if the form read 30 days and the user typed 45, only the 45 is written
    // over the row as it is stored now. The other values in terms_ reach the table only through
    // the insert below.
    if (Fetch(KVL00420::PKID_PROVEEDOR, PRO.KVL00401, PRO.KVL00401A)) {
      VPRO.KVL00422 = terms_.creditDays;
      return t.Update();
    }
    // Empties the buffer before it is filled, so that nothing of a terms row read earlier gets
    // into the new one.
    t.ClearBuffer();
    VPRO.KVL00421 = PRO.KVL00401;
    VPRO.KVL00421A = PRO.KVL00401A;
    VPRO.KVL00422 = terms_.creditDays;
    VPRO.KVL00423 = terms_.amount1;
    VPRO.KVL00424 = terms_.amount2;
    VPRO.KVL00425 = terms_.discountType;
    VPRO.KVL00426 = terms_.percentage;
    return t.Insert();
  }

  // The last supplier number, read again now, follows a higher saved number.
  int RaiseCounter() {
    if (!ReadSettings()) return Level::Benign;
    // The comparison uses the record just read and not settings_.last, which may be out of date.
    // If the form opened at 120, another station has raised the counter to 125 and this form saves
    // 121, then 121 <= 125 and the counter stays at 125. Saving 126 would raise it to 126. Having
    // nothing to raise is Benign, so it does not stop the save.
    if (!catalog::NumericKind(CPRO.KVL06001.View()) || CPRO.KVL06002 == 0 || PRO.KVL00401 <= CPRO.KVL06003) return Level::Benign;
    CPRO.KVL06003 = PRO.KVL00401;
    return Access::KVL06000->Update();
  }

  // Both are references to locals of UpdateKVL00400, which are declared before the form and so
  // outlive it. What the user types in the credit days is seen here without copying.
  const Settings& settings_;
  Terms& terms_;
};

}  // namespace

void UpdateKVL00400() {
  // Declared first, because CurrentSettings already reads KVL06000 and the form, the link list and
  // the save work with the other tables.
  OpenTables reads({Access::KVL06000, Access::KVL00200, Access::KVL00410, Access::KVL00420});
  const Settings settings = CurrentSettings();
  Terms terms;

  FormFields f(kPrompts);
  using F = SupplierForm;
  auto P = [&f](const char* text) { return f.Prompt(text); };
  // The three columns are filled by the three AddField calls further down, in the same order. The
  // second shows the long-distance code and the telephone together.
  ui::Control links = d::Named(
      d::List(kLinks, {d::Col("Tipo de Enlace", 80), d::Col("Teléfono", 80), d::Col("e-mail", 120)}), "?Enlaces");
  ui::Control logo = d::Named(d::Sized(d::Image(kLogoImage, ""), 195, 127), "?Logotipo");
  // Set before the control is placed in the window model below.
  logo.stretch = true;

  // The model holds both key entries, the number and the text; SupplierForm::Init then shows one
  // and hides the other. The credit days are bound to the local terms and the other entries to the
  // PRO buffer.
  ui::WindowModel m;
  m.title = "UpdateKVL00400";
  // Ctrl+H never copies another supplier's key; the city and state checks
  // run with their messages once their look-up is done.
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           Controls(
               {d::Tab(
                    kTabGeneral, "&1) Datos Generales",
                    Controls(
                        {d::Group(
                             kGroupGeneral, "Datos Generales",
                             Controls({P("Proveedor:"),
                                       f.Entry(kNumber, PRO.KVL00401, "@n_6").NoHistory().Accepted(Calls(&F::KeyTaken)),
                                       f.Entry(kKey, PRO.KVL00401A, "@s6").NoHistory().Accepted(Calls(&F::KeyTaken)),
                                       P("Denominación:"), f.Entry(kShortName, PRO.KVL00404, "@s20"),
                                       P("Nombre del Proveedor:"), f.Entry(kName, PRO.KVL00402, "@s50"),
                                       P("Grupo Empresarial:"), f.Entry(kBusinessGroup, PRO.KVL00405, "@s30"),
                                       P("Tipo de Proveedor:"),
                                       f.DropList(kPersonType, PRO.KVL00403, {kPersonFisica, kPersonMoral})
                                           .Accepted(Calls(&F::PersonTypeTaken)),
                                       P("Reg. Fed. Cont.:"), f.Entry(kRfc, PRO.KVL00413, "@s15"), P("C.U.R.P.:"),
                                       f.Entry(kCurp, PRO.KVL00422, "@s20")})),
                         // The address and the dates side by side.
                         d::Sized(d::Group(kGroupAddress, "Dirección",
                                           Controls({P("Calle y Numero:"), f.Entry(kStreet, PRO.KVL00406, "@s40"),
                                                     P("Entre calles:"), f.Entry(kBetween, PRO.KVL00407, "@s40"),
                                                     P("Colonia:"), f.Entry(kNeighbourhood, PRO.KVL00408, "@s40"),
                                                     P("Ciudad:"),
                                                     f.Entry(kCity, PRO.KVL00409, "@n3")
                                                         .LookUp(Access::KVL06200, KVL06200::PKID_CIUDAD,
                                                                 "BrowseKVL06200", PCIU.KVL06202)
                                                         .Button("Busca Ciudad", "?BuscaCiudad", kCityButton)
                                                         .Shown("", "", kCityName)
                                                         .CheckAfterLookUp(),
                                                     P("Estado:"),
                                                     f.Entry(kState, PRO.KVL00410, "@n3")
                                                         .LookUp(Access::KVL06300, KVL06300::PKID_ESTADO,
                                                                 "BrowseKVL06300", PEST.KVL06302)
                                                         .Button("Busca Estado", "?BuscaEstado", kStateButton)
                                                         .Shown("", "", kStateName)
                                                         .CheckAfterLookUp(),
                                                     P("País:"),
                                                     f.Entry(kCountry, PRO.KVL00411, "@n_3")
                                                         .LookUp(Access::KVL06400, KVL06400::PKID_PAIS,
                                                                 "BrowseKVL06400", PPAIS.KVL06402)
                                                         .Button("Busca País", "?BuscaPais", kCountryButton)
                                                         .Shown("", "", kCountryName),
                                                     P("Código Postal:"), f.Entry(kPostalCode, PRO.KVL00412, "@n05")})),
                                  230),
                         d::Sized(
                             d::Group(
                                 kGroupDates, "Fechas",
                                 Controls({P("Fecha de Alta:"), f.Entry(kRegistered, PRO.KVL00416, "@d06b"),
                                           f.Accepted(d::Finder(kRegisteredButton, "?CalendarioAlta", "Calendario"),
                                                      Calls(&F::RegisteredPressed)),
                                           P("Fecha de Ultimo Cambio:"),
                                           f.Entry(kChanged, PRO.KVL00417, "@d06b").ReadOnly().NoCheck().NoHistory(),
                                           P("Fecha de Baja:"),
                                           f.Entry(kLeft, PRO.KVL00420, "@d06b").Accepted(Calls(&F::LeftTaken)),
                                           f.Accepted(d::Finder(kLeftButton, "?CalendarioBaja", "Calendario"),
                                                      Calls(&F::LeftPressed)),
                                           P("Motivo de Baja:"),
                                           f.Entry(kReason, PRO.KVL00421, "@n_3")
                                               .LookUp(Access::KVL00500, KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500",
                                                       MOT.KVL00502)
                                               .Button("Busca Motivo de Baja", "?BuscaMotivo", kReasonButton)
                                               .Shown("", "", kReasonName)})),
                             200)})),
                d::Tab(
                    kTabLinks, "&2) Enlaces y Compras",
                    Controls({P("http:"), f.Entry(kWeb, PRO.KVL00415, "@s50"), links, d::Button(kLinkAdd, "&Agrega"),
                              d::Button(kLinkChange, "&Modifica"), d::Button(kLinkDelete, "&Elimina"),
                              d::Group(kGroupPurchases, "Datos de Compras",
                                       Controls({P("Días de Crédito:"),
                                                 f.Entry(kCreditDays, terms.creditDays, "@n6").Use("LOC:DiasCredito"),
                                                 P("Tipo de I.V.A.:"),
                                                 f.Entry(kVat, PRO.KVL00426, "@n_3")
                                                     .LookUp(Access::KVL00600, KVL00600::PKID_IVA, "BrowseKVL00600",
                                                             IVA.KVL00602)
                                                     .Button("Busca Tipo de I.V.A.", "?BuscaIVA", kVatButton)
                                                     .Shown("@s20", "", kVatName)}))})),
                d::Tab(kTabNotes, "&3) Observaciones y Logotipo",
                       Controls({P("Observaciones:"), f.Text(kNotes, PRO.KVL00423), P("Logo de Empresa:"),
                                 f.Entry(kLogo, PRO.KVL00414, "@s80").ReadOnly(),
                                 f.Accepted(d::Named(d::Button(kLogoButton, "Busca Archivo de Logotipo"), "?BuscaLogo"),
                                            Calls(&F::LogoPressed)),
                                 logo}))})),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});

  ui::Window window(m);
  SupplierForm form(settings, terms);
  catalog::StartForm(form, f, window, {"UpdateKVL00400", "Proveedor", kOk, kCancel});
  // The same choice as in Init: the other key entry is hidden and disabled and could not take the
  // focus.
  form.FirstField = settings.numeric ? kNumber : kKey;

  // The supplier's contact links in the order of the links' supplier key.
  ViewManager view(*Access::KVL00410);
  FileManager& linkFile = *Access::KVL00410;
  FileManager& linkTypes = *Access::KVL00200;
  // FieldNumber counts from 1 and the view counts from 0, hence the subtraction here and in the
  // ranges below. The join brings in the link type's description for the first column.
  view.AddJoin(linkTypes, KVL00200::PKID_TIPOENLACE,
               {{linkFile.FieldNumber(KVL00410::F::KVL00412) - 1, linkTypes.FieldNumber(KVL00200::F::KVL00201) - 1}});
  // The list reloads when this text changes, which is why KeyTaken can do with an unforced
  // refresh. The bar keeps the two parts apart: number 1 with key "23" gives "1|23" and number 12
  // with key "3" gives "12|3", which would otherwise be the same text.
  view.AddResetField([] { return std::to_string(PRO.KVL00401) + "|" + std::string(PRO.KVL00401A.Clip()); });
  BrowseClass list(view, form, kLinks);
  list.AddField([] { return std::string(TENL.KVL00202.Clip()); });
  list.AddField([] {
    return Format(EPRO.KVL00413, Picture::Of("@P(<<#)PB")) + " " + Format(EPRO.KVL00414, Picture::Of("@P<<##-##-##P"));
  });
  list.AddField([] { return std::string(EPRO.KVL00415.Clip()); });
  const int owner = linkFile.FieldNumber(KVL00410::F::KVL00411) - 1, ownerKey = linkFile.FieldNumber(KVL00410::F::KVL00411A) - 1;
  // The links must match both the number and the text key. The limits are functions that read PRO
  // when they are called, so they follow a key changed in the form and need no new sort order.
  list.Sort(list.AddSortOrder(KVL00410::FKID_PROVEEDOR)).ranges = [owner, ownerKey](ViewManager& v) {
    v.AddRange(owner, [] { return SqlValue(std::int64_t{PRO.KVL00401}); });
    v.AddRange(ownerKey, [] { return SqlValue(std::string(PRO.KVL00401A.Clip())); });
  };
  list.InsertControl = kLinkAdd;
  list.ChangeControl = kLinkChange;
  list.DeleteControl = kLinkDelete;
  // Runs with the link buffer already positioned. Only an insert fills in the owner; for a change
  // or a deletion the link keeps the owner it was stored with.
  list.UpdateProcedure = [] {
    // A new link belongs to this supplier.
    if (GLOBALREQUEST == Request::Insert) {
      EPRO.KVL00411 = PRO.KVL00401;
      EPRO.KVL00411A = PRO.KVL00401A;
    }
    UpdateKVL00410();
  };
  form.Run();
}

namespace {
// Built at program start, so the form can be called by its name without the caller including its
// header.
ui::ProcedureRegistration registerSupplierForm("UpdateKVL00400", UpdateKVL00400);
}  // namespace

}  // namespace kvl
