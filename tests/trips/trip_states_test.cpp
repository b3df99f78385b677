// The states of a trip as every trip list reads them: its colour, the
// "Termina"/"Cancela" buttons and the refusals of a change, from one routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traffic/trips/trip_states.h"

namespace kvl::traffic::trip_states_test {
namespace {

TEST(TripStates, StyleButtonsAndRefusalsByState) {
  struct Case {
    const char* name;
    TripStates s;
    TripStyle style;
    bool terminate, cancel, reopens;
    std::vector<std::string> refusals;
  };
  const std::string settled = "El viaje ya esta liquidado . . . ", terminated = "El viaje ya esta terminado . . . ",
                    cancelled = "El viaje ya esta cancelado . . . ";
  // preTrip, arrived, terminated, cancelled, inSettlement, settled
  const Case cases[] = {
      {"open", {}, kTripOpen, false, true, false, {}},
      {"arrived", {false, true}, kTripArrived, true, true, false, {}},
      {"terminated", {false, true, true}, kTripTerminated, true, true, true, {terminated}},
      {"cancelled", {false, true, false, true}, kTripCancelled, false, true, false, {cancelled}},
      {"terminated and cancelled", {false, true, true, true}, kTripCancelled, false, true, true,
       {terminated, cancelled}},
      {"in an open settlement", {false, true, false, false, true}, kTripArrived, false, false, false, {}},
      {"settled", {false, true, true, false, true, true}, kTripSettled, false, false, false, {settled, terminated}},
      {"settled and cancelled", {false, true, true, true, true, true}, kTripCancelled, false, false, false,
       {settled, terminated, cancelled}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StyleOf(c.s), c.style);
    const TripActions a = ActionsOf(&c.s);
    EXPECT_EQ(a.terminate, c.terminate);
    EXPECT_EQ(a.cancel, c.cancel);
    if (a.terminate) { EXPECT_EQ(a.reopens, c.reopens); }
    EXPECT_EQ(ChangeRefusals(c.s), c.refusals);
  }
  // No row highlighted: neither button.
  const TripActions none = ActionsOf(nullptr);
  EXPECT_FALSE(none.terminate);
  EXPECT_FALSE(none.cancel);
}

// A settlement folio naming no settlement, or one still open, settles nothing.
TEST(TripStates, SettledOnlyByATerminatedSettlement) {
  KVL03910 trip{};
  trip.KVL03924 = 5;
  EXPECT_TRUE(StatesOf(trip, 0).inSettlement);
  EXPECT_FALSE(StatesOf(trip, 0).settled);
  EXPECT_TRUE(StatesOf(trip, 81000).settled);
  trip.KVL03924 = 0;
  EXPECT_FALSE(StatesOf(trip, 81000).settled) << "a stale termination date of no settlement";
}

}  // namespace
}  // namespace kvl::traffic
