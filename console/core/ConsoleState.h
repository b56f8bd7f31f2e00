#pragma once
// What the console knows of its device and of the transfer in progress: the device records that
// the answer decoder fills, the item reader, block writer and firmware loader, and the state shared by the
// decoder, the read sequences, the passcode log-in and change, the pages and the meters. The main
// window holds the one instance for its whole life and hands it to the others by reference.
#include <QByteArray>

#include <array>
#include <memory>

#include "console/core/DeviceRecords.h"
#include "console/core/device/DeviceInfo.h"
#include "console/core/meters/MeterPolling.h"
#include "console/core/rds/AfLists.h"
#include "device_comm/blk_comm.h"
#include "device_comm/u_comm.h"
#include "firmware_loader/uploader.h"

struct TConsoleState {
  // The item reader, the block writer and the firmware loader; the main window creates them at
  // start-up on its one connection.
  std::unique_ptr<TGetter> Getter;
  std::unique_ptr<TCommunicator> Communicator;
  std::unique_ptr<ClUploader> Uploader;

  // Device records.
  TDeviceInfo DeviceInfo;
  // Product name of the last information record with the magic word; nothing else clears it.
  QByteArray ThisProdName;
  // The AF lists as the operator edits them, and the compact copy a full write sends.
  TAfLists AfLists;
  TAfLists AfListsCompact;
  TPresets Presets{};
  TSetupRecord SystemSetup{};
  TMeterRecord Meters{};
  TBackupStatus BackupStatus{};
  TMpxLevels MpxLevels{};
  TReceivedPi ReceivedPi{};

  // Answers still expected by the current read; every accepted data answer counts down.
  qint32 ItemsToRead = 0;
  // The two result bytes of the last passcode answer; the first is 0 when it was accepted.
  quint8 PassCodeResult[2]{};
  bool PassCodeAnswered = false;
  // The passcode the device last accepted, -1 when none (no keep-alive then).
  qint32 AcceptedPassCode = -1;
  // Grant the next abort without asking.
  bool AbortSilently = false;
  // The last read or write failed.
  bool TransferError = false;
  // Flag of the connect wait, set once the connection is open.
  bool PortOpened = false;
  // The polling timer's countdowns (meters, changeover polls, keep-alive) and the keep-alive
  // answer it awaits.
  TMeterPoller Polling;

  // Lowest frequency accepted as an AF: 87.5 MHz with the init.ini option Allow_875_AF, else 87.6.
  double LowestAfFreq = 87.6;
  // Version of the RDS files written.
  int FileVersionMaj = 0;
  int FileVersionMin = 0;
  // The program's own major and minor version.
  int SYS_MAJ = 0;
  int SYS_MIN = 0;

  // Model predicates.
  bool IsChangeOver() const { return model::IsChangeOver(ThisProdName); }
  bool IsDelay() const { return model::IsDelay(ThisProdName); }
  bool IsCoderOnly() const { return model::IsCoderOnly(DeviceInfo); }
  bool IsMpxChangeover() const { return model::IsMpxChangeover(DeviceInfo, ThisProdName); }
  bool HasPresets() const { return model::HasPresets(DeviceInfo, ThisProdName); }
  bool HasRdsCoder() const { return model::HasRdsCoder(DeviceInfo); }
};
