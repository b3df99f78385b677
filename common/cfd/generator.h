// The electronic-invoice generator: for every document of one type within a
// folio range, the original string built from the design, its seal, the
// approval and certificate data stored with the document's electronic-invoice
// data, and its XML file.
//
// A document is skipped when its type issues no electronic invoices (blank
// certificate file), when it has no waybill data or no electronic-invoice
// data, and when its rebuilt original string equals the stored one: then
// nothing of it is stored and its XML file stays; a file that is missing
// (a folder missing when it was sealed) is written again from what is
// stored, without sealing it again. While the design cannot
// give a valid invoice (design_check.h) no document is sealed: the failure
// says what the design lacks, and each document stays to be sealed once the
// design is mended.
//
// The strings and seals are made first, outside any transaction; then every
// changed row is written in one transaction (begun within a second; when it
// cannot begin nothing is written); the XML files are written only once it
// has committed. A document whose seal could not be made is neither stored
// nor written: the failure is reported and the next call seals it. A failed
// write undoes every row of the call and writes no XML file. An error while
// a document's string or file is made stops the run before anything is
// stored, naming the document. Files that could not be written are named
// in one failure with their folder; their documents stay sealed, marked as
// still to be written, and the next call for their type writes the files
// whatever its range (the unchanged ones; a document changed since is
// sealed again by a call over it).
//
// Namespace kvl (GeneraCFD), kvl::cfd (the run with its outcome).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/cfd/seal.h"
#include "runtime/core/types.h"

namespace kvl::cfd {

struct GenerateOptions {
  SealOptions seal;
  int waitSeconds = 1;  // for the transaction to begin
};

struct GenerateOutcome {
  std::vector<ULONG> sealed;           // folios stored and written
  std::vector<ULONG> unchanged;        // folios whose string was already stored
  std::vector<ULONG> rewritten;        // of those, the ones whose missing file was written again
  std::vector<ULONG> refused;          // folios left unsealed for the design's gaps
  std::vector<std::string> failures;   // for the user, one per document or write
  bool stored = true;                  // false: the writes were undone (or never began)
};

// The failure of a document some of whose data the database failed to
// read, after its name; the database's reason follows.
inline constexpr const char* kNotRead = "no se pudieron leer todos sus datos, no fue sellado: ";

GenerateOutcome Generate(std::string_view type, LONG firstFolio, LONG lastFolio, const GenerateOptions& options = {});

}  // namespace kvl::cfd

namespace kvl {

// lastFolio 0: every folio of the type from firstFolio on. Failures are shown
// in one box once everything is written or undone.
void GeneraCFD(std::string_view type, LONG firstFolio, LONG lastFolio);

}  // namespace kvl
