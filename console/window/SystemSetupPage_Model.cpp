// The setup page laid out for the device model: which editors the model has, their captions and
// ranges, and the choices its lists offer.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "console/window/SystemSetupPage.h"

namespace {

void SetShown(std::initializer_list<QWidget*> controls, bool shown) {
  for (QWidget* w : controls) w->setVisible(shown);
}

// The lists' positions are the values the device stores: reading the same model again must not
// add a second entry of the same name.
void AddItem(QComboBox* list, const QString& item) {
  if (list->findText(item) < 0) list->addItem(item);
}

}  // namespace

// Order matters here: the changeover part below runs after the general layout and overrides it,
// relabelling the inputs and hiding the coder controls again.
void TSystemSetupPage::ApplyModel(const TSetupModel& model) {
  SetConform32xx(model.Conform32xx, model.IsChangeOver);
  ShowStereoCoderControls(model.StereoCoder, model.IsCoderOnly);
  SetShown({cbRdsEnabled, seRdsLevel, cxLabel12}, model.HasRdsCoder);
  SetShown({cbDepPresets, cxLabel13, cxLabel14, cxLabel17, cbAnalogProc, cbDigitalProc, cbNetworkProc,
            cxLabel21, cbAudioOutDeemph, seBypassInputLevel},
           model.HasPresets);

  if (model.Conform32xx) {
    lbMainInput->setText(QStringLiteral("Audio Source 1"));
    lbBackInput->setText(QStringLiteral("Audio Source 2"));
    cxLabel49->setText(QStringLiteral("Audio Source 3"));
    cxLabel49->show();
    cbThirdInput->show();
  }
  // Models without changeover stop here; the rest lays out the changeover model.
  if (!model.IsChangeOver) return;

  SetShown({lbAudioDelay, seAudioDelay}, model.IsDelay);
  cxLabel49->show();
  cbThirdInput->show();
  // Hides the stereo coder controls shown above. It must come before the MPX branch, which shows
  // cbModulationType again.
  ShowStereoCoderControls(false, model.IsCoderOnly);
  // AddItem keeps these entries single when the same model is applied again.
  AddItem(cbAudioOutputMode, QStringLiteral("MPX"));
  AddItem(cbAudioOutputMode, QStringLiteral("OUT"));
  const bool mpx = model.IsMpxChangeover;
  if (mpx) {
    gbMpx->show();
    for (QComboBox* list : {cbMainAudioInput, cbBackAudioInput, cbThirdInput, cbFourthInput})
      AddItem(list, QStringLiteral("MPX Input"));
    // cxLabel21 and seBypassInputLevel may have been hidden for a model without presets. They are
    // shown again here and serve as the MPX audio level.
    SetShown({cxLabel21, seBypassInputLevel, cbModulationType, lbFOurthInput, cbFourthInput}, true);
    cxLabel21->setText(QStringLiteral("MPX AudioLevel dB"));
    seBypassInputLevel->setRange(-12, 12);
    ShowMpxDecoderChoices();
  }
  // Replaces the "Audio Source" captions set above for Conform32xx models.
  lbMainInput->setText(QStringLiteral("Input 1:"));
  lbBackInput->setText(QStringLiteral("Input 2:"));
  SetShown({cxLabel24, cbAudioOutputMode}, false);
  // The deemphasis list stands in the MPX decoder group.
  cbAudioOutDeemph->setVisible(mpx);
  cxLabel23->hide();
}

void TSystemSetupPage::SetConform32xx(bool value, bool changeover) {
  // On changeover models these controls keep the visibility ApplyModel gives them.
  if (!changeover) SetShown({cbInputHPF, cbMpxLimiter, seMpxPower, lbMpxPower}, value);
  // With value the digital and network levels reach 12, else 6.
  for (QDoubleSpinBox* level : {seDigitalInputLevel, seNetworkInputLevel}) level->setMaximum(value ? 12 : 6);
  QDoubleSpinBox* analog = seAnalogInputLevel;
  analog->setRange(-12, 12);
  // Conform32xx models edit the analog level in tenths (for example 3.5 by steps of 0.1); others
  // use whole steps.
  analog->setDecimals(value ? 1 : 0);
  analog->setSingleStep(value ? 0.1 : 1);
}

void TSystemSetupPage::ShowStereoCoderControls(bool value, bool coderOnly) {
  SetShown({cxLabel16, cxLabel15, seProcPilotLevel, seProcPilotPhase, cbModulationType, cbProcPreemphasis,
            seMpxOutputLevel, seMpxAudioLevel, cxLabel40, cxLabel41, cxLabel25, cxLabel26},
           value);
  // The clip controls need both a stereo coder and a coder-only model.
  SetShown({seOutClipLevel, cbPreemphLimiter, lbOutClipLevel}, value && coderOnly);
}

void TSystemSetupPage::ShowMpxDecoderChoices() {
  AddItem(cbAudioInput, QStringLiteral("MPX Input"));
  // Clearing first makes STEREO position 0 and MONO position 1, whatever the list held before.
  cbModulationType->clear();
  cbModulationType->addItems({QStringLiteral("STEREO"), QStringLiteral("MONO")});
  TakeMpxDecoderChoices();
}
