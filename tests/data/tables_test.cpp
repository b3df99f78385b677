// Every table of the dictionary opens in a fresh data folder, takes a record
// and gives it back; the sibling tables the system never creates stay absent;
// the name slots are the ones each table is declared with.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "data_fixture.h"
#include "kavrel_schema.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "runtime/abc/files/record.h"
#include "tables/catalogs.h"
#include "tables/control.h"

namespace kvl::test::tables_test {

namespace {

// The flag is read from the stored descriptor, the one the alias comparison further down also
// uses. A true result means that no test here may expect the table to open.
bool NeverCreated(const storage::TableDesc& table) { return !table.stored().create; }

}  // namespace

using TablesTest = DataTest;

// Two passes over the schema depend on each other. The first leaves exactly one record in each
// base table's file and keeps a copy of it, under the address of the base's descriptor. The second
// opens the aliases and looks that copy up through their base pointer, so it can only run after
// the first has closed the files. A failed ASSERT ends the whole test at that table, and the trace
// names its label.
TEST_F(TablesTest, EveryTableOpensTakesARecordAndGivesItBack) {
  std::map<const storage::TableDesc*, RecordCopy> written;
  int opened = 0;
  for (const storage::TableDesc* table : schemaTables()) {
    // Aliases wait for the second pass. An insert through one here would put a second record into
    // the file it shares with its base, and the check for a single record would no longer hold.
    if (table->isAlias() || NeverCreated(*table)) continue;
    SCOPED_TRACE(table->label);
    FileManager* access = AccessOf(*table);
    ASSERT_NE(access, nullptr);
    ASSERT_EQ(access->TryOpen(), Level::Benign) << access->GetErrorText();
    ++opened;
    ASSERT_EQ(access->PrimeRecord(), Level::Benign);
    // Filling follows priming, so the generic values go into a record the manager has already
    // prepared for an insert.
    FillRecord(*table, access->Buffer());
    ASSERT_EQ(access->TryInsert(), Level::Benign) << access->GetErrorText();
    RecordCopy saved = access->SaveBuffer();
    // The buffer still holds the inserted values. Without this clear, the comparison below would
    // succeed even if the read brought nothing back.
    access->ClearBuffer();
    // Set puts the sequence at its start, so the first TryNext must return the record just added
    // and the second must find the end.
    ASSERT_EQ(access->Set(), Level::Benign);
    ASSERT_EQ(access->TryNext(), Level::Benign) << access->GetErrorText();
    EXPECT_TRUE(access->EqualBuffer(saved));
    // Running out of records is reported as Notify, which is neither Benign nor an error the test
    // has to clear.
    EXPECT_EQ(access->TryNext(), Level::Notify) << "one record only";
    // The copy is moved into the map only after its last use in the comparison above.
    written.emplace(table, std::move(saved));
    EXPECT_EQ(access->Close(), Level::Benign);
  }
  // The slot lists below name 239 tables on 203 elements. That makes 36 aliases, and four more
  // tables are never created, so 239 - 36 - 4 = 199 tables were opened.
  EXPECT_EQ(opened, 239 - 36 - 4);

  // An alias reads its base's record from the same file.
  for (const storage::TableDesc* table : schemaTables()) {
    // The mirror of the first filter: only aliases remain. They are opened and read but never
    // written, so the files still hold the single record from the first pass.
    if (!table->isAlias() || NeverCreated(*table)) continue;
    SCOPED_TRACE(table->label);
    FileManager* access = AccessOf(*table);
    ASSERT_EQ(access->TryOpen(), Level::Benign) << access->GetErrorText();
    ASSERT_EQ(access->Set(), Level::Benign);
    ASSERT_EQ(access->TryNext(), Level::Benign) << access->GetErrorText();
    // This check comes before the at() below, which throws when the base has no entry; a base
    // skipped or missed in the first pass fails here with the alias's label in the trace.
    ASSERT_TRUE(written.count(table->base));
    EXPECT_TRUE(EqualRecords(table->stored(), access->Buffer(), written.at(table->base).data()));
    access->Close();
  }
  // After every open, insert and read of both passes, no message may have reached the user.
  EXPECT_EQ(sink.Count(), 0u) << LastText();
}

// Collects the labels from the schema first and compares the whole set, so a fifth such table
// fails just as a missing one does. The same set then drives the open attempts.
TEST_F(TablesTest, TheFourSiblingTablesNeverCreatedStayAbsent) {
  std::set<std::string> never;
  for (const storage::TableDesc* table : schemaTables())
    if (NeverCreated(*table)) never.insert(table->label);
  // The set orders its labels, so the order in which the schema lists its tables has no influence
  // on the comparison.
  EXPECT_EQ(never, (std::set<std::string>{"SBA0100", "SBB5000", "SBC4100", "SBD0100"}));

  for (const std::string& label : never) {
    SCOPED_TRACE(label);
    const storage::TableDesc* table = storage::registry().find(label);
    FileManager* access = AccessOf(*table);
    // The second attempt shows that the first failed open left no file behind: had it created one,
    // this open would succeed or give another error.
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_NE(access->TryOpen(), Level::Benign);
      EXPECT_EQ(access->GetError(), static_cast<long>(storage::ErrorCode::FileNotFound));
      EXPECT_FALSE(access->Opened());
    }
  }
  // The sibling tables that are created open beside them.
  for (const char* label : {"SBD0900", "SBD0910", "SBE0100"}) {
    FileManager* access = AccessOf(*storage::registry().find(label));
    EXPECT_EQ(access->TryOpen(), Level::Benign) << label << ": " << access->GetErrorText();
    access->Close();
  }
}

