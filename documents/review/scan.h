// The documents of the document master dated within a range, in document
// key order or by date, read a page at a time with the range (and, when
// asked, the unposted and uncancelled condition) applied by the storage, so
// rows out of it are never read into the buffers.
//
// Namespace kvl::review.
#pragma once

#include <functional>
#include <initializer_list>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/types.h"

namespace kvl::review {

// By date, the index of the dates hands the range's documents over in its
// order page after page, where the key's order has every page sort the whole
// range again: for a caller that orders what it keeps itself. Within a date
// the order is the stored one.
enum class ScanOrder { Key, Date };

// each() is called with the document in MDOC, a page of documents at a time
// under one read lock of the document master and the tables given (it may
// read them, and only read, showing nothing); after() once each page's lock
// is released, for what may show a message.
void ScanDocuments(LONG dateFrom, LONG dateTo, bool openOnly, ScanOrder order, std::initializer_list<FileManager*> together,
                   const std::function<void()>& each, const std::function<void()>& after = {});

}  // namespace kvl::review
