// Seeding of a company's empty catalogs with their default rows.
//
// Namespace: kvl.
#pragma once

namespace kvl {

// Fills every empty catalog of the company with its default rows; while the
// sales settings record does not exist, starts the system parameters form.
// The main frame starts it on a thread of its own each time it opens.
void GeneraInicial();

}  // namespace kvl
