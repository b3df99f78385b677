// The service order tests: the tyre fixture with service types, orders and
// their lines stored as another station stores them.
#pragma once

#include <string>

#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "tables/traffic_aliases.h"
#include "tests/tyres/tyres_fixture.h"
#include "tyres/service/service_orders.h"

namespace kvl::test {

class ServiceTest : public TyresTest {
 protected:
  void StoreServiceType(ULONG id, const std::string& description, const std::string& status,
                        const std::string& service) {
    Store(Access::KVL04700, [&] {
      LTMOV.KVL04701 = id;
      LTMOV.KVL04702 = description;
      LTMOV.KVL04703 = status;
      LTMOV.KVL04704 = service;
    });
  }
  void StoreOrder(ULONG number, ULONG type, ULONG collaborator = 0, ULONG supplier = 0, ULONG delivered = 0) {
    Store(Access::KVL04800, [&] {
      MMOVL.KVL04801 = number;
      MMOVL.KVL04802 = static_cast<ULONG>(Date(3, 1, 2026));
      MMOVL.KVL04803 = static_cast<ULONG>(Date(3, 5, 2026));
      MMOVL.KVL04804 = delivered;
      MMOVL.KVL04805 = type;
      MMOVL.KVL04807 = collaborator;
      MMOVL.KVL04808 = supplier;
    });
  }
  // A line of an order; delivered on a day (by a receipt) when not 0.
  void StoreLine(ULONG order, ULONG tyre, ULONG delivered = 0, ULONG receipt = 0, const char* cost = "100") {
    Store(Access::KVL04810, [&] {
      DMOVL.KVL04811 = order;
      DMOVL.KVL04812 = tyre;
      DMOVL.KVL04813 = 12;
      DMOVL.KVL04814 = Decimal<11, 2>(cost);
      DMOVL.KVL04815 = static_cast<ULONG>(Date(3, 5, 2026));
      DMOVL.KVL04816 = delivered;
      DMOVL.KVL04820 = receipt;
    });
  }
};

}  // namespace kvl::test
