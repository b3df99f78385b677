// Filter texts on a view: the fields of a view's tables as filter fields, and
// a parsed filter set as one of the view's named filters.
//
// Namespace kvl::xplore.
#pragma once

#include <string>

#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/xplore/filter.h"

namespace kvl::xplore {

// Field `field` (1-based, as FileManager numbers them) of a table, read from
// the manager's buffer: named "PREFIX:LABEL", a text field for STRING and
// MEMO, a number otherwise (a DECIMAL at its true value). The picture is the
// one the list shows it with ("" : plain).
FilterField TableField(const FileManager& file, int field, std::string prompt = {}, std::string picture = {});

// The filter as a view's compiled filter: its SQL condition over the view's
// columns (only the part the database can take; see SetViewFilter).
FilterPtr ToViewFilter(Filter filter);

// Sets the view's filter `name`: in the database when the view can take the
// whole of it, otherwise checked on every row read. A blank filter removes
// the name. A filter with an error removes it too and answers false, as
// does one naming the rows of a one-to-many relation of the view that the
// database cannot take whole.
bool SetViewFilter(RowSource& source, const std::string& name, const Filter& filter);

}  // namespace kvl::xplore
