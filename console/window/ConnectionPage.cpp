// The "Connection" tab: interface, port or address, Connect; the device information; passcodes.
#include "console/window/ConnectionPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "console/core/device/InitIni.h"
#include "console/window/controls/ControlTag.h"
#include "console/window/controls/Ipv4Edit.h"
#include "device_comm/u_serial_enum.h"
#include "widgets/Named.h"
#include "widgets/RadioGroup.h"

namespace {

// The Connect button's two images: a dark lamp (not connected) and a green one (connected).
QIcon LampIcon(const QColor& colour) {
  // Draws the lamp on a transparent 16×16 pixmap, so only the circle shows. The 13-pixel circle
  // starts 1.5 pixels in, which leaves room for its 1-pixel rim. The gradient's centre at (6, 6)
  // lies up and to the left of the circle's centre, so the lighter tone reads as a highlight that
  // shades out to the plain colour at radius 8.
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour.darker(180), 1));
  QRadialGradient g(QPointF(6, 6), 8);
  g.setColorAt(0, colour.lighter(170));
  g.setColorAt(1, colour);
  p.setBrush(g);
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  return QIcon(pm);
}

// Each passcode editor starts with the default passcode and hides what is typed. The validator
// accepts 0 to 4 digits, so a partly typed code is allowed while "12345" or "12a" is refused. The
// validator is parented to the editor and is deleted with it.
QLineEdit* PassCodeEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(QString::fromLatin1(initini::kDefaultPassCode), parent);
  e->setObjectName(QLatin1String(name));
  e->setEchoMode(QLineEdit::Password);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), e));
  e->setToolTip(QStringLiteral("Password is a 4 digits number"));
  e->setMaximumWidth(90);
  return e;
}

}  // namespace

// Every widget is created with a parent on this page, so the page's Qt object tree owns and
// deletes them all; the public pointers are only views into that tree.
TConnectionPage::TConnectionPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageGeneral"));

  // Left: how to reach the device.
  rbConnIntface =
      new TRadioGroup(QStringLiteral("rbConnIntface"), QStringLiteral("Comm Interface"),
                      {QStringLiteral("Serial"), QStringLiteral("TCP-IP"), QStringLiteral("UDP")}, 3, this);

  auto* port = new QGroupBox(QStringLiteral("Device"), this);
  port->setObjectName(QStringLiteral("gbDevicePort"));
  auto* grid = new QGridLayout(port);
  lbComStatus = NamedLabel(QStringLiteral("Serial port:"), port, "lbComStatus");
  cbSerialPort = new QComboBox(port);
  cbSerialPort->setObjectName(QStringLiteral("cbSerialPort"));
  cbSerialPort->setMaxVisibleItems(16);
  cbSerialPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbSerialPort->setMinimumContentsLength(22);
  edIP = new QLineEdit(port);
  edIP->setObjectName(QStringLiteral("edIP"));
  LimitToIpv4(edIP);
  edIP->setPlaceholderText(QStringLiteral("0.0.0.0"));
  lbPort = NamedLabel(QStringLiteral("Port:"), port, "lbPort");
  seIpPort = new QSpinBox(port);
  seIpPort->setObjectName(QStringLiteral("seIpPort"));
  seIpPort->setRange(0, 65535);
  seIpPort->setValue(initini::kDefaultIpPort);
  seIpPort->setMinimumWidth(90);
  // btConnect must exist before SetConnectImage(0) below, because that call sets the icon and
  // property on this button.
  btConnect = new QPushButton(QStringLiteral("Connect"), port);
  btConnect->setObjectName(QStringLiteral("btConnect"));
  btConnect->setMinimumWidth(110);
  // Tag 0 marks the disconnected state; ShowConnected switches it between 0 and 1 afterwards.
  SetTag(btConnect, 0);
  SetConnectImage(0);
  lbConnectResult = NamedLabel(QString(), port, "lbConnectResult");
  lbConnectResult->setWordWrap(true);
  lbConnectResult->setStyleSheet(QStringLiteral("color: #a00000;"));
  grid->addWidget(lbComStatus, 0, 0);
  grid->addWidget(cbSerialPort, 0, 1);
  // The port combo and the address editor share cell (0, 1). ShowInterface keeps only one of them
  // visible, and lbComStatus in column 0 is relabelled to match.
  grid->addWidget(edIP, 0, 1);
  grid->addWidget(lbPort, 1, 0);
  grid->addWidget(seIpPort, 1, 1, Qt::AlignLeft);
  grid->addWidget(btConnect, 2, 1, Qt::AlignLeft);
  grid->addWidget(lbConnectResult, 3, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // In serial mode, row 1 holds only hidden widgets; this minimum keeps the row at the spin box's
  // height so the Connect button does not move when the interface changes.
  grid->setRowMinimumHeight(1, seIpPort->sizeHint().height());

  gbPassCode = new QGroupBox(QStringLiteral("PassCode"), this);
  gbPassCode->setObjectName(QStringLiteral("gbPassCode"));
  auto* codes = new QGridLayout(gbPassCode);
  edPassCode = PassCodeEdit(gbPassCode, "edPassCode");
  edNewCode = PassCodeEdit(gbPassCode, "edNewCode");
  edConfirmNewCode = PassCodeEdit(gbPassCode, "edConfirmNewCode");
  codes->addWidget(NamedLabel(QStringLiteral("PassCode"), gbPassCode), 0, 0);
  codes->addWidget(edPassCode, 0, 1);
  codes->addWidget(NamedLabel(QStringLiteral("NewCode"), gbPassCode), 1, 0);
  codes->addWidget(edNewCode, 1, 1);
  codes->addWidget(NamedLabel(QStringLiteral("NewCodeConfirm"), gbPassCode), 2, 0);
  codes->addWidget(edConfirmNewCode, 2, 1);
  // The stretch goes to the empty column 2, so the three passcode editors keep their 90-pixel
  // limit instead of widening with the group.
  codes->setColumnStretch(2, 1);

  // The left column keeps its width whichever of port or address is shown: both keep their room
  // when hidden, and the column takes what they need, 300 pixels at least.
  for (QWidget* w : std::initializer_list<QWidget*>{cbSerialPort, edIP}) {
    // With retainSizeWhenHidden, a hidden combo or editor still reserves its space, so switching
    // interfaces never changes the layout's size.
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  auto* leftColumn = new QWidget(this);
  leftColumn->setMinimumWidth(300);
  // A fixed horizontal policy holds the column at its size hint, which is at least 300 pixels; the
  // device information group takes all the extra width.
  leftColumn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* left = new QVBoxLayout(leftColumn);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(rbConnIntface);
  left->addWidget(port);
  left->addWidget(gbPassCode);
  left->addStretch(1);

  // Right: what the device said about itself.
  auto* info = new QGroupBox(QStringLiteral("Device information"), this);
  info->setObjectName(QStringLiteral("gbProcInfo"));
  auto* infoBox = new QVBoxLayout(info);
  lbProcInfo = new QListWidget(info);
  lbProcInfo->setObjectName(QStringLiteral("lbProcInfo"));
  // The TypeWriter style hint lets Qt fall back to some fixed-width font when no family named
  // "Monospace" exists.
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPointSize(9);
  lbProcInfo->setFont(mono);
  // The information list only displays what the device reported; no row can be selected.
  lbProcInfo->setSelectionMode(QAbstractItemView::NoSelection);
  btInfo = new QPushButton(QStringLiteral("Get Info"), info);
  btInfo->setObjectName(QStringLiteral("btInfo"));
  SetTag(btInfo, 256);
  btUpdateSID = new QPushButton(QStringLiteral("Update"), info);
  btUpdateSID->setObjectName(QStringLiteral("btUpdateSID"));
  // Hidden from the start; the button row keeps its place to the left of "Get Info" for when it is
  // shown.
  btUpdateSID->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btUpdateSID);
  buttons->addWidget(btInfo);
  infoBox->addWidget(lbProcInfo, 1);
  infoBox->addLayout(buttons);

  auto* page = new QHBoxLayout(this);
  page->addWidget(leftColumn);
  page->addWidget(info, 1);
}

