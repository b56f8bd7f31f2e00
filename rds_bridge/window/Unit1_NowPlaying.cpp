// The now-playing pass on the main window: the watch's 100 ms look at the file, the pass in its
// order (copy, reader with retries, word filter, command rules, commands, transliteration,
// RadioText when the item changed), the File menu and "Send title now".
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QThread>

#include <utility>

#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/FeedReaders.h"
#include "rds_bridge/core/NowPlayingRules.h"
#include "rds_bridge/core/Transliterate.h"
#include "rds_bridge/core/WordFilter.h"
#include "rds_bridge/window/Unit1.h"
#include "rds_bridge/window/controls/PathLabel.h"
#include "rds_bridge/window/u_instmessage.h"

void TForm1::fchangetimerTimer() {
  // A pass waiting inside a sender is not interrupted: the change is seen on a later tick.
  if (inPass_) return;
  if (rtRetry_ && !Native->Busy()) {
    // The item goes out as a pass sends it: a pass asked for meanwhile follows, as after a pass.
    {
      QScopedValueRollback<bool> inPass(inPass_, true);
      DeliverRadioText(rtRetryArtist_, rtRetryTitle_);
    }
    if (std::exchange(passAgain_, false)) {
      OnFChanged(this, Settings.FileName);
      return;
    }
  }
  const FileStamp stamp = StampOf(Settings.FilePath + Settings.FileName);
  if (stamp == LastFileAge) return;
  LastFileAge = stamp;
  OnFChanged(this, Settings.FileName);
}

bool TForm1::PassGateOpen() const {
  return SchedulerGate || Settings.Velmorastendiqua;
}

void TForm1::OnFChanged(QObject* sender, const QString& fileName) {
  if (!PassGateOpen()) return;
  if (sender && fileName != Settings.FileName) return;
  if (inPass_) {
    passAgain_ = true;
    return;
  }
  QScopedValueRollback<bool> inPass(inPass_, true);
  do {
    passAgain_ = false;
    RunPass(sender);
    // The schedule may have closed the gate while the pass waited for the encoder.
  } while (passAgain_ && !closing_ && PassGateOpen());
  passAgain_ = false;
}

void TForm1::RunPass(QObject* sender) {
  QString commands;
  bool skip = false;
  if (!sender) {
    if (!AdvOfficePager1->isTabVisible(AdvOfficePager1->indexOf(pgDebug))) return;
    FeedArtist = Edit1->text();
    FeedTitle = Edit2->text();
  } else if (!ReadNowPlaying(commands, skip)) {
    return;
  }
  // This pass decides about RadioText now; an item still waiting for the encoder is dropped.
  rtRetry_ = false;

  bool hold = false;
  if (!RunCommands(commands, hold)) return;
  if (!Settings.EnableRT || skip) return;

  FeedArtist = Transliterate(FeedArtist);
  FeedTitle = Transliterate(FeedTitle);
  RtActive = true;
  JobCountdown = static_cast<quint32>(Settings.MaxJobTime);
  if (FeedArtist != LastArtist || FeedTitle != LastTitle) {
    if (hold) {
      // A held item is remembered all the same, so a later pass with it does not send it.
      LastArtist = FeedArtist;
      LastTitle = FeedTitle;
    } else {
      DeliverRadioText(FeedArtist, FeedTitle);
    }
  }
  edArtist->setText(FeedArtist);
  edTitle->setText(FeedTitle);
  edCommand->setText(commands);
}

bool TForm1::ReadNowPlaying(QString& commands, bool& skip) {
  const QString path = Settings.FilePath + Settings.FileName;
  // The copy is written whole under a temporary name and renamed, so its readers never see it
  // half written; a copy that fails leaves the earlier one, is no reason to skip the pass and,
  // as ever, is not said.
  if (Settings.CopyRdsFile) CopyNowPlayingFile(path, Settings.FilePath + "Cpy_" + Settings.FileName);
  FeedTitle.clear();
  FeedArtist.clear();
  commands.clear();
  FileRetries = 10;
  for (;;) {
    skip = false;
    FeedParsed = false;
    if (!NowPlayingFileExists(path)) return false;
    QByteArray bytes;
    FeedError error;
    FeedResult feed;
    if (ReadNowPlayingFile(path, bytes, error)) {
      feed = ReadFeed(bytes, Settings.FileType, RawOptionsOf(Settings));
      if (feed.Error) error = *feed.Error;
    }
    if (!error.className.isEmpty()) {
      if (FileRetries > 0) {
        --FileRetries;
        // The automation may hold the file while it writes it: a plain pause, then again.
        QThread::msleep(FileRetryPauseMs);
        continue;
      }
      ResetAfterFailure(error.className, error.message);
      return false;
    }
    FeedTitle = feed.FeedTitle;
    FeedArtist = feed.FeedArtist;
    FeedParsed = feed.FeedParsed;
    if (feed.Commands) commands = *feed.Commands;
    if (!FeedParsed) return false;

    QString filteredTitle, filteredArtist;
    QStringList notReplaced;
    const bool filtered = FilterTitleAndArtist(list_wordfilter, Settings.UseFilter, FeedTitle, FeedArtist,
                                               &filteredTitle, &filteredArtist, &notReplaced);
    for (const QString& word : notReplaced)
      AddLogLine(LogTimestamp() + " Not replaced: " + word + " (the text would pass " +
                 QString::number(kMaxReplacedText) + " characters)");
    if (filtered) AddLogLine(LogTimestamp() + " Filtered " + filteredArtist + " " + filteredTitle);

    TPassItem item{FeedTitle, FeedArtist, commands, false};
    ApplyPassRules(item, Settings, TaOn);
    FeedTitle = item.FeedTitle;
    FeedArtist = item.FeedArtist;
    commands = item.Commands;
    skip = item.Skip;
    FileRetries = 0;
    return true;
  }
}

