/*
 * Holds the 2D images, the source images and the reader of a package, feeds the report from the 2D
 * images, and stores or loads both image parts through one archive. The package owns these parts
 * by raw pointer, and the 2D images are replaced through replace2DImages, which keeps the report
 * dialog from pointing at a deleted object. Store and load walk the same sequence: tag, version,
 * stored flag, then the parts, each behind a presence flag. Loading collects new objects aside and
 * takes them over at the end.
 */
#include "records/mix_package/MIXPackage.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "readers/ctf_sam/FaceCtfSamReader.h"
#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"
#include "records/medimage_report/DlgMedicalReportSetup.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <memory>
#include <new>

namespace {
constexpr const char* kTag = "CMIXPackageqv";
constexpr const char* kCorrupted = "The opened file is not right file or corrupted!";

// A presence flag: only 1 brings the part that follows.
bool readPresence(CArchive& ar) {
  INT32 present = 0;
  ar >> present;
  return present == 1;
}
}  // namespace

CMIXPackage::~CMIXPackage() {
  delete m_pSamReader;
  m_pSamReader = nullptr;
  replace2DImages(nullptr);
  delete m_pSrcImages;
  m_pSrcImages = nullptr;
}

void CMIXPackage::replace2DImages(CDavAredar2DFaceqv* images) {
  // Without this, passing the held pointer would delete the object and keep its address.
  if (images == m_p2DImages) return;
  // The dialog is moved to the new images before the old ones are deleted, and only if it pointed
  // at these; null on both sides is no match.
  CDlgMedicalReportSetup* report = m_report.setupDlg();
  if (report && report->m_pMedimageRecordFace == m_p2DImages && m_p2DImages)
    m_report.setMedimageRecordFace(images, false);
  delete m_p2DImages;
  m_p2DImages = images;
}

const CDavAredar2DRecordqv* CMIXPackage::currentRecord() const {
  return m_p2DImages ? m_p2DImages->m_pRecord : nullptr;
}

CString CMIXPackage::getMedimageName() const {
  const CDavAredar2DRecordqv* r = currentRecord();
  return r ? r->cMedImagePtntName : CString();
}

long long CMIXPackage::getMedimageHealthID() const {
  const CDavAredar2DRecordqv* r = currentRecord();
  return r ? r->uMedImagePtntHlthID : 0;
}

CString CMIXPackage::getDoctorName() const {
  const CDavAredar2DRecordqv* r = currentRecord();
  return r ? r->cMedImageReporter : CString();
}

CString CMIXPackage::getDiagnosis() const {
  const CDavAredar2DRecordqv* r = currentRecord();
  return r ? r->cMedImageReportDiagnos01 : CString();
}

// Works without images as well: the report then gets a null record face, the count still rises and
// the result is 1.
int CMIXPackage::transferImageInfo2Report() {
  if (m_p2DImages) m_p2DImages->getMedImage2DRecordDlg(true);
  m_report._initSetupDlg();
  m_report.setMedimageRecordFace(m_p2DImages, true);
  m_report.showMedicalReportSetup(nullptr, nullptr);
  m_report.updateListItems();
  ++m_nReportCount;
  return 1;
}

C3DSurfaceMakerqv* CMIXPackage::get3DSurfaceMakerqv() {
  return m_p2DImages ? m_p2DImages->getAnaDataProcessqv(m_pImageDatabase, false) : nullptr;
}

int CMIXPackage::_coregisterDipole2Mri() {
  if (!m_p2DImages) return 0;
  m_p2DImages->getAnaDataProcessqv(m_pImageDatabase, false);
  return 1;
}

int CMIXPackageqv::importImage2DX() {
  // The facade is made on first use and kept whatever the import returns, so later imports go into
  // the same one.
  if (!m_p2DImages) {
    m_p2DImages = new (std::nothrow) CDavAredar2DFaceqv;
    if (!m_p2DImages) return 0;
  }
  return m_p2DImages->importImagex2NewRecord(m_pImageDatabase, nullptr);
}

int CMIXPackageqv::readFuvoX() {
  if (m_pSrcImages) {
    AfxMessageBox("Sam Images have Already imported!");
    return 0;
  }
  m_pSrcImages = new (std::nothrow) CFaceVolumSourceImageqv;
  if (!m_pSrcImages) return 0;
  if (!m_pSamReader) m_pSamReader = new (std::nothrow) CFaceCtfSamReaderqv;
  if (!m_pSamReader) return 0;
  return m_pSamReader->importCtfSAMfilesPro(m_pSrcImages) == 1 ? 1 : 0;
}

int CMIXPackageqv::readCtfDipole() {
  if (m_p2DImages) m_p2DImages->getAnaDataProcessqv(nullptr, false);
  return 0;
}

int CMIXPackageqv::serialize(CArchive& ar) { return ar.IsStoring() ? store(ar) : load(ar); }

int CMIXPackageqv::store(CArchive& ar) {
  ar << CString(kTag) << kVersion;
  // Set before it is written, so the archive always carries true.
  m_bStored = true;
  ar << m_bStored;
  ar << static_cast<INT32>(m_p2DImages ? 1 : 0);
  if (m_p2DImages && m_p2DImages->serialize(ar) != 1) return 0;
  // A held facade is written also without images: its record keeps the name and settings.
  ar << static_cast<INT32>(m_pSrcImages ? 1 : 0);
  if (m_pSrcImages && m_pSrcImages->serializeSAMFace(ar) != 1) return 0;
  ar.Flush();
  return 1;
}

int CMIXPackageqv::load(CArchive& ar) {
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox(kCorrupted);
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // The older version is accepted too; its source images are not looked for, as that part is read
  // for the current version only.
  if (version != kVersion && version != kVersionOld) {
    AfxMessageBox("Wrong file format!!?");
    return 0;
  }
  bool stored = false;
  ar >> stored;

  // Owned locally until everything is read, so an early return frees the new object and leaves the
  // held images as they were.
  std::unique_ptr<CDavAredar2DFaceqv> images;
  if (readPresence(ar)) {
    images.reset(new (std::nothrow) CDavAredar2DFaceqv);
    if (!images) return 0;
    if (images->serialize(ar) != 1) return 0;
  }

  std::unique_ptr<CFaceVolumSourceImageqv> sources;
  if (version == kVersion) {
    if (readPresence(ar)) {
      // The held facade reads a record whole or stays as it was, and nothing of the package
      // is read after it, so it may take the images in place.
      CFaceVolumSourceImageqv* into = m_pSrcImages;
      if (!into) {
        sources.reset(new (std::nothrow) CFaceVolumSourceImageqv);
        if (!sources) return 0;
        into = sources.get();
      }
      if (into->serializeSAMFace(ar) != 1) return 0;
    }
  }

  // Null is passed when the archive has no 2D images, which drops the held ones.
  replace2DImages(images.release());
  m_bStored = stored;
  // Filled only if no source images were held before, so no held object is overwritten here.
  if (sources) m_pSrcImages = sources.release();
  return 1;
}
