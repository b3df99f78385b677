// The import of a document type's electronic-invoice certificate and signing
// key ("Párametros" of the document type form), callable without a window.
//
// The system's `openssl` (the program the settings name) converts the DER
// certificate to PEM and prints its validity dates and public key, and
// converts the password-protected PKCS#8 DER key to PEM. Everything passes
// through its standard input and output: no work file is written anywhere,
// the password reaches it on its standard input only, and two imports never
// share anything. The certificate's number is its serial as `openssl`
// prints it, read as the ASCII text it encodes; the company's
// approved-certificates file, when it names one, must list that number as
// active for the company's RFC. The approved-folios file gives the approval
// of the type's fiscal series.
//
// What `openssl` yields changes the values only when every one of its runs
// succeeded and the certificate is approved; otherwise they are kept whole
// and the failure names the step and carries `openssl`'s own message, or
// says that the certificate is not approved. A missing approval line of the
// folios keeps the values it would feed and is reported as well.
//
// Namespace kvl::doctypes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/types.h"

namespace kvl::doctypes {

// What the import reads: the type's files (names as the data writes them),
// its fiscal series, and the company's RFC and approval files.
struct ImportSources {
  std::string certificateFile, keyFile, passwordFile;
  std::string series;
  std::string rfc;
  std::string approvedCertificates, approvedFolios;
  std::string program = "openssl";
};

// What the import fills. The private key is the converted PEM in clear:
// the caller seals it at once.
struct ImportValues {
  std::string certificate, publicKey, privateKey, serial;
  LONG start = 0, end = 0;  // dates
  ULONG approvalYear = 0, firstFolio = 0, lastFolio = 0;
  std::string approvalNumber;
};

struct ImportOutcome {
  bool ran = false;                   // false: no certificate file (nothing done, nothing to say)
  std::vector<std::string> failures;  // what could not be done, for the user
  bool Ok() const { return ran && failures.empty(); }
};

ImportOutcome ImportCertificate(const ImportSources& sources, ImportValues& values);

// --- Its parts ----------------------------------------------------------------------
// The password of a password file's text: what follows the first "=" of the
// last line that holds one, as written (only the line end cut).
std::optional<std::string> PasswordOf(std::string_view fileText);

// The Base64 body of the first PEM block of text (between its BEGIN and END
// lines), without line breaks; blank when there is none.
std::string PemBody(std::string_view text);

// The date of a line `openssl` prints for -startdate or -enddate
// ("notBefore=Jan  5 12:00:00 2024 GMT"): the text after "=", month name
// (exact English abbreviation), day, time, year.
std::optional<LONG> OpensslDate(std::string_view line);

// The certificate's number from the line `openssl x509 -serial` prints
// ("serial=3330303031..."): the characters the hexadecimal digits encode
// ("30001..."); the digits themselves when they encode no printable text.
std::string CertificateNumber(std::string_view line);

// The last line of the approved-certificates text with that serial (first
// field) and rfc (fourth) has the status (fifth) "A".
bool ApprovedActive(std::string_view text, std::string_view serial, std::string_view rfc);

struct Approval {
  std::string number;
  ULONG year = 0, firstFolio = 0, lastFolio = 0;
};
// The last line of the approved-folios text of rfc (first field) and series
// (fourth); the sixth field runs to the end of the line.
std::optional<Approval> ApprovedFolios(std::string_view text, std::string_view rfc, std::string_view series);

}  // namespace kvl::doctypes