// The slots of the tables, element by element: the tables each element
// names (a base and its aliases share their base's element).
TEST(SlotTable, EveryTableHasTheSlotItsFamilyGivesIt) {
  // Keys are the slot names as the descriptors spell them, and each list is in ascending label
  // order to match the sort below. Numbers that no table uses, such as GLO:COM[22] or GLO:LLAN[1],
  // have no entry, so a table declared on one of them fails the comparison.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"GLO:GEN[1]", {"KVL00000"}}, {"GLO:GEN[3]", {"KVL91000", "KVL91200"}},
      {"GLO:COM[1]", {"KVL00100", "KVL90100", "KVL90110"}}, {"GLO:COM[2]", {"KVL00110"}},
      {"GLO:COM[3]", {"KVL00120"}}, {"GLO:COM[4]", {"KVL00130"}}, {"GLO:COM[5]", {"KVL00140"}},
      {"GLO:COM[6]", {"KVL00200"}}, {"GLO:COM[7]", {"KVL00300"}}, {"GLO:COM[8]", {"KVL00400"}},
      {"GLO:COM[9]", {"KVL00410"}}, {"GLO:COM[10]", {"KVL00420"}}, {"GLO:COM[11]", {"KVL00440"}},
      {"GLO:COM[12]", {"KVL00500"}}, {"GLO:COM[13]", {"KVL00600"}}, {"GLO:COM[14]", {"KVL00610"}},
      {"GLO:COM[15]", {"KVL00700"}}, {"GLO:COM[16]", {"KVL00800"}}, {"GLO:COM[17]", {"KVL00810"}},
      {"GLO:COM[18]", {"KVL00820"}}, {"GLO:COM[19]", {"KVL00900", "KVL00910"}},
      {"GLO:COM[20]", {"KVL00150"}}, {"GLO:COM[21]", {"KVL00160"}}, {"GLO:COM[23]", {"KVL91100"}},
      {"GLO:COM[24]", {"KVL91300"}}, {"GLO:COM[25]", {"KVL91400"}}, {"GLO:COM[26]", {"KVL91500"}},
      {"GLO:CAR[1]", {"KVL01000"}}, {"GLO:CAR[2]", {"KVL01100"}}, {"GLO:CAR[3]", {"KVL01110"}},
      {"GLO:CAR[4]", {"KVL01200", "KVL01210"}}, {"GLO:CAR[5]", {"KVL01300"}},
      {"GLO:CAR[6]", {"KVL01400"}}, {"GLO:CAR[7]", {"KVL01500"}},
      {"GLO:CAR[8]", {"KVL01600", "KVL01610"}}, {"GLO:CAR[9]", {"KVL01700", "KVL01710"}},
      {"GLO:CAR[10]", {"KVL01720"}}, {"GLO:CAR[11]", {"KVL01730"}}, {"GLO:CAR[12]", {"KVL01740"}},
      {"GLO:CAR[13]", {"KVL01800"}}, {"GLO:CAR[14]", {"KVL01810"}}, {"GLO:CAR[15]", {"KVL01820"}},
      {"GLO:CAR[16]", {"KVL01840"}}, {"GLO:CAR[17]", {"KVL01850"}}, {"GLO:CAR[18]", {"KVL01880"}},
      {"GLO:CAR[19]", {"KVL01890", "KVL11890"}}, {"GLO:CAR[20]", {"KVL01900"}},
      {"GLO:CAR[21]", {"KVL01910"}},
      {"GLO:PRO[1]", {"KVL06000"}}, {"GLO:PRO[2]", {"KVL06100"}}, {"GLO:PRO[3]", {"KVL06110"}},
      {"GLO:PRO[4]", {"KVL06200"}}, {"GLO:PRO[5]", {"KVL06300"}}, {"GLO:PRO[6]", {"KVL06400"}},
      {"GLO:VEN[1]", {"KVL02000"}}, {"GLO:VEN[2]", {"KVL02100"}}, {"GLO:VEN[3]", {"KVL02110"}},
      {"GLO:VEN[4]", {"KVL02120"}}, {"GLO:VEN[5]", {"KVL02130"}}, {"GLO:VEN[6]", {"KVL02140"}},
      {"GLO:VEN[7]", {"KVL02200"}}, {"GLO:VEN[8]", {"KVL02300", "KVL02310"}},
      {"GLO:VEN[9]", {"KVL02400"}}, {"GLO:VEN[10]", {"KVL02700"}}, {"GLO:VEN[11]", {"KVL02710"}},
      {"GLO:VEN[12]", {"KVL02800", "KVL02850"}}, {"GLO:VEN[13]", {"KVL02810"}},
      {"GLO:VEN[14]", {"KVL02820"}}, {"GLO:VEN[15]", {"KVL02830"}}, {"GLO:VEN[16]", {"KVL02840"}},
      {"GLO:VEN[17]", {"KVL02860"}}, {"GLO:VEN[18]", {"KVL02870"}}, {"GLO:VEN[19]", {"KVL02880"}},
      {"GLO:VEN[20]", {"KVL02900"}}, {"GLO:VEN[21]", {"KVL02910"}},
      {"GLO:VEN[22]", {"KVL02500", "KVL02530"}}, {"GLO:VEN[23]", {"KVL02510"}},
      {"GLO:VEN[24]", {"KVL02520", "KVL02540"}},
      {"GLO:KVL[1]", {"KVL03000"}}, {"GLO:KVL[2]", {"KVL03100"}}, {"GLO:KVL[3]", {"KVL03110"}},
      {"GLO:KVL[4]", {"KVL03120"}}, {"GLO:KVL[5]", {"KVL03200"}},
      {"GLO:KVL[6]", {"KVL03210", "KVL03220"}}, {"GLO:KVL[7]", {"KVL03230"}},
      {"GLO:KVL[8]", {"KVL03240"}}, {"GLO:KVL[9]", {"KVL03300"}},
      {"GLO:KVL[10]", {"KVL03310", "KVL03320"}}, {"GLO:KVL[11]", {"KVL03340"}},
      {"GLO:KVL[12]", {"KVL03400"}}, {"GLO:KVL[13]", {"KVL03410"}}, {"GLO:KVL[14]", {"KVL03420"}},
      {"GLO:KVL[15]", {"KVL03430"}}, {"GLO:KVL[16]", {"KVL03500"}}, {"GLO:KVL[17]", {"KVL03600"}},
      {"GLO:KVL[18]", {"KVL03610"}}, {"GLO:KVL[19]", {"KVL03620"}}, {"GLO:KVL[20]", {"KVL03640"}},
      {"GLO:KVL[21]", {"KVL03700"}}, {"GLO:KVL[22]", {"KVL03800"}}, {"GLO:KVL[23]", {"KVL03810"}},
      {"GLO:KVL[24]", {"KVL03820"}}, {"GLO:KVL[25]", {"KVL03830"}},
      {"GLO:KVL[26]", {"KVL03900", "KVL13900"}}, {"GLO:KVL[27]", {"KVL03910", "KVL13910"}},
      {"GLO:KVL[28]", {"KVL03920", "KVL03990"}}, {"GLO:KVL[29]", {"KVL03930", "KVL03980"}},
      {"GLO:KVL[30]", {"KVL03940", "KVL13940"}}, {"GLO:KVL[31]", {"KVL03950", "KVL03970"}},
      {"GLO:KVL[32]", {"KVL03960", "KVL13960"}}, {"GLO:KVL[33]", {"KVL43400"}},
      {"GLO:KVL[34]", {"KVL43920"}}, {"GLO:KVL[35]", {"KVL43940"}},
      {"GLO:ALM[1]", {"KVL05000"}}, {"GLO:ALM[2]", {"KVL05100"}}, {"GLO:ALM[3]", {"KVL05110"}},
      {"GLO:ALM[4]", {"KVL05120"}}, {"GLO:ALM[5]", {"KVL05140"}}, {"GLO:ALM[6]", {"KVL05200"}},
      {"GLO:ALM[7]", {"KVL05210"}}, {"GLO:ALM[8]", {"KVL05300"}}, {"GLO:ALM[9]", {"KVL05400"}},
      {"GLO:ALM[10]", {"KVL05410"}}, {"GLO:ALM[11]", {"KVL05420"}}, {"GLO:ALM[12]", {"KVL05500"}},
      {"GLO:ALM[13]", {"KVL05510"}}, {"GLO:ALM[14]", {"KVL05600"}}, {"GLO:ALM[15]", {"KVL05610"}},
      {"GLO:ALM[16]", {"KVL05700", "KVL05710"}}, {"GLO:ALM[17]", {"KVL05800", "KVL05820"}},
      {"GLO:ALM[18]", {"KVL05810", "KVL05830"}},
      {"GLO:NOM[1]", {"KVL07400"}}, {"GLO:NOM[2]", {"KVL07410"}}, {"GLO:NOM[3]", {"KVL07420"}},
      {"GLO:NOM[4]", {"KVL07430"}}, {"GLO:NOM[5]", {"KVL07500"}}, {"GLO:NOM[6]", {"KVL07510"}},
      {"GLO:CON[2]", {"KVL08100", "KVL18100"}}, {"GLO:CON[3]", {"KVL08110"}},
      {"GLO:CON[4]", {"KVL08120"}},
      {"GLO:LLAN[2]", {"KVL04100", "KVL04110"}}, {"GLO:LLAN[3]", {"KVL04200"}},
      {"GLO:LLAN[4]", {"KVL04300"}}, {"GLO:LLAN[5]", {"KVL04400"}}, {"GLO:LLAN[6]", {"KVL04500"}},
      {"GLO:LLAN[7]", {"KVL04600"}}, {"GLO:LLAN[8]", {"KVL04700"}}, {"GLO:LLAN[9]", {"KVL04800"}},
      {"GLO:LLAN[10]", {"KVL04810", "KVL04830"}}, {"GLO:LLAN[11]", {"KVL04820"}},
      {"GLO:LLAN[12]", {"KVL04900", "KVL04910"}},
      {"GLO:MAN[1]", {"KVL09000"}}, {"GLO:MAN[2]", {"KVL09100"}}, {"GLO:MAN[3]", {"KVL09110"}},
      {"GLO:MAN[4]", {"KVL09120"}}, {"GLO:MAN[5]", {"KVL09130"}}, {"GLO:MAN[6]", {"KVL09200"}},
      {"GLO:MAN[7]", {"KVL09300"}}, {"GLO:MAN[8]", {"KVL09400"}}, {"GLO:MAN[9]", {"KVL09410"}},
      {"GLO:MAN[10]", {"KVL09420"}}, {"GLO:MAN[11]", {"KVL09500"}}, {"GLO:MAN[12]", {"KVL09510"}},
      {"GLO:MAN[13]", {"KVL09600", "KVL09620"}}, {"GLO:MAN[14]", {"KVL09610", "KVL09630"}},
      {"GLO:MAN[15]", {"KVL09700", "KVL09710"}}, {"GLO:MAN[16]", {"KVL09720", "KVL09730"}},
      {"GLO:MAN[17]", {"KVL09800"}}, {"GLO:MAN[18]", {"KVL09900"}}, {"GLO:MAN[19]", {"KVL09910"}},
      {"GLO:MAN[20]", {"KVL09920"}}, {"GLO:MAN[21]", {"KVL09930"}},
      {"GLO:TAX[1]", {"KVL20000"}}, {"GLO:TAX[2]", {"KVL20100"}}, {"GLO:TAX[3]", {"KVL20200"}},
      {"GLO:TAX[4]", {"KVL20300"}}, {"GLO:TAX[5]", {"KVL20400"}},
      {"GLO:TAX[6]", {"KVL20500", "KVL21500"}}, {"GLO:TAX[7]", {"KVL20600"}},
      {"GLO:TAX[8]", {"KVL20700", "KVL20710"}}, {"GLO:TAX[9]", {"KVL20720"}},
      {"GLO:TAX[10]", {"KVL20800", "KVL21800"}}, {"GLO:TAX[11]", {"KVL20810"}},
      {"GLO:TAX[12]", {"KVL20820"}}, {"GLO:TAX[13]", {"KVL20830"}}, {"GLO:TAX[14]", {"KVL20850"}},
      {"GLO:TAX[15]", {"KVL20860"}}, {"GLO:TAX[16]", {"KVL20870"}},
      {"GLO:TAX[17]", {"KVL20900", "KVL21900"}}, {"GLO:TAX[18]", {"KVL20910"}},
      {"GLO:CRM[1]", {"KVL30100"}}, {"GLO:CRM[2]", {"KVL30110"}}, {"GLO:CRM[3]", {"KVL30200"}},
      {"GLO:CRM[4]", {"KVL30300"}}, {"GLO:CRM[5]", {"KVL30400"}}, {"GLO:CRM[6]", {"KVL30500"}},
      {"GLO:VORN[1]", {"SBA0100"}}, {"GLO:VORN[2]", {"SBB5000"}}, {"GLO:VORN[3]", {"SBC4100"}},
      {"GLO:VORN[4]", {"SBD0100"}}, {"GLO:VORN[5]", {"SBD0900"}}, {"GLO:VORN[6]", {"SBD0910"}},
      {"GLO:VORN[7]", {"SBE0100"}}};
  std::map<std::string, std::vector<std::string>> declared;
  for (const storage::TableDesc* table : schemaTables()) {
    // A name that matches the expected text is not enough: it must also resolve to an actual slot.
    ASSERT_NE(SlotOf(table->slotName), nullptr) << table->label << " " << table->slotName;
    declared[table->slotName].push_back(table->label);
  }
  // Labels arrive in schema order. Sorting puts a base and its aliases in the order of the
  // expected lists, for example KVL00100, KVL90100, KVL90110 for GLO:COM[1].
  for (auto& [slot, labels] : declared) std::sort(labels.begin(), labels.end());
  // Equality of the maps works both ways: a missing element, an extra one and a table moved to
  // another element all fail.
  EXPECT_EQ(declared, expected);
}

