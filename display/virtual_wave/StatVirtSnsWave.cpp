// The virtual wave window: binding, the two images, painting and the transfer of the waves into
// a new dataset of the document.
#include "display/virtual_wave/StatVirtSnsWave.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "core/geometry/CoordinateProcess.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include <algorithm>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(CStatVirtSnsWave, CStatic)
IMPLEMENT_DYNAMIC(CStatVirtSnsWave02Prcs, CStatVirtSnsWave)
IMPLEMENT_DYNAMIC(CStatVirtSnsWaveqv, CStatVirtSnsWave02Prcs)

BEGIN_MESSAGE_MAP(CStatVirtSnsWaveqv, CStatVirtSnsWave02Prcs)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// A memory image of size w x h selected into a new memory DC compatible with target.
bool makeImage(CDC* target, int w, int h, CBitmap*& bitmap, CDC*& dc) {
  bitmap = new (std::nothrow) CBitmap;
  dc = new (std::nothrow) CDC;
  if (!bitmap || !dc || !bitmap->CreateCompatibleBitmap(target, w, h) || !dc->CreateCompatibleDC(target)) return false;
  dc->SelectObject(bitmap);
  return true;
}

}  // namespace

CStatVirtSnsWave::~CStatVirtSnsWave() {
  releaseBuffers();
  delete coordinateProcess;
}

int CStatVirtSnsWave::updateDataPointers() {
  if (!drawer) return 0;
  drawer->updateMEGData();
  dataSetList = drawer->dataSetList;
  dataSet = drawer->dataSet;
  trial = drawer->trial;
  waveSet = drawer->waveSet;
  return waveSet ? 1 : 0;
}

int CStatVirtSnsWave::redrawAll() {
  updateDataPointers();
  if (!waveSet || waveSet->getTotalSns() <= 0) return 0;
  waveSet->redrawNeeded = 1;
  if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
  return 1;
}

int CStatVirtSnsWave::redrawSelection() {
  redrawRequested = 1;
  if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
  return 1;
}

int CStatVirtSnsWave::releaseBuffers() {
  delete screenDC;
  screenDC = nullptr;
  delete screenBitmap;
  screenBitmap = nullptr;
  delete mainDC;
  mainDC = nullptr;
  delete mainBitmap;
  mainBitmap = nullptr;
  return 1;
}

int CStatVirtSnsWave::render(CDC* target, const CRect& client) {
  if (!target || !drawer || !updateDataPointers()) return 0;
  if (!screenBitmap || !screenDC || !mainBitmap || !mainDC) {
    releaseBuffers();
    if (client.Width() <= 0 || client.Height() <= 0 ||
        !makeImage(target, client.Width(), client.Height(), screenBitmap, screenDC) ||
        !makeImage(target, client.Width(), client.Height(), mainBitmap, mainDC)) {
      releaseBuffers();
      return 0;
    }
    bufferRect = client;
  }
  const int w = bufferRect.Width(), h = bufferRect.Height();
  // The passes may move the rectangle's edges; each gets its own copy.
  if (!optimisedDrawing) {
    RECT r = {0, 0, w, h};
    drawer->draw(screenDC, r, dataSetList);
  } else {
    if (waveSet->redrawNeeded) {
      RECT r = {0, 0, w, h};
      drawer->drawOptmMain(mainDC, r, dataSetList);
    }
    screenDC->BitBlt(0, 0, w, h, mainDC, 0, 0, SRCCOPY);
    RECT r = {0, 0, w, h};
    drawer->drawOptmSelect(screenDC, r, dataSetList);
    if (waveSet) waveSet->redrawNeeded = 0;
  }
  redrawRequested = 0;
  return 1;
}

