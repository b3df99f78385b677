// The catalog import's passes on small files: what each writes, the rows it
// leaves out by line, the unit type the first pass creates, and a second
// import of the same files that changes nothing.
#include <gtest/gtest.h>

#include "runtime/core/datetime.h"
#include "tests/imports/imports_fixture.h"

namespace kvl::test::catalog_passes_test {
namespace {

using imports::Outcome;

// The helpers turn stored rows into short strings. Each one fetches into the table's shared record
// buffer and reads it at once, so a later fetch on the same table replaces what the fields hold.
class CatalogImport : public ImportTest {
 protected:
  // The route runs from city 1 to city 2, a pair that no line of routesFile gives, so these routes
  // only occupy numbers and are never the ones an import updates.
  void StoreRoute(ULONG id) {
    Store(Access::KVL03400, [&] {
      RUTA.KVL03401 = id;
      RUTA.KVL03402 = "RUTA " + std::to_string(id);
      RUTA.KVL03403 = 1;
      RUTA.KVL03404 = 2;
    });
  }
  std::string Route(ULONG id) {
    if (!Fetch(KVL03400::PKID_RUTA, id)) return "none";
    return std::string(RUTA.KVL03402.Clip()) + " " + std::to_string(RUTA.KVL03403) + ">" +
           std::to_string(RUTA.KVL03404) + " km " + std::to_string(RUTA.KVL03406) + " viaje " +
           RUTA.KVL03409.ToString() + " litro " + RUTA.KVL03412.ToString();
  }
  // The tolls for 5, 6 and 9 axles, in the order of the file's last three columns. A missing row
  // reads "none" and a stored zero "0.00", so the two cannot be confused. Every value is followed
  // by a space, the last one too, and the expected strings keep it.
  std::string Tolls(ULONG route) {
    std::string out;
    for (USHORT axles : {5, 6, 9})
      out += (Fetch(KVL03410::PKPEAJES, route, 1, axles) ? PRUT.KVL03414.ToString() : std::string("none")) + " ";
    return out;
  }
  std::string City(ULONG id) { return Fetch(KVL01200::PKID_CIUDAD, id) ? std::string(CCIU.KVL01202.Clip()) : "none"; }
  std::string UnitType() {
    return Fetch(KVL03200::PKID_TUNIDAD, 1) ? std::string(TUNI.KVL03202.Clip()) + " " + std::to_string(TUNI.KVL03204) +
                                                  "/" + std::to_string(TUNI.KVL03205) + "/" +
                                                  std::to_string(TUNI.KVL03206)
                                            : "none";
  }

