// CBrainToolFaceqv: the brain tools' facade; it runs the handedness questionnaire.
#pragma once

class CBrainToolFace {
 public:
  CBrainToolFace() {}
  virtual ~CBrainToolFace() {}
};

class CBrainToolFaceqv : public CBrainToolFace {
 public:
  CBrainToolFaceqv() {}
  ~CBrainToolFaceqv() override {}
  // Runs the questionnaire modally without parent; 1 when it ended with OK.
  static int edinburghHandednessInventory();
};
