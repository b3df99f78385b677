// The collection follow-up window "Seguimiento de Cobranza" (BrowseKVL01850):
// the open parent movements in one collection status, optionally by a
// filter, and the follow-up entries of the selected one.
//
// The working rows are the window's own (a queue): two windows, on one
// station or two, never empty or refill each other's rows.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "receivables/followup/followup.h"
#include "receivables/kvlcar.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/browse/scan_rows.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/field_ref.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl {

namespace followup {

std::string_view Status(std::string_view lastKind, LONG secondDate) {
  const std::string_view kind = text::Clip(lastKind);
  if (kind.empty()) return "Por Entregar";
  if (kind == "Entrega de documento") return secondDate == 0 ? "Por Entregar" : "Por Confirmar";
  if (kind == "Labor de cobranza") return "Por Confirmar";
  if (kind == "Confirmación de pago") return "Por Cobrar";
  if (kind == "Cobranza Detenida") return secondDate == 0 ? "Detenido" : "Por Confirmar";
  return {};
}

namespace {

// A movement's key (type, clipped series, folio) and the status its last
// follow-up entry gives it.
struct LastStatus {
  ULONG type = 0;
  std::string series;
  ULONG folio = 0;
  std::string_view status;
  // False when a later entry of the same movement lies further on in the
  // entries' key order (its case variants of series lie between).
  bool last = true;
};

// Orders keys by type, series as stored (bytes) and folio.
int CompareKey(const LastStatus& e, ULONG type, std::string_view series, ULONG folio) {
  if (e.type != type) return e.type < type ? -1 : 1;
  if (const int c = std::string_view(e.series).compare(series); c != 0) return c;
  if (e.folio != folio) return e.folio < folio ? -1 : 1;
  return 0;
}

// The last statuses, one per movement, kept two ways: in the entries' key
// order (which is the movements' own key order, both keys comparing the
// same fields alike) and, for lookups, in byte order of the key. The two
// agree but for the case of series. A lookup goes on from the last one
// found, and searches the whole list only when the key went back.
class LastStatuses {
 public:
  // read: in the order of FKMOVIMIENTO, a movement's consecutive entries in
  // one, the status of the last of them.
  explicit LastStatuses(std::vector<LastStatus> read) : inOrder_(std::move(read)) {
    const auto less = [](const LastStatus& a, const LastStatus& b) {
      return CompareKey(a, b.type, b.series, b.folio) < 0;
    };
    if (std::is_sorted(inOrder_.begin(), inOrder_.end(), less)) return;
    // Entries of one movement may lie apart: a stable sort keeps them in
    // the order read, so the last of each movement is its status.
    std::vector<std::size_t> order(inOrder_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return less(inOrder_[a], inOrder_[b]); });
    sorted_.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      LastStatus& e = inOrder_[order[i]];
      if (i + 1 < order.size() && !less(e, inOrder_[order[i + 1]])) {
        e.last = false;
        continue;
      }
      sorted_.push_back(e);
    }
  }

  // The status of the movement; none when it has no entry.
  std::optional<std::string_view> Find(ULONG type, std::string_view series, ULONG folio) {
    const std::vector<LastStatus>& entries = Sorted();
    const auto below = [&](const LastStatus& e) { return CompareKey(e, type, series, folio) < 0; };
    const std::size_t n = entries.size();
    // The first entry not below the key: a few steps on from the last one
    // when the key moved forward, else searched.
    if (at_ > 0 && !below(entries[at_ - 1])) at_ = 0;
    std::size_t steps = 0;
    while (at_ < n && below(entries[at_]) && ++steps <= 8) ++at_;
    if (at_ < n && below(entries[at_]))
      at_ = static_cast<std::size_t>(std::partition_point(entries.begin() + static_cast<std::ptrdiff_t>(at_),
                                                          entries.end(), below) -
                                     entries.begin());
    if (at_ < n && CompareKey(entries[at_], type, series, folio) == 0) return entries[at_].status;
    return std::nullopt;
  }

  // Every movement's last status, in the entries' key order.
  const std::vector<LastStatus>& InKeyOrder() const { return inOrder_; }

 private:
  const std::vector<LastStatus>& Sorted() const { return sorted_.empty() ? inOrder_ : sorted_; }