  const std::vector<std::string> routesFile = {
      "ASA,12-TAR NORTE,100,MONTERREY,250,900.5,\"$1,100.00\",1200,-15",
      "PEP,0-PLANTA,100,MONTERREY,10,1,1,1,1",
      "ASA,12-TAR NORTE,100,MONTERREY,260,1.12345678,1100,\"1,250.50\",",
      "ASA,TAR SIN NUMERO,100,MONTERREY,10,1,1,1,1",
      "100,MONTERREY,ASA,12-TAR NORTE,250,2,3,4,5",
  };
};

TEST_F(CatalogImport, RoutesWithCitiesAndTollsNumberedAboveTheHighest) {
  // Number 6 is left free on purpose. The new routes must become 8 and 9, which shows that
  // numbering goes on from the highest one and does not fill gaps. The six routes here and the two
  // new ones make the count of 8.
  for (ULONG id : {1, 2, 3, 4, 5, 7}) StoreRoute(id);
  bool stop = false;
  const Outcome o = imports::ImportRoutes(File("rutas.csv", routesFile), "Por Litro 1", stop);
  ASSERT_TRUE(o.ok()) << o.failure;
  EXPECT_FALSE(stop);
  // A city-group origin takes its number from the front of its name, raised by 1000: "12-TAR
  // NORTE" becomes city 1012. An ordinary city such as 100 keeps the code in the file.
  EXPECT_EQ(City(1012), "12-TAR NORTE");
  EXPECT_EQ(City(100), "MONTERREY");
  EXPECT_EQ(City(0), "none");
  // The third line updates the route of the first; the last adds the return.
  EXPECT_EQ(Route(8), "12-TAR NORTE - MONTERREY 1012>100 km 260 viaje 0.00 litro 1.12345678");
  EXPECT_EQ(Tolls(8), "1100.00 1250.50 0.00 ");
  EXPECT_EQ(Route(9), "MONTERREY - 12-TAR NORTE 100>1012 km 250 viaje 0.00 litro 2.00000000");
  EXPECT_EQ(Tolls(9), "3.00 4.00 5.00 ");
  EXPECT_EQ(Count(Access::KVL03400), 8u);
  // The PLANTA row gives no route and is passed over without a word; the
  // city-group row without a number is listed.
  EXPECT_EQ(LeftOutLines(o), (std::vector<std::size_t>{4}));
  EXPECT_EQ(UnitType(), "Tractor 3/10/0");
}

// The routes pass and the units pass each create unit type 1 with values of their own, but only
// when it does not exist yet. With both files the routes go first, so the type is "Tractor" and
// the units pass leaves it so.
TEST_F(CatalogImport, TheFirstPassToRunCreatesUnitTypeOne) {
  const std::string units = File("unidades.csv", {",101,ECO-101,2010"});
  imports::CatalogFiles both;
  both.routes = File("rutas.csv", routesFile);
  both.units = units;
  EXPECT_FALSE(imports::ImportCatalogs(both).stopped);
  EXPECT_EQ(UnitType(), "Tractor 3/10/0");

  // Both tables are emptied so that the units pass finds no type 1 and has to create it, and so
  // that unit 101 is inserted again, pointing to that new type.
  Empty(Access::KVL03200);
  Empty(Access::KVL03210);
  imports::CatalogFiles unitsOnly;
  unitsOnly.units = units;
  imports::ImportCatalogs(unitsOnly);
  EXPECT_EQ(UnitType(), "Carros 2/4/1");
  ASSERT_TRUE(Fetch(KVL03210::PKID_UNIDAD, 101));
  EXPECT_EQ(UNI.KVL03213, 1u);
}

TEST_F(CatalogImport, UnitsDriversFuelNotesReadingsAndSpareParts) {
  // The fuel note's tax split depends on these two: sales settings that name VAT type 4, and that
  // type at 16 percent. The note's total of 116 then splits into 100.00 and 16.00.
  StoreVatType(4, 16);
  StoreSalesSettings(4);
  StoreUnit(5, "ECO-5");
  const LONG day = Date(3, 15, 2010);
  imports::CatalogFiles f;
  f.units = File("unidades.csv", {
                                     ",101,ECO-101,2010,SER1,ABC123,7,3,POL-1,03/15/2010,125000,Kenworth,T800",
                                     ",5,OTRA,2011",
                                     ",102,ECO-102,2010,,,,,,02/30/2010",
                                     ",103,ECO-5,2010",
                                     ",104,ECO-104,1850",
                                 });
  f.drivers = File("operadores.csv", {
                                         ",7,PEREZ,LOPEZ,JUAN,Juanito,LIC-1,15/03/2010,Calle 1,Centro,Entre,83451234,"
                                         "5512345678,PELJ800101,IMSS-1",
                                         ",8,GARZA,,ANA,,,15/03/2010",
                                         ",9,PEREZ,LOPEZ,JUAN",
                                         ",10,SOLIS,,LUIS,,LIC-2,31/04/2010",
                                     });
  f.fuelNotes = File("combustible.csv", {
                                            ",55,101,15/03/2010,7,1000,1250,116,100.5,1.15423,2.4876",
                                            ",56,101,32/03/2010,7,0,0,10",
                                            ",,101,15/03/2010",
                                        });
  f.readings = File("kms.csv", {
                                   ",101,1," + std::to_string(day) + ",7,1000,1250,1,0",
                                   ",101,2," + std::to_string(day) + ",7,1250,1300,1,1",
                                   ",101,3,15/03/2010,7,1300,1400",
                               });
  f.spareParts = File("refacciones.csv", {
                                             "1,F1,750100,FILTRO,Filtro,,1,4,0,0,,85.5,15/03/2010,,",
                                             "2,F2,750101,FILTRO",
                                             "0,F3,750102,FILTRO",
                                             "0,,,SIN CLAVE",
                                         });
  const imports::CatalogResult first = imports::ImportCatalogs(f);
  // Only files that were given get a pass, so with no routes file index 0 is the units, followed
  // by drivers, fuel notes, readings and spare parts.
  ASSERT_EQ(first.passes.size(), 5u);
  for (const auto& p : first.passes) EXPECT_TRUE(p.outcome.ok()) << p.caption << ": " << p.outcome.failure;
  EXPECT_EQ(LeftOutLines(first.passes[0].outcome), (std::vector<std::size_t>{3, 4, 5}));
  EXPECT_EQ(first.passes[0].outcome.stored, 1u);
  EXPECT_EQ(LeftOutLines(first.passes[1].outcome), (std::vector<std::size_t>{3, 4}));
  // A note without folio and a part without number or id are passed over
  // without a word.
  EXPECT_EQ(LeftOutLines(first.passes[2].outcome), (std::vector<std::size_t>{2}));
  EXPECT_EQ(LeftOutLines(first.passes[3].outcome), (std::vector<std::size_t>{3}));
  EXPECT_EQ(LeftOutLines(first.passes[4].outcome), (std::vector<std::size_t>{}));

  ASSERT_TRUE(Fetch(KVL03210::PKID_UNIDAD, 101));
  EXPECT_EQ(UNI.KVL03229, static_cast<ULONG>(day));
  EXPECT_EQ(std::string(UNI.KVL03216.Clip()), "T800");
  ASSERT_TRUE(Fetch(KVL03210::PKID_UNIDAD, 5));
  EXPECT_EQ(std::string(UNI.KVL03212.Clip()), "ECO-5");

  ASSERT_TRUE(Fetch(KVL03600::PKID_OPERADOR, 7));
  EXPECT_EQ(std::string(TOPE.KVL03402.Clip()), "PEREZ LOPEZ JUAN");
  EXPECT_EQ(std::string(TOPE.KVL03620.Clip()), "Chofer");
  EXPECT_EQ(TOPE.KVL03621, day);
  EXPECT_EQ(std::string(TOPE.KVL03633.Clip()), "Celular: 5512345678");
  EXPECT_EQ(std::string(TOPE.KVL03636.Clip()), "Ninguno");
  ASSERT_TRUE(Fetch(KVL03600::PKID_OPERADOR, 8));
  // The empty second surname keeps its separator, hence the two spaces. Without a licence number
  // neither the licence type nor its date is stored, although the file gives a date.
  EXPECT_EQ(std::string(TOPE.KVL03402.Clip()), "GARZA  ANA");
  EXPECT_EQ(std::string(TOPE.KVL03620.Clip()), "");
  EXPECT_EQ(TOPE.KVL03621, 0);

  ASSERT_EQ(Count(Access::KVL03940), 1u);
  // The note is read as the first row in sequence, not by key, which is only right because the
  // count above has proved there is exactly one.
  Access::KVL03940->Set();
  Access::KVL03940->TryNext();
  EXPECT_EQ(CVIA.KVL03959.ToString(), "116.00");
  EXPECT_EQ(CVIA.KVL03947.ToString(), "100.00");
  EXPECT_EQ(CVIA.KVL03958.ToString(), "16.00");
  EXPECT_EQ(CVIA.KVL03945.ToString(), "100.500");
  EXPECT_EQ(CVIA.KVL03943, GLO.KVLFECHA);

  ASSERT_TRUE(Fetch(KVL09700::PKID_MOVIMIENTO, 1));
  // The distance is the final reading less the initial one: 1250 - 1000 = 250, and 1300 - 1250 =
  // 50. The second field repeats the distance for the row whose last column is 1 and stays 0 for
  // the row where it is 0.
  EXPECT_EQ(DKMS.KVL09708, 250u);
  EXPECT_EQ(DKMS.KVL09707, 0u);
  ASSERT_TRUE(Fetch(KVL09700::PKID_MOVIMIENTO, 2));
  EXPECT_EQ(DKMS.KVL09708, 50u);
  EXPECT_EQ(DKMS.KVL09707, 50u);

  std::vector<std::string> parts;
  for (const auto& [n, id] : std::vector<std::pair<ULONG, const char*>>{{1, "F1"}, {2, "F2"}, {0, "F3"}})
    if (Fetch(KVL05100::PKID_ARTICULO, n, id)) parts.push_back(std::string(ART.KVL05103.Clip()));
  // Three parts share one description, so the later ones get a suffix that moves on by one
  // character: "-@" first, then "-A". Part F3 has number 0 but does have an id, which is enough
  // for it to be stored.
  EXPECT_EQ(parts, (std::vector<std::string>{"FILTRO", "FILTRO-@", "FILTRO-A"}));

  // The same files again change nothing.
  const Kept before({Access::KVL03200, Access::KVL03210, Access::KVL03600, Access::KVL03940, Access::KVL09700,
                     Access::KVL05100});
  // Units, drivers, notes, readings and parts must all be recognised as already present. For F2
  // that means the suffixed description is kept, though the file still says plain "FILTRO".
  const imports::CatalogResult second = imports::ImportCatalogs(f);
  for (const auto& p : second.passes) EXPECT_TRUE(p.outcome.ok()) << p.caption;
  before.ExpectUnchanged();
}

// Exponents, hexadecimal, stray letters and thousands commas in a plain number all leave the row
// out, and the reason quotes the text as written. Toll columns are amounts and do accept
// "$1,000.00". Rows left out are no failure: the pass still ends ok.
TEST_F(CatalogImport, NumbersThatAreNotPlainLeaveTheirRowOutBeforeAnythingIsWritten) {
  const auto LeftOut = [](const Outcome& o) {
    std::vector<std::string> out;
    for (const auto& l : o.leftOut) out.push_back(std::to_string(l.line) + ": " + l.why);
    return out;
  };
  bool stop = false;
  // Each route names new cities: a row left out adds none.
  const Outcome routes = imports::ImportRoutes(File("rutas.csv", {
                                                                     "101,UNO,201,DOS,2.5E+2,1,1,1,1",
                                                                     "102,TRES,202,CUATRO,250,\"1,5\",1,1,1",
                                                                     "103,CINCO,203,SEIS,250,1,1e3,1,1",
                                                                     "1e2,SIETE,204,OCHO,250,1,1,1,1",
                                                                     "105,NUEVE,205,DIEZ,250,1,\"$1,000.00\",2,3",
                                                                 }),
                                               "Por Viaje", stop);
  ASSERT_TRUE(routes.ok()) << routes.failure;
  EXPECT_EQ(LeftOut(routes), (std::vector<std::string>{"1: número no válido: 2.5E+2", "2: número no válido: 1,5",
                                                       "3: importe no válido: 1e3",
                                                       "4: origen no válido: 1e2 SIETE"}));
  for (ULONG city : {101, 201, 102, 202, 103, 203, 204}) EXPECT_EQ(City(city), "none") << city;
  EXPECT_EQ(Count(Access::KVL03400), 1u);
  EXPECT_EQ(Tolls(1), "1000.00 2.00 3.00 ");

  imports::CatalogFiles f;
  f.units = File("unidades.csv", {",1e2,ECO-1,2010", ",101,ECO-101,2.01E+3", ",102,ECO-102,2010,,,7 ejes"});
  f.drivers = File("operadores.csv", {",7,PEREZ,,JUAN,,,,,,,8345-1234 ext 2", ",0x8,GARZA"});
  f.fuelNotes = File("combustible.csv", {",55,101,15/03/2010,7,\"1,000\"", ",56,1e2,15/03/2010"});
  f.readings = File("kms.csv", {",101,1," + std::to_string(Date(3, 15, 2010)) + ",7,1000,1.25E+3"});
  // A heading line gets no special treatment. It is read as data and listed because "Numero" is
  // not a number. The second row has a letter O in place of a zero.
  f.spareParts = File("refacciones.csv", {"Numero,Clave,Codigo,Descripcion", "1,F1,750100,FILTRO,,,1O"});
  const imports::CatalogResult result = imports::ImportCatalogs(f);
  ASSERT_EQ(result.passes.size(), 5u);
  const std::vector<std::vector<std::string>> want = {
      {"1: número no válido: 1e2", "2: número no válido: 2.01E+3", "3: número no válido: 7 ejes"},
      {"1: teléfono no válido: 8345-1234 ext 2", "2: número no válido: 0x8"},
      {"1: número no válido: 1,000", "2: número no válido: 1e2"},
      {"1: número no válido: 1.25E+3"},
      {"1: número no válido: Numero", "2: número no válido: 1O"},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(result.passes[i].outcome.ok()) << result.passes[i].caption;
    EXPECT_EQ(LeftOut(result.passes[i].outcome), want[i]) << result.passes[i].caption;
    EXPECT_EQ(result.passes[i].outcome.written, 0u) << result.passes[i].caption;
  }
  for (AccessRef t : {Access::KVL03210, Access::KVL03600, Access::KVL03940, Access::KVL09700, Access::KVL05100})
    EXPECT_EQ(Count(t), 0u) << t->Desc().label;
}

// A minus sign, also one after the currency sign, and accounting parentheses are all dropped, so
// "(80)" is stored as 80.00. An empty column gives a stored toll of zero, not a missing row.
TEST_F(CatalogImport, ATollIsReadWithoutItsSign) {
  const struct {
    const char* column;
    const char* toll;
  } cases[] = {{"-75", "75.00"}, {"\"$ -1,234.50\"", "1234.50"}, {"(80)", "80.00"}, {"12.05", "12.05"}, {"", "0.00"}};
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i + 1);
    // Each row has its own pair of cities, so five separate routes arise, and since the route
    // table starts empty, row i gets route number i + 1.
    rows.push_back(n + ",ORIGEN " + n + "," + std::to_string(100 + i) + ",DESTINO " + n + ",10,1," + cases[i].column +
                   ",0,0");
  }
  bool stop = false;
  const Outcome o = imports::ImportRoutes(File("rutas.csv", rows), "Por Viaje", stop);
  ASSERT_TRUE(o.ok()) << o.failure;
  EXPECT_TRUE(o.leftOut.empty());
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Tolls(i + 1), std::string(cases[i].toll) + " 0.00 0.00 ") << cases[i].column;
}

