// kavrel-migrate SOURCE_FOLDER TARGET_FOLDER: copies a company's data folder
// into another (of the same or another storage driver) and checks the copy
// table by table.
#include <cstdio>
#include <string>

#include "kavrel_schema.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/driver.h"
#include "startup/binding.h"
#include "tools/migrate/mover.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "Uso: kavrel-migrate CARPETA_ORIGEN CARPETA_DESTINO\n"
                 "Copia las tablas de la carpeta de datos de origen a la de destino y comprueba\n"
                 "cada tabla (registros y resumen SHA-256). El destino debe existir y no tener datos.\n");
    return 2;
  }
  // A folder with a connection file keeps its tables on the server.
  kvl::storage::internal::registerServerDriver(&kvl::storage::pg::serverDriver());
  // The name slots give each declaration's stored table name.
  kvl::BindCompanyFiles("", "");
  const kvl::migrate::Declarations declarations(kvl::schemaTables());
  kvl::migrate::Options options;
  options.progress = [](const kvl::migrate::Progress& p) {
    std::printf("[%d/%d] %s: %lld/%lld registros\n", p.index, p.tables, p.table.c_str(),
                static_cast<long long>(p.copied), static_cast<long long>(p.total));
    std::fflush(stdout);
  };
  const kvl::migrate::Outcome out = kvl::migrate::Move(argv[1], argv[2], declarations, options);
  long long records = 0;
  for (const auto& t : out.tables) {
    if (t.problem.empty()) {
      std::printf("%s v%d: %lld registros, SHA-256 %s\n", t.table.c_str(), t.version,
                  static_cast<long long>(t.target.records), t.target.digest.c_str());
      records += t.target.records;
    }
  }
  if (!out.good) {
    std::fprintf(stderr, "%s\n", out.failure.c_str());
    return 1;
  }
  std::printf("Copia comprobada: %zu tablas, %lld registros iguales en origen y destino.\n", out.tables.size(), records);
  return 0;
}
