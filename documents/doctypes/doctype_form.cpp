// The document type form.
#include "documents/doctypes/doctype_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/accounting/definition.h"
#include "common/accounting/definition_forms.h"
#include "common/accounting/definition_lines.h"
#include "common/accounting/definition_owner.h"
#include "common/accounting/definition_rules.h"
#include "common/catalog/custom_form.h"
#include "common/cfd/design_check.h"
#include "common/folios/folios.h"
#include "common/kvlcom.h"
#include "common/services/lookup.h"
#include "common/signing/signing_key.h"
#include "data/frame/globals.h"
#include "documents/doctypes/address_dialogs.h"
#include "documents/doctypes/certificate_import.h"
#include "documents/doctypes/doctype_rules.h"
#include "documents/doctypes/doctype_save.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/document_accounting.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/secret.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using doctypes::kAccountingLines;
using doctypes::kConceptLines;
using doctypes::kParameterAccounts;

enum : ui::ControlId {
  kSheet = 10, kTabGeneral, kTabPrint, kTabInvoice, kTabKeys, kTabAccounting, kTabParameters,
  kOk = 1, kCancel = 2,
  // first tab
  kCode = 100, kDescription, kGeneralCounter, kCounter, kWaybill, kLegs, kPosting, kPesos, kPesosButton, kPesosName,
  kDollars, kDollarsButton, kDollarsName, kRaises, kConcepts, kConceptAdd, kConceptChange, kConceptDelete, kEdConcept,
  kEdConceptButton,
  // second tab
  kLines = 200, kPrintOnSave, kRequiresPrint, kFormat, kSalesListing, kSummary, kTripReports, kPort,
  // third tab
  kCertificate = 300, kCertificateButton, kKey, kKeyButton, kPassword, kPasswordButton, kStore, kStoreButton,
  kParameters, kVoucher, kSeries, kYear, kApproval, kStart, kStartButton, kEnd, kEndButton, kFirstFolio, kLastFolio,
  kLastDate, kLastTime, kWarns, kDays, kFolios, kFiscalButton, kIssueButton,
  kFiscalLines = 340, kIssueLines = 350,
  // fourth tab
  kSerial = 400, kCertificateText, kPublicKey, kPrivateKey, kPrivateKeyState,
  // fifth and sixth tabs
  kPerMovement = 500, kPerDay, kRegisterType, kCancelType, kNumbering, kAutoDescription, kGeneralDescription,
  kAccountLines, kLineAdd, kLineChange, kLineDelete,
  kParameterList = 600, kParameterAdd, kParameterChange, kParameterDelete,
  kUnnamed = 700,
};

constexpr const char* kNotice = "A V I S O";
constexpr const char* kDesignToMend =
    "Los documentos de este tipo no se podrán sellar hasta que se corrija el diseño "
    "(Ventas, Diseño de Comprobante Fiscal).";

// The electronic-invoice controls: all of the third tab but the certificate
// path and its button.
constexpr ui::ControlId kInvoiceControls[] = {
    kKey, kKeyButton, kPassword, kPasswordButton, kStore, kStoreButton, kParameters, kVoucher, kSeries, kYear,
    kApproval, kStart, kStartButton, kEnd, kEndButton, kFirstFolio, kLastFolio, kLastDate, kLastTime, kWarns, kDays,
    kFolios, kFiscalButton, kIssueButton};

std::string ConceptName(ULONG number) {
  FileManager& concepts = *Access::KVL02200;
  concepts.ClearBuffer();
  VCON.KVL02201 = number;
  return concepts.TryFetch(KVL02200::PKID_CONCEPTO) == Level::Benign ? std::string(VCON.KVL02202.Clip())
                                                                       : std::string();
}

// The concept of a line: 0 and a concept without description are refused
// (a beep, the cell kept in edit); one that does not exist is chosen from
// the concepts' list, and a cancelled list keeps the cell in edit.
class ConceptCell : public EditEntryLUClass {
 public:
  using EditEntryLUClass::EditEntryLUClass;
  bool Take(ui::Window& w) override {
    if (!EditEntryLUClass::Take(w)) return false;
    if (CDOC.KVL02112 == 0) {
      ui::BEEP();
      return false;
    }
    if (ConceptName(CDOC.KVL02112).empty()) {
      VCON.KVL02201 = CDOC.KVL02112;
      if (!OpenPicker("BrowseKVL02200")) return false;
      CDOC.KVL02112 = VCON.KVL02201;
    }
    if (ConceptName(CDOC.KVL02112).empty()) {
      ui::BEEP();
      return false;
    }
    return true;
  }
};

void Paint(ui::ListRow& row, std::size_t index) {
  for (ui::Cell& c : row.cells) {
    c.textColour = BrowseColours::Text;
    c.background = index % 2 == 0 ? BrowseColours::OddRow : BrowseColours::EvenRow;
  }
}

doctypes::Address FiscalOf() {
  return {std::string(TDOC.KVL02133.Clip()), TDOC.KVL02134, std::string(TDOC.KVL02135.Clip()),
          std::string(TDOC.KVL02136.Clip()), std::string(TDOC.KVL02137.Clip()), TDOC.KVL02138, TDOC.KVL02139,
          TDOC.KVL02140, TDOC.KVL02141};
}
void SetFiscal(const doctypes::Address& a) {
  TDOC.KVL02133 = a.street;
  TDOC.KVL02134 = a.exterior;
  TDOC.KVL02135 = a.interior;
  TDOC.KVL02136 = a.colony;
  TDOC.KVL02137 = a.locality;
  TDOC.KVL02138 = a.city;
  TDOC.KVL02139 = a.state;
  TDOC.KVL02140 = a.country;
  TDOC.KVL02141 = a.postalCode;
}
doctypes::Address IssueOf() {
  return {std::string(TDOC.KVL02142.Clip()), TDOC.KVL02143, std::string(TDOC.KVL02144.Clip()),
          std::string(TDOC.KVL02145.Clip()), std::string(TDOC.KVL02146.Clip()), TDOC.KVL02147, TDOC.KVL02148,
          TDOC.KVL02149, TDOC.KVL02150};
}
void SetIssue(const doctypes::Address& a) {
  TDOC.KVL02142 = a.street;
  TDOC.KVL02143 = a.exterior;
  TDOC.KVL02144 = a.interior;
  TDOC.KVL02145 = a.colony;
  TDOC.KVL02146 = a.locality;
  TDOC.KVL02147 = a.city;
  TDOC.KVL02148 = a.state;
  TDOC.KVL02149 = a.country;
  TDOC.KVL02150 = a.postalCode;
}

