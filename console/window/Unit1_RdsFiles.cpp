// ".rds" files from the RDS menu: "Save Configuration" writes the RDS data set after the AF
// validation, "Load Configuration" empties the editor and fills it from a file. The file rules
// are RdsFile's; here the dialogs, the questions and the messages.
#include <QAction>

#include "console/core/rds/RdsFile.h"
#include "console/window/MessageDlg.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/Unit1.h"

void TForm1::BindRdsFileCommands() {
  for (QAction* save : {btRDSSave, Save1})
    connect(save, &QAction::triggered, this, [this, save] { Save1Click(save); });
  for (QAction* load : {btRdsLoad, Load1})
    connect(load, &QAction::triggered, this, [this, load] { Load1Click(load); });
}

void TForm1::Save1Click(QObject*) {
  const QString path = SaveDialog1 ? SaveDialog1(kRdsFileType, QString()) : QString();
  if (!path.isEmpty()) SaveSettings(path);
}

void TForm1::Load1Click(QObject*) {
  const QString path = OpenDialog1 ? OpenDialog1(kRdsFileType) : QString();
  if (!path.isEmpty()) LoadSettings(path);
}

bool TForm1::SaveSettings(const QString& path) {
  if (!Validate(true)) return false;
  TRdsDataSet data;
  QString error;
  if (pageRDSGen->GatherDataSet(data, error))
    error = SaveRdsFile(path, data, {State.FileVersionMaj, State.FileVersionMin});
  if (error.isEmpty()) return true;
  MessageDlg(this, QStringLiteral("Could not save ") + path + QStringLiteral("\r\n") + error,
             TMsgDlgType::mtError, mbOK);
  return false;
}

bool TForm1::LoadSettings(const QString& path) {
  const TRdsFileLoad load = LoadRdsFile(path, State.LowestAfFreq, State.FileVersionMin);
  if (!load.Ok) {
    MessageDlg(this, QStringLiteral("Could not load ") + path + QStringLiteral("\r\n") + load.Error,
               TMsgDlgType::mtError, mbOK);
    return false;
  }
  pageRDSGen->RdsCleanup();
  if (load.Version.Maj < State.FileVersionMaj &&
      MessageDlg(this, QLatin1String(kRdsFileVersionQuestion), TMsgDlgType::mtWarning, mbYes | mbNo) == mrNo)
    return false;
  pageRDSGen->ShowDataSet(load.Data, load.MuteOffered);
  return true;
}
