#pragma once
// Waits that keep the window responsive while the program waits for a device, and the small
// conversions of the console's pages (program version, colour shade, IPv4 addresses and masks)
// and the text trim both programs use.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

// Handles window messages until `flag` is true after a pass or `ms` milliseconds have passed.
// At least one pass runs, so a flag that is already true still lets one batch of messages through.
void WaitWithMessages(quint32 ms, const bool& flag);
// As WaitWithMessages, calling `callback` (when set) on every pass before the messages.
void WaitWithCallback(quint32 ms, const bool& flag, const std::function<void()>& callback);
// A pause of `ms` milliseconds that keeps handling messages; zero or less gives one pass.
void DelayWithMessages(qint32 ms);

// Without the leading and trailing spaces and control characters (every code up to the space);
// other characters, 0x7F and above included, stay.
QString TrimControls(const QString& text);
QByteArray TrimControls(const QByteArray& text);

// The four parts of the running program's version (all 0 when it has none).
void GetExeVersion(quint16& major, quint16& minor, quint16& release, quint16& build);

// Lightens (positive percent) or darkens a Windows colour value 0x00BBGGRR.
quint32 ChangeColorBrightness(quint32 colour, int percent);

void PutLongBE(quint32 value, unsigned char buffer[4]);
quint32 SwapLong(quint32 value);
// Masks are 4 bytes in network order.
bool IsValidNetmask(const unsigned char mask[4]);
int NetmaskToPrefix(const unsigned char mask[4]);
bool PrefixToNetmask(quint8 prefix, unsigned char mask[4]);
QString IpToStr(const unsigned char address[4]);
