// The "Processor Presets" tab: the preset list under the on-air line and the preset's name.
#include "console/PresetsPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

TPresetsPage::TPresetsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pgProcPresets"));
  lvPresetName = new QListWidget(this);
  lvPresetName->setObjectName(QStringLiteral("lvPresetName"));
  lbOnair = new QLabel(this);
  lbOnair->setObjectName(QStringLiteral("lbOnair"));
  edProcName = new QLineEdit(this);
  edProcName->setObjectName(QStringLiteral("edProcName"));
  auto* presets = new QGridLayout(this);
  presets->addWidget(lbOnair, 0, 0);
  presets->addWidget(edProcName, 0, 1);
  presets->addWidget(lvPresetName, 1, 0, 1, 2);
  presets->setColumnStretch(1, 1);
}
