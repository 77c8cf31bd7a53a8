/*
 * Gives callers one owner for a 2D image record and its edit dialog, and passes their requests on
 * to the record. Methods that need a record make it on demand, hand it the caller's connection,
 * and let it do the database or file work. The dialog holds a plain pointer to the same record, so
 * code that replaces or deletes the record rebinds the dialog first. Archiving wraps the record's
 * own archive in a tag, a version and a presence flag.
 */
#include "records/medimage_2d_recording/DavAredar2DFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"
#include "records/medimage_2d_recording/DlgMedImage2DRecord.h"

#include <memory>
#include <new>

CDavAredar2DFace::~CDavAredar2DFace() { delete m_pRecord; }

CDavAredar2DRecordqv* CDavAredar2DFace::ensureRecord() {
  if (!m_pRecord) m_pRecord = new (std::nothrow) CDavAredar2DRecordqv;
  return m_pRecord;
}

void CDavAredar2DFace::connect(CDatabase* db) {
  // The record set is closed before the swap because its open rows belong to the old connection. A
  // null db counts as a change too, so it detaches a connected record.
  if (!m_pRecord || m_pRecord->m_pDatabase == db) return;
  if (m_pRecord->IsOpen()) m_pRecord->Close();
  m_pRecord->m_pDatabase = db;
}

C3DSurfaceMakerqv* CDavAredar2DFace::getAnaDataProcessqv(CDatabase* db, bool reload) {
  if (db) ensureRecord();
  if (!m_pRecord) return nullptr;
  connect(db);
  return m_pRecord->getDavAredar2DBinaryData(reload);
}

CDavAredar2DRecordqv* CDavAredar2DFace::getDavAredar2DRecordqv(CDatabase* db, bool closeFirst, bool open) {
  if (db) ensureRecord();
  if (!m_pRecord) return nullptr;
  connect(db);
  // A driver error goes to the caller as the database exception.
  if (closeFirst && m_pRecord->IsOpen()) m_pRecord->Close();
  // closeFirst alone also reopens: with closeFirst true and open false the set is closed above and
  // opened here, which runs the query again.
  if ((closeFirst || open) && !m_pRecord->IsOpen()) m_pRecord->Open();
  return m_pRecord;
}

int CDavAredar2DFace::setAnaDataProcessqv(C3DSurfaceMakerqv* image, CDatabase* db, bool asNewRecord) {
  if (!image) {
    if (m_pRecord) m_pRecord->setImage(nullptr);
    return 1;
  }
  if (!ensureRecord()) return 0;
  if (asNewRecord) m_pRecord->setNewMedImageData(image, db);
  else m_pRecord->setImage(image);
  return 1;
}

// This body runs before the base destructor, so the dialog goes while the record it points to
// still exists.
CDavAredar2DFaceqv::~CDavAredar2DFaceqv() { delete m_pDlgRecord; }

int CDavAredar2DFaceqv::runDialog() {
  if (!getMedImage2DRecordDlg(true)) return 0;
  // Bound again on each run, because the record may have been made or replaced after the dialog
  // was.
  m_pDlgRecord->m_pRecord = m_pRecord;
  return m_pDlgRecord->DoModal() == IDOK ? 1 : 0;
}

int CDavAredar2DFaceqv::addMedImage2DRecord(CDatabase* db, CWnd*) {
  if (!ensureRecord()) return 0;
  connect(db);
  if (db && db->IsOpen()) m_pRecord->addNewMedImageRecord();
  return runDialog();
}

int CDavAredar2DFaceqv::editMedImage2DRecord(CDatabase* db, CWnd*) {
  if (!m_pRecord) return 0;
  connect(db);
  return runDialog();
}

int CDavAredar2DFaceqv::deleteMedImage2DRecord(CDatabase* db, CWnd*) {
  if (!m_pRecord) return 0;
  connect(db);
  return m_pRecord->deleteMedImageRecord();
}

CDlgMedImage2DRecord* CDavAredar2DFaceqv::getMedImage2DRecordDlg(bool create) {
  if (!m_pDlgRecord && create) {
    m_pDlgRecord = new (std::nothrow) CDlgMedImage2DRecord;
    if (m_pDlgRecord) m_pDlgRecord->m_pRecord = m_pRecord;
  }
  return m_pDlgRecord;
}

int CDavAredar2DFaceqv::importImagex2NewRecord(CDatabase* db, CWnd*) {
  if (!ensureRecord()) return 0;
  connect(db);
  if (!m_pRecord->importDavAredar2DBinaryData()) return 0;
  // The reset sets uMedImage2DDataxID to 0, so the add below does not ask whether to delete an
  // earlier image row.
  if (m_pRecord->m_pImage) m_pRecord->resetMedImageFields();
  m_pRecord->addDavAredar2DBinaryData();
  return 1;
}

int CDavAredar2DFaceqv::readImagex2NewRecord(CString& path, CWnd*) {
  if (path.IsEmpty()) return 0;
  if (!ensureRecord()) return 0;
  if (!m_pRecord->readDavAredar2DBinaryData(path)) return 0;
  if (m_pRecord->m_pImage) m_pRecord->resetMedImageFields();
  m_pRecord->addDavAredar2DBinaryData();
  return 1;
}

int CDavAredar2DFaceqv::showMedimageRecordDlgModal() {
  if (!m_pRecord || !m_pDlgRecord) {
    AfxMessageBox("Please setup medical image recording first!");
    return 0;
  }
  return runDialog();
}

int CDavAredar2DFaceqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("CDavAredar2DFaceqv") << kVersion;
    const int result = serialize_2003_06_30(ar);
    ar.Flush();
    return result;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("CDavAredar2DFaceqv")) {
    AfxMessageBox("The opened file is not Orvanel file or corrupted!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("Wrong file format!!?");
    return 0;
  }
  return serialize_2003_06_30(ar);
}

int CDavAredar2DFaceqv::serialize_2003_06_30(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<INT32>(m_pRecord ? 1 : 0);
    return m_pRecord ? m_pRecord->serialize(ar) : 1;
  }
  // A stored 0 is valid: no record follows, and the swap below leaves the facade without one.
  INT32 present = 0;
  ar >> present;
  // The new record replaces the old one only when it was read whole.
  std::unique_ptr<CDavAredar2DRecordqv> record;
  if (present) {
    record = std::make_unique<CDavAredar2DRecordqv>();
    if (record->serialize(ar) != 1) return 0;
  }
  // The dialog moves to the new record before the old one is deleted, so it never holds a dangling
  // pointer.
  if (m_pDlgRecord) m_pDlgRecord->m_pRecord = record.get();
  delete m_pRecord;
  m_pRecord = record.release();
  return 1;
}

CDavAredar2DFaceqv& CDavAredar2DFaceqv::operator=(CDavAredar2DFaceqv& other) {
  if (this == &other) return *this;
  if (other.m_pRecord) {
    if (ensureRecord()) *m_pRecord = *other.m_pRecord;
  } else {
    // A source without a record empties the target; the dialog is unbound before its record goes.
    if (m_pDlgRecord) m_pDlgRecord->m_pRecord = nullptr;
    delete m_pRecord;
    m_pRecord = nullptr;
  }
  return *this;
}
