// Document journals: the traffic journal fixture (the company's account
// structure of levels of 4, 3 and 3 digits, three in use; March 2019) with
// builders of a document type's accounting definition, of documents with
// their waybill data, concept charges, classifiers, cancellations and
// invoiced shipments, and a run of the generator.
#pragma once

#include <string>
#include <vector>

#include "tables/catalogs.h"
#include "tables/document_accounting.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "trafjournals/trafjournals_fixture.h"
#include "utilities/journals/document_journals.h"

namespace kvl::test {

namespace dj = docjournals;

// The tests fill these structs with designated initializers, which must follow declaration order,
// so moving a member can break callers. With perMovement and perDay both 0 the period makes one
// journal, unless cancelType splits it.
struct DocHeaderAt {
  const char* type = "FA";
  BYTE perMovement = 0, perDay = 0, autoDescription = 1;
  const char* journalType = "DI";
  // Empty puts cancellations in the same journals as registrations. With "CA" they part: a day
  // with 580.00 registered and 696.00 cancelled gives two journals instead of one of 1276.00.
  const char* cancelType = "";
  const char* consecutive = "Contable";
  const char* description = "";
};

// By default a line charges the document's total to account 1105; a second line with nature
// "Abono" and another account balances it.
struct DocLineAt {
  USHORT number = 1;
  const char* nature = "Cargo";
  const char* reference = "Ninguna";
  const char* movement = "General";
  const char* amount = "Total";
  // One kind per account level. "Cuenta" takes the number in fixed; another kind takes the level
  // from the record, so "Unidad" in second place after a fixed 4101 gives 4101, 7 for unit 7.
  std::array<const char*, 5> kinds{"Cuenta", "Cuenta", "Cuenta", "Cuenta", "Cuenta"};
  std::array<ULONG, 5> fixed{1105, 0, 0, 0, 0};
  // A 1 sends that level through the values stored by DocParameter instead of using the id itself:
  // client 12 becomes 88 where a parameter says so.
  std::array<BYTE, 5> lookUp{};
  // Empty applies to registrations and cancellations alike; "Registro" or "Cancelación" limits the
  // line to one of them.
  const char* status = "";
  BYTE autoDescription = 0;
  const char* description = "Linea";
};

struct DocAt {
  ULONG folio = 1;
  LONG date = 0;
  const char* subtotal = "1000.00";
  const char* discount = "0";
  const char* vat = "160.00";
  const char* total = "1160.00";
  ULONG client = 12;
  const char* clientKey = "";
  ULONG agent = 4;
  // Independent of cancelledOn: this sets the document's own flag, while the date adds a separate
  // record. A cancelled document in the tests has both.
  BYTE cancelled = 0;
  LONG cancelledOn = 0;  // electronic-invoice data with this cancellation date
  // When false, unit, driver, route and retention are not stored anywhere.
  bool waybill = true;
  ULONG unit = 7, driver = 3, route = 40;
  const char* retention = "0";
  const char* type = "FA";
};

class DocJournalsTest : public TrafficJournalsTest {
 protected:
  void SetUp() override {
    TrafficJournalsTest::SetUp();
    // An ASSERT that fails in the loop leaves this SetUp, and gtest then skips the test body.
    for (AccessRef t : {Access::KVL01100, Access::KVL02000, Access::KVL02100, Access::KVL02120, Access::KVL02130,
                        Access::KVL02140, Access::KVL02200, Access::KVL02800, Access::KVL02810, Access::KVL02820,
                        Access::KVL02830, Access::KVL02860, Access::KVL03960})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    Type("FA", "Factura de Flete");
    // The retention rate in percent: a retained charge of 200.00 gives 8.00.
    Store(Access::KVL02000, [] { CVTA.KVL02020 = Number::Parse("4.00"); });
  }