  std::vector<LastStatus> inOrder_;
  std::vector<LastStatus> sorted_;  // empty when inOrder_ is in byte order already
  std::size_t at_ = 0;
};

// The status every movement's last entry gives it (Status() of its kind and
// second date), read in one pass in the order of FKMOVIMIENTO (the entries
// of one movement as stored).
LastStatuses LastEntries(FileManager& entries) {
  std::vector<LastStatus> read;
  using F = KVL01810::F;
  ScanRows(entries, KVL01810::FKMOVIMIENTO, {F::KVL01812, F::KVL01813, F::KVL01814, F::KVL01815, F::KVL01819},
           std::nullopt, [&] {
             const std::string_view series = text::Clip(SEG.KVL01813.View());
             const std::string_view status = Status(SEG.KVL01815.View(), SEG.KVL01819);
             if (!read.empty() && CompareKey(read.back(), SEG.KVL01812, series, SEG.KVL01814) == 0)
               read.back().status = status;
             else
               read.push_back({SEG.KVL01812, std::string(series), SEG.KVL01814, status});
           });
  return LastStatuses(std::move(read));
}

// Which field of a movement a fixed filter compares; none for a classifier.
std::optional<storage::FieldName> FixedField(std::string_view filter) {
  using F = KVL01800::F;
  if (filter == "Ciudad") return F::KVL01819;
  if (filter == "Estado") return F::KVL01820;
  if (filter == "Colaborador de Ventas") return F::KVL01817;
  if (filter == "Colaborador de Cobranza") return F::KVL01818;
  return std::nullopt;
}

}  // namespace

