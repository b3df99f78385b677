// Addenda types and their design rows, driven as a user drives them: rows
// numbered within their type and written with the type, a cancelled type
// leaving nothing, the deletion a client's terms refuse, an identifier
// change carried to rows and clients, the picker and the description filter.
#include <gtest/gtest.h>

#include "common/cfd/addenda.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tables/clients.h"
#include "tables/einvoice_design.h"

namespace kvl::test::addenda_test {
namespace {

const std::string kList = "Tipos de Addendas", kAddType = "Agrega Tipo de Addenda",
                  kChangeType = "Modifica Tipo de Addenda", kAddRow = "Agrega Registro",
                  kChangeRow = "Modifica Registro";

class AddendaTest : public SmallCatalogTest {
 protected:
  void StoreType(ULONG id, const std::string& description, std::vector<std::string> attributes = {}) {
    Store(Access::KVL02510, [&] {
      ETADD.KVL02511 = id;
      ETADD.KVL02512 = description;
    });
    ULONG order = 0;
    for (const std::string& a : attributes)
      Store(Access::KVL02520, [&] {
        DTADD.KVL02521 = id;
        DTADD.KVL02522 = ++order;
        DTADD.KVL02523 = "Addenda";
        DTADD.KVL02524 = "Fijo";
        DTADD.KVL02526 = a;
        DTADD.KVL02527 = "x";
      });
  }
  void StoreClientTerms(ULONG client, ULONG addenda) {
    Store(Access::KVL00120, [&] {
      VCTE.KVL00121 = client;
      VCTE.KVL00128 = addenda;
    });
  }
  std::vector<std::string> Types() {
    return Rows<std::string>(Access::KVL02510, KVL02510::PKID_TADDENDA, [] {
      return std::to_string(ETADD.KVL02511) + " " + std::string(ETADD.KVL02512.Clip());
    });
  }
  // "type/order attribute source value" of every row.
  std::vector<std::string> DesignRows() {
    return Rows<std::string>(Access::KVL02520, KVL02520::PKDETALLE, [] {
      return std::to_string(DTADD.KVL02521) + "/" + std::to_string(DTADD.KVL02522) + " " +
             std::string(DTADD.KVL02526.Clip()) + " " + std::string(DTADD.KVL02524.Clip()) + " " +
             std::string(DTADD.KVL02527.Clip());
    });
  }
  std::vector<std::string> ClientAddenda() {
    return Rows<std::string>(Access::KVL00120, KVL00120::PKID_CLIENTE, [] {
      return std::to_string(VCTE.KVL00121) + ":" + std::to_string(VCTE.KVL00128);
    });
  }
  void Open() {
    ui::START(BrowseKVL02510);
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  void Wait(const std::string& title) {
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  // A row added in the type form: its attribute and a fixed value.
  void AddRow(const std::string& form, const std::string& attribute, const std::string& value,
              const std::string& expectedOrder) {
    KVL_OK(server->Press(form, "?Renglones:Agrega"));
    Wait(kAddRow);
    EXPECT_EQ(Shown(kAddRow, "Orden:"), expectedOrder);
    EXPECT_EQ(Shown(kAddRow, "Origen de Datos:"), "Fijo");
    KVL_OK(server->Type(kAddRow, "Atributo:", attribute));
    KVL_OK(server->Type(kAddRow, "DTADD:KVL02527", value));
    KVL_OK(server->Press(kAddRow, "&Acepta"));
    Wait(form);
  }
};

// A new type numbers its rows from 1 whatever other types use; cancelled,
// neither the type nor its rows are stored; accepted, both are, in one save.
TEST_F(AddendaTest, ANewTypeAndItsRowsAreStoredTogetherOrNotAtAll) {
  StoreType(3, "Soriana", {"proveedor", "tienda"});
  Open();
  KVL_OK(server->Press(kList, "&Agrega"));
  Wait(kAddType);
  EXPECT_EQ(Shown(kAddType, "Identificador:"), "4");
  KVL_OK(server->Type(kAddType, "Descripción:", "Walmart"));
  AddRow(kAddType, "noProveedor", "123", "1");
  // The row form shows the type and its description as typed.
  KVL_OK(server->Press(kAddType, "?Renglones:Agrega"));
  Wait(kAddRow);
  EXPECT_EQ(Shown(kAddRow, "Tipo de Addenda:"), "4");
  EXPECT_EQ(Shown(kAddRow, "ETADD:KVL02512"), "Walmart");
  EXPECT_EQ(Shown(kAddRow, "Orden:"), "2");
  KVL_OK(server->PickEntry(kAddRow, "Origen de Datos:", "Maestro de Documentos"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickEntry(kAddRow, "?Valores", "Folio del Documento"));
  KVL_OK(server->Type(kAddRow, "Atributo:", "folio"));
  KVL_OK(server->Press(kAddRow, "&Acepta"));
  Wait(kAddType);
  EXPECT_EQ(server->RowCount(kAddType, "?Renglones"), 2);
  EXPECT_EQ(ListColumn(*server, kAddType, 2, "?Renglones"), (std::vector<std::string>{"1", "2"}));
  // Nothing is stored while the form is open but the type's identifier.
  EXPECT_EQ(DesignRows().size(), 2u);

  KVL_OK(server->Press(kAddType, "&Cancela"));
  Box("Yes");
  Wait(kList);
  EXPECT_EQ(Types(), (std::vector<std::string>{"3 Soriana"}));
  EXPECT_EQ(DesignRows(), (std::vector<std::string>{"3/1 proveedor Fijo x", "3/2 tienda Fijo x"}));

  KVL_OK(server->Press(kList, "&Agrega"));
  Wait(kAddType);
  KVL_OK(server->Type(kAddType, "Descripción:", "Walmart"));
  AddRow(kAddType, "noProveedor", "123", "1");
  AddRow(kAddType, "gln", "0000", "2");
  KVL_OK(server->Press(kAddType, "&Acepta"));
  Wait(kList);
  ASSERT_EQ(Types().size(), 2u);
  const std::string id = Types().at(1).substr(0, Types().at(1).find(' '));
  EXPECT_EQ(Types().at(1), id + " Walmart");
  EXPECT_EQ(DesignRows(), (std::vector<std::string>{"3/1 proveedor Fijo x", "3/2 tienda Fijo x",
                                                    id + "/1 noProveedor Fijo 123", id + "/2 gln Fijo 0000"}));
  Finish(kList);
}

// The rows of a type stored are changed, added and deleted with the type's
// save: a cancelled form keeps them as they were.
TEST_F(AddendaTest, RowsOfAStoredTypeChangeWithItsSave) {
  StoreType(1, "Soriana", {"proveedor", "tienda"});
  Open();
  KVL_OK(server->Press(kList, "&Modifica"));
  Wait(kChangeType);
  EXPECT_EQ(ListColumn(*server, kChangeType, 5, "?Renglones"), (std::vector<std::string>{"proveedor", "tienda"}));
  AddRow(kChangeType, "folio", "7", "3");
  KVL_OK(server->Press(kChangeType, "&Cancela"));
  Box("Yes");
  Wait(kList);
  EXPECT_EQ(DesignRows(), (std::vector<std::string>{"1/1 proveedor Fijo x", "1/2 tienda Fijo x"}));

  KVL_OK(server->Press(kList, "&Modifica"));
  Wait(kChangeType);
  AddRow(kChangeType, "folio", "7", "3");
  KVL_OK(server->PickRow(kChangeType, "?Renglones", 1));
  KVL_OK(server->Press(kChangeType, "?Renglones:Modifica"));
  Wait(kChangeRow);
  EXPECT_EQ(Shown(kChangeRow, "Atributo:"), "proveedor");
  KVL_OK(server->Type(kChangeRow, "DTADD:KVL02527", "44"));
  KVL_OK(server->Press(kChangeRow, "&Acepta"));
  Wait(kChangeType);
  KVL_OK(server->PickRow(kChangeType, "?Renglones", 2));
  KVL_OK(server->Press(kChangeType, "?Renglones:Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kChangeType, "&Acepta"));
  Wait(kList);
  EXPECT_EQ(DesignRows(), (std::vector<std::string>{"1/1 proveedor Fijo 44", "1/3 folio Fijo 7"}));
  Finish(kList);
}

// A row whose order repeats another row's of the type is refused as a
// duplicate of "Por Detalle" as it is taken, and its form opens again on it
// as typed; renumbered it is taken, and stored with the type.
TEST_F(AddendaTest, ARepeatedOrderIsRefusedAndTheRowEditedAgain) {
  StoreType(1, "Soriana", {"proveedor"});
  Open();
  KVL_OK(server->Press(kList, "&Modifica"));
  Wait(kChangeType);
  KVL_OK(server->Press(kChangeType, "?Renglones:Agrega"));
  Wait(kAddRow);
  KVL_OK(server->Type(kAddRow, "Orden:", "1"));
  KVL_OK(server->Type(kAddRow, "Atributo:", "tienda"));
  KVL_OK(server->Press(kAddRow, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Detalle");
  Wait(kChangeRow);
  EXPECT_EQ(Shown(kChangeRow, "Atributo:"), "tienda");
  EXPECT_EQ(server->RowCount(kChangeType, "?Renglones"), 1);
  KVL_OK(server->Type(kChangeRow, "Orden:", "5"));
  KVL_OK(server->Press(kChangeRow, "&Acepta"));
  Wait(kChangeType);
  // A row changed to the order of another is refused the same way; cancelled, it stays as it was.
  KVL_OK(server->PickRow(kChangeType, "?Renglones", 1));
  KVL_OK(server->Press(kChangeType, "?Renglones:Modifica"));
  Wait(kChangeRow);
  KVL_OK(server->Type(kChangeRow, "Orden:", "5"));
  KVL_OK(server->Press(kChangeRow, "&Acepta"));
  EXPECT_EQ(Box().text, "Agregar este registro crearía un duplicado en la llave: Por Detalle");
  Wait(kChangeRow);
  KVL_OK(server->Press(kChangeRow, "&Cancela"));
  Wait(kChangeType);
  EXPECT_EQ(ListColumn(*server, kChangeType, 2, "?Renglones"), (std::vector<std::string>{"1", "5"}));
  KVL_OK(server->Press(kChangeType, "&Acepta"));
  Wait(kList);
  EXPECT_EQ(DesignRows(), (std::vector<std::string>{"1/1 proveedor Fijo x", "1/5 tienda Fijo "}));
  Finish(kList);
}

// A type a client's sales terms name is not deleted, nor are its rows; one
// no client names goes with its rows.
TEST_F(AddendaTest, DeletionIsRefusedWhileAClientNamesTheType) {
  StoreType(1, "Soriana", {"proveedor"});
  StoreType(2, "Walmart", {"gln", "folio"});
  StoreClientTerms(10, 1);
  Open();
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
  EXPECT_EQ(refused.text.rfind("Este registro tiene referencia al archivo ", 0), 0u) << refused.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Types(), (std::vector<std::string>{"1 Soriana", "2 Walmart"}));
  EXPECT_EQ(DesignRows().size(), 3u);

  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  KVL_OK(server->Press(kList, "&Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Types(), (std::vector<std::string>{"1 Soriana"}));
  EXPECT_EQ(DesignRows(), (std::vector<std::string>{"1/1 proveedor Fijo x"}));
  EXPECT_EQ(ClientAddenda(), (std::vector<std::string>{"10:1"}));
  Finish(kList);
}

// A changed identifier moves the type's rows, the row changed in the same
// save and the clients that name it; other types and clients stay.
TEST_F(AddendaTest, AnIdentifierChangeIsCarriedToRowsAndClients) {
  StoreType(1, "Soriana", {"proveedor", "tienda"});
  StoreType(2, "Walmart", {"gln"});
  StoreClientTerms(10, 1);
  StoreClientTerms(11, 2);
  StoreClientTerms(12, 1);
  Open();
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Modifica"));
  Wait(kChangeType);
  KVL_OK(server->Type(kChangeType, "Identificador:", "9"));
  KVL_OK(server->PickRow(kChangeType, "?Renglones", 2));
  KVL_OK(server->Press(kChangeType, "?Renglones:Modifica"));
  Wait(kChangeRow);
  KVL_OK(server->Type(kChangeRow, "DTADD:KVL02527", "55"));
  KVL_OK(server->Press(kChangeRow, "&Acepta"));
  Wait(kChangeType);
  KVL_OK(server->Press(kChangeType, "&Acepta"));
  Wait(kList);
  EXPECT_EQ(Types(), (std::vector<std::string>{"2 Walmart", "9 Soriana"}));
  EXPECT_EQ(DesignRows(), (std::vector<std::string>{"2/1 gln Fijo x", "9/1 proveedor Fijo x", "9/2 tienda Fijo 55"}));
  EXPECT_EQ(ClientAddenda(), (std::vector<std::string>{"10:9", "11:2", "12:9"}));
  Finish(kList);
}

// As a picker the list returns the type chosen, and "cancelled" when closed;
// its second tab narrows to the descriptions that begin with what is typed.
TEST_F(AddendaTest, PickerAndDescriptionFilter) {
  StoreType(1, "Soriana");
  StoreType(2, "Walmart");
  StoreType(3, "Wal Super");
  {
    PickerRun picker;
    picker.Start(BrowseKVL02510, [] { return static_cast<long>(ETADD.KVL02511); });
    Wait(kList);
    EXPECT_TRUE(server->State(kList, "&Selecciona").has_value());
    EXPECT_FALSE(server->State(kList, "&Selecciona")->hidden);
    KVL_OK(server->PickTab(kList, "&2) Por Descripción"));
    KVL_OK(server->Type(kList, "Descripción:", "Wal"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kList, 2), (std::vector<std::string>{"Wal Super", "Walmart"}));
    KVL_OK(server->Type(kList, "Descripción:", ""));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kList, 2).size(), 3u);
    KVL_OK(server->PickRow(kList, "?Browse:1", 3));
    KVL_OK(server->Press(kList, "&Selecciona"));
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, Response::Completed);
    EXPECT_EQ(picker.chosen, 2);
  }
  {
    PickerRun picker;
    picker.Start(BrowseKVL02510, [] { return static_cast<long>(ETADD.KVL02511); });
    Wait(kList);
    KVL_OK(server->Press(kList, "&Cierra"));
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, Response::Cancelled);
  }
}

}  // namespace
}  // namespace kvl::test
