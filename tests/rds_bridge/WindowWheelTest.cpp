// The bridge's windows under the mouse wheel: no value control of the main window, of the
// configuration window's pages, of the schedule editor or of the instant PS window takes the wheel
// before the operator has given it the focus (by a click or Tab), so that passing over one on the
// way never changes a setting; the one with the focus takes it.
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "rds_bridge/window/ConfigWindow.h"
#include "rds_bridge/window/u_instmessage.h"
#include "rds_bridge/window/ufrmSchedule.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WheelEvents.h"
#include "tests/rds_bridge/BridgeWindowFixture.h"

namespace {

class WindowWheel : public BridgeWindowFixture {};

TEST_F(WindowWheel, NoValueControlTakesTheWheelWithoutTheFocus) {
  ASSERT_NO_FATAL_FAILURE(WriteEncoderSettings("[UECP_relay]\r\nPage_Visible=1\r\n"));
  ASSERT_NO_FATAL_FAILURE(ShowWindowTickedByHand());
  testwheel::TWheelCheck check;
  const std::pair<QWidget*, const char*> windows[] = {{form_.get(), "main window"},
                                                      {form_->frmConfig, "configuration"},
                                                      {form_->frmSchedule, "schedule editor"},
                                                      {form_->frm_instamessage, "instant PS"}};
  for (const auto& [window, name] : windows) {
    window->show();
    // Every page of the window's page control.
    const QList<QTabWidget*> pages = window->findChildren<QTabWidget*>();
    QTabWidget* tabs = pages.isEmpty() ? nullptr : pages.first();
    for (int t = 0; t < (tabs ? tabs->count() : 1); ++t) {
      QString where = QLatin1String(name);
      if (tabs) {
        if (!tabs->isTabVisible(t)) continue;
        tabs->setCurrentIndex(t);
        where += QStringLiteral(", ") + tabs->tabText(t);
      }
      testwheel::CheckUnfocusedWheel(window, where, check);
    }
    if (window != form_.get()) window->hide();
  }
  EXPECT_TRUE(check.faults.isEmpty()) << check.faults.join(QLatin1Char('\n')).toStdString();
  EXPECT_GE(check.controls, 15) << "value controls tried";

  // Given the focus, a value control takes the wheel.
  TfrmConfig& config = *form_->frmConfig;
  config.show();
  config.activateWindow();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return config.isActiveWindow(); }));
  config.AdvOfficePager1->setCurrentIndex(0);
  config.gbPsn->setChecked(true);
  QSpinBox* speed = config.seScrollSpeed;
  speed->setValue(5);
  speed->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(speed->hasFocus());
  ASSERT_TRUE(testwheel::TurnOver(speed, 1));
  EXPECT_EQ(speed->value(), 6);
}

}  // namespace
