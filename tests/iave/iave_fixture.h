// The toll-tag import's tests: units 10 and 105 with their drivers, booths
// with and without a VAT type of their own, concepts with and without VAT,
// and statements written as the toll service writes them.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "support/outside_sql.h"
#include "tests/movements/movements_fixture.h"
#include "traffic/iave/iave.h"

namespace kvl::test {

// A statement of every kind of line the import meets: a heading, a blank
// line and one without a mark, blanks around the separators, a zero amount,
// a negative amount, an unknown unit, an unknown booth and a bad date.
inline const std::vector<std::string> kStatement = {
    "Marca,Unidad,Fecha,Hora,Caseta,Carril,Importe",
    "A,TR105,25/03/2011,14:05:09,0123 PLAZA NORTE,,$1234.50",
    "",
    ",TR105,25/03/2011,14:06:00,0123 PLAZA NORTE,,$10.00",
    "A,10,25 / 03 / 2011,15 : 30 : 00,CASETA LA SIERRA SUR,,\"$1,116.00\"",
    "A,105,26/03/2011,08:00:00,0123,,$0.00",
    "A,105,26/03/2011,08:10:00,0123,,-$50.00",
    "A,TR999,26/03/2011,09:00:00,0123,,$20.00",
    "A,10,26/03/2011,10:00:00,BOOTH UNKNOWN,,$30.00",
    "A,10,31/02/2026,11:00:00,0123,,$40.00",
};

class IaveTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    GLO.VENFECHA = Date(4, 1, 2011);
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro López");
    StoreUnit(10, "10", 1);
    StoreUnit(105, "105", 2);
    StoreUnit(11, "TR105", 2);
    StoreVatType(91, 16);
    StoreVatType(92, 10);
    StoreSalesSettings(92);
    StoreBooth(123, "Plaza Norte", 91, 5, "");
    StoreBooth(200, "LA SIERRA", 0, 6, "AB");
    StoreConcept({.id = 7, .name = "Casetas IAVE", .vat = 1});
    StoreConcept({.id = 8, .name = "Casetas sin IVA"});
  }

  void StoreBooth(ULONG id, const char* description, ULONG vatType, ULONG supplier, const char* key) {
    Store(Access::KVL43400, [&] {
      CCOB.KVL43401 = id;
      CCOB.KVL43402 = description;
      CCOB.KVL43418 = vatType;
      CCOB.KVL43421 = supplier;
      CCOB.KVL43421A = key;
    });
  }

  // A statement file of these lines in the test's folder.
  std::string Write(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = folder + name;
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
    return path;
  }

  // A crossing as the list shows it: "unit economic driver|name date time
  // booth|text|catalog amount".
  static std::string Row(const iave::Crossing& r) {
    return std::to_string(r.QUNIDAD) + " " + std::string(r.QNECONOMICO.Clip()) + " " + std::to_string(r.QOPERADOR) +
           "|" + std::string(r.QTXTOPERADOR.Clip()) + " " + (r.QFECHA ? Format(r.QFECHA, "@d06") : "0") + " " +
           (r.QHORA ? Format(r.QHORA, "@t04") : "0") + " " + std::to_string(r.QCASETA) + "|" +
           std::string(r.QTXTCASETA.Clip()) + "|" + std::string(r.QTXTCASETA2.Clip()) + " " + r.QCUOTA.ToString();
  }

  // The movements stored, in the order of their crossing, field by field.
  std::vector<std::string> Written() {
    return Rows<std::string>(Access::KVL03930, KVL03930::AKCRUCE, [] {
      return "booth " + std::to_string(MVIA.KVL03947) + " " + Format(static_cast<LONG>(MVIA.KVL03940), "@d06") + " " +
             Format(static_cast<LONG>(MVIA.KVL03948), "@t04") + " trip '" + std::string(MVIA.KVL03931.Clip()) + "' " +
             std::to_string(MVIA.KVL03932) + " captured " + Format(MVIA.KVL03933, "@d06") + " concept " +
             std::to_string(MVIA.KVL03934) + " supplier " + std::to_string(MVIA.KVL03935) + "/" +
             std::string(MVIA.KVL03935A.Clip()) + " note '" + std::string(MVIA.KVL03936.Clip()) + "' " +
             std::to_string(MVIA.KVL03937) + " unit " + std::to_string(MVIA.KVL03941) + " driver " +
             std::to_string(MVIA.KVL03942) + " " + MVIA.KVL03938.ToString() + "+" + MVIA.KVL03943.ToString() + "=" +
             MVIA.KVL03944.ToString() + " settled " + std::to_string(MVIA.KVL03945) + "/" +
             std::to_string(MVIA.KVL03946) + " [" + std::string(MVIA.KVL03939.Clip()) + "]";
    });
  }

  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
