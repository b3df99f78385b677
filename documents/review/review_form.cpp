// The review batch form "Documentos a Revisión": the batch (KVL02870) with
// its client and credit days, the candidate documents, the batch's lines
// (KVL02880, written at once) and, on completion, the re-dating and posting
// of its documents; "&Reporte" prints the batch as a document summary.
//
// A candidate joins the lines by a drag onto them or by the picker's buttons;
// a line leaves by a drag onto the bin (the confirmed delete of its form) or
// with every unposted line by the last button.
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/row_styles.h"
#include "common/pickers/document_picker.h"
#include "common/catalog/custom_form.h"
#include "common/parties/party_lookups.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "common/words/date_words.h"
#include "documents/review/batches.h"
#include "documents/review/review.h"
#include "documents/review/summary.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/popup.h"
#include "runtime/abc/windows/two_list_picker.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace review {

// Runs one batch in a window and turns its lines into summary entries. UpdateKVL02870 settles the
// request, binds the entries to the EDREV record, and starts ReviewForm with two lists: candidates
// held in a memory queue and lines browsed from KVL02880. The handlers, the batch helpers and the
// line form share the global record buffers, so handlers that call out copy EDREV first and put it
// back before a list is read again. Posting is tried only after the base form has completed an
// insert or a change.
std::string ReviewDateLine(LONG date) { return words::DayInWords(date); }

// Works through the shared buffers: Entry is given only a flag and two choices, not a record, so
// document, type and waybill must be loaded for a line before its entry is built. Callers that
// still need EDREV keep their own copy.
void FillSummary(const KVL02870& batch, summary::SummaryData& data) {
  summary::ReadTexts(data);
  data.ENCAB_1 = "Concentrado de Documentos, Referecia " + std::string(text::Clip(batch.KVL02873.View()));
  data.ENCAB_2 = ReviewDateLine(batch.KVL02872);
  data.QRELACION.Free();
  FileManager& lines = *Access::KVL02880;
  lines.ClearBuffer();
  DDREV.KVL02881 = batch.KVL02871;
  std::vector<KVL02880> all;
  // With only the batch number set, the walk starts at the batch's first line and stops at the
  // first line of another batch or at the end of the table. For batch 12 it stops on reading a
  // line of batch 13. A batch without lines leaves the vector empty.
  if (lines.SetAt(KVL02880::PKMOVIMIENTO) == Level::Benign)
    while (lines.TryNext() == Level::Benign && DDREV.KVL02881 == batch.KVL02871) all.push_back(DDREV);
  for (const KVL02880& line : all) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = line.KVL02882.View();
    MDOC.KVL02802 = line.KVL02883;
    // A line whose document cannot be fetched is passed over silently; so, below, is one whose
    // type is not found or has KVL02119 at zero.
    if (Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign) continue;
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = MDOC.KVL02801.View();
    if (Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign || TDOC.KVL02119 == 0) continue;
    Access::KVL02830->ClearBuffer();
    CPOR.KVL02831 = MDOC.KVL02801.View();
    CPOR.KVL02832 = MDOC.KVL02802;
    // A missing waybill does not drop the document; it only changes the flag given to Entry.
    const bool hasWaybill = Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO) == Level::Benign;
    summary::Add(data.QRELACION, summary::Entry(hasWaybill, summary::Places::RouteHeaders), summary::Order::Document);
  }
  data.QRELACION.Pointer();
}

}  // namespace review

namespace {

namespace d = ui::declare;

// Values run on from the last explicit one, so kDate is 11 and kFooter is 32. A control added in
// the middle shifts those after it; all must stay below kUnnamed, the number given to FormFields.
enum : ui::ControlId {
  kOk = 1, kCancel, kId = 10, kDate, kDateButton, kReference, kClient, kClientKey, kClientButton, kClientName,
  kCreditDays, kSearch, kCandidates, kAddOne, kAddAll, kRemoveOne, kRemoveAll, kBin, kLines, kLineAdd, kLineChange,
  kLineDelete, kReport, kHeader, kFooter, kUnnamed = 300,
};

constexpr const char* kTitle = "Documentos a Revisión";

const TwoListPicker::Controls kPicker{kCandidates, kLines, kBin, kAddOne, kAddAll, kRemoveOne, kRemoveAll};

// Holds text the window displays but the batch record does not store. The window model and the
// form both refer to the same instance, which UpdateKVL02870 declares before either of them.
struct Shown {
  Str<50> clientName;
};

// The batch's lines, posted ones grey; "&Reporte" (when the form may print)
// only while the batch has lines.
class LineList : public BrowseClass {
 public:
  LineList(ViewManager& view, WindowManager& window, ui::ControlId list, std::vector<ui::ListStyle> styles)
      : BrowseClass(view, window, list), styles_(std::move(styles)) {}