// Starts from cleared slots, so the names checked here come from this binding and not from the
// fixture's setup.
TEST_F(TablesTest, BindingAFolderFillsTheSlotsAndBaseAndAliasShareTheFile) {
  ClearSlots();
  BindSlots(folder, false);
  EXPECT_EQ(std::string(GLO.LLAN[6]), folder + "KVL04510.Kdt");
  EXPECT_EQ(std::string(GLO.COM[12]), folder + "KVL00500.Kdt");
  EXPECT_EQ(std::string(GLO.VORN[1]), folder + "Vorn/Ordel/SBA0100.Kdt");
  // Binding a folder leaves these slots blank, although tables are declared on elements 1 to 6.
  // Counting starts at 1, as the element numbers do.
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(std::string(GLO.CRM[i]), "") << i;
  for (const storage::TableDesc* table : schemaTables()) {
    if (!table->isAlias()) continue;
    EXPECT_EQ(AccessOf(*table)->FileName(), AccessOf(*table->base)->FileName()) << table->label;
  }
  // A record added through the base is the alias's record.
  ASSERT_EQ(Access::KVL00900->TryOpen(), Level::Benign);
  // Both managers have the file open at once, so the alias has to see a record that is added after
  // its own open.
  ASSERT_EQ(Access::KVL00910->TryOpen(), Level::Benign);
  Access::KVL00900->PrimeRecord();
  UDEM.KVL00902 = "Kilogramo";
  ASSERT_EQ(Access::KVL00900->TryInsert(), Level::Benign) << Access::KVL00900->GetErrorText();
  // Base and alias have separate buffers. The insert leaves the new record's number in the base's
  // buffer only, and the fetch takes its key value from the alias's buffer, so the number must be
  // copied over first.
  AUDEM.KVL00901 = UDEM.KVL00901;
  // The key descriptor belongs to the base, and it serves the alias's manager as well.
  ASSERT_EQ(Access::KVL00910->TryFetch(KVL00900::PKID_UDEM), Level::Benign);
  EXPECT_EQ(std::string(AUDEM.KVL00902), "Kilogramo");
}

