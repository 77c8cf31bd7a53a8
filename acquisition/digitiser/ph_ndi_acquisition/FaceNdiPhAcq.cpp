// The serial digitiser acquisition facade.
#include "acquisition/digitiser/ph_ndi_acquisition/FaceNdiPhAcq.h"

#include "acquisition/digitiser/ph_ndi_acquisition/DigitTrackADC.h"
#include "afx/MessageBox.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"

// Opens one modeless dialog per facade on the current dataset of a record face and points it at a
// reader that all facades share. The first show makes the reader and the dialog, and later shows
// only hand them the new dataset, viewer and callback. The static reader is not deleted with a
// facade; it stays until releaseSharedReader.
CDigitTrackADCqv* CFaceNdiPhAcq::m_pDigitalTrackADCqv = nullptr;

CFaceNdiPhAcq::CFaceNdiPhAcq() = default;
CFaceNdiPhAcq::~CFaceNdiPhAcq() = default;

// A shown dialog keeps its own raw copy of this pointer in m_pReader, so no dialog may still use
// the reader when this runs. Nulling the pointer lets the next show make a new reader.
void CFaceNdiPhAcq::releaseSharedReader() {
  delete m_pDigitalTrackADCqv;
  m_pDigitalTrackADCqv = nullptr;
}

CFaceNdiPhAcqqv::CFaceNdiPhAcqqv() = default;

CFaceNdiPhAcqqv::~CFaceNdiPhAcqqv() = default;

CDialog* CFaceNdiPhAcqqv::showDigitDataAcquireDlg(CDigitTrackFaceqv* face, CWnd* viewer, DigitPointCallback callback) {
  m_pDigitTrackFaceqv = face;
  if (!face) return nullptr;
  // Answering No goes on with the records as they are; only a Yes whose new records fail ends the
  // call.
  if (face->isRecordOpen() &&
      AfxMessageBox(CString("Would you   like to make a new DigitTrack record?"), MB_YESNO) == IDYES &&
      face->addNewDigitTrackRecords() < 0)
    return nullptr;
  CDigitDataqv* ds = face->getCurrentDataset(-1, true);
  if (!ds) return nullptr;
  if (!m_pDigitalTrackADCqv) {
    m_pDigitalTrackADCqv = new CDigitTrackADCqv;
    m_pDigitalTrackADCqv->_01initDigitBuff();
  }
  m_pDigitalTrackADCqv->setRecordDataset(ds);
  // m_pDlg is set only once Create has succeeded, so after a failure the next call tries again.
  // The stage goes to start only with a new dialog; showing an existing one leaves the dataset's
  // stage alone.
  if (!m_pDlg) {
    auto dlg = std::make_unique<CDlgDigitDataAcquirePolhemus>(nullptr);
    if (!dlg->Create(IDD_DLG_DIGIT_DATA_ACQUIRE, nullptr)) return nullptr;
    m_pDlg = std::move(dlg);
    ds->stage = DIGIT_STAGE_START;
  }
  m_pDlg->m_pFace = face;
  m_pDlg->m_pReader = m_pDigitalTrackADCqv;
  m_pDlg->m_pDigitData = ds;
  m_pDlg->m_pCallback = callback;
  ds->viewer = viewer;
  m_pDlg->ShowWindow(SW_SHOWNORMAL);
  m_pDlg->updateControls();
  return m_pDlg.get();
}

int CFaceNdiPhAcqqv::get3MainDigitTraceToolbars(CWnd** out) {
  if (!m_pDlg || !m_pDigitTrackFaceqv || !m_pDigitTrackFaceqv->toolBar1 || !m_pDigitTrackFaceqv->toolBar2 || !out)
    return 0;
  out[0] = m_pDlg.get();
  out[1] = m_pDigitTrackFaceqv->toolBar1;
  out[2] = m_pDigitTrackFaceqv->toolBar2;
  return 1;
}

int CFaceNdiPhAcqqv::setCurntDigiTrackRecord2AllDlg() {
  if (!m_pDigitTrackFaceqv) return 0;
  CDigitDataqv* ds = m_pDigitTrackFaceqv->getCurrentDataset(-1, true);
  if (!ds) return 0;
  m_pDigitTrackFaceqv->setCurntDigiTrackRecord2AllDlg();
  if (m_pDlg) {
    if (m_pDigitalTrackADCqv) m_pDigitalTrackADCqv->setRecordDataset(ds);
    m_pDlg->m_pDigitData = ds;
    m_pDlg->updateControls();
  }
  return 1;
}

// Nothing is written through the argument; the result only tells whether the dialog exists.
int CFaceNdiPhAcqqv::getSnsPosition(double*) { return m_pDlg ? 1 : 0; }
