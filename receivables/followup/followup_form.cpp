// The follow-up form (UpdateKVL01850): a listed movement, its client's
// contact links and its follow-up entries, which the entry form adds,
// changes and deletes; and the movement marked uncollectable.
#include <memory>
#include <string>

#include "common/catalog/custom_form.h"
#include "receivables/followup/followup.h"
#include "receivables/movements/movements.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The named ids end at kDelete, which is 30. kUnnamed, 60, is the value handed to FormFields,
// whose prompts are declared without an id, so a new id here should stay below it.
enum : ui::ControlId {
  kOk = 1,
  kCancel,
  kClient = 10,
  kClientName,
  kClientAlpha,
  kType,
  kTypeName,
  kSeries,
  kFolio,
  kOper,
  kBalance,
  kDue,
  kAmount,
  kRate,
  kDays,
  kDollars,
  kUncollectable,
  kLinks,
  kEntries,
  kNotes,
  kInsert,
  kChange,
  kDelete,
  kUnnamed = 60,
};

// One contact link as listed. The kind is text already looked up from KVL00200, so drawing a row
// reads no table.
struct LinkRow {
  Str<30> kind;
  LONG phone = 0;
  Str<50> mail;
};

// A zero date gives an empty string instead of going through the picture.
std::string DateText(LONG date) { return date ? Format(date, Picture::Of("@d06")) : std::string(); }

// Works from its own copy of the SCOB record. Init builds the two lists over their queues and
// fills them, the buttons go through Entry, which refills the entries, and a completed change ends
// in MarkParent. Members are destroyed in reverse order, so the lists go before the sources and
// queues they were built over; keep that declaration order.
class FollowupForm : public FormManager {
 public:
  FollowupForm() : FormManager(*Relate::KVL01850), row_(SCOB) { InMemory = true; }