TEST_F(TablesTest, TheTextTablesReadTheFileTheirSlotNamesWhateverItHolds) {
  {
    // The inner block ends the life of both streams, which flushes and closes the files before the
    // managers open them. Binary mode writes the line ends exactly as given on every platform.
    std::ofstream csv(std::string(GLO.COM[25]), std::ios::binary);
    // The first line combines a quoted comma with a CR LF ending; an empty line and a shorter line
    // ending in LF follow. Only the first is read below: it must give three fields, with the
    // quotes removed, the inner comma kept and no CR left on "tres".
    csv << "uno,\"dos, con coma\",tres\r\n\n1,2\n";
    std::ofstream lines(std::string(GLO.COM[26]), std::ios::binary);
    lines << "<cfdi:Comprobante Version=\"4.0\">\n";
  }
  ASSERT_EQ(Access::KVL91400->TryOpen(), Level::Benign) << Access::KVL91400->GetErrorText();
  ASSERT_EQ(Access::KVL91400->Set(), Level::Benign);
  ASSERT_EQ(Access::KVL91400->TryNext(), Level::Benign);
  EXPECT_EQ(std::string(BAS.KVL91401), "uno");
  EXPECT_EQ(std::string(BAS.KVL91402), "dos, con coma");
  EXPECT_EQ(std::string(BAS.KVL91403), "tres");
  ASSERT_EQ(Access::KVL91500->TryOpen(), Level::Benign) << Access::KVL91500->GetErrorText();
  ASSERT_EQ(Access::KVL91500->Set(), Level::Benign);
  ASSERT_EQ(Access::KVL91500->TryNext(), Level::Benign);
  // The expected text is 17 characters long, so the rest of the line and any padding of the field
  // play no part.
  EXPECT_EQ(std::string(TASC.KVL91501).substr(0, 17), "<cfdi:Comprobante");
}

