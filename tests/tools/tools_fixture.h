// The tool crib's tests: tools, collaborators, reasons, loans and their
// lines stored as another station stores them, loans saved as the loan form
// and the return capture save them, and what the tables hold afterwards.
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "maintenance/tools/tools.h"
#include "runtime/abc/files/document.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "support/outside_sql.h"
#include "support/pg_server.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/meters_and_tools.h"
#include "tables/tools_and_taxi_expenses.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test {

// An aggregate, so its field order is part of its use: {1, 80010, 80003} is tool 1, promised for
// 80010 and back on 80003. A field left out stays 0, and a returned of 0 means the tool is still
// out.
struct LineRow {
  ULONG tool = 0, promised = 0, returned = 0, reason = 0;
};

class ToolsTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    // Pins the capture date that promises are compared with: a loan promised for 79999 is overdue,
    // one for 80000 is not.
    GLO.KVLFECHA = 80000;
  }

  // The economic number is derived from the id, so tool 7 gets "E-7". The last loan is stored as
  // given, even when no such loan exists.
  void StoreTool(ULONG id, const std::string& description, ULONG lastLoan = 0, LONG writeOff = 0, ULONG reason = 0) {
    Store(Access::KVL09500, [&] {
      HER.KVL09501 = id;
      HER.KVL09502 = "E-" + std::to_string(id);
      HER.KVL09503 = description;
      HER.KVL09510 = lastLoan;
      HER.KVL09511 = writeOff;
      HER.KVL09512 = reason;
    });
  }
  void StoreCollaborator(ULONG id, const std::string& name) {
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
    });
  }
  void StoreReason(ULONG id, const std::string& name) {
    Store(Access::KVL00500, [&] {
      MOT.KVL00501 = id;
      MOT.KVL00502 = name;
    });
  }
  // Writes the heading, then each line in a store of its own. The tools are left untouched, so a
  // test that needs one lent must also pass this loan's id to StoreTool as lastLoan.
  void StoreLoan(ULONG id, ULONG returned = 0, ULONG promised = 0, ULONG collaborator = 1,
                 const std::vector<LineRow>& lines = {}) {
    Store(Access::KVL09600, [&] {
      MPHER.KVL09601 = id;
      MPHER.KVL09602 = 79990;
      MPHER.KVL09603 = promised;
      MPHER.KVL09604 = returned;
      MPHER.KVL09605 = collaborator;
    });
    for (const LineRow& l : lines) StoreLine(id, l);
  }
  // The tool's id is not looked up here, which lets a test store a line whose tool is gone.
  void StoreLine(ULONG loan, const LineRow& l) {
    Store(Access::KVL09610, [&] {
      DPHER.KVL09611 = loan;
      DPHER.KVL09612 = l.tool;
      DPHER.KVL09613 = l.promised;
      DPHER.KVL09614 = l.returned;
      DPHER.KVL09615 = l.reason;
    });
  }
  static KVL09610 Line(ULONG loan, const LineRow& l) {
    // Starts zeroed and leaves the shared DPHER buffer alone; the caller hands the record to a
    // Document.
    KVL09610 r{};
    r.KVL09611 = loan;
    r.KVL09612 = l.tool;
    r.KVL09613 = l.promised;
    r.KVL09614 = l.returned;
    r.KVL09615 = l.reason;
    return r;
  }

  // Every tool, "id:last loan/write-off date/reason".
  std::vector<std::string> StoredTools() {
    return Rows<std::string>(Access::KVL09500, KVL09500::PKID_HERRAMIENTA, [] {
      return std::to_string(HER.KVL09501) + ":" + std::to_string(HER.KVL09510) + "/" + std::to_string(HER.KVL09511) +
             "/" + std::to_string(HER.KVL09512);
    });
  }
  // Every loan line, "loan:tool/returned/reason".
  std::vector<std::string> StoredLines() {
    // The promised date is left out, so a test of a changed promise has to read KVL09613 itself.
    return Rows<std::string>(Access::KVL09610, KVL09610::PKPRESTAMO, [] {
      return std::to_string(DPHER.KVL09611) + ":" + std::to_string(DPHER.KVL09612) + "/" +
             std::to_string(DPHER.KVL09614) + "/" + std::to_string(DPHER.KVL09615);
    });
  }
  // Each loan as "id:return date"; "5:0" is a loan still open.
  std::vector<std::string> StoredLoans() {
    return Rows<std::string>(Access::KVL09600, KVL09600::PKID_PRESTAMO, [] {
      return std::to_string(MPHER.KVL09601) + ":" + std::to_string(MPHER.KVL09604);
    });
  }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

// The tables a loan's save and a return's save use, open on this thread.
inline std::vector<FileManager*> CribTables() {
  // A test that starts its own threads opens this list inside each one, before it fetches or
  // saves.
  return {&*Access::KVL09500, &*Access::KVL09600, &*Access::KVL09610, &*Access::KVL09620,
          &*Access::KVL09630, &*Access::KVL01600, &*Access::KVL00500};
}

}  // namespace kvl::test
