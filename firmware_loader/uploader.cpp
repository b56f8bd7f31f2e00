// ClUploader: loading images, the update and verify runs, report lines and progress.
#include "firmware_loader/uploader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTime>

#include "device_comm/IPSerComm.h"
#include "device_comm/T_Utils.h"
#include "firmware_loader/u_streamIO.h"
#include "platform/TickSource.h"

namespace {

// Every byte of the image lies below the byte address `limit`.
bool LiesBelow(const TSegmentList& image, quint64 limit) {
  // A segment whose End() equals `limit` still passes; an empty image gives true.
  for (int i = 0; i < image.Count(); ++i)
    if (image[i].End() > limit) return false;
  return true;
}

}  // namespace

ClUploader::ClUploader(QObject* parent)
    : QObject(parent), apacker(std::make_unique<TPacker>()), secondMark_(ticks::GetTickCount()) {
  // The packer's warnings go out through OnWarning as it is set when each warning comes, so the
  // window may set it after construction.
  apacker->OnWarning = [this](const QString& text) {
    if (OnWarning) OnWarning(text);
  };
}

ClUploader::~ClUploader() = default;

void ClUploader::Report(const QString& text) {
  if (ReportLines)
    ReportLines(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(": ") + text);
}

void ClUploader::Progress(int value) {
  // Out-of-range values are clamped, e.g. 130 shows as 100 and -5 as 0.
  if (OnProgress) OnProgress(nullptr, qBound(0, value, 100));
}

// ---- loading ----------------------------------------------------------------------------------

std::optional<THexReadResult> ClUploader::ReadHexFile(const QString& fileName, QIODevice* stream,
                                                      TSegmentList& into) {
  QFile file(fileName);
  // A given stream wins and the QFile stays unused. A stream that is already open is read as it
  // is; otherwise it is opened read-only, as the QBuffer from PrepareJobs is.
  QIODevice* input = stream ? stream : &file;
  if (!input->isOpen() && !input->open(QIODevice::ReadOnly)) {
    // For a stream the name is empty, so the text begins with ": ".
    if (OnFileError) OnFileError(QStringLiteral("%1: %2").arg(fileName, input->errorString()));
    return std::nullopt;
  }
  TStreamTextReader reader(*input);
  const THexReadResult r = ReadIntelHex(reader, into);
  // FLastAddress keeps the previous image's value unless this read is complete.
  if (r.Code == hrComplete) {
    FLastAddress = r.LastAddress;
    Report(QStringLiteral("%1 bytes loaded in %2 segments").arg(r.Bytes).arg(into.Count()));
  }
  return r;
}

bool ClUploader::LoadFile(const QString& fileName) {
  const std::optional<THexReadResult> r = ReadHexFile(fileName, nullptr, SegmentList);
  // On an open failure SegmentList and FileLoaded are untouched, so the result tells whether the
  // earlier image or container is still loaded.
  if (!r) return IsLoaded();
  if (r->Code == hrComplete) {
    Report(QStringLiteral("File ") + QFileInfo(fileName).fileName() + QStringLiteral(" loaded"));
    FileLoaded = tyFileLoaded::tySingle;
  } else {
    // An incomplete image is never programmed: it would erase the chip and write part of it.
    FileLoaded = tyFileLoaded::tyNone;
    Report(QStringLiteral("Cannot load file"));
    Report(HexFailureText(*r));
  }
  return IsLoaded();
}

bool ClUploader::LoadFromStream(QIODevice& stream) {
  const std::optional<THexReadResult> r = ReadHexFile({}, &stream, SegmentList);
  // Unlike LoadFile, a failed read here gives no report lines; an open failure still reaches
  // OnFileError.
  FileLoaded = r && r->Code == hrComplete ? tyFileLoaded::tySingle : tyFileLoaded::tyNone;
  return IsLoaded();
}

void ClUploader::LoadJob(const QString& fileName) {
  // SegmentList is left as it is; in container mode DoPgm overwrites it with each item's image.
  apacker->LoadJob(fileName);
  const auto& jobs = apacker->JobList();
  if (jobs.empty()) {
    FileLoaded = tyFileLoaded::tyNone;
    Report(QStringLiteral("No file loaded"));
    return;
  }
  for (const auto& item : jobs) {
    const TFileHeader& h = item->Header;
    Report(QStringLiteral("Target: %1 Fw: %2 DataStruct: %3  %4 bytes loaded")
               .arg(TPacker::StringOfTarget(h.FileTarget), FieldText(h.FirmwareRevision),
                    FieldText(h.PersistentRevision), QString::number(h.FileLength)));
  }
  FileLoaded = tyFileLoaded::tyJob;
}

