// The data mover between two data folders: the copy kept record by record
// (every field type, autonumbers, blank keys, stored order, structure
// versions), bounded transactions with progress, differences reported by
// table, refused folders, and a failed copy left marked incomplete.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kavrel_schema.h"
#include "migrate/mover_fixture.h"
#include "runtime/storage/backup.h"
#include "support/child_process.h"
#include "tools/migrate/mover.h"

namespace kvl::migrate_schema::mover_test {
namespace {

TEST_F(Mover, CopiesEveryTableRecordByRecordAndChecksIt) {
  fillSource();
  std::vector<mg::Progress> seen;
  mg::Options options;
  options.batch = 3;
  options.progress = [&](const mg::Progress& p) { seen.push_back(p); };
  const mg::Outcome out = mg::Move(src.string(), dst.string(), declarations(), options);
  ASSERT_TRUE(out.good) << out.failure;
  EXPECT_TRUE(out.failure.empty());
  EXPECT_FALSE(hasMark());
  ASSERT_EQ(out.tables.size(), 6u);
  for (const mg::TableResult& r : out.tables) {
    EXPECT_EQ(r.problem, "") << r.table;
    EXPECT_EQ(r.source, r.target) << r.table;
    EXPECT_EQ(r.source.read, r.source.records) << r.table;
    EXPECT_EQ(r.source.digest.size(), 64u);
  }
  // Read back apart from the digest: every field of every record, in stored order.
  for (const st::TableDesc* d : kStored) {
    const auto before = rowsOf(src, *d);
    EXPECT_EQ(rowsOf(dst, *d), before) << d->label;
  }
  EXPECT_EQ(rowsOf(dst, desc::MIG00100).size(), 4u);
  EXPECT_EQ(rowsOf(dst, desc::MIG00200).size(), 6u);
  EXPECT_TRUE(rowsOf(dst, desc::MIG00700).empty());

  // Autonumbers as they were: found by their own numbers.
  st::Table tip(desc::MIG00100, &TIP);
  ASSERT_TRUE(tip.open(fileIn(dst, "MIG00100"), st::OpenOptions{.readOnly = true}));
  for (ULONG id : {3u, 7u, 12u, 1000000u}) {
    TIP.MIG00101 = id;
    EXPECT_TRUE(tip.get(TIP.PKID)) << id;
  }
  std::int64_t highest = 0;
  EXPECT_TRUE(tip.highest(TIP.PKID, 0, highest));
  EXPECT_EQ(highest, 1000000);
  // Structure versions kept: the old table opens under its version-1 layout only.
  st::Table oldLayout(desc::MIG00400, &VIE), newLayout(desc::MIG00410, &NUE);
  EXPECT_TRUE(oldLayout.open(fileIn(dst, "MIG00400"), st::OpenOptions{.readOnly = true}));
  EXPECT_FALSE(newLayout.open(fileIn(dst, "MIG00400"), st::OpenOptions{.readOnly = true}));
  for (const mg::TableResult& r : out.tables)
    EXPECT_EQ(r.version, r.table == "MIG00100" ? 3 : r.table == "MIG00400" ? 1 : 0) << r.table;

  // Progress: per table, in transactions of at most 3 records, up to its total.
  auto of = [&](const std::string& table) {
    std::vector<std::int64_t> copied;
    for (const mg::Progress& p : seen)
      if (p.table == table) {
        copied.push_back(p.copied);
        EXPECT_EQ(p.tables, 6);
      }
    return copied;
  };
  EXPECT_EQ(of("MIG00100"), (std::vector<std::int64_t>{3, 4}));
  EXPECT_EQ(of("MIG00200"), (std::vector<std::int64_t>{3, 6}));
  EXPECT_EQ(of("MIG00700"), (std::vector<std::int64_t>{0}));
  EXPECT_EQ(seen.back().total, seen.back().copied);
}

// A change of the target after a good copy, and the table it shows in.
struct Tamper {
  const char* name;
  const char* table;
  std::function<void(const fs::path& target)> change;
};

void changeFirst(const fs::path& folder, const st::TableDesc& d, void* rec, const std::function<void(st::Table&)>& edit) {
  st::Table t(d, rec);
  ASSERT_TRUE(t.open(fileIn(folder, d.label)));
  t.set(nullptr);
  ASSERT_TRUE(t.next());
  edit(t);
}

const Tamper kTampers[] = {
    {"LastDecimalPlace", "MIG00100",
     [](const fs::path& f) {
       changeFirst(f, desc::MIG00100, &TIP, [](st::Table& t) {
         TIP.MIG00106.SetScaled(TIP.MIG00106.Scaled() + 1);
         ASSERT_TRUE(t.put());
       });
     }},
    {"LetterCaseOfAFoldedKey", "MIG00100",
     [](const fs::path& f) {
       changeFirst(f, desc::MIG00100, &TIP, [](st::Table& t) {
         TIP.MIG00109 = "a1";
         ASSERT_TRUE(t.put());
       });
     }},
    {"MemoText", "MIG00100",
     [](const fs::path& f) {
       changeFirst(f, desc::MIG00100, &TIP, [](st::Table& t) {
         TIP.MIG00110 = "línea 1\nlínea 2|fín";
         ASSERT_TRUE(t.put());
       });
     }},
    {"GroupElement", "MIG00100",
     [](const fs::path& f) {
       changeFirst(f, desc::MIG00100, &TIP, [](st::Table& t) {
         TIP.SEG[2].MIG00113 += 1;
         ASSERT_TRUE(t.put());
       });
     }},
    {"BlankKeyRecordRemoved", "MIG00200",
     [](const fs::path& f) {
       changeFirst(f, desc::MIG00200, &REN, [](st::Table& t) {
         ASSERT_TRUE(t.next());  // the second line: blank folio
         ASSERT_TRUE(t.remove());
       });
     }},
    {"AccountFileChanged", "KVL01010.Kdt",
     [](const fs::path& f) { std::ofstream(f / "KVL01010.Kdt", std::ios::binary | std::ios::app) << "NIVEL3=2\r\n"; }},
    {"ProductFileMissing", "KVL03111.Kdt", [](const fs::path& f) { fs::remove(f / "KVL03111.Kdt"); }},
    {"RecordAdded", "MIG00700",
     [](const fs::path& f) {
       st::Table t(desc::MIG00700, &BNC);
       ASSERT_TRUE(t.open(fileIn(f, "MIG00700")));
       BNC.MIG00701 = 1;
       ASSERT_TRUE(t.add());
     }},
    {"OrderOfRecordsWithoutKey", "MIG00300",
     [](const fs::path& f) {
       changeFirst(f, desc::MIG00300, &NOT, [](st::Table& t) {
         ASSERT_TRUE(t.remove());
         ASSERT_TRUE(t.add());  // the same record, now last
       });
     }},
};

void PrintTo(const Tamper& t, std::ostream* os) { *os << t.name; }

class MoverTamper : public Mover, public ::testing::WithParamInterface<Tamper> {};

TEST_P(MoverTamper, ReportsTheTableThatDiffersAndOnlyThat) {
  fillSource();
  writeTableFiles();
  ASSERT_TRUE(mg::Move(src.string(), dst.string(), declarations()).good);
  ASSERT_TRUE(mg::Compare(src.string(), dst.string(), declarations()).good);
  GetParam().change(dst);
  const mg::Outcome out = mg::Compare(src.string(), dst.string(), declarations());
  EXPECT_FALSE(out.good);
  EXPECT_NE(out.failure.find(std::string("El destino no es igual al origen en: ") + GetParam().table + "."), std::string::npos)
      << out.failure;
  for (const mg::TableResult& r : out.tables) EXPECT_EQ(r.problem.empty(), r.table != GetParam().table) << r.table;
  for (const mg::FileResult& r : out.files) EXPECT_EQ(r.problem.empty(), r.file != GetParam().table) << r.file;
}

INSTANTIATE_TEST_SUITE_P(Cases, MoverTamper, ::testing::ValuesIn(kTampers),
                         [](const auto& info) { return std::string(info.param.name); });

// Folders the mover refuses before it writes anything.
struct Refusal {
  const char* name;
  std::function<void(const fs::path& src, fs::path& dst, const fs::path& dir)> arrange;  // may change the target
  const char* message;
};

const Refusal kRefusals[] = {
    {"MissingSource", [](const fs::path& s, fs::path&, const fs::path&) { fs::remove_all(s); },
     "No existe la carpeta de origen"},
    {"MissingTarget", [](const fs::path&, fs::path& d, const fs::path& dir) { d = dir / "no_existe"; },
     "No existe la carpeta de destino"},
    {"TargetIsAFile",
     [](const fs::path&, fs::path& d, const fs::path& dir) {
       d = dir / "archivo";
       std::ofstream(d) << "x";
     },
     "No existe la carpeta de destino"},
    {"SameFolder", [](const fs::path& s, fs::path& d, const fs::path&) { d = s / "."; },
     "La carpeta de origen y la de destino son la misma."},
    {"SourceWithoutTables",
     [](const fs::path& s, fs::path&, const fs::path&) {
       fs::remove_all(s);
       fs::create_directories(s);
     },
     "no tiene tablas que copiar"},
    {"TargetWithData",
     [](const fs::path&, fs::path& d, const fs::path&) {
       st::Table t(desc::MIG00200, &REN);
       ASSERT_TRUE(t.open(fileIn(d, "MIG00200")));
       REN.MIG00201 = 77;
       ASSERT_TRUE(t.add());
     },
     "ya tiene datos (MIG00200: 1 registros). Copie a una carpeta sin datos."},
    {"TargetWithATableFile",
     [](const fs::path& s, fs::path& d, const fs::path&) {
       std::ofstream(s / "KVL01010.Kdt") << "[CUENTAS]\r\nCONSECUTIVO=41\r\n";
       std::ofstream(d / "KVL01010.Kdt") << "[CUENTAS]\r\nCONSECUTIVO=9\r\n";
     },
     "ya tiene datos (KVL01010.Kdt). Copie a una carpeta sin datos."},
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class MoverRefusal : public Mover, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MoverRefusal, SaysWhyInSpanishAndWritesNothing) {
  fillSource();
  fs::path target = dst;
  GetParam().arrange(src, target, dir);
  const auto targetBefore = rowsOf(dst, desc::MIG00200);
  const mg::Outcome out = mg::Move(src.string(), target.string(), declarations());
  EXPECT_FALSE(out.good);
  EXPECT_FALSE(out.touched);
  EXPECT_NE(out.failure.find(GetParam().message), std::string::npos) << out.failure;
  EXPECT_FALSE(hasMark());
  EXPECT_EQ(rowsOf(dst, desc::MIG00200), targetBefore);
  for (const st::TableDesc* d : kStored) {  // no record of the source reached it
    const auto rows = rowsOf(dst, *d);
    if (d != &desc::MIG00200 && !rows.empty()) { EXPECT_EQ(rows.front()[0], '(') << d->label; }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoverRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The table files beside the tables are copied byte for byte and checked,
// each named with its size and digest; the lock and temporary files of
// their writes stay behind. A folder with table files alone copies them.
TEST_F(Mover, CopiesTheTableFilesBesideTheTablesAndChecksThem) {
  fillSource();
  writeTableFiles();
  const mg::Outcome out = mg::Move(src.string(), dst.string(), declarations());
  ASSERT_TRUE(out.good) << out.failure;
  ASSERT_EQ(out.files.size(), 2u);
  const char* names[] = {"KVL01010.Kdt", "KVL03111.Kdt"};
  for (std::size_t i = 0; i < 2; ++i) {
    const mg::FileResult& f = out.files[i];
    EXPECT_EQ(f.file, names[i]);
    EXPECT_EQ(f.problem, "");
    EXPECT_EQ(f.bytes, static_cast<std::int64_t>(fs::file_size(src / names[i])));
    EXPECT_EQ(f.digest.size(), 64u);
    EXPECT_EQ(bytesOf(dst / names[i]), bytesOf(src / names[i]));
  }
  EXPECT_NE(out.files[0].digest, out.files[1].digest);
  EXPECT_FALSE(fs::exists(dst / "KVL01010.Kdt.lock"));
  EXPECT_FALSE(fs::exists(dst / "KVL01010.Kdt.~9e2b.tmp"));
  EXPECT_TRUE(mg::Compare(src.string(), dst.string(), declarations()).good);

  const fs::path only = dir / "solo", target = dir / "solo_destino";
  fs::create_directories(only);
  fs::create_directories(target);
  fs::copy_file(src / "KVL03111.Kdt", only / "KVL03111.Kdt");
  const mg::Outcome alone = mg::Move(only.string(), target.string(), declarations());
  ASSERT_TRUE(alone.good) << alone.failure;
  EXPECT_TRUE(alone.tables.empty());
  EXPECT_EQ(bytesOf(target / "KVL03111.Kdt"), bytesOf(src / "KVL03111.Kdt"));
}

// A table file that cannot be copied fails the copy by name and leaves the
// target marked; the next run completes it.
TEST_F(Mover, ATableFileThatCannotBeCopiedLeavesTheTargetMarked) {
  fillSource();
  writeTableFiles();
  // While the tables are copied, something that cannot be replaced comes to
  // stand where the file's copy goes.
  mg::Options options;
  options.progress = [&](const mg::Progress&) { fs::create_directories(dst / "KVL03111.Kdt" / "dentro"); };
  const mg::Outcome failed = mg::Move(src.string(), dst.string(), declarations(), options);
  EXPECT_FALSE(failed.good);
  EXPECT_TRUE(failed.touched);
  EXPECT_NE(failed.failure.find("La copia falló en: KVL03111.Kdt.\nKVL03111.Kdt: no se pudo copiar: no se pudo escribir su copia"),
            std::string::npos)
      << failed.failure;
  EXPECT_TRUE(hasMark());
  fs::remove_all(dst / "KVL03111.Kdt");
  const mg::Outcome again = mg::Move(src.string(), dst.string(), declarations());
  ASSERT_TRUE(again.good) << again.failure;
  EXPECT_FALSE(hasMark());
  EXPECT_EQ(bytesOf(dst / "KVL03111.Kdt"), bytesOf(src / "KVL03111.Kdt"));
}

TEST_F(Mover, SourceTablesItCannotReadCopyNothing) {
  fillSource();
  // Declarations without the notes, and with only the newer layout of the old table.
  std::vector<const st::TableDesc*> known;
  for (const st::TableDesc* d : schemaTables())
    if (d != &desc::MIG00300 && d != &desc::MIG00400) known.push_back(d);
  const mg::Outcome out = mg::Move(src.string(), dst.string(), mg::Declarations(known));
  EXPECT_FALSE(out.good);
  EXPECT_FALSE(out.touched);
  EXPECT_NE(out.failure.find("No se copió nada"), std::string::npos) << out.failure;
  EXPECT_NE(out.failure.find("MIG00300: la tabla no está declarada en el programa"), std::string::npos) << out.failure;
  EXPECT_NE(out.failure.find("MIG00400: no se pudo leer: Acceso denegado"), std::string::npos) << out.failure;
  EXPECT_TRUE(st::storedTables(dst.string()).empty());
  EXPECT_FALSE(hasMark());
  // The source was only read: the old table is still at version 1.
  st::Table old(desc::MIG00400, &VIE);
  EXPECT_TRUE(old.open(fileIn(src, "MIG00400"), st::OpenOptions{.readOnly = true}));
}

TEST_F(Mover, AReadOnlyTargetFolderIsRefused) {
  fillSource();
  fs::permissions(dst, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  // Run by a user without write access to it (root writes anywhere: the check
  // then runs in a child process as "nobody", of the group the source's
  // files are shared with, as an office's user is).
  auto attempt = [&] {
    const mg::Outcome out = mg::Move(src.string(), dst.string(), declarations());
    return !out.good && !out.touched &&
           out.failure == "No se puede escribir en la carpeta de destino \"" + dst.string() + "\"." &&
           st::storedTables(dst.string()).empty() && !hasMark();
  };
  bool refused = false;
  if (geteuid() == 0) {
    kvl::test::Child child(
        [&, office = getegid()] { return setgid(office) == 0 && setuid(65534) == 0 && attempt(); }, false);
    refused = child.finished();
  } else {
    refused = attempt();
  }
  fs::permissions(dst, fs::perms::owner_all);
  EXPECT_TRUE(refused);
}

TEST_F(Mover, AFailedCopyStaysMarkedIncompleteUntilARunCompletesIt) {
  fillSource();
  // A record put into the target mid-copy makes the next transaction fail.
  mg::Options options;
  options.batch = 2;
  bool spoiled = false;
  options.progress = [&](const mg::Progress& p) {
    if (p.table != "MIG00100" || spoiled) return;
    spoiled = true;
    st::Table t(desc::MIG00100, &TIP);
    ASSERT_TRUE(t.open(fileIn(dst, "MIG00100")));
    TIP.MIG00101 = 1000000;  // the third record's number
    ASSERT_TRUE(t.add());
  };
  const mg::Outcome failed = mg::Move(src.string(), dst.string(), declarations(), options);
  EXPECT_FALSE(failed.good);
  EXPECT_TRUE(failed.touched);
  EXPECT_NE(failed.failure.find("La copia falló en: MIG00100."), std::string::npos) << failed.failure;
  EXPECT_NE(failed.failure.find("quedó marcada como incompleta (\"Kavrel.incompleto\")"), std::string::npos);
  ASSERT_TRUE(hasMark());
  std::ifstream mark(dst / mg::kIncompleteMark);
  const std::string text((std::istreambuf_iterator<char>(mark)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Copia de datos incompleta"), std::string::npos);
  EXPECT_NE(text.find("MIG00100: no se pudo escribir en el destino"), std::string::npos) << text;
  EXPECT_FALSE(mg::Compare(src.string(), dst.string(), declarations()).good);

  // The marked target is taken again: emptied and copied whole.
  const mg::Outcome again = mg::Move(src.string(), dst.string(), declarations());
  ASSERT_TRUE(again.good) << again.failure;
  EXPECT_FALSE(hasMark());
  for (const st::TableDesc* d : kStored) EXPECT_EQ(rowsOf(dst, *d), rowsOf(src, *d)) << d->label;
}

TEST_F(Mover, ACopyKilledHalfWayLeavesTheTargetMarked) {
  fillSource();
  int signal[2];
  ASSERT_EQ(pipe(signal), 0);
  // The copying process is killed once the first records are committed.
  kvl::test::Child child(
      [&] {
        mg::Options options;
        options.batch = 2;
        options.progress = [&](const mg::Progress& p) {
          if (p.table != "MIG00100") return;
          (void)!write(signal[1], "x", 1);
          pause();
        };
        return mg::Move(src.string(), dst.string(), declarations(), options).good;
      },
      false);
  char c = 0;
  ASSERT_EQ(read(signal[0], &c, 1), 1);
  child.kill();
  close(signal[0]);
  close(signal[1]);
  EXPECT_TRUE(hasMark());
  EXPECT_EQ(rowsOf(dst, desc::MIG00100).size(), 2u);
  EXPECT_FALSE(mg::Compare(src.string(), dst.string(), declarations()).good);
  const mg::Outcome again = mg::Move(src.string(), dst.string(), declarations());
  ASSERT_TRUE(again.good) << again.failure;
  EXPECT_FALSE(hasMark());
}

TEST_F(Mover, ASourceWrittenDuringTheCopyIsNotDeclaredGood) {
  fillSource();
  mg::Options options;
  bool written = false;
  options.progress = [&](const mg::Progress& p) {
    if (p.table != "MIG00200" || written) return;
    written = true;  // another station adds a line once the table is copied
    st::Table t(desc::MIG00200, &REN);
    ASSERT_TRUE(t.open(fileIn(src, "MIG00200")));
    REN.MIG00201 = 4;
    REN.MIG00202 = "";
    ASSERT_TRUE(t.add());
  };
  const mg::Outcome out = mg::Move(src.string(), dst.string(), declarations(), options);
  EXPECT_FALSE(out.good);
  EXPECT_NE(out.failure.find("La copia no quedó igual al origen en: MIG00200."), std::string::npos) << out.failure;
  EXPECT_NE(out.failure.find("MIG00200: el origen tiene 7 registros y el destino 6"), std::string::npos) << out.failure;
  EXPECT_TRUE(hasMark());
}

}  // namespace
}  // namespace kvl::migrate_schema
