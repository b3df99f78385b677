// What "&Acepta" of a waybill form checks before it completes: the
// electronic-invoice type's confirmation, approval dates, approved folios and
// last registered date, the taken folio replaced, the paying client written,
// and what the other modes skip.
#include "documents/waybill/completion_checks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/folios/folios.h"
#include "waybill_fixture.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::completion_checks_test {
namespace {

using waybill::CheckCompletion;
using waybill::Completion;
using waybill::CompletionInput;

constexpr ULONG kInsert = 1, kChange = 2, kDelete = 3, kView = 6;
constexpr LONG kFrom = 80000, kTo = 80100, kLast = 80050;

struct TypeRow {
  const char* code;
  const char* certificate = "";
  ULONG from = 0, to = 0, first = 0, last = 0, lastDate = 0;
};

class CompletionChecks : public WaybillTest {
 protected:
  static void AddType(const TypeRow& t) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = t.code;
    TDOC.KVL02102 = std::string("Tipo ") + t.code;
    TDOC.KVL02121 = t.certificate;
    TDOC.KVL02126 = t.from;
    TDOC.KVL02127 = t.to;
    TDOC.KVL02128 = t.first;
    TDOC.KVL02129 = t.last;
    TDOC.KVL02130 = t.lastDate;
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  }
  static KVL02800 Header(const char* type, ULONG folio, LONG date) {
    KVL02800 doc{};
    doc.KVL02801 = type;
    doc.KVL02802 = folio;
    doc.KVL02805 = date;
    return doc;
  }
  Completion Check(ULONG mode, const char* typeCode, KVL02800& doc, const char* cobrar = "Remitente") {
    return CheckCompletion(CompletionInput{mode, typeCode, cobrar}, mod, doc, dialogue.Get());
  }

  waybill::ModVariables mod;
  ScriptedDialogue dialogue;
};

