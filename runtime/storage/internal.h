// Helpers shared by the storage's source files (not part of its interface).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/storage/storage.h"

namespace kvl::storage {
// Tells the thread's failure watches of a failure of the database.
void noteFailure(const Error& e);

// While it lives the thread's failure watches see nothing: the storage's
// own steps that may fail on the way (an open that finds a database's
// registry not made yet, and makes it) tell what came of them instead.
class FailuresAside {
 public:
  FailuresAside();
  ~FailuresAside();
  FailuresAside(const FailuresAside&) = delete;
  FailuresAside& operator=(const FailuresAside&) = delete;

 private:
  FailureWatch* saved_;
};
}  // namespace kvl::storage

namespace kvl::storage::internal {

// 10^n for 0 <= n <= 18.
std::int64_t pow10(int n);
// Rounds v / 10^n half away from zero.
std::int64_t divRound(std::int64_t v, int n);
// Scaled decimal to text with places digits after the point ("-12.50").
std::string decimalText(std::int64_t scaled, int places);
// Parses "-12.5", " 7 " (spaces around allowed) into a value scaled to places,
// rounded half away from zero. False when the text is not a number or the
// value does not fit 18 digits.
bool parseDecimal(std::string_view text, int places, std::int64_t& scaled);
// True when v fits a field of type t (whole numbers: the type's range;
// decimals: digits).
bool fitsField(const FieldDesc& f, std::int64_t v);
// "STRING(30)", "DECIMAL(9,2)", "ULONG": the stored layout's name of a type.
std::string typeName(const FieldDesc& f);

void setError(Error& e, ErrorCode code, std::string text = {});

// How long a station waits for another user's hold on a database
// (setBusyTimeout), in milliseconds.
int busyTimeout();
// The text of an error while another user holds the database, after the wait.
inline constexpr const char* kBusyText = "Archivo ocupado por otro usuario";

// Three-way comparison of two texts as case-insensitive keys order them
// (text::CompareFolded: Spanish letters folded, trailing spaces ignored), with
// a quick path over the leading characters the two share.
int compareNoCase(std::string_view a, std::string_view b);

}  // namespace kvl::storage::internal
