/*
 * Splits the bytes arriving on the wire into bracketed frames and the hex job data after them,
 * logs both and may answer. OnBytes reads one character at a time: a closing bracket hands the
 * frame body to OnFrame, which records it, opens a job when JobSize is non-zero and schedules any
 * answer. EndJob closes the job once its data is complete or at the next opening bracket. The open
 * job is always jobs_.last(), shared by all three through inJob_ and jobHex_.
 */
#include "tests/sim/SimEncoder.h"

#include "device_comm/u_comm.h"

SimEncoder::SimEncoder(QObject* parent) : QObject(parent) {
  wire_.onBytes = [this](const QByteArray& b) { OnBytes(b); };
}

int SimEncoder::JobSize(const QByteArray& payload) {
  if (payload == "020501") return 70;  // 64 text bytes, 5 RT+ bytes, check
  if (payload == "020600") return 9;   // 8 clock-time bytes, check
  if (payload == "020801") return 11;  // 8 characters, duration, flags, check
  return 0;
}

QByteArray SimEncoder::AnswerFrame(const QByteArray& payload) {
  const QByteArray text = "<" + payload;
  return text + HexByte(XorChecksum(text)) + ">";
}

QList<QByteArray> SimEncoder::Payloads() const {
  QList<QByteArray> out;
  for (const Frame& f : frames_) out.append(f.payload);
  return out;
}

void SimEncoder::ClearLog() {
  frames_.clear();
  // A job whose data is still arriving is kept: the rest of its data belongs to it.
  if (inJob_)
    jobs_ = {jobs_.last()};
  else
    jobs_.clear();
  wire_.ClearReceived();
}

void SimEncoder::EndJob() {
  if (!inJob_) return;
  inJob_ = false;
  jobs_.last().data = QByteArray::fromHex(jobHex_);
  emit jobReceived(jobs_.last());
}

void SimEncoder::OnBytes(const QByteArray& bytes) {
  const qint64 now = wire_.Arrivals().isEmpty() ? 0 : wire_.Arrivals().last().atMs;
  for (char c : bytes) {
    if (c == '[') {
      EndJob();
      inFrame_ = true;
      frame_.clear();
      continue;
    }
    if (inFrame_) {
      if (c == ']') {
        inFrame_ = false;
        OnFrame(frame_);
      } else {
        frame_ += c;
      }
      continue;
    }
    if (inJob_) {
      jobHex_ += c;
      jobs_.last().lastDataMs = now;
      // The hex text has two characters per byte, so PS 020801 closes after 22 characters.
      if (jobHex_.size() >= JobSize(jobs_.last().payload) * 2) EndJob();
    }
  }
}

void SimEncoder::OnFrame(const QByteArray& body) {
  const qint64 now = wire_.Arrivals().isEmpty() ? 0 : wire_.Arrivals().last().atMs;
  const QByteArray payload = body.left(body.size() - 2);
  bool ok = false;
  const int check = body.right(2).toInt(&ok, 16);
  frames_.append({now, payload, ok && check == XorChecksum(payload)});
  emit frameReceived(payload);

  // Counts repeats of one payload in a row, so with answerOnTry_ 3 only the third identical frame
  // in a row is answered.
  sameFrameCount_ = payload == lastPayload_ ? sameFrameCount_ + 1 : 1;
  lastPayload_ = payload;
  const bool job = JobSize(payload) > 0;
  if (job) {
    inJob_ = true;
    jobHex_.clear();
    jobs_.append({payload, now, {}, -1});
  }
  if (!answering_ || (!job && !answerBare_) || sameFrameCount_ < answerOnTry_) return;
  wire_.SendDelayed(AnswerFrame(payload), delayMs_, pieceSize_, 30);
}