// A manager takes its file name from the slot when it opens. Rebinding therefore leaves an open
// table alone, and only the close followed by a new open moves it to the other folder.
TEST_F(TablesTest, AnotherCompanysSlotsMoveOnlyTablesOpenedAfterwards) {
  const std::string other = folder + "otra/";
  std::filesystem::create_directories(other);
  ASSERT_EQ(Access::KVL00500->TryOpen(), Level::Benign);
  Access::KVL00500->PrimeRecord();
  MOT.KVL00502 = "Primera empresa";
  ASSERT_EQ(Access::KVL00500->TryInsert(), Level::Benign);

  // The slots already name the first folder at this point, and the table is still open on it.
  BindSlots(other, true);
  EXPECT_EQ(Access::KVL00500->FileName(), folder + "KVL00500.Kdt") << "an open table stays where it is";
  EXPECT_EQ(Access::KVL00500->Records(), 1);
  Access::KVL00500->Close();
  ASSERT_EQ(Access::KVL00500->TryOpen(), Level::Benign);
  EXPECT_EQ(Access::KVL00500->FileName(), other + "KVL00500.Kdt");
  // The new folder had no such file, so the open creates an empty one; the record of the first
  // company stays behind in its own folder.
  EXPECT_EQ(Access::KVL00500->Records(), 0);
  Access::KVL00500->Close();
}