bool ClUploader::PrepareJobs(std::vector<TSegmentList>& images) {
  bool ok = true;
  const auto& jobs = apacker->JobList();
  // The loop goes on after a bad item, so the report names every item that cannot be programmed.
  for (size_t i = 0; i < jobs.size(); ++i) {
    const TFileHeader& h = jobs[i]->Header;
    QString problem;
    if (h.Flags & packflags::kCompressed) {
      problem = QStringLiteral("compressed data cannot be programmed");
    } else if (h.FileType != tyHEX) {
      problem = QStringLiteral("only Intel HEX images can be programmed");
    } else if (h.FileTarget != tgCPU && h.FileTarget != tgSubsys) {
      problem = QStringLiteral("this target cannot be programmed");
    } else {
      QBuffer buffer;
      // The item's bytes are read through an unopened QBuffer, which ReadHexFile opens read-only.
      buffer.setData(jobs[i]->Stream);
      TSegmentList image;
      const std::optional<THexReadResult> r = ReadHexFile({}, &buffer, image);
      // No result means the buffer could not be opened, so its error string is the reason.
      if (!r || r->Code != hrComplete)
        problem = r ? HexFailureText(*r) : buffer.errorString();
      else if (!LiesBelow(image, kAddressableBytes))
        problem = QStringLiteral("the image lies beyond the 24-bit address range");
      else
        images.push_back(std::move(image));
    }
    if (!problem.isEmpty()) {
      Report(QStringLiteral("Item %1 (%2): ").arg(i + 1).arg(TPacker::StringOfTarget(h.FileTarget)) +
             problem);
      ok = false;
    }
  }
  // Even when every item that was read is fine, the update is refused if the container holds more
  // items than were read.
  if (!apacker->AllItemsRead()) {
    Report(QStringLiteral("The container holds %1 items, %2 of them read")
               .arg(apacker->JobsInfo().FilesCount)
               .arg(jobs.size()));
    ok = false;
  }
  if (!ok) Report(QStringLiteral("Update not started"));
  return ok;
}

// ---- update and verify ------------------------------------------------------------------------

bool ClUploader::DoPgm() {
  if (FileLoaded == tyFileLoaded::tyNone) {
    Report(QStringLiteral("File not loaded"));
    return false;
  }
  // Busy: a second update or verify is refused without a report line.
  if (FPgmStatus != TPgmStatus::IDLING || conversing_) return false;
  // ReportNoAnswer also sets the status back to IDLING and clears RqAbort.
  if (!MyComm) return ReportNoAnswer();
  if (FileLoaded == tyFileLoaded::tySingle) {
    // Refused before the device is touched: after the erase it could only be written in part.
    if (!LiesBelow(SegmentList, kAddressableBytes)) {
      Report(QStringLiteral("Loaded file lies beyond the 24-bit address range"));
      Report(QStringLiteral("Update not started"));
      return false;
    }
    // conversing_ is restored on every return. The update scope is not bound, so ProgramPass may
    // reopen an IP connection under it.
    const QScopedValueRollback conversing(conversing_, true);
    const TTransferScope update(*MyComm, kUpdate);
    // A single image always goes to the main microcontroller.
    FResetString = kMainReset;
    return ProgramPass();
  }
  // Every item is read and checked before the first reset, so that the update stops before the
  // device is touched when one of them cannot be programmed.
  std::vector<TSegmentList> images;
  if (!PrepareJobs(images)) return false;
  const QScopedValueRollback conversing(conversing_, true);
  const TTransferScope update(*MyComm, kUpdate);
  const auto& jobs = apacker->JobList();
  for (size_t i = 0; i < jobs.size(); ++i) {
    // After the loop SegmentList holds the last item's image.
    SegmentList = std::move(images[i]);
    // Only tgCPU and tgSubsys pass PrepareJobs, so each item gets its own microcontroller's reset.
    FResetString = jobs[i]->Header.FileTarget == tgSubsys ? kSubsysReset : kMainReset;
    if (!ProgramPass()) {
      Report(QStringLiteral("Errors in programming, update procedure ended"));
      return false;
    }
    // There is no pause after the last item.
    if (i + 1 < jobs.size()) {
      Report(QStringLiteral("Waiting 5 secs for next job"));
      const bool never = false;
      WaitWithMessages(5000, never);
    }
  }
  return true;
}

bool ClUploader::ReportNoAnswer() {
  Report(QStringLiteral("No answer from target"));
  FPgmStatus = TPgmStatus::IDLING;
  RqAbort = false;
  return false;
}

