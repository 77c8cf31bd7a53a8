// An amplitude CxC scan engine (MEG or EEG) whose set-up takes the lead fields the test has put
// into the pipeline's forward data (MNE's sphere or EEG gain) as they are, in place of computing
// them from the forward model: the scans are then checked against those lead fields.
#pragma once

template <class Engine>
struct GivenLeadFieldsEngine : Engine {
  template <class Pipeline>
  int setSettings(Pipeline* pipeline) {
    const int bound = Engine::setSettings(pipeline);
    if (pipeline != nullptr) this->m_leadFields = [pipeline] { return pipeline->takeForwardLeadFields(); };
    return bound;
  }
};
