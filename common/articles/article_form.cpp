// The article form: three tabs over the article, the stock summary of every
// warehouse, the levels of warehouse 0 and the article's classifier lines.
// The lines are edited in their own small form but kept in this one until
// the article is saved: the article, its lines, its warehouse-0 levels and
// the settings' counter are written in one transaction.
#include <string>
#include <vector>

#include "common/articles/articles.h"
#include "common/catalog/custom_form.h"
#include "common/catalog/key_kind.h"
#include "common/kvlcom.h"
#include "common/parties/party_support.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/maintenance_plans.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr const char* kNotice = "A V I S O";
constexpr const char* kPhotoTitle = "Selecciona Archivo de Fotografía";
// Pairs of a description and its masks, separated by bars. Several masks of one description are
// separated by semicolons, so a new format needs both halves of its pair.
constexpr const char* kPhotoMasks =
    "Todos los Formatos|*.JPG;*.GIF;*.BMP|JPEG|*.JPG|GIF|*.GIF|BitMap|*.BMP|Todos los Archivos|*.*";

// The article's description handed to the classifier line form.
thread_local std::string t_description;

// The stock summary takes its ids by offset from kStock: ArticleWindow uses kStock to kStock + 17,
// that is 200 to 217, although only the first is named here. The entries after it therefore start
// at 230. Keep that range free when adding a control to the second tab.
enum : ui::ControlId {
  kSheet = 10, kTabGeneral, kTabStock, kTabNotes,
  kOk = 20, kCancel,
  // first tab
  kNumber = 100, kAlpha, kBarCode, kDescription, kShortName, kUnit, kUnitButton, kUnitName, kVat, kVatButton,
  kVatShown, kRegistered, kRegisteredButton, kLastChange, kDropped, kDroppedButton, kReason, kReasonButton,
  kReasonName, kLastPurchase, kLastPurchaseButton, kLastCost, kSupplier, kSupplierButton, kSupplierName,
  kSupplierKey, kSupplierKeyButton, kSupplierKeyName,
  // second tab
  kStock = 200, kMinimum = 230, kMaximum, kStockNotice, kReorder, kClasses, kClassAdd, kClassChange, kClassDelete,
  // third tab
  kNotes = 300, kPhoto, kPhotoButton, kPhotoImage,
  kUnnamed = 500,
};

// The index counts from zero while the colours are named for rows counted from one, so index 0,
// the first row shown, gets OddRow.
void Paint(ui::ListRow& row, std::size_t index) {
  for (ui::Cell& c : row.cells) {
    c.textColour = BrowseColours::Text;
    c.background = index % 2 == 0 ? BrowseColours::OddRow : BrowseColours::EvenRow;
  }
}

// Links an article to its lines by both key parts, the number and the text key, so the same pair
// serves installations that use either one. Each position is the field number less one.
std::vector<storage::LinkDesc> ClassifierLinks() {
  return {{Access::KVL05100->FieldNumber(KVL05100::F::KVL05101) - 1, Access::KVL05140->FieldNumber(KVL05140::F::KVL05141) - 1},
          {Access::KVL05100->FieldNumber(KVL05100::F::KVL05101A) - 1, Access::KVL05140->FieldNumber(KVL05140::F::KVL05141A) - 1}};
}

// The classifier type and value of a line, in their buffers.


// The earliest drop date the article accepts: the latest of its registration
// and the dates of the work orders that used it; none (listed is true) while
// a maintenance task lists it among its parts.
struct DropLimit {
  // When this is set the search stops early and earliest stays 0, so it must be tested before
  // earliest is used as a limit.
  bool listed = false;
  // 0 means no limit, and DropDateTaken then accepts any date.
  LONG earliest = 0;
};

// Works on the article in the ART buffer, so that record must be loaded first. It moves the TREF,
// RMAN and EMAN buffers as it reads. Both walks position on a key and compare the two key parts of
// what they read, because the next record in key order may belong to another article.
DropLimit ReadDropLimit() {
  DropLimit limit;
  const ULONG number = ART.KVL05101;
  const std::string key(ART.KVL05101A.Clip());
  FileManager& taskParts = *Access::KVL09130;
  taskParts.ClearBuffer();
  TREF.KVL09132 = number;
  TREF.KVL09132A = key;
  // One matching record is enough: a single task listing the article already rules out a drop
  // date, so the work orders need not be read.
  if (taskParts.SetAt(KVL09130::FKID_REFACCION) == Level::Benign && taskParts.TryNext() == Level::Benign &&
      TREF.KVL09132 == number && TREF.KVL09132A.Clip() == key) {
    limit.listed = true;
    return limit;
  }
  // The registration date is the starting value, which the orders can only raise. Registered on
  // day 80000 with orders on days 80010 and 80005, the article gets 80010.
  limit.earliest = ART.KVL05112;
  FileManager& orderParts = *Access::KVL09900;
  orderParts.ClearBuffer();
  RMAN.KVL09903 = number;
  RMAN.KVL09903A = key;
  if (orderParts.SetAt(KVL09900::FKID_REFACCION) == Level::Benign)
    while (orderParts.TryNext() == Level::Benign && RMAN.KVL09903 == number && RMAN.KVL09903A.Clip() == key) {
      // The part line does not supply the date used here, so its order is fetched for it. A line
      // whose order cannot be fetched does not change the limit.
      if (Fetch(KVL09800::PKID_ORDEN, RMAN.KVL09901) && static_cast<LONG>(EMAN.KVL09802) > limit.earliest)
        limit.earliest = static_cast<LONG>(EMAN.KVL09802);
    }
  return limit;
}

