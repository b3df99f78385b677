// Small pieces shared by the look-up services (BuscaDescripcion, ValidaClave,
// the client, supplier and classifier look-ups) and the forms that open the
// catalog lists as pickers.
//
// Namespace kvl::lookup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl {
class FileManager;
namespace storage {
struct KeyDesc;
}
}  // namespace kvl

namespace kvl::lookup {

// A REAL key as a whole number: its fraction dropped toward zero. False when
// it is no key at all (not a number, negative, above `highest`).
bool WholeKey(double key, std::int64_t highest, std::int64_t& whole);

// text in exactly `width` characters: cut when wider, padded with blanks.
std::string Fit(std::string_view text, std::size_t width);

// How a read that shows nothing ended (for reads under a read lock): a
// failed one is read again afterwards with its message.
enum class Quiet { Found, Missing, Failed };
// The row of key (its components set in the buffer) read without a message.
Quiet QuietFetch(FileManager& file, const storage::KeyDesc& key);

}  // namespace kvl::lookup
