// The article sales document list "Captura Documentos" (BrowseKVL02800):
// every document whose type is not a waybill type, with the workshop
// lists' columns, tabs, guard, cancellation and report
// (documents/workshop/list.h) on the plain catalog list. Its documents are
// opened in the article document form, found by its name UpdateKVL02800;
// no menu item starts it.
//
// Namespace kvl::article_sales (the procedure in kvl).
#pragma once

#include "common/catalog/catalog.h"

namespace kvl::article_sales {

inline constexpr const char* kFormName = "UpdateKVL02800";

const catalog::Member& ArticleDocumentList();

}  // namespace kvl::article_sales

namespace kvl {
void BrowseKVL02800();
}  // namespace kvl