  // Zero means there is no report button to manage. It stays zero for a view request, so ShowPage
  // then leaves the button disabled as Init set it.
  ui::ControlId report = 0;

 protected:
  void ShowPage() override {
    BrowseClass::ShowPage();
    ui::Window* w = Window().Win;
    if (!w) return;
    catalog::StyleRows(*w, *this, styles_, [](const std::vector<std::string>& cells) {
      // Cell 3 is the zero-width movement type column. A value of "0" gives style 1, the blue of
      // an unposted line, and "5" gives style 2, grey. A row with fewer than four cells counts as
      // unposted.
      return cells.size() > 3 && text::Clip(text::TrimLeft(cells[3])) != "0" ? 2 : 1;
    });
    if (report == 0) return;
    if (Rows().empty())
      w->Disable(report);
    else
      w->Enable(report);
  }

 private:
  std::vector<ui::ListStyle> styles_;
};

class ReviewForm : public FormManager {
 public:
  ReviewForm(Shown& shown) : FormManager(*Relate::KVL02870), s_(shown) {}

  // These three point to locals of UpdateKVL02870, which sets them before the form runs; the form
  // does not own them.
  BrowseClass* lines = nullptr;
  BrowseClass* candidates = nullptr;
  Queue<review::Candidate>* QDOCUMENTOS = nullptr;

  // The base class goes first, and any level but Benign is returned before the window is touched.
  // The kind of client key must be known before ClientEntries chooses which entry to show.
  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    numeric_ = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
    if (Request == Request::View) Win->SetTitle(std::string("Consulta ") + kTitle);
    ClientEntries();
    ShowClient();
    // The lines list's menu, its items as their buttons.
    popup_.Init(*Win);
    for (auto [caption, button] : {std::pair{"&Agrega", kLineAdd}, {"&Modifica", kLineChange},
                                   {"&Elimina", kLineDelete}})
      popup_.AddItemMirror(popup_.AddItem(caption), button);
    popup_.AddItem("-");
    popup_.AddItemMirror(popup_.AddItem("&Reporte»", "Reporte"), kReport);
    // The right button has to be alerted for TakeEvent to receive it as an AlertKey event and open
    // the menu.
    Win->Alert(ui::key::MouseRight);
    // A viewed batch gets its editing and printing buttons disabled and its picker is never set
    // up, so neither drags nor picker buttons can change the lines.
    if (Request == Request::View) {
      for (ui::ControlId id : {kDateButton, kClientButton, kSearch, kLineAdd, kLineChange, kLineDelete, kReport,
                               kHeader, kFooter, kAddOne, kAddAll, kRemoveOne, kRemoveAll, kBin})
        Win->Disable(id);
    } else {
      pickers::Init(picker_, *Win, kPicker,
                    {[this](int row) { AddOne(row); }, [this] { AddAll(); }, [this](int row) { RemoveOne(row); },
                     [this] { RemoveAll(); }});
      AddItem(picker_);
    }
    Win->Display();
    return Level::Benign;
  }

  // Only a right click on the lines list opens the menu; the same click on another control goes on
  // to the base class like every other event.
  int TakeEvent() override {
    const ui::Event& e = Win->Current();
    if (e.kind == ui::EventKind::AlertKey && e.key == ui::key::MouseRight && e.control == kLines) {
      popup_.Ask();
      return Level::Notify;
    }
    return FormManager::TakeEvent();
  }

  // The steps the controls declare (UpdateKVL02870).
  void ClientTyped() { LookUpClient(false); }
  void ClientPicked() { LookUpClient(true); }
  void DatePressed() { AskDate(); }
  void SearchPressed() { Search(); }
  void ReportPressed() { Summary(); }
  static void HeaderPressed() { ui::START(EncabezadoConcentrado, 25000); }
  static void FooterPressed() { ui::START(PieConcentrado, 25000); }

  // Request and batch number are copied before the base call, so what follows does not depend on
  // what that call leaves in them. A delete or a cancelled form never reaches Complete. The result
  // of Complete is not used: the form closes at the level the base class returned, even when the
  // batch stays unposted.
  int TakeCompleted() override {
    const BYTE request = Request;
    const ULONG batch = EDREV.KVL02871;
    const int level = FormManager::TakeCompleted();
    if (Response == Response::Completed && (request == Request::Insert || request == Request::Change))
      review::Complete(batch);
    return level;
  }

