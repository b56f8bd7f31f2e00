// The system file from the System menu and single presets from the Processor menu: the questions
// and the messages. The file rules are SystemFile's and PresetFile's; a loaded preset goes on air
// by TPresetOnAir's steps.
#include <QAction>
#include <QMenu>

#include "console/core/processor/PresetFile.h"
#include "console/core/processor/PresetOnAir.h"
#include "console/core/processor/SystemFile.h"
#include "console/window/MessageDlg.h"
#include "console/window/Unit1.h"
#include "device_comm/TransferScope.h"

namespace {

void ReportFailure(QWidget* parent, const QString& what, const QString& path, const QString& error) {
  MessageDlg(parent, what + path + QStringLiteral("\r\n") + error, TMsgDlgType::mtError, mbOK);
}

}  // namespace

void TForm1::BindFileCommands() {
  connect(btLoadSysConfig, &QAction::triggered, this, [this] { btLoadSysConfigClick(btLoadSysConfig); });
  connect(btSaveSysconfig, &QAction::triggered, this, [this] { btSaveSysconfigClick(btSaveSysconfig); });
  connect(btLoadProcess, &QAction::triggered, this, [this] { Load2Click(btLoadProcess); });
}

void TForm1::btLoadSysConfigClick(QObject*) {
  const QString path = OpenDialog1 ? OpenDialog1(kSystemFileType) : QString();
  if (path.isEmpty()) return;
  const TFileResult result = LoadSystemFile(
      path, State.SystemSetup, SetupModel(), {State.SYS_MAJ, State.SYS_MIN}, [this](const QString& question) {
        return MessageDlg(this, question, TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
      });
  if (result.Outcome == TFileOutcome::Failed) {
    ReportFailure(this, QStringLiteral("Could not load "), path, result.Error);
    return;
  }
  // Declined or loaded, the page shows the record; nothing is sent until "Update".
  ShowSetup();
}

void TForm1::btSaveSysconfigClick(QObject*) {
  const QString path = SaveDialog1 ? SaveDialog1(kSystemFileType, QString()) : QString();
  if (path.isEmpty()) return;
  SetupFromControls(State.SystemSetup);
  const TFileResult result =
      SaveSystemFile(path, State.SystemSetup, SetupModel(), {State.SYS_MAJ, State.SYS_MIN});
  if (!result.Ok()) ReportFailure(this, QStringLiteral("Could not save "), path, result.Error);
}

void TForm1::Load2Click(QObject*) {
  if (TransferRunning()) return;
  const QString path = OpenDialog1 ? OpenDialog1(kPresetFileType) : QString();
  if (path.isEmpty()) return;
  TPresetSlot loaded{};
  if (const TFileResult result = LoadPresetFile(path, loaded); !result.Ok()) {
    ReportFailure(this, QStringLiteral("Could not load "), path, result.Error);
    return;
  }
  // Its two writes (the preset choice, then the preset) as one command.
  const TTransferScope writing(*Vacomm1, kDeviceWriteTerms);
  FPresetOnAir->PutLoadedPresetOnAir(loaded, FcurrInput);
}

void TForm1::ProcSave1Click(QObject* sender) {
  auto* entry = qobject_cast<QAction*>(sender);
  const std::optional<int> slot = SaveEntrySlot(Save2->actions().indexOf(entry));
  if (!slot) return;
  const QString path =
      SaveDialog1 ? SaveDialog1(kPresetFileType, ProposedPresetFileName(entry->text())) : QString();
  if (path.isEmpty()) return;
  const TFileResult result = SavePresetFile(path, State.Presets[static_cast<size_t>(*slot)]);
  if (!result.Ok()) ReportFailure(this, QStringLiteral("Could not save "), path, result.Error);
}
