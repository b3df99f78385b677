// The toll booths of the trip's route (from the thread's trip context), with
// their cash, toll-tag and total fees per axle count: the routes' query
// window over the trip's route.
//
// Namespace kvl.
#pragma once

namespace kvl {

void ConsultaCasetas();

}  // namespace kvl
