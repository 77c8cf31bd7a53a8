// What the tests of the scan front ends share: a view that counts the images-ready message, a
// dialog's title, a list of texts, the message boxes' texts in one line, a click sent as a
// queued one, a small in-memory dataset with trial paths, a dialog whose scan is the fake
// engine's, the CTF recording of the test data in a dataset list, and a small scan box.
#pragma once

#include "afxui/Document.h"
#include "afxui/FrameInput.h"
#include "afxui/Wnd.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

namespace scantest {

class CReadyView : public CWnd {
 public:
  int ready = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 33666) ++ready;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

inline CString titleOf(CWnd& w) {
  CString t;
  w.GetWindowText(t);
  return t;
}

inline std::vector<CString> texts(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* s : list) out.push_back(CString(s));
  return out;
}

// Every message box text shown, in one line (for a failure's message).
inline std::string allTexts(const testsupport::MessageBoxRecorder& boxes) {
  std::string all;
  for (const CString& t : boxes.texts()) all += t.toUtf8() + " | ";
  return all;
}

// A dataset of trials x channels x samples whose trials have (absent) files, as a read one has.
inline CMEGDataqv* makeDataset(int trials, int channels, INT64 samples) {
  auto* data = new CMEGDataqv;
  if (!data->initMEGData(trials, channels, samples)) return data;
  CStringArray paths;
  for (int t = 0; t < trials; ++t) {
    CString path;
    path.Format("/nowhere/trial%d.trl", t);
    paths.Add(path);
  }
  data->setTrialFilePaths(paths);
  return data;
}

// A dialog whose scan is the fake engine's. The worker runs the fake engine: it ends before the
// engine goes.
template <class Dialog>
class CFakeEngineDialog : public Dialog {
 public:
  CFakeScanEngine fake;
  ~CFakeEngineDialog() override { this->cancelScan(); }
  std::vector<CString> progressTitles;  // the title after each progress message

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT r = Dialog::WindowProc(message, wParam, lParam);
    if (message == 32777) progressTitles.push_back(titleOf(*this));
    return r;
  }

 protected:
  std::function<int()> makeScanJob() override {
    fake.dialog = this;
    fake.infText = this->scanInfoText();
    fake.stopFlag = &this->stopFlag();
    return [this] { return fake.gridSrcScan(); };
  }
};

// A dialog whose scan is the fake engine's; its checks pass.
template <class Dialog>
class CFakeScanDialog : public CFakeEngineDialog<Dialog> {
 public:
  int checkScanSettings() override { return 1; }
};

// Sends a click of the button as a queued second click would arrive, even while it is disabled.
inline void sendClick(CWnd& dialog, int id) {
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd()));
}

// Clicks Start (`startId`) and lets the scan run to its end, at most `ms`; a fatal failure, with
// the last message shown, when it did not start.
template <class Dialog>
void runScanToItsEnd(Dialog& d, int startId, const testsupport::MessageBoxRecorder& boxes, int ms) {
  testsupport::clickButton(d, startId);
  ASSERT_TRUE(d.isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, ms));
}

// Stops a scan of the fake engine mid-way: the engine held after its first slice, Stop clicked
// there; the scan ends with the fake engine's stopped title.
template <class Dialog>
void stopFakeScanMidWay(Dialog& d, int startId, int stopId) {
  d.fake.holdAfter = 0;
  d.fake.held = false;
  d.fake.gate = false;
  testsupport::clickButton(d, startId);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
  testsupport::clickButton(d, stopId);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  EXPECT_EQ(titleOf(d), CString("FakeScan stopped"));
}

// A setting the dialog's check refuses: what is set on the dialog, the answers to the questions
// the check asks, the messages it shows, and what is checked after it.
template <class Dialog>
struct RefusedCheck {
  const char* name;
  std::function<void(Dialog&)> set;
  std::vector<int> answers;
  std::vector<CString> messages;
  std::function<void(Dialog&)> after;
};

// Puts the case's setting into the shown dialog and runs its check: refused, with the case's
// messages.
template <class Dialog>
void expectCheckRefuses(Dialog& d, const RefusedCheck<Dialog>& c, testsupport::MessageBoxRecorder& boxes) {
  c.set(d);
  d.UpdateData(FALSE);
  boxes.clear();
  for (int a : c.answers) boxes.answer(a);
  EXPECT_EQ(d.checkScanSettings(), 0);
  EXPECT_EQ(boxes.texts(), c.messages);
  if (c.after) c.after(d);
}

