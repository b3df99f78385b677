// The journal transfer run over journals stored in the test's company: the
// journals fixture with stored journals and their lines, the run's request,
// and what it leaves (the marks, the file).
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "common/journals/journal_transfer.h"
#include "journals/journals_fixture.h"
#include "runtime/core/datetime.h"
#include "support/outside_sql.h"
#include "tables/journals.h"

namespace kvl::test {

class JournalTransferTest : public JournalsTest {
 protected:
  void SetUp() override {
    JournalsTest::SetUp();
    out = folder + "salida/";
    std::filesystem::create_directories(out);
  }

  static void Journal(const char* type, ULONG number, LONG date, const char* origin = "Tráfico",
                      const char* movement = "Anticipos", BYTE transferred = 0, ULONG accountingNumber = 0) {
    Store(Access::KVL01880, [&] {
      MCPOL.KVL01881 = type;
      MCPOL.KVL01882 = number;
      MCPOL.KVL01883 = date;
      MCPOL.KVL01884 = "Concepto " + std::to_string(number);
      MCPOL.KVL01885 = Number(100);
      MCPOL.KVL01886 = Number(100);
      MCPOL.KVL01887 = transferred;
      MCPOL.KVL01888 = "D";
      MCPOL.KVL01889 = accountingNumber;
      MCPOL.KVL01890 = origin;
      MCPOL.KVL01891 = movement;
    });
  }
  static void JournalLine(const char* type, ULONG number, ULONG line, const char* account, long debit, long credit) {
    Store(Access::KVL01890, [&] {
      DCPOL.KVL01891 = type;
      DCPOL.KVL01892 = number;
      DCPOL.KVL01893 = line;
      DCPOL.KVL01894 = account;
      DCPOL.KVL018941 = static_cast<ULONG>(std::stoul(std::string(account).substr(0, 4)));
      DCPOL.KVL01895 = "Línea " + std::to_string(line);
      DCPOL.KVL01897 = Number(debit);
      DCPOL.KVL01898 = Number(credit);
    });
  }
  // The transferred flag of every stored journal, by number.
  static std::map<ULONG, int> Flags() {
    std::map<ULONG, int> flags;
    FileManager& f = *Access::KVL01880;
    f.ClearBuffer();
    f.Set(&KVL01880::PKID_POLIZA);
    while (f.TryNext() == Level::Benign) flags[MCPOL.KVL01882] = MCPOL.KVL01887;
    return flags;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  journals::TransferRequest Request(journals::TransferFormat format = journals::TransferFormat::Vorn) const {
    journals::TransferRequest r;
    r.selection.firstDate = Date(3, 1, 2026);
    r.selection.lastDate = Date(3, 31, 2026);
    r.format = format;
    r.folder = out;
    r.companyName = "Transportes Uno";
    r.company = {"EMP01", 12};
    return r;
  }
  // A trigger in the data folder's database that refuses to mark one journal,
  // as a full disk or a broken file would.
  void RefuseMarking(ULONG number) {
    Exec("CREATE TRIGGER refuse_mark BEFORE UPDATE ON KVL01880 WHEN NEW.KVL01882 = " + std::to_string(number) +
         " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  }
  void Exec(const std::string& sql) {
    ExecOutside(folder + "Kavrel.db", sql);
  }

  std::string out;
};

}  // namespace kvl::test
