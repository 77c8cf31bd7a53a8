/*
 * Routes WM_PAINT for CPaintCountingWnd to the OnPaint that counts paints.
 */
#include "source/volume_source_coherence_image/tests/NetworkDialogFixture.h"

namespace ntwkdlgtest {

BEGIN_MESSAGE_MAP(CPaintCountingWnd, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace ntwkdlgtest
