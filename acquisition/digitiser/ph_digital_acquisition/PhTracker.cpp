// Discovery, the output data list and the new-collection question of the tracker readers.
#include "acquisition/digitiser/ph_digital_acquisition/PhTracker.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Wnd.h"
#include "outside/ph_digital_data/DigitData.h"
#include "pdi/PDI.h"

#include <mutex>

// Finds a connected tracker, lays out its output list and files digitised points into a dataset by
// its stage. The discovery loop retries with another device only when the failed attempt's result
// code asks for it. The stage links the point functions: phStartPointList parks it, asks about
// recorded points and then sets the collecting stage, which phStoreNewPoint reads to pick a list.
// A list's lastIndex is -1 when it is empty, otherwise the index of its newest entry. Where both
// locks are needed, the caller's dataMutex is taken before the dataset's pointsMutex.
int phDiscoverCnx(CPDIdev*& current, CPDIdev& generic, CPDIfastrak& fastrak, CPDIg4& g4, CPDIser& serial,
                  CString& deviceName, CWnd* parent, const std::function<void()>& logDiscover) {
  current = &generic;
  int result = PI_CNX_NONE;
  for (;;) {
    current->SetSerialIF(&serial);
    result = current->DiscoverCnx(FALSE);
    logDiscover();
    // Zero or more ends the search; a negative result is a failure whose last result code may name
    // the device to use instead.
    if (result >= 0) break;
    const DWORD code = current->GetLastResult();
    // Each device is tried once: a device that keeps naming itself would loop for ever.
    if (code == PI_CNX_ERR_USE_FASTRAK && current != &fastrak) {
      current = &fastrak;
      deviceName = "FasTrak";
      continue;
    }
    if (code == PI_CNX_ERR_USE_G4 && current != &g4) {
      current = &g4;
      deviceName = "G4 Device";
      CFileDialog dlg(TRUE, CString(), CString("*.g4c"), OFN_NOCHANGEDIR, CString(), parent);
      // On cancel the G4 stays current and named, while the result returned is still the negative
      // one of the attempt before.
      if (dlg.DoModal() != IDOK) break;
      g4.SetSrcCalFilePath(dlg.GetPathName());
      continue;
    }
    break;
  }
  return result;
}

void phSetupDataList(int trackerType, CPDImdat& list, int& frameSize, const std::function<void(const CString&)>& log) {
  if (trackerType == PI_TRK_FASTRAK || trackerType == PI_TRK_FT3) {
    list = CPDImdat();
    frameSize = list.frameSize();
    log(CString("FasTrak does not support frame count or timestamp\r\n"));
  } else {
    const bool g4 = trackerType == PI_TRK_G4;
    list.Empty();
    // The size is summed by hand beside the list, so an added item needs its bytes added here too.
    // A G4 frame comes to 8+4+12+12 = 36 bytes, the other types in this branch to 8+4+4+12+12+2 =
    // 42.
    frameSize = 8;
    list.Append(PDI_ODATA_FRAMECOUNT), frameSize += 4;
    if (!g4) list.Append(PDI_ODATA_TIMESTAMP), frameSize += 4;
    list.Append(PDI_ODATA_POS), frameSize += 12;
    list.Append(PDI_ODATA_ORI), frameSize += 12;
    if (!g4) list.Append(PDI_ODATA_CRLF), frameSize += 2;
  }
  CString line;
  line.Format("PdiMData nItemCount:%d \r\n", list.NumItems());
  log(line);
}

int phAskListForNewDigit(CDigitDataqv& ds, bool sensors) {
  CDigitPtList& list = sensors ? ds.sensors : ds.shapes;
  const int limit = sensors ? CDigitData::kSensors : CDigitData::kShapes;
  if (list.lastIndex < 0) return kPhListGoOn;
  // The box opens before pointsMutex is taken, so the points are not locked while the user
  // decides. Whether the list is full matters only after No, since Yes makes room.
  if (AfxMessageBox("Would you like to delete all recorded sensor points?", MB_YESNO) == IDYES) {
    std::lock_guard points(ds.pointsMutex());
    list.lastIndex = -1;
    return kPhListEmptied;
  }
  if (list.lastIndex >= limit - 1) {
    CString t;
    t.Format("The maximum sensor points is %d!,it is full!", limit);
    AfxMessageBox(t);
    return kPhListFull;
  }
  return kPhListGoOn;
}

