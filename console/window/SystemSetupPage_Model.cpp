// The setup page laid out for the device model: which editors the model has, their captions and
// ranges, and the choices its lists offer.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

#include "console/window/SystemSetupPage.h"

namespace {

void SetShown(std::initializer_list<QWidget*> controls, bool shown) {
  for (QWidget* w : controls)
    if (w) w->setVisible(shown);
}

// The lists' positions are the values the device stores: reading the same model again must not
// add a second entry of the same name.
void AddItem(QComboBox* list, const QString& item) {
  if (list && list->findText(item) < 0) list->addItem(item);
}

}  // namespace

void TSystemSetupPage::SetConform32xx(bool value, bool changeover) {
  if (!changeover) SetShown({cbInputHPF, cbMpxLimiter, seMpxPower, lbMpxPower}, value);
  for (QDoubleSpinBox* level : {seDigitalInputLevel, seNetworkInputLevel}) level->setMaximum(value ? 12 : 6);
  QDoubleSpinBox* analog = seAnalogInputLevel;
  analog->setRange(-12, 12);
  analog->setDecimals(value ? 1 : 0);
  analog->setSingleStep(value ? 0.1 : 1);
}

void TSystemSetupPage::ShowStereoCoderControls(bool value, bool coderOnly) {
  SetShown({cxLabel16, cxLabel15, seProcPilotLevel, seProcPilotPhase, cbModulationType, cbProcPreemphasis,
            seMpxOutputLevel, seMpxAudioLevel, cxLabel40, cxLabel41, cxLabel25, cxLabel26},
           value);
  SetShown({seOutClipLevel, cbPreemphLimiter, lbOutClipLevel}, value && coderOnly);
}

void TSystemSetupPage::ShowMpxDecoderChoices() {
  AddItem(cbAudioInput, QStringLiteral("MPX Input"));
  cbModulationType->clear();
  cbModulationType->addItems({QStringLiteral("STEREO"), QStringLiteral("MONO")});
  TakeMpxDecoderChoices();
}
