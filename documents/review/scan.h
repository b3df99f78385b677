// The documents of the document master dated within a range, in document
// key order, read a page at a time with the range (and, when asked, the
// unposted and uncancelled condition) applied by the storage, so rows out
// of it are never read into the buffers.
//
// Namespace kvl::review.
#pragma once

#include <functional>
#include <initializer_list>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/types.h"

namespace kvl::review {

// each() is called with the document in MDOC, a page of documents at a time
// under one read lock of the document master and the tables given (it may
// read them, and only read, showing nothing); after() once each page's lock
// is released, for what may show a message.
void ScanDocuments(LONG dateFrom, LONG dateTo, bool openOnly, std::initializer_list<FileManager*> together,
                   const std::function<void()>& each, const std::function<void()>& after = {});

}  // namespace kvl::review