void Rebuild(Queue<KVL01850>& rows, const Selection& selection, LONG today) {
  rows.Free();
  OpenTables reads({Access::KVL01000, Access::KVL01100, Access::KVL01800, Access::KVL01810, Access::KVL01840,
                    Access::KVL00140});
  const std::string_view filter = text::Clip(selection.filter);
  const bool filtered = filter != "Ninguno" && !filter.empty();
  const std::optional<storage::FieldName> fixed = filtered ? FixedField(filter) : std::nullopt;
  // A classifier filter: its type, and where the values live.
  ULONG classifierType = 0;
  bool onMovements = false;
  if (filtered && !fixed) {
    if (Fetch(KVL01100::AKDESCRIPCION, filter)) classifierType = TCLA.KVL01101;
    FileManager& settings = *Access::KVL01000;
    if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign)
      onMovements = CCAR.KVL01021.Clip() == "Movimientos";
  }
  LastStatuses last = LastEntries(*Access::KVL01810);
  // The rows a classifier filter decides on, kept until the reads are over.
  const bool classified = filtered && !fixed && classifierType != 0;
  std::vector<KVL01850> kept;
  const std::string_view wanted = text::Clip(selection.status);
  // The movement in the buffer as a working row, when open.
  const auto take = [&](const KVL01800& p) {
    if (p.KVL01813 == 0) return;
    KVL01850 r{};
    r.KVL01851 = p.KVL01801;
    r.KVL01851A = p.KVL01801A;
    r.KVL01852 = p.KVL01802;
    r.KVL01853 = p.KVL01803;
    r.KVL01854 = p.KVL01804;
    r.KVL01855 = p.KVL01805;
    r.KVL01856 = p.KVL01806;
    r.KVL01857 = p.KVL01807;
    r.KVL01858 = p.KVL01808;
    r.KVL01859 = p.KVL01809;
    r.KVL01860 = p.KVL01810;
    r.KVL01861 = p.KVL01813;
    r.KVL01862 = today - p.KVL01806;
    r.KVL01863 = p.KVL01817;
    r.KVL01864 = p.KVL01818;
    r.KVL01865 = p.KVL01819;
    r.KVL01866 = p.KVL01820;
    if (classified)
      kept.push_back(r);
    else
      rows.Add(r);
  };
  using F = KVL01800::F;
  static constexpr storage::FieldId kRead[] = {F::KVL01801, F::KVL01801A, F::KVL01802, F::KVL01803, F::KVL01804,
                                               F::KVL01805, F::KVL01806, F::KVL01807, F::KVL01808, F::KVL01809,
                                               F::KVL01810, F::KVL01813, F::KVL01817, F::KVL01818, F::KVL01819,
                                               F::KVL01820, F::KVL01827};
  FileManager& movements = *Access::KVL01800;
  if (wanted == Status("", 0)) {
    // Movements without entries stand in this status too: all of them are
    // read, the uncollectable ones and the fixed filter held by the
    // statement.
    std::vector<ScanRange> ranges{{F::KVL01827, std::int64_t{0}, std::int64_t{0}}};
    if (fixed) ranges.push_back({*fixed, std::int64_t{selection.parameter}, std::int64_t{selection.parameter}});
    ScanRows(movements, KVL01800::PKMPASEFO, std::vector<storage::FieldName>(std::begin(kRead), std::end(kRead)),
             ranges, [&] {
               const KVL01800& p = MPCAR;
               if (last.Find(p.KVL01802, text::Clip(p.KVL01803.View()), p.KVL01804).value_or(Status("", 0)) ==
                   wanted)
                 take(p);
             });
  } else if (movements.UseFile() == Level::Benign) {
    // Only movements with entries stand in any other status: each one read
    // by its key, in the entries' key order, which is the movements' own; a
    // page of them under one read lock. A key names the movement whose
    // series differs only in case, whose status its own entries give.
    const std::vector<LastStatus>& statuses = last.InKeyOrder();
    const ReadFieldsOnly only(movements, kRead);
    const storage::FieldDesc* field = fixed ? &fixed->id()->desc() : nullptr;
    constexpr int kPage = 1000;
    std::size_t next = 0;
    ReadPages({&movements}, kPage, [&] {
      int looked = 0;
      for (; next < statuses.size() && looked < kPage; ++next) {
        const LastStatus& e = statuses[next];
        if (!e.last || e.status != wanted) continue;
        ++looked;
        if (!Fetch(KVL01800::PKMPASEFO, e.type, e.series, e.folio)) continue;
        const KVL01800& p = MPCAR;
        if (p.KVL01803.Clip() != e.series || p.KVL01827 != 0) continue;
        if (field && field->getInt(&p) != std::int64_t{selection.parameter}) continue;
        take(p);
      }
      return looked;
    });
  }
  // A classifier filter, read once the movements are.
  for (const KVL01850& r : kept) {
    const bool found =
        onMovements ? Fetch(KVL01840::PKCLASIFICADORMOVIMIENTO, r.KVL01852, r.KVL01853, r.KVL01854, classifierType)
                    : Fetch(KVL00140::PKCLASIFICADOR, r.KVL01851, r.KVL01851A, classifierType);
    const ULONG value = onMovements ? CMOV.KVL01845 : CCLA.KVL00143;
    if (found && static_cast<LONG>(value) == selection.parameter) rows.Add(r);
  }
}

std::vector<std::string> FilterChoices() {
  std::vector<std::string> choices{"Ninguno", "Ciudad", "Estado", "Colaborador de Ventas", "Colaborador de Cobranza"};
  OpenTables reads({Access::KVL01100});
  FileManager& types = *Access::KVL01100;
  types.ClearBuffer();
  if (types.Set(&KVL01100::PKID_TIPOCLASIFICADOR) == Level::Benign)
    while (types.TryNext() == Level::Benign) choices.emplace_back(TCLA.KVL01102.Clip());
  return choices;
}