 private:
  void ClientEntries() {
    const bool edit = Request != Request::View;
    ui::ShowEitherEntry(*Win, numeric_ ? kClient : kClientKey, numeric_ ? kClientKey : kClient, edit, edit);
  }

  // The name is not part of the batch, so it must be looked up again whenever either client key
  // changes.
  void ShowClient() { s_.clientName = BuscaCliente(EDREV.KVL02874, EDREV.KVL02874A.View()); }

  // The client typed (or picked with the button) and its credit days.
  void LookUpClient(bool button) {
    Update();
    const bool blank = numeric_ ? EDREV.KVL02874 == 0 : text::Clip(EDREV.KVL02874A.View()).empty();
    // Leaving the entry blank is allowed: the name is refreshed, nothing is validated and the
    // credit days keep their value. The button goes on even when the entry is blank.
    if (!button && blank) {
      ShowClient();
      Win->Display();
      return;
    }
    // Only the key kind in use is passed. Client 125 is asked for as (125, ""), key "AB1" as (0,
    // "AB1"), and the button passes both empty.
    const std::string answer = button     ? ValidaCliente(0, "")
                               : numeric_ ? ValidaCliente(EDREV.KVL02874, "")
                                          : ValidaCliente(0, EDREV.KVL02874A.View());
    const std::string key(text::Clip(text::TrimLeft(answer)));
    if (key.empty()) {
      // A typed client that is not found sends the cursor back to its entry. In number mode the
      // alphanumeric key is cleared too, so that the previous client's key does not stay beside
      // the new number. Leaving the picker without a choice keeps the batch's client.
      if (!button) {
        if (numeric_) EDREV.KVL02874A.Clear();
        Win->Select(numeric_ ? kClient : kClientKey);
      }
    } else {
      // The picker or the look-up left the client in CTE.
      EDREV.KVL02874 = CTE.KVL00101;
      EDREV.KVL02874A = CTE.KVL00101A.View();
      Access::KVL00120->ClearBuffer();
      VCTE.KVL00121 = EDREV.KVL02874;
      VCTE.KVL00121A = EDREV.KVL02874A.View();
      // Without a sales terms record the credit days already in the batch are kept.
      if (Access::KVL00120->TryFetch(KVL00120::PKID_CLIENTE) == Level::Benign) EDREV.KVL02875 = VCTE.KVL00122;
    }
    ShowClient();
    Win->Display();
  }

  void AskDate() {
    CalendarClass calendar;
    // The date is changed only when the calendar reports a choice; otherwise the entry keeps its
    // value.
    if (calendar.Ask("Selecciona Fecha", EDREV.KVL02872)) {
      EDREV.KVL02872 = calendar.SelectedDate;
      Win->Display(kDate);
    }
  }

  // Refills the queue from the client and review date as they stand at this press. Changing either
  // one later does not refresh the list until the search is pressed again.
  void Search() {
    Update();
    QDOCUMENTOS->Free();
    const KVL02870 batch = EDREV;
    for (const review::Candidate& c : review::Candidates(batch)) QDOCUMENTOS->Add(c);
    EDREV = batch;
    candidates->ResetFromStart();
  }

  // The entries travel through the shared object that summary::Data returns, since
  // ConcentradoCartas takes no argument. EDREV is put back before the report or the message opens.
  void Summary() {
    Update();
    const KVL02870 batch = EDREV;
    summary::SummaryData& data = summary::Data();
    review::FillSummary(batch, data);
    EDREV = batch;
    if (data.QRELACION.Records() == 0)
      ui::MESSAGE(summary::kNothingToPrint, summary::kNotice, ui::MessageIcon::Exclamation);
    else
      ConcentradoCartas();
  }

  // The candidate of a row of the candidates' list (0: none selected).
  void AddOne(int row) {
    if (row < 1 || row > static_cast<int>(candidates->Rows().size())) return;
    // The queue position comes from the row's mark, not from the row number, because the two
    // differ once the list is scrolled: row 3 on screen may be record 15 of the queue.
    const std::int64_t at = candidates->Rows()[static_cast<std::size_t>(row - 1)].mark.position;
    if (!QDOCUMENTOS->Get(static_cast<std::size_t>(at))) return;
    Update();
    const review::Candidate c = **QDOCUMENTOS;
    const KVL02870 batch = EDREV;
    // The outcome is not tested. The candidate stays in its list, and adding it a second time
    // leaves the existing line as it is.
    review::AddLine(batch, text::Clip(c.type.View()), c.folio);
    EDREV = batch;
    lines->ResetFromStart();
  }
  // Goes through the whole queue, counted from 1, and not just the rows on screen. One failed line
  // does not stop the rest.
  void AddAll() {
    Update();
    const KVL02870 batch = EDREV;
    for (std::size_t i = 1; i <= QDOCUMENTOS->Records(); ++i)
      if (QDOCUMENTOS->Get(i)) review::AddLine(batch, text::Clip((*QDOCUMENTOS)->type.View()), (*QDOCUMENTOS)->folio);
    EDREV = batch;
    lines->ResetFromStart();
  }
  // The line's own confirmed delete, posted or not.
  void RemoveOne(int row) {
    if (row < 1 || row > static_cast<int>(lines->Rows().size())) return;
    // Ask works on the selected row, so the row handed over by the picker is selected first.
    lines->SetSelection(row);
    const KVL02870 batch = EDREV;
    lines->Ask(Request::Delete);
    EDREV = batch;
    lines->ResetFromStart();
  }
  // Asks for no confirmation here, unlike RemoveOne.
  void RemoveAll() {
    review::RemoveUnposted(EDREV.KVL02871);
    lines->ResetFromStart();
  }

