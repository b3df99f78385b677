// The workshop and article document lists over fresh tables: documents in
// the states the lists tell apart, their types, clients and collaborators,
// a permission of the "Ventas" group, and the lists opened and closed on
// their own threads.
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/decimal.h"
#include "support/outside_sql.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test {

inline const std::string kCapture = "Captura Documentos";
inline const std::string kEnquiry = "Consulta Documentos";
inline const std::string kList = "?Browse:1";

class WsListsTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    Store(Access::KVL02000, [] { CVTA.KVL02013 = 1; });
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
  }

  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }

  // A list opened as the menu opens it, on a thread of its own.
  void Open(void (*list)(), const std::string& title) {
    ui::START([list] {
      GLOBALREQUEST = 0;
      list();
    });
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  void Close(const std::string& title, const std::string& button = "&Cierra") {
    KVL_OK(server->Press(title, button));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
  int RowStyle(const std::string& title, int row) {
    const auto r = server->Row(title, kList, row);
    return r && !r->cells.empty() ? r->cells[0].style : -1;
  }
  bool Disabled(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->disabled;
  }
  bool Hidden(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return !s || s->hidden;
  }
  // Every printed text joined by line breaks.
  static std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += t + "\n";
    return all;
  }

  static void Type(const char* code, const char* description, BYTE waybill = 0, const char* certificate = "") {
    StoreRow(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = description;
      TDOC.KVL02112 = waybill;
      TDOC.KVL02121 = certificate;
    });
  }
  static void Client(ULONG number, const char* key, const char* name) {
    StoreRow(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = name;
    });
  }
  // A collaborator of the type "Ventas" (1), which is stored with the first.
  static void Collaborator(ULONG id, const char* name) {
    if (StoredRows<int>(Access::KVL01500, KVL01500::PKID_TIPOCOLABORADOR, [] { return 1; }).empty())
      StoreRow(Access::KVL01500, [] {
        TCOL.KVL01501 = 1;
        TCOL.KVL01502 = "Ventas";
      });
    StoreRow(Access::KVL01600, [&] {
      COL.KVL01603 = 1;
      COL.KVL01601 = id;
      COL.KVL01602 = name;
      COL.KVL01604 = "C" + std::to_string(id);  // initials, unique
    });
  }
  // The user 7 granted (or refused) "Cancelación de Documentos".
  void GrantCancelling(BYTE flag) {
    Store(Access::KVL91000, [] {
      OPC.KVL91001 = 9;
      OPC.KVL91002 = "Ventas";
      OPC.KVL91003 = "Cancelación de Documentos";
    });
    Store(Access::KVL91100, [flag] {
      ACC.KVL91101 = 7;
      ACC.KVL91102 = 9;
      ACC.KVL91103 = flag;
    });
  }

  struct Doc {
    const char* type = "FA";
    ULONG folio = 0;
    LONG date = 80000;
    ULONG client = 0;
    const char* key = "";
    ULONG collaborator = 0;
    BYTE cancelled = 0, printed = 0, warehouse = 0;
    ULONG posted = 0;  // the receivable movement type it was posted with
    ULONG trip = 0;
    const char* subtotal = "0";
    const char* discount = "0";
    BYTE dollars = 0;
    const char* rate = "0";
    const char* total = "0";
  };
  static void Document(const Doc& d) {
    StoreRow(Access::KVL02800, [&] {
      MDOC.KVL02801 = d.type;
      MDOC.KVL02802 = d.folio;
      MDOC.KVL02805 = d.date;
      MDOC.KVL02803 = d.client;
      MDOC.KVL02803A = d.key;
      MDOC.KVL02809 = d.collaborator;
      MDOC.KVL02831 = d.cancelled;
      MDOC.KVL02828 = d.printed;
      MDOC.KVL02829 = d.warehouse;
      MDOC.KVL02830 = d.posted;
      MDOC.KVL02834 = d.trip;
      MDOC.KVL02821 = Decimal<11, 2>(d.subtotal);
      MDOC.KVL02822 = Decimal<11, 2>(d.discount);
      MDOC.KVL02811 = d.dollars;
      MDOC.KVL02812 = Decimal<11, 6>(d.rate);
      MDOC.KVL02825 = Decimal<11, 2>(d.total);
    });
  }
};

}  // namespace kvl::test
