// The values of design rows for one document, by data source and value name.
#include "common/cfd/value_sources.h"

#include <gtest/gtest.h>

#include "cfd/cfd_fixture.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::test::value_sources_test {
namespace {

using cfd::DesignValue;

// Fills the catalogs, clients and party headers that design values are looked up in, then asks for
// values by source and name. A value may come straight from a record buffer, such as KAVREL, TDOC,
// MDOC or CPOR, or through a number in it that leads to a catalog row. The tests therefore change
// a buffer field and ask again, without touching the tables. DocumentValuesTest builds on the same
// rows.
class ValueSourcesTest : public CfdTest {
 protected:
  // The base comes first, as it prepares the tables, and PositionDocument last, once the rows of
  // the document are in place.
  void SetUp() override {
    CfdTest::SetUp();
    Add(Access::KVL01300, CEST, [](KVL01300& r) {
      r.KVL01301 = 1;
      r.KVL01302 = "Jalisco";
      r.KVL01303 = "JAL";
    });
    // This state has no abbreviation, so a place in it is written with the description: Monterrey,
    // Nuevo León, against Guadalajara, JAL.
    Add(Access::KVL01300, CEST, [](KVL01300& r) {
      r.KVL01301 = 2;
      r.KVL01302 = "Nuevo León";
    });
    Add(Access::KVL01200, CCIU, [](KVL01200& r) {
      r.KVL01201 = 1;
      r.KVL01202 = "Guadalajara";
      r.KVL01204 = 1;
    });
    Add(Access::KVL01200, CCIU, [](KVL01200& r) {
      r.KVL01201 = 2;
      r.KVL01202 = "Monterrey";
      r.KVL01204 = 2;
    });
    Add(Access::KVL01200, CCIU, [](KVL01200& r) {  // a city whose state is gone
      r.KVL01201 = 3;
      r.KVL01202 = "Perdida";
      r.KVL01204 = 77;
    });
    Add(Access::KVL01400, PAIS, [](KVL01400& r) {
      r.KVL01401 = 1;
      r.KVL01402 = "México";
    });
    // The name, C.U.R.P., supplier number and GLN carry the client's number, so an expected value
    // such as GLN30 tells which client was read.
    const auto client = [this](ULONG id, const char* supplierNumber) {
      Add(Access::KVL00100, CTE, [&](KVL00100& r) {
        r.KVL00101 = id;
        r.KVL00102 = "Cliente " + std::to_string(id);
        r.KVL00111 = 1;
        r.KVL00122 = "CURP" + std::to_string(id);
        r.KVL00124 = supplierNumber;
        r.KVL00125 = "GLN" + std::to_string(id);
      });
    };
    // No header of the document leads to client 10; it serves as a client without agreements in
    // the relation prefix test.
    client(10, "P-10");
    client(20, "P-20");
    client(30, "P-30");
    const auto link = [this](ULONG client, ULONG area, LONG phone) {
      Add(Access::KVL00110, ECTE, [&](KVL00110& r) {
        r.KVL00111 = client;
        r.KVL00113 = area;
        r.KVL00114 = phone;
      });
    };
    // A link without a telephone is passed over, and of the two that follow the first wins: the
    // area is 33, neither 55 nor 81. Client 30 gets no link, hence no area.
    link(20, 55, 0);
    link(20, 33, 36123456);
    link(20, 81, 83123456);
    // The party headers the waybill save wrote, telephone included.
    const auto header = [this](const char* kind, const char* name, const char* rfc, ULONG city, ULONG routeCity,
                               ULONG postal, LONG phone, const char* place) {
      // The document type and folio are fixed, so the three headers belong to document CP 123 and
      // differ by their kind.
      Add(Access::KVL02840, ENCA, [&](KVL02840& r) {
        r.KVL02841 = "CP";
        r.KVL02842 = 123;
        r.KVL02843 = kind;
        r.KVL02844 = name;
        r.KVL02845 = "Av. Juárez";
        r.KVL02846 = "Centro";
        r.KVL02847 = city;
        r.KVL02848 = city;
        r.KVL02849 = postal;
        r.KVL02850 = phone;
        r.KVL02851 = rfc;
        r.KVL02854 = "Zapopan";
        r.KVL02855 = 1200;
        r.KVL02856 = "4-B";
        r.KVL02857 = 999;  // not where the telephone is kept
        // A city apart from that of the address: Origen and Destino are built from this one, as
        // the test with a lost state shows by changing it alone.
        r.KVL02858 = routeCity;
        r.KVL02859 = place;
      });
    };
    // The tax id is stored with hyphens and small letters, and both are dropped: TER-010101-xy9 is
    // given as TER0101019.
    header("Cliente", "Tercero & Hijos", "TER-010101-xy9", 1, 0, 44100, 5551, "");
    // Postal code 6700 comes out with five digits, as 06700.
    header("Origen", "Remitente Peña", "REM010101AB1", 1, 1, 6700, 36123456, "Bodega 4");
    // Zero is no missing value for the postal code and the telephone: both are given as 0.
    header("Destino", "Destinatario Ávila", "DES010101CD2", 2, 2, 0, 0, "MISMO");
    PositionDocument();
  }
};

// Numbers that lead to a catalog give its description, and nothing when they are 0 or have no row.
// Plain numbers are given even when they are 0.
TEST_F(ValueSourcesTest, CompanyAndDocumentTypeValues) {
  // Given with five digits as 00042, while the zeros below come out as a single 0, without
  // padding.
  KAVREL.KVL00029 = 42;
  KAVREL.KVL00034 = 0;
  KAVREL.KVL00039 = 6700;
  KAVREL.KVL00048 = 0;
  KAVREL.KVL00053 = "7501234567890";
  TDOC.KVL02157 = "ingreso";
  TDOC.KVL02138 = 2;
  // The state has a field of its own and is not taken from the city: city 2 lies in Nuevo León,
  // yet the state given is Jalisco.
  TDOC.KVL02139 = 1;
  TDOC.KVL02140 = 0;
  TDOC.KVL02141 = 44100;
  TDOC.KVL02143 = 15;
  // There is no city 99, so the place of issue has no municipality.
  TDOC.KVL02147 = 99;
  struct Case {
    const char* source;
    const char* name;
    const char* value;
  } cases[] = {
      {"Empresa", "Reg.Fed.Contr.", "TÑA0101011"},
      {"Empresa", "Razón Social", "Transportes Ñandú, S.A. de C.V."},
      {"Empresa", "GLN", "7501234567890"},
      {"Empresa", "Porteador", "00042"},
      {"Empresa", "Número Exterior Fiscal", "0"},
      {"Empresa", "Código Postal Fiscal", "06700"},
      {"Empresa", "Código Postal Expedición", "0"},
      {"Empresa", "Teléfono", ""},
      {"Tipo de Documentos", "Tipo de Comprobante", "ingreso"},
      {"Tipo de Documentos", "Municipio Fiscal", "Monterrey"},
      {"Tipo de Documentos", "Estado Fiscal", "Jalisco"},
      {"Tipo de Documentos", "País Fiscal", ""},
      {"Tipo de Documentos", "Código Postal Fiscal", "44100"},
      {"Tipo de Documentos", "Número Exterior Expedición", "15"},
      {"Tipo de Documentos", "Municipio Expedición", ""},
      {"Tipo de Documentos", "Razón Social", ""},
      {"Fijo", "  Texto fijo  ", "  Texto fijo"},
      {"Detalle de Documentos", "Renglón", ""},
      {"Embarques", "Embarque", ""},
      {"", "Razón Social", ""},
  };
  // A fixed text loses the blanks at its end but keeps those at its start. Sources that belong to
  // lines or shipments, and an empty source, give nothing here.
  for (const Case& c : cases) EXPECT_EQ(DesignValue(c.source, c.name), c.value) << c.source << " / " << c.name;
}

// Names and addresses come from the header of the party, while C.U.R.P., supplier number and GLN
// come from the client's own row. The paying client is thus "Tercero & Hijos" by its header and
// P-20 by its row.
TEST_F(ValueSourcesTest, PartiesComeFromTheirHeadersAndWhoPays) {
  struct Case {
    const char* pays;
    const char* source;
    const char* name;
    const char* value;
  } cases[] = {
      {"Remitente", "Cliente que Paga", "Razón Social", "Remitente Peña"},
      {"Destinatario", "Cliente que Paga", "Razón Social", "Destinatario Ávila"},
      {"Cliente", "Cliente que Paga", "Razón Social", "Tercero & Hijos"},
      {"Cliente", "Cliente que Paga", "Reg.Fed.Contr.", "TER0101019"},
      {"Cliente", "Cliente que Paga", "Número de Proveedor", "P-20"},
      {"", "Cliente que Paga", "Razón Social", ""},
      {"Nadie", "Cliente que Paga", "Calle", ""},
      // Shipper and consignee whoever pays.
      {"Cliente", "Remitente", "Razón Social", "Remitente Peña"},
      {"", "Destinatario", "Razón Social", "Destinatario Ávila"},
      {"Remitente", "Remitente", "Número de Proveedor", "P-20"},
      {"Remitente", "Destinatario", "GLN", "GLN30"},
      {"Remitente", "Remitente", "C.U.R.P.", "CURP20"},
      {"Remitente", "Remitente", "Calle", "Av. Juárez"},
      {"Remitente", "Remitente", "Número Exterior", "1200"},
      {"Remitente", "Remitente", "Número Interior", "4-B"},
      {"Remitente", "Remitente", "Colonia", "Centro"},
      {"Remitente", "Remitente", "Localidad", "Zapopan"},
      {"Remitente", "Remitente", "Municipio", "Guadalajara"},
      {"Remitente", "Destinatario", "Estado", "Nuevo León"},
      {"Remitente", "Remitente", "País", "México"},
      {"Remitente", "Remitente", "Código Postal", "06700"},
      {"Remitente", "Destinatario", "Código Postal", "0"},
      {"Remitente", "Remitente", "Teléfono", "36123456"},
      {"Remitente", "Destinatario", "Teléfono", "0"},
      // The first contact link that has a phone; none gives nothing.
      {"Remitente", "Remitente", "Area", "33"},
      {"Remitente", "Destinatario", "Area", ""},
      // Places with the state's abbreviation, or its description.
      {"Remitente", "Remitente", "Origen", "Guadalajara, JAL"},
      {"Remitente", "Destinatario", "Destino", "Monterrey, Nuevo León"},
      {"Remitente", "Remitente", "Recoger en", "Bodega 4"},
      {"Remitente", "Destinatario", "Entregar en", "MISMO"},
      {"Remitente", "Remitente", "Destino", ""},
      {"Remitente", "Destinatario", "Recoger en", ""},
      {"Remitente", "Cliente que Paga", "Origen", ""},
  };
  for (const Case& c : cases) {
    // Who pays picks the header for "Cliente que Paga": "Remitente" leads to the shipper,
    // "Destinatario" to the consignee, "Cliente" to the third header. An empty or unknown word
    // picks none. The shipper and consignee sources do not depend on it.
    CPOR.KVL02847 = c.pays;
    EXPECT_EQ(DesignValue(c.source, c.name), c.value) << c.pays << ": " << c.source << " / " << c.name;
  }
}

TEST_F(ValueSourcesTest, AMissingHeaderClientOrPlaceGivesNothing) {
  // The consignee's header names a city whose state is gone.
  Access::KVL02840->Open();
  // These three fields are the key of the header. They are set before the fetch, which brings in
  // the rest of the row, so that the update changes the city alone.
  ENCA.KVL02841 = "CP";
  ENCA.KVL02842 = 123;
  ENCA.KVL02843 = "Destino";
  ASSERT_EQ(Access::KVL02840->TryFetch(KVL02840::PKENCABEZADO), Level::Benign);
  ENCA.KVL02858 = 3;
  ASSERT_EQ(Access::KVL02840->Update(), Level::Benign);
  Access::KVL02840->Close();
  // City 3 exists but its state 77 does not, and then the whole place is empty; the city's name is
  // not given by itself.
  EXPECT_EQ(DesignValue("Destinatario", "Destino"), "");
  // A consignee that is not a client: its header alone gives nothing.
  CPOR.KVL02834 = 31;
  // The header "Destino" is still stored, with its name. The client row is needed as well, and
  // there is no client 31.
  EXPECT_EQ(DesignValue("Destinatario", "Razón Social"), "");
  // Another document has no headers.
  MDOC.KVL02802 = 124;
  // The headers are stored under folio 123, so after the change of folio none is found, though the
  // shipper's client still exists.
  EXPECT_EQ(DesignValue("Remitente", "Razón Social"), "");
}

// Adds the amounts, vehicles, shipments, concepts and classifiers that the document's own values
// draw on. Its SetUp writes to the buffers after the base has positioned the document, so that
// these values are the ones in force.
class DocumentValuesTest : public ValueSourcesTest {
 protected:
  void SetUp() override {
    ValueSourcesTest::SetUp();
    MDOC.KVL02809 = 17;
    MDOC.KVL02810 = "Convenio 2011";
    MDOC.KVL02821 = Decimal<11, 2>("100");
    MDOC.KVL02822 = Decimal<11, 2>("50");
    // The amounts agree with each other: 16 percent of the subtotal 1850.00 is 296.00, and
    // together they make the total 2146.00.
    MDOC.KVL02824 = Decimal<11, 2>("296.00");
    MDOC.KVL02825 = Decimal<11, 2>("2146.00");
    MDOC.KVL02832 = 16;
    MDOC.KVL02835 = "Lic. Ortega";
    MDOC.KVL02836 = 88;
    MDOC.KVL02837 = "CED-1";
    CPOR.KVL02835 = Decimal<11, 2>("250000");
    // One field serves two names: Póliza gives the text whole, Tipo de Producto its first letter,
    // G.
    CPOR.KVL02836 = "Gasolina 95";
    CPOR.KVL02837 = Decimal<11, 2>("12.5");
    CPOR.KVL02838 = 7;
    CPOR.KVL02839 = 8;
    // There is no trailer 99, so the second trailer and its plates are empty, while the first,
    // number 8, is found.
    CPOR.KVL02840 = 99;
    CPOR.KVL02843 = 4;
    CPOR.KVL02844 = 6;
    CPOR.KVL02845 = Decimal<5, 2>("4");
    // The withheld tax is kept negative and is given with its sign, -60.50.
    CPOR.KVL02846 = Decimal<11, 2>("-60.5");
    FEDOC.KVL02864 = 2010;
    FEDOC.KVL02865 = "12345";
    FEDOC.KVL02866 = "CERT";
    FEDOC.KVL02867 = "30001000000100000800";
    FEDOC.KVL02868 = "||1|2||";
    FEDOC.KVL02869 = "SELLO==";
    // The cancellation date is given as the bare number 12345, unlike the date of operation, which
    // is written out as date and time.
    FEDOC.KVL02870 = 12345;
    FEDOC.KVL02872 = "Error de captura";
    Add(Access::KVL03210, UNI, [](KVL03210& r) {
      r.KVL03211 = 7;
      r.KVL03212 = "T-07";
      // The value "Unidad" is the 3 of the next field, not this text; the plates come from the
      // same row.
      r.KVL03213 = 3;
      r.KVL03217 = "ABC123";
    });
    Add(Access::KVL03310, REM, [](KVL03310& r) {
      r.KVL03311 = 8;
      r.KVL03312 = "R-08";
      r.KVL03313 = "XYZ1";
    });
    Add(Access::KVL03600, TOPE, [](KVL03600& r) {
      r.KVL03601 = 4;
      r.KVL03402 = "Juan Pérez";
    });
    Add(Access::KVL03400, RUTA, [](KVL03400& r) {
      r.KVL03401 = 6;
      r.KVL03402 = "GDL - MTY";
    });
    // Two of the three shipments carry the document's folio and one carries another, so a count of
    // 2 shows that the folio is looked at.
    for (ULONG folio : {123u, 124u, 123u})
      Add(Access::KVL03960, EMB, [&](KVL03960& r) {
        // The passes of the loop share this static counter, and it goes on rising from one test to
        // the next, so no shipment number repeats.
        static ULONG shipment = 0;
        r.KVL03961 = ++shipment;
        r.KVL03965 = 1;
        r.KVL03978 = "CP";
        r.KVL03979 = folio;
      });
    // The quantities of the lines are added up for the number of packages: 3 and 2.5 give 5.500.
    GoodsLine(1, "Cemento", "3", 0, "1000");
    GoodsLine(2, "Cal", "2.5", 0, "0");
    ConceptAmount(1, "Flete", "1500", "240");
    // The amount and its tax are given separately, as 300.00 and 48.00, and added up as "Total de
    // Maniobras", 348.00.
    ConceptAmount(2, "Maniobras", "300", "48");
    // A concept that exists but has no amount in this document: asking for "Seguro" gives nothing,
    // not 0.
    Add(Access::KVL02200, VCON, [](KVL02200& r) {
      r.KVL02201 = 3;
      r.KVL02202 = "Seguro";
    });
    // A classifier of the document.
    Add(Access::KVL01100, TCLA, [](KVL01100& r) {
      r.KVL01101 = 5;
      r.KVL01102 = "Ruta Comercial";
    });
    // The document has no entry for this classifier, so "Zona" is empty although the name is
    // known.
    Add(Access::KVL01100, TCLA, [](KVL01100& r) {
      r.KVL01101 = 6;
      r.KVL01102 = "Zona";
    });
    // The text is given up to the hyphen, NORTE, both under the classifier's name and as its
    // description. The key gives the 2.
    Add(Access::KVL01110, MCLA, [](KVL01110& r) {
      r.KVL01111 = 5;
      r.KVL01112 = 2;
      r.KVL01113 = "NORTE-01";
    });
    // Ties document CP 123 to entry 2 of classifier 5; the classifier's rows alone would give the
    // document no value.
    Add(Access::KVL02810, DCLA, [](KVL02810& r) {
      r.KVL02811 = "CP";
      r.KVL02812 = 123;
      r.KVL02813 = 5;
      r.KVL02814 = 2;
    });
  }
};

// The table is read with the buffers as SetUp left them. The steps after the loop change them one
// by one, and each change stays for the steps that follow.
TEST_F(DocumentValuesTest, DocumentMasterValues) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"Documento", "A-123"},
      {"Tipo de Documento", "A"},
      {"Folio del Documento", "123"},
      {"Identificador del Cliente", "20"},
      {"Fecha de Operación", "2011-03-05T09:07:05"},
      {"Hora de Registro", "09:07:05"},
      {"Número de Aprobación", "12345"},
      {"Año de Aprobación", "2010"},
      {"Número de Serie", "30001000000100000800"},
      {"Cadena Original", "||1|2||"},
      {"Certificado Digital", "CERT"},
      {"Sello Digital", "SELLO=="},
      {"Fecha de Cancelación", "12345"},
      {"Motivo de Cancelación", "Error de captura"},
      {"Colaborador de Ventas", "17"},
      {"Descripción del Documento", "Convenio 2011"},
      {"Subtotal", "1850.00"},
      {"Descuento", "50.00"},
      {"Porcentaje de I.V.A", "16"},
      {"I.V.A.", "296.00"},
      {"Porcentaje de Retención", "4.00"},
      {"Retención", "-60.50"},
      {"Total", "2146.00"},
      {"Representante", "Lic. Ortega"},
      {"Número de Relación", "88"},
      {"Cédula", "CED-1"},
      {"Valor Declarado", "250000.00"},
      {"Póliza", "Gasolina 95"},
      {"Tipo de Producto", "G"},
      {"Cuota por Tonelada", "12.50"},
      {"Unidad", "3"},
      {"Placas de Unidad", "ABC123"},
      {"Remolque Uno", "R-08"},
      {"Placas Remolque Uno", "XYZ1"},
      {"Remolque Dos", ""},
      {"Placas Remolque Dos", ""},
      {"Operador", "Juan Pérez"},
      {"Ruta", "GDL - MTY"},
      {"Cantidad de Comprobantes", "2"},
      {"Cantidad de Bultos", "5.500"},
      // Falling back on the document's classifiers ...
      {"Clave Ruta Comercial", "2"},
      {"Descripción Ruta Comercial", "NORTE"},
      {"Ruta Comercial", "NORTE"},
      {"Zona", ""},
      // ... and on its sales concepts, the second as well as the first.
      {"Maniobras", "300.00"},
      {"I.V.A. de Maniobras", "48.00"},
      {"Total de Maniobras", "348.00"},
      {"Flete", "1500.00"},
      {"Seguro", ""},
      {"Nada de esto", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DesignValue("Maestro de Documentos", c.name), c.value) << c.name;

  // Without the series the document's name is the bare folio, 123, with no hyphen left over from
  // A-123.
  FEDOC.KVL02873 = "";
  EXPECT_EQ(DesignValue("Maestro de Documentos", "Documento"), "123");
  // With no client number, the text field takes its place and is read as a number: 00415 gives
  // 415.
  MDOC.KVL02803 = 0;
  MDOC.KVL02803A = "00415";
  EXPECT_EQ(DesignValue("Maestro de Documentos", "Identificador del Cliente"), "415");
  // A text that does not start with digits counts as 0; the digits further on are not picked out.
  MDOC.KVL02803A = "AB415";
  EXPECT_EQ(DesignValue("Maestro de Documentos", "Identificador del Cliente"), "0");
  // A unit that does not exist gives nothing, not its type 0.
  CPOR.KVL02838 = 70;
  EXPECT_EQ(DesignValue("Maestro de Documentos", "Unidad"), "");
  // A listed name whose value is empty falls back too.
  MDOC.KVL02835 = "";
  // The classifier bears the name of a value that is otherwise read from the document. Three rows
  // are needed: the classifier, its entry and the link to the document.
  Add(Access::KVL01100, TCLA, [](KVL01100& r) {
    r.KVL01101 = 9;
    r.KVL01102 = "Representante";
  });
  Add(Access::KVL01110, MCLA, [](KVL01110& r) {
    r.KVL01111 = 9;
    r.KVL01112 = 1;
    r.KVL01113 = "Ing. Salas";
  });
  Add(Access::KVL02810, DCLA, [](KVL02810& r) {
    r.KVL02811 = "CP";
    r.KVL02812 = 123;
    r.KVL02813 = 9;
    r.KVL02814 = 1;
  });
  // The fallback depends on the empty value, not on the name being unknown: while the field held
  // "Lic. Ortega", that was given.
  EXPECT_EQ(DesignValue("Maestro de Documentos", "Representante"), "Ing. Salas");
}

