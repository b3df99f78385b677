// Traffic journals: the traffic fixture with the company's account
// structure (levels of 4, 3 and 3 digits, three in use), small builders of
// the accounting definitions and of the records each kind reads, and what a
// run wrote read back as text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"
#include "support/outside_sql.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/document_accounting.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/journals.h"
#include "tables/receivables.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "traffic/journals/traffic_journals.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test {

namespace tj = trafjournals;

// 2019-03-01 .. 2019-03-31 and days around them.
inline const LONG kMar1 = Date(3, 1, 2019), kMar31 = Date(3, 31, 2019);
inline LONG Mar(int day) { return Date(3, day, 2019); }

struct HeaderAt {
  ULONG kind = 1004;
  BYTE perMovement = 0, perDay = 0, autoDescription = 1;
  const char* type = "DI";
  const char* consecutive = "Contable";
  const char* description = "";
};

struct LineAt {
  ULONG kind = 1004;
  USHORT number = 1;
  const char* movement = "Notas de Combustible";
  const char* nature = "Cargo";
  const char* amount = "Total";
  const char* reference = "Ninguna";
  std::array<const char*, 5> sources{"Cuenta", "Cuenta", "Cuenta", "Cuenta", "Cuenta"};
  std::array<ULONG, 5> fixed{1105, 0, 0, 0, 0};
  std::array<BYTE, 5> lookUp{};
  const char* expense = "Todos";
  const char* payment = "Todas";
  BYTE autoDescription = 0;
  const char* description = "Linea";
};