  Shown& s_;
  // Tells whether clients are keyed by number or by alphanumeric key; the value read in Init
  // replaces this default.
  bool numeric_ = true;
  TwoListPicker picker_;
  PopupClass popup_;
};

}  // namespace

void UpdateKVL02870() {
  // A posted batch is only viewed.
  if ((GLOBALREQUEST == Request::Change || GLOBALREQUEST == Request::Delete) && EDREV.KVL02876 == 1)
    GLOBALREQUEST = Request::View;
  // A new batch starts with this date in its buffer before the entry is declared, so the window
  // opens with it filled in.
  if (GLOBALREQUEST == Request::Insert) EDREV.KVL02872 = GLO.VENFECHA;
  Shown shown;
  FormFields f(kUnnamed);
  using F = ReviewForm;
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  ui::WindowModel m;
  m.title = kTitle;
  m.at = {0, 0, 420, 340};
  // Batch number and movement type have zero width: they are carried in the row without being
  // seen. The order of these columns must match the AddField calls further down, because LineList
  // reads the movement type by position.
  ui::Control lineList = d::List(kLines,
                                 {d::Col("Documento", 60, "@s12"), d::Col("Fecha", 44, "@d06b"),
                                  d::Col("Revisión", 0, "@n_6"), d::Col("Tipo de Movimiento", 0, "@n_3")},
                                 "?Lineas");
  lineList.styles = {{1, ui::Rgb(0, 0, 160), ui::None, ui::None, ui::Rgb(0, 0, 160), 400},
                     {2, ui::Rgb(192, 192, 192), ui::None, ui::None, ui::Rgb(192, 192, 192), 400}};
  m.controls = Controls(
      {prompt("Iden:"), f.Entry(kId, EDREV.KVL02871, "@n_6").Tip("Identificador de Revisión").ReadOnly().Named("?Iden"),
       prompt("Fecha:"), f.Entry(kDate, EDREV.KVL02872, "@d06b").Tip("Fecha de Operación").Named("?Fecha"),
       f.Accepted(d::Finder(kDateButton, "?Calendario", "Calendario"), Calls(&F::DatePressed)), prompt("Referencia:"),
       f.Entry(kReference, EDREV.KVL02873, "@s15").Tip("Referencia").Named("?Referencia"), prompt("Cliente:"),
       f.Entry(kClient, EDREV.KVL02874, "@n_6").Tip("Cliente").Named("?Cliente").Accepted(Calls(&F::ClientTyped)),
       f.Entry(kClientKey, EDREV.KVL02874A, "@s6")
           .Tip("Cliente")
           .Upper()
           .Named("?ClienteAlfa")
           .Accepted(Calls(&F::ClientTyped)),
       f.Accepted(d::Finder(kClientButton, "?BuscaCliente", "Busca Cliente"), Calls(&F::ClientPicked)),
       f.String(kClientName, shown.clientName, "@s40").Use(KVL00100::F::KVL00102), prompt("Días de Crédito:"),
       f.Entry(kCreditDays, EDREV.KVL02875, "@n6").Tip("Días de Crédito").Named("?Dias"),
       f.Accepted(d::Tip(d::Button(kSearch, "&Documentos"), "Busca Documentos"), Calls(&F::SearchPressed))});
  // The candidates, the picker's column and the lines side by side.
  m.controls.push_back(d::At(
      d::List(kCandidates, {d::Col("Documento", 60, "@s12"), d::Col("F.Operación", 44, "@d06b")}, "?Candidatos"), 4,
      130, 160, 120));
  // The picker's column fits in the gap between the lists: the candidates end at 4 + 160 = 164 and
  // the lines begin at 210.
  pickers::Append(m.controls, kPicker, 172, 135);
  m.controls.push_back(d::At(lineList, 210, 130, 200, 120));
  for (ui::Control c :
       {d::Button(kLineAdd, "&Agrega"), d::Button(kLineChange, "&Modifica"), d::Button(kLineDelete, "&Elimina"),
        f.Accepted(d::Tip(d::Button(kReport, "&Reporte"), "Imprime Reporte"), Calls(&F::ReportPressed)),
        f.Accepted(d::Tip(d::Button(kHeader, "Encab."), "Modifica Encabezado de Página"),
                   [](FormManager&) { F::HeaderPressed(); }),
        f.Accepted(d::Tip(d::Button(kFooter, "Pie"), "Modifica Pie de Página"),
                   [](FormManager&) { F::FooterPressed(); }),
        d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")})
    m.controls.push_back(std::move(c));
  pickers::Declare(m, kPicker);

  std::vector<FileManager*> reads;
  // Tested after a posted batch's request has been turned into a view, so only the delete of an
  // unposted batch gets the empty list.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL02880, &*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01000, &*Access::KVL02000,
             &*Access::KVL02800, &*Access::KVL02100, &*Access::KVL02830, &*Access::KVL02820, &*Access::KVL02840,
             &*Access::KVL03400, &*Access::KVL01200, &*Access::KVL01300};
  // The batch helpers expect their tables to be open already. This object lasts until the
  // procedure ends, and so covers the posting done inside TakeCompleted.
  OpenTables open(reads);

  ui::Window window(m);
  ReviewForm form(shown);
  catalog::StartForm(form, f, window, {"UpdateKVL02870", kTitle, kOk, kCancel});
  form.FirstField = kDate;

  // Declaration order matters: the source refers to the queue, and the lists refer to the form and
  // their source. Locals are destroyed in reverse, so each list goes before what it refers to.
  Queue<review::Candidate> QDOCUMENTOS;
  QueueSource<review::Candidate> source(QDOCUMENTOS);
  source.AddField("qTipo", [](const review::Candidate& c) { return std::string(text::Clip(c.type.View())); })
      .AddField("qFolio", [](const review::Candidate& c) { return static_cast<std::int64_t>(c.folio); });
  BrowseClass candidates(source, form, kCandidates);
  // Builds the cell from the queue's current record, for example "FA 120" for type FA and folio
  // 120.
  candidates.AddField([&QDOCUMENTOS] {
    return std::string(text::Clip(QDOCUMENTOS->type.View())) + " " + std::to_string(QDOCUMENTOS->folio);
  });
  candidates.AddField([&QDOCUMENTOS] { return Format(QDOCUMENTOS->date, Picture::Of("@d06b")); });

  ViewManager view(*Access::KVL02880);
  LineList lines(view, form, kLines, lineList.styles);
  lines.AddField([] { return std::string(text::Clip(DDREV.KVL02882.View())) + " " + std::to_string(DDREV.KVL02883); });
  lines.AddField([] { return Format(DDREV.KVL02884, Picture::Of("@d06b")); });
  lines.AddField([] { return std::to_string(DDREV.KVL02881); });
  lines.AddField([] { return std::to_string(DDREV.KVL02885); });
  const int batchField = Access::KVL02880->FieldNumber(KVL02880::F::KVL02881) - 1;
  // Limits the list to the current batch. The lambda reads EDREV when it is called, not when the
  // sort is set up, which is why handlers must restore EDREV before resetting the lines.
  lines.Sort(lines.AddSortOrder(KVL02880::PKMOVIMIENTO)).ranges = [batchField](ViewManager& v) {
    v.AddRange(batchField, [] { return SqlValue(std::int64_t{EDREV.KVL02871}); });
  };
  // For a view the list is given no update buttons and no report control.
  if (GLOBALREQUEST != Request::View) {
    lines.report = kReport;
    lines.InsertControl = kLineAdd;
    lines.ChangeControl = kLineChange;
    lines.DeleteControl = kLineDelete;
  }
  lines.UpdateProcedure = [] {
    // A new line takes its batch number here, before its form opens, because that form shows the
    // number read-only.
    if (GLOBALREQUEST == Request::Insert) DDREV.KVL02881 = EDREV.KVL02871;
    UpdateKVL02880();
  };
  form.lines = &lines;
  form.candidates = &candidates;
  form.QDOCUMENTOS = &QDOCUMENTOS;
  catalog::RunHighlighted(form);
}

namespace {
ui::ProcedureRegistration registerForm("UpdateKVL02870", UpdateKVL02870);
}  // namespace

}  // namespace kvl
