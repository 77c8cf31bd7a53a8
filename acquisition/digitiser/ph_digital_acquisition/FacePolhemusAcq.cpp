// The Polhemus acquisition entry point.
#include "acquisition/digitiser/ph_digital_acquisition/FacePolhemusAcq.h"

#include "acquisition/digitiser/ph_digital_acquisition/AdcPhCom.h"
#include "acquisition/digitiser/ph_digital_acquisition/UsbComPhFastRak.h"
#include "afx/MessageBox.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"

#include <memory>

// Opens one of two modeless Polhemus acquisition dialogs on a track face's current dataset and
// remembers which kind was asked for last. Opening one kind first deletes the other, while a
// repeated call for the same kind reuses its window and rebinds face, dataset and callback. The
// kind flag and the reader pointer are static, so all instances share them.
int CFacePolhemusAcq::m_nPhUsbFstrk = 0;
CAdcPhComqv* CFacePolhemusAcq::m_pDigitalTrackADCqv = nullptr;

namespace {

// Keeps the shared reader for the life of the library and frees it at its end.
std::unique_ptr<CAdcPhComqv>& sharedReader() {
  // This pointer is the owner; m_pDigitalTrackADCqv only borrows the object and must not be
  // deleted.
  static std::unique_ptr<CAdcPhComqv> reader;
  return reader;
}

}  // namespace

CFacePolhemusAcqqv::~CFacePolhemusAcqqv() {
  deletePro();
  deleteStd();
}

void CFacePolhemusAcqqv::deleteStd() {
  delete m_pDlgAcqStd;
  m_pDlgAcqStd = nullptr;
}

void CFacePolhemusAcqqv::deletePro() {
  // The shared reader outlives the dialog, so its parent pointer is cleared first or it would
  // dangle. The comparison leaves a different parent untouched.
  if (m_pDlgAcqPro && m_pDigitalTrackADCqv && m_pDigitalTrackADCqv->m_pParentDlg == m_pDlgAcqPro)
    m_pDigitalTrackADCqv->m_pParentDlg = nullptr;
  delete m_pDlgAcqPro;
  m_pDlgAcqPro = nullptr;
}

// The question appears only while a record is open. Answering No carries on with the current
// dataset; Yes followed by a negative result from adding records gives null, which makes the
// callers give up.
CDigitDataqv* CFacePolhemusAcqqv::prepare(CDigitTrackFaceqv* face, const char* question) {
  m_pFace = face;
  if (!face) return nullptr;
  if (face->isRecordOpen() && AfxMessageBox(question, MB_YESNO) == IDYES && face->addNewDigitTrackRecords() < 0)
    return nullptr;
  return face->getCurrentDataset(-1, true);
}

CDialog* CFacePolhemusAcqqv::showDlgAcqPolhemusStd(CDigitTrackFaceqv* face, CWnd* viewer, PhPointCallback callback) {
  // This runs before the dataset is known, so even a null return leaves the Pro dialog closed and
  // the flag at 1.
  deletePro();
  m_nPhUsbFstrk = 1;
  CDigitDataqv* ds = prepare(face, "Would you   like to make a new DigitTrack record?");
  if (!ds) return nullptr;
  if (!m_pDlgAcqStd) {
    // The unique_ptr frees the dialog if Create fails; the member takes ownership only once the
    // window exists.
    auto dlg = std::make_unique<CDlgAcqPolhemusStd>();
    if (!dlg->Create(CDlgAcqPolhemusStd::IDD)) return nullptr;
    m_pDlgAcqStd = dlg.release();
    ds->stage = DIGIT_STAGE_START;
  }
  if (CUsbComPhFastRakqv* reader = m_pDlgAcqStd->getUsbReader()) {
    reader->m_pDlgWnd = m_pDlgAcqStd;
    reader->m_pLogCtrl = m_pDlgAcqStd->logControl();
    reader->setRecordDataset(ds);
  }
  m_pDlgAcqStd->m_pFace = face;
  m_pDlgAcqStd->m_pDataset = ds;
  m_pDlgAcqStd->m_pCallback = callback;
  ds->viewer = viewer;
  m_pDlgAcqStd->ShowWindow(SW_SHOWNORMAL);
  m_pDlgAcqStd->updateControls();
  // A reused dialog may still have its timer running, so the 600 ms interval starts afresh.
  if (m_pDlgAcqStd->m_uTimer) m_pDlgAcqStd->KillTimer(m_pDlgAcqStd->m_uTimer);
  m_pDlgAcqStd->m_uTimer = m_pDlgAcqStd->SetTimer(CDlgAcqPolhemusStd::kInfoTimer, 600);
  return m_pDlgAcqStd;
}

