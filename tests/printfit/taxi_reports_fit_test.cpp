// The taxi list reports stand among the catalog reports measured as the Qt
// renderer draws them (CatalogReportsFit walks every member): each of the
// seven is registered with its columns.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/catalog/catalog.h"
#include "taxis/taxi_reports.h"

namespace kvl::test::taxi_reports_fit_test {
namespace {

TEST(TaxiReportsFit, TheSevenTaxiListReportsAreMeasuredWithTheCatalogReports) {
  // The library's members are registered as it loads.
  EXPECT_FALSE(taxis::RemittanceReport().reportColumns.empty());
  std::set<std::string> found;
  for (const auto member : catalog::Members())
    if (!member().reportColumns.empty()) found.insert(member().reportProcedure);
  for (const char* report : {"ReporteKVL20500", "ReporteKVL20600", "ReporteKVL20720", "ReporteKVL20800",
                             "ReporteKVL20830", "ReporteKVL20850", "ReporteKVL20900"})
    EXPECT_TRUE(found.count(report)) << report;
}

}  // namespace
}  // namespace kvl::test
