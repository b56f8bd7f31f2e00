// The readers of the six XML now-playing layouts on any file, and on files written from the
// input's text in each layout. Any file: a file that does not parse gives nothing and fails alike
// for every layout; a title or artist found marks the item parsed; only the layouts that carry
// commands give them, the Xautomation FM layout upper-cased. Written files: title, artist and
// commands read back as written, whatever the characters and the file's encoding.
#include <QStringEncoder>

#include "platform/Win1252.h"
#include "rds_bridge/core/FeedReaders.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int kXmlLayouts[] = {ftXautomationFm, ftNetworks2000, ftBitOnLive,
                               ftXautomationXl, ftDjPro,        ftNext};

bool HasLowerAscii(const QString& s) {
  for (QChar c : s)
    if (c >= u'a' && c <= u'z') return true;
  return false;
}

QString AsciiUpper(QString s) {
  for (QChar& c : s)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return s;
}

// The characters XML 1.0 can carry.
QString XmlChars(const QString& s) {
  QString out;
  for (char32_t c : s.toUcs4()) {
    const bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                    (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (ok) out.append(QString::fromUcs4(&c, 1));
  }
  return out;
}

// Text escaped for element content and attribute values; white space that a parser would
// normalise goes as character references.
QString Escape(const QString& s) {
  QString out;
  for (QChar c : s) {
    switch (c.unicode()) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool IsBlank(const QString& s) {
  for (QChar c : s)
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
  return true;
}

QString Document(int layout, const QString& title, const QString& artist, const QString& commands) {
  const QString t = Escape(title), a = Escape(artist), c = Escape(commands);
  switch (layout) {
    case ftXautomationFm:
      return "<SONGS>\r\n <song000><Artist>" + a + "</Artist><TITLE>" + t + "</TITLE><CommandText>" + c +
             "</CommandText></song000>\r\n</SONGS>\r\n";
    case ftNetworks2000:
      return "<!-- now playing -->\n<PALINSESTO>\n  <onair>\n    <title>" + t + "</title>\n    <interprete>" +
             a + "</interprete>\n  </onair>\n</PALINSESTO>\n";
    case ftBitOnLive:
      return "<List><Element><Title>" + t + "</Title><artist>" + a + "</artist></Element></List>";
    case ftXautomationXl:
      return "<item>\n<Title>" + t + "</Title>\n<Artist>" + a + "</Artist>\n<CommandText>" + c +
             "</CommandText>\n<Visible>True</Visible>\n</item>\n";
    case ftDjPro:
      return "<DjPro><Attuale><Brano Name=\"" + t + "\" x=\"1\"/><Artista name=\"" + a +
             "\"/></Attuale></DjPro>";
    default:  // ftNext
      return "<Next><song title=\"" + a + "\" length=\"3:10\">" + t + "</song></Next>";
  }
}

// The file's bytes in one of the encodings automation systems write.
QByteArray Encoded(const QString& body, int how) {
  switch (how % 4) {
    case 0:
      return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + body.toUtf8();
    case 1: {
      QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
      return utf16.encode("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body);
    }
    case 2:
      return body.toUtf8();  // no declaration: UTF-8 by its bytes
    default:
      return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + win1252::Encode(body);
  }
}

void CheckAnyFile(const QByteArray& bytes) {
  bool failed = false;
  bool first = true;
  for (int layout : kXmlLayouts) {
    const FeedResult r = ReadFeed(bytes, layout, {});
    if (first) failed = r.Error.has_value();
    first = false;
    FUZZ_CHECK(r.Error.has_value() == failed);
    if (r.Error) {
      FUZZ_CHECK(!r.FeedParsed && r.FeedTitle.isEmpty() && r.FeedArtist.isEmpty() && !r.Commands);
      continue;
    }
    if (layout != ftNetworks2000 && layout != ftXautomationXl)
      FUZZ_CHECK(r.FeedParsed || (r.FeedTitle.isEmpty() && r.FeedArtist.isEmpty()));
    FUZZ_CHECK(!r.Commands || layout == ftXautomationFm || layout == ftXautomationXl);
    if (r.Commands && layout == ftXautomationFm) FUZZ_CHECK(!HasLowerAscii(*r.Commands));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  CheckAnyFile(bytes);

  // Title, artist and commands from the input's text (as UTF-8, so any character may come).
  const QString text = XmlChars(QString::fromUtf8(bytes));
  const QString title = fuzz::TextPart(text, 0, 3), artist = fuzz::TextPart(text, 1, 3),
                commands = fuzz::TextPart(text, 2, 3);
  const int how = size > 0 ? data[0] : 0;
  for (int layout : kXmlLayouts) {
    const QString body = Document(layout, title, artist, commands);
    if (how % 4 == 3 && win1252::Encode(body, '\0').contains('\0')) continue;  // not in the code page
    const FeedResult r = ReadFeed(Encoded(body, how), layout, {});
    FUZZ_CHECK(!r.Error);
    FUZZ_CHECK(r.FeedParsed);
    // The document layouts read an element of white space only as empty, as their parser keeps
    // no such text.
    const bool document = layout == ftNetworks2000 || layout == ftXautomationXl;
    FUZZ_CHECK(r.FeedTitle == (document && IsBlank(title) ? QString() : title));
    FUZZ_CHECK(r.FeedArtist == (document && IsBlank(artist) ? QString() : artist));
    if (layout == ftXautomationFm) FUZZ_CHECK(r.Commands == AsciiUpper(commands));
    if (layout == ftXautomationXl) FUZZ_CHECK(r.Commands == (IsBlank(commands) ? QString() : commands));
  }
  return 0;
}