CDialog* CFacePolhemusAcqqv::showDlgAcqPolhemusPro(CDigitTrackFaceqv* face, CWnd* viewer, PhPointCallback callback) {
  deleteStd();
  m_nPhUsbFstrk = 0;
  CDigitDataqv* ds = prepare(face, "Would you like to make a new DigitTrack record?");
  if (!ds) return nullptr;
  if (!m_pDigitalTrackADCqv) {
    sharedReader() = std::make_unique<CAdcPhComqv>();
    m_pDigitalTrackADCqv = sharedReader().get();
  }
  m_pDigitalTrackADCqv->setRecordDataset(ds);
  if (!m_pDlgAcqPro) {
    auto dlg = std::make_unique<CDlgAcqPolhemusPro>();
    if (!dlg->Create(CDlgAcqPolhemusPro::IDD)) return nullptr;
    m_pDlgAcqPro = dlg.release();
    ds->stage = DIGIT_STAGE_START;
  }
  m_pDlgAcqPro->m_pFace = face;
  m_pDlgAcqPro->m_pReader = m_pDigitalTrackADCqv;
  m_pDlgAcqPro->m_pDataset = ds;
  m_pDlgAcqPro->m_pCallback = callback;
  ds->viewer = viewer;
  m_pDlgAcqPro->ShowWindow(SW_SHOWNORMAL);
  m_pDlgAcqPro->updateControls();
  return m_pDlgAcqPro;
}

CDialog* CFacePolhemusAcqqv::showDlgAcqPolhemusAct(int which) {
  // With -1 the last requested kind decides: 1 gives Std, 0 gives Pro. The result is null if that
  // dialog does not exist.
  if (which == -1) which = m_nPhUsbFstrk;
  return which ? static_cast<CDialog*>(m_pDlgAcqStd) : static_cast<CDialog*>(m_pDlgAcqPro);
}

int CFacePolhemusAcqqv::get3MainDigitTraceToolbars(CWnd** out) {
  CDialog* active = showDlgAcqPolhemusAct(-1);
  // The array needs room for three pointers and stays unwritten when 0 is returned.
  if (!out || !m_pFace || !m_pFace->toolBar1 || !m_pFace->toolBar2 || !active) return 0;
  out[0] = active;
  out[1] = m_pFace->toolBar1;
  out[2] = m_pFace->toolBar2;
  return 1;
}

int CFacePolhemusAcqqv::setCurntDigiTrackRecord2AllDlg() {
  if (!m_pFace) return 0;
  CDigitDataqv* ds = m_pFace->getCurrentDataset(-1, true);
  if (!ds) return 0;
  m_pFace->setCurntDigiTrackRecord2AllDlg();
  if (m_pDlgAcqPro) {
    // Reader and dialog move to the new dataset together, so they keep referring to the same one.
    if (m_pDigitalTrackADCqv) m_pDigitalTrackADCqv->setRecordDataset(ds);
    m_pDlgAcqPro->m_pDataset = ds;
  }
  return 1;
}

int CFacePolhemusAcqqv::getSnsPosition(double*) { return m_pDlgAcqPro ? 1 : 0; }
