// CFaceVolumSourceCoherenProcess ... CFaceVolumSourceCoherenProcessqv: the facade of the
// conversion of volume source images into network images and of the source image processing.
// It is itself the converter and owns three modeless dialogs, each made on first use and kept
// hidden between uses: the conversion settings, "Source Vertex Process" and "Source Data Process".
#pragma once

#include "source/volume_source_coherence_process/SrcImgProcess.h"
#include "source/volume_source_coherence_process/VlmSrc2CohImgPrc.h"

class CArrayMEDataSetqv;
class CDlgSetSrcImg2CohImg;
class CDlgSrcProcess;
class CDlgSrcVtxProcess;
class CFaceVolumSourceImageqv;
class CWnd;

class CFaceVolumSourceCoherenProcess : public CVlmSrc2CohImgPrcqv {};
class CFaceVolumSourceCoherenProcess09File : public CFaceVolumSourceCoherenProcess {};

class CFaceVolumSourceCoherenProcessqv : public CFaceVolumSourceCoherenProcess09File {
 public:
  CFaceVolumSourceCoherenProcessqv();
  CFaceVolumSourceCoherenProcessqv(const CFaceVolumSourceCoherenProcessqv&) = delete;
  CFaceVolumSourceCoherenProcessqv& operator=(const CFaceVolumSourceCoherenProcessqv&) = delete;
  // Deletes the dialog, a conversion under way stopped and awaited first.
  ~CFaceVolumSourceCoherenProcessqv() override;

  // Makes the settings dialog once (modeless, no parent), gives it the datasets, this converter
  // and the notify window, shows it, fills it and brings it to the front; 1. While a conversion
  // runs the dialog is only brought to the front.
  int showDlgVlmSrc2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent);
  // "Source Vertex Process" on the set, with srcImgProcess and refresh as its redraw callback; 1.
  int showDlgSrcVtxProcess(CFaceVolumSourceImageqv* set, int (*refresh)(bool));
  // "Source Data Process" with first and second for its two lists (third and the window are not
  // used); 1.
  int showDlgSamGroupProcess(CFaceVolumSourceImageqv* first, CFaceVolumSourceImageqv* second,
                             CFaceVolumSourceImageqv* third, CWnd* parent);
  // Asks a conversion under way to stop and waits for its end (for a document that closes).
  int stopConversion();

  CSrcImgProcessqv srcImgProcess;
  CDlgSrcProcess* dlgSrcProcess = nullptr;              // owned
  CDlgSrcVtxProcess* dlgSrcVtxProcess = nullptr;        // owned
  CDlgSetSrcImg2CohImg* dlgSetSrcImg2CohImg = nullptr;  // owned
};
