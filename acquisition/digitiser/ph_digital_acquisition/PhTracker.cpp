// Discovery, the output data list and the new-collection question of the tracker readers.
#include "acquisition/digitiser/ph_digital_acquisition/PhTracker.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Wnd.h"
#include "outside/ph_digital_data/DigitData.h"
#include "pdi/PDI.h"

#include <mutex>

int phDiscoverCnx(CPDIdev*& current, CPDIdev& generic, CPDIfastrak& fastrak, CPDIg4& g4, CPDIser& serial,
                  CString& deviceName, CWnd* parent, const std::function<void()>& logDiscover) {
  current = &generic;
  int result = PI_CNX_NONE;
  for (;;) {
    current->SetSerialIF(&serial);
    result = current->DiscoverCnx(FALSE);
    logDiscover();
    if (result >= 0) break;
    const DWORD code = current->GetLastResult();
    if (code == PI_CNX_ERR_USE_FASTRAK && current != &fastrak) {
      current = &fastrak;
      deviceName = "FasTrak";
      continue;
    }
    if (code == PI_CNX_ERR_USE_G4 && current != &g4) {
      current = &g4;
      deviceName = "G4 Device";
      CFileDialog dlg(TRUE, CString(), CString("*.g4c"), OFN_NOCHANGEDIR, CString(), parent);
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
