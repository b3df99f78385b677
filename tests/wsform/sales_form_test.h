// What the tests of the two sales document forms (workshop and article) do
// alike: open the form as its list does, wait for it, read its drop lists
// and item cells, cancel it, and store or read a document.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "../smallcatalogs/small_catalogs.h"
#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test {

inline constexpr LONG kSalesToday = 80000;
inline const std::string kItemLines = "?Partidas";

class SalesFormTest : public SmallCatalogTest {
 protected:
  // Opened as the list opens it: the request and the document in the
  // buffer; the response and the folio saved kept when it ends.
  void Open(ui::Procedure procedure, BYTE request, const char* type = "", ULONG folio = 0) {
    response = -1;
    ui::START([this, procedure, request, type = std::string(type), folio] {
      OpenTables open({&*Access::KVL02800});
      if (request == Request::Insert) {
        Access::KVL02800->PrimeRecord();
      } else {
        Access::KVL02800->ClearBuffer();
        MDOC.KVL02801 = type;
        MDOC.KVL02802 = folio;
        Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
      }
      GLOBALREQUEST = request;
      ASSERT_TRUE(procedure);
      procedure();
      response = GLOBALRESPONSE;
      savedFolio = MDOC.KVL02802;
    });
  }
  void OpenAndWait(ui::Procedure procedure, const std::string& title, BYTE request, const char* type = "",
                   ULONG folio = 0) {
    Open(std::move(procedure), request, type, folio);
    ASSERT_TRUE(server->WaitWindow(title)) << title;
    ASSERT_TRUE(server->Settle());
  }
  bool Ended() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(10)); }
  // The items of the control the window uses for `use`.
  std::vector<std::string> Items(const std::string& title, const std::string& use) {
    const std::optional<ui::WindowModel> m = server->Snapshot(title);
    std::vector<std::string> items;
    if (!m) return items;
    ui::ForEachControl(*m, [&](const ui::Control& c) {
      if (c.use != use) return true;
      items = c.items;
      return false;
    });
    return items;
  }
  std::string ItemCell(const std::string& title, int row, int column) {
    return std::string(text::Clip(text::TrimLeft(server->Cell(title, kItemLines, row, column).text)));
  }
  // The form's cancel button, yes to the question it asks.
  void CancelWith(const std::string& title, const char* button) {
    KVL_OK(server->Press(title, button));
    ASSERT_TRUE(server->Settle());
    if (server->PendingMessage()) Box("Yes");
    ASSERT_TRUE(Ended());
  }
  // The stored row read on this thread.
  KVL02800 StoredHeader(const char* type, ULONG folio) {
    OpenTables open({&*Access::KVL02800});
    EXPECT_TRUE(Fetch(KVL02800::PKDOCUMENTO, type, folio)) << type << folio;
    return MDOC;
  }
  // A stored document of client 5 with one free line of 100.00, 16 %
  // general VAT and its client's party header.
  struct StoredDocument {
    const char* line = "Servicio";
    const char* party = "Refacciones del Norte";
    ULONG posted = 0;
    const char* currency = "";
  };
  void StoreDocument(const char* type, ULONG folio, const StoredDocument& d) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = type;
      MDOC.KVL02802 = folio;
      MDOC.KVL02803 = 5;
      MDOC.KVL02805 = kSalesToday;
      MDOC.KVL02806 = kSalesToday;
      MDOC.KVL02830 = d.posted;
      MDOC.KVL02832 = 16;
    });
    Store(Access::KVL02900, [&] {
      DDOC.KVL02901 = type;
      DDOC.KVL02902 = folio;
      DDOC.KVL02903 = 1;
      DDOC.KVL02905 = d.line;
      DDOC.KVL02909 = d.currency;
      DDOC.KVL02910 = Decimal<13, 5>("100");
      DDOC.KVL02911 = Decimal<11, 3>("1");
    });
    Store(Access::KVL02840, [&] {
      ENCA.KVL02841 = type;
      ENCA.KVL02842 = folio;
      ENCA.KVL02843 = "Cliente";
      ENCA.KVL02844 = d.party;
    });
  }

  std::vector<std::string> calls;
  std::atomic<bool> permitted{true};
  std::atomic<int> response{-1};
  std::atomic<ULONG> savedFolio{0};
};

}  // namespace kvl::test
