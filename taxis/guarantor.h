// A driver's guarantor as the office sees it: the data copied from his taxi
// data (KVL20400) with the names of the city and state, its display texts,
// and "Datos del Aval", a read-only window on a thread of its own holding
// its own copy, so later changes in the window that opened it do not reach
// it.
//
// Namespace kvl::taxis.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/types.h"

namespace kvl::taxis {

struct Guarantor {
  std::string name, street, between, neighbourhood, city, state, document, reference;
  ULONG postcode = 0, area = 0;
  LONG phone = 0;
};

// The driver's guarantor; all blank without taxi data.
Guarantor GuarantorOf(ULONG driver);

// The window's lines: name, the three address lines, postcode and city,
// state, phone, document, reference.
std::vector<std::string> GuarantorTexts(const Guarantor& g);

// Opens "Datos del Aval" on a new thread with a copy of g and returns.
void DatosAval(const Guarantor& g);

}  // namespace kvl::taxis
