// The documents of the document master dated within a range, in document
// key order, read a page at a time with the range (and, when asked, the
// unposted and uncancelled condition) applied by the storage, so rows out
// of it are never read into the buffers.
//
// Namespace kvl::review.
#pragma once

#include <functional>

#include "runtime/core/types.h"

namespace kvl::review {

// each() is called with the document in MDOC; it may read other tables.
void ScanDocuments(LONG dateFrom, LONG dateTo, bool openOnly, const std::function<void()>& each);

}  // namespace kvl::review
