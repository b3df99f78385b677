// The movement form's setting: numeric keys, supplier 9, a purchase type
// that requires the supplier and proposes folio 42, an exit type costed at
// the average, and article 5 without stock.
#pragma once

#include <string>

#include "posting_fixture.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "tables/suppliers.h"

namespace kvl::test {

class MovementFormFixture : public PostingFixture {
 protected:
  void SetUp() override {
    PostingFixture::SetUp();
    Settings("Numérica", 0, 0);
    Store(Access::KVL06000, [] { CPRO.KVL06001 = "Numérica"; });
    Store(Access::KVL00400, [] {
      PRO.KVL00401 = 9;
      PRO.KVL00402 = "Refaccionaria del Norte";
    });
    StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada", .purchase = 1, .supplier = 1,
                       .consecutive = 1, .last = 41, .order = 1});
    StoreMovementType({.id = 2, .name = "Consumo", .nature = "Salida", .cost = 1, .order = 2});
    Article(5, 0);
    GLO.KVLFECHA = 100;
  }
  // The first line's quantity and unit cost changed in place.
  void ChangeFirstLine(const std::string& form, const char* quantity, const char* unit) {
    KVL_OK(server->PickRow(form, "?Lista", 1));
    KVL_OK(server->Press(form, "&Change"));
    KVL_OK(server->Type(form, "?EdCantidad", quantity));
    KVL_OK(server->Type(form, "?EdCosto", unit));
    KVL_OK(server->Key(form, ui::key::Enter, "?EdTotal"));
    ASSERT_TRUE(server->Settle());
  }
};

}  // namespace kvl::test
