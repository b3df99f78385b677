// The monthly electronic-invoice list: the file's name and bytes for issued
// and cancelled invoices (dollar amounts by the rate only when issued, the
// payer's RFC filtered, documents without their data left out), a range of
// two months refused, and a file that cannot be written reported with the
// old one kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "documents/sales_reports/cfd_list.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "support/catalog_fixture.h"
#include "support/store_row.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::cfd_list_test {
namespace {

const std::string kWindow = "Comprobantes Fiscales Digitales";
// The middle of the name is SetUp's ABC-010203-XY9 without its hyphens, and 032011 is March 2011.
// A test that lists another month needs another name, because Bytes checks this one. The name has
// no folder, so it resolves against the working directory.
const char* kFile = "1ABC010203XY9032011.txt";

// Each default describes a March 2011 invoice in pesos, paid by the document's own client and not
// cancelled. A test sets just the fields that matter to its case.
struct Invoice {
  ULONG folio = 1;
  LONG date = Date(3, 5, 2011);
  const char* pays = "Cliente";
  const char* rate = "0";
  // 0 means not cancelled. A date here makes the list write a second line for the cancellation,
  // dated by the issue date and carrying a 0 where the issued line carries a 1.
  LONG cancelledOn = 0;
  bool data = true;  // its electronic-invoice data
};

class CfdListTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    previous_ = std::filesystem::current_path();
    // The list writes its file under a bare name, so the process has to stand in the test's
    // folder. The base SetUp runs first and the old directory is saved before the change.
    std::filesystem::current_path(folder);
    StoreRow(Access::KVL00000, [&] {
      KAVREL.KVL00003 = GLO.NOMBRE;
      KAVREL.KVL00015 = "ABC-010203-XY9";
      KAVREL.KVL00052 = 1;
    });
    StoreRow(Access::KVL02100, [] {
      TDOC.KVL02101 = "CP";
      TDOC.KVL02102 = "Carta Porte";
      // This field is what separates CP from REM below, which leaves it blank: folio 11, stored as
      // REM, must not reach the file.
      TDOC.KVL02121 = "sello.cer";
      TDOC.KVL02157 = "ingreso";
    });
    StoreRow(Access::KVL02100, [] {
      TDOC.KVL02101 = "REM";
      TDOC.KVL02102 = "Remisión";
    });
    // The two clients have different RFCs so that the output shows whose was used. Documents
    // belong to 10 and waybills name 20, so DEF990101AB2 in a line would mean the wrong client was
    // read.
    for (ULONG c : {10u, 20u})
      StoreRow(Access::KVL00100, [c] {
        CTE.KVL00101 = c;
        CTE.KVL00102 = ("Cliente " + std::to_string(c)).c_str();
        CTE.KVL00113 = c == 10 ? "XYZ-990101-AB1" : "DEF-990101-AB2";
      });
  }
  void TearDown() override {
    // The working directory belongs to the whole process; without this a later test would start in
    // this test's folder.
    std::filesystem::current_path(previous_);
    CatalogWindowsTest::TearDown();
  }
  // Writes the document, its electronic-invoice data and its waybill data under the same type and
  // folio, which is what ties the three rows together.
  static void Store(const Invoice& i, const char* type = "CP") {
    StoreRow(Access::KVL02800, [&] {
      MDOC.KVL02801 = type;
      MDOC.KVL02802 = i.folio;
      MDOC.KVL02803 = 10;
      MDOC.KVL02805 = i.date;
      MDOC.KVL02812 = Number::Parse(i.rate);
      MDOC.KVL02824 = Number::Parse("16.00");
      MDOC.KVL02825 = Number::Parse("100.00");
    });
    if (i.data)
      StoreRow(Access::KVL02860, [&] {
        FEDOC.KVL02861 = type;
        FEDOC.KVL02862 = i.folio;
        FEDOC.KVL02863 = Time(10, 24, 7);
        // The year 2011 and the number 12345 come out joined in one field of the line, as
        // 201112345.
        FEDOC.KVL02864 = 2011;
        FEDOC.KVL02865 = "12345";
        FEDOC.KVL02870 = static_cast<ULONG>(i.cancelledOn);
        FEDOC.KVL02873 = "A";
      });
    StoreRow(Access::KVL02830, [&] {
      CPOR.KVL02831 = type;
      CPOR.KVL02832 = i.folio;
      CPOR.KVL02833 = 20;
      CPOR.KVL02847 = i.pays;
    });
  }
  static std::string Bytes(LONG from, LONG to) {
    salesreports::CfdList list;
    // The tables are opened before the fill reads them and stay open until the function returns.
    OpenTables t({Access::KVL00000, Access::KVL02800, Access::KVL02100, Access::KVL02860, Access::KVL02830,
                  Access::KVL02840, Access::KVL00100});
    salesreports::FillCfd(from, to, list);
    EXPECT_EQ(list.file, kFile);
    std::string bytes, error;
    EXPECT_TRUE(salesreports::CfdFileBytes(list, bytes, error)) << error;
    return bytes;
  }
  // Binary mode keeps the \r\n pairs, so the comparison covers the line ends too. A file that
  // cannot be opened reads as an empty string.
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(CfdListTest, TheMonthsFileHoldsItsIssuedAndCancelledInvoices) {
  // Issued and cancelled inside the month, so it gives two lines. The issued one is converted,
  // 100.00 x 20.5 = 2050.00 and 16.00 x 20.5 = 328.00; the cancelled one keeps 100.00 and 16.00.
  Store({.folio = 1523, .rate = "20.5", .cancelledOn = Date(3, 20, 2011)});
  Store({.folio = 7, .date = Date(3, 6, 2011), .pays = "Remitente"});
  Store({.folio = 8, .date = Date(2, 27, 2011), .cancelledOn = Date(3, 2, 2011)});  // issued in February
  Store({.folio = 9, .pays = "Otro"});                                               // no payer
  Store({.folio = 10, .data = false});                                               // no invoice data
  Store({.folio = 11}, "REM");                                                       // no certificate
  // Folio 7 is paid by the sender, so its RFC comes from this row and not from client 10.
  // Filtering OÑQ-880101-zZ9 leaves OQ880101Z9.
  StoreRow(Access::KVL02840, [] {
    ENCA.KVL02841 = "CP";
    ENCA.KVL02842 = 7;
    ENCA.KVL02843 = "Origen";
    ENCA.KVL02851 = "OÑQ-880101-zZ9";  // lower case and Ñ dropped
  });
  // Lines follow the issue date, not the order of storing. Folio 8 comes first with its cancelled
  // line alone, because its issue on 27 February lies outside the range.
  EXPECT_EQ(Bytes(Date(3, 1, 2011), Date(3, 31, 2011)),
            "|XYZ990101AB1|A|8|201112345|27/02/2011 10:24:07|100.00|16.00|0|I||||\r\n"
            "|XYZ990101AB1|A|1523|201112345|05/03/2011 10:24:07|2050.00|328.00|1|I||||\r\n"
            "|XYZ990101AB1|A|1523|201112345|05/03/2011 10:24:07|100.00|16.00|0|I||||\r\n"
            "|OQ880101Z9|A|7|201112345|06/03/2011 10:24:07|100.00|16.00|1|I||||\r\n");
}

