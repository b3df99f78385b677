// The default rows of a new company's catalogs, and their writing into the
// catalogs that are still empty.
//
// Namespace: kvl.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "runtime/abc/files/dictionary.h"

namespace kvl {

// One catalog's default rows: the fields every row sets (labels) and each
// row's values as text in the same order (numbers in plain form, "0.375",
// dates as day numbers). Fields not listed stay empty.
struct SeedCatalog {
  AccessRef table;
  std::vector<storage::FieldName> fields;
  std::vector<std::vector<std::string>> rows;
};

// The catalogs in the order they are seeded. The sales settings are looked at
// between the contact link types and the reasons for leaving: the first
// SeedCatalogsBeforeSettings catalogs come before them.
const std::vector<SeedCatalog>& DefaultCatalogs();
inline constexpr std::size_t SeedCatalogsBeforeSettings = 12;

// Writes the rows of each catalog that holds no record, all the catalogs in
// one transaction through their file managers (the emptiness is read inside
// it, so two stations never both fill one catalog). A row the table refuses
// is skipped without a message; when the transaction cannot begin nothing is
// written, with the file layer's message. Answers how many catalogs were
// filled; progress, when given, is told after each catalog (done of total).
// The calling thread's managers are used; the tables are opened and closed
// here.
using SeedProgress = std::function<void(std::size_t done, std::size_t total)>;
int SeedEmptyCatalogs(std::span<const SeedCatalog> catalogs, const SeedProgress& progress = {});

// Whether the sales settings table holds its record.
bool SalesSettingsExist();

// The procedure started on a thread of its own while the sales settings
// record is missing: the system parameters form, unless a test sets another.
void SetParametersProcedure(std::function<void()> procedure);
const std::function<void()>& ParametersProcedure();

}  // namespace kvl
