// The loan form: a new loan is dated the traffic capture date and captured
// by the logged-in user; the driver and the chargeConcept must exist, the two
// collaborators may be cleared. Once an insert or a change is saved the
// promissory note is offered. A loan with instalments is not deleted.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "common/catalog/catalog.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trip_movements.h"
#include "traffic/kvlliq.h"
#include "traffic/settlements/loans.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kCalendar = kMemberControls };
// The loan date among the form's fields (0-based).
constexpr std::size_t kLoanDate = 4;

}  // namespace

void loans::DeclareForm(Member& c) {
  using F = KVL03610::F;
  const FieldRef collaborator{Access::KVL01600, KVL01600::F::KVL01602};
  const auto collaboratorLookup = [&] {
    Lookup l{Access::KVL01600,  KVL01600::F::KVL01601, &KVL01600::PKID_COLABORADOR, "BrowseKVL01500",
             "Busca Colaborador", collaborator,          "s30"};
    // A cancelled pick leaves no collaborator.
    l.cancelled = WhenCancelled::Clear;
    return l;
  };
  const auto required = [](FormField f) {
    f.required = true;
    return f;
  };
  Lookup driver{Access::KVL03600, KVL03600::F::KVL03601, &KVL03600::PKID_OPERADOR, "BrowseKVL03600",
                "Busca Operador", {Access::KVL03600, KVL03600::F::KVL03402}, "s60"};
  driver.required = true;
  Lookup chargeConcept{Access::KVL03800, KVL03800::F::KVL03801, &KVL03800::PKID_CONCEPTO, "BrowseKVL03800",
                       "Busca Concepto", {Access::KVL03800, KVL03800::F::KVL03802}, "s30"};
  chargeConcept.required = true;
  FormField captured{"Fecha de Captura", F::KVL03612, "d06b", "Fecha de Captura"};
  captured.readOnly = true;
  captured.required = true;
  c.form = {required({"Préstamo:", F::KVL03611, "n_6", "Identificador del Préstamo"}),
            captured,
            {"Capturó:", F::KVL03613, "n_3", "Colaborador que Capturó", false, true, collaboratorLookup()},
            {"Autorizó:", F::KVL03614, "n_3", "Colaborador que Autorizó", false, true, collaboratorLookup()},
            required({"Fecha del Préstamo:", F::KVL03615, "d06b", "Fecha del Préstamo"}),
            {"Operador:", F::KVL03616, "n_6", "Identificador del Operador", false, true, driver},
            {"Importe del Préstamo:", F::KVL03617, "n-14.2", "Importe del Préstamo"},
            {"Concepto de Liquidación:", F::KVL03618, "n_3", "Concepto de Liquidación", false, true, chargeConcept},
            {"Importe de Descuento:", F::KVL03619, "n-14.2", "Importe de Descuento"},
            {"Total de Descuentos:", F::KVL03620, "n-14.2", "Total de Descuentos"},
            {"Referencia:", F::KVL03621, "s30", "Referencia"},
            {"Descripción:", F::KVL03622, "s30", "Descripción"}};
  // The calendar stands beside the loan date.
  c.formPart.declare = [](ui::WindowModel& model) {
    const auto date = std::find_if(model.controls.begin(), model.controls.end(),
                                   [](const ui::Control& k) { return k.id == FormEntry(kLoanDate); });
    model.controls.insert(date == model.controls.end() ? date : date + 1,
                          d::Finder(kCalendar, "?Calendario", "Calendario"));
  };
  c.formPart.disabledInView = {kCalendar};
  c.formPart.accepted = [](FormManager& form) {
    if (form.Field() != kCalendar) return false;
    AskFormDate(form, POPE.KVL03615);
    return true;
  };
}

namespace {

// Deletes the loan in the buffer after the confirmation, unless it has
// instalments: checked before asking and again inside the delete's
// transaction, so an instalment written meanwhile still refuses it.
void DeleteLoan() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = Response::Cancelled;
  FileManager &loans = *Access::KVL03610, &moves = *Access::KVL03930;
  OpenTables open({&loans, &moves});
  const ULONG id = POPE.KVL03611;
  const auto refused = [] {
    ui::MESSAGE(loans::kHasInstalments, loans::kNotice, ui::MessageIcon::Exclamation, ui::button::Ok);
  };
  if (loans::HasInstalments(id, POPE.KVL03618, POPE.KVL03616)) {
    refused();
    return;
  }
  if (loans.Errors().Throw(Msg::ConfirmDelete) != Level::Benign) return;
  Transaction t({&loans, &moves});
  if (!t.Begun()) return;
  // Deleted by another station meanwhile: nothing left to do.
  if (!FetchForUpdate(KVL03610::PKID_PRESTAMO, id)) {
    t.Rollback();
    GLOBALRESPONSE = Response::Completed;
    return;
  }
  if (loans::HasInstalments(id, POPE.KVL03618, POPE.KVL03616)) {
    t.Rollback();
    refused();
    return;
  }
  if (loans.TryDelete() != Level::Benign) {
    const storage::Error failure = loans.File().error();
    t.Rollback();
    loans.ReportStorageError(FileManager::Op::Delete, failure);
    return;
  }
  if (t.Commit() == Level::Benign) GLOBALRESPONSE = Response::Completed;
}

// The note of the loan just saved, asked for and printed.
void OfferNote() {
  if (ui::MESSAGE(loans::kNoteQuestion, loans::kNoteCaption, ui::MessageIcon::Exclamation,
                  ui::button::Yes | ui::button::No, ui::button::Yes) != ui::button::Yes)
    return;
  loans::NoteData note;
  loans::BuildNote(note);
  loans::NoteInUse use(note);
  ReportePagare();
}

}  // namespace

void UpdateKVL03610() {
  const BYTE request = GLOBALREQUEST;
  if (request == Request::Delete) {
    DeleteLoan();
    return;
  }
  if (request == Request::Insert) {
    POPE.KVL03612 = static_cast<ULONG>(GLO.KVLFECHA);
    POPE.KVL03615 = static_cast<ULONG>(GLO.KVLFECHA);
    POPE.KVL03613 = GLO.USUACLAENTRO;
    POPE.KVL03614 = 0;
  }
  {
    OpenTables tables({Access::KVL01600, Access::KVL03600, Access::KVL03800});
    UpdateCatalog(Prestamos());
  }
  if (GLOBALRESPONSE != Response::Completed || (request != Request::Insert && request != Request::Change)) return;
  OfferNote();
  // The list reads the form's answer, not the report's.
  GLOBALRESPONSE = Response::Completed;
}

}  // namespace kvl
