// The classifier values of a parent movement (UpdateKVL01840): a classifier
// type and one of its values, chosen by description, for the movement its
// opener handed over.
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "receivables/movements/movements.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/file_drop.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/receivables.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Stays until the next hand-over, so HandedParentMovement can still be asked after the classifier
// form has closed.
thread_local ParentMovement handedMovement;
// Points into the opener's own vector and owns nothing; the vector has to live and stay in place
// until the form closes.
thread_local const std::vector<KVL01840>* handedRows = nullptr;

enum : ui::ControlId {
  kOk = 1,
  kCancel,
  kTypePrompt = 10,
  kType,
  kTypeName,
  kSeriesPrompt,
  kSeries,
  kFolio,
  kClassPrompt,
  kClass,
  kValuePrompt,
  kValue,
  kUnnamed = 40,
};

// The classifier types by description: description, number.
std::vector<FileDropClass::Row> ClassifierTypes() {
  std::vector<FileDropClass::Row> rows;
  FileManager& types = *Access::KVL01100;
  // The lists are filled while the form is working, so the record that was in the buffer is put
  // back after the scan.
  const RecordCopy kept = types.SaveBuffer();
  types.ClearBuffer();
  if (types.Set(&KVL01100::AKDESCRIPCION) == Level::Benign)
    while (types.TryNext() == Level::Benign)
      rows.push_back({std::string(text::Clip(TCLA.KVL01102.View())), std::to_string(TCLA.KVL01101)});
  types.RestoreBuffer(kept);
  return rows;
}

// The values of one classifier type in key order: description, number.
std::vector<FileDropClass::Row> ClassifierValues(ULONG type) {
  std::vector<FileDropClass::Row> rows;
  // Type 0 stands for nothing chosen yet and gives an empty list without reading the table.
  if (type == 0) return rows;
  FileManager& values = *Access::KVL01110;
  const RecordCopy kept = values.SaveBuffer();
  values.ClearBuffer();
  // With the rest of the buffer cleared, the type alone positions the scan before its first value.
  // The loop stops at the first record of another type.
  MCLA.KVL01111 = type;
  if (values.SetAt(KVL01110::PKMCLASIFICADOR) == Level::Benign)
    while (values.TryNext() == Level::Benign && MCLA.KVL01111 == type)
      rows.push_back({std::string(text::Clip(MCLA.KVL01113.View())), std::to_string(MCLA.KVL01112)});
  values.RestoreBuffer(kept);
  return rows;
}

// The entry of rows whose second column is number (0 when none).
std::int64_t EntryOf(const std::vector<FileDropClass::Row>& rows, ULONG number) {
  // Entries count from 1. For rows numbered 4, 7 and 9, the number 7 gives 2 and the number 5
  // gives 0, which selects nothing.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].size() > 1 && rows[i][1] == std::to_string(number)) return static_cast<std::int64_t>(i + 1);
  return 0;
}

class ClassifierForm : public FormManager {
 public:
  // opened_ copies CMOV here, before Init and the lists write to it, so the opener's row must
  // already be in the buffer when the form is built.
  ClassifierForm(const ParentMovement& movement, const std::vector<KVL01840>* rows)
      : FormManager(*Relate::KVL01840), opened_(CMOV), movement_(movement), rows_(rows) {
    InMemory = rows != nullptr;
  }

  int Init() override {
    const int level = FormManager::Init();
    // A deletion needs neither the lists nor the movement's key and goes on with the base form
    // alone.
    if (level != Level::Benign || Request == Request::Delete) return level;
    // The row stays with the movement being worked on, also when changed.
    if (Request != Request::View) {
      CMOV.KVL01841 = movement_.type;
      CMOV.KVL01842 = movement_.series;
      CMOV.KVL01843 = movement_.folio;
    }
    types_.Init(*Win, kClass, [] { return ClassifierTypes(); });
    // Column 2 of a row is the number, column 1 the description shown. The numbers were written
    // with to_string, so stoul can read them back.
    types_.AddUpdateField(2, [this](const std::string& number) {
      const ULONG type = static_cast<ULONG>(std::stoul(number));
      // Choosing the same type again keeps the value. Another type clears it, since a value
      // belongs to its type, and the new type must be in CMOV before ResetQueue because the list
      // of values is read from there.
      if (type == CMOV.KVL01844) return;
      CMOV.KVL01844 = type;
      CMOV.KVL01845 = 0;
      values_.ResetQueue();
    });
    values_.Init(*Win, kValue, [] { return ClassifierValues(CMOV.KVL01844); });
    values_.AddUpdateField(2, [](const std::string& number) { CMOV.KVL01845 = static_cast<ULONG>(std::stoul(number)); });
    AddItem(types_);
    AddItem(values_);
    // Both lists are filled before an entry is selected. The positions are looked up in rows built
    // by the same functions, so they agree with what the lists hold.
    types_.ResetQueue();
    values_.ResetQueue();
    Win->Set(kClass, ui::Prop::Selected, EntryOf(ClassifierTypes(), CMOV.KVL01844));
    Win->Set(kValue, ui::Prop::Selected, EntryOf(ClassifierValues(CMOV.KVL01844), CMOV.KVL01845));
    if (Request == Request::View) {
      Win->Disable(kClass);
      Win->Disable(kValue);
    }
    Reset(true);
    return Level::Benign;
  }

