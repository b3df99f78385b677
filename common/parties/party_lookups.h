// Look-ups of the references that are not a single number: a client or a
// supplier (a number and a 6-character alphanumeric key; rows carry the part
// the installation uses and leave the other 0 or blank) and a client
// classifier value (its classifier type, named by description, and a value
// number).
//
// "Busca" answers the name or description; "Valida" answers the key when it
// exists and otherwise opens the table's list as a picker (request 4) and
// answers the key chosen. They open no table and show no window but the
// pickers: they read through the calling thread's record buffers and file
// managers, which the caller's window has open, and leave the row read there
// (cleared when the key was not found) or the row the picker left. Both parts
// of a client or supplier key are compared exactly as passed. A REAL number
// is made whole by dropping its fraction. A list not in the program answers
// a missing key as a cancelled pick.
//
// Namespace kvl.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/types.h"

namespace kvl {

// The client's name in 50 characters; blanks when there is no such client.
std::string BuscaCliente(double number, std::string_view key);
// The client's key as text (KeyText); blanks when the picker was cancelled.
std::string ValidaCliente(double number, std::string_view key);

// The first 40 characters of the supplier's name; blanks when none.
std::string BuscaProveedor(LONG number, std::string_view key);
// The same read showing nothing (under a read lock); none when the read
// failed, for BuscaProveedor to read again with its message.
std::optional<std::string> QuietSupplierName(LONG number, std::string_view key);
// The supplier's key as text (KeyText); blanks when the picker was cancelled.
std::string ValidaProveedor(LONG number, std::string_view key);

// The value's description in 40 characters; " *** NO DEFINIDO" (padded to
// 40) when the type exists but has no such value; blanks when no classifier
// type has that description.
std::string BuscaClasificador(double value, std::string_view type);
// The value number when the value exists; when the type does not exist the
// value unchanged, without a picker. Otherwise the number chosen in the
// classifier list, 0 when it was cancelled or the value chosen belongs to
// another type.
double ValidaClasificador(double value, std::string_view type);

// A two-part key as text, 6 characters: the number in plain digits when it
// is not 0, else the alphanumeric key; padded with blanks.
std::string KeyText(ULONG number, std::string_view key);

}  // namespace kvl
