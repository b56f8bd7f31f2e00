// The presets: the lists filled from the preset slots, the on-air preset shown, a preset put on
// air by a double click, "Update" of the edited preset (or of the whole setup record) and
// "Save Onair" into a user preset.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include "console/core/device/MessageSet.h"
#include "console/core/processor/PresetList.h"
#include "console/core/processor/PresetOnAir.h"
#include "console/window/DestPresetDialog.h"
#include "console/window/MessageDlg.h"
#include "console/window/PresetsPage.h"
#include "console/window/ProcessorPage.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/T_Utils.h"
#include "device_comm/TransferScope.h"
#include "device_comm/u_comm.h"

namespace {

constexpr quint32 kStoreSettleMs = 200;

}  // namespace

void TForm1::BindPresetCommands() {
  TProcessorPage& processor = *pgAudioProcessor;
  TPresetsPage* presets = processor.pgProcPresets;
  connect(presets, &TPresetsPage::presetDoubleClicked, this,
          [this, presets] { lvPresetNameDblClick(presets->lvPresetName); });
  QPushButton* update = processor.cxButton9;
  connect(update, &QPushButton::clicked, this, [this, update] { btUpdateOnair(update); });
  QPushButton* save = processor.btSaveProcOnair;
  connect(save, &QPushButton::clicked, this, [this, save] { btSaveProcOnairClick(save); });

  // The steps that put a preset on air, with this window's part.
  FPresetOnAir = std::make_unique<TPresetOnAir>(
      State.Presets, State.SystemSetup,
      [this](TItemType item, int offsetOrIndex, std::span<const quint8> source, int count) {
        return WriteDeviceBlock(item, offsetOrIndex, source, count);
      });
  TPresetOnAir& onAir = *FPresetOnAir;
  onAir.OnFillPresetLists = [this] { FillPresetLists(); };
  onAir.OnSelectPreset = [presets](int position) {
    presets->SelectPosition(position);
    SetTag(presets->lvPresetName, -1);
  };
  onAir.OnShowPreset = [this] { ShowPreset(); };
  onAir.OnPresetChosen = [this](int position, bool written) { PresetChosen(position, written); };
  onAir.PresetFromControls = [presets](TPresetSlot& slot) { presets->PresetFromControls(slot); };
  onAir.OnShowSetup = [this] { ShowSetup(); };
}

void TForm1::FillPresetLists() {
  QListWidget* list = pgAudioProcessor->pgProcPresets->lvPresetName;
  QComboBox* analog = pgAudioProcessor->Setup->cbAnalogProc;
  frmDestPreset->lvPresetName->clear();
  list->setUpdatesEnabled(false);
  list->clear();
  pgAudioProcessor->Setup->ClearProcLists();
  Save2->clear();
  for (int slot = 1; slot < kPresetCount; ++slot) {
    if (slot == kModifiedSlot && !ModifiedCopyListed(State.Presets)) continue;
    const QString name = PresetName(State.Presets[static_cast<size_t>(slot)]);
    list->addItem(name);
    if (analog) analog->addItem(name);
    if (slot >= kFirstUserSlot && slot < kFirstUserSlot + kUserPresetCount)
      frmDestPreset->lvPresetName->addItem(name);
    if (const std::optional<QString> entry = SaveMenuEntry(State.Presets, slot)) {
      QAction* save = Save2->addAction(*entry);
      connect(save, &QAction::triggered, this, [this, save] { ProcSave1Click(save); });
    }
  }
  list->setUpdatesEnabled(true);
}

void TForm1::ShowPreset() {
  TPresetsPage& presets = *pgAudioProcessor->pgProcPresets;
  if (!presets.ShowPreset()) return;
  pgAudioProcessor->btSaveProcOnair->setEnabled(presets.SelectedPosition() == kModifiedListPosition);
}