// The first four agreements each break one condition, so a missing check would show up as that
// agreement's prefix. REL-B stands exactly on its limits, and REL-C comes too late to be chosen.
TEST_F(DocumentValuesTest, RelationPrefixOfTheFirstAgreementInForce) {
  // The dates of the agreements are set around the document's own date, not today's, so the test
  // does not depend on the day it is run.
  const LONG day = MDOC.KVL02805;
  struct Agreement {
    const char* prefix;
    ULONG start, end, agreed, done, tons, tonsDone;
  } agreements[] = {
      {"VENCIDO", 0, static_cast<ULONG>(day - 1), 0, 0, 0, 0},
      {"FUTURO", static_cast<ULONG>(day + 1), 0, 0, 0, 0, 0},
      {"AGOTADO", 0, 0, 5, 6, 0, 0},
      {"SIN-TONS", 0, 0, 0, 0, 10, 11},
      {"REL-B", static_cast<ULONG>(day), static_cast<ULONG>(day), 5, 5, 10, 10},
      {"REL-C", 0, 0, 0, 0, 0, 0},
  };
  for (const Agreement& a : agreements)
    Add(Access::KVL02700, MCCTE, [&](KVL02700& r) {
      r.KVL02702 = a.prefix;
      // All the agreements belong to client 20, the one the document names at first.
      r.KVL02703 = 20;
      r.KVL02707 = a.start;
      r.KVL02708 = a.end;
      r.KVL02709 = a.agreed;
      r.KVL02710 = a.done;
      r.KVL02711 = a.tons;
      r.KVL02712 = a.tonsDone;
      r.KVL02718 = a.prefix;
    });
  EXPECT_EQ(DesignValue("Maestro de Documentos", "Prefijo de Relación"), "REL-B");
  // Client 10 has no agreement, so the prefix is empty and not taken from another client's.
  MDOC.KVL02803 = 10;
  EXPECT_EQ(DesignValue("Maestro de Documentos", "Prefijo de Relación"), "");
}