// --- The classifier line form ----------------------------------------------------

enum : ui::ControlId {
  // These ids repeat numbers of the article form, such as 20 for the accept button. They belong to
  // a separate window, so each set needs to be distinct only within itself.
  kLineOk = 20, kLineCancel,
  kLineNumber = 100, kLineKey, kLineDescription, kLineType, kLineTypeButton, kLineTypeName, kLineValue,
  kLineValueButton, kLineValueName,
  kLineUnnamed = 500,
};

// The line is the article form's: nothing is reserved nor written here; the
// completed form leaves the line in the KVL05140 buffer.
class ClassifierLineForm : public FormManager {
 public:
  ClassifierLineForm() : FormManager(*Relate::KVL05140) {}

  // A new line is presented to the standard form as a change, so that its initialization does not
  // take the insert path and the buffer prepared by EditClassifier is used as it stands. The real
  // request is kept in a local variable first, because GLOBALREQUEST is overwritten before the
  // base call.
  int Init() override {
    const BYTE request = GLOBALREQUEST;
    if (request == Request::Insert) GLOBALREQUEST = Request::Change;
    const int level = FormManager::Init();
    if (request == Request::Insert) {
      // Both request members go back to insert after the base initialization, so from here on the
      // form knows it is adding. The title is replaced too, since the base prepared it for a
      // change.
      Request = OriginalRequest = Request::Insert;
      if (Win) Win->SetTitle("Agrega " + Entity);
    }
    return level;
  }
  // Reports success without touching the file. The caller then takes the line from the buffer,
  // through AddLine or ChangeLine.
  int SaveRecord() override { return Level::Benign; }
};

// The entries are bound straight to the ACLA buffer, which is how the accepted values get back to
// the article form. The description is bound to t_description instead, because it is not part of
// the line's record.
ui::WindowModel ClassifierLineWindow(FormFields& f) {
  ui::WindowModel m;
  m.title = "UpdateKVL05140";
  m.controls = Controls(
      {f.Prompt("Refacción:"), f.String(kLineNumber, ACLA.KVL05141, "@n_9"), f.String(kLineKey, ACLA.KVL05141A, "@s15"),
       f.String(kLineDescription, t_description, "@s50").Use("MOD:DESCRIPCION"), f.Prompt("Tipo de Clasificador:"),
       f.Entry(kLineType, ACLA.KVL05142, "@n_3")
           .LookUp(Access::KVL05200, KVL05200::PKID_TIPOCLASIFICADOR, "BrowseKVL05200A", ATCLA.KVL05202)
           .Button("Busca Tipo de Clasificador", "?BuscaTipo", kLineTypeButton)
           .Shown("@s30", "", kLineTypeName),
       f.Prompt("Clasificador:"),
       // A value picked under another type is refused: the line keeps its type.
       f.Entry(kLineValue, ACLA.KVL05143, "@n_3")
           .LookUp(Access::KVL05210, KVL05210::PKMCLASIFICADOR, "BrowseKVL05200", AMCLA.KVL05213)
           .Within(ACLA.KVL05142)
           .Button("Busca Clasificador", "?BuscaClasificador", kLineValueButton)
           .Shown("@s30", "", kLineValueName)
           .Fits([] {
             // With no type chosen yet, any value passes. With type 2 on the line, a catalogue row
             // of type 5 shows the message and is refused.
             if (ACLA.KVL05142 == 0 || AMCLA.KVL05211 == ACLA.KVL05142) return true;
             ui::MESSAGE("El clasificador seleccionado es de otro tipo de clasificador . . . ", kNotice,
                         ui::MessageIcon::Exclamation);
             return false;
           }),
       d::Button(kLineOk, "&Acepta", true), d::Button(kLineCancel, "&Cancela")});
  return m;
}

// --- The article form --------------------------------------------------------------

ui::WindowModel ArticleWindow(FormFields& f, StockSummary& s, StockLevels& levels);

// The form owns the classifier lines while it is open, and it borrows the stock summary and levels
// from UpdateKVL05100. The window's entries are bound to those same two objects, so what is
// assigned here appears on screen and what is typed there is what gets checked and saved.
class ArticleForm : public DocumentForm {
  friend ui::WindowModel ArticleWindow(FormFields& f, StockSummary& s, StockLevels& levels);

