// A large warehouse history for the warehouse benches: numeric article
// keys, an entry and an exit type, `articles` articles each with a
// warehouse-0 stock record of 5 units worth 50, and `movements` movements
// of one line each (a unit worth 10), dated over a year from day 80000 and
// spread over the articles in turn.
#pragma once

#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_fill.h"

namespace kvl::bench {

inline void FillWarehouseHistory(RawDatabase& d, int movements, int articles) {
  const std::string& schema = d.schema;
  const std::string a = std::to_string(articles);
  d.Exec("BEGIN IMMEDIATE");
  d.Exec("INSERT INTO " + schema + ".\"KVL05000\"(KVL05001) VALUES ('Numérica')");
  d.Exec("INSERT INTO " + schema + ".\"KVL06000\"(KVL06001) VALUES ('Numérica')");
  d.Exec("INSERT INTO " + schema + ".\"KVL05700\"(KVL05701, KVL05702, KVL05703) VALUES (1, 'Compra', 'Entrada')");
  d.Exec("INSERT INTO " + schema + ".\"KVL05700\"(KVL05701, KVL05702, KVL05703) VALUES (2, 'Consumo', 'Salida')");
  d.Exec(UpTo(articles) + "INSERT INTO " + schema +
         ".\"KVL05100\"(KVL05101, KVL05101A, KVL05103, KVL05106) SELECT i, '', 'Refacción ' || i, 0 FROM n");
  d.Exec(UpTo(articles) + "INSERT INTO " + schema +
         ".\"KVL05400\"(KVL05401, KVL05401A, KVL05402, KVL05411, KVL05414) SELECT i, '', 0, 5, 50 FROM n");
  d.Exec(UpTo(movements) + "INSERT INTO " + schema +
         ".\"KVL05800\"(KVL05801, KVL05802, KVL05804, KVL05808, KVL05809, KVL05810, KVL05811, KVL05812) "
         "SELECT i, i % 2 + 1, 80000 + i % 365, 'Movimiento ' || i, 0, 1, 'Ninguno', 0 FROM n");
  d.Exec(UpTo(movements) + "INSERT INTO " + schema +
         ".\"KVL05810\"(KVL05811, KVL05812, KVL05813, KVL05813A, KVL05814, KVL05815, KVL05816) "
         "SELECT i, 1, (i - 1) % " + a + " + 1, '', 1, 10, 10 FROM n");
  d.Exec("COMMIT");
}

// The raw reads beneath a warehouse report: every article in key order, its
// stock records' initial units and its lines (the statement `lines`, bound
// to the article's number and key, its first column the quantity and its
// third the date) up to a date; answers the units added up. The statements
// are the caller's.
inline double RawArticleReads(sqlite3_stmt* articles, sqlite3_stmt* records, sqlite3_stmt* lines, sqlite3_int64 upTo) {
  double units = 0;
  while (sqlite3_step(articles) == SQLITE_ROW) {
    const sqlite3_int64 number = sqlite3_column_int64(articles, 0);
    const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(articles, 1)));
    for (sqlite3_stmt* st : {records, lines}) {
      sqlite3_bind_int64(st, 1, number);
      sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    }
    while (sqlite3_step(records) == SQLITE_ROW) units += sqlite3_column_double(records, 1);
    sqlite3_reset(records);
    while (sqlite3_step(lines) == SQLITE_ROW)
      if (sqlite3_column_int64(lines, 2) <= upTo) units += sqlite3_column_double(lines, 0);
    sqlite3_reset(lines);
  }
  sqlite3_reset(articles);
  return units;
}

}  // namespace kvl::bench