  void Type(const char* id, const char* description) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = id;
      TDOC.KVL02102 = description;
    });
  }
  void DocHeader(const DocHeaderAt& h) {
    Store(Access::KVL02120, [&] {
      ECDOC.KVL02121 = h.type;
      ECDOC.KVL02122 = h.perMovement;
      ECDOC.KVL02123 = h.perDay;
      ECDOC.KVL02124 = h.journalType;
      ECDOC.KVL02125 = h.consecutive;
      ECDOC.KVL02126 = h.autoDescription;
      ECDOC.KVL02127 = h.description;
      ECDOC.KVL02128 = h.cancelType;
    });
  }
  void DocLine(const DocLineAt& l, const char* type = "FA") {
    Store(Access::KVL02130, [&] {
      DCDOC.KVL02131 = type;
      DCDOC.KVL02132 = l.number;
      DCDOC.KVL02133 = l.nature;
      DCDOC.KVL02134 = l.reference;
      DCDOC.KVL02135 = l.autoDescription;
      DCDOC.KVL02136 = l.description;
      DCDOC.KVL02137 = l.movement;
      DCDOC.KVL02138 = l.amount;
      DCDOC.KVL021391 = l.kinds[0];
      DCDOC.KVL021392 = l.kinds[1];
      DCDOC.KVL021393 = l.kinds[2];
      DCDOC.KVL021394 = l.kinds[3];
      DCDOC.KVL021395 = l.kinds[4];
      DCDOC.KVL021401 = l.fixed[0];
      DCDOC.KVL021402 = l.fixed[1];
      DCDOC.KVL021403 = l.fixed[2];
      DCDOC.KVL021404 = l.fixed[3];
      DCDOC.KVL021405 = l.fixed[4];
      DCDOC.KVL021411 = l.lookUp[0];
      DCDOC.KVL021412 = l.lookUp[1];
      DCDOC.KVL021413 = l.lookUp[2];
      DCDOC.KVL021414 = l.lookUp[3];
      DCDOC.KVL021415 = l.lookUp[4];
      DCDOC.KVL02142 = l.status;
    });
  }
  void DocParameter(const char* kind, ULONG value, std::array<ULONG, 5> account, const char* type = "FA") {
    Store(Access::KVL02140, [&] {
      PCDOC.KVL02141 = type;
      PCDOC.KVL02142 = kind;
      PCDOC.KVL02143 = value;
      PCDOC.KVL021441 = account[0];
      PCDOC.KVL021442 = account[1];
      PCDOC.KVL021443 = account[2];
      PCDOC.KVL021444 = account[3];
      PCDOC.KVL021445 = account[4];
    });
  }
  // Writes up to three records that share type and folio. Amounts are stored as given, with no sum
  // checked, so the caller keeps them consistent.
  void Doc(const DocAt& d) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = d.type;
      MDOC.KVL02802 = d.folio;
      MDOC.KVL02803 = d.client;
      MDOC.KVL02803A = d.clientKey;
      MDOC.KVL02805 = d.date;
      MDOC.KVL02809 = d.agent;
      MDOC.KVL02821 = Number::Parse(d.subtotal);
      MDOC.KVL02822 = Number::Parse(d.discount);
      MDOC.KVL02824 = Number::Parse(d.vat);
      MDOC.KVL02825 = Number::Parse(d.total);
      MDOC.KVL02831 = d.cancelled;
    });
    if (d.waybill)
      Store(Access::KVL02830, [&] {
        CPOR.KVL02831 = d.type;
        CPOR.KVL02832 = d.folio;
        CPOR.KVL02838 = d.unit;
        CPOR.KVL02843 = d.driver;
        CPOR.KVL02844 = d.route;
        CPOR.KVL02846 = Number::Parse(d.retention);
      });
    if (d.cancelledOn != 0)
      Store(Access::KVL02860, [&] {
        FEDOC.KVL02861 = d.type;
        FEDOC.KVL02862 = d.folio;
        FEDOC.KVL02870 = static_cast<ULONG>(d.cancelledOn);
      });
  }
  // Lines name a concept by its description in movement, so the two texts must match. With
  // retained at 1 its charges bear the retention.
  void SalesConcept(ULONG id, const char* description, BYTE retained) {
    Store(Access::KVL02200, [&] {
      VCON.KVL02201 = id;
      VCON.KVL02202 = description;
      VCON.KVL02204 = retained;
    });
  }
  // Does not touch the document's totals, which must already count the charge: subtotal 300.00,
  // charge 200.00, VAT 90.00 and retention 8.00 give 582.00.
  void DocCharge(ULONG folio, ULONG id, const char* amount, const char* vat) {
    Store(Access::KVL02820, [&] {
      VDOC.KVL02821 = "FA";
      VDOC.KVL02822 = folio;
      VDOC.KVL02823 = id;
      VDOC.KVL02824 = Number::Parse(amount);
      VDOC.KVL02825 = Number::Parse(vat);
    });
  }
  // The description is what a line gives as reference or kind: with "Zona" in second place and a
  // classifier value of 321, a fixed 4105 leads to account 4105, 321.
  void ClassifierType(ULONG id, const char* description) {
    Store(Access::KVL01100, [&] {
      TCLA.KVL01101 = id;
      TCLA.KVL01102 = description;
    });
  }
  void DocClassifier(ULONG folio, ULONG type, ULONG value) {
    Store(Access::KVL02810, [&] {
      DCLA.KVL02811 = "FA";
      DCLA.KVL02812 = folio;
      DCLA.KVL02813 = type;
      DCLA.KVL02814 = value;
    });
  }
  void DocUnit(ULONG id, ULONG partner, const char* centre) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = "E" + std::to_string(id);
      UNI.KVL03219 = partner;
      UNI.KVL03241 = centre;
    });
  }
  // Freight is booked by the shipment's own unit, not the document's: 600.00 on unit 7 and 400.00
  // on unit 8 make up the 1000.00 of one folio.
  void Shipped(ULONG id, ULONG folio, const char* freight, ULONG unit, ULONG driver, ULONG route) {
    Store(Access::KVL03960, [&] {
      EMB.KVL03961 = id;
      EMB.KVL03962 = unit;
      EMB.KVL03963 = driver;
      EMB.KVL03964 = route;
      EMB.KVL03965 = 1;
      EMB.KVL03977 = Number::Parse(freight);
      EMB.KVL03978 = "FA";
      EMB.KVL03979 = folio;
    });
  }

  // Generates for type "FA" only, so a stored document of another type shows that it is left out.
  // The outcome is returned unchecked, and the caller has to look at it before trusting the
  // journals.
  static dj::Outcome RunDocs(const char* status = dj::kAll, bool deleteEarlier = false, LONG first = kMar1,
                             LONG last = kMar31) {
    dj::Request r;
    r.type = "FA";
    r.status = status;
    r.first = first;
    r.last = last;
    r.deleteEarlier = deleteEarlier;
    return dj::Generate(r);
  }
};

}  // namespace kvl::test
