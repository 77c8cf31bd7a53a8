// The SEEG/iEEG to volume source image window.
#include "outside/seeg_ieeg_to_volume_source/DlgSeegIeeg2Vsi.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/seeg_ieeg_to_volume_source/SeegVolumeSource.h"
#include "source/volume_source_image/VolumSourcImag.h"

namespace {

using D = CDlgSeegIeeg2Vsi;
using afxui::Control;

// Registers the dialog's layout and carries the window from chosen settings to an image attached
// to the current trial. setDatasets keeps the list's pointer, takes over the dataset's sample
// selection and shows the site count. A press of the make button reads the controls into the
// members, and makeSourceImages then passes the trial through seegvsi::sitesOf and
// seegvsi::makeImage. Dataset and trial are looked up anew at each use instead of being stored, so
// the window follows the list's current choice.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "SEEG iEEG to Volumetric Source Imaging",
    .cx = 230,
    .cy = 130,
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {{IDC_STATIC, Control::Text, "Begin (sample)", 7, 10, 60, 8},
                 {D::IDC_BEGIN, Control::Edit, "", 70, 8, 50, 12, ES_AUTOHSCROLL},
                 {IDC_STATIC, Control::Text, "End (sample)", 7, 26, 60, 8},
                 {D::IDC_END, Control::Edit, "", 70, 24, 50, 12, ES_AUTOHSCROLL},
                 {D::IDC_GET_SELECT, Control::PushButton, "Get Selection", 130, 16, 70, 14},
                 {IDC_STATIC, Control::Text, "Grid step (mm)", 7, 46, 60, 8},
                 {D::IDC_STEP, Control::Edit, "", 70, 44, 50, 12, ES_AUTOHSCROLL},
                 {IDC_STATIC, Control::Text, "Radius (mm)", 7, 62, 60, 8},
                 {D::IDC_RADIUS, Control::Edit, "", 70, 60, 50, 12, ES_AUTOHSCROLL},
                 {D::IDC_INFO, Control::Text, "", 7, 82, 216, 18},
                 {D::IDC_MAKE, Control::PushButton, "Make Source Images", 7, 106, 90, 14, WS_GROUP},
                 {IDCANCEL, Control::PushButton, "Exit", 173, 106, 50, 14}},
});

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSeegIeeg2Vsi, CDialog)
  ON_BN_CLICKED(CDlgSeegIeeg2Vsi::IDC_GET_SELECT, &CDlgSeegIeeg2Vsi::OnGetSelect)
  ON_BN_CLICKED(CDlgSeegIeeg2Vsi::IDC_MAKE, &CDlgSeegIeeg2Vsi::OnMake)
END_MESSAGE_MAP()

CDlgSeegIeeg2Vsi::CDlgSeegIeeg2Vsi(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgSeegIeeg2Vsi::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Runs in both directions: UpdateData(TRUE) copies controls into members, UpdateData(FALSE)
  // members into controls.
  DDX_Text(pDX, IDC_BEGIN, m_nBegin);
  DDX_Text(pDX, IDC_END, m_nEnd);
  DDX_Text(pDX, IDC_STEP, m_dStep);
  DDX_Text(pDX, IDC_RADIUS, m_dRadius);
  DDX_Text(pDX, IDC_INFO, m_strInfo);
}

BOOL CDlgSeegIeeg2Vsi::OnInitDialog() {
  CDialog::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

CMEGDataqv* CDlgSeegIeeg2Vsi::dataset() const {
  // The index -1 asks for the current dataset; without a list the result is null, which the
  // callers check.
  return m_pDatasets != nullptr ? m_pDatasets->getSessionData(-1) : nullptr;
}

CMDTrialqv* CDlgSeegIeeg2Vsi::trial() const {
  CMEGDataqv* data = dataset();
  return data != nullptr ? data->getTrialqv(-1) : nullptr;
}

void CDlgSeegIeeg2Vsi::showSites() {
  const size_t n = seegvsi::sitesOf(trial()).size();
  m_strInfo.Format("Sites (SEEG contacts and iEEG electrodes) with data: %d", static_cast<int>(n));
  // Before the window exists only the member is set; OnInitDialog then brings it to the screen.
  if (GetSafeHwnd()) UpdateData(FALSE);
}

void CDlgSeegIeeg2Vsi::setDatasets(CArrayMEDataSetqv* datasets) {
  m_pDatasets = datasets;
  // Without a dataset the previous begin and end stay as they are.
  if (CMEGDataqv* data = dataset()) data->getSelect(m_nBegin, m_nEnd);
  showSites();
}

void CDlgSeegIeeg2Vsi::OnGetSelect() {
  // Step and radius may have been typed since the last read; without this the UpdateData(FALSE)
  // below would overwrite them with the old members.
  UpdateData(TRUE);
  if (CMEGDataqv* data = dataset()) data->getSelect(m_nBegin, m_nEnd);
  UpdateData(FALSE);
}

int CDlgSeegIeeg2Vsi::makeSourceImages() {
  CMEGDataqv* data = dataset();
  CMDTrialqv* t = trial();
  if (data == nullptr || t == nullptr) {
    AfxMessageBox(CString("No data!?"));
    return 0;
  }
  seegvsi::Settings set;
  set.begin = m_nBegin;
  set.end = m_nEnd;
  set.step = m_dStep;
  set.radius = m_dRadius;
  CString why;
  std::unique_ptr<CVolumSourcImagqv> image = seegvsi::makeImage(seegvsi::sitesOf(t), set, why);
  if (!image) {
    AfxMessageBox(why);
    return 0;
  }
  CString name;
  name.Format("SEEG %s_trial_%d", data->getSessionName(), data->getCurrentTrialIndx());
  image->setSamName(name);
  image->autoFocusCurrentSlice();
  image->resetSamPeaks();
  // The trial gets a plain pointer while `image` still owns the object, so a refusal deletes it on
  // return; release() must come only after success.
  if (!t->addVolumeSrc(image.get(), false)) {
    AfxMessageBox(CString("Adding the source image to the trial failed!?"));
    return 0;
  }
  image.release();  // the trial owns it
  // Both ends of the window count: samples 2 to 11 are 10.
  m_strInfo.Format("Source images of %I64d samples made for trial %d", m_nEnd - m_nBegin + 1,
                   data->getCurrentTrialIndx());
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgSeegIeeg2Vsi::OnMake() {
  // Text that does not parse as a number stops here, before a stale member could be used.
  if (!UpdateData(TRUE)) return;
  makeSourceImages();
}
