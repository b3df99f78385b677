/*
 * Hands each thread its own two value sets, built at first use.
 */
#include "traffic/trip_context.h"

namespace kvl::traffic {

TripContext& Mod() {
  thread_local TripContext context;
  return context;
}

TripModuleValues& ModValues() {
  thread_local TripModuleValues values;
  return values;
}

}  // namespace kvl::traffic