bool ClUploader::ProgramPass() {
  // Over IP a dropped connection is reopened and IP_conn is polled for up to 5 s; a serial
  // connection skips this.
  if (MyComm->CommOnIp() && !MyComm->Connected()) {
    MyComm->Connect();
    IP_conn = false;
    WaitWithCallback(5000, IP_conn, [this] { PollIpConnected(); });
    if (!IP_conn) return ReportNoAnswer();
  }
  // The pass runs on the connection open now and ends with it.
  const TTransferScope pass(*MyComm);
  RqAbort = false;
  FPgmStatus = TPgmStatus::PROGRAMMING;
  Report(QStringLiteral("Enter programming mode"));
  Purge();
  bool entered = false;
  QString version;
  // EnterProg alternates between a wake-and-reset call that returns false and a call that checks
  // for the prompt, so six attempts give at most three checks.
  for (int attempt = 0; attempt < 6 && !RqAbort && !MyComm->TransferConnectionLost(); ++attempt) {
    if (EnterProg()) {
      entered = true;
      version = GetVersion();
      break;
    }
  }
  // An entry whose version read returns nothing counts as no answer.
  if (!entered || version.isEmpty() || RqAbort) return ReportNoAnswer();

  Report(QStringLiteral("Loader Version ") + version);
  quint64 size = 0;
  if (GetMaxSize(size)) {
    // A size of 0 means blind programming: neither the check below nor BlockTransfer's compares
    // segments with the flash size.
    FMaxSize = size;
  } else {
    Report(QStringLiteral("Cannot detemine max size"));
    Report(QStringLiteral(" will use blind programming"));
    FMaxSize = 0;
  }
  // Nothing is erased while any part of the image lies beyond the flash.
  if (FMaxSize != 0 && !LiesBelow(SegmentList, FMaxSize)) {
    Report(QStringLiteral("Loaded file exceeds target size"));
    // StartTail's ExecuteFW sends "X" only when the status is IDLING, hence the reset first; the
    // application is started although nothing was erased or written.
    FPgmStatus = TPgmStatus::IDLING;
    StartTail();
    return false;
  }
  DelayWithMessages(200);
  // Negative when the length is missing or too small to carry a word; the chip has not been erased
  // yet.
  const int blockLength = UsableBlockLength(GetBlockLength());
  if (blockLength < 0) {
    Report(QStringLiteral("Cannot determine block size, exiting"));
    FPgmStatus = TPgmStatus::IDLING;
    StartTail();
    return false;
  }
  DelayWithMessages(200);
  // Erase returns 1 or 255; after a failed erase nothing is started.
  if (Erase() != 1) {
    FPgmStatus = TPgmStatus::IDLING;
    return false;
  }
  // BlockTransfer has already reported and set the status; the application is not started.
  if (!BlockTransfer(blockLength)) return false;
  if (FVerify && !VerifyAll()) {
    // The blocks are written but not as the image says: the application is not started.
    Report(QStringLiteral("Verify failed"));
    Progress(0);
    return false;
  }
  // BlockTransfer leaves the status IDLING on success, so "X" goes out here.
  StartTail();
  return true;
}

void ClUploader::StartTail() {
  Progress(0);
  Report(QStringLiteral("Starting application"));
  ExecuteFW();
}

bool ClUploader::DoVerify() {
  if (FileLoaded != tyFileLoaded::tySingle) {
    // A container's images are checked by the update itself (AutoVerify).
    Report(QStringLiteral("File not loaded"));
    return false;
  }
  if (FPgmStatus != TPgmStatus::IDLING || conversing_ || !MyComm) return false;
  const QScopedValueRollback conversing(conversing_, true);
  const TTransferScope conversation(*MyComm, kConversation);
  Report(QStringLiteral("Enter programming mode"));
  QString version;
  bool entered = false;
  // Four attempts give at most two prompt checks, and RqAbort does not stop them.
  for (int attempt = 0; attempt < 4 && !MyComm->TransferConnectionLost(); ++attempt) {
    if (EnterProg()) {
      entered = true;
      version = GetVersion();
      break;
    }
  }
  if (!entered || version.isEmpty()) return ReportNoAnswer();
  Report(QStringLiteral("Loader Version ") + version);
  // An abort asked for while entering is forgotten; only one asked for from here on stops the
  // read-back.
  RqAbort = false;
  const bool ok = VerifyAll();
  Report(ok ? QStringLiteral("Verify OK") : QStringLiteral("Verify Error"));
  FPgmStatus = TPgmStatus::IDLING;
  return ok;
}