TEST_F(CfdListTest, TwoMonthsAreRefusedAndAFailedWriteKeepsTheOldFile) {
  Store({.folio = 1});
  // Set before the window starts, since the window takes its first dates from it: the 15th gives
  // the 1st and the 31st of that month.
  GLO.VENFECHA = Date(3, 15, 2011);
  { std::ofstream(kFile, std::ios::binary) << "anterior\r\n"; }
  ui::START(RelacionCFD);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  EXPECT_EQ(Shown(kWindow, "Fecha Inicial:"), "01/03/2011");
  EXPECT_EQ(Shown(kWindow, "Fecha Final:"), "31/03/2011");
  KVL_OK(server->PickEntry(kWindow, "Dispositivo de Salida:", "Archivo"));
  KVL_OK(server->Type(kWindow, "Fecha Inicial:", "28/02/2011"));
  KVL_OK(server->Press(kWindow, "Reporte"));
  EXPECT_EQ(Box().text, "El rango de fechas debe ser del mismo mes . . .");
  ASSERT_TRUE(server->Settle());
  // The refusal moves the start date up to the end date. The next run therefore covers 31 March
  // alone and misses the invoice of the 5th, which is how the empty case comes about.
  EXPECT_EQ(Shown(kWindow, "Fecha Inicial:"), "31/03/2011");
  // Nothing listed: the old file stays.
  KVL_OK(server->Press(kWindow, "Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  EXPECT_EQ(Read(kFile), "anterior\r\n");
  // A folder in the file's place: reported, nothing replaced.
  std::filesystem::remove(kFile);
  // The folder has something inside, so it can neither be opened as a file nor be replaced by a
  // plain rename or remove.
  std::filesystem::create_directories(std::string(kFile) + "/dentro");
  KVL_OK(server->Type(kWindow, "Fecha Inicial:", "01/03/2011"));
  KVL_OK(server->Press(kWindow, "Reporte"));
  const ui::ShownMessage box = Box();
  // Finding the text at position 0 is a starts-with check, which leaves whatever follows the file
  // name open.
  EXPECT_EQ(box.text.rfind(std::string(salesreports::kFileNotWritten) + kFile, 0), 0u) << box.text;
  EXPECT_TRUE(std::filesystem::is_directory(kFile));
  std::filesystem::remove_all(kFile);
  // The start date is still 1 March from the previous attempt, so this run finds folio 1 and
  // writes it now that the name is free.
  KVL_OK(server->Press(kWindow, "Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Read(kFile), "|XYZ990101AB1|A|1|201112345|05/03/2011 10:24:07|100.00|16.00|1|I||||\r\n");
  KVL_OK(server->Press(kWindow, "&Cierra"));
  // The window runs on its own thread; it has to end before TearDown changes the working directory
  // under it.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
