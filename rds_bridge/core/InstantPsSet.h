#pragma once
// The instant PS messages without their window: a set of up to 24 short PS texts with display
// times, kept in instPSN.ini, and the sending of a set one message after the other from the
// main timer's 100 ms tick, once or repeated at an interval (auto send).
//
// instPSN.ini:
//   [instant_psn]  instPSN_String<i> = text of row i+1, spaces as 0xFF (default 8 spaces)
//                  instPSN_Duration<i> = seconds (default 2)            i = 0..23
//   [General]      AutoPsSend = 0|1 (default 0), AutoPsSInterval = seconds (default 60)
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>

inline const QString kInstantPsFile = QStringLiteral("instPSN.ini");

class TInstantPs {
 public:
  static constexpr int kRows = 24;
  static constexpr int kTicksPerSecond = 10;
  static constexpr int kMaxDurationByte = 255;

  // The grid's cells: the message (column 1) and its duration text (column 2) of rows 1..24.
  struct Row {
    QString text = QString(8, QLatin1Char(' '));
    QString duration = QStringLiteral("2");
  };

  // The PS job of the dynamic-PS engine (text, duration byte, flags): true when its data went out.
  std::function<bool(const QByteArray& text, quint8 duration, quint8 flags)> SendDynPS;
  // The end of a set: PS stop frame and dynamic-PS reset.
  std::function<void()> StopHandlePs;
  // True while another sender holds the encoder: the message due waits for a later tick instead
  // of counting as not sent (which would end the set).
  std::function<bool()> EncoderBusy;

  // Reads the file (missing keys give their defaults); with auto send on, the first set starts
  // one second after the main timer does.
  void Load(const QString& path);
  // Writes the file, whole or not at all: empty, or why it could not be written. A duration cell
  // that holds no whole number is set to "0" and saved as 0.
  QString SaveConfig(const QString& path);

  // Collects the rows into the set and starts sending; ignored while a set is being sent.
  // Rows with an empty text or a duration below 1 are skipped; a duration that is not a whole
  // number ends the collection at its row.
  void btSendcurrentSetClick();
  // One main-timer tick; true while a set is being sent.
  bool HandleInstPs();
  void StopInstPs();
  // "Use autosend" switched; switching it on starts a set at once.
  void cbAutoSendEnableClick(bool checked);
  // "Auto send interval (mins)" changed.
  void seAutoSendIntervalChange(double minutes);

  bool FsendingInstPs() const { return sending_; }
  bool AutoPsSend() const { return autoPsSend_; }
  int AutoPsSInterval() const { return autoPsSInterval_; }

  std::array<Row, kRows> rows;

 private:
  struct Message {
    QByteArray text;
    int row;  // index into InstDurations
  };

  QList<Message> InstMessages;
  std::array<int, kRows + 1> InstDurations{};
  int FCurrstrCtr = 0;
  int InstAutoCountdown = 0;
  int InstTickCountdown = 0;
  bool sending_ = false;
  bool autoPsSend_ = false;
  int autoPsSInterval_ = 60;
};
