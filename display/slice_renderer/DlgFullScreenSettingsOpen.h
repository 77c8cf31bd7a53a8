// Runs the modal "Full Screen Settings" dialog (CDlgFullScreenSettings, declared in
// DlgFullScreenSettings.h) for a renderer, the dialog that opened it, the button it was opened
// from and the plane its layout buttons lay out.
#pragma once

class CAtmDta2DRnd6Setting;
class CButton;
class CDialog;

// The dialog's result; 0 when no dialog ran.
int openFullScreenSettings(CAtmDta2DRnd6Setting& renderer, CDialog* owner, CButton* button, int plane);
