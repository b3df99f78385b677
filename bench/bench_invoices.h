// Electronic documents for the invoice benchmarks: the type "CP" with its
// certificate file and the company's folder as its XML folder, a design of
// two rows, and rows documents with waybill and electronic-invoice data whose
// stored original strings are the ones that design builds; made by raw
// INSERTs in one transaction. And the raw reads of the documents' rows by key.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_company.h"
#include "tables/documents.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"

namespace kvl::bench {

struct InvoiceDocuments : RawDatabase {
  Company company;
  int rows;

  InvoiceDocuments(const std::string& name, int rowsWanted) : company(name, true), rows(rowsWanted) {
    Company::Open({Access::KVL02800, Access::KVL02830, Access::KVL02860, Access::KVL02100, Access::KVL02500});
    Attach(Access::KVL02860);
    const std::string n = std::to_string(rows);
    const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") ";
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + schema + ".\"KVL02100\"(KVL02101, KVL02102, KVL02121, KVL02132) VALUES ('CP', 'Carta Porte', "
         "'cp.cer', '" + company.base + "')");
    Exec("INSERT INTO " + schema + ".\"KVL02500\"(KVL02501, KVL02503, KVL02505, KVL02506, KVL02507, KVL02508) VALUES "
         "(1, 'Fijo', 'version', '2.0', 1, 'Requerido'), "
         "(2, 'Maestro de Documentos', 'folio', 'Folio del Documento', 2, 'Requerido')");
    Exec(numbers + "INSERT INTO " + schema + ".\"KVL02800\"(KVL02801, KVL02802, KVL02805) SELECT 'CP', i, 81000 FROM n");
    Exec(numbers + "INSERT INTO " + schema + ".\"KVL02830\"(KVL02831, KVL02832, KVL02847) SELECT 'CP', i, 'Remitente' FROM n");
    Exec(numbers + "INSERT INTO " + schema +
         ".\"KVL02860\"(KVL02861, KVL02862, KVL02868, KVL02869) SELECT 'CP', i, '||2.0|' || i || '||', 'SELLO' FROM n");
    Exec("COMMIT");
  }
};

// Statements reading, for a folio bound as ?1, the row of each table named
// with its condition; empty when one does not prepare.
inline std::vector<sqlite3_stmt*> PrepareByFolio(const InvoiceDocuments& d,
                                                 const std::vector<std::pair<const char*, const char*>>& tables) {
  std::vector<sqlite3_stmt*> statements;
  for (const auto& [table, condition] : tables) {
    sqlite3_stmt* st = RawPrepare(d.db, "SELECT * FROM " + d.schema + ".\"" + table + "\" WHERE " + condition);
    if (st == nullptr) {
      for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
      return {};
    }
    statements.push_back(st);
  }
  return statements;
}

// Runs every statement for folio; the rows found.
inline int ReadByFolio(const std::vector<sqlite3_stmt*>& statements, int folio) {
  int found = 0;
  for (sqlite3_stmt* st : statements) {
    sqlite3_bind_int64(st, 1, folio);
    if (sqlite3_step(st) == SQLITE_ROW) ++found;
    sqlite3_reset(st);
  }
  return found;
}

// The conditions of the documents' own rows.
inline const std::vector<std::pair<const char*, const char*>> kDocumentRows = {
    {"KVL02800", "KVL02801 = 'CP' COLLATE KVL_NOCASE AND KVL02802 = ?1"},
    {"KVL02830", "KVL02831 = 'CP' COLLATE KVL_NOCASE AND KVL02832 = ?1"},
    {"KVL02860", "KVL02861 = 'CP' COLLATE KVL_NOCASE AND KVL02862 = ?1"}};

}  // namespace kvl::bench
