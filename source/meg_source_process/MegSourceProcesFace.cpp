// The MEG source localisation facade: the window it owns and the single-sample fit report.
#include "source/meg_source_process/MegSourceProcesFace.h"

#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"
#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"
#include "outside/meg_dipole_fit/MegDipoleFit.h"
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"
#include "outside/meg_dipole_fit/MegFitDataset.h"

#include <new>
#include <vector>

// Creates one source localisation window on demand and keeps it for the life of the object, so
// every entry point works on the same dialog. Display calls go through makeWindow, store any link
// they were given and push it into the window. updateDipoleFitView is the exception, as it never
// creates a window. The single-sample fit needs no window: it reads the dataset, builds channels
// and field values, runs a local engine and reports in a message box. Only the window is deleted
// here; the fit and volumetric facades are borrowed.
CMegSourceProcesFace::~CMegSourceProcesFace() {
  delete m_pWindow;
  m_pWindow = nullptr;
}

// m_pWindow is set only after Create succeeds, so a failed attempt leaves it null and the next
// call tries again.
CDlgMEGSourceLocalizationqv* CMegSourceProcesFace::makeWindow() {
  if (m_pWindow) return m_pWindow;
  auto* window = new (std::nothrow) CDlgMEGSourceLocalizationqv(nullptr);
  if (!window) return nullptr;
  if (!window->Create(CDlgMEGSourceLocalizationqv::IDD, nullptr)) {
    delete window;
    return nullptr;
  }
  m_pWindow = window;
  return m_pWindow;
}

CDialog* CMegSourceProcesFace::magenticSourceLocalization(MEGDataGetter getter, C3DSurfaceMakerqv* maker,
                                                          C3DSelectqv* selector, CWnd* parent) {
  CDlgMEGSourceLocalizationqv* window = makeWindow();
  if (!window) return nullptr;
  // Hands over a fit facade that was stored while no window could be made; the makeWindow call
  // inside just returns the window obtained above.
  if (m_pFitFace) setMEGDipoleFitFaceqv(m_pFitFace);
  window->m_pDataGetter = getter;
  window->refreshData(getter);
  window->setSurfaceMaker(maker);
  window->setParentWnd(parent);
  window->set3DSelect(selector);
  window->updateViewSettings();
  window->ShowWindow(SW_SHOWNORMAL);
  window->refreshControls();
  window->onShown();
  return window;
}

int CMegSourceProcesFace::setMEGDipoleFitFaceqv(CMegFimaFaceqv* fit) {
  // Stored before the window is requested, so the facade is kept even when this returns 0.
  m_pFitFace = fit;
  CDlgMEGSourceLocalizationqv* window = makeWindow();
  if (!window) return 0;
  window->setFitFace(fit);
  return 1;
}

int CMegSourceProcesFace::setMEGVolumetricLocalizeFaceqv(CMEGVolumetricLocalizeFaceqv* volumetric) {
  m_pVolumetricFace = volumetric;
  CDlgMEGSourceLocalizationqv* window = makeWindow();
  if (!window) return 0;
  window->setVolumetricFace(volumetric);
  return 1;
}

int CMegSourceProcesFace::updateDipoleFitView(MEGDataGetter getter, C3DSurfaceMakerqv* maker, CWnd*) {
  // A hidden window is left stale on purpose of cost: magenticSourceLocalization refreshes the
  // data anyway when it shows the window.
  if (!m_pWindow || !m_pWindow->IsWindowVisible()) return 0;
  m_pWindow->refreshData(getter);
  m_pWindow->setSurfaceMaker(maker);
  m_pWindow->updateSensorScale();
  m_pWindow->invalidateViews(false);
  return 1;
}

int CMegSourceProcesFace::getCurntTrialCurntSampleDipole(CMEGDataqv* data, double*, double*) {
  int channels = 0;
  INT64 samples = 0;
  CMDTrialqv* trial = nullptr;
  // A null dataset gives index -1 and leaves both counts at 0, so the one test below also guards
  // every later use of data.
  const int index = data ? data->getCurntTrialCSD(&channels, &samples, &trial) : -1;
  if (samples < 1 || channels < 1 || !trial || index < 0) {
    CString text;
    text.Format("Data error: sample%I64d channel:%d!", samples, channels);
    AfxMessageBox(text);
    return 0;
  }
  // The fit at the current sample (the first selected one), in the sphere of the fit facade's
  // package, or in the package's default sphere without a fit facade.
  CMEGFwdInvDataqv defaults;
  const CMEGFwdInvDataqv* package = m_pFitFace ? m_pFitFace->getMagFwdInvsPkgqv(true) : nullptr;
  // Also covers a facade that returns no package, so package is never null from here on.
  if (!package) package = &defaults;
  double sphere[4] = {0, 0, 0, 0};
  package->getSphereXYZR(sphere[0], sphere[1], sphere[2], sphere[3]);
  INT64 first = 0, last = 0;
  data->getSelect(first, last);
  MegFitChannels fitChannels;
  std::vector<double> b;
  CString message;
  CMegDipoleFit engine;
  // The package's sphere is scaled by 1e-3 to the metres the engine works in: a centre z of 40
  // becomes 0.04, and a radius of 80 becomes a gridRadius of 0.08.
  const double centre[3] = {sphere[0] * 1e-3, sphere[1] * 1e-3, sphere[2] * 1e-3};
  engine.setSphereCentre(centre);
  engine.gridRadius = sphere[3] * 1e-3;
  MegFitResult result;
  // The order matters: megFitSamples uses the channels chosen by megFitChannels and is skipped if
  // that fails. Passing first twice limits the range to one sample, and message holds the text of
  // whichever step failed.
  if (!megFitChannels(data, package->channels, fitChannels, message) ||
      !megFitSamples(data, fitChannels, static_cast<int>(first), static_cast<int>(first), 0.0, 0.0, b, message)) {
    AfxMessageBox(message);
    return 0;
  }
  // The engine needs its coils before fitSample; this step returns no text of its own, hence the
  // fixed message.
  if (!engine.setChannels(fitChannels.coils)) {
    AfxMessageBox(CString("The coils of the MEG channels cannot be integrated."));
    return 0;
  }
  if (!engine.fitSample(b.data(), result, message)) {
    AfxMessageBox(message);
    return 0;
  }
  // Location in metres, moment in nAm; then what the fit used and how well it explains the field.
  CString text;
  text.Format("Dipole location:(%0.6f %0.6f %0.6f)->moment:(%0.6f %0.6f %0.6f)", result.pos[0], result.pos[1],
              result.pos[2], result.moment[0] * 1e9, result.moment[1] * 1e9, result.moment[2] * 1e9);
  CString note;
  // The temporary UTF-8 string lives until the end of this statement, long enough for Format to
  // read it. A gof of 0.953 prints as 95.3%.
  note.Format("\n%s, GOF %.1f%%", megFitChannelNote(fitChannels).toUtf8().c_str(), 100.0 * result.gof);
  AfxMessageBox(text + note);
  return 1;
}

int CMegSourceProcesFaceqv::showModelingWindow(C3DRendDlgFaceqv* rendering) {
  CDlgMEGSourceLocalizationqv* window = makeWindow();
  if (!window) return 0;
  // Only the rendering link is replaced here; the getter, surface maker and selector are not
  // passed again.
  window->m_pRendFace = rendering;
  window->updateViewSettings();
  window->ShowWindow(SW_SHOWNORMAL);
  window->refreshControls();
  return 1;
}
