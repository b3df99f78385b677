// Rules of the document type form as plain functions over values: the
// exclusions between receivable movement types and "¿ Incrementa Saldo del
// Cliente ?" (and between the warehouse movement type and its switch), and
// the display lines of an address.
//
// Namespace kvl::doctypes.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "runtime/core/types.h"

namespace kvl::doctypes {

struct MovementValues {
  ULONG pesos = 0, dollars = 0;  // receivable movement types
  BYTE raisesBalance = 0;        // "¿ Incrementa Saldo del Cliente ?"
  ULONG warehouseType = 0;
  BYTE warehouseSwitch = 0;
};
struct MovementLocks {
  bool raisesEnabled = true, pesosEnabled = true, dollarsEnabled = true;
};

// A pesos movement type clears and locks the balance switch; the switch on
// clears both movement types and locks them. A warehouse movement type
// clears its switch, and the switch on clears the type.
MovementLocks ApplyMovementRules(MovementValues& v);

// Checking or clearing the balance switch: on clears the pesos type first.
MovementLocks SetRaisesBalance(MovementValues& v, bool on);

// The nine values of an address.
struct Address {
  std::string street;
  ULONG exterior = 0;
  std::string interior, colony, locality;
  ULONG city = 0, state = 0, country = 0, postalCode = 0;
};

// Descriptions of an address's city, state and country (blank when none).
struct AddressNames {
  std::string city, state, country;
};

// The five display lines of an address, each cut to 50 characters.
std::array<std::string, 5> AddressLines(const Address& a, const AddressNames& names);

}  // namespace kvl::doctypes
