// Virtual > "Show Virtual (Source) Spectrum..." as a user meets it, driven offscreen through the
// main frame: off until the current trial holds virtual spectra, then the one-channel virtual
// spectrum window on the document's datasets, the same window on every later use.
#include "app/SoravexDoc.h"

#include "app/MainFrm.h"
#include "app/tests/ProgramFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kShowVirtualSpectrum = 339;
const QString kTitle = "Virtual Spectrum...";

QWidget* shownWindow(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// The items of the window's list that holds `item`, in order; empty when no list holds it.
QStringList listHolding(QWidget* window, const QString& item) {
  for (QComboBox* box : window->findChildren<QComboBox*>()) {
    if (box->findText(item) < 0) continue;
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
  return {};
}

class VirtualSpectrumShowTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override { start(false); }
  CSoravexDocqv* doc() { return main().activeDocument(); }
  // A spectrum of 20 time points by 5 bands named `name` appended to the trial's set.
  static void addSpectrum(CFaceVirtChnlSpctmqv* set, const char* name) {
    auto s = std::make_unique<CVirtChnlSpctmqv>();
    ASSERT_EQ(s->initSpctmSpace(20, 5, true, 0, 0), 1);
    s->displayName = CString(name);
    set->addVirtChnlSpctm(std::move(s));
  }
};

TEST_F(VirtualSpectrumShowTest, OpensTheWindowOnTheCurrentTrialsVirtualSpectra) {
  EXPECT_FALSE(enabled(kShowVirtualSpectrum));
  ASSERT_TRUE(doc());
  doc()->addNewDataset(programtest::spectrumDataset(3, {}));
  CMDTrialqv* trial = doc()->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  // A trial without virtual spectra: off, and reached anyway it opens nothing.
  EXPECT_FALSE(enabled(kShowVirtualSpectrum));
  ASSERT_TRUE(command(kShowVirtualSpectrum));
  EXPECT_EQ(shownWindow(kTitle), nullptr);
  EXPECT_EQ(trial->getFaceVirtChnlSpctmqv(0), nullptr) << "the command made a spectrum set";

  CFaceVirtChnlSpctmqv* set = trial->getFaceVirtChnlSpctmqv(1);
  ASSERT_TRUE(set);
  addSpectrum(set, "Left V1");
  addSpectrum(set, "Right V1");
  set->setCurrent(1);
  ASSERT_TRUE(enabled(kShowVirtualSpectrum));
  ASSERT_TRUE(command(kShowVirtualSpectrum));
  QWidget* window = shownWindow(kTitle);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(listHolding(window, "Left V1"), (QStringList{"Left V1", "Right V1"}));
  EXPECT_EQ(listHolding(window, "Power/Phase"), (QStringList{"Real Data", "Imag Data", "Power/Phase"}));

  // Closed and asked for again, the same window comes back with the set's new spectra.
  window->hide();
  addSpectrum(set, "Third");
  ASSERT_TRUE(command(kShowVirtualSpectrum));
  EXPECT_EQ(shownWindow(kTitle), window);
  EXPECT_EQ(listHolding(window, "Third").size(), 3);
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

}  // namespace