class TrafficJournalsTest : public TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    for (AccessRef t : {Access::KVL00000, Access::KVL00400, Access::KVL00600, Access::KVL01800, Access::KVL01820,
                        Access::KVL01880, Access::KVL01890, Access::KVL03000, Access::KVL03210, Access::KVL03310,
                        Access::KVL03610, Access::KVL03800, Access::KVL03900, Access::KVL03910, Access::KVL03930,
                        Access::KVL03940, Access::KVL03950, Access::KVL04100, Access::KVL04700, Access::KVL04800,
                        Access::KVL04810, Access::KVL04820, Access::KVL08100, Access::KVL08110, Access::KVL08120,
                        Access::KVL09800})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    Store(Access::KVL00000, [this] {
      KAVREL.KVL00003 = "Transportes Uno";
      KAVREL.KVL00025 = folder;
    });
    for (const auto& [key, value] : std::vector<std::pair<const char*, long>>{
             {"NIVELES", 3}, {"NIVEL1", 4}, {"NIVEL2", 3}, {"NIVEL3", 3}, {"NIVEL4", 0}, {"NIVEL5", 0},
             {"CONSECUTIVO", 0}})
      ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", key, value));
    GLO.CARFECHA = Mar(15);
  }
  std::string AccountFile() const { return folder + "KVL01010.Kdt"; }
  long Counter() const { return static_cast<long>(ini::GetLong(AccountFile(), "CUENTAS", "CONSECUTIVO", -1)); }

  void Header(const HeaderAt& h) {
    Store(Access::KVL08100, [&] {
      ETCON.KVL08101 = h.kind;
      ETCON.KVL08102 = h.perMovement;
      ETCON.KVL08103 = h.perDay;
      ETCON.KVL08104 = h.type;
      ETCON.KVL08105 = h.consecutive;
      ETCON.KVL08106 = h.autoDescription;
      ETCON.KVL08107 = h.description;
    });
  }
  void Line(const LineAt& l) {
    Store(Access::KVL08110, [&] {
      DTCON.KVL08111 = l.kind;
      DTCON.KVL08112 = l.number;
      DTCON.KVL08113 = l.nature;
      DTCON.KVL08114 = l.reference;
      DTCON.KVL08115 = l.autoDescription;
      DTCON.KVL08116 = l.description;
      DTCON.KVL08117 = l.movement;
      DTCON.KVL08118 = l.amount;
      DTCON.KVL081191 = l.sources[0];
      DTCON.KVL081192 = l.sources[1];
      DTCON.KVL081193 = l.sources[2];
      DTCON.KVL081194 = l.sources[3];
      DTCON.KVL081195 = l.sources[4];
      DTCON.KVL081201 = l.fixed[0];
      DTCON.KVL081202 = l.fixed[1];
      DTCON.KVL081203 = l.fixed[2];
      DTCON.KVL081204 = l.fixed[3];
      DTCON.KVL081205 = l.fixed[4];
      DTCON.KVL081211 = l.lookUp[0];
      DTCON.KVL081212 = l.lookUp[1];
      DTCON.KVL081213 = l.lookUp[2];
      DTCON.KVL081214 = l.lookUp[3];
      DTCON.KVL081215 = l.lookUp[4];
      DTCON.KVL08122 = l.expense;
      DTCON.KVL08123 = l.payment;
    });
  }
  void Parameter(ULONG kind, const char* type, ULONG value, std::array<ULONG, 5> account) {
    Store(Access::KVL08120, [&] {
      PTCON.KVL08121 = kind;
      PTCON.KVL08122 = type;
      PTCON.KVL08123 = value;
      PTCON.KVL081241 = account[0];
      PTCON.KVL081242 = account[1];
      PTCON.KVL081243 = account[2];
      PTCON.KVL081244 = account[3];
      PTCON.KVL081245 = account[4];
    });
  }

  void Supplier(ULONG number, const char* key, ULONG vatType) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = "Proveedor " + std::to_string(number) + key;
      PRO.KVL00426 = vatType;
    });
  }
  void VatType(ULONG id, LONG percentage) {
    Store(Access::KVL00600, [&] {
      IVA.KVL00601 = id;
      IVA.KVL00603 = percentage;
    });
  }
  void Unit(ULONG id, ULONG partner, ULONG driver) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03219 = partner;
      UNI.KVL03220 = driver;
    });
  }
  void Trailer(ULONG id, ULONG partner) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03317 = partner;
    });
  }
  void Trip(const char* office, ULONG folio, ULONG route, ULONG unit = 0, const char* commission = "0",
                   ULONG settlement = 0) {
    Store(Access::KVL03910, [&] {
      TVIA.KVL03911 = office;
      TVIA.KVL03912 = folio;
      TVIA.KVL03918 = unit;
      TVIA.KVL03919 = route;
      TVIA.KVL03923 = Number::Parse(commission);
      TVIA.KVL03924 = settlement;
    });
  }
  void Concept(ULONG id, const char* description) {
    Store(Access::KVL03800, [&] {
      CLIQ.KVL03801 = id;
      CLIQ.KVL03802 = description;
    });
  }
  struct FuelAt {
    ULONG folio = 1;
    LONG date = 0;
    const char* total = "116.00";
    const char* vat = "16.00";
    const char* ieps = "0";
    ULONG settlement = 0;
    const char* payment = "Crédito";
    BYTE internal = 0;
    ULONG unit = 7, driver = 3, supplier = 5;
    const char* office = "MX";
    ULONG trip = 1;
  };
  void Fuel(const FuelAt& n) {
    Store(Access::KVL03940, [&] {
      CVIA.KVL03941 = n.office;
      CVIA.KVL03942 = n.trip;
      CVIA.KVL03951 = n.supplier;
      CVIA.KVL03953 = "F";
      CVIA.KVL03954 = n.folio;
      CVIA.KVL03955 = static_cast<ULONG>(n.date);
      CVIA.KVL03956 = n.unit;
      CVIA.KVL03957 = n.driver;
      CVIA.KVL03958 = Number::Parse(n.vat);
      CVIA.KVL03959 = Number::Parse(n.total);
      CVIA.KVL03965 = Number::Parse(n.ieps);
      CVIA.KVL03947 = Number::Parse(n.total) - Number::Parse(n.vat) - Number::Parse(n.ieps);
      CVIA.KVL03960 = n.settlement;
      CVIA.KVL03962 = n.payment;
      CVIA.KVL03963 = n.internal;
    });
  }
  void Advance(ULONG id, LONG date, const char* amount, ULONG settlement = 0) {
    Store(Access::KVL03950, [&] {
      TANT.KVL03951 = id;
      TANT.KVL03952 = "MX";
      TANT.KVL03953 = 1;
      TANT.KVL03955 = static_cast<ULONG>(date);
      TANT.KVL03956 = 3;
      TANT.KVL03957 = 7;
      TANT.KVL03958 = Number::Parse(amount);
      TANT.KVL03960 = settlement;
    });
  }
  void Movement(ULONG charge, ULONG folio, LONG date, const char* total, const char* vat,
                       ULONG settlement = 0) {
    Store(Access::KVL03930, [&] {
      MVIA.KVL03931 = "MX";
      MVIA.KVL03932 = 1;
      MVIA.KVL03934 = charge;
      MVIA.KVL03935 = 5;
      MVIA.KVL03936 = "G";
      MVIA.KVL03937 = folio;
      MVIA.KVL03940 = static_cast<ULONG>(date);
      MVIA.KVL03941 = 7;
      MVIA.KVL03942 = 3;
      MVIA.KVL03943 = Number::Parse(vat);
      MVIA.KVL03944 = Number::Parse(total);
      MVIA.KVL03945 = settlement;
    });
  }

  static tj::Range RangeOf(const char* kind, ULONG id, LONG first = kMar1, LONG last = kMar31) {
    return {kind, id, first, last};
  }
  // The work list of a kind as text, one entry a row.
  static std::vector<std::string> Entries(const tj::Range& range, const tj::Definition& d,
                                          tj::Withholding settings = {}) {
    std::vector<std::string> out;
    for (const tj::Paso& e : tj::WorkList(range, d, settings))
      out.push_back(e.QCONCEPTO + " " + e.QOFICINA + std::to_string(e.QVFOLIO) + " " + e.QSERIE +
                    std::to_string(e.QFOLIO) + " d" + std::to_string(e.QFECHA - kMar1 + 1) + " " +
                    e.QTOTAL.ToString() + "/" + e.QSUBTOTAL.ToString() + "/" + e.QIVA.ToString() + "/" +
                    e.QIEPS.ToString() + " g" + std::to_string(e.QIDEN) + " p" + std::to_string(e.QNPROVEEDOR) +
                    e.QAPROVEEDOR + " u" + std::to_string(e.QUNIDAD) + " o" + std::to_string(e.QOPERADOR) + " r" +
                    std::to_string(e.QRUTA) + " s" + std::to_string(e.QSOCIO) + " [" + e.QFORMA + "|" + e.QGASTO +
                    "]");
    return out;
  }
  static tj::Definition Grouping(BYTE perMovement, BYTE perDay) {
    tj::Definition d;
    d.perMovement = perMovement;
    d.perDay = perDay;
    return d;
  }

  // The journals stored, one text each.
  std::vector<std::string> Journals() {
    return Rows<std::string>(Access::KVL01880, KVL01880::PKID_POLIZA, [] {
      return std::string(MCPOL.KVL01881.Clip()) + std::to_string(MCPOL.KVL01882) + " " +
             tj::DayText(MCPOL.KVL01883) + " [" + std::string(MCPOL.KVL01884.Clip()) + "] " +
             MCPOL.KVL01885.ToString() + "/" + MCPOL.KVL01886.ToString() + " t" + std::to_string(MCPOL.KVL01887) +
             " " + std::string(MCPOL.KVL01888.Clip()) + std::to_string(MCPOL.KVL01889) + " " +
             std::string(MCPOL.KVL01890.Clip()) + ":" + std::string(MCPOL.KVL01891.Clip());
    });
  }
  std::vector<std::string> JournalLines() {
    return Rows<std::string>(Access::KVL01890, KVL01890::PKPOLIZA, [] {
      return std::string(DCPOL.KVL01891.Clip()) + std::to_string(DCPOL.KVL01892) + "/" +
             std::to_string(DCPOL.KVL01893) + " [" + std::string(DCPOL.KVL01894.Clip()) + "] " +
             std::to_string(DCPOL.KVL018941) + "," + std::to_string(DCPOL.KVL018942) + "," +
             std::to_string(DCPOL.KVL018943) + " [" + std::string(DCPOL.KVL01896.Clip()) + "] " +
             std::string(DCPOL.KVL01895.Clip()) + " " + DCPOL.KVL01897.ToString() + "/" +
             DCPOL.KVL01898.ToString();
    });
  }
  static tj::Outcome Run(const char* kind, ULONG id, bool deleteEarlier = false, LONG first = kMar1,
                         LONG last = kMar31) {
    tj::Request r;
    r.range = RangeOf(kind, id, first, last);
    r.deleteEarlier = deleteEarlier;
    return tj::Generate(r);
  }
  void ExecOwn(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
