// What the MEG amplitude CxC pipeline and its electrode twin share above the root: the template
// image, the forward data and the forward model's voxel lead fields over the grid or the virtual
// sensors, the inverse data of the scan mode, and the forward and inverse settings dialogs.
// Root is the pipeline's root (the amplitude CxC root); Forward, ForwardModel, Inverse and
// InverseModel are the pipeline's forward data, forward model, time-domain inverse data and
// inverse engine. Each pipeline keeps its own constructor
// flags and its pick counts, and instantiates this class in its own library.
#pragma once

#include <cstdint>
#include <memory>

class CVirtSnsPOXlistqv;
class CVolumSourcImagqv;

namespace ampcxc {
template <class Inv>
struct InverseSlots;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
class CAmpCxcPipeline : public Root {
 public:
  CAmpCxcPipeline();

  // The template image (the voxel box), made on request; resetSamSettings gives it the default
  // box x -80..80, y 20..120, z -100..100 mm, step 6, floor(extent/step)+1 points per axis.
  CVolumSourcImagqv* getSamSettings(bool create);
  int checkSamSettings();
  int resetSamSettings();
  // Forward data made on request are the pipeline's own (shared by its copies); setFwd hands
  // over another, which the caller keeps owning. Replacing forward data asks "Would you like to
  // delete the old forward data?": No keeps them (0).
  Forward* getFwd(bool create);
  int setFwd(Forward* data);
  // The dataset's virtual-sensor position list for waves of that kind, kept for
  // posVirtDewar2VxlSnsLfd.
  CVirtSnsPOXlistqv* getVirtSnsPOXlistqv(int kind);

  // The voxel lead fields, computed for every call into the forward data (made when missing):
  // the template image's grid as source positions, the forward channel set of the current
  // trial, the forward model's lead fields (2 tangential or 3 components), post-scan processing
  // and, with normalise lead fields, the root-mean-square normalisation; then
  // takeForwardLeadFields. 0 without a dataset or when a step fails.
  int posGridDewar2VxlSnsLfd();
  // The forward data's voxel lead fields as the pipeline's (the images laid out on their grid),
  // as they are: for forward data whose lead fields the owner has filled. 0 without them.
  int takeForwardLeadFields();
  // The same over the virtual-sensor positions ("Virtual sensor position has not been
  // defined!?" for an empty list); always computed.
  int posVirtDewar2VxlSnsLfd();
  // The forward steps one by one.
  int _11setGrdVxlPos();
  int _11setVirtSnsPos();
  int _12setSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  // The inverse engine's SVD of each voxel lead field in voxel order, stopping at the first
  // failure (still 1); 0 without positions, channels or lead fields.
  int _16fwdVoxSnsLfd2Svd();
  // The forward engine's settings dialog for the forward data (made when missing).
  int showDlgForwardSettings();
  // The inverse data of the scan mode (see ampcxc::getInvTime); made ones carry the pipeline's
  // pick counts, and their counts (as the inverse settings dialog leaves them) are read back
  // before picking.
  Inverse* getInvTime(bool create);
  // The amplitude inverse data and the CxC inverse data (slot 0) whatever the scan mode; null
  // when not made. Nothing is made here.
  Inverse* getInvAmp() const;
  Inverse* getInvCxc() const;
  // The inverse engine's settings dialog for the inverse data of the scan mode and the forward
  // data (both made when missing).
  int showDlgInverseSettings();
  // The forward sensor and lead-field component counts (written first), then the sensor count
  // of CxC slot 0's inverse data; 0 without forward data, without slot 0 or when slot 0's
  // operator code is negative.
  int getSnsLfd4SA(int64_t& fwdSensors, int64_t& invSensors, int64_t& leadFields);

  Forward* fwdData = nullptr;  // the pipeline's own when getFwd made it
  CVirtSnsPOXlistqv* virtSnsList = nullptr;  // not owned
  std::shared_ptr<ForwardModel> forwardModel;  // made with the pipeline
  std::shared_ptr<InverseModel> inverseModel;  // its settings dialog

 protected:
  int finishForward();
  void storeInverseCounts() override;
  const CVolumSourcImagqv* templateImage() const override { return m_samSettings.get(); }
  std::shared_ptr<CVolumSourcImagqv> m_samSettings;
  std::shared_ptr<Forward> m_ownFwd;
  std::shared_ptr<ampcxc::InverseSlots<Inverse>> m_inverse;
};
