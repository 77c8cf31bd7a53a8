// The effect holder's loading.
#include "render3d/d3d_11/MEffect.h"

#include "render3d/d3d_11/MLight.h"
#include "render3d/d3d_11/MMaterial.h"

int CMEffect::loadShade4CreatEffect() {
  D3DX11_PASS_DESC pass{};
  if (m_pTechnique) m_pTechnique->GetPassByIndex(0)->GetDesc(&pass);
  if (!m_pEffect) return 0;
  // SetRawValue copies plain bytes without conversion, so MeLIGHT must match the layout of the
  // effect's "light" variable; a field moved in one must move in the other.
  if (m_pLight) m_pEffect->GetVariableByName("light")->SetRawValue(&m_pLight->m_light, 0, sizeof(MeLIGHT));
  if (m_pMaterial)
    m_pEffect->GetVariableByName("material")->SetRawValue(&m_pMaterial->m_mat, 0, sizeof(MeMaterial4CB));
  return 0;
}