void EntriesOf(Queue<EntryRow>& rows, ULONG type, std::string_view series, ULONG folio) {
  rows.Free();
  FileManager& entries = *Access::KVL01810;
  const RecordCopy kept = entries.SaveBuffer();
  entries.ClearBuffer();
  SEG.KVL01812 = type;
  SEG.KVL01813 = series;
  SEG.KVL01814 = folio;
  if (entries.SetAt(KVL01810::FKMOVIMIENTO) == Level::Benign)
    while (entries.TryNext() == Level::Benign && SEG.KVL01812 == type &&
           SEG.KVL01813.Clip() == text::Clip(series) && SEG.KVL01814 == folio) {
      EntryRow& r = *rows;
      r.kind = SEG.KVL01815;
      r.date = SEG.KVL01818;
      r.notes = std::string(SEG.KVL01816.Clip());
      r.position = entries.Position();
      const ULONG collaborator = SEG.KVL01817;
      const RecordCopy entry = entries.SaveBuffer();
      r.collaborator = collaborator && Fetch(KVL01600::PKID_COLABORADOR, collaborator) ? COL.KVL01602.View() : "";
      entries.RestoreBuffer(entry);
      rows.Add();
    }
  entries.RestoreBuffer(kept);
}

}  // namespace followup

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  kStatusPrompt = 1,
  kStatus,
  kFilterPrompt,
  kFilter,
  kParamPrompt,
  kParam,
  kParamText,
  kList,
  kAddressPrompt,
  kAddress1,
  kAddress2,
  kAddress3,
  kOperPrompt,
  kOper,
  kAmountPrompt,
  kAmount,
  kBalancePrompt,
  kBalance,
  kEntries,
  kNotes,
  kChange,
  kClose,
};

std::string DateText(LONG date) { return date ? Format(date, Picture::Of("@d06")) : std::string(); }
std::string Money(const Number& n) { return Format(n, Picture::Of("@n-15.2")); }

class FollowupWindow : public HandledWindow {
 public:
  Queue<KVL01850> rows;
  QueueSource<KVL01850> source{rows};
  Queue<followup::EntryRow> entries;
  QueueSource<followup::EntryRow> entrySource{entries};
  std::unique_ptr<BrowseClass> list, entryList;
  Str<20> status;
  Str<30> filter{"Ninguno"};
  LONG parameter = 0;
  Str<30> parameterText;
  Str<40> address1, address2, address3;
  Str<20> oper, amount, balance;
  std::string notes;
  bool numeric = true;
  std::size_t count = 0;

  void MakeLists(ui::Window& window) {
    Win = &window;
    source.AddField(FieldRef(KVL01850::F::KVL01852).Use(), [](const KVL01850& r) { return r.KVL01852; });
    list = std::make_unique<BrowseClass>(static_cast<RowSource&>(source), *this, kList);
    list->AddField([this] { return numeric ? std::to_string(rows->KVL01851) : std::string(rows->KVL01851A.Clip()); });
    list->AddField([this] { return ClientName(*rows); });
    list->AddField([this] { return Money(Number(rows->KVL01861)); });
    list->AddField([this] { return DateText(rows->KVL01856); });
    list->AddField([this] { return TypeName(rows->KVL01852); });
    list->AddField([this] {
      return std::string(rows->KVL01853.Clip()) + " " + std::to_string(rows->KVL01854);
    });
    list->AddField([this] { return DateText(rows->KVL01855); });
    list->AddField([this] { return Money(Number(rows->KVL01858)); });
    list->AddSortOrder(FieldRef(KVL01850::F::KVL01852).Use());
    list->LinesInPage = 10;
    entryList = std::make_unique<BrowseClass>(static_cast<RowSource&>(entrySource), *this, kEntries);
    entryList->AddField([this] { return std::string(entries->kind.Clip()); });
    entryList->AddField([this] { return DateText(entries->date); });
    entryList->AddField([this] { return std::string(entries->collaborator.Clip()); });
    entryList->LinesInPage = 5;
    entryList->Colours.text = ui::Rgb(0, 128, 0);
    entryList->Colours.oddRow = ui::Rgb(255, 255, 202);
    entryList->Colours.selectedText = ui::Rgb(0, 0, 0);
    entryList->Colours.selectedBackground = ui::None;
  }

  // The status, filter and parameter controls as the rows allow.
  void Controls() {
    if (count == 0) {
      filter = "Ninguno";
      for (ui::ControlId c : {kFilter, kParam, kParamText}) Win->Disable(c);
    } else {
      Win->Enable(kFilter);
      const bool on = filter.Clip() != "Ninguno";
      for (ui::ControlId c : {kParam, kParamText}) on ? Win->Enable(c) : Win->Disable(c);
    }
    Win->Display();
  }

  void Rebuild() {
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    followup::Rebuild(rows, {std::string(status.Clip()), std::string(filter.Clip()), parameter}, GLO.CARFECHA);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    list->ResetFromStart();
    ShowSelected();
  }