  // Bound to the check box and set to 0 by Init, not read from the movement. The list window's
  // Rebuild takes only movements whose KVL01827 is 0.
  BYTE uncollectable = 0;
  Queue<LinkRow> links;
  QueueSource<LinkRow> linkSource{links};
  Queue<followup::EntryRow> entries;
  QueueSource<followup::EntryRow> entrySource{entries};
  std::unique_ptr<BrowseClass> linkList, entryList;
  std::string notes;

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    // The movement this form works on, for the entries it opens.
    SCOB = row_;
    movement_ = {row_.KVL01852, std::string(row_.KVL01853.Clip()), row_.KVL01854};
    uncollectable = 0;
    // The AddField calls follow the order of the columns declared for kLinks in UpdateKVL01850:
    // kind, phone, mail. Change both together; the same holds for kEntries below.
    linkList = std::make_unique<BrowseClass>(static_cast<RowSource&>(linkSource), *this, kLinks);
    linkList->LinesInPage = 4;
    linkList->AddField([this] { return std::string(links->kind.Clip()); });
    // A phone of 0 stands for none and is shown blank.
    linkList->AddField([this] { return links->phone ? std::to_string(links->phone) : std::string(); });
    linkList->AddField([this] { return std::string(links->mail.Clip()); });
    entryList = std::make_unique<BrowseClass>(static_cast<RowSource&>(entrySource), *this, kEntries);
    entryList->LinesInPage = 6;
    entryList->AddField([this] { return std::string(entries->kind.Clip()); });
    entryList->AddField([this] { return DateText(entries->date); });
    entryList->AddField([this] { return std::string(entries->collaborator.Clip()); });
    // Both fills reset their list, and FillEntries also reads the selection for the notes, so they
    // can run only after the two lists exist.
    FillLinks();
    FillEntries();
    if (Request == Request::View)
      for (ui::ControlId c : {kInsert, kChange, kDelete, kUncollectable}) Win->Disable(c);
    Reset(true);
    return Level::Benign;
  }

  // Loads the movement type and the client whose names the form shows. When a lookup fails the
  // buffer is cleared, so the name comes out blank instead of staying that of a record read
  // earlier.
  void Reset(bool force) override {
    if (!Fetch(KVL01700::PKID_TIPOMOVIMIENTO, SCOB.KVL01852)) Access::KVL01700->ClearBuffer();
    if (!Fetch(KVL00100::PKCLAVE, SCOB.KVL01851, SCOB.KVL01851A)) Access::KVL00100->ClearBuffer();
    FormManager::Reset(force);
  }

  // The entries list takes its own events first; the notes follow it.
  int TakeEvent() override {
    // Taken before the base call, so the test does not depend on what Event() and Field() return
    // once the event has been handled.
    const bool entryChosen = Event() == ui::EventKind::NewSelection && Field() == kEntries;
    const int level = FormManager::TakeEvent();
    if (entryChosen) ShowNotes();
    return level;
  }

  // The entry buttons' steps (they run while viewing too; a viewed
  // follow-up opens no entry).
  void InsertPressed() { Entry(Request::Insert); }
  void ChangePressed() { Entry(Request::Change); }
  void DeletePressed() { Entry(Request::Delete); }

  // The movement is written only after a completed change. The base result is returned whatever
  // MarkParent manages to do, so a failed write there does not alter the level.
  int TakeCompleted() override {
    const int level = FormManager::TakeCompleted();
    if (Response == Response::Completed && Request == Request::Change) MarkParent();
    return level;
  }

 private:
  // The entry form with the row's movement handed over; the entries again.
  void Entry(BYTE request) {
    if (Request == Request::View) return;
    FileManager& seg = *Access::KVL01810;
    seg.ClearBuffer();
    // Insert starts from the cleared buffer. Change and delete fetch the selected row to get its
    // stored position and read that record again; with no selection, or when the record can't be
    // read, the entry form is not opened and the list stays as it was.
    if (request != Request::Insert) {
      if (entryList->Selection() < 1 || !entryList->FetchRow(false)) return;
      if (seg.TryReget(entries->position) != Level::Benign) return;
    }
    HandParentMovement(movement_);
    CallWithRequest(request, UpdateKVL01810);
    // Runs however the entry form ended, since the call's outcome is not looked at here.
    FillEntries();
  }

  // The uncollectable switch onto the row's own movement, when it exists.
  void MarkParent() {
    // Finds the movement by type, series and folio and rewrites its switch within a transaction;
    // only a successful Update reaches Commit. An unticked box writes 0, a ticked one 1, and a
    // movement at 1 is left out the next time the list window rebuilds its rows.
    FileManager& parents = *Access::KVL01800;
    Transaction t({&parents});
    if (!t.Begun()) return;
    if (!FetchForUpdate(KVL01800::PKMPASEFO, row_.KVL01852, row_.KVL01853, row_.KVL01854)) return;
    MPCAR.KVL01827 = uncollectable ? 1 : 0;
    if (parents.Update() != Level::Benign) {
      t.Rollback();
      return;
    }
    t.Commit();
  }

  // Positions on the client's two key fields and reads forward until either one differs. If the
  // key order holds links for clients 12, 12 and 13, client 12 gets two rows and the read of 13
  // ends the loop. A client without links leaves the list empty.
  void FillLinks() {
    links.Free();
    FileManager& f = *Access::KVL00110;
    f.ClearBuffer();
    ECTE.KVL00111 = row_.KVL01851;
    ECTE.KVL00111A = row_.KVL01851A;
    if (f.SetAt(KVL00110::FKID_CLIENTE) == Level::Benign)
      while (f.TryNext() == Level::Benign && ECTE.KVL00111 == row_.KVL01851 &&
             ECTE.KVL00111A.Clip() == row_.KVL01851A.Clip()) {
        // The link's record is put back after the kind is looked up, so that phone, mail and the
        // next TryNext work from this link. A kind that isn't found is left blank and the row is
        // still added.
        const RecordCopy link = f.SaveBuffer();
        links->kind = Fetch(KVL00200::PKID_TIPOENLACE, ECTE.KVL00112) ? TENL.KVL00202.View() : "";
        f.RestoreBuffer(link);
        links->phone = ECTE.KVL00114;
        links->mail = ECTE.KVL00115;
        links.Add();
      }
    linkList->ResetFromStart();
  }

  // EntriesOf empties the queue before filling it, so calling this again replaces the rows. The
  // notes are refreshed last because resetting the list may change the selected row.
  void FillEntries() {
    followup::EntriesOf(entries, movement_.type, movement_.series, movement_.folio);
    entryList->ResetFromStart();
    ShowNotes();
  }

  // FetchRow brings the selected row into the queue's buffer, from which the notes are copied.
  // Without a selected row they become empty, so the text of an earlier entry does not linger.
  void ShowNotes() {
    notes = entryList->Selection() >= 1 && entryList->FetchRow(false) ? entries->notes : std::string();
    Win->Display();
  }

  // Copied from SCOB at construction and const, so the movement and client keys hold even if the
  // shared buffer changes while the form is open.
  const KVL01850 row_;
  // Set in Init with the series clipped; it is both the key for reading the entries and what the
  // entry form is handed.
  ParentMovement movement_;
};

}  // namespace