// Asks LineValues for the values of single lines, without design rows in the tables. Goods and
// item lines answer to different names: "Descripción" is empty for goods, "Dice que contiene" for
// items.
TEST_F(ValueSourcesTest, LineValuesOfGoodsAndItemLines) {
  Add(Access::KVL02400, TEMB, [](KVL02400& r) {
    r.KVL02401 = 1;
    r.KVL02402 = "Tarima";
  });
  cfd::Line goods;
  goods.goodsLine.KVL02913 = 1;
  goods.goodsLine.KVL02914 = "Sacos de cemento";
  goods.goodsLine.KVL02915 = Decimal<11, 3>("3");
  goods.goodsLine.KVL02916 = 1;
  goods.goodsLine.KVL02917 = Decimal<11, 3>("1500.25");
  goods.goodsLine.KVL02918 = Decimal<11, 3>("2");
  goods.goodsLine.KVL02919 = Decimal<11, 3>("1600");
  // The freight of the line. Whether it is zero decides what a fixed row gives and how the
  // contents are written.
  goods.goodsLine.KVL02920 = Decimal<11, 2>("1000");
  goods.goodsLine.KVL02922 = "INF-9";
  // The same goods without freight, quantity or packing; the contents stay, so their plain form
  // can be told from the long one.
  cfd::Line unpaid = goods;
  unpaid.goodsLine.KVL02920 = Decimal<11, 2>();
  unpaid.goodsLine.KVL02915 = Decimal<11, 3>();
  unpaid.goodsLine.KVL02916 = 0;
  cfd::Line item;
  // Chooses the item fields of the line; the goods fields are left unset.
  item.goods = false;
  item.itemLine.KVL02903 = 4;
  item.itemLine.KVL02905 = "Filtro de aceite";
  item.itemLine.KVL02906 = "PZA";
  // Stored with five places but given with two, rounded: 10.12500 becomes 10.13.
  item.itemLine.KVL02910 = Decimal<13, 5>("10.12500");
  item.itemLine.KVL02911 = Decimal<11, 3>("2");
  item.itemLine.KVL02918 = Decimal<11, 2>("20.25");

  struct Row {
    const char* source;
    const char* name;
    const char* use;
  };
  struct Case {
    const char* what;
    // A reference, so the lines must outlive the table; they are declared before it in the same
    // function.
    const cfd::Line& line;
    std::vector<Row> rows;
    std::vector<std::string> values;
  } cases[] = {
      {"goods names",
       goods,
       {{"Detalle de Documentos", "Renglón", "Requerido"},
        {"Detalle de Documentos", "Dice que contiene", "Requerido"},
        {"Detalle de Documentos", "Cantidad", "Requerido"},
        {"Detalle de Documentos", "Embalaje", "Requerido"},
        {"Detalle de Documentos", "Peso en Kgs.", "Requerido"},
        {"Detalle de Documentos", "Volumen", "Requerido"},
        {"Detalle de Documentos", "Peso Estimado", "Requerido"},
        {"Detalle de Documentos", "Producto", "Requerido"},
        {"Detalle de Documentos", "Importe del Flete", "Requerido"},
        {"Detalle de Documentos", "Descripción", "Requerido"}},
       {"1", "Sacos de cemento", "3.000", "Tarima", "1500.250", "2.000", "1600.000", "INF-9", "1000.00", ""}},
      {"a fixed row before tells what the goods are said to contain",
       goods,
       {{"Fijo", "SER", "Requerido"}, {"Detalle de Documentos", "Dice que contiene", "Requerido"}},
       {"SER", "3 Tarima Sacos de cemento"}},
      {"a fixed row after does not",
       goods,
       {{"Detalle de Documentos", "Dice que contiene", "Requerido"}, {"Fijo", "SER", "Requerido"}},
       {"Sacos de cemento", "SER"}},
      {"a fixed text that is a value name gives its value", goods, {{"Fijo", "Cantidad", "Opcional"}}, {"3.000"}},
      {"without freight a fixed row is empty, or 0 when required",
       unpaid,
       {{"Fijo", "SER", "Opcional"}, {"Fijo", "SER", "Requerido"}, {"Embarques", "Dice que contiene", "Opcional"}},
       {"", "0", "Sacos de cemento"}},
      {"item names",
       item,
       {{"Detalle de Documentos", "Renglón", "Requerido"},
        {"Detalle de Documentos", "Descripción", "Requerido"},
        {"Detalle de Documentos", "Cantidad", "Requerido"},
        {"Detalle de Documentos", "Unidad de Medida", "Requerido"},
        {"Detalle de Documentos", "Precio Unitario", "Requerido"},
        {"Detalle de Documentos", "Subtotal", "Requerido"},
        {"Detalle de Documentos", "Dice que contiene", "Requerido"},
        {"Fijo", "SER", "Requerido"}},
       {"4", "Filtro de aceite", "2.000", "PZA", "10.13", "20.25", "", ""}},
  };
  for (const Case& c : cases) {
    // One object per case, because it remembers the rows already asked for: after a fixed row with
    // freight, the contents become "3 Tarima Sacos de cemento". A shared object would carry this
    // into the next case.
    cfd::LineValues values(c.line);
    std::vector<std::string> got;
    // The rows must be asked for in the order of the case. The same two rows the other way round
    // give the plain contents first.
    for (const Row& r : c.rows) got.push_back(values.Value(r.source, r.name, r.use));
    EXPECT_EQ(got, c.values) << c.what;
  }
}

}  // namespace
}  // namespace kvl::test
