// A large warehouse history for the warehouse benches: numeric article
// keys, an entry and an exit type, `articles` articles each with a
// warehouse-0 stock record of 5 units worth 50, and `movements` movements
// of one line each (a unit worth 10), dated over a year from day 80000 and
// spread over the articles in turn.
#pragma once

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

}  // namespace kvl::bench