// The list always holds 255 entries, so "COMn" sits at index n − 1 whatever is present. For each
// entry from EnumComPorts, the text before its first colon is matched against the plain names
// (MatchFixedString is case-insensitive), and the matching item takes the whole entry as its text.
// For example, "COM3:xyz" replaces item 2. Entries whose prefix names no listed port are skipped.
// When EnumComPorts returns nothing, the plain names stay.
void TConnectionPage::FillPortList(const QString& settingsFolder) {
  cbSerialPort->clear();
  for (int n = 1; n <= 255; ++n) cbSerialPort->addItem(QStringLiteral("COM") + QString::number(n));
  const auto present = EnumComPorts(QStringLiteral(":"), settingsFolder);
  if (!present) return;
  for (const QString& entry : *present) {
    const int i = cbSerialPort->findText(entry.section(QLatin1Char(':'), 0, 0), Qt::MatchFixedString);
    if (i >= 0) cbSerialPort->setItemText(i, entry);
  }
}

// The label is relabelled rather than hidden, because it captions whichever of the combo or the
// address editor shares row 0. The port label and spin box appear only for the network interfaces.
void TConnectionPage::ShowInterface(bool serial) {
  cbSerialPort->setVisible(serial);
  lbPort->setVisible(!serial);
  edIP->setVisible(!serial);
  seIpPort->setVisible(!serial);
  lbComStatus->setText(serial ? QStringLiteral("Serial port:") : QStringLiteral("Ip:"));
}

// The two icons are built once, on the first call, after the application exists; an index of 0 or
// 1 picks one. The "ImageIndex" property records which one the button shows, so other code can
// read the state from the button.
void TConnectionPage::SetConnectImage(int index) {
  static const QIcon icons[] = {LampIcon(QColor(0x80, 0x30, 0x30)), LampIcon(QColor(0x20, 0xC0, 0x20))};
  btConnect->setIcon(icons[index]);
  btConnect->setProperty("ImageIndex", index);
}

// The lamp and the Tag follow only `connected`; the text also follows `connectWaits`. With
// connected false and connectWaits true, the result is a dark lamp, Tag 0, and "Disconnect".
void TConnectionPage::ShowConnected(bool connected, bool connectWaits) {
  SetConnectImage(connected ? 1 : 0);
  SetTag(btConnect, connected ? 1 : 0);
  btConnect->setText(connected || connectWaits ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
}

// Reaches the information group's vertical layout through lbProcInfo's parent, which relies on the
// constructor having placed the list directly in that layout.
void TConnectionPage::TakeStationId(QLabel* label, QLineEdit* editor) {
  auto* info = static_cast<QVBoxLayout*>(lbProcInfo->parentWidget()->layout());
  // The row is created on the first call only, inserted just below the list and above the buttons,
  // and starts with a stretch.
  if (!stationIdRow_) {
    stationIdRow_ = new QHBoxLayout;
    stationIdRow_->setObjectName(QStringLiteral("StationIdRow"));
    info->insertLayout(info->indexOf(lbProcInfo) + 1, stationIdRow_);
    stationIdRow_->addStretch(1);
  }
  // Labels go in before the stretch and editors after it, so editors sit at the right edge. If
  // called again, later labels land left of earlier ones and later editors right of earlier ones.
  stationIdRow_->insertWidget(0, label);
  stationIdRow_->addWidget(editor);
}
