// The open and save dialogs of the console's files (RDS data sets, system setups, presets): one
// pair of dialogs whose filter and default extension follow the kind of file asked for.
#include <QFileDialog>

#include "console/window/Unit1.h"

namespace {

// The file dialog for one kind of file; empty when cancelled. The save dialog asks before it
// replaces a file.
QString AskFileName(QWidget* parent, QFileDialog::AcceptMode mode, const TFileKind& type,
                    const QString& proposedName) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(DialogFilter(type));
  dialog.setDefaultSuffix(QLatin1String(type.Extension));
  if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void TForm1::BindFileDialogs() {
  OpenDialog1 = [this](const TFileKind& type) {
    return AskFileName(this, QFileDialog::AcceptOpen, type, QString());
  };
  SaveDialog1 = [this](const TFileKind& type, const QString& proposedName) {
    return AskFileName(this, QFileDialog::AcceptSave, type, proposedName);
  };
}
