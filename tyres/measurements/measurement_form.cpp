// The measurement form "Agrega / Modifica Medición": one reading of one
// tyre, with where the tyre was (its open mounting, else the warehouse).
//
// A tyre written off before the date is refused as it is entered and again
// on OK. The reading becomes the tyre's last measurement (date and depth)
// when it is strictly later, in the same save: a tyre that cannot be
// written leaves no measurement either.
#include <string>

#include "common/catalog/custom_form.h"
#include "common/fleet/equipment_kind.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/measurements/measurements.h"
#include "tyres/mountings/mountings.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace measurements;

constexpr const char* kProcedure = "UpdateKVL04600";

enum : ui::ControlId {
  kOk = 10, kCancel,
  kId = 100, kDate, kDateButton, kCollaborator, kCollaboratorButton, kCollaboratorName, kTyre, kTyreButton, kTyreText,
  kState, kEquipment, kEquipmentText, kKilometres, kDepth, kPressure, kNotes,
  kUnnamed = 600,
};

struct MeasurementValues {
  Str<20> equipmentText;
  bool tyreNotUpdated = false;
  bool writtenOff = false;  // the save's own check refused the tyre
};

void Notice(const std::string& text) {
  ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation, ui::button::Ok);
}

// The tyre in the measurement was written off before its date. Reads the
// tyre alias.
bool AfterWriteOff() {
  if (MLLAN.KVL04604 == 0) return false;
  return mountings::WrittenOffBefore(MLLAN.KVL04604, MLLAN.KVL04602);
}

DocumentTables MeasurementTables(MeasurementValues& values) {
  DocumentTables t(Relate::KVL04600);
  t.further = {Access::KVL04100, Access::KVL04110};
  // The tyre held: its write-off checked again and its last measurement
  // moved forward with this save.
  t.within = [&values](SaveFailure& failure) {
    if (MLLAN.KVL04604 == 0) return true;
    const RecordCopy kept = Access::KVL04100->SaveBuffer();
    bool ok = true;
    if (FetchForUpdate(KVL04100::PKID_LLANTA, {MLLAN.KVL04604})) {
      if (LLAN.KVL04122 != 0 && MLLAN.KVL04602 > LLAN.KVL04122) {
        values.writtenOff = true;
        failure.reported = true;
        ok = false;
      } else if (MLLAN.KVL04602 > LLAN.KVL04119) {
        LLAN.KVL04119 = MLLAN.KVL04602;
        LLAN.KVL04120 = MLLAN.KVL04606;
        if (!SaveWrite(*Access::KVL04100, true, failure)) {
          values.tyreNotUpdated = true;
          ok = false;
        }
      }
    }
    Access::KVL04100->RestoreBuffer(kept);
    return ok;
  };
  return t;
}

class MeasurementForm : public DocumentForm {
 public:
  MeasurementForm(const DocumentTables& tables, FormFields& fields, MeasurementValues& values)
      : DocumentForm(tables), fields_(fields), values_(values) {}

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    if (Request == Request::Insert) {
      MLLAN.KVL04602 = static_cast<ULONG>(GLO.KVLFECHA);
      MLLAN.KVL04607 = kInWarehouse;
    }
    // Equipment and odometer start closed; the state opens what it needs.
    if (Request != Request::View) {
      Open(kEquipment, false);
      Open(kKilometres, false);
    }
    ApplyState();
    if (Request == Request::View)
      for (ui::ControlId c : {kDateButton, kCollaboratorButton, kTyreButton}) Win->Set(c, ui::Prop::Disable, true);
    Refresh();
    return Level::Benign;
  }

  // Every accepted control ends in Refresh but the calendar's, which ends
  // the event once its date is taken; a refused tyre keeps the focus.
  int TakeAccepted() override {
    after_ = After::Refresh;
    int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (after_ == After::Refused) level = Level::Notify;
    Refresh();
    return level;
  }

  // The steps the controls declare (MeasurementWindow).
  void DatePressed() {
    AskFormDate(*this, MLLAN.KVL04602);
    after_ = After::Nothing;
  }
  void TyreTyped() {
    if (!TyreTaken()) after_ = After::Refused;
  }

  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    Update();
    if (AfterWriteOff()) {
      RefuseTyre();
      return Level::Notify;
    }
    return DocumentForm::TakeCompleted();
  }

  int SaveRecord() override {
    values_.tyreNotUpdated = values_.writtenOff = false;
    const int level = DocumentForm::SaveRecord();
    if (level == Level::Benign) return level;
    if (values_.tyreNotUpdated) Notice(kTyreNotUpdated);
    if (values_.writtenOff) RefuseTyre();
    return level;
  }

  // The tyre picked with its button: checked as a typed one.
  void TyrePicked() {
    TyreTaken();
    Refresh();
  }

 private:
  bool TyreTaken() {
    if (AfterWriteOff()) {
      RefuseTyre();
      return false;
    }
    Locate();
    return true;
  }

  void RefuseTyre() {
    Notice(kAfterWriteOff);
    MLLAN.KVL04604 = 0;
    Access::KVL04100->ClearBuffer();
    Locate();
    Refresh();
    Win->Select(kTyre);
  }

  // Where the tyre is: its open mounting (the last one standing), else the
  // warehouse. A tyre without one takes the warehouse and no equipment.
  void Locate() {
    MLLAN.KVL04607 = kInWarehouse;
    MLLAN.KVL04608 = 0;
    if (MLLAN.KVL04604 != 0) {
      FileManager& rows = *Access::KVL04910;
      const RecordCopy kept = rows.SaveBuffer();
      rows.ClearBuffer();
      AMON.KVL04903 = MLLAN.KVL04604;
      if (rows.SetAt(KVL04900::FKID_LLANTA) == Level::Benign)
        while (rows.TryNext() == Level::Benign && AMON.KVL04903 == MLLAN.KVL04604) {
          if (AMON.KVL04910 != 0) continue;
          MLLAN.KVL04607 = fleet::StoredKind(AMON.KVL04901.View());
          MLLAN.KVL04608 = AMON.KVL04902;
        }
      rows.RestoreBuffer(kept);
    }
    if (fleet::KindOfEquipment(MLLAN.KVL04607.View()) == fleet::EquipmentKind::None) Open(kEquipment, false);
    ApplyState();
  }

  // A unit's tyre needs the equipment and the odometer; a trailer's the
  // equipment, the odometer kept as it stands; any other state changes
  // neither.
  void ApplyState() {
    const fleet::EquipmentKind kind = fleet::KindOfEquipment(MLLAN.KVL04607.View());
    const bool mounted = kind != fleet::EquipmentKind::None;
    values_.equipmentText = mounted ? mountings::EconomicNumber(MLLAN.KVL04607.View(), MLLAN.KVL04608) : "";
    if (Request == Request::View) return;
    if (mounted) Open(kEquipment, true);
    if (kind == fleet::EquipmentKind::Unit) Open(kKilometres, true);
  }

  // A field enabled and required, or disabled and not required.
  void Open(ui::ControlId field, bool open) {
    Win->Set(field, ui::Prop::Disable, !open);
    Win->Set(field, ui::Prop::Required, open);
  }

  void Refresh() {
    for (FieldLookUp* l : LookUps()) l->Fetch();
    Win->Display();
  }

  FormFields& fields_;
  MeasurementValues& values_;
  enum class After { Refresh, Refused, Nothing } after_ = After::Refresh;
};

