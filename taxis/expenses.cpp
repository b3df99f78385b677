/*
 * Derives the three amounts of a note from the one typed last, and looks up the VAT rate, the
 * concept's VAT mark and the cut that bear on them. The lookups go through shared record buffers:
 * CutOf puts its buffer back, while GeneralVat and ConceptCarriesVat leave theirs as last read.
 * Recompute touches no table, so its caller passes in the rate and the mark.
 */
#include "taxis/expenses.h"

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/picture.h"
#include "tables/catalogs.h"
#include "tables/sales.h"
#include "tables/tools_and_taxi_expenses.h"

namespace kvl::taxis {

Number GeneralVat() {
  FileManager& settings = *Access::KVL02000;
  OpenTables open({&settings, &*Access::KVL00600});
  settings.ClearBuffer();
  if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign || CVTA.KVL02018 == 0) return Number(0);
  return Fetch(KVL00600::PKID_IVA, CVTA.KVL02018) ? Number(static_cast<std::int64_t>(IVA.KVL00603)) : Number(0);
}

NoteAmounts Recompute(NoteAmounts a, Typed typed, bool carriesVat, const Number& rate) {
  const bool taxed = carriesVat && rate != Number(0);
  switch (typed) {
    case Typed::Subtotal:
      a.subtotal = Round(a.subtotal, 2);
      a.vat = taxed ? Round(a.subtotal * rate / Number(100), 2) : Number(0);
      a.total = a.subtotal + a.vat;
      break;
    case Typed::Vat:
      a.vat = Round(a.vat, 2);
      a.total = a.subtotal + a.vat;
      break;
    case Typed::Total:
      a.total = Round(a.total, 2);
      // At a rate of 16, a total of 116 holds 116 - 11600 / 116 = 16 of VAT. The subtotal is then
      // the difference, so rounding never makes the parts miss the total. Untaxed, the VAT already
      // in the note is kept.
      if (taxed) a.vat = Round(a.total - a.total * Number(100) / (Number(100) + rate), 2);
      a.subtotal = a.total - a.vat;
      break;
  }
  return a;
}

bool ConceptCarriesVat(ULONG conceptId) {
  if (conceptId == 0) {
    Access::KVL20720->ClearBuffer();
    return false;
  }
  OpenTables open({&*Access::KVL20720});
  return Fetch(KVL20720::PKID_TGASTO, conceptId) && CGTO.KVL20726 != 0;
}

std::optional<ULONG> CutOf(ULONG expense) {
  const KVL20830 shown = OGTO;
  std::optional<ULONG> cut;
  if (Fetch(KVL20830::PKMOVIMIENTO, expense) && OGTO.KVL20841 != 0) cut = OGTO.KVL20841;
  OGTO = shown;
  return cut;
}

std::string CutLockText(ULONG cutDate) {
  return "La nota ya esta icluida en el corte del día " +
         Format(static_cast<std::int64_t>(cutDate), Picture::Of("d06")) + " ...";
}

}  // namespace kvl::taxis
