// Invoicing bulk shipments: the catalog fixture with every table the plan
// and its writing use open, and builders of the rows they read (the bulk
// shipments written here, as their own subsystem would write them).
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "documents/shipment_invoicing/shipment_plan.h"
#include "documents/shipment_invoicing/shipment_write.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/core/datetime.h"
#include "support/catalog_fixture.h"
#include "support/outside_sql.h"

namespace kvl::test {

// Date takes month, day, year: this is 10 March 2026, which the goods lines print as 10/03/2026.
// Dates are LONG day numbers, so kDay + 1 is 11/03/2026.
inline const LONG kDay = Date(3, 10, 2026);

// One bulk shipment with defaults that make it ready to invoice for client 10 on kDay. Tests set
// members with designated initializers, which must follow the declaration order, so moving a
// member can stop them compiling. Decimals are held as text and converted in Shipment, so no
// binary rounding enters the amounts.
struct Ship {
  ULONG number = 1;
  // StoredShipment looks up origin 7 unless told otherwise, so both defaults have to change
  // together.
  ULONG origin = 7;
  ULONG unit = 1;
  ULONG route = 1;
  const char* product = "GAS";
  LONG date = kDay;
  const char* volume = "20000";
  const char* arrival = "19950";
  const char* fee = "0.05";
  const char* freight = "1000.00";
  const char* shortage = "0";
  ULONG client = 10;
  const char* key = "";
  BYTE trailer = 1;
  const char* office = "";
  ULONG trip = 0;
  const char* invoiceType = "";
  // Folio 0 marks a shipment not yet invoiced; a run stamps the document's folio here.
  ULONG invoiceFolio = 0;
  ULONG creditNote = 0;
  ULONG reinvoice = 0;
  ULONG destination = 300;
};

class ShipmentsTest : public CatalogWindowsTest {
 protected:
  // The base fixture goes first, then every table of the plan is opened before any row is stored.
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (FileManager* t : shipments::PlanTables()) ASSERT_EQ(t->TryOpen(), Level::Benign) << t->Desc().label;
    GLO.NOMBRE = "Transportes de Prueba";
    // The dialog's dates use the same day, so a test gives one result whatever day it is run.
    GLO.VENFECHA = kDay;
    // This user number is expected back in KVL02838 of each document header a test inspects for
    // it.
    GLO.USUACLAENTRO = 5;
    Store(Access::KVL00000, [&] {
      KAVREL.KVL00003 = GLO.NOMBRE;
      KAVREL.KVL00025 = folder;
    });
  }

