// kavrel-migrate SOURCE_FOLDER TARGET_FOLDER: copies a company's data folder
// into another (of the same or another storage driver) and checks the copy
// table by table and file by file, naming each.
#include <cstdio>
#include <string>

#include "kavrel_schema.h"
#include "runtime/core/shared_files.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/driver.h"
#include "startup/binding.h"
#include "tools/migrate/mover.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "Uso: kavrel-migrate CARPETA_ORIGEN CARPETA_DESTINO\n"
                 "Copia las tablas y los archivos de tablas de la carpeta de datos de origen a la de\n"
                 "destino y comprueba cada tabla (registros y resumen SHA-256) y cada archivo (resumen\n"
                 "SHA-256). El destino debe existir y no tener datos.\n");
    return 2;
  }
  // The copy is company data, for the office's group only.
  kvl::os::ShareCreatedFilesWithGroup();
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
  std::string files;
  for (const auto& f : out.files) {
    if (!f.problem.empty()) continue;
    std::printf("%s: %lld bytes, SHA-256 %s\n", f.file.c_str(), static_cast<long long>(f.bytes), f.digest.c_str());
    files += (files.empty() ? "" : ", ") + f.file;
  }
  if (!out.good) {
    std::fprintf(stderr, "%s\n", out.failure.c_str());
    return 1;
  }
  if (files.empty())
    std::printf("Copia comprobada: %zu tablas, %lld registros iguales en origen y destino.\n", out.tables.size(), records);
  else
    std::printf("Copia comprobada: %zu tablas, %lld registros y %zu archivos (%s) iguales en origen y destino.\n",
                out.tables.size(), records, out.files.size(), files.c_str());
  return 0;
}