// What the form shows but does not store.
struct Shown {
  Str<20> pesosName, dollarsName;
  std::array<Str<50>, 5> fiscal, issue;
  Str<5000> typedKey;  // a private key typed into the masked box
  Str<30> keyState;
  accounting::HeaderValues header;
};

std::vector<ui::Column> ParameterColumns() {
  std::vector<ui::Column> columns = {d::Col("Tipo de Documento", 30, "s4"), d::Col("Tipo de Parámetro", 70, "s30"),
                                     d::Col("Iden.", 30, "n_6", ui::Align::Right), d::Col("Iden.", 30, "s6")};
  for (const char* n : {"Nivel 1", "Nivel 2", "Nivel 3", "Nivel 4", "Nivel 5"})
    columns.push_back(d::Col(n, 25, "n_5b", ui::Align::Right));
  return columns;
}

ui::WindowModel Window(FormFields& f, Shown& s);

class DocumentTypeForm : public DocumentForm {
  friend ui::WindowModel Window(FormFields& f, Shown& s);

 public:
  explicit DocumentTypeForm(Shown& shown) : DocumentForm(doctypes::DocumentTypeTables()), s_(shown) {
    AsksForLines = true;
  }

  int Init() override {
    const BYTE request = GLOBALREQUEST;
    if (request == Request::Delete) return DocumentForm::Init();
    if (request == Request::Insert && TDOC.KVL02103 == 0) TDOC.KVL02103 = 20;
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    // The code is the key: nothing is reserved for a new type.
    FreeReservation();
    if (Request == Request::Insert) Win->SetTitle("Agrega Tipo de Documento");
    else if (Request == Request::Change) Win->SetTitle("Modifica Tipo de Documento");
    const bool numeric = NumericClients();
    std::vector<ui::Column> columns = ParameterColumns();
    columns[3].hidden = numeric;
    Win->Set(kParameterList, ui::Prop::Columns, columns);
    if (TDOC.KVL02116.Blank()) TDOC.KVL02116 = "Factura";
    if (GLO.CARTAPORTE == 1) {
      Win->Enable(kWaybill);
    } else {
      Win->Disable(kWaybill);
      TDOC.KVL02112 = 0;
    }
    if (TDOC.KVL02112) TDOC.KVL02106 = 0;
    if (HasDocuments()) {
      Win->Disable(kLines);
      Win->Disable(kWaybill);
    }
    s_.header = accounting::ReadHeader(doctypes::DocumentTypeAccounting(), TDOC.KVL02101.Clip());
    loadedHeader_ = s_.header;
    s_.keyState = TDOC.KVL02156.Blank() ? "" : "(cifrada)";
    if (Request == Request::View) {
      Describe();
      ShowAddresses();
      ShowAccounting();
      Win->Display();
      return Level::Benign;
    }
    CertificateRules(false);
    ExpiryRules();
    Describe();
    ShowAddresses();
    HeaderRules();
    MovementRules();
    ShowAccounting();
    PaintConcepts();
    Win->Display();
    return Level::Benign;
  }

  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    if (Win && Win->IsOpen()) PaintConcepts();
    return level;
  }

  int TakeCompleted() override {
    if (Request != Request::View) {
      Update();
      if (!TakeTypedKey()) return Level::Notify;
    }
    return DocumentForm::TakeCompleted();
  }

  int TakeCloseEvent() override {
    // A typed key or a changed accounting header asks as a changed record does.
    if (Event() != ui::EventKind::CloseDown && Response != Response::Completed && Request != Request::View &&
        !Changed() && !LinesChanged() && (!s_.typedKey.Blank() || HeaderChanged()) &&
        File().Errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
      SetResponse(0);
      return Level::Notify;
    }
    return DocumentForm::TakeCloseEvent();
  }

  int SaveRecord() override {
    ui::WindowModel m;
    m.controls = {d::String(1, "Grabando ...")};
    ui::Window saving(m);
    saving.Open();
    const int level = DocumentForm::SaveRecord();
    saving.Close();
    // After the file layer's own message.
    if (level != Level::Benign && headerFailed_)
      ui::MESSAGE(accounting::kHeaderNotSaved, kNotice, ui::MessageIcon::Asterisk);
    headerFailed_ = false;
    if (level == Level::Benign && (Request == Request::Insert || Request == Request::Change)) WarnOfDesign();
    return level;
  }

 protected:
  int SaveWithin(SaveFailure& failure) override {
    if (doctypes::WriteDocumentTypeHeader(Doc(), s_.header, failure)) return Level::Benign;
    headerFailed_ = true;
    return Level::Notify;
  }

 private:
  // --- Opening ---------------------------------------------------------------------

  static bool NumericClients() {
    FileManager& settings = *Access::KVL01000;
    return settings.Set() == Level::Benign && settings.TryNext() == Level::Benign &&
           catalog::NumericKind(CCAR.KVL01001.View());
  }

  static bool HasDocuments() {
    if (TDOC.KVL02101.Blank()) return false;
    FileManager& documents = *Access::KVL02800;
    documents.ClearBuffer();
    MDOC.KVL02801 = TDOC.KVL02101.View();
    return documents.SetAt(KVL02800::FKID_TIPODOCTO) == Level::Benign && documents.TryNext() == Level::Benign &&
           MDOC.KVL02801.Clip() == TDOC.KVL02101.Clip();
  }

  void Describe() {
    s_.pesosName = TDOC.KVL02110 == 0 ? std::string() : BuscaDescripcion(TDOC.KVL02110, "KVL01700");
    s_.dollarsName = TDOC.KVL02152 == 0 ? std::string() : BuscaDescripcion(TDOC.KVL02152, "KVL01700");
  }

  // --- Movement types ----------------------------------------------------------------

  static doctypes::MovementValues Movements() {
    return {TDOC.KVL02110, TDOC.KVL02152, TDOC.KVL02114, TDOC.KVL02111, TDOC.KVL02115};
  }
  static void SetMovements(const doctypes::MovementValues& v) {
    TDOC.KVL02110 = v.pesos;
    TDOC.KVL02152 = v.dollars;
    TDOC.KVL02114 = v.raisesBalance;
    TDOC.KVL02111 = v.warehouseType;
    TDOC.KVL02115 = v.warehouseSwitch;
  }

  void MovementRules() {
    doctypes::MovementValues v = Movements();
    const doctypes::MovementLocks locks = doctypes::ApplyMovementRules(v);
    SetMovements(v);
    Describe();
    Win->Set(kRaises, ui::Prop::Disable, !locks.raisesEnabled);
    for (ui::ControlId c : {kPesos, kPesosButton}) Win->Set(c, ui::Prop::Disable, !locks.pesosEnabled);
    for (ui::ControlId c : {kDollars, kDollarsButton}) Win->Set(c, ui::Prop::Disable, !locks.dollarsEnabled);
    Win->Display();
  }

  // A typed type must be a parent charge; the list chooses one that is.
  void TypedMovement(ULONG& type) {
    Update();
    if (type != 0) type = static_cast<ULONG>(ValidaClave(type, "KVL01700", "Cargo", 1));
    MovementRules();
  }
  // The button's list takes any type.
  void PickedMovement(ULONG& type) {
    Update();
    type = static_cast<ULONG>(ValidaClave(0, "KVL01700", "", 0));
    MovementRules();
  }

  // --- Electronic invoice --------------------------------------------------------------

  // A saved electronic type whose documents the design cannot seal yet is
  // told so; the type stays saved.
  static void WarnOfDesign() {
    if (!folios::IsCertified(TDOC)) return;
    const cfd::DesignGaps gaps = cfd::CheckDesign();
    if (gaps.None()) return;
    ui::MESSAGE(cfd::DescribeGaps(gaps) + "|" + kDesignToMend, kNotice, ui::MessageIcon::Exclamation);
  }

  void CertificateRules(bool changed) {
    const bool certified = !TDOC.KVL02121.Blank();
    if (certified) {
      TDOC.KVL02104 = 0;
      Win->Disable(kGeneralCounter);
    } else {
      Win->Enable(kGeneralCounter);
    }
    for (ui::ControlId c : kInvoiceControls) Win->Set(c, ui::Prop::Disable, !certified);
    if (changed) Win->Set(kVoucher, ui::Prop::Required, certified);
    if (certified && changed && TDOC.KVL02157.Blank()) TDOC.KVL02157 = "ingreso";
    if (certified) ExpiryRules();
  }

  void ExpiryRules() {
    if (!TDOC.KVL02158) {
      TDOC.KVL02159 = 0;
      TDOC.KVL02160 = 0;
    }
    const bool on = TDOC.KVL02158 && !TDOC.KVL02121.Blank();
    Win->Set(kDays, ui::Prop::Disable, !on);
    Win->Set(kFolios, ui::Prop::Disable, !on);
  }

  // A cancelled dialog keeps the path.
  bool ChooseFile(Str<100>& path, const char* mask) {
    Update();
    SelectFileClass dialog;
    dialog.Init();
    dialog.WindowTitle = "Selecciona Archivo";
    dialog.SetMask("All Files", mask);
    dialog.DefaultFile = std::string(path.Clip());
    const std::string chosen = dialog.Ask(true);
    if (chosen.empty() || !ChosenPathFits(path, chosen)) return false;
    path = chosen;
    Win->Display();
    return true;
  }

  void ChooseFolder() {
    Update();
    SelectFileClass dialog;
    dialog.Init();
    dialog.WindowTitle = "Seleccione Directorio de Almacén de Documentos";
    dialog.Flags = ui::file::Directory;
    dialog.DefaultDirectory = std::string(TDOC.KVL02132.Clip());
    const std::string chosen = dialog.Ask(true);
    if (chosen.empty()) {
      ui::BEEP();
      Win->Select(kStore);
      return;
    }
    TDOC.KVL02132 = chosen;
    Win->Display();
  }

  void AskDate(ULONG& date) {
    Update();
    CalendarClass calendar;
    if (!calendar.Ask("Selecciona Fecha", static_cast<LONG>(date))) return;
    date = static_cast<ULONG>(calendar.SelectedDate);
    Win->Display();
  }

  // "Párametros": the certificate, keys, dates and approvals of the files
  // named, into the record; the key sealed at once. A failure keeps what it
  // would have changed and is shown.
  void Import() {
    Update();
    FileManager& company = *Access::KVL00000;
    company.ClearBuffer();
    KAVREL.KVL00003 = GLO.NOMBRE.View();
    company.TryFetch(KVL00000::AKRAZON);
    doctypes::ImportSources sources;
    sources.certificateFile = TDOC.KVL02121.Clip();
    sources.keyFile = TDOC.KVL02122.Clip();
    sources.passwordFile = TDOC.KVL02123.Clip();
    sources.series = TDOC.KVL02161.Clip();
    sources.rfc = KAVREL.KVL00015.Clip();
    sources.approvedCertificates = KAVREL.KVL00050.Clip();
    sources.approvedFolios = KAVREL.KVL00051.Clip();
    sources.program = signing::OpensslProgram();
    doctypes::ImportValues v;
    v.certificate = TDOC.KVL02153.Clip();
    v.publicKey = TDOC.KVL02155.Clip();
    v.serial = TDOC.KVL02154.Clip();
    v.start = static_cast<LONG>(TDOC.KVL02126);
    v.end = static_cast<LONG>(TDOC.KVL02127);
    v.approvalYear = TDOC.KVL02124;
    v.approvalNumber = TDOC.KVL02125.Clip();
    v.firstFolio = TDOC.KVL02128;
    v.lastFolio = TDOC.KVL02129;
    const doctypes::ImportValues before = v;
    doctypes::ImportOutcome outcome = doctypes::ImportCertificate(sources, v);
    if (!outcome.ran) return;
    if (!v.privateKey.empty()) {
      std::string sealed;
      if (!SealKey(v.privateKey, sealed, outcome.failures)) {
        // Without its key the new certificate is no use: both are kept.
        v.certificate = before.certificate;
        v.publicKey = before.publicKey;
        v.start = before.start;
        v.end = before.end;
      } else {
        TDOC.KVL02156 = sealed;
        s_.keyState = "(cifrada)";
      }
      std::fill(v.privateKey.begin(), v.privateKey.end(), '\0');
    }
    TDOC.KVL02153 = v.certificate;
    TDOC.KVL02155 = v.publicKey;
    TDOC.KVL02154 = v.serial;
    TDOC.KVL02126 = static_cast<ULONG>(v.start);
    TDOC.KVL02127 = static_cast<ULONG>(v.end);
    TDOC.KVL02124 = v.approvalYear;
    TDOC.KVL02125 = v.approvalNumber;
    TDOC.KVL02128 = v.firstFolio;
    TDOC.KVL02129 = v.lastFolio;
    Win->Display();
    if (!outcome.failures.empty()) {
      std::string text;
      for (const std::string& f : outcome.failures) text += (text.empty() ? "" : "\n\n") + f;
      ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation);
    }
  }

  // The key sealed under the installation key, whole in its memo.
  static bool SealKey(const std::string& pem, std::string& sealed, std::vector<std::string>& failures) {
    std::string error;
    const std::optional<secret::Key> key = signing::InstallationKey(true, error);
    if (!key) {
      failures.push_back("No se pudo cifrar la llave privada: " + error);
      return false;
    }
    sealed = secret::Seal(pem, *key);
    if (sealed.size() > 5000) {
      failures.push_back("La llave privada es demasiado grande para guardarse.");
      return false;
    }
    return true;
  }

  // A key typed into the masked box replaces the stored one.
  bool TakeTypedKey() {
    if (s_.typedKey.Blank()) return true;
    const std::optional<std::string> pem = signing::NormalizedPrivateKey(s_.typedKey.View());
    std::vector<std::string> failures;
    std::string sealed;
    if (!pem) failures.push_back("La llave privada tecleada no es una llave PEM sin contraseña.");
    else if (SealKey(*pem, sealed, failures)) {
      TDOC.KVL02156 = sealed;
      s_.typedKey = std::string(5000, ' ');
      s_.typedKey.Clear();
      s_.keyState = "(cifrada)";
      Win->Display();
      return true;
    }
    ui::MESSAGE(failures.front(), kNotice, ui::MessageIcon::Exclamation);
    Win->Select(kPrivateKey);
    return false;
  }

  // --- Addresses -------------------------------------------------------------------------

  void Address(bool fiscal) {
    Update();
    doctypes::Address& area = fiscal ? FiscalAddressHandOver() : PlaceOfIssueHandOver();
    area = fiscal ? FiscalOf() : IssueOf();
    fiscal ? CapturaDFiscal() : CapturaExpedicion();
    fiscal ? SetFiscal(area) : SetIssue(area);
    ShowAddresses();
    Win->Display();
  }

  static std::array<std::string, 5> AddressTexts(const doctypes::Address& a) {
    const auto name = [](ULONG id, const char* label) { return id == 0 ? std::string() : BuscaDescripcion(id, label); };
    return doctypes::AddressLines(a, {name(a.city, "KVL01200"), name(a.state, "KVL01300"), name(a.country, "KVL01400")});
  }

  void ShowAddresses() {
    const std::array<std::string, 5> fiscal = AddressTexts(FiscalOf()), issue = AddressTexts(IssueOf());
    for (std::size_t i = 0; i < 5; ++i) {
      s_.fiscal[i] = fiscal[i];
      s_.issue[i] = issue[i];
    }
  }

  // --- Concept lines ------------------------------------------------------------------------

  void Concept(ui::ControlId button) {
    if (Request == Request::View) return;
    Update();
    const int row = Win->Selected(kConcepts);
    if (button == kConceptAdd) EditLine(kConceptLines, 0);
    else if (row > 0 && button == kConceptChange) EditLine(kConceptLines, row);
    else if (row > 0 && ui::MESSAGE("¿ Está seguro que desea borrar este renglón ?", "CONFIRME",
                                    ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                                    ui::button::No) == ui::button::Yes)
      DeleteLine(kConceptLines, row, false);
    PaintConcepts();
  }

  void PaintConcepts() {
    if (!Win->IsOpen()) return;
    std::vector<ui::ListRow> rows = Win->Rows(kConcepts);
    bool changed = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ui::ListRow before = rows[i];
      Paint(rows[i], i);
      for (std::size_t c = 0; c < rows[i].cells.size(); ++c)
        changed = changed || rows[i].cells[c].background != before.cells[c].background;
    }
    if (!changed) return;
    const int selected = Win->Selected(kConcepts);
    Win->SetRows(kConcepts, std::move(rows));
    if (selected > 0) Win->Set(kConcepts, ui::Prop::Selected, std::int64_t{selected});
  }

  // --- Accounting -----------------------------------------------------------------------------

  bool HeaderChanged() const {
    const accounting::HeaderValues& a = s_.header;
    const accounting::HeaderValues& b = loadedHeader_;
    return a.perMovement != b.perMovement || a.perDay != b.perDay || a.autoDescription != b.autoDescription ||
           a.registerType != b.registerType || a.numbering != b.numbering || a.description != b.description ||
           a.cancelType != b.cancelType;
  }

  void HeaderRules() {
    accounting::HeaderSwitches sw{s_.header.perMovement, s_.header.perDay, s_.header.autoDescription};
    const accounting::HeaderLocks locks = accounting::ApplyHeaderRules(sw, s_.header.description);
    s_.header.perMovement = sw.perMovement;
    s_.header.perDay = sw.perDay;
    Win->Set(kPerMovement, ui::Prop::Disable, !locks.perMovementEnabled);
    Win->Set(kPerDay, ui::Prop::Disable, !locks.perDayEnabled);
    Win->Set(kGeneralDescription, ui::Prop::Disable, !locks.descriptionEnabled);
    // The kind of numbering stays when the offer changes.
    Win->Set(kNumbering, ui::Prop::Items, accounting::NumberingOffer(sw.perMovement, sw.perDay));
  }

  void ShowAccounting() {
    accounting::ShowDefinitionList(
        *this, kAccountingLines, kAccountLines,
        {{KVL02130::F::KVL02131}, {KVL02130::F::KVL02132, "n_3"}, {KVL02130::F::KVL02133}, {KVL02130::F::KVL02134}, {KVL02130::F::KVL02136}, {KVL02130::F::KVL02138}, {KVL02130::F::KVL021391},
         {KVL02130::F::KVL021392}, {KVL02130::F::KVL021393}, {KVL02130::F::KVL021394}, {KVL02130::F::KVL021395}, {KVL02130::F::KVL021401, "n_5b"}, {KVL02130::F::KVL021402, "n_5b"},
         {KVL02130::F::KVL021403, "n_5b"}, {KVL02130::F::KVL021404, "n_5b"}, {KVL02130::F::KVL021405, "n_5b"}, {KVL02130::F::KVL021411, "n1"},
         {KVL02130::F::KVL021412, "n1"}, {KVL02130::F::KVL021413, "n1"}, {KVL02130::F::KVL021414, "n1"}, {KVL02130::F::KVL021415, "n1"}});
    accounting::ShowDefinitionList(*this, kParameterAccounts, kParameterList,
                                   {{KVL02140::F::KVL02141}, {KVL02140::F::KVL02142}, {KVL02140::F::KVL02143, "n_6"}, {KVL02140::F::KVL02143A},
                                    {KVL02140::F::KVL021441, "n_5b"}, {KVL02140::F::KVL021442, "n_5b"}, {KVL02140::F::KVL021443, "n_5b"},
                                    {KVL02140::F::KVL021444, "n_5b"}, {KVL02140::F::KVL021445, "n_5b"}});
  }

  // The line and parameter forms work on a row the form keeps.
  void Child(std::size_t list, BYTE request) {
    const bool lines = list == kAccountingLines;
    accounting::EditDefinitionRow(*this, list, lines ? kAccountLines : kParameterList, request,
                                  std::string(TDOC.KVL02101.Clip()), std::string(TDOC.KVL02102.Clip()),
                                  lines ? storage::FieldName(KVL02130::F::KVL02132) : storage::FieldName(), lines ? UpdateKVL02130 : UpdateKVL02140);
    ShowAccounting();
  }

  // --- The steps the controls declare (Window) ------------------------------------------------

  void PesosTyped() { TypedMovement(TDOC.KVL02110); }
  void DollarsTyped() { TypedMovement(TDOC.KVL02152); }
  void PesosPicked() { PickedMovement(TDOC.KVL02110); }
  void DollarsPicked() { PickedMovement(TDOC.KVL02152); }
  void RaisesTaken() {
    Update();
    doctypes::MovementValues v = Movements();
    doctypes::SetRaisesBalance(v, TDOC.KVL02114 != 0);
    SetMovements(v);
    MovementRules();
  }
  void CertificateTaken() {
    Update();
    CertificateRules(true);
    Win->Display();
  }
  void CertificatePicked() {
    if (ChooseFile(TDOC.KVL02121, "*.cer")) {
      CertificateRules(true);
      Win->Display();
    }
  }
  void KeyPicked() { ChooseFile(TDOC.KVL02122, "*.Key"); }
  void PasswordPicked() { ChooseFile(TDOC.KVL02123, "*.Txt"); }
  void StartPressed() { AskDate(TDOC.KVL02126); }
  void EndPressed() { AskDate(TDOC.KVL02127); }
  void WarnsTaken() {
    Update();
    ExpiryRules();
    Win->Display();
  }
  void HeaderSwitchTaken() {
    Update();
    HeaderRules();
    Win->Display();
  }

  Shown& s_;
  accounting::HeaderValues loadedHeader_;
  bool headerFailed_ = false;  // the save's header write failed
};

