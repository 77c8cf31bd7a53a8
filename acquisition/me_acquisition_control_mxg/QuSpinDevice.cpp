// The QuSpin device record: its sensor geometries from the built-in OPM table and its selected
// list (provisional; see the header).
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver.h"
#include "core/tables/MegSensorSets.h"

#include <memory>
#include <new>

CQuSpinDevice::CQuSpinDevice() { m_nLinkType = LINK_QUSPIN_OPM; }

CQuSpinDevice::~CQuSpinDevice() {
  removePointer2ChnlGeom();
  cleanQuspinGeom();
  m_arrQuspinGeom.Free();
}

int CQuSpinDevice::configure(CHdwrConfigqv* config) {
  if (!config) return 0;
  m_sHardwareName = config->m_sSection;
  m_nHardwareUid = config->m_nHardwareUid;
  return 1;
}

int CQuSpinDevice::selectChnGeom2Link(DEVICE_LINK_TYPE) {
  m_pChnlGeom = &m_arrQuspinGeom;
  return static_cast<int>(m_arrQuspinGeom.Size());
}

int CQuSpinDevice::addAcgSns(int j, QZFM4DTParamV1* sns) {
  if (!sns || j < 0 || j >= kQuspinGeomTableSize) return 0;
  auto geom = std::unique_ptr<CAcqChnlGeomqv>(new (std::nothrow) CAcqChnlGeomqv);
  auto* sensor = new (std::nothrow) CMEGSensorqv;
  if (!geom || !sensor) {
    delete sensor;
    return 0;
  }
  sensorSetRowToSensor(&g_megSet21[j], *sensor);
  geom->m_nGeomType = CAcqChnlGeom::kindMagSensor;
  geom->m_pSensor = sensor;
  geom->m_nLink = 4;
  const uint32_t before = m_arrQuspinGeom.Size();
  m_arrQuspinGeom.Add(geom.get());
  if (m_arrQuspinGeom.Size() == before) {
    geom->clean();
    return 0;
  }
  sns->m_pSnsGeom = geom.release();
  m_sSystemName = "OPM MEG System";
  return 1;
}

int CQuSpinDevice::cleanQuspinGeom() {
  for (uint32_t i = 0; i < m_arrQuspinGeom.Size(); ++i) {
    if (CAcqChnlGeomqv* g = m_arrQuspinGeom[i]) {
      g->clean();
      delete g;
    }
  }
  m_arrQuspinGeom.Clear(false);
  return 1;
}

int CQuSpinDevice::acgSns2chnl(CMeAcqDataqv*, int, int64_t, int) { return 0; }

int CQuSpinDevice::initAccelChnl4Trl(CMeAcqTrialqv* trial) { return trial ? 1 : 0; }

int CQuSpinDevice09File::serializeQsDvc(CArchive&) { return 0; }

int CQuSpinDevice09File::serializeQsDvc20220426(CArchive&) { return 0; }
