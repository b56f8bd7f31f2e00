#include "rds_bridge/core/InstantPsSet.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/IniFile.h"
#include "platform/Win1252.h"

namespace {
const QString kSection = QStringLiteral("instant_psn");
const QString kGeneral = QStringLiteral("General");
QString StringKey(int i) {
  return QStringLiteral("instPSN_String%1").arg(i);
}
QString DurationKey(int i) {
  return QStringLiteral("instPSN_Duration%1").arg(i);
}
// Seconds as main-timer ticks; values typed into the file must not overflow.
int Ticks(int seconds) {
  return static_cast<int>(std::min<qint64>(qint64{seconds} * TInstantPs::kTicksPerSecond, INT_MAX));
}
}  // namespace

void TInstantPs::Load(const QString& path) {
  const IniFile ini(path);
  for (int i = 0; i < kRows; ++i) {
    QByteArray text = ini.ReadBytes(kSection, StringKey(i), QByteArray(8, ' '));
    rows[i].text = win1252::Decode(text.replace('\xFF', ' '));
    rows[i].duration = QString::number(ini.ReadInteger(kSection, DurationKey(i), 2));
  }
  autoPsSend_ = ini.ReadBool(kGeneral, QStringLiteral("AutoPsSend"), false);
  autoPsSInterval_ = ini.ReadInteger(kGeneral, QStringLiteral("AutoPsSInterval"), 60);
  if (autoPsSend_) InstTickCountdown = kTicksPerSecond;
}

QString TInstantPs::SaveConfig(const QString& path) {
  IniFile ini(path);
  ini.WriteBool(kGeneral, QStringLiteral("AutoPsSend"), autoPsSend_);
  ini.WriteInteger(kGeneral, QStringLiteral("AutoPsSInterval"), autoPsSInterval_);
  for (int i = 0; i < kRows; ++i) {
    ini.WriteBytes(kSection, StringKey(i), win1252::Encode(rows[i].text).replace(' ', '\xFF'));
    const auto duration = IniFile::ParseInteger(rows[i].duration);
    if (!duration) rows[i].duration = QStringLiteral("0");
    ini.WriteInteger(kSection, DurationKey(i), duration.value_or(0));
  }
  return ini.UpdateFile() ? QString() : ini.ErrorString();
}

void TInstantPs::btSendcurrentSetClick() {
  if (sending_) return;
  InstMessages.clear();
  for (int r = 1; r <= kRows; ++r) {
    const Row& row = rows[r - 1];
    const auto duration = IniFile::ParseInteger(row.duration);
    if (!duration) break;
    // Whole seconds from 1 up: a row of 0 or less is not sent (a negative time would go out as
    // a wrapped duration byte and be replaced on the very next tick).
    if (row.text.isEmpty() || *duration < 1) continue;
    InstDurations[r] = *duration;
    InstMessages.append({win1252::Encode(row.text), r});
  }
  if (!InstMessages.isEmpty()) {
    FCurrstrCtr = 0;
    sending_ = true;
  }
}

bool TInstantPs::HandleInstPs() {
  if (!sending_ && InstTickCountdown > 0) {
    --InstTickCountdown;
    if (InstTickCountdown == 0 && autoPsSend_) btSendcurrentSetClick();
  }
  if (sending_ && !InstMessages.isEmpty()) {
    if (InstAutoCountdown > 0) {
      --InstAutoCountdown;
    } else if (FCurrstrCtr < InstMessages.size()) {
      if (EncoderBusy && EncoderBusy()) return sending_;
      const Message& m = InstMessages[FCurrstrCtr];
      const int seconds = InstDurations[m.row];
      bool sent = false;
      try {
        // Twice the seconds, in 64 bits: a duration typed into the file may be as large as an int.
        const auto byte = static_cast<quint8>(std::min<qint64>(2 * qint64{seconds}, kMaxDurationByte));
        sent = SendDynPS && SendDynPS(m.text, byte, 0);
      } catch (...) {
      }
      if (sent)
        InstAutoCountdown = Ticks(seconds);
      else if (!autoPsSend_)
        StopInstPs();
      ++FCurrstrCtr;
    } else if (autoPsSend_) {
      InstTickCountdown = Ticks(autoPsSInterval_);
      if (InstTickCountdown == 0) {
        // No interval: the set goes round again without a stop in between.
        sending_ = false;
        btSendcurrentSetClick();
      } else {
        StopInstPs();
      }
    } else {
      StopInstPs();
    }
  }
  return sending_;
}

void TInstantPs::StopInstPs() {
  if (StopHandlePs) StopHandlePs();
  sending_ = false;
  FCurrstrCtr = 0;
}

void TInstantPs::cbAutoSendEnableClick(bool checked) {
  autoPsSend_ = checked;
  if (checked) btSendcurrentSetClick();
}

void TInstantPs::seAutoSendIntervalChange(double minutes) {
  autoPsSInterval_ = static_cast<int>(std::nearbyint(minutes * 60));  // halves to even
}
