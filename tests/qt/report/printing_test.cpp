// Printing on the Qt server: a printer that cannot begin the job is named in
// a Spanish warning box, and the run counts nothing printed.
#include <gtest/gtest.h>

#include <atomic>

#include "qt/qt_fixture.h"
#include "report/report_fixture.h"
#include "runtime/core/queue.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/report/windows.h"

namespace kvl::report::printing_test {
namespace printing_rows {
// Hands RunAll two bodies: the first runs a three-row list against a printer name that is not
// installed, the second answers the windows the run opens. They share only the result, which is
// checked once RunAll has returned.
struct Motivo {
  int id = 0;
};
}  // namespace printing_rows
namespace {

using printing_rows::Motivo;
namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;

using QtPrinting = ui::qt::testing::QtServerTest;

TEST_F(QtPrinting, APrinterThatCannotBeginIsNamedInAWarningAndNothingCountsPrinted) {
  ReportRunResult result;
  RunAll({[&] {
            Queue<Motivo> queue;
            for (int i = 1; i <= 3; ++i) {
              queue->id = i;
              queue.Add();
            }
            WindowReportUi ui;
            ReportRunSettings settings;
            settings.procedure = "ReporteKVL00500";
            settings.textsFile = "no-such-folder/Prevesp.ini";
            auto printer = qt::MakePrinter("Impresora Que No Existe");
            result = test::RunSampleList(
                queue, {test::Sample<Motivo>("n_3", [](const Motivo& m) { return m.id; })}, ui, *printer, settings);
          },
          [&] {
            ui::WindowId question = 0;
            // The window opens in the other body's time, so it is polled for; 0 means not open
            // yet.
            ASSERT_TRUE(Eventually([&] { return (question = probe::WindowTitled("Preliminar")) != 0; }));
            ASSERT_TRUE(probe::Click(question, probe::ControlNamed(question, "&No")));
            probe::Box warning;
            ASSERT_TRUE(Eventually([&] {
              for (const probe::Box& b : probe::Boxes())
                if (b.caption == "Impresión") warning = b;
              // A request of 0 is the box's initial value, so it means no box with that caption
              // has been seen.
              return warning.request != 0;
            }));
            // Only the start is compared: the reason after the colon differs between a machine
            // with printers and one with none.
            EXPECT_EQ(warning.text.rfind("No se pudo imprimir en Impresora Que No Existe: ", 0), 0u) << warning.text;
            EXPECT_EQ(warning.buttons, std::vector<std::string>{"&Aceptar"});
            EXPECT_TRUE(probe::AnswerBox(warning.request, ui::button::Ok));
          }});
  EXPECT_TRUE(result.printFailed);
  // The same response as a preview closed without printing; 1 stands for a job that was printed.
  EXPECT_EQ(result.response, 2);
}

}  // namespace
}  // namespace kvl::report