 public:
  ArticleForm(StockSummary& summary, StockLevels& levels)
      : DocumentForm(*Relate::KVL05100, *Relate::KVL05140, KVL05140::PKCLASIFICADOR, ClassifierLinks()),
        summary_(summary), levels_(levels) {
    // The settings and the stock levels are written by SaveWithin, beside the article and its
    // lines, so both files have to be joined to the save here.
    AddSaveFile(*Access::KVL05000);
    AddSaveFile(*Access::KVL05400);
    AsksForLines = true;
  }

  // Settings and defaults come before the base initialization, and everything that needs the
  // loaded record or the window comes after it. A delete goes straight to the base, since
  // UpdateKVL05100 opens none of the extra tables for it.
  int Init() override {
    const BYTE request = GLOBALREQUEST;
    if (request == Request::Delete) return DocumentForm::Init();
    ReadSettings();
    // The first entry depends on which key part the installation uses, so it is chosen after the
    // settings are read and before the base form starts.
    FirstField = numeric_ ? kNumber : kAlpha;
    if (request == Request::Insert) {
      // The defaults go into the ART buffer before the base call, as the starting values of the
      // new record.
      ART.KVL05111 = "Producto";
      ART.KVL05112 = Today();
      ART.KVL05121 = "Ninguno";
      // With a last number of 120 in the settings, the form proposes 121.
      if (numeric_ && proposes_) ART.KVL05101 = lastNumber_ + 1;
      // The proposal is remembered apart from the entry, which the user may overwrite. It is
      // passed to NumberNewArticle at saving, and 0 stands for no proposal.
      proposed_ = numeric_ && proposes_ ? ART.KVL05101 : 0;
    }
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    // The number is proposed, not autonumbered: the row the standard form
    // adds at once to hold a number is not kept.
    FreeReservation();
    ShowKeyParts();
    if (Request != Request::Insert) {
      // The key of an existing article cannot be edited.
      for (ui::ControlId c : {kNumber, kAlpha}) Win->Disable(c);
      // A nonzero value here also locks the tax type and its search button on an existing article.
      if (ART.KVL05117 != 0)
        for (ui::ControlId c : {kVat, kVatButton}) Win->Disable(c);
      ShowPhoto();
    }
    // The limit is read once, when the form opens, and reused by each later check of the drop
    // date. It needs the article in the buffer, so it must follow the base initialization.
    dropLimit_ = ReadDropLimit();
    if (dropLimit_.listed)
      for (ui::ControlId c : {kDropped, kDroppedButton}) Win->Disable(c);
    // Brings the reason entry into line with the drop date the record already has, before the user
    // touches either.
    ApplyDropDate();
    // The assignment copies into the object the window's cells are bound to. The reference itself
    // cannot be redirected to another summary.
    summary_ = ReadStockSummary();
    ReadLevels();
    // The autosizer needs the open window and its list, so it is set up only after the base form
    // has initialized successfully.
    autosize_.Init();
    autosize_.AddListBox(*Win, kClasses);
    ShowClassifiers();
    Reset(true);
    Win->Display();
    return Level::Benign;
  }

  int Kill() override {
    // Undone in the reverse order of Init: the autosizer lets go before the base form closes down.
    autosize_.Kill();
    return DocumentForm::Kill();
  }

  // The autosizer sees each event before the form does. When it answers 1, the event goes no
  // further.
  int TakeEvent() override {
    if (autosize_.TakeEvent() == 1) return Level::Notify;
    return DocumentForm::TakeEvent();
  }

  // The last gate before saving. Update first brings the entries into their fields, then the
  // checks run in turn, and the first refusal returns Notify, which keeps the form open. The
  // checks are repeated here because the refusals shown while typing do not stop the user from
  // moving on.
  int TakeCompleted() override {
    if (Request != Request::View) {
      Update();
      if (!RequiredClassifiersDefined()) return Level::Notify;
      // The entries' own rules once more, in window order.
      if (!dropLimit_.listed && ART.KVL05114 != 0 && !DropDateTaken(false)) return Level::Notify;
      // The second check is not evaluated once the first has refused, so the user gets one message
      // and one focus change at a time.
      if (Refused(MaximumRefusal(levels_), kMaximum) || Refused(ReorderRefusal(levels_), kReorder))
        return Level::Notify;
    }
    return DocumentForm::TakeCompleted();
  }

 protected:
  // A new article that kept the proposed number takes the next free one
  // when another station saved that number meanwhile.
  int SaveBefore(SaveFailure&) override {
    // An existing article keeps its number, so only an insert may be renumbered. This has to
    // happen before the writing starts, because the number is part of the key.
    if (Request == Request::Insert) NumberNewArticle(proposed_);
    return Level::Benign;
  }