// One trial of 4 channels x 64 samples (10..29 selected) in a dataset list, with a view that
// counts 33666.
struct SmallDataset : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CReadyView view;
  void SetUp() override {
    ASSERT_TRUE(view.CreateEx(0, nullptr, _T("view"), WS_POPUP, 0, 0, 10, 10, nullptr, 0));
    data = makeDataset(1, 4, 64);
    list.addNewData(data);
    data->setSelect(10, 29);
  }
};

// The recording of the test data, read by this system's CTF reader, in a dataset list, with a
// view that counts 33666.
struct CtfRecording : ::testing::Test {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CReadyView view;

  void SetUp() override {
    SORAVEX_REQUIRE_TESTDATA(folder);
    doc.SetPathName(dir.file("Session.meg"), false);
    CPtrArray datasets;
    CMEGReaderFaceqv reader;
    const std::string ds = folder + "/ctf/somMDYO-18av.ds";
    ASSERT_EQ(reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr), 1);
    ASSERT_EQ(datasets.GetSize(), 1);
    data = static_cast<CMEGDataqv*>(datasets[0]);
    list.addNewData(data);
    ASSERT_TRUE(view.CreateEx(0, nullptr, _T("view"), WS_POPUP, 0, 0, 10, 10, nullptr, 0));
    boxes.clear();
  }

  // Ends the running scan of the facade's dialog `d`: with the facade itself when `destroy`, else
  // by Stop (1174), after which Start is enabled again and the title is not a finished scan's.
  // Either way the dataset is free again, the view heard nothing and the trial holds no image.
  template <class Face, class Dialog>
  void endMidScan(std::unique_ptr<Face>& face, Dialog& d, bool destroy, int ms) {
    testsupport::pumpUntil([] { return false; }, 50);
    if (destroy) {
      face.reset();
    } else {
      testsupport::clickButton(d, 1174);
      ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, ms));
      EXPECT_NE(titleOf(d), CString("Time Data: Volumetrical  estimation is done!"));
      EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
    }
    EXPECT_EQ(data->getProcessing(), 0);
    EXPECT_EQ(view.ready, 0);
    CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
    EXPECT_TRUE(images == nullptr || images->getTotalSamFiles() == 0);
  }
};

// Whether item id of pop-up `menu` of the dialog's menu bar shows a check mark as the menu opens.
inline bool menuItemChecked(CWnd& dialog, int menu, UINT id) {
  for (const auto& e : afxui::input::openMenu(dialog, menu))
    if (e.id == id) return e.checked;
  ADD_FAILURE() << "no item " << id << " in menu " << menu;
  return false;
}

// "Anatomical Based Scan (MRI CT...)" (32782, the third pop-up) chosen in a shown scan dialog
// toggles the anatomical switch of the pipeline's forward data; the menu shows the item checked
// exactly while the switch is on, also after the switch changed elsewhere.
template <class Forward>
void expectAnatomicalScanMenu(CWnd& dialog, Forward& forward) {
  forward.anatomicalScan = 0;
  EXPECT_FALSE(menuItemChecked(dialog, 2, 32782));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dialog, 32782));
  EXPECT_EQ(forward.anatomicalScan, 1);
  EXPECT_TRUE(menuItemChecked(dialog, 2, 32782));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dialog, 32782));
  EXPECT_EQ(forward.anatomicalScan, 0);
  EXPECT_FALSE(menuItemChecked(dialog, 2, 32782));
  forward.anatomicalScan = 1;  // as the forward settings dialog sets it
  EXPECT_TRUE(menuItemChecked(dialog, 2, 32782));
}

// Types a small box (-30..30 x 30..90 x -30..30 mm: 3 x 3 x 3 voxels at the 20 mm step) into the
// region edits of a time-domain scan window, with the grid step `step`.
inline void typeSmallBox(CWnd& dialog, const char* step = "20") {
  const std::pair<int, const char*> edits[] = {{1147, "-30"}, {1148, "30"}, {1149, "30"}, {1150, "90"},
                                               {1151, "-30"}, {1152, "30"}, {1153, step}};
  for (auto [id, text] : edits) testsupport::typeInto(dialog, id, text);
}

}  // namespace scantest