  // The number perDocument limits how many shipments share a document: with 1, three shipments
  // give three documents. With general at 0 folios count on the type's own counter, with 1 on the
  // one stored by Settings. A blank certificate means documents of the type are not handed to
  // sealing.
  static void Type(const char* code, ULONG perDocument, BYTE general = 0, ULONG counter = 0,
                   const char* certificate = "", ULONG firstApproved = 0, ULONG lastApproved = 0) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = (std::string("Tipo ") + code).c_str();
      TDOC.KVL02103 = perDocument;
      TDOC.KVL02104 = general;
      TDOC.KVL02105 = counter;
      TDOC.KVL02121 = certificate;
      TDOC.KVL02128 = firstApproved;
      TDOC.KVL02129 = lastApproved;
      TDOC.KVL02161 = "SER";
    });
  }
  // Holds the general folio counter, which GeneralCounter reads back. Types stored with general =
  // 1 take their next folio from it: 6 here proposes 7.
  static void Settings(ULONG general, ULONG vatType = 0, const char* retention = "0") {
    Store(Access::KVL02000, [&] {
      CVTA.KVL02015 = general;
      CVTA.KVL02018 = vatType;
      CVTA.KVL02020 = Decimal<5, 2>(retention);
    });
  }
  static void Vat(ULONG id, LONG percent) {
    Store(Access::KVL00600, [&] {
      IVA.KVL00601 = id;
      IVA.KVL00602 = (std::string("IVA ") + std::to_string(percent)).c_str();
      IVA.KVL00603 = percent;
    });
  }
  static void City(ULONG id, ULONG vatType) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = (std::string("Ciudad ") + std::to_string(id)).c_str();
      CCIU.KVL01205 = vatType;
    });
  }
  // The key goes into both the client row and its credit row, so the two belong together.
  static void Client(ULONG number, const char* person = "Persona Moral", ULONG city = 0, LONG days = -1,
                     const char* key = "") {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = (std::string("Cliente ") + std::to_string(number)).c_str();
      CTE.KVL00103 = person;
      CTE.KVL00106 = "Av. Juárez 10";
      CTE.KVL00108 = "Centro";
      CTE.KVL00109 = city;
      CTE.KVL00110 = 19;
      CTE.KVL00112 = 64000;
      CTE.KVL00113 = "CLI010101AAA";
    });
    // The default of -1 stores no credit row at all, while 0 stores one with zero days. With 15, a
    // document dated kDay falls due on kDay + 15.
    if (days >= 0)
      Store(Access::KVL00120, [&] {
        VCTE.KVL00121 = number;
        VCTE.KVL00121A = key;
        VCTE.KVL00122 = days;
      });
  }
  // A freight agreement. The default client, reference and representative match what Dialog asks
  // for. With from and to left at 0 the agreement still applies on kDay. The relation is the last
  // number used: from 40, the next document gets 41.
  struct Deal {
    ULONG id = 1;
    ULONG client = 10;
    const char* reference = "CONVENIO GAS";
    const char* representative = "Lic. Pérez";
    const char* percent = "0";
    ULONG percentConcept = 0;
    ULONG thousand = 0;
    ULONG thousandConcept = 0;
    LONG from = 0, to = 0;
    ULONG relation = 40;
    ULONG agreed = 0, realised = 0;
  };
  // The dates are signed in Deal but unsigned in the row, hence the casts.
  static void Agreement(const Deal& a) {
    Store(Access::KVL02700, [&] {
      MCCTE.KVL02701 = a.id;
      MCCTE.KVL02702 = a.reference;
      MCCTE.KVL02703 = a.client;
      MCCTE.KVL02707 = static_cast<ULONG>(a.from);
      MCCTE.KVL02708 = static_cast<ULONG>(a.to);
      MCCTE.KVL02709 = a.agreed;
      MCCTE.KVL02710 = a.realised;
      MCCTE.KVL02717 = a.relation;
      MCCTE.KVL02719 = a.representative;
      MCCTE.KVL02720 = "CED123";
      MCCTE.KVL02721 = Decimal<5, 2>(a.percent);
      MCCTE.KVL02722 = a.percentConcept;
      MCCTE.KVL02723 = a.thousand;
      MCCTE.KVL02724 = a.thousandConcept;
    });
  }
  // The factor divides the arrived volume on goods lines by route: 18000 with factor 1000 prints
  // as 18.000.
  static void Product(const char* id, BYTE grouping = 1, const char* unit = "Litros", const char* factor = "1000") {
    Store(Access::KVL03110, [&] {
      PROD.KVL03111 = id;
      PROD.KVL03112 = (std::string("Producto ") + id).c_str();
      PROD.KVL03114 = grouping;
      PROD.KVL03117 = unit;
      PROD.KVL03118 = Decimal<11, 3>(factor);
    });
  }
  // The axle count matters for tolls: a toll row is stored for a route, a unit type and a number
  // of axles, so this value has to agree with the one given to Toll.
  static void UnitType(ULONG id, USHORT axles) {
    Store(Access::KVL03200, [&] {
      TUNI.KVL03201 = id;
      TUNI.KVL03202 = (std::string("Tipo ") + std::to_string(id)).c_str();
      TUNI.KVL03204 = axles;
    });
  }
  static void Unit(ULONG id, ULONG type = 1) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = (std::string("ECO-") + std::to_string(id)).c_str();
      UNI.KVL03213 = type;
    });
  }
  static void TrailerType(ULONG id, USHORT axles) {
    Store(Access::KVL03300, [&] {
      TREM.KVL03301 = id;
      TREM.KVL03302 = (std::string("Remolque ") + std::to_string(id)).c_str();
      TREM.KVL03303 = axles;
    });
  }
  static void Trailer(ULONG id, ULONG type) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = (std::string("REM-") + std::to_string(id)).c_str();
      REM.KVL03314 = type;
    });
  }
  // Ties a trailer to a trip by office and trip number; a Ship needs the same office and trip to
  // refer to it.
  static void TripTrailer(const char* office, ULONG trip, ULONG trailer) {
    Store(Access::KVL03920, [&] {
      DVIA.KVL03921 = office;
      DVIA.KVL03922 = trip;
      DVIA.KVL03925 = trailer;
    });
  }
  static void Route(ULONG id, const char* description) {
    Store(Access::KVL03400, [&] {
      RUTA.KVL03401 = id;
      RUTA.KVL03402 = description;
    });
  }
  // The amount is for one shipment: two shipments over a route at 150.00 are charged 300.00.
  static void Toll(ULONG route, ULONG unitType, USHORT axles, const char* amount) {
    Store(Access::KVL03410, [&] {
      PRUT.KVL03411 = route;
      PRUT.KVL03412 = unitType;
      PRUT.KVL03413 = axles;
      PRUT.KVL03414 = Decimal<11, 2>(amount);
    });
  }
  static void Concept(ULONG id, const char* description, ULONG vatType = 0) {
    Store(Access::KVL02200, [&] {
      VCON.KVL02201 = id;
      VCON.KVL02202 = description;
      VCON.KVL02203 = vatType;
    });
  }
  // Stores the shipment as given, including any invoice, credit note or reinvoice numbers, so a
  // test can start from one already invoiced.
  static void Shipment(const Ship& s) {
    Store(Access::KVL03960, [&] {
      EMB.KVL03961 = s.number;
      EMB.KVL03962 = s.unit;
      EMB.KVL03964 = s.route;
      EMB.KVL03965 = s.origin;
      EMB.KVL03966 = s.destination;
      EMB.KVL03967 = s.product;
      EMB.KVL03968 = static_cast<ULONG>(s.date);
      EMB.KVL03969 = Decimal<11, 3>(s.volume);
      EMB.KVL03975 = Decimal<11, 3>(s.arrival);
      EMB.KVL03976 = Decimal<13, 8>(s.fee);
      EMB.KVL03977 = Decimal<11, 2>(s.freight);
      EMB.KVL03978 = s.invoiceType;
      EMB.KVL03979 = s.invoiceFolio;
      EMB.KVL03981 = s.office;
      EMB.KVL03982 = s.trip;
      EMB.KVL03983 = s.trailer;
      EMB.KVL03986 = Decimal<11, 2>(s.shortage);
      EMB.KVL03988 = s.creditNote;
      EMB.KVL03991 = s.reinvoice;
      EMB.KVL03992 = s.client;
      EMB.KVL03992A = s.key;
    });
  }

  // The dialog's values for client 10 over the capture date, by unit.
  static shipments::Values Dialog() {
    // The agreement reference and representative must stay equal to the defaults of Deal. The
    // range covers kDay alone, so a test with later shipments has to raise FECHAFIN.
    shipments::Values v;
    v.TDOCTO = "FA";
    v.FOLIO = 1;
    v.FECHA = v.FVEN = v.FECHAINI = v.FECHAFIN = kDay;
    v.NCLIENTE = 10;
    v.TIPO = "Unidad";
    v.DESCRIPCION = "Lic. Pérez";
    v.CONVENIO = "CONVENIO GAS";
    v.IVA = 16;
    return v;
  }

  // What was stored.
  static bool HasDocument(const char* type, ULONG folio) {
    // On success the header found stays in MDOC, and tests read its fields from there right after
    // the call. Another fetch from the table replaces it.
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    return Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign;
  }
  // Returns a copy of the shared buffer, so a later fetch does not change the result. EXPECT is
  // used because gtest's ASSERT macros cannot return from a function with a value.
  static KVL03960 StoredShipment(ULONG number, ULONG origin = 7) {
    Access::KVL03960->ClearBuffer();
    EMB.KVL03961 = number;
    EMB.KVL03965 = origin;
    EXPECT_EQ(Access::KVL03960->TryFetch(KVL03960::PKID_EMBARQUE), Level::Benign);
    return EMB;
  }
  // Fetches afresh from the table, so the counter seen is the stored one and not what a run left
  // in TDOC.
  static KVL02100 StoredType(const char* code) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    EXPECT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    return TDOC;
  }
  // Reads the first settings row. The result is 0 both when no row exists and when the counter
  // stands at 0.
  static ULONG GeneralCounter() {
    Access::KVL02000->ClearBuffer();
    Access::KVL02000->Set();
    return Access::KVL02000->TryNext() == Level::Benign ? CVTA.KVL02015 : 0;
  }
  // Rows of a table, counted by SQL as another program would.
  std::int64_t Count(const std::string& table) {
    // The text is pasted after FROM, so callers may add a WHERE clause to the table name. A
    // separate connection sees committed rows only, which lets tests tell a finished run from an
    // open one. Any SQL failure returns -1, so an expected count of 0 cannot pass by accident.
    sqlite3* db = nullptr;
    std::int64_t n = -1;
    if (sqlite3_open((folder + "Kavrel.db").c_str(), &db) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + table).c_str(), -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
      // Finalizing a null statement does nothing, so a failed prepare may come through here as
      // well.
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
  }
  // Changes the database from outside the program's own table access: tests use it to raise
  // counters, clear types and set triggers that refuse a write.
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