bool TForm1::RunCommands(const QString& commands, bool& hold) {
  hold = false;
  if (!commands.isEmpty()) AddLogLine(LogTimestamp() + " CMDS:" + commands);
  if (commands == LastCommands) return true;
  CommandList = SplitCommands(commands);
  LastCommands = commands;
  for (const QString& command : CommandList) {
    switch (ParseCommand(command)) {
      case TFeedCommand::TaOn:
        if (!Settings.EnableTA) break;
        AddLogLine(LogTimestamp() + " TA ON");
        SendTa(true);
        break;
      case TFeedCommand::TaOff:
        if (!Settings.EnableTA) break;
        AddLogLine(LogTimestamp() + " TA OFF");
        SendTa(false);
        break;
      case TFeedCommand::RtPlusStop:
        StopHandleRTplus();
        if (Settings.SendRtToPSN) StopHandlePs();
        hold = true;
        break;
      case TFeedCommand::RtPlusPause:
        hold = true;
        if (Settings.SendRtToPSN && !InstantPsSending()) StopHandlePs();
        break;
      case TFeedCommand::None:
        break;
    }
    // TA waits between its frames: the schedule may have turned off meanwhile and stopped it all.
    if (!PassGateOpen()) return false;
  }
  return true;
}

void TForm1::DeliverRadioText(const QString& artist, const QString& title) {
  rtRetry_ = false;
  const QString sentArtist = LastArtist;
  const QString sentTitle = LastTitle;
  LastArtist = artist;
  LastTitle = title;
  switch (SendRadioText()) {
    case rtSent:
      // A stop inside the job (the schedule turning off) follows its data on the wire; nothing of
      // this item goes after that stop.
      if (!RtActive) break;
      if (Settings.SendRtToPSN && !InstantPsSending()) StartHandlePs();
      AddLogLine(LogTimestamp() + " RT+:" + artist + " " + title);
      break;
    case rtNotSent:
      break;
    case rtEncoderBusy:
      rtRetry_ = true;
      rtRetryArtist_ = artist;
      rtRetryTitle_ = title;
      [[fallthrough]];
    case rtFailed:
      // Not on air: the pair is not remembered, so the next pass with it sends it again.
      LastArtist = sentArtist;
      LastTitle = sentTitle;
      break;
  }
}

bool TForm1::InstantPsSending() const {
  return frm_instamessage && frm_instamessage->FsendingInstPs();
}

void TForm1::Sendtitlenow1Click() {
  LastArtist.clear();
  LastTitle.clear();
  LastCommands.clear();
  OnFChanged(this, Settings.FileName);
}

void TForm1::SetXML1Click(QAction* item) {
  const int layout = item->property("Tag").toInt();
  const QString filter = layout == ftRawText ? QStringLiteral("Text Files (*.txt);;All Files (*)")
                                             : QStringLiteral("Xml Files (*.xml);;All Files (*)");
  const QString chosen = OpenDialog1 ? OpenDialog1(filter) : QString();
  if (chosen.isEmpty()) return;
  Settings.FileType = layout;
  // In customer mode with the schedule off the alternative file stays watched.
  if (!(Settings.Velmorastendiqua && !Scheduler->CurrentStatus()))
    SplitFolderAndName(chosen, Settings.FilePath, Settings.FileName);
  Settings.MainFile = chosen;
  lbFileName->SetFullText("FileName: " + Settings.FilePath + Settings.FileName);
  WriteConfig();
  UpdateCaption();
  OnFChanged(this, Settings.FileName);
}