ui::WindowModel Window(FormFields& f, Shown& s) {
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  using F = DocumentTypeForm;
  ui::Control key = d::Entry(kPrivateKey, "LOC:LlavePrivada", "@s5000");
  key.password = true;

  std::vector<ui::Column> lineColumns = {d::Col("Tipo de Documento", 30, "s4"), d::Col("Rn.", 16, "n_3", ui::Align::Right),
                                         d::Col("Naturaleza", 30, "s10"), d::Col("Referencia", 40, "s20"),
                                         d::Col("Descripción", 80, "s40"), d::Col("Tipo de Importe", 40, "s30")};
  for (const char* n : {"Nivel uno", "Nivel dos", "Nivel tres", "Nivel cuatro", "Nivel cinco"})
    lineColumns.push_back(d::Col(n, 40, "s30"));
  for (int i = 0; i < 5; ++i) lineColumns.push_back(d::Col("Cuenta", 25, "n_5b", ui::Align::Right));
  for (const char* n : {"¿BC1?", "¿BC2?", "¿BC3?", "¿BC4?", "¿BC5?"}) lineColumns.push_back(d::Col(n, 16, "n1"));
  std::vector<ui::Column> parameterColumns = ParameterColumns();

  std::vector<ui::Control> fiscal, issue;
  for (std::size_t i = 0; i < 5; ++i) {
    fiscal.push_back(d::String(static_cast<ui::ControlId>(kFiscalLines + i), "", "LOC:FDIR" + std::to_string(i + 1), "@s50"));
    issue.push_back(d::String(static_cast<ui::ControlId>(kIssueLines + i), "", "LOC:EDIR" + std::to_string(i + 1), "@s50"));
  }
  std::vector<ui::Control> invoice = Controls(
      {prompt("Certificado Digital:"),
       f.Entry(kCertificate, TDOC.KVL02121, "@s100").Accepted(Calls(&F::CertificateTaken)),
       f.Accepted(d::Finder(kCertificateButton, "?BuscaCertificado", "Busca archivo de certificado digital"),
                  Calls(&F::CertificatePicked)),
       prompt("Llave Privada:"),
       f.Entry(kKey, TDOC.KVL02122, "@s100"),
       f.Accepted(d::Finder(kKeyButton, "?BuscaLlave", "Busca archivo de llave privada"), Calls(&F::KeyPicked)),
       prompt("Contraseña:"),
       f.Entry(kPassword, TDOC.KVL02123, "@s100"),
       f.Accepted(d::Finder(kPasswordButton, "?BuscaContrasena", "Busca archivo de contraseña"),
                  Calls(&F::PasswordPicked)),
       prompt("Almacén de Documentos:"),
       f.Entry(kStore, TDOC.KVL02132, "@s100"),
       f.Accepted(d::Finder(kStoreButton, "?BuscaAlmacen", "Directorio de Almacén de Documentos"),
                  Calls(&F::ChooseFolder)),
       f.Accepted(
           d::Tip(d::Button(kParameters, "Párametros"), "Actualiza Parametros de Aprobacion de Certificado Digital"),
           Calls(&F::Import)),
       prompt("Tipo de Comprobante:"),
       f.DropList(kVoucher, TDOC.KVL02157, {"ingreso", "egreso", "traslado"}).Tip("Tipo de Comprobante"),
       prompt("Serie Fiscal:"),
       f.Entry(kSeries, TDOC.KVL02161, "@s10").Tip("Serie Fiscal"),
       d::Sized(f.Group("Aprobación:",
                        {prompt("Año:"), f.Entry(kYear, TDOC.KVL02124, "@n04").Tip("Año de Aprobación"),
                         prompt("Número:"), f.Entry(kApproval, TDOC.KVL02125, "@s10").Tip("Número de Aprobación")}),
                105),
       d::Sized(
           f.Group("Vigencia:",
                   {prompt("Inicio:"), f.Entry(kStart, TDOC.KVL02126, "@d06b").Tip("Fecha de inicio de Vigencia"),
                    f.Accepted(d::Finder(kStartButton, "?CalendarioInicio", "Calendario"), Calls(&F::StartPressed)),
                    prompt("Termino:"), f.Entry(kEnd, TDOC.KVL02127, "@d06b").Tip("Fecha de Termino de Vigencia"),
                    f.Accepted(d::Finder(kEndButton, "?CalendarioTermino", "Calendario"), Calls(&F::EndPressed))}),
           135),
       d::Sized(f.Group("Folios Aprobados:",
                        {prompt("Inicial:"), f.Entry(kFirstFolio, TDOC.KVL02128, "@n_6").Tip("Folio Inicial Aprobado"),
                         prompt("Final:"), f.Entry(kLastFolio, TDOC.KVL02129, "@n_6").Tip("Folio Final Aprobado")}),
                105),
       d::Sized(f.Group("Ultimo Documento:",
                        {prompt("Fecha:"),
                         f.Entry(kLastDate, TDOC.KVL02130, "@d06b").Tip("Fecha del Ultimo Documento Registrado"),
                         prompt("Hora:"),
                         f.Entry(kLastTime, TDOC.KVL02131, "@t04b").Tip("Hora del Ultimo Documento Registrado")}),
                105),
       f.Check(kWarns, "¿ Avisa Vencimiento ?", TDOC.KVL02158)
           .Tip("¿ Muestra aviso de vencimiento de folios ?")
           .Accepted(Calls(&F::WarnsTaken)),
       prompt("Días:"),
       f.Entry(kDays, TDOC.KVL02159, "@n_3").Tip("Días de Anticipación"),
       prompt("Folios:"),
       f.Entry(kFolios, TDOC.KVL02160, "@n_6").Tip("Folios de Anticipación"),
       f.Accepted(d::Tip(d::Button(kFiscalButton, "Dirección Fiscal"), "Captura Dirección Fiscal"),
                  Calls(&F::Address, true)),
       f.Accepted(d::Tip(d::Button(kIssueButton, "Lugar de Expedición"), "Captura Lugar de Expedición"),
                  Calls(&F::Address, false))});
  invoice.push_back(d::Sized(d::Group(f.NextId(), "Dirección Fiscal", fiscal), 250));
  invoice.push_back(d::Sized(d::Group(f.NextId(), "Lugar de Expedición", issue), 250));

  ui::WindowModel m;
  m.title = "UpdateKVL02100";
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           {d::Tab(
                kTabGeneral, "&1) Datos Generales",
                Controls({prompt("Tipo de Documento:"),
                          f.Entry(kCode, TDOC.KVL02101, "@s4").Tip("Tipo de Documento"),
                          prompt("Descripción:"),
                          f.Entry(kDescription, TDOC.KVL02102, "@s30").Tip("Descripción"),
                          f.Check(kGeneralCounter, "¿ Usa consecutivo general ?", TDOC.KVL02104),
                          prompt("Consecutivo:"),
                          f.Entry(kCounter, TDOC.KVL02105, "@n_6").Tip("Consecutivo"),
                          f.Check(kWaybill, "¿ Es Carta Porte ?", TDOC.KVL02112),
                          f.Check(kLegs, "¿ Controla Tramos por Documento ?", TDOC.KVL02117),
                          f.Check(kPosting, "¿ Afectación en Linea ?", TDOC.KVL02109),
                          prompt("Cuenta por Cobrar en Pesos:"),
                          f.Entry(kPesos, TDOC.KVL02110, "@n_3")
                              .Tip("Tipo de Movimiento de Cuentas por Cobrar en Pesos")
                              .Accepted(Calls(&F::PesosTyped)),
                          f.Accepted(d::Finder(kPesosButton, "?BuscaPesos", "Busca Tipo de Movimiento"),
                                     Calls(&F::PesosPicked)),
                          f.String(kPesosName, s.pesosName, "@s20").Use("LOC:TXTTMOV"),
                          prompt("Cuenta por Cobrar en Dólares:"),
                          f.Entry(kDollars, TDOC.KVL02152, "@n_3")
                              .Tip("Tipo de Movimiento de Cuentas por Cobrar en Dólares")
                              .Accepted(Calls(&F::DollarsTyped)),
                          f.Accepted(d::Finder(kDollarsButton, "?BuscaDolares", "Busca Tipo de Movimiento"),
                                     Calls(&F::DollarsPicked)),
                          f.String(kDollarsName, s.dollarsName, "@s20").Use("LOC:TXTTMOVDLLS"),
                          f.Check(kRaises, "¿ Incrementa Saldo del Cliente ?", TDOC.KVL02114)
                              .Accepted(Calls(&F::RaisesTaken)),
                          d::List(kConcepts,
                                  {d::Col("Tipo de Documento", 40, "s4"),
                                   d::Col("Concepto", 30, "n_3", ui::Align::Right), d::Col("Descripción", 120, "s30")},
                                  "?Conceptos"),
                          f.Accepted(d::Named(d::Button(kConceptAdd, "&Agrega"), "?AgregaConcepto"),
                                     Calls(&F::Concept, kConceptAdd)),
                          f.Accepted(d::Named(d::Button(kConceptChange, "&Modifica"), "?ModificaConcepto"),
                                     Calls(&F::Concept, kConceptChange)),
                          f.Accepted(d::Named(d::Button(kConceptDelete, "&Elimina"), "?EliminaConcepto"),
                                     Calls(&F::Concept, kConceptDelete)),
                          d::Hidden(d::Entry(kEdConcept, "", "@n_3"), "?EdConcepto"),
                          d::Hidden(d::Button(kEdConceptButton, "..."), "?EdBuscaConcepto")})),
            d::Tab(kTabPrint, "&2) Configuración de Impresión",
                   Controls({prompt("Renglones por documento:"),
                             f.Entry(kLines, TDOC.KVL02103, "@n02").Tip("Número de renglones por documento"),
                             f.Check(kPrintOnSave, "¿ Impresión en Linea ?", TDOC.KVL02108)
                                 .Tip("¿ Impresión de Documento en Linea ?"),
                             f.Check(kRequiresPrint, "¿ Requiere Impresión ?", TDOC.KVL02113)
                                 .Tip("¿ Requiere Impresión del Documento ?"),
                             prompt("Tipo de Formato:"),
                             f.DropList(kFormat, TDOC.KVL02116,
                                        {"Factura", "Remisión", "Pedido", "Cotización", "Nota de Crédito"})
                                 .Tip("Tipo de Formato"),
                             f.Check(kSalesListing, "¿ Relación de Ventas ?", TDOC.KVL02118)
                                 .Tip("¿ Se incluye en Relación de Ventas ?"),
                             f.Check(kSummary, "¿ Concentrado de Documentos ?", TDOC.KVL02119),
                             f.Check(kTripReports, "¿ Informes de Viaje ?", TDOC.KVL02120)
                                 .Tip("¿ Se incluye en informes de viaje ?"),
                             prompt("Puerto de Impresión:"), f.Text(kPort, TDOC.KVL02151)})),
            d::Tab(kTabInvoice, "&3) Facturación Electrónica", invoice),
            d::Tab(kTabKeys, "&4) Certificado y Llaves",
                   Controls({prompt("Número de Serie:"),
                             f.Entry(kSerial, TDOC.KVL02154, "@s255").Tip("Número de Serie del Certificado Digital"),
                             prompt("Certificado Digital:"), f.Text(kCertificateText, TDOC.KVL02153),
                             prompt("Llave Pública:"), f.Text(kPublicKey, TDOC.KVL02155), prompt("Llave Privada:"),
                             f.Bound(key, s.typedKey).NoHistory(),
                             f.String(kPrivateKeyState, s.keyState, "@s30").Use("LOC:EstadoLlave")})),
            d::Tab(kTabAccounting, "&5) Definición Contable",
                   Controls({f.Check(kPerMovement, "¿ Pôliza por movimiento ?", s.header.perMovement)
                                 .Tip("¿ Genera Pòliza por Movimiento ?")
                                 .Use("LOC:PolizaMovimiento")
                                 .Accepted(Calls(&F::HeaderSwitchTaken)),
                             f.Check(kPerDay, "¿ Genera una Póliza por Día ?", s.header.perDay)
                                 .Use("LOC:PolizaDia")
                                 .Accepted(Calls(&F::HeaderSwitchTaken)),
                             f.Group("Tipo de Póliza:", {prompt("Registro:"),
                                                         f.Entry(kRegisterType, s.header.registerType, "@s2")
                                                             .Tip("Tipo de Póliza")
                                                             .Use("LOC:TipoRegistro"),
                                                         prompt("Cancelación:"),
                                                         f.Entry(kCancelType, s.header.cancelType, "@s2")
                                                             .Tip("Tipo de Póliza")
                                                             .Use("LOC:TipoCancelacion")}),
                             prompt("Tipo de Consecutivo:"),
                             f.DropList(kNumbering, s.header.numbering, {"Contable", "Año+Mes", "Mes+Año"})
                                 .Use("LOC:Consecutivo"),
                             f.Check(kAutoDescription, "¿ Descripción General Automática ?", s.header.autoDescription)
                                 .Tip("¿ Aplica Descripción General Automática ?")
                                 .Use("LOC:DescripcionAutomatica")
                                 .Accepted(Calls(&F::HeaderSwitchTaken)),
                             prompt("Descripción:"),
                             f.Entry(kGeneralDescription, s.header.description, "@s40")
                                 .Tip("Descripción General")
                                 .Use("LOC:DescripcionGeneral"),
                             d::List(kAccountLines, lineColumns, "?Partidas"),
                             f.Accepted(
                                 d::Tip(d::Named(d::Button(kLineAdd, "&Agrega"), "?AgregaPartida"), "Agrega Registro"),
                                 Calls(&F::Child, kAccountingLines, Request::Insert)),
                             f.Accepted(d::Tip(d::Named(d::Button(kLineChange, "&Modifica"), "?ModificaPartida"),
                                               "Modifica Registro"),
                                        Calls(&F::Child, kAccountingLines, Request::Change)),
                             f.Accepted(d::Tip(d::Named(d::Button(kLineDelete, "&Elimina"), "?EliminaPartida"),
                                               "Elimina Registro"),
                                        Calls(&F::Child, kAccountingLines, Request::Delete))})),
            d::Tab(kTabParameters, "&6) Cuentas por Párametro",
                   Controls({d::List(kParameterList, parameterColumns, "?Parametros"),
                             f.Accepted(d::Tip(d::Named(d::Button(kParameterAdd, "&Agrega"), "?AgregaParametro"),
                                               "Agrega Registro"),
                                        Calls(&F::Child, kParameterAccounts, Request::Insert)),
                             f.Accepted(d::Tip(d::Named(d::Button(kParameterChange, "&Modifica"), "?ModificaParametro"),
                                               "Modifica Registro"),
                                        Calls(&F::Child, kParameterAccounts, Request::Change)),
                             f.Accepted(d::Tip(d::Named(d::Button(kParameterDelete, "&Elimina"), "?EliminaParametro"),
                                               "Elimina Registro"),
                                        Calls(&F::Child, kParameterAccounts, Request::Delete))}))}),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