  void StatusChosen() {
    parameter = 0;
    parameterText = "";
    filter = "Ninguno";
    Rebuild();
    count = rows.Records();
    Controls();
  }

  void FilterChosen() {
    parameter = 0;
    parameterText = "";
    if (filter.Clip() == "Ninguno") {
      Controls();
      return;
    }
    Controls();
    ParameterStep();
  }

  // The filter's value through its catalog's services, then a rebuild.
  void ParameterStep() {
    const std::string f(filter.Clip());
    const char* label = f == "Ciudad"   ? "KVL01200"
                        : f == "Estado" ? "KVL01300"
                        : f == "Colaborador de Ventas" || f == "Colaborador de Cobranza" ? "KVL01600"
                                                                                          : nullptr;
    if (label) {
      parameter = static_cast<LONG>(ValidaClave(parameter, label, "", 0));
      parameterText = parameter ? BuscaDescripcion(parameter, label) : "";
    } else {
      parameter = static_cast<LONG>(ValidaClasificador(parameter, f));
      parameterText = parameter ? BuscaClasificador(parameter, f) : "";
    }
    Win->Display();
    Rebuild();
  }

  // The selected row's client and entries beneath the list.
  void ShowSelected() {
    const bool any = list->Selection() >= 1 && list->FetchRow(false);
    address1 = address2 = address3 = "";
    oper = amount = balance = "";
    if (any) {
      if (Fetch(KVL00100::PKCLAVE, rows->KVL01851, rows->KVL01851A)) {
        address1 = CTE.KVL00106.View();
        address2 = CTE.KVL00107.View();
        address3 = CTE.KVL00108.View();
      }
      oper = DateText(rows->KVL01855);
      amount = Money(Number(rows->KVL01858));
      balance = Fetch(KVL00120::PKID_CLIENTE, rows->KVL01851, rows->KVL01851A) ? Money(Number(VCTE.KVL00124)) : "";
      followup::EntriesOf(entries, rows->KVL01852, rows->KVL01853.View(), rows->KVL01854);
    } else {
      entries.Free();
    }
    entryList->ResetFromStart();
    ShowNotes();
  }

  void ShowNotes() {
    notes = entryList->Selection() >= 1 && entryList->FetchRow(false) ? entries->notes : std::string();
    Win->Display();
  }

  // The lists take their own events first: what they show beneath follows.
  int TakeEvent() override {
    const ui::EventKind kind = Event();
    const ui::ControlId field = Field();
    const int key = Win->Keycode();
    const int level = WindowManager::TakeEvent();
    if (kind == ui::EventKind::NewSelection && field == kList) ShowSelected();
    else if (kind == ui::EventKind::NewSelection && field == kEntries) ShowNotes();
    else if (kind == ui::EventKind::Accepted && field == kList && (key == ui::key::MouseLeft2 || key == ui::key::Enter))
      Change();
    return level;
  }

  // The follow-up form on the selected row; its entries read again.
  void Change() {
    if (list->Selection() < 1 || !list->FetchRow(false)) return;
    SCOB = *rows;
    CallWithRequest(Request::Change, UpdateKVL01850);
    ShowSelected();
  }

 private:
  static std::string ClientName(const KVL01850& r) {
    return Fetch(KVL00100::PKCLAVE, r.KVL01851, r.KVL01851A) ? std::string(CTE.KVL00102.Clip()) : std::string();
  }
  static std::string TypeName(ULONG type) {
    return Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type) ? std::string(TMCAR.KVL01702.Clip()) : std::string();
  }
};

}  // namespace

