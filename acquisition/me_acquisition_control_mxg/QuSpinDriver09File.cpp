// The QuSpin driver's settings file.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver09File.h"

int CQuSpinDriver09File::serializeQuSpin(CArchive&) { return 0; }
int CQuSpinDriver09File::serializeQuSpin20220426(CArchive&) { return 1; }
int CQuSpinDriver09File::openChnlDataStd() { return 0; }
int CQuSpinDriver09File::saveChnlDataStd() { return 0; }
int CQuSpinDriver09File::openChnlDataPath(const CString&) { return 0; }
int CQuSpinDriver09File::saveChnlDataPath(CString) { return 0; }
