// The driver form UpdateKVL03600: one driver (KVL03600) with his paperwork
// lines (KVL03640) and his taxi and guarantor data (KVL20400), opened by the
// driver list on its thread with request insert, change, delete or view.
//
// Tabs: general data (name, address, registration and leaving, relative,
// tax and social-security numbers, deposits), complementary data (licences,
// payroll, housing credit), paperwork, guarantor data, notes and photograph.
// Saving writes, in one transaction, the driver, his lines, his taxi and
// guarantor row and, while he has a leaving date, the delivery date of the
// units he drives and of his open assignments of them; a failure anywhere
// leaves all of it as it was. View mode writes nothing.
//
// Namespace kvl.
#pragma once

#include <string>

namespace kvl {

void UpdateKVL03600();

namespace drivers {

// The full name: paternal surname, maternal surname and given names with
// their trailing blanks cut, one blank after each part that is not empty,
// cut to 60 characters (leading blanks of a part stay).
std::string FullName(std::string_view paternal, std::string_view maternal, std::string_view given);

// The picture of the housing-credit base for a credit type.
std::string CreditBasePicture(std::string_view creditType);

}  // namespace drivers

}  // namespace kvl