void UpdateKVL02100() {
  Shown shown;
  FormFields fields(kUnnamed);
  ui::Window window(Window(fields, shown));
  for (std::size_t i = 0; i < 5; ++i) {
    window.Use(static_cast<ui::ControlId>(kFiscalLines + i), ui::Bind(shown.fiscal[i]));
    window.Use(static_cast<ui::ControlId>(kIssueLines + i), ui::Bind(shown.issue[i]));
  }
  std::vector<FileManager*> reads;
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL02110, &*Access::KVL02120, &*Access::KVL02130, &*Access::KVL02140, &*Access::KVL02200,
             &*Access::KVL01700, &*Access::KVL02800, &*Access::KVL01000, &*Access::KVL00000, &*Access::KVL01200,
             &*Access::KVL01300, &*Access::KVL01400};
  OpenTables open(reads);

  DocumentTypeForm form(shown);
  catalog::StartForm(form, fields, window, {"UpdateKVL02100", "Tipo de Documento", kOk, kCancel});
  form.FirstField = kCode;
  form.SetLinesList(kConceptLines, kConcepts);
  FileManager& concepts = form.LineFile(kConceptLines);
  form.AddLineColumn(kConceptLines, concepts.FieldNumber(KVL02110::F::KVL02111) - 1, "s4");
  form.AddLineColumn(kConceptLines, concepts.FieldNumber(KVL02110::F::KVL02112) - 1, "n_3");
  form.AddLineColumn(kConceptLines, [](const void* line) { return ConceptName(static_cast<const KVL02110*>(line)->KVL02112); });
  ConceptCell conceptCell(kEdConcept, ui::Bind(CDOC.KVL02112), concepts.FieldNumber(KVL02110::F::KVL02112), "@n_3");
  conceptCell.LookUpButton = kEdConceptButton;
  conceptCell.LookUp = [] {
    VCON.KVL02201 = CDOC.KVL02112;
    if (OpenPicker("BrowseKVL02200")) CDOC.KVL02112 = VCON.KVL02201;
  };
  form.AddLineEditor(kConceptLines, conceptCell);
  catalog::RunHighlighted(form);
  shown.typedKey = std::string(5000, ' ');
  shown.typedKey.Clear();
}

void UpdateKVL02130() {
  accounting::EditDefinitionLine(accounting::DocumentTypeLines(), "UpdateKVL02130");
}

void UpdateKVL02140() {
  static const accounting::ParameterFields fields{
      Relate::KVL02140, KVL02140::F::KVL02141, KVL02140::F::KVL02142, KVL02140::F::KVL02143, KVL02140::F::KVL02143A,
      {KVL02140::F::KVL021441, KVL02140::F::KVL021442, KVL02140::F::KVL021443, KVL02140::F::KVL021444, KVL02140::F::KVL021445}};
  accounting::EditParameterAccount(fields, "UpdateKVL02140");
}

namespace {
ui::ProcedureRegistration registerForm("UpdateKVL02100", UpdateKVL02100);
ui::ProcedureRegistration registerLine("UpdateKVL02130", UpdateKVL02130);
ui::ProcedureRegistration registerParameter("UpdateKVL02140", UpdateKVL02140);
}  // namespace

}  // namespace kvl