void TForm1::ShowOnAirPreset() {
  TPresetsPage& presets = *pgAudioProcessor->pgProcPresets;
  QListWidget* list = presets.lvPresetName;
  const int onAir = State.Presets[kOnAirSlot].PresetIndex;
  if (list->count() > onAir) {
    if (list->isVisible() && list->isEnabled()) list->setFocus();
    presets.SelectPosition(onAir);
    SetTag(list, onAir);
  }
  ShowPreset();
}

void TForm1::btUpdateOnair(QObject* sender) {
  if (sender && TransferRunning()) return;
  TProcessorPage& processor = *pgAudioProcessor;
  const bool presetsTab = processor.pcProcessor->currentWidget() == processor.pgProcPresets;
  if ((presetsTab || !sender) && State.HasPresets()) {
    // A refused preset leaves slot 0 as the device has it; the list goes back to the preset on
    // air, the edits stay in the editors for the next Update.
    if (FPresetOnAir->SendOnAirPreset(!sender) == TOnAirSend::Failed)
      processor.pgProcPresets->SelectPosition(TagOf(processor.pgProcPresets->lvPresetName));
    return;
  }
  // A network field that is no address would go out as the value read before: nothing is sent.
  TSystemSetupPage& setup = *processor.Setup;
  if (const TSystemSetupPage::TWrongAddress wrong = setup.WrongAddress(SetupModel()); wrong.Editor) {
    MessageDlg(this, wrong.Caption + QStringLiteral(" is not a valid IPv4 address.\r\nNothing was sent."),
               TMsgDlgType::mtError, mbOK);
    processor.pcProcessor->setCurrentWidget(setup.pgProcSys);
    wrong.Editor->setFocus();
    return;
  }
  SetupFromControls(State.SystemSetup);
  WriteDeviceBlock(itSetup, 0, State.SystemSetup, static_cast<int>(sizeof(TSetupRecord)));
}

void TForm1::lvPresetNameDblClick(QObject* sender) {
  if (sender && TransferRunning()) return;
  TPresetsPage& presets = *pgAudioProcessor->pgProcPresets;
  const int position = presets.SelectedPosition();
  if (position < 0 || position == TagOf(presets.lvPresetName)) return;
  // No second double click until this one is done.
  presets.SetDoubleClickEnabled(false);
  const auto enable = qScopeGuard([&presets] { presets.SetDoubleClickEnabled(true); });
  FPresetOnAir->PutOnAir(position, FcurrInput);
}

void TForm1::PresetChosen(int position, bool written) {
  TPresetsPage& presets = *pgAudioProcessor->pgProcPresets;
  if (!written) {
    // Back to the preset on air, in the list and in the editors, so that Update cannot send the
    // refused preset either.
    presets.SelectPosition(TagOf(presets.lvPresetName));
    ShowPreset();
    return;
  }
  SetTag(presets.lvPresetName, position);
  // Written with per-input presets means the input on air is one of the three.
  if (State.SystemSetup.Use_Dep_Presets == 0 || !DepPresetOffset(FcurrInput)) return;
  pgAudioProcessor->Setup->ShowInputPreset(FcurrInput, position);
}

void TForm1::btSaveProcOnairClick(QObject*) {
  if (TransferRunning()) return;
  // The command runs from here on, its dialog included; the store and the read once it is chosen.
  const TTransferScope command(*Vacomm1);
  if (frmDestPreset->exec() != mrOk) return;
  // The connection may have gone while the dialog was open.
  if (!Vacomm1->Active() || !GotInfo()) return;
  const TTransferScope storing(*Vacomm1, TGetter::kReadTerms);
  // No answer comes; the read that follows shows whether the device stored it, after the time the
  // device takes to store it, or at once when the command did not go.
  if (Vacomm1->WriteText(FrameCommand(msgset::StorePresetBody(frmDestPreset->SelectedPosition())))) {
    const bool never = false;
    WaitWithMessages(kStoreSettleMs, never);
  }
  ReadProcessor();
}
