// What the workshop document form and the article sales document form do
// alike over one sales document (the thread's MDOC) with its concept, item
// and classifier lists: the client and collaborator entries, the due date,
// the dollar switch and rate, the totals after every change, the lines
// allowed, the F8 to F10 keys, the parameters dialog and the line values
// dialog. Each form gives its own window, its client look-up and its totals.
//
// Namespace kvl::workshop.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "documents/workshop/form_steps.h"
#include "documents/workshop/save.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/ui/window.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::workshop {

// What both windows show beside the record buffers and the shared sets.
struct SalesShown {
  LONG DIAS = 0;
  ULONG RENTOTAL = 0;
  Decimal<11, 2> TCONCEPTO;
  Str<30> TXTCOLABORADOR;
  Str<2> IMPRESO, AALM, CANCELA;
  // Read from the sales settings as the window opens.
  ULONG IVAGRAL = 0;
  ULONG CCON = 0;
  Str<6> CCONALFA;
};

// The controls the shared handling selects, enables or reads.
struct SalesControls {
  ui::ControlId client = 0, clientAlpha = 0, collaborator = 0, dollars = 0, rate = 0, itemList = 0;
};

template <class T>
std::vector<T> LinesAs(const DocumentForm& form, std::size_t list) {
  std::vector<T> rows;
  for (const DocumentForm::Line& l : form.Lines(list)) {
    T r{};
    l.record.CopyTo(&r);
    rows.push_back(r);
  }
  return rows;
}

class SalesForm : public DocumentForm {
 public:
  SalesForm(const DocumentTables& tables, WorkshopSets& sets, SalesShown& shown, SalesControls controls);

  void SetAlerts() override;
  int TakeEvent() override;
  void Reset(bool force = false) override;

  void ClientTaken(bool button);
  void CollaboratorTaken(bool button);
  void DueFromDays();
  void DollarSwitch();
  void RateTyped();
  void Recalculate();

 protected:
  bool LineActionStarts(std::size_t list, BYTE request, int) override;
  void LineActionEnded(std::size_t, BYTE, int) override { Recalculate(); }

  // The client in MDOC shown (a new document's checked first); false when
  // refused.
  virtual bool BUSCACLIENTE(bool opening) = 0;
  // The lines and totals priced; the concepts' total, or nothing when an
  // amount does not fit its field.
  virtual std::optional<Decimal<11, 2>> PriceTotals(std::vector<KVL02900>& items) = 0;
  // One of F8 to F10 pressed.
  virtual void WindowKey(int key) = 0;
  // Whether the form answers F8 to F10 at all.
  virtual bool KeysOffered() const { return true; }
  // After the dollar switch changed the totals.
  virtual void CurrencySwitched() {}
  // Whether the line values dialog may work on an item line: one with a
  // task or amounts.
  virtual bool HasValues(const KVL02900& line) const;

  // The parameters dialog over the document's dates, printed and cancelled
  // marks and receivable type, after the permission check; the accepted
  // values, or nothing. `lent` gives the dialog the cancellation data shown.
  std::optional<DocumentParameters> AskParameters(const CancellationData* lent = nullptr);
  // The line values dialog over the selected item line.
  void LineValues();
  // The selected item line's number when it has values; else 0.
  int SelectedItem();

  void ShowAll() {
    Reset(true);
    if (Win) Win->Display();
  }

  WorkshopSets& sets_;
  SalesShown& shown_;
  const SalesControls controls_;
  bool numeric_ = true;
};

}  // namespace kvl::workshop
