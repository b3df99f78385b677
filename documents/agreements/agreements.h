// Client freight agreements (KVL02700) with their concept amounts
// (KVL02710): the list "Captura Convenios" (also a picker, request 4) and
// the agreement form, which saves an agreement with its concept lines in
// one transaction.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl {

const catalog::Member& Convenios();
void BrowseKVL02700();
void UpdateKVL02700();

// The agreement picker "Selecciona Convenios" of the document forms: the
// agreements of the client the calling form names (no test of dates or
// quotas), by id, route, origin or destination; it adds, changes and
// deletes through the agreement form. Chosen (response 1), the agreement's
// id goes back to the caller and the agreement is in its buffer.
const catalog::Member& SeleccionaConvenios();
void SeleccionaKVL02700();

namespace agreements {

// The shipments a client's documents carried, counted in the client's
// agreements whose reference equals `reference` (trailing blanks aside) and
// that are in force on date (a start or end of 0 leaves that side open):
// the last relation number raised to `relation` (never lowered), the
// realised shipments raised by `shipments` and the realised tons by
// `tons` (whole tons). Inside the caller's transaction; false when a read
// or write failed (the caller undoes its save).
bool CountShipments(ULONG client, std::string_view alpha, std::string_view reference, LONG date, ULONG relation,
                    ULONG shipments, const Number& tons);

// The route's cities and fees copied into the agreement in its buffer
// (origin, destination, fee per trip, fee per ton): true when the route of
// the agreement exists (read into its buffer).
bool CopyRoute();

// What the picker takes from the form that opens it and gives back: the
// client whose agreements it lists and the agreement chosen (written only
// when one is). Each form holds its own, handed to the picker on its
// thread for the call.
struct PickValues {
  ULONG NCONVENIO = 0;  // the client's number
  Str<6> ACONVENIO;     // the client's alphanumeric key
  ULONG CONVENIO = 0;   // the agreement chosen
};
// The values the picker on this thread works on, for the object's life.
class PickInUse {
 public:
  explicit PickInUse(PickValues& values);
  ~PickInUse();
  PickInUse(const PickInUse&) = delete;
  PickInUse& operator=(const PickInUse&) = delete;

 private:
  PickValues* previous_;
};
// Those of this thread's caller (null when none: the picker lists nothing).
PickValues* CurrentPick();

}  // namespace agreements

}  // namespace kvl
