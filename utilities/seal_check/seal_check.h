// The checks of stored electronic invoices against what the system makes of
// them today, one document at a time, without a window:
//
// - the original string: rebuilt from the design with the type's present
//   approval and certificate data and compared whole with the stored one;
//   with update, a different string is stored with those data;
// - the seal: the stored original string signed again with the type's
//   present private key and compared with the stored seal; with update, the
//   row is stored with the new seal and the type's approval and certificate
//   data, and the document's XML file is written anew.
//
// The document checked is the first of the type from firstFolio on (up to
// lastFolio; 0: no upper end) whose type names a certificate file and that
// has waybill and electronic-invoice data; the others are passed over. A
// row changed by another station since it was read is not overwritten (the
// file layer's message 7). A rebuild whose signing gives no seal keeps the
// stored seal, row and file, and reports the document; while the design
// cannot give a valid invoice, a rebuild stores nothing and says what the
// design lacks, as the generator refuses to seal then.
//
// Namespace kvl::sealcheck (the checks with their outcome), kvl (ValidaCadena
// and ValidaSello, exported by name with the signature CheckSignature).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/cfd/seal.h"
#include "runtime/core/types.h"

namespace kvl::sealcheck {

struct CheckOutcome {
  BYTE differs = 0;                   // 1: the document checked differs from what is stored
  ULONG folio = 0;                    // the document checked; 0: none in the range qualified
  bool stored = false;                // its row was written (a file not written is a failure)
  std::vector<std::string> failures;  // for the user; the checks show none of them
  std::string sealFailure;            // why the signing gave no seal (named among failures too)
};

CheckOutcome CheckOriginalString(std::string_view type, LONG firstFolio, LONG lastFolio, bool update);

CheckOutcome CheckSeal(std::string_view type, LONG firstFolio, LONG lastFolio, bool update,
                       const cfd::SealOptions& options = {});

}  // namespace kvl::sealcheck

namespace kvl {

// The checks as procedures: the result is CheckOutcome::differs; failures
// are shown in one box ("A V I S O"), a signing failure only when its cause
// is not the one this thread showed last (a review over many documents
// with no way to sign shows it once).
BYTE ValidaCadena(std::string_view type, LONG firstFolio, LONG lastFolio, BYTE update);
BYTE ValidaSello(std::string_view type, LONG firstFolio, LONG lastFolio, BYTE update);

// The signature both are registered with (ui::FunctionRegistration).
using CheckSignature = BYTE(std::string_view, LONG, LONG, BYTE);

}  // namespace kvl
