// A classification scheme: types and, under each type, values numbered
// within it. One implementation serves every scheme (clients, articles): the
// list of types with the values of the selected type beside it (also the
// value picker: its select button returns a value, never a type), the type
// picker, the type and value forms and the report of the types with their
// values. A scheme declares its tables and fields, then adjusts the members
// it gets (titles, columns, tabs) where its windows differ.
//
// Namespace kvl::catalog.
#pragma once

#include <string>

#include "common/catalog/catalog.h"

namespace kvl::catalog {

struct ClassifierScheme {
  AccessRef types, values;
  RelateRef typesRelate, valuesRelate;
  FieldRef typeId, typeDescription, required, kind;
  FieldRef valueType, valueNumber, valueDescription;
  const storage::KeyDesc* typeById = nullptr;
  const storage::KeyDesc* typeByDescription = nullptr;
  const storage::KeyDesc* valueByKey = nullptr;  // type and value number
  void (*valueForm)() = nullptr;                  // the value form the values beside open
};

// The list of types with their values beside (a value picker with request 4).
Member ClassifierList(const ClassifierScheme& scheme);
// The type picker: the types alone, the same maintenance and report.
Member ClassifierTypePicker(const ClassifierScheme& scheme);
// The value form: the type shown by its description, the value's number and
// description.
Member ClassifierValueForm(const ClassifierScheme& scheme);

}  // namespace kvl::catalog
