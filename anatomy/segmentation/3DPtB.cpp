// The point set's information box.
#include "anatomy/segmentation/3DPtB.h"

#include "anatomy/analysis_data/AnaData9File.h"

#include "afx/MessageBox.h"

int C3DPtBqv::get3DPtInformation() {
  if (m_pAnaData == nullptr) return 0;
  CString text, space;
  text.Format("Dimension:w%d h%d d%d \n", static_cast<int>(m_pAnaData->dimX), static_cast<int>(m_pAnaData->dimY),
              static_cast<int>(m_pAnaData->dimZ));
  space.Format("Space: x:%f y:%f z:%f \n", m_pAnaData->spaceX, m_pAnaData->spaceY, m_pAnaData->spaceZ);
  text += space;
  AfxMessageBox(text);
  return 1;
}
