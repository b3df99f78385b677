// What a store learns of a "contains" condition's index as it writes the
// condition (text_search.h): where the index is read, and how many rows the
// condition expects it to give, so a caller may choose between the index and
// a walk of its order.
//
// Namespace kvl::storage.
#pragma once

#include <cstdint>
#include <string>

namespace kvl::storage {

namespace internal {
struct Database;

// Notes, for this thread, that the trigram table rows (a TextSearchIndex's)
// is read on the store kept in file.
void noteIndexStore(const std::string& rows, const std::string& file);
// That store as this thread has it open; nullptr when none is noted or open.
Database* indexStore(const std::string& rows);
}  // namespace internal

// Notes how many rows an indexed condition just written expects its index to
// give; the fewest noted since the last take are kept.
void noteIndexRows(std::int64_t rows);
// The fewest rows noted on this thread since the last take (-1: none), and
// forgets them.
std::int64_t takeIndexRows();

// Notes that a walk of the order from its start meets about one row of an
// indexed condition just written in every `rows` rows (its rows spread over
// the order, as a number's digits are); the sparsest noted since the last
// take is kept.
void noteWalkSpacing(std::int64_t rows);
// That spacing (-1: none noted), forgotten.
std::int64_t takeWalkSpacing();

}  // namespace kvl::storage
