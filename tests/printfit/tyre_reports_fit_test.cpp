// The tyre catalog and register reports stand among the catalog reports
// measured as the Qt renderer draws them (CatalogReportsFit walks every
// member).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/catalog/catalog.h"
#include "tyres/tyres.h"

namespace kvl::test::tyre_reports_fit_test {
namespace {

TEST(TyreReportsFit, TheTyreReportsAreMeasuredWithTheCatalogReports) {
  // The library's members are registered as it loads.
  EXPECT_FALSE(RegistroDeLlantas().reportColumns.empty());
  std::set<std::string> found;
  for (const auto member : catalog::Members())
    if (!member().reportColumns.empty()) found.insert(member().reportProcedure);
  for (const char* report : {"ReporteKVL04100", "ReporteKVL04200", "ReporteKVL04300", "ReporteKVL04400",
                             "ReporteKVL04500", "ReporteKVL04600", "ReporteKVL04700", "ReporteKVL04900"})
    EXPECT_TRUE(found.count(report)) << report;
}

}  // namespace
}  // namespace kvl::test