// A data folder of an older installation: the unit-of-measure table written
// before its conversion factor existed (version 1). Opening it through the
// alias converts it as opening the base would, and the record keeps its values.
TEST_F(TablesTest, AnOlderTableIsConvertedWhenItsAliasOpensIt) {
  // Works on a copy of the descriptor, so the declared one stays at its current version for the
  // opens below.
  storage::TableDesc older = desc::KVL00900;
  older.version = 1;
  // Keeps fields 0 and 1, the number and the description. Field 2 is the one the conversion has to
  // add.
  older.fields = desc::KVL00900.fields.first(2);
  {
    KVL00900 rec;
    storage::Table table(older, &rec);
    // GLO:COM[19] is the element the base and its alias share, so the alias opens this very file
    // later.
    ASSERT_TRUE(table.open(std::string(GLO.COM[19]))) << table.error().text;
    rec.KVL00901 = 7;
    rec.KVL00902 = "Tonelada";
    ASSERT_TRUE(table.add()) << table.error().text;
    // The file must be closed before the manager opens it, since the conversion has to rewrite
    // records with the longer layout.
    table.close();
  }
  ASSERT_EQ(Access::KVL00910->TryOpen(), Level::Benign) << Access::KVL00910->GetErrorText();
  ASSERT_EQ(Access::KVL00910->Set(), Level::Benign);
  ASSERT_EQ(Access::KVL00910->TryNext(), Level::Benign);
  EXPECT_EQ(AUDEM.KVL00901, 7u);
  EXPECT_EQ(std::string(AUDEM.KVL00902), "Tonelada");
  // The old file held no value for this field, so the converted record shows zero. The base's
  // field descriptor is applied to the alias's buffer, which relies on both having the same
  // layout.
  EXPECT_EQ(storage::fieldText(desc::KVL00900.fields[2], &AUDEM), "0.000");
  Access::KVL00910->Close();
  // Now at the declared version: the base opens it unchanged.
  ASSERT_EQ(Access::KVL00900->TryOpen(), Level::Benign) << Access::KVL00900->GetErrorText();
  // The conversion neither lost the record nor wrote it twice.
  EXPECT_EQ(Access::KVL00900->Records(), 1);
}

}  // namespace kvl::test