  // The counter and the levels of warehouse 0, with the article.
  int SaveWithin(SaveFailure& failure) override {
    // A failure at either step returns Notify, so the save does not go on with only part of the
    // data written.
    if (!RaiseArticleCounter(failure)) return Level::Notify;
    if (!WriteWarehouseZeroLevels(levels_, failure)) {
      // The message is shown here, with its own wording, so the failure is emptied of earlier
      // details and marked as already reported.
      failure = {};
      failure.reported = true;
      ui::MESSAGE("No se pudo actualizar tabla de existencias ...", kNotice, ui::MessageIcon::Exclamation);
      return Level::Notify;
    }
    return Level::Benign;
  }

 private:
  // Takes the first settings record. The members are reset beforehand, so without a record the
  // article key counts as text, no number is proposed and the last number is 0.
  void ReadSettings() {
    FileManager& settings = *Access::KVL05000;
    numeric_ = proposes_ = false;
    lastNumber_ = 0;
    if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) {
      numeric_ = catalog::NumericKind(CALM.KVL05001.View());
      proposes_ = CALM.KVL05002 != 0;
      lastNumber_ = CALM.KVL05003;
    }
    // The kind of the supplier key has its own source and may differ from that of the article key.
    supplierNumeric_ = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
  }

  // Only the key parts the installation uses are shown; the article's own is
  // required.
  void ShowKeyParts() {
    // The entry in use is passed first and the other second. It is marked as required except when
    // viewing.
    ui::ShowEitherEntry(*Win, numeric_ ? kNumber : kAlpha, numeric_ ? kAlpha : kNumber, Request != Request::View,
                        false);
    const std::vector<ui::ControlId> number{kSupplier, kSupplierButton, kSupplierName},
        key{kSupplierKey, kSupplierKeyButton, kSupplierKeyName};
    // The loop runs over the set to hide, not the one to keep: with numeric supplier keys it hides
    // the text key, its button and its name. Disabling as well as hiding keeps the unused controls
    // out of use.
    for (ui::ControlId c : supplierNumeric_ ? key : number) {
      Win->Hide(c);
      Win->Disable(c);
    }
  }

  // Reads the stock row whose key is the article plus warehouse 0. Other warehouses have no part
  // in the levels edited here.
  void ReadLevels() {
    FileManager& stock = *Access::KVL05400;
    stock.ClearBuffer();
    EXIS.KVL05401 = ART.KVL05101;
    EXIS.KVL05401A = ART.KVL05101A.View();
    EXIS.KVL05402 = 0;
    // Cleared before the early return, so that a new article, or one without a warehouse 0 row,
    // shows zeros.
    levels_ = {};
    if (Request == Request::Insert || stock.TryFetch(KVL05400::PKARTICULO_ALMACEN) != Level::Benign) return;
    levels_.minimum = EXIS.KVL05403;
    levels_.maximum = EXIS.KVL05404;
    levels_.reorder = EXIS.KVL05421;
  }

  // The rule functions return the text of their objection, or an empty string when the levels are
  // acceptable. A refusal shows that text, moves the focus to the entry at fault and returns true,
  // so callers can chain several checks.
  bool Refused(const std::string& box, ui::ControlId entry) {
    if (box.empty()) return false;
    ui::MESSAGE(box, kNotice, ui::MessageIcon::Exclamation);
    Win->Select(entry);
    return true;
  }

  // --- The steps the controls declare (ArticleWindow) ----------------------------------
  // The calendars and buttons run while viewing too.

  void RegisteredPressed() { AskFormDate(*this, ART.KVL05112); }
  // The stored field is unsigned while the calendar works on a LONG, so the date goes through a
  // local copy. It is written back only when the calendar reports a choice.
  void LastPurchasePressed() {
    LONG date = static_cast<LONG>(ART.KVL05118);
    if (AskFormDate(*this, date)) ART.KVL05118 = static_cast<ULONG>(date);
    Win->Display();
  }
  // Update comes first so that the check sees the date just typed and not the previous one.
  void DroppedTaken() {
    Update();
    DropDateTaken(true);
  }
  // The calendar puts its date straight into the field, so no Update is needed. A dismissed
  // calendar skips the check.
  void DroppedPressed() {
    if (AskFormDate(*this, ART.KVL05114)) DropDateTaken(true);
  }
  // The result is ignored: here the refusal only warns and moves the focus back. TakeCompleted
  // repeats the same rule and does block the save.
  void MaximumTaken() {
    Update();
    Refused(MaximumRefusal(levels_), kMaximum);
  }
  void ReorderTaken() {
    Update();
    Refused(ReorderRefusal(levels_), kReorder);
  }

  // --- Drop date ---------------------------------------------------------------------

  // With a drop date the reason is enabled and required; without one it is
  // 0, disabled and not required.
  void ApplyDropDate() {
    // The rule gets whether there is a date, together with the reason field itself, which it may
    // clear. The Reset that follows refreshes the window after the change.
    party::ApplyDeregistration(*Win, ART.KVL05114 != 0, ART.KVL05115, kReason, kReasonButton,
                               Request == Request::View);
    Reset(true);
  }

  // The drop date taken: one before the earliest accepted is refused and
  // cleared; one accepted asks for the reason (moving there when typed).
  bool DropDateTaken(bool typed) {
    // With an earliest date of 81000, day 80999 is refused and day 81000 is accepted. No date, or
    // no limit, passes at once. The typed flag affects only the focus after acceptance:
    // TakeCompleted passes false so that a valid date does not pull the user back to the reason.
    bool accepted = true;
    if (ART.KVL05114 != 0 && dropLimit_.earliest != 0 && ART.KVL05114 < dropLimit_.earliest) {
      ui::MESSAGE("La fecha de baja debe ser mayor a " + Format(dropLimit_.earliest, Picture::Of("@d06b")) + " ...",
                  kNotice, ui::MessageIcon::Exclamation);
      // The date must be cleared before ApplyDropDate runs, so that the reason is disabled along
      // with it.
      ART.KVL05114 = 0;
      accepted = false;
    }
    ApplyDropDate();
    Win->Display();
    if (!accepted) Win->Select(kDropped);
    else if (typed && ART.KVL05114 != 0) Win->Select(kReason);
    return accepted;
  }

  // --- Classifier lines ----------------------------------------------------------------

  void ShowClassifiers() {
    // The list is rebuilt from the kept lines after every edit, so its rows follow the order of
    // Lines() and a row number can be used directly as a line number.
    std::vector<ui::ListRow> rows;
    for (const Line& l : Lines()) {
      // A kept line is held as the raw bytes of its record, so it is read through the record type
      // without passing through the file buffer.
      const auto* line = static_cast<const KVL05140*>(l.record.data());
      // The line stores only numbers, so both names are looked up for display. A type or value no
      // longer in its catalogue shows an empty name, and the line itself stays.
      const std::string type = Fetch(KVL05200::PKID_TIPOCLASIFICADOR, line->KVL05142) ? std::string(ATCLA.KVL05202.Clip()) : std::string();
      const std::string value =
          Fetch(KVL05210::PKMCLASIFICADOR, line->KVL05142, line->KVL05143) ? std::string(AMCLA.KVL05213.Clip()) : std::string();
      // The cells must follow the column order given to the list in ArticleWindow, where the first
      // two, the article's key parts, are hidden.
      rows.push_back(d::Row({std::to_string(line->KVL05141), std::string(line->KVL05141A.Clip()),
                             Format(line->KVL05142, Picture::Of("@n_3")), type,
                             Format(line->KVL05143, Picture::Of("@n_3")), value}));
      Paint(rows.back(), rows.size() - 1);
    }
    // The selection is read before the rows are replaced and restored afterwards if it still
    // exists. Deleting row 2 of 3 selects row 2 again, now the former third line. Deleting row 3
    // leaves nothing to restore, because only 2 lines remain.
    const int selected = Win->Selected(kClasses);
    Win->SetRows(kClasses, std::move(rows));
    if (selected > 0 && selected <= static_cast<int>(Lines().size()))
      Win->Set(kClasses, ui::Prop::Selected, std::int64_t{selected});
  }

  // The line form on a line of the article (a new one, or the selected one);
  // deleting asks first. Nothing is stored until the article is.
  void EditClassifier(BYTE request) {
    // The buttons also respond while viewing, so the request is turned away here.
    if (Request == Request::View) return;
    Update();
    // A line carries the article's key and its form shows the description, so both must be present
    // before any line can be handled.
    if ((ART.KVL05101 == 0 && ART.KVL05101A.Blank()) || ART.KVL05103.Blank()) {
      ui::MESSAGE("Teclee identificador y descripción de la refacción . . . ", kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    // Must be set before the line form is called, because its window is bound to this variable.
    t_description = std::string(ART.KVL05103.Clip());
    const int row = Win->Selected(kClasses);
    // Rows count from one and 0 means no selection. Adding needs no selected row, while changing
    // and deleting do.
    if (request != Request::Insert && (row < 1 || row > static_cast<int>(Lines().size()))) return;
    if (request == Request::Delete) {
      DeleteLine(row);
    } else {
      FileManager& lines = LineFile();
      if (request == Request::Insert) {
        // The buffer is emptied first so that nothing from the line edited before shows up in the
        // new one.
        lines.ClearBuffer();
        ACLA.KVL05141 = ART.KVL05101;
        ACLA.KVL05141A = ART.KVL05101A.View();
      } else {
        FetchLine(row);
        // The key is written again over the stored one, because the user may have retyped the
        // identifier of a new article after adding this line.
        ACLA.KVL05141 = ART.KVL05101;
        ACLA.KVL05141A = ART.KVL05101A.View();
      }
      // The line form works on the shared buffer and leaves its result there. Only a completed
      // form is taken into the document, so cancelling leaves the kept lines as they were.
      if (CallWithRequest(request, UpdateKVL05140) == Response::Completed) {
        if (request == Request::Insert) AddLine(lines.Buffer());
        else ChangeLine(row, lines.Buffer());
      }
    }
    // Runs after a cancelled edit as well, which simply redraws the same lines.
    ShowClassifiers();
    Reset(true);
  }

  // Every required classifier type has a line of the article; the first
  // without one (by type number) is named and the focus goes to the lines.
  bool RequiredClassifiersDefined() {
    // The required types are gathered in full before the lines are examined, so the walk through
    // the type file is finished before any message appears. Without required types the check
    // passes, even for an article with no lines.
    std::vector<std::pair<ULONG, std::string>> required;
    FileManager& types = *Access::KVL05200;
    if (types.Set(&KVL05200::PKID_TIPOCLASIFICADOR) == Level::Benign)
      while (types.TryNext() == Level::Benign)
        if (ATCLA.KVL05203 != 0)
          required.emplace_back(ATCLA.KVL05201, std::string(text::Clip(text::TrimLeft(ATCLA.KVL05202.View()))));
    for (const auto& [type, description] : required) {
      bool present = false;
      // One line of the type is enough, whatever its classifier value. With types 1 and 4 required
      // and lines of types 1 and 3, type 4 is the one reported.
      for (const Line& l : Lines()) present = present || static_cast<const KVL05140*>(l.record.data())->KVL05142 == type;
      if (present) continue;
      ui::MESSAGE("Falta por definir " + text::Upper(description) + ". . . ", kNotice, ui::MessageIcon::Exclamation);
      // The list lies on the second tab, so that tab has to be brought forward before the list can
      // take the focus.
      Win->Set(kSheet, ui::Prop::Selected, std::int64_t{2});
      Win->Select(kClasses);
      return false;
    }
    return true;
  }

  // --- Photo ---------------------------------------------------------------------------

  void ShowPhoto() {
    // An article without a photograph leaves the image control untouched.
    const std::string photo(ART.KVL05105.Clip());
    if (!photo.empty()) Win->Set(kPhotoImage, ui::Prop::File, photo);
  }

  // A cancelled dialog keeps the stored path.
  void ChoosePhoto() {
    if (Request == Request::View) return;
    // Entries typed but not yet accepted are brought into their fields first, so the Display below
    // does not put back older values.
    Update();
    std::string chosen(ART.KVL05105.Clip());
    // The dialog works on a copy, so the stored path changes only when a file was chosen and its
    // path fits the field.
    if (!party::ChooseImageFile(chosen, kPhotoTitle, kPhotoMasks) || !ChosenPathFits(ART.KVL05105, chosen)) return;
    ART.KVL05105 = chosen;
    Win->Display();
    ShowPhoto();
  }

  // Both belong to UpdateKVL05100 and must outlive the form.
  StockSummary& summary_;
  StockLevels& levels_;
  AutoSizeListBoxClass autosize_;
  DropLimit dropLimit_;
  // Filled by ReadSettings. For a delete they keep these defaults, because Init returns before
  // reading the settings.
  bool numeric_ = false, proposes_ = false, supplierNumeric_ = false;
  ULONG lastNumber_ = 0, proposed_ = 0;
};

// Builds the window before the form exists, so the control steps are given as member functions to
// be run later on the form. Those steps are private, hence the friend declaration in ArticleForm.
// The values are bound by reference to the ART buffer, the summary and the levels, so these must
// stay in place while the window is open.
ui::WindowModel ArticleWindow(FormFields& f, StockSummary& s, StockLevels& levels) {
  using F = ArticleForm;
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  auto group = [&f](const char* text, std::initializer_list<Piece> children) { return f.Group(text, children); };
  ui::Control photo = d::Sized(d::Image(kPhotoImage, ""), 193, 153);
  photo.stretch = true;
  // The summary: a row of units and a row of values under their headings,
  // side by side in the group's width (a row holds a caption and five).
  auto cell = [&f](ui::ControlId id, FieldVar var, const char* picture, const char* use) {
    // The use name is given explicitly because a summary value is a plain variable, not a field of
    // the record.
    return Piece(f.Bound(d::Sized(d::String(id, "", use, picture), 62), var));
  };
  auto caption = [](ui::ControlId id, const char* text) { return d::Sized(d::String(id, text), 56); };
  auto heading = [](ui::ControlId id, const char* text) { return d::Sized(d::String(id, text), 62); };
  ui::Column typeNumber = d::Col("Tipo", 20, "n_3", ui::Align::Right), typeName = d::Col("Descripción", 100, "s30");
  ui::Column valueNumber = d::Col("Iden.", 20, "n_3", ui::Align::Right), valueName = d::Col("Descripción", 100, "s30");
  // Neighbouring columns with the same group text share one heading, so the type's number and name
  // stand together, and likewise the classifier's.
  typeNumber.group = typeName.group = "Tipo de Clasificador";
  valueNumber.group = valueName.group = "Clasificador";
  ui::Column articleNumber = d::Col("Refacción", 0, "n_9"), articleKey = d::Col("Refacción", 0, "s15");
  // The article's key is the same on every line, so its columns stay in the list without being
  // shown.
  articleNumber.hidden = articleKey.hidden = true;

  ui::WindowModel m;
  m.title = "UpdateKVL05100";
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           {d::Tab(kTabGeneral, "&1) Datos Generales",
                   Controls({prompt("Identificador"),
                             f.Entry(kNumber, ART.KVL05101, "@n_10").NoHistory(),
                             f.Entry(kAlpha, ART.KVL05101A, "@s15").NoHistory(),
                             prompt("Código de Barras:"),
                             f.Entry(kBarCode, ART.KVL05102, "@s16"),
                             prompt("Descripción:"),
                             f.Entry(kDescription, ART.KVL05103, "@s50"),
                             prompt("Nombre Corto:"),
                             f.Entry(kShortName, ART.KVL05104, "@s20"),
                             prompt("Unidad de Medida:"),
                             f.Entry(kUnit, ART.KVL05106, "@n_3")
                                 .LookUp(Access::KVL00900, KVL00900::PKID_UDEM, "BrowseKVL00900", UDEM.KVL00902)
                                 .Button("Busca Unidad de Medida", "?BuscaUnidad", kUnitButton)
                                 .Shown("@s30", "", kUnitName),
                             prompt("Tipo de I.V.A.:"),
                             f.Entry(kVat, ART.KVL05107, "@n_3")
                                 .LookUp(Access::KVL00600, KVL00600::PKID_IVA, "BrowseKVL00600", IVA.KVL00603)
                                 .Button("Busca Tipo de I.V.A.", "?BuscaIVA", kVatButton)
                                 .Shown("@N_3~%~", "", kVatShown),
                             prompt("Fecha de Alta:"),
                             f.Entry(kRegistered, ART.KVL05112, "@d06b"),
                             f.Accepted(d::Finder(kRegisteredButton, "?CalendarioAlta", "Selecciona Fecha"),
                                        Calls(&F::RegisteredPressed), WhileViewing),
                             prompt("Fecha de Ultimo Cambio:"),
                             f.Entry(kLastChange, ART.KVL05113, "@d06b"),
                             prompt("Fecha de Baja:"),
                             f.Entry(kDropped, ART.KVL05114, "@d06b").Accepted(Calls(&F::DroppedTaken)),
                             f.Accepted(d::Finder(kDroppedButton, "?CalendarioBaja", "Selecciona Fecha"),
                                        Calls(&F::DroppedPressed), WhileViewing),
                             prompt("Motivo de Baja:"),
                             f.Entry(kReason, ART.KVL05115, "@n_3")
                                 .LookUp(Access::KVL00500, KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500", MOT.KVL00502)
                                 .Button("Busca Motivo de Baja", "?BuscaMotivo", kReasonButton)
                                 .Shown("@s30", "", kReasonName),
                             prompt("Fecha de Ultima Compra:"),
                             f.Entry(kLastPurchase, ART.KVL05118, "@d06b"),
                             f.Accepted(d::Finder(kLastPurchaseButton, "?CalendarioCompra", "Selecciona Fecha"),
                                        Calls(&F::LastPurchasePressed), WhileViewing),
                             prompt("Costo de Ultima Compra:"),
                             f.Entry(kLastCost, ART.KVL05119, "@n-14.2"),
                             prompt("Proveedor:"),
                             f.Entry(kSupplier, ART.KVL05120, "@n_6")
                                 .LookUp(Access::KVL00400, KVL00400::PKID_PROVEEDOR, "BrowseKVL00400", PRO.KVL00402)
                                 .Keys({ART.KVL05120, ART.KVL05120A})
                                 .Button("Busca Proveedor", "?BuscaProveedor", kSupplierButton)
                                 .Shown("@s50", "", kSupplierName),
                             f.Entry(kSupplierKey, ART.KVL05120A, "@s6")
                                 .LookUp(Access::KVL00400, KVL00400::AKALFA, "BrowseKVL00400", PRO.KVL00402)
                                 .Button("Busca Proveedor", "?BuscaProveedorAlfa", kSupplierKeyButton)
                                 .Shown("@s50", "", kSupplierKeyName)})),
            d::Tab(
                kTabStock, "&2) Existencias y Clasificadores",
                Controls(
                    {d::Sized(group("Existencias",
                                    {caption(kStock, ""), heading(kStock + 1, "Saldo Inicial"),
                                     heading(kStock + 2, "Entradas"), heading(kStock + 3, "Salidas"),
                                     heading(kStock + 4, "Saldo Final"), heading(kStock + 5, "Costo Promedio"),
                                     caption(kStock + 6, "Unidades:"),
                                     cell(kStock + 7, s.initialUnits, "@n-14.3", "LOC:KVL05411"),
                                     cell(kStock + 8, s.enteredUnits, "@n-14.3", "LOC:KVL05412"),
                                     cell(kStock + 9, s.issuedUnits, "@n-14.3", "LOC:KVL05413"),
                                     cell(kStock + 10, s.finalUnits, "@n-14.3", "LOC:UNIDADES"),
                                     caption(kStock + 11, ""), caption(kStock + 12, "Valores:"),
                                     cell(kStock + 13, s.initialValue, "@n-14.2", "LOC:KVL05414"),
                                     cell(kStock + 14, s.enteredValue, "@n-14.2", "LOC:KVL05415"),
                                     cell(kStock + 15, s.issuedValue, "@n-14.2", "LOC:KVL05416"),
                                     cell(kStock + 16, s.finalValue, "@n-14.2", "LOC:VALORES"),
                                     cell(kStock + 17, s.averageCost, "@n-14.2", "LOC:COSTO")}),
                              390),
                     prompt("Existencia Mínima:"), f.Entry(kMinimum, levels.minimum, "@n-14.3").Use("LOC:MINIMO"),
                     prompt("Existencia Máxima:"),
                     f.Entry(kMaximum, levels.maximum, "@n-14.3").Use("LOC:MAXIMO").Accepted(Calls(&F::MaximumTaken)),
                     prompt("Aviso de Existencias:"),
                     f.DropList(kStockNotice, ART.KVL05121, {"Ninguno", "Mínimo", "Punto de Reorden", "Máximo"})
                         .Tip("¿ Muestra Aviso de Reorden ?"),
                     prompt("Punto de Reorden:"),
                     f.Entry(kReorder, levels.reorder, "@n-14.3").Use("LOC:REORDEN").Accepted(Calls(&F::ReorderTaken)),
                     prompt("CLASIFICADORES"),
                     d::List(kClasses, {articleNumber, articleKey, typeNumber, typeName, valueNumber, valueName},
                             "?Clasificadores"),
                     f.Accepted(d::Named(d::Button(kClassAdd, "&Agrega"), "?AgregaClasificador"),
                                Calls(&F::EditClassifier, Request::Insert), WhileViewing),
                     f.Accepted(d::Named(d::Button(kClassChange, "&Modifica"), "?ModificaClasificador"),
                                Calls(&F::EditClassifier, Request::Change), WhileViewing),
                     f.Accepted(d::Named(d::Button(kClassDelete, "&Elimina"), "?EliminaClasificador"),
                                Calls(&F::EditClassifier, Request::Delete), WhileViewing)})),
            d::Tab(kTabNotes, "&3) Observaciones y Fotografía",
                   Controls({prompt("Observaciones:"), f.Text(kNotes, ART.KVL05116), prompt("Fotografía:"),
                             f.Entry(kPhoto, ART.KVL05105, "@s80").ReadOnly(),
                             f.Accepted(d::Finder(kPhotoButton, "?BuscaFoto", "Busca Archivo de Fotografía"),
                                        Calls(&F::ChoosePhoto), WhileViewing),
                             photo}))}),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

// Runs the line form for whatever request is current and the line already in the buffer, so
// EditClassifier prepares both before calling it. The catalogues of types and values are held open
// for the duration, since the entries look names up in them.
void UpdateKVL05140() {
  FormFields fields(kLineUnnamed);
  ui::Window window(ClassifierLineWindow(fields));
  OpenTables open({&*Access::KVL05200, &*Access::KVL05210});
  ClassifierLineForm form;
  catalog::StartForm(form, fields, window, {"UpdateKVL05140", "Clasificador", kLineOk, kLineCancel});
  form.Run();
}

// The order of the locals matters: the window and the form refer to the summary, the levels and
// the fields, so those are declared first and destroyed last.
void UpdateKVL05100() {
  StockSummary summary;
  StockLevels levels;
  FormFields fields(kUnnamed);
  ui::Window window(ArticleWindow(fields, summary, levels));
  std::vector<FileManager*> reads;
  // The request is examined here, before the form starts. A delete needs no settings, levels or
  // classifier names, and the list of extra tables stays empty. A table read by a new step of the
  // form has to be added to this list.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL05000, &*Access::KVL06000, &*Access::KVL05400, &*Access::KVL05140, &*Access::KVL05200,
             &*Access::KVL05210, &*Access::KVL09130, &*Access::KVL09900, &*Access::KVL09800};
  OpenTables open(reads);

  ArticleForm form(summary, levels);
  catalog::StartForm(form, fields, window, {"UpdateKVL05100", "Refacción", kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
// These objects register the two procedures under their names when the program starts. Callers
// that look a form up by its text name depend on these strings.
ui::ProcedureRegistration registerArticleForm("UpdateKVL05100", UpdateKVL05100);
ui::ProcedureRegistration registerClassifierLineForm("UpdateKVL05140", UpdateKVL05140);
}  // namespace

}  // namespace kvl
