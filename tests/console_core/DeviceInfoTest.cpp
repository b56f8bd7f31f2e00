// The information record of both families and the older layout: lines, version rules and the
// model predicates.
#include <gtest/gtest.h>

#include "console/core/device/DeviceInfo.h"
#include "device_comm/u_comm.h"
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimDeviceData.h"

namespace {

// Prefixes "010000" to the record's upper-case hex and wraps it as a simulated device answer, the
// form ReadInfoAnswer parses.
QByteArray InfoFrame(const QByteArray& record) {
  return SimDevice::AnswerFrame("010000" + record.toHex().toUpper());
}

// ReadInfoAnswer fills info and prodName through references and returns the verdict; this struct
// keeps all three together.
struct Read {
  TDeviceInfo info;
  QByteArray prodName;
  TInfoVerdict verdict;
};

// Starts from a default-constructed Read, so nothing from an earlier record can leak into the
// result.
Read ReadRecord(const QByteArray& record) {
  Read r;
  r.verdict = ReadInfoAnswer(InfoFrame(record), r.info, r.prodName);
  return r;
}

TEST(DeviceInfo, FamilyTwoLinesAndPredicates) {
  const Read r = ReadRecord(simdata::PresetProcessor().Bytes());
  EXPECT_EQ(r.verdict.kind, TInfoVerdict::Kind::Accepted);
  EXPECT_EQ(r.verdict.Lines,
            QStringList({"  VX-PROC 4", "System Fw:3.2.1.4", "Processor Fw:2.0.7.1", "Hardware rev:3",
                         "Bootloader rev:2", "Serial:       VX4-2231-000117", "MCU Id:4A"}));
  // The product name keeps its two trailing NUL bytes, so the expected value spells out all 11
  // bytes.
  EXPECT_EQ(r.prodName, QByteArray("VX-PROC 4\0\0", 11));
  EXPECT_EQ(r.info.Version(), 3214);
  EXPECT_TRUE(r.verdict.Conform32xx);
  EXPECT_FALSE(r.verdict.StereoCoder);
  EXPECT_FALSE(r.verdict.RdsAudioMute);
  EXPECT_TRUE(model::HasPresets(r.info, r.prodName));
  EXPECT_TRUE(model::HasRdsCoder(r.info));
  EXPECT_FALSE(model::IsChangeOver(r.prodName));
  EXPECT_FALSE(model::IsCoderOnly(r.info));
}

TEST(DeviceInfo, FamilyOneChangeoverLeavesTheFamilyTwoBytesAlone) {
  Read r;
  // Byte 48 is preset to show that a family-1 read leaves it untouched.
  r.info.Bytes[48] = 0xC0;  // what a family-2 record left behind
  r.verdict = ReadInfoAnswer(InfoFrame(simdata::ChangeoverDelay().Bytes()), r.info, r.prodName);
  EXPECT_EQ(r.verdict.kind, TInfoVerdict::Kind::Accepted);
  EXPECT_EQ(r.verdict.Lines, QStringList({" AUDIO-QBTD", "System Fw:3.2.0.2", "Processor Fw:2.0.7.1",
                                          "Hardware rev:3", "Serial:      QBTD-1811-000009"}));
  EXPECT_TRUE(model::IsChangeOver(r.prodName));
  EXPECT_TRUE(model::IsDelay(r.prodName));
  EXPECT_FALSE(model::IsMpxChangeover(r.info, r.prodName));  // bit 6 of byte 46 clear
  EXPECT_TRUE(model::HasRdsCoder(r.info));
  EXPECT_FALSE(model::HasPresets(r.info, r.prodName));
  // Byte 48 is read for either family.
  EXPECT_TRUE(model::IsCoderOnly(r.info));
  EXPECT_TRUE(r.verdict.StereoCoder);

  // A fresh record read from the same answer is not coder-only, so the earlier true came only from
  // the leftover byte 48.
  TDeviceInfo cleared;
  QByteArray name;
  ReadInfoAnswer(InfoFrame(simdata::ChangeoverDelay().Bytes()), cleared, name);
  EXPECT_FALSE(model::IsCoderOnly(cleared));
}

TEST(DeviceInfo, ModelPredicatesFollowNameAndFeatureBits) {
  const Read mpx = ReadRecord(simdata::ChangeoverMpx().Bytes());
  EXPECT_TRUE(model::IsChangeOver(mpx.prodName));
  EXPECT_FALSE(model::IsDelay(mpx.prodName));
  EXPECT_TRUE(model::IsMpxChangeover(mpx.info, mpx.prodName));
  EXPECT_TRUE(mpx.verdict.Conform32xx);  // 3.1.5.0, but a changeover model

  const Read coder = ReadRecord(simdata::CoderOnly().Bytes());
  EXPECT_TRUE(model::IsCoderOnly(coder.info));
  EXPECT_FALSE(model::HasPresets(coder.info, coder.prodName));
  EXPECT_TRUE(model::HasRdsCoder(coder.info));

  simdata::InfoRecord plain = simdata::PresetProcessor();
  // Clearing the feature bits alone is enough to remove the RDS coder.
  plain.features = 0;
  const Read noRds = ReadRecord(plain.Bytes());
  EXPECT_FALSE(model::HasRdsCoder(noRds.info));
}

TEST(DeviceInfo, VersionRules) {
  struct Case {
    std::array<quint8, 4> fw;
    bool changeover;
    TInfoVerdict::Kind kind;
    bool conform;
  } cases[] = {
      {{3, 2, 9, 9}, false, TInfoVerdict::Kind::Accepted, true},
      {{3, 3, 0, 0}, false, TInfoVerdict::Kind::FirmwareNotCompatible, false},
      {{3, 1, 9, 9}, false, TInfoVerdict::Kind::Accepted, false},
      {{3, 1, 9, 9}, true, TInfoVerdict::Kind::Accepted, true},
      {{3, 1, 10, 9}, false, TInfoVerdict::Kind::Accepted, true},  // a byte of 10 carries: 3209
      {{2, 9, 9, 9}, false, TInfoVerdict::Kind::Accepted, false},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh record and replaces only the firmware, so the model bits stay
    // those of the chosen preset.
    simdata::InfoRecord rec = c.changeover ? simdata::ChangeoverMpx() : simdata::PresetProcessor();
    rec.systemFw = c.fw;
    const Read r = ReadRecord(rec.Bytes());
    EXPECT_EQ(r.verdict.kind, c.kind) << int(c.fw[0]) << int(c.fw[1]) << int(c.fw[2]) << int(c.fw[3]);
    EXPECT_EQ(r.verdict.Conform32xx, c.conform)
        << int(c.fw[0]) << int(c.fw[1]) << int(c.fw[2]) << int(c.fw[3]);
  }

  // The RDS audio-mute option exists on coder-only devices above 3.2.0.1.
  simdata::InfoRecord coder = simdata::CoderOnly();
  coder.systemFw = {3, 2, 0, 1};
  EXPECT_FALSE(ReadRecord(coder.Bytes()).verdict.RdsAudioMute);
  coder.systemFw = {3, 2, 0, 2};
  EXPECT_TRUE(ReadRecord(coder.Bytes()).verdict.RdsAudioMute);

  simdata::InfoRecord family3 = simdata::PresetProcessor();
  // A family byte of 3 is refused as not compatible, whatever its firmware.
  family3.family = 3;
  EXPECT_EQ(ReadRecord(family3.Bytes()).verdict.kind, TInfoVerdict::Kind::NotCompatible);
}

TEST(DeviceInfo, OlderLayoutLines) {
  struct Case {
    quint32 revision;
    const char* shown;
  } cases[] = {
      {20032801, "Firmware revision:20.03.28.01"},
      {1020304, "Firmware revision:01.02.03.04"},  // 7 digits: one leading zero
      {123456, "Firmware revision:01.23.45.6"},    // 6 digits: only 7 shown
  };
  for (const Case& c : cases) {
    Read r;
    // Presetting the name shows that an older-layout answer never writes prodName.
    r.prodName = "kept";
    r.verdict =
        ReadInfoAnswer(InfoFrame(simdata::OlderInfoRecord(" vx-proc 2", c.revision)), r.info, r.prodName);
    EXPECT_EQ(r.verdict.kind, TInfoVerdict::Kind::OlderLayout);
    // The product name line is upper-cased and loses its leading space, unlike the family lines,
    // which keep theirs.
    EXPECT_EQ(r.verdict.Lines, QStringList({c.shown, "Product name:VX-PROC 2"}));
    EXPECT_EQ(r.prodName, "kept");
  }
}

TEST(DeviceInfo, AnswerCutShortKeepsWhatParsed) {
  const QByteArray record = simdata::PresetProcessor().Bytes();
  TDeviceInfo info;
  QByteArray name;
  // Only the first 20 bytes of the record are sent, in lower-case hex.
  ReadInfoAnswer(SimDevice::AnswerFrame("010000" + record.left(20).toHex()), info, name);
  // The bytes that arrived are stored unchanged.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(info.Bytes.data()), 20), record.left(20));
  // Byte 20 took the check digits; the rest stays zero.
  EXPECT_EQ(info.Bytes[21], 0);
}

}  // namespace