// Each boundary of the approval dates, approved folios and last registered
// date of an electronic type on a new document.
TEST_F(CompletionChecks, ElectronicTypeChecksEveryLimitWithBothEndsInside) {
  const std::string confirm = "Esta seguro que desea grabar el comprobante fiscal digital ?";
  const std::string before = "No debe registrar documentos con fechas anteriores al ultimo documento registrado ...";
  struct Case {
    const char* what;
    TypeRow type;
    ULONG folio;
    LONG date;
    std::vector<bool> answers;
    Completion expected;
    std::vector<std::string> asked, told;
  };
  const TypeRow fe{"FE", "cert.cer", kFrom, kTo, 100, 200, 0};
  const auto with = [](TypeRow t, auto change) {
    change(t);
    return t;
  };
  const Case cases[] = {
      {"validity start", fe, 150, kFrom, {}, Completion::Save, {confirm}, {}},
      {"validity end", fe, 150, kTo, {}, Completion::Save, {confirm}, {}},
      {"day before validity", fe, 150, kFrom - 1, {}, Completion::Refused, {confirm},
       {"El folio está fuera del rango de fechas de vigencia ..."}},
      {"day after validity", fe, 150, kTo + 1, {}, Completion::Refused, {confirm},
       {"El folio está fuera del rango de fechas de vigencia ..."}},
      {"validity open on both sides", with(fe, [](TypeRow& t) { t.from = t.to = 0; }), 150, 10, {},
       Completion::Save, {confirm}, {}},
      {"validity open at its end", with(fe, [](TypeRow& t) { t.to = 0; }), 150, 99999, {}, Completion::Save,
       {confirm}, {}},
      {"first approved folio", fe, 100, kFrom, {}, Completion::Save, {confirm}, {}},
      {"last approved folio", fe, 200, kFrom, {}, Completion::Save, {confirm}, {}},
      {"folio below the range", fe, 99, kFrom, {}, Completion::Refused, {confirm},
       {"El folio está fuera del rango de folios aprobados ..."}},
      {"folio above the range", fe, 201, kFrom, {}, Completion::Refused, {confirm},
       {"El folio está fuera del rango de folios aprobados ..."}},
      {"approved folios 0 and 0", with(fe, [](TypeRow& t) { t.first = t.last = 0; }), 1, kFrom, {},
       Completion::Refused, {confirm}, {"El folio está fuera del rango de folios aprobados ..."}},
      {"dates before folios", fe, 999, kTo + 1, {}, Completion::Refused, {confirm},
       {"El folio está fuera del rango de fechas de vigencia ..."}},
      {"confirmation declined", fe, 150, kFrom, {false}, Completion::Refused, {confirm}, {}},
      {"before the last date, yes", with(fe, [](TypeRow& t) { t.lastDate = kLast; }), 150, kLast - 1,
       {true, true}, Completion::Save, {confirm, before}, {}},
      {"before the last date, no", with(fe, [](TypeRow& t) { t.lastDate = kLast; }), 150, kLast - 1,
       {true, false}, Completion::Refused, {confirm, before}, {}},
      {"on the last date", with(fe, [](TypeRow& t) { t.lastDate = kLast; }), 150, kLast, {}, Completion::Save,
       {confirm}, {}},
      {"after the last date", with(fe, [](TypeRow& t) { t.lastDate = kLast; }), 150, kLast + 1, {},
       Completion::Save, {confirm}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A type of its own per case.
    const std::string code = "E" + std::to_string(++n);
    TypeRow type = c.type;
    type.code = code.c_str();
    AddType(type);
    dialogue = ScriptedDialogue{};
    dialogue.answers.assign(c.answers.begin(), c.answers.end());
    KVL02800 doc = Header(code.c_str(), c.folio, c.date);
    EXPECT_EQ(Check(kInsert, code.c_str(), doc), c.expected);
    EXPECT_EQ(dialogue.asked, c.asked);
    EXPECT_EQ(dialogue.told, c.told);
    EXPECT_EQ(doc.KVL02802, c.folio) << "only a taken folio is replaced";
  }
}

// A folio stored already is replaced by the highest of its type + 1 with the
// notice, nothing saved; the new folio passes the next press. Other types'
// documents do not count.
TEST_F(CompletionChecks, TakenFolioIsReplacedByTheHighestOfItsTypePlusOne) {
  AddType({"CP"});
  for (ULONG f : {120u, 121u, 135u}) AddDocument("CP", f);
  AddDocument("CQ", 900);
  TDOC.KVL02101 = "XX";
  KVL02800 doc = Header("CP", 120, kFrom);
  EXPECT_EQ(Check(kInsert, "CP", doc), Completion::Refused);
  EXPECT_TRUE(dialogue.asked.empty()) << "a type without certificate asks nothing";
  ASSERT_EQ(dialogue.told.size(), 1u);
  EXPECT_EQ(dialogue.told[0], "El folio ya está registrado:  CP     120| Folio Nuevo:         CP     136");
  EXPECT_EQ(doc.KVL02802, 136u);
  EXPECT_EQ(doc.KVL02803, 0u) << "a refusal writes no client";
  EXPECT_EQ(TDOC.KVL02101.Clip(), "XX") << "the type buffer is left as it was";

  dialogue = ScriptedDialogue{};
  mod.NORIGEN = 44;
  EXPECT_EQ(Check(kInsert, "CP", doc), Completion::Save);
  EXPECT_TRUE(dialogue.told.empty());
  EXPECT_EQ(doc.KVL02802, 136u);
  EXPECT_EQ(doc.KVL02803, 44u);
}

// The replacement of an electronic type's taken folio may leave its approved
// range: the next press refuses it there.
TEST_F(CompletionChecks, ReplacedFolioOutsideTheApprovedRangeIsRefusedNextTime) {
  AddType({"FE", "cert.cer", 0, 0, 100, 130});
  AddDocument("FE", 120);
  AddDocument("FE", 130);
  KVL02800 doc = Header("FE", 120, kFrom);
  EXPECT_EQ(Check(kInsert, "FE", doc), Completion::Refused);
  EXPECT_EQ(doc.KVL02802, 131u);
  dialogue = ScriptedDialogue{};
  EXPECT_EQ(Check(kInsert, "FE", doc), Completion::Refused);
  EXPECT_EQ(dialogue.told, std::vector<std::string>{"El folio está fuera del rango de folios aprobados ..."});
}

// The checks go by the type chosen in the form's list: an unknown one skips
// the electronic checks without a message; the taken folio still counts by
// the header's type.
TEST_F(CompletionChecks, UnknownChosenTypeSkipsTheElectronicChecksOnly) {
  AddType({"FE", "cert.cer", kFrom, kTo, 100, 200});
  AddDocument("FE", 150);
  KVL02800 doc = Header("FE", 150, kTo + 5);
  EXPECT_EQ(Check(kInsert, "", doc), Completion::Refused);
  EXPECT_TRUE(dialogue.asked.empty());
  ASSERT_EQ(dialogue.told.size(), 1u);
  EXPECT_EQ(doc.KVL02802, 151u);
}

// A stored document (change, delete, view) asks and checks nothing, taken
// folio and electronic type alike; it only gets its paying client.
TEST_F(CompletionChecks, StoredDocumentSkipsEveryCheck) {
  AddType({"FE", "cert.cer", kFrom, kTo, 100, 200, static_cast<ULONG>(kLast)});
  AddDocument("FE", 150);
  mod.NORIGEN = 7;
  mod.AORIGEN = "REM007";
  const struct {
    ULONG mode;
    Completion expected;
  } modes[] = {{kChange, Completion::Save}, {kDelete, Completion::Delete}, {kView, Completion::Close}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    KVL02800 doc = Header("FE", 150, kTo + 30);
    EXPECT_EQ(Check(m.mode, "FE", doc), m.expected);
    EXPECT_TRUE(dialogue.asked.empty());
    EXPECT_TRUE(dialogue.told.empty());
    EXPECT_EQ(doc.KVL02802, 150u);
    EXPECT_EQ(doc.KVL02803, 7u);
    EXPECT_EQ(doc.KVL02803A.Clip(), "REM007");
  }
}

// "Cobrar a:" decides the header's client: the consignee paying still leaves
// the shipper there; an unknown value leaves the header alone.
TEST_F(CompletionChecks, PayingClientFollowsCobrarA) {
  mod.NORIGEN = 11;
  mod.AORIGEN = "REM";
  mod.NDESTINO = 22;
  mod.ADESTINO = "DES";
  mod.NCLIENTE = 33;
  mod.ACLIENTE = "CTE";
  const struct {
    const char* cobrar;
    ULONG number;
    const char* alpha;
  } cases[] = {{"Remitente", 11, "REM"}, {"Destinatario", 11, "REM"}, {"Cliente", 33, "CTE"},
               {"  Cliente  ", 33, "CTE"}, {"", 5, "OLD"}, {"Otro", 5, "OLD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cobrar);
    KVL02800 doc = Header("CP", 1, kFrom);
    doc.KVL02803 = 5;
    doc.KVL02803A = "OLD";
    EXPECT_EQ(Check(kChange, "CP", doc, c.cobrar), Completion::Save);
    EXPECT_EQ(doc.KVL02803, c.number);
    EXPECT_EQ(doc.KVL02803A.Clip(), c.alpha);
  }
}

}  // namespace
}  // namespace kvl::test
