// The warehouse's look-ups of article classifier values, for the report
// windows that filter by one value of a classifier type named by its
// description (as their drop lists offer the types).
//
// Both read through the calling thread's KVL05200 and KVL05210 buffers and
// leave there what they read. The value number loses any fraction.
//
// Namespace kvl.
#pragma once

#include <string>
#include <string_view>

namespace kvl {

// The value number when the named type holds it, or unchecked when no type
// has that description; otherwise the classifiers list opens as a picker
// and the value chosen there answers, 0 when the list is left or the value
// chosen belongs to another type.
double ValidaClasificadorAlmacen(double value, std::string_view type);
// The value's description in 40 characters; blank when the type or the
// value does not exist.
std::string BuscaClasificadorAlmacen(double value, std::string_view type);

}  // namespace kvl