// The caller must put the chosen row in SCOB before calling, because the form copies it when
// constructed.
void UpdateKVL01850() {
  // EntriesOf opens no tables itself, so the list includes KVL01600, which it reads for the
  // collaborators' names.
  OpenTables reads({Access::KVL01700, Access::KVL00100, Access::KVL00110, Access::KVL00200, Access::KVL01600,
                    Access::KVL01800, Access::KVL01810});
  FormFields f(kUnnamed);
  using F = FollowupForm;
  // Declared before the model and the window, whose controls are bound to its uncollectable and
  // notes, so it outlives both.
  FollowupForm form;
  const ui::Align R = ui::Align::Right;
  ui::WindowModel m;
  // The SCOB entries and the notes are read-only, which leaves the uncollectable switch as the one
  // value edited here. The elapsed days come from the list window's Rebuild, today minus the due
  // date: a movement due in five days shows -5, hence the signed picture.
  for (ui::Control c :
       Controls({f.Prompt("Cliente:"),
                 f.Entry(kClient, SCOB.KVL01851, "@n_6").ReadOnly(),
                 f.String(kClientName, CTE.KVL00102, "@s50"),
                 f.Entry(kClientAlpha, SCOB.KVL01851A, "@s6").ReadOnly(),
                 f.Prompt("Tipo de Movimiento:"),
                 f.Entry(kType, SCOB.KVL01852, "@n_4").ReadOnly(),
                 f.String(kTypeName, TMCAR.KVL01702, "@s30"),
                 f.Prompt("Referencia:"),
                 f.Entry(kSeries, SCOB.KVL01853, "@s4").ReadOnly(),
                 f.Entry(kFolio, SCOB.KVL01854, "@n_9").ReadOnly(),
                 f.Prompt("F.Operación:"),
                 f.Entry(kOper, SCOB.KVL01855, "@d06b").ReadOnly(),
                 f.Prompt("Saldo del Padre:"),
                 f.Entry(kBalance, SCOB.KVL01861, "@n-15.2").ReadOnly(),
                 f.Prompt("F. Vencimiento:"),
                 f.Entry(kDue, SCOB.KVL01856, "@d06b").ReadOnly(),
                 f.Prompt("Importe:"),
                 f.Entry(kAmount, SCOB.KVL01858, "@n-15.2").ReadOnly(),
                 f.Prompt("Cotización del Dolar:"),
                 f.Entry(kRate, SCOB.KVL01859, "@n-12.6").ReadOnly(),
                 f.Prompt("Días Transcurridos:"),
                 f.Entry(kDays, SCOB.KVL01862, "@n-7").ReadOnly(),
                 f.Prompt("Importe en Dolares:"),
                 f.Entry(kDollars, SCOB.KVL01860, "@n-15.2").ReadOnly(),
                 f.Check(kUncollectable, "¿Es cuenta incobrable?", form.uncollectable).Use("LOC:INCOBRABLE"),
                 f.Prompt("Enlaces:"),
                 d::Sized(d::List(kLinks,
                                  {d::Col("Tipo de Enlace", 100), d::Col("Teléfono", 60, "", R), d::Col("E-mail", 160)},
                                  "?Enlaces"),
                          320, 35),
                 f.Prompt("Seguimientos de Cobranza:"),
                 d::Sized(d::List(kEntries,
                                  {d::Col("Tipo de Seguimiento", 100), d::Col("F.Operación", 50, "", R),
                                   d::Col("Colaborador", 160)},
                                  "?Seguimientos"),
                          320, 45),
                 f.Bound(d::Sized(d::Text(kNotes, "LOC:OBSERVACIONES"), 320, 25), form.notes).ReadOnly(),
                 f.Accepted(d::Button(kInsert, "&Agrega"), Calls(&F::InsertPressed), WhileViewing),
                 f.Accepted(d::Button(kChange, "&Modifica"), Calls(&F::ChangePressed), WhileViewing),
                 f.Accepted(d::Button(kDelete, "&Elimina"), Calls(&F::DeletePressed), WhileViewing),
                 d::Button(kOk, "&Acepta", true),
                 d::Button(kCancel, "&Cancela")}))
    m.controls.push_back(std::move(c));
  ui::Window window(m);
  catalog::StartForm(form, f, window, {"UpdateKVL01850", "Registro", kOk, kCancel});
  form.FirstField = kUncollectable;
  form.Run();
}

namespace {
ui::ProcedureRegistration registerFollowupForm("UpdateKVL01850", UpdateKVL01850);
}  // namespace

}  // namespace kvl
