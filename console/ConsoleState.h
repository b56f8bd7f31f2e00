#pragma once
// What the console knows of its device and of the transfer in progress: the device records that
// the answer decoder fills, and the state shared by the decoder, the read sequencer, the passcode
// log-in and change, and the meters. The main window is one, for its whole life.
#include <QByteArray>

#include <array>

#include "console/AfLists.h"
#include "console/DeviceInfo.h"
#include "console/DeviceRecords.h"

struct TConsoleState {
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

  // Model predicates.
  bool IsChangeOver() const { return model::IsChangeOver(ThisProdName); }
  bool IsDelay() const { return model::IsDelay(ThisProdName); }
  bool IsCoderOnly() const { return model::IsCoderOnly(DeviceInfo); }
  bool IsMpxChangeover() const { return model::IsMpxChangeover(DeviceInfo, ThisProdName); }
  bool HasPresets() const { return model::HasPresets(DeviceInfo, ThisProdName); }
  bool HasRdsCoder() const { return model::HasRdsCoder(DeviceInfo); }
};