TEST_F(CatalogImport, DriversKeepTheirPhoneAndARepeatedNumberIsListed) {
  const Outcome o = imports::ImportDrivers(File("operadores.csv", {
                                                                      ",7,PEREZ,,JUAN,,,,,,,8183451234",
                                                                      ",8,GARZA,,ANA,,,,,,,(444) 812-3456",
                                                                      ",9,SOLIS,,LUIS,,,,,,,+52 55 1234 5678",
                                                                      ",10,RUIZ,,EVA,,,,,,,8345-1234",
                                                                      ",7,OTRO,,NOMBRE,,,,,,,5512345678",
                                                                  }));
  ASSERT_TRUE(o.ok()) << o.failure;
  EXPECT_EQ(o.written, 4u);
  ASSERT_EQ(o.leftOut.size(), 1u);
  EXPECT_EQ(o.leftOut[0].line, 5u);
  EXPECT_EQ(o.leftOut[0].why, "el operador 7 ya está registrado: PEREZ  JUAN");
  const struct {
    ULONG driver, area;
    LONG phone;
  } want[] = {{7, 81, 83451234}, {8, 444, 8123456}, {9, 55, 12345678}, {10, 0, 83451234}};
  // Ten digits split into area code and local number: 8183451234 gives 81 and 83451234, while 444
  // takes three digits and leaves seven. The +52 prefix is dropped, and eight digits alone give
  // area 0.
  for (const auto& w : want) {
    ASSERT_TRUE(Fetch(KVL03600::PKID_OPERADOR, w.driver)) << w.driver;
    EXPECT_EQ(TOPE.KVL03610, w.area) << w.driver;
    EXPECT_EQ(TOPE.KVL03611, w.phone) << w.driver;
  }
}

