// Movements saved as the movement form saves them: the header in AMMOV's
// buffer, the lines in a document, one transaction.
#pragma once

#include <string>
#include <vector>

#include "../support/outside_sql.h"
#include "runtime/abc/files/open_tables.h"
#include "warehouse/movements/posting.h"
#include "warehouse/movements/warehouse_movement_document.h"
#include "whmove_fixture.h"

namespace kvl::test {

// Amounts are text, so a test writes them as "12.5" and FillLine parses them. A null quantity is
// allowed only in the changes given to Change, where it takes the line off before anything is
// parsed.
struct LineIn {
  ULONG article;
  const char *quantity, *unit, *total;
  std::string key{};
};

// With the defaults, a movement of type 1 dated 100, without folio or supplier.
struct HeaderIn {
  ULONG type = 1, date = 100, folio = 0, supplier = 0;
  std::string supplierKey{};
};

class PostingFixture : public WarehouseTest {
 protected:
  // The tables the save writes, open as the form has them.
  static std::vector<FileManager*> SaveTables() {
    return {&*Access::KVL05800, &*Access::KVL05810, &*Access::KVL05820, &*Access::KVL05830, &*Access::KVL05700,
            &*Access::KVL05710, &*Access::KVL05400, &*Access::KVL05100, &*Access::KVL05300};
  }
  // Runs the SQL on the database file itself rather than through the file managers; the tests set
  // their refusing triggers and rename tables this way.
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
  // Every row of the table deleted through its manager.
  static void Empty(AccessRef table) {
    FileManager& f = *table;
    // Set runs again before each read, so every round starts afresh after the row just read is
    // deleted.
    f.Open();
    while (f.Set() == Level::Benign && f.TryNext() == Level::Benign) f.TryDelete();
    f.Close();
  }

  // Clears the whole line buffer first, so the movement number in KVL05811 is lost and any value
  // still needed from the buffer must be read before the call.
  static void FillLine(ULONG n, const LineIn& l) {
    Access::KVL05810->ClearBuffer();
    ADMOV.KVL05812 = n;
    ADMOV.KVL05813 = l.article;
    ADMOV.KVL05813A = l.key;
    ADMOV.KVL05814 = Number::Parse(l.quantity);
    ADMOV.KVL05815 = Number::Parse(l.unit);
    ADMOV.KVL05816 = Number::Parse(l.total);
  }

  // A new movement; its number in *number.
  static bool Insert(const HeaderIn& h, const std::vector<LineIn>& lines, SaveFailure& failure,
                     ULONG* number = nullptr, bool* replaced = nullptr) {
    OpenTables open(SaveTables());
    movement::WarehouseMovementDocument kind;
    kind.inserting = true;
    Access::KVL05800->ClearBuffer();
    AMMOV.KVL05802 = h.type;
    AMMOV.KVL05804 = h.date;
    AMMOV.KVL05805 = h.supplier;
    AMMOV.KVL05805A = h.supplierKey;
    AMMOV.KVL05807 = h.folio;
    AMMOV.KVL05811 = "Ninguno";
    Document doc(kind.Tables());
    kind.Edits(doc);
    ULONG n = 0;
    for (const LineIn& l : lines) {
      FillLine(++n, l);
      doc.Add(0, Access::KVL05810->Buffer());
    }
    const bool saved = SaveDocument(doc, failure);
    // Taken from the header buffer whether or not the save succeeded; it means something only when
    // true is returned.
    if (number) *number = AMMOV.KVL05801;
    if (replaced) *replaced = kind.folioReplaced;
    return saved;
  }

  // A stored movement changed: its line n (1-based, in line order) gets the
  // values of changes[n - 1]; a null quantity removes it; further lines added.
  static bool Change(ULONG number, const std::vector<const LineIn*>& changes, const std::vector<LineIn>& added,
                     SaveFailure& failure, ULONG date = 0) {
    OpenTables open(SaveTables());
    movement::WarehouseMovementDocument kind;
    if (!Fetch(KVL05800::PKID_MOVIMIENTO, number)) return false;
    Document doc(kind.Tables());
    kind.Edits(doc);
    if (!doc.Load()) return false;
    // Set after the stored movement is loaded, so only the header to be saved carries the new
    // date; 0 keeps the stored one.
    if (date) AMMOV.KVL05804 = date;
    int removed = 0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      const int n = static_cast<int>(i) + 1 - removed;
      // A null pointer leaves the line as stored, but still uses up its place in changes.
      if (!changes[i]) continue;
      if (!changes[i]->quantity) {
        doc.Remove(0, n);
        ++removed;
        continue;
      }
      doc.Fetch(0, n);
      // Kept before FillLine clears the buffer, so the changed line is saved under its own number.
      const ULONG line = ADMOV.KVL05812;
      FillLine(line, *changes[i]);
      ADMOV.KVL05811 = number;
      doc.Change(0, n, Access::KVL05810->Buffer());
    }
    // Added lines are numbered from 101, clear of the stored ones while those stay at 100 or
    // below.
    ULONG next = 100;
    for (const LineIn& l : added) {
      FillLine(++next, l);
      doc.Add(0, Access::KVL05810->Buffer());
    }
    return SaveDocument(doc, failure);
  }

  std::string Flag(ULONG number) {
    FileManager& f = *Access::KVL05800;
    f.Open();
    const std::string s = Fetch(KVL05800::PKID_MOVIMIENTO, number)
                              ? std::to_string(AMMOV.KVL05810) + " folio " + std::to_string(AMMOV.KVL05807)
                              : "none";
    f.Close();
    return s;
  }
  // "date cost supplier/key" of the article's last purchase.
  std::string LastPurchase(ULONG article, const std::string& key = "") {
    FileManager& f = *Access::KVL05100;
    f.Open();
    std::string s = "none";
    if (Fetch(KVL05100::PKID_ARTICULO, article, key))
      s = std::to_string(ART.KVL05118) + " " + ART.KVL05119.ToString() + " " + std::to_string(ART.KVL05120) + "/" +
          std::string(ART.KVL05120A.Clip());
    f.Close();
    return s;
  }
  // The last purchase starts at cost 7.00 from supplier 3, so an article no save has touched reads
  // "0 7.00 3/" in LastPurchase.
  void Article(ULONG number, ULONG lastDate = 0) {
    StoreArticle(number, "", "Refacción " + std::to_string(number), [lastDate] {
      ART.KVL05118 = lastDate;
      ART.KVL05119 = Number(7);
      ART.KVL05120 = 3;
    });
  }
};

}  // namespace kvl::test
