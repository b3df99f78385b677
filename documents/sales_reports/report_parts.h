// Pieces the sales report windows share: a collaborator bound and the check
// of an id range whose last end runs backwards.
//
// Namespace kvl::salesreports.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ranges/document_range.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/ui/window.h"

namespace kvl::salesreports {

// "Colaborador Inicial:" (first) or "Colaborador Final:": the collaborator
// looked up in its catalog, its name beside it ("Inicial" / "Final" at 0).
ranges::IdFilter CollaboratorBound(bool first);

// A route bound of the tariff listing: "Ruta Inicial:" or "Ruta Final:".
ranges::IdFilter RouteBound(bool first);

// Who pays a waybill by the "who pays" of its data in CPOR: the client
// (number and key) and the kind of party header that names it. "Cliente"
// keeps the document's own client (MDOC); another value is not a payer.
struct Payer {
  ULONG number = 0;
  std::string key;
  std::string party = "Cliente";
  bool known = true;
};
Payer PayerOf(std::string_view whoPays);

// Calls visit with each document dated from `from` to `to` (operation
// date) in the thread's MDOC, in the date's order, read a page at a time;
// each page with visit's look-ups under one read lock of the documents and
// the tables given (visit reads only, and shows nothing).
void EachDocumentDated(LONG from, LONG to, const std::vector<FileManager*>& lookups, const std::function<void()>& visit);

// false when the last id is set and below the first: the message (caption
// "A V I S O"), the last end back to 0 and its text, the focus on it.
bool IdRangeRight(const ranges::IdFilter& from, ranges::IdFilter& to, const char* message, ui::Window& w);

}  // namespace kvl::salesreports
