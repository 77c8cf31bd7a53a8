// The operations of Cftpfaceqv, answered as the header says.
#include "outside/ftp/FtpFace.h"

int Cftpfaceqv::showFtpMainDoMo(CString folder, CStringArray* fetched, CWnd* mainWindow) { return 0; }