void BrowseKVL01850() {
  OpenTables reads({Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL01600, Access::KVL01700,
                    Access::KVL01800, Access::KVL01810, Access::KVL01850});
  FollowupWindow wm;
  wm.ProcedureName = "BrowseKVL01850";
  wm.Errors = KvlCarLoad().GlobalErrors();
  wm.CancelControl = kClose;
  wm.numeric = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  std::vector<std::string> statuses(std::begin(followup::kStatuses), std::end(followup::kStatuses));
  const ui::Align R = ui::Align::Right;
  ui::WindowModel m;
  m.title = "Seguimiento de Cobranza";
  m.controls = {
      d::Prompt(kStatusPrompt, "Estatus de los Documentos:"),
      wm.Accepted(d::DropList(kStatus, "LOC:ESTATUS", statuses),
                  [&wm] {
                    wm.Win->Update(kStatus);
                    wm.StatusChosen();
                  }),
      d::Prompt(kFilterPrompt, "Filtro:"),
      wm.Accepted(d::DropList(kFilter, "LOC:FILTRO", followup::FilterChoices()),
                  [&wm] {
                    wm.Win->Update(kFilter);
                    wm.FilterChosen();
                  }),
      d::Prompt(kParamPrompt, "Parámetro:"),
      wm.Accepted(d::Entry(kParam, "LOC:PARAMETRO", "@n_9"),
                  [&wm] {
                    wm.Win->Update(kParam);
                    wm.ParameterStep();
                  }),
      d::Entry(kParamText, "LOC:TXTPARAMETRO", "@s30"),
      d::Sized(
          d::List(kList,
                  {wm.numeric ? d::Col("Cliente", 32, "", R) : d::Col("Cliente", 32), d::Col("Razón Social", 160),
                   d::Col("Saldo", 60, "", R), d::Col("F.Vencimiento", 50, "", R), d::Col("Tipo de Movimiento", 100),
                   d::Col("Referencia", 60), d::Col("F.Operación", 50, "", R), d::Col("Importe", 60, "", R)},
                  "?Documentos"),
          420, 80),
      d::Prompt(kAddressPrompt, "Dirección:"),
      d::Entry(kAddress1, "LOC:DIRECCION1", "@s40"),
      d::Entry(kAddress2, "LOC:DIRECCION2", "@s40"),
      d::Entry(kAddress3, "LOC:DIRECCION3", "@s40"),
      d::Prompt(kOperPrompt, "Fecha Operación:"),
      d::Entry(kOper, "LOC:FOPERACION", "@s20"),
      d::Prompt(kAmountPrompt, "Importe del Movto:"),
      d::Entry(kAmount, "LOC:IMPORTE", "@s20"),
      d::Prompt(kBalancePrompt, "Saldo del Cliente:"),
      d::Entry(kBalance, "LOC:SALDOCLIENTE", "@s20"),
      d::Sized(
          d::List(kEntries,
                  {d::Col("Tipo de Seguimiento", 100), d::Col("F.Operación", 50, "", R), d::Col("Colaborador", 160)},
                  "?Seguimientos"),
          420, 45),
      d::Sized(d::Text(kNotes, "LOC:OBSERVACIONES"), 420, 30),
      wm.Accepted(d::Button(kChange, "&Modifica"), [&wm] { wm.Change(); }),
      d::Button(kClose, "&Cierra", false, ui::StdAction::Close)};
  for (ui::ControlId c : {kParamText, kAddress1, kAddress2, kAddress3, kOper, kAmount, kBalance, kNotes})
    ui::FindControl(m.controls, c)->readOnly = true;
  ui::Window window(m);
  window.Use(kStatus, ui::Bind(wm.status));
  window.Use(kFilter, ui::Bind(wm.filter));
  window.Use(kParam, ui::Bind(wm.parameter));
  window.Use(kParamText, ui::Bind(wm.parameterText));
  window.Use(kAddress1, ui::Bind(wm.address1));
  window.Use(kAddress2, ui::Bind(wm.address2));
  window.Use(kAddress3, ui::Bind(wm.address3));
  window.Use(kOper, ui::Bind(wm.oper));
  window.Use(kAmount, ui::Bind(wm.amount));
  window.Use(kBalance, ui::Bind(wm.balance));
  window.Use(kNotes, ui::Bind(wm.notes));
  wm.MakeLists(window);
  window.Disable(kParam);
  window.Disable(kParamText);
  window.Disable(kFilter);
  // No status until one is chosen.
  window.Set(kStatus, ui::Prop::Selected, std::int64_t{0});
  wm.list->ResetFromStart();
  wm.ShowSelected();
  wm.Run();
}

namespace {
ui::ProcedureRegistration registerFollowup("BrowseKVL01850", BrowseKVL01850);
}  // namespace

}  // namespace kvl
