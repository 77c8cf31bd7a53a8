// The view's trigger tools and the clinical note.
#include "app/SoravexView07Tool.h"

#include "afxui/CmdUI.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"

// Routes the trigger commands to the current dataset and the note command to the document. Each
// trigger handler asks currentData() afresh and does nothing when it is null, so no dataset
// pointer is kept between commands. The two update handlers use the same lookup to switch their
// items on and off.
IMPLEMENT_DYNAMIC(CSoravexView07Tool, CSoravexView06TimeDomain)

BEGIN_MESSAGE_MAP(CSoravexView07Tool, CSoravexView06TimeDomain)
  ON_COMMAND(32969, &CSoravexView07Tool::onCheckTriggerStandard)
  ON_COMMAND(32970, &CSoravexView07Tool::onCheckTriggerProfessional)
  ON_COMMAND(32971, &CSoravexView07Tool::onLoadRecordedTrigger)
  ON_COMMAND(32972, &CSoravexView07Tool::onTriggerDcOffTemporary)
  ON_COMMAND(32973, &CSoravexView07Tool::onTriggerDcOffPermanent)
  ON_COMMAND(33013, &CSoravexView07Tool::onClinicalNote)
  ON_COMMAND(33126, &CSoravexView07Tool::onNoAction)
  ON_COMMAND(194, &CSoravexView07Tool::onNoAction)
  ON_UPDATE_COMMAND_UI(194, &CSoravexView07Tool::onUpdateFiniteFitTime)
  ON_COMMAND(207, &CSoravexView07Tool::onNoAction)
  ON_UPDATE_COMMAND_UI(207, &CSoravexView07Tool::onUpdateFiniteFitSpectrum)
END_MESSAGE_MAP()

CSoravexView07Tool::CSoravexView07Tool() = default;
CSoravexView07Tool::~CSoravexView07Tool() = default;

void CSoravexView07Tool::onCheckTriggerStandard() {
  if (CMEGDataqv* data = currentData()) data->checkTrig(true);
}

void CSoravexView07Tool::onCheckTriggerProfessional() {
  if (CMEGDataqv* data = currentData()) data->checkTrigPro(true);
}

void CSoravexView07Tool::onLoadRecordedTrigger() {
  if (CMEGDataqv* data = currentData()) data->reloadTrigRecord();
}

// Shares trigChannelDcoff() with the permanent command; the argument alone, 0 here and 1 there,
// tells the two apart.
void CSoravexView07Tool::onTriggerDcOffTemporary() {
  if (CMEGDataqv* data = currentData()) data->trigChannelDcoff(0);
}

void CSoravexView07Tool::onTriggerDcOffPermanent() {
  if (CMEGDataqv* data = currentData()) data->trigChannelDcoff(1);
}

// "Launche Acq", "Finite Fit Time..." and "Finite Fit Spectrum....": no action; the fits are on
// for a dataset and for one with active spectra to draw.
void CSoravexView07Tool::onNoAction() {}

void CSoravexView07Tool::onUpdateFiniteFitTime(CCmdUI* ui) { ui->Enable(currentData() != nullptr); }

// The null test must stay in front: && stops there, so the spectra are asked for only on a real
// dataset.
void CSoravexView07Tool::onUpdateFiniteFitSpectrum(CCmdUI* ui) {
  CMEGDataqv* data = currentData();
  ui->Enable(data && data->hasSpectmData2Draw(0, 0));
}

// Goes through the document rather than currentData(), so the note opens even while there is no
// current dataset.
void CSoravexView07Tool::onClinicalNote() {
  if (CSoravexDocqv* doc = GetDocument())
    doc->m_docInfo.showRichInfo02(CString(), CString("Clinical or Research Note"));
}