void CStatVirtSnsWaveqv::OnPaint() {
  CPaintDC dc(this);
  CWaitCursor wait;
  if (!updateDataPointers()) {
    dc.TextOut(2, 2, CString("No data! Please compute virtual sensor data first!"));
    return;
  }
  if (waveSet->busy) {
    dc.TextOut(2, 2, CString("Data processing in progress!!"));
    return;
  }
  CRect client;
  GetClientRect(&client);
  if (!screenBitmap || waveSet->redrawNeeded || redrawRequested) render(&dc, client);
  if (screenDC) dc.BitBlt(0, 0, client.Width(), client.Height(), screenDC, 0, 0, SRCCOPY);
  if (ownerDialog && ownerDialog->GetSafeHwnd()) ownerDialog->SendMessage(kVirtSnsWavePainted, 0, 0);
}

int CStatVirtSnsWave02Prcs::transferVirtSns2Dataset() {
  CWaitCursor wait;
  transferStatus.Empty();
  updateDataPointers();
  if (!dataSet || !waveSet || !getDocument || !addDataSets) return 0;
  CDocument* document = getDocument();
  if (!document) return 0;
  auto fail = [this](const char* text) {
    transferStatus = text;
    if (GetSafeHwnd()) SetWindowText(transferStatus);
    AfxMessageBox(transferStatus);
    return 0;
  };
  // The source stays marked busy for the whole transfer, so that no other worker or montage
  // changes it meanwhile; a dataset already busy is refused.
  if (!dataSet->claimProcessing()) return fail("Data processing in progress!!");
  CMEGDataqv* source = dataSet;
  struct Release {
    CMEGDataqv* d;
    ~Release() { d->setProcessing(0); }
  } release{source};

  std::unique_ptr<CMEGDataqv> made(new (std::nothrow) CMEGDataqv);
  if (!made || !made->setDocument(document, true)) return 0;
  std::unique_ptr<CMDTrialqv> newTrial(
      made->makeTrial4VirtSns2xEeg(source, waveSet, transferKind, false, 0, 0, false));
  if (!newTrial) return 0;  // no trial made: the transfer stops without a word
  if (waveSet->getMaxSample(0) > 0 && waveSet->checkVirtChnl() > 0) {
    CMDChannelqv** channels = newTrial->getAllChannelPt();
    const int count = newTrial->getTotalChannel();
    for (INT_PTR i = 0; channels && i < waveSet->GetSize() && i < count; ++i) {
      CMDChannelqv* channel = channels[i];
      const CVirtChnlWaveqv* wave = waveSet->channelAt(i);
      if (!channel) break;
      if (!wave) continue;
      const double* samples = wave->getDataWave();
      const INT64 n = std::min(channel->getTotalSample(), wave->getTotalSample());
      for (INT64 k = 0; samples && k < n; ++k) channel->addData1(k, samples[k]);
    }
  }
  newTrial->setTrialName(CString("Virtual2EEG"));
  CMDTrialqv* kept = newTrial.get();
  // The trial is stored under its own name in the new dataset's folder (without a path the
  // dataset would give it a name of its own).
  const CDatasetFiles& files = made->getDatasetFiles();
  if (kept->getTrialPath().IsEmpty()) kept->setTrialPath(files.trialFolder + files.sessionName + CString("Virtual2EEG.trl"));
  if (!made->addTrialSave(kept, kept->getTrialPath(), 1))
    return fail("The virtual sensor waves could not be transferred: the new trial could not be saved!");
  newTrial.release();  // the new dataset owns it now
  made->checkInitChnlParam(kept);
  made->setShowMEGMeasureChannel();

  // A host that answers 0 may still have taken the dataset out of the array (the program's
  // document does so): the transfer failed only when the dataset is still there, and only what
  // is left in the array is deleted.
  CPtrArray handOver;
  handOver.Add(made.release());
  const int taken = addDataSets(&handOver, document);
  if (!taken && handOver.GetSize() > 0) {
    for (INT_PTR i = 0; i < handOver.GetSize(); ++i) delete static_cast<CMEGDataqv*>(handOver.GetAt(i));
    handOver.RemoveAll();
    return fail("The virtual sensor waves could not be transferred: the document did not take the new dataset!");
  }
  handOver.RemoveAll();
  transferStatus = "Virtual sensor has been transferred successfully!";
  if (GetSafeHwnd()) SetWindowText(transferStatus);
  return 1;
}
