// The rows the schedule of loading and unloading reads besides a trip's:
// offices with their local movement counter, movements, a waybill's party
// headers and who pays it, cities and states; each stored as another station
// stores it (through the calling thread's managers), with whatever window
// server the test runs.
#pragma once

#include <string>

#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/trip_movements.h"
#include "runtime/core/decimal.h"
#include "support/store_row.h"

namespace kvl::test {

struct ScheduleRows {
  // An office with its trip and local movement counters.
  void OfficeWith(const char* id, ULONG trips, ULONG movements) {
    StoreRow(Access::KVL03810, [&] {
      TOFI.KVL03811 = id;
      TOFI.KVL03812 = std::string("Oficina ") + id;
      TOFI.KVL03813 = trips;
      TOFI.KVL03816 = movements;
    });
  }
  void Movement(ULONG number, const char* type, ULONG folio, const char* kind, ULONG arrival = 0,
                const char* notes = "") {
    StoreRow(Access::KVL43920, [&] {
      MPAT.KVL43921 = "ZZ";
      MPAT.KVL43922 = number;
      MPAT.KVL43925 = type;
      MPAT.KVL43926 = folio;
      MPAT.KVL43929 = kind;
      MPAT.KVL43930 = arrival;
      MPAT.KVL43937 = notes;
      MPAT.KVL43938 = Decimal<11, 2>("50");
    });
  }
  // A party header of waybill "CP" folio, its place "Andén " and the kind.
  void Header(ULONG folio, const char* kind, const char* name, ULONG postal, ULONG city, ULONG state,
              ULONG routeCity, const char* street = "Calle 1", const char* neighbourhood = "",
              const char* rfc = "", LONG phone = 0) {
    StoreRow(Access::KVL02840, [&] {
      ENCA.KVL02841 = "CP";
      ENCA.KVL02842 = folio;
      ENCA.KVL02843 = kind;
      ENCA.KVL02844 = name;
      ENCA.KVL02845 = street;
      ENCA.KVL02846 = neighbourhood;
      ENCA.KVL02851 = rfc;
      ENCA.KVL02850 = phone;
      ENCA.KVL02849 = postal;
      ENCA.KVL02847 = city;
      ENCA.KVL02848 = state;
      ENCA.KVL02858 = routeCity;
      ENCA.KVL02859 = std::string("Andén ") + kind;
    });
  }
  void WhoPays(ULONG folio, const char* who) {
    FileManager& f = *Access::KVL02830;
    f.Open();
    CPOR.KVL02831 = "CP";
    CPOR.KVL02832 = folio;
    ASSERT_EQ(f.TryFetch(KVL02830::PKID_DOCUMENTO), Level::Benign);
    CPOR.KVL02847 = who;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  void City(ULONG id, const char* name) {
    StoreRow(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  void State(ULONG id, const char* name) {
    StoreRow(Access::KVL01300, [&] {
      CEST.KVL01301 = id;
      CEST.KVL01302 = name;
    });
  }
};

}  // namespace kvl::test