int phDisconnect(CPDIdev& generic, const std::function<void(const CString&)>& log) {
  if (!generic.CnxReady()) {
    log(CString("Already disconnected\r\n"));
    return 0;
  }
  generic.Disconnect();
  const int connected = generic.CnxReady();
  CString line;
  line.Format("Disconnect result: %s\r\n", generic.GetLastResultStr());
  log(line);
  return connected;
}

void phInvalidateViewer(CDigitDataqv* ds) {
  CWnd* viewer = ds ? ds->viewer : nullptr;
  if (viewer && viewer->GetSafeHwnd() && viewer->IsWindowVisible()) viewer->Invalidate(FALSE);
}

const CLxyzRxyz* phStoreNewPoint(CDigitDataqv& ds, CLxyzRxyz& point, CPhRxxFloatSet& raw) {
  const int s = ds.stage.load();
  if (s < DIGIT_STAGE_FIDUCIAL_BEGIN || s > DIGIT_STAGE_TRACK) return nullptr;
  if (s == DIGIT_STAGE_FIDUCIAL_BEGIN || s == DIGIT_STAGE_FIDUCIAL_DONE) {
    // The point that arrives at a mark is used up as a signal and not stored; s + 1 relies on the
    // numeric order of the stages.
    ds.stage = s + 1;
    return nullptr;
  }
  if (s <= DIGIT_STAGE_BOTTOM) {
    if (!ds.addInputRawData2FiducialPoints(point, raw)) return nullptr;
    const int i = ds.currentFiducial;
    if (i < 0 || i >= ds.fiducials.capacity()) return nullptr;
    return &ds.fiducials.entries[size_t(i)].point;
  }
  if (s == DIGIT_STAGE_SENSOR) {
    if (!ds.addInputRawData2SensorPoints(point, raw)) return nullptr;
    const int i = ds.sensors.lastIndex;
    // The stage moves on only after the last slot is filled, so this point still counts as a
    // sensor and the next one becomes a shape.
    if (i >= CDigitData::kSensors - 1) ds.stage = DIGIT_STAGE_SHAPE;
    return &ds.sensors.entries[size_t(i)].point;
  }
  if (s == DIGIT_STAGE_SHAPE) {
    if (!ds.addInputRawData2ShapePoints(point, raw)) return nullptr;
    const int i = ds.shapes.lastIndex;
    if (i >= CDigitData::kShapes - 1) ds.stage = DIGIT_STAGE_TRACK;
    return &ds.shapes.entries[size_t(i)].point;
  }
  if (!ds.addInputRawData2TrackPoints(point, raw)) return nullptr;
  const int i = ds.tracks.lastIndex;
  // The address is taken before the wrap below, because lastIndex no longer names this point once
  // it is set to 0.
  const CLxyzRxyz* stored = &ds.tracks.entries[size_t(i)].point;
  // The track list goes round: after its last slot it starts again at the first.
  if (i >= CDigitData::kTracks - 1) {
    std::lock_guard lock(ds.pointsMutex());
    ++ds.trackWrapCount;
    ds.tracks.lastIndex = 0;
  }
  return stored;
}

void phCopyPoint(const CLxyzRxyz& point, float* out) {
  if (!out) return;
  out[0] = static_cast<float>(point.x);
  out[1] = static_cast<float>(point.y);
  out[2] = static_cast<float>(point.z);
}

int phStartPointList(CDigitDataqv& ds, bool sensors, std::mutex& dataMutex, const std::function<void()>& clear) {
  ds.stage = DIGIT_STAGE_REST;
  {
    std::lock_guard lock(dataMutex);
    const int asked = phAskListForNewDigit(ds, sensors);
    // Any answer but going on leaves the stage at rest and skips the clearing, even when the list
    // was just emptied.
    if (asked != kPhListGoOn) return asked;
  }
  // Runs after the block above has released dataMutex, so the callback may lock it itself.
  clear();
  ds.stage = sensors ? DIGIT_STAGE_SENSOR : DIGIT_STAGE_SHAPE;
  return 1;
}

void phForgetFiducials(CDigitDataqv& ds, std::mutex& dataMutex) {
  // Same lock order as phStartPointList with its question; taking the two the other way round
  // could deadlock against it.
  std::lock_guard lock(dataMutex);
  std::lock_guard points(ds.pointsMutex());
  ds.currentFiducial = -1;
  ds.fiducials.lastIndex = -1;
  if (ds.fiducialNames.GetSize() > 0) ds.fiducialNames.RemoveAll();
}