ui::WindowModel MeasurementWindow(FormFields& f, MeasurementValues& values) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  const auto label = [&f](const char* text) { return d::String(f.NextId(), text); };
  ui::WindowModel m;
  m.title = kProcedure;
  m.controls = Controls({
      prompt("Identificador:"), f.Entry(kId, MLLAN.KVL04601, "@n_9").Tip("Identificador de Medición").ReadOnly().NoCheck(),
      prompt("Fecha de la Medición:"), f.Entry(kDate, MLLAN.KVL04602, "@d06b").Tip("Fecha de la Medición"),
      f.Accepted(d::Finder(kDateButton, "?Calendario", "Calendario"), Calls(&MeasurementForm::DatePressed)),
      prompt("Colaborador:"),
      f.Entry(kCollaborator, MLLAN.KVL04603, "@n_6")
          .Tip("Identificador del Colaborador")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName),
      prompt("Llanta:"),
      f.Entry(kTyre, MLLAN.KVL04604, "@n_9")
          .Tip("Identificador de la Llanta")
          .LookUp(Access::KVL04100, KVL04100::PKID_LLANTA, "BrowseKVL04100", LLAN.KVL04103)
          .Button("Busca Llanta", "?BuscaLlanta", kTyreButton)
          .Shown("@s10", "", kTyreText)
          .Accepted(Calls(&MeasurementForm::TyreTyped)),
      prompt("Estado:"), f.String(kState, fleet::KindShownAsNoun(FieldVar(MLLAN.KVL04607)), "@s20"),
      prompt("Equipo:"), f.Entry(kEquipment, MLLAN.KVL04608, "@n_6").Tip("Identificador del Equipo").ReadOnly(),
      f.String(kEquipmentText, values.equipmentText, "@s20").Use("LOC:TXTUNIDAD"),
      prompt("Kilometraje:"), f.Entry(kKilometres, MLLAN.KVL04609, "@n11").Tip("Kilometraje Actual"),
      prompt("Profundidad:"), f.Entry(kDepth, MLLAN.KVL04606, "@n_3").Tip("Profundidad en mm"), label("mm."),
      prompt("Presión:"), f.Entry(kPressure, MLLAN.KVL04605, "@n_3").Tip("Presión en lbs."), label("lbs."),
      prompt("Observaciones:"), f.Text(kNotes, MLLAN.KVL04610).Tip("Observaciones"),
      d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"),
      d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")});
  return m;
}

}  // namespace

void UpdateKVL04600() {
  MeasurementValues values;
  const DocumentTables tables = MeasurementTables(values);
  FormFields fields(kUnnamed);
  ui::Window window(MeasurementWindow(fields, values));
  std::vector<FileManager*> reads;
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL04110, &*Access::KVL04910, &*Access::KVL03210, &*Access::KVL03310};
  OpenTables open(reads);
  MeasurementForm form(tables, fields, values);
  catalog::StartForm(form, fields, window, {kProcedure, "Medición", kOk, kCancel});
  if (FieldLookUp* tyre = fields.LookUpOf(kTyre)) tyre->pressed = [&form] { form.TyrePicked(); };
  catalog::RunHighlighted(form);
}

namespace {
ui::ProcedureRegistration registerMeasurementForm(kProcedure, UpdateKVL04600);
}  // namespace

}  // namespace kvl