TEST_F(CatalogImport, ASecondRoutesImportChangesNothing) {
  bool stop = false;
  const std::string path = File("rutas.csv", routesFile);
  ASSERT_TRUE(imports::ImportRoutes(path, "Por Viaje", stop).ok());
  const Kept before({Access::KVL01200, Access::KVL03400, Access::KVL03410, Access::KVL03200});
  const Outcome again = imports::ImportRoutes(path, "Por Viaje", stop);
  ASSERT_TRUE(again.ok());
  // Only the route that two lines of the file give is written again (and
  // ends as the last line leaves it).
  EXPECT_EQ(again.written, 2u);
  EXPECT_EQ(again.stored, 1u);
  before.ExpectUnchanged();
}

TEST_F(CatalogImport, AFailedPassLeavesNothingOfItsFile) {
  const std::string path = File("ciudades.csv", {"1,UNO", "2,DOS", "3,TRES", "4,CUATRO"});
  const Outcome failed = imports::RunPass(path, {&*Access::KVL01200}, [](const imports::Row& r) {
    if (r.line == 3) return imports::Step::Fail("No se pudo actualizar tabla de Ciudades TRES ...");
    Access::KVL01200->ClearBuffer();
    CCIU.KVL01201 = imports::ColumnNumber(r.Text(1))->ToInteger<ULONG>();
    CCIU.KVL01202 = r.Text(2);
    return Access::KVL01200->TryInsert() == Level::Benign ? imports::Step::Done() : imports::Step::Fail("?");
  });
  EXPECT_EQ(failed.kind, Outcome::Failed);
  EXPECT_EQ(failed.failedLine, 3u);
  EXPECT_EQ(Count(Access::KVL01200), 0u);
  EXPECT_EQ(imports::Summary("Rutas", failed),
            "Rutas: No se pudo actualizar tabla de Ciudades TRES ... (línea 3)|No se grabó nada de este archivo.");

  // A line the file never closes stops the pass as a failure too.
  bool stop = false;
  const Outcome unreadable =
      imports::ImportRoutes(File("abierta.csv", {"100,MONTERREY,200,SALTILLO,85,1,1,1,1", "\"300,TORREON"}),
                            "Por Viaje", stop);
  EXPECT_EQ(unreadable.kind, Outcome::Unreadable);
  EXPECT_EQ(Count(Access::KVL01200), 0u);
  EXPECT_EQ(Count(Access::KVL03400), 0u);
  EXPECT_EQ(Count(Access::KVL03200), 0u);
}

}  // namespace
}  // namespace kvl::test
