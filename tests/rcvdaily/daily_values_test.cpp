// The amounts of a daily movements row from its movement, as a table of
// cases: parent or child, the type's nature, monetary credit and VAT
// control, and the currency chosen.
#include <gtest/gtest.h>

#include <string>

#include "rcvdaily/rcvdaily_fixture.h"
#include "receivables/reports/daily_movements_rows.h"

namespace kvl::test::daily_values_test {
namespace {

using rcvreports::Currency;
using rcvreports::DailyRow;
using rcvreports::MovementAmounts;
using rcvreports::TypeOf;

// Every amount field of a row; those not given are 0.
struct Expect {
  // Amounts are written as text, and Shown turns them into DailyAmount. Designated initializers
  // must follow the order declared here, so moving a field can stop the table from compiling.
  const char *imp = "0", *car = "0", *cre = "0", *sub = "0", *iva = "0", *ret = "0";
  const char *saldo = "0", *saldoSub = "0", *saldoIva = "0", *saldoRet = "0";
  const char *subCar = "0", *ivaCar = "0", *subCre = "0", *ivaCre = "0";
  const char *creMon = "0", *ivaMon = "0", *retMon = "0", *ivaOMov = "0", *retOMov = "0";
};

// Flattens the nineteen amounts into one "name=value " text, so a single comparison covers the
// whole row and a failure prints its fields together. Names and order must match the overload for
// Expect.
std::string Shown(const DailyRow& r) {
  std::string s;
  const auto add = [&](const char* name, const rcvreports::DailyAmount& v) { s += std::string(name) + "=" + v.ToString() + " "; };
  add("imp", r.QIMPORTE);
  add("car", r.QCARGOS), add("cre", r.QCREDITOS), add("sub", r.QSUBTOTAL), add("iva", r.QIVA);
  add("ret", r.QRETENCION), add("saldo", r.QSALDO), add("saldoSub", r.QSALDOSUB), add("saldoIva", r.QSALDOIVA);
  add("saldoRet", r.QSALDORET), add("subCar", r.QSUBCAR), add("ivaCar", r.QIVACAR), add("subCre", r.QSUBCRE);
  add("ivaCre", r.QIVACRE), add("creMon", r.QCREMON), add("ivaMon", r.QIVAMON), add("retMon", r.QRETMON);
  add("ivaOMov", r.QIVAOMOV), add("retOMov", r.QRETOMOV);
  return s;
}

// Takes the expected texts through DailyAmount and back, so both sides are printed by the same
// ToString rather than as typed in the table.
std::string Shown(const Expect& e) {
  std::string s;
  const auto add = [&](const char* name, const char* v) {
    s += std::string(name) + "=" + rcvreports::DailyAmount(v).ToString() + " ";
  };
  add("imp", e.imp), add("car", e.car), add("cre", e.cre), add("sub", e.sub), add("iva", e.iva);
  add("ret", e.ret), add("saldo", e.saldo), add("saldoSub", e.saldoSub), add("saldoIva", e.saldoIva);
  add("saldoRet", e.saldoRet), add("subCar", e.subCar), add("ivaCar", e.ivaCar), add("subCre", e.subCre);
  add("ivaCre", e.ivaCre), add("creMon", e.creMon), add("ivaMon", e.ivaMon), add("retMon", e.retMon);
  add("ivaOMov", e.ivaOMov), add("retOMov", e.retOMov);
  return s;
}

// In the expected rows sub is imp less iva plus ret, with their signs: 116 - 16 + 4 = 104 for the
// parent invoice, 58 + 8 = 66 for the parent payment, whose iva is -8. The saldo fields repeat
// imp, sub, iva and ret for a charge and negate them for a credit. subCre takes off the movement's
// own VAT only: 58 - 8 = 50 there, but 58 when the VAT is a share of the parent's.
TEST(DailyValues, EachRowValueFollowsItsMovementTypeAndCurrency) {
  // controlsVat decides whether a charge's VAT is repeated in ivaOMov: the same invoice gives 16
  // there with chargeVat and 0 with charge.
  const TypeOf charge{.charge = true}, chargeVat{.charge = true, .controlsVat = true};
  // Not monetary, so its share is signed and goes to ivaOMov and retOMov: 29 of 116 is a quarter,
  // which makes -4 of VAT, -1 of retention and a subtotal of 29 + 4 - 1 = 32.
  const TypeOf creditNote{.charge = false, .controlsVat = true};
  // Under a parent, a payment of this type with no VAT of its own takes a positive share: 58 of
  // 116 is half, so iva is 8, ret is 2 and sub is 58 - 8 + 2 = 52.
  const TypeOf payment{.charge = false, .monetary = true, .controlsVat = true};
  // Without VAT control the payment keeps its own amounts, negated, even under a parent. It fills
  // creMon but leaves ivaMon and retMon at 0.
  const TypeOf plainPayment{.charge = false, .monetary = true};
  const MovementAmounts invoice{.pesos = N("116"), .vat = N("16"), .retention = N("4")};
  // A share of noPesos would divide by 0, so the case expects no VAT although the parent has 16.
  // With dollarInvoice the share is worked in pesos, 1160 / 2320 x 320 = 160, then divided by the
  // payment's rate of 20, giving 8.
  const MovementAmounts noPesos{.vat = N("16")}, dollarInvoice{.pesos = N("2320"), .vat = N("320")};
  // The share does not come out even: 10 x 1 / 3 is kept as 3.33, and the subtotal uses that
  // rounded value, 10 - 3.33 = 6.67.
  const MovementAmounts thirds{.pesos = N("3"), .vat = N("1")};
  struct Case {
    const char* what;
    TypeOf type;
    // In dollars imp is the dollar amount given, while VAT, retention and subCar are pesos divided
    // by the movement's rate. At rate 0 those quotients are 0 and imp stays 5; at 0.000001, 100000
    // pesos make a subCar of twelve digits.
    Currency currency;
    MovementAmounts own;
    // Null marks the movement as a parent itself. A parent charge has its retention in subCar, 116
    // - 16 + 4 = 104; a child charge does not, 10 - 1.60 = 8.40.
    const MovementAmounts* parent;
    Expect expect;
  } cases[] = {
      {"parent charge controlling VAT: its VAT with the other movements", chargeVat, Currency::All, invoice, nullptr,
       {.imp = "116", .car = "116", .sub = "104", .iva = "16", .ret = "4", .saldo = "116", .saldoSub = "104",
        .saldoIva = "16", .saldoRet = "4", .subCar = "104", .ivaCar = "16", .ivaOMov = "16"}},
      {"parent charge without VAT control: no VAT apart", charge, Currency::Pesos, invoice, nullptr,
       {.imp = "116", .car = "116", .sub = "104", .iva = "16", .ret = "4", .saldo = "116", .saldoSub = "104",
        .saldoIva = "16", .saldoRet = "4", .subCar = "104", .ivaCar = "16"}},
      {"parent monetary credit: negative VAT in the line, collected VAT apart", payment, Currency::All,
       {.pesos = N("58"), .vat = N("8")}, nullptr,
       {.imp = "58", .cre = "58", .sub = "66", .iva = "-8", .saldo = "-58", .saldoSub = "-66", .saldoIva = "8",
        .subCre = "50", .ivaCre = "8", .creMon = "58", .ivaMon = "8"}},
      {"parent in dollars: every amount divided by its own rate", charge, Currency::Dollars,
       {.pesos = N("2320"), .dollars = N("116"), .rate = N("20"), .vat = N("320"), .retention = N("80")}, nullptr,
       {.imp = "116", .car = "116", .sub = "104", .iva = "16", .ret = "4", .saldo = "116", .saldoSub = "104",
        .saldoIva = "16", .saldoRet = "4", .subCar = "104", .ivaCar = "16"}},
      {"parent in dollars at rate 0: the quotients are 0", chargeVat, Currency::Dollars,
       {.pesos = N("100"), .dollars = N("5"), .vat = N("16")}, nullptr,
       {.imp = "5", .car = "5", .sub = "5", .saldo = "5", .saldoSub = "5"}},
      {"payment without VAT of its own takes its parent's share", payment, Currency::All, {.pesos = N("58")},
       &invoice,
       {.imp = "58", .cre = "58", .sub = "52", .iva = "8", .ret = "2", .saldo = "-58", .saldoSub = "-52",
        .saldoIva = "-8", .saldoRet = "-2", .subCre = "58", .creMon = "58", .ivaMon = "8", .retMon = "2"}},
      {"payment with VAT and retention of its own keeps them", payment, Currency::All,
       {.pesos = N("58"), .vat = N("5"), .retention = N("1")}, &invoice,
       {.imp = "58", .cre = "58", .sub = "54", .iva = "5", .ret = "1", .saldo = "-58", .saldoSub = "-54",
        .saldoIva = "-5", .saldoRet = "-1", .subCre = "53", .ivaCre = "5", .creMon = "58", .ivaMon = "5",
        .retMon = "1"}},
      {"credit note controlling VAT: a signed share with the other movements", creditNote, Currency::All,
       {.pesos = N("29")}, &invoice,
       {.imp = "29", .cre = "29", .sub = "32", .iva = "-4", .ret = "-1", .saldo = "-29", .saldoSub = "-32",
        .saldoIva = "4", .saldoRet = "1", .subCre = "29", .ivaOMov = "-4", .retOMov = "-1"}},
      {"payment to a parent of 0 pesos: no share", payment, Currency::All, {.pesos = N("50")},
       &noPesos,
       {.imp = "50", .cre = "50", .sub = "50", .saldo = "-50", .saldoSub = "-50", .subCre = "50", .creMon = "50"}},
      {"payment not controlling VAT: its own amounts, signed", plainPayment, Currency::All,
       {.pesos = N("58"), .vat = N("8"), .retention = N("2")}, &invoice,
       {.imp = "58", .cre = "58", .sub = "64", .iva = "-8", .ret = "-2", .saldo = "-58", .saldoSub = "-64",
        .saldoIva = "8", .saldoRet = "2", .subCre = "50", .ivaCre = "8", .creMon = "58"}},
      {"child charge: no retention in its subtotal", charge, Currency::All,
       {.pesos = N("10"), .vat = N("1.60"), .retention = N("0.40")}, &invoice,
       {.imp = "10", .car = "10", .sub = "8.80", .iva = "1.60", .ret = "0.40", .saldo = "10", .saldoSub = "8.80",
        .saldoIva = "1.60", .saldoRet = "0.40", .subCar = "8.40", .ivaCar = "1.60"}},
      {"dollar payment: the share in pesos divided by its own rate", payment, Currency::Dollars,
       {.pesos = N("1160"), .dollars = N("58"), .rate = N("20")},
       &dollarInvoice,
       {.imp = "58", .cre = "58", .sub = "50", .iva = "8", .saldo = "-58", .saldoSub = "-50", .saldoIva = "-8",
        .subCre = "58", .creMon = "58", .ivaMon = "8"}},
      {"a rate near 0: the quotient held whole", charge, Currency::Dollars,
       {.pesos = N("100000"), .dollars = N("1"), .rate = N("0.000001")}, nullptr,
       {.imp = "1", .car = "1", .sub = "1", .saldo = "1", .saldoSub = "1", .subCar = "100000000000"}},
      {"a share held to the cent", payment, Currency::All, {.pesos = N("10")},
       &thirds,
       {.imp = "10", .cre = "10", .sub = "6.67", .iva = "3.33", .saldo = "-10", .saldoSub = "-6.67",
        .saldoIva = "-3.33", .subCre = "10", .creMon = "10", .ivaMon = "3.33"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DailyRow row;
    rcvreports::DailyValues(row, c.type, c.currency, c.own, c.parent);
    EXPECT_EQ(Shown(row), Shown(c.expect));
  }
}

// Weekdays are cut to three letters without accents, the day has no leading zero, and date 0 gives
// an empty text. 29 February 2004 covers a leap year.
TEST(DailyValues, TheLongDateNamesWeekdayDayMonthAndYear) {
  struct Case {
    LONG date;
    const char* text;
  } cases[] = {{Date(1, 5, 2009), "Lun 5 de Enero de 2009"},
               {Date(9, 30, 2009), "Mie 30 de Septiembre de 2009"},
               {Date(2, 29, 2004), "Dom 29 de Febrero de 2004"},
               {0, ""}};
  for (const Case& c : cases) EXPECT_EQ(rcvreports::DailyLongDate(c.date), c.text) << c.date;
}

TEST(DailyValues, TheHeadingNamesTheTypeTheKindAndThePeriod) {
  struct Case {
    rcvreports::DailyConcept entry;
    const char* kind;
    LONG from, to;
    const char* line;
  } cases[] = {
      {{"Todos", 0}, "Detalle", Date(1, 5, 2009), Date(1, 5, 2009),
       "Reporte Diario de Movimientos, (Detalle), ( 05/01/2009 - 05/01/2009 )"},
      {{"Ingresos", 0}, "Resumen por Fecha", 0, Date(1, 31, 2009),
       "Reporte Diario de Movimientos, (Resumen por Fecha), ( Fecha Inicial - 31/01/2009 )"},
      {{"Nota de Crédito por Devolución X", 7}, "Resumen por Concepto", Date(1, 1, 2009), 0,
       "Reporte Diario de Nota de Crédito por Devolución X, (Resumen por Concepto), ( 01/01/2009 - Fecha Final )"},
  };
  for (const Case& c : cases) EXPECT_EQ(rcvreports::DailyHeading(c.entry, c.kind, c.from, c.to), c.line);
}

}  // namespace
}  // namespace kvl::test