  void Reset(bool force) override {
    // The movement type's name beside it.
    if (!Fetch(KVL01700::PKID_TIPOMOVIMIENTO, CMOV.KVL01841)) Access::KVL01700->ClearBuffer();
    // The name is fetched before the base form's Reset, and a type that is not found leaves it
    // blank.
    FormManager::Reset(force);
  }

  int TakeCompleted() override {
    if (Request == Request::Insert || Request == Request::Change) {
      // The checks read CMOV, so the window's contents are taken over first. Type comes before
      // value, and each refusal puts the user on the field concerned and keeps the form open.
      Update();
      if (CMOV.KVL01844 == 0) {
        Win->Select(kClass);
        return Level::Notify;
      }
      if (CMOV.KVL01845 == 0) {
        Win->Select(kValue);
        return Level::Notify;
      }
      if (Repeated()) {
        // Refused as the table refuses a repeated key.
        File().ReportStorageError(FileManager::Op::Add,
                                  storage::Error{storage::ErrorCode::DuplicateKey,
                                                 std::string(storage::errorText(storage::ErrorCode::DuplicateKey)),
                                                 &KVL01840::PKCLASIFICADORMOVIMIENTO});
        Win->Select(kClass);
        return Level::Notify;
      }
    }
    return FormManager::TakeCompleted();
  }

 private:
  // Kept by the opener: another of its rows with this row's key (the row
  // changed is the one with the key it had when the form opened).
  bool Repeated() const {
    // Without the opener's rows the form writes the table, and its unique key is left to refuse a
    // repetition.
    if (!rows_) return false;
    int same = 0;
    // Comparing the classifier type is enough, because the rows handed over belong to one
    // movement.
    for (const KVL01840& r : *rows_)
      if (r.KVL01844 == CMOV.KVL01844) ++same;
    // When a row of type 4 is changed and stays on 4, it finds itself once and that is allowed; a
    // second 4 is refused. Moved to 7, or newly inserted, a single match is already one too many.
    const bool ownKept = Request == Request::Change && opened_.KVL01844 == CMOV.KVL01844;
    return same > (ownKept ? 1 : 0);
  }

  const KVL01840 opened_;  // the row as the opener positioned it
  ParentMovement movement_;
  const std::vector<KVL01840>* rows_;
  FileDropClass types_, values_;
};

}  // namespace

// Both values are replaced together, so leaving rows out also withdraws those of an earlier
// hand-over.
void HandParentMovement(const ParentMovement& movement, const std::vector<KVL01840>* rows) {
  handedMovement = movement;
  handedRows = rows;
}
const ParentMovement& HandedParentMovement() { return handedMovement; }

void UpdateKVL01840() {
  // Copied before the window opens, so that another hand-over on this thread while the form runs
  // does not change its movement.
  const ParentMovement movement = handedMovement;
  const std::vector<KVL01840>* rows = handedRows;
  // The rows count for this one opening. Forgetting them now keeps a later opening from reaching a
  // vector that may no longer exist.
  handedRows = nullptr;
  OpenTables reads({Access::KVL01700, Access::KVL01100, Access::KVL01110});
  FormFields f(kUnnamed);
  ui::WindowModel m;
  for (ui::Control c : Controls({d::Prompt(kTypePrompt, "Tipo de Movimiento:"),
                                 f.Entry(kType, CMOV.KVL01841, "@n_4").ReadOnly(),
                                 f.String(kTypeName, TMCAR.KVL01702, "@s30"),
                                 d::Prompt(kSeriesPrompt, "Referencia:"),
                                 f.Entry(kSeries, CMOV.KVL01842, "@s4").ReadOnly(),
                                 f.Entry(kFolio, CMOV.KVL01843, "@n_9").ReadOnly(),
                                 d::Prompt(kClassPrompt, "Tipo de Clasificador"),
                                 d::Tip(d::DropList(kClass, FieldRef(KVL01840::F::KVL01844).Use(), {}),
                                        "Tipo de Clasificador"),
                                 d::Prompt(kValuePrompt, "Clasificador:"),
                                 d::Tip(d::DropList(kValue, FieldRef(KVL01840::F::KVL01845).Use(), {}),
                                        "Clasificador"),
                                 d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")}))
    m.controls.push_back(std::move(c));
  ui::Window window(m);
  // CMOV must still hold the opener's row at this point, since the constructor remembers it for
  // the test of repeated rows.
  ClassifierForm form(movement, rows);
  catalog::StartForm(form, f, window, {"UpdateKVL01840", "Registro", kOk, kCancel});
  // The movement's own fields are read-only, so typing starts at the classifier type.
  form.FirstField = kClass;
  form.Run();
}

namespace {
ui::ProcedureRegistration registerClassifiers("UpdateKVL01840", UpdateKVL01840);
}  // namespace

}  // namespace kvl
