/*
 * Checks how XML and plain text bytes are turned into text, and how the XML tree parser keeps
 * structure and refuses dangerous input. A byte order mark decides first, then an encoding
 * declaration, then whether the bytes are strict UTF-8, and otherwise Windows-1252. The tree tests
 * check that node order, attribute order and whitespace are kept, that external entities are never
 * read, and that runaway entity expansion, extreme nesting and malformed documents return no tree
 * together with an error.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/XmlText.h"
#include "platform/XmlTree.h"
#include "tests/common/TestSupport.h"

namespace {

// Writes each UTF-16 code unit as two bytes, low byte first when littleEndian, without any mark;
// for example 'a' becomes 61 00 or 00 61. Callers prepend the mark themselves.
QByteArray Utf16(const QString& s, bool littleEndian) {
  QByteArray out;
  for (QChar c : s) {
    const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
    out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
  }
  return out;
}

}  // namespace

// "é" and "’" are chosen because both have UTF-8 and Windows-1252 forms that differ, so a wrong
// choice of decoding shows in the text.
TEST(XmlText, EncodingIsTakenFromBomThenDeclarationThenStrictUtf8ElseWindows1252) {
  const QString e = QString::fromUtf8("\xC3\xA9");          // é
  const QString quote = QString::fromUtf8("\xE2\x80\x99");  // ’
  const QString doc = "<a>" + e + quote + "</a>";
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"utf-8 bom", "\xEF\xBB\xBF" + doc.toUtf8(), doc},
      {"utf-16le bom", QByteArray("\xFF\xFE") + Utf16(doc, true), doc},
      {"utf-16be bom", QByteArray("\xFE\xFF") + Utf16(doc, false), doc},
      {"utf-16le without bom", Utf16(doc, true), doc},
      // The mark wins over a declaration that says otherwise.
      {"bom over declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>" + e + "</a>"},
      // Bytes that happen to be valid UTF-8 are still Windows-1252 when declared so.
      {"declared latin-1", "<?xml version='1.0' encoding='iso-8859-1'?><a>\xC3\xA9</a>",
       QString::fromUtf8("<?xml version='1.0' encoding='iso-8859-1'?><a>\xC3\x83\xC2\xA9</a>")},
      {"declared windows-1252", "<?xml version=\"1.0\" encoding = \"Windows-1252\" ?><a>\xE9\x92</a>",
       "<?xml version=\"1.0\" encoding = \"Windows-1252\" ?><a>" + e + quote + "</a>"},
      {"declared utf-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doc.toUtf8(),
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doc},
      {"declared utf-8 over code page bytes", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xE9\x92</a>",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>" + e + quote + "</a>"},
      {"undeclared utf-8", doc.toUtf8(), doc},
      {"undeclared code page", "<a>\xE9\x92</a>", doc},
  };
  // In "undeclared code page", E9 92 is not valid UTF-8, so the code-page fallback turns it into
  // "é’".
  for (const Case& c : cases) EXPECT_EQ(DecodeXmlText(c.bytes), c.text) << c.name;
}

// Each false case breaks a different rule of UTF-8, so one check cannot pass for another.
TEST(XmlText, StrictUtf8RefusesOverlongSurrogatesAndTruncation) {
  EXPECT_TRUE(IsStrictUtf8("plain \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"));
  EXPECT_FALSE(IsStrictUtf8("\xC0\x80"));          // overlong NUL
  EXPECT_FALSE(IsStrictUtf8("\xE0\x80\xAF"));      // overlong slash
  EXPECT_FALSE(IsStrictUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsStrictUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsStrictUtf8("ab\xE2\x82"));        // cut short
  EXPECT_FALSE(IsStrictUtf8("\x92"));              // a lone continuation byte
}

TEST(XmlText, RawTextUsesTheMarkElseTheCodePage) {
  EXPECT_EQ(DecodeTextWithBom("\xEF\xBB\xBF"
                              "caf\xC3\xA9"),
            QString::fromUtf8("caf\xC3\xA9"));
  // Without a mark the bytes C3 A9 are read as two code-page characters, "Ã©".
  EXPECT_EQ(DecodeTextWithBom("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\x83\xC2\xA9"));
  EXPECT_EQ(DecodeTextWithBom(QByteArray("\xFF\xFE") + Utf16("ok", true)), "ok");
}

TEST(XmlTree, KeepsOrderTextKindsAndWhiteSpace) {
  QString error;
  const auto doc = ParseXml(
      "<?xml version=\"1.0\"?><!-- c --><r z=\"1\" a=\"2\">  x &amp; y <b/><![CDATA[<raw>]]></r>", &error);
  ASSERT_TRUE(doc) << error.toStdString();
  // The XML declaration does not appear as a child; only the comment and the root element do.
  ASSERT_EQ(doc->children.size(), 2u);  // the comment and the root
  const XmlNode& r = doc->children[1];
  ASSERT_EQ(r.attributes.size(), 2);
  EXPECT_EQ(r.attributes[0].first, "z");
  EXPECT_EQ(r.attributes[1].first, "a");
  ASSERT_EQ(r.children.size(), 3u);
  // The text keeps its surrounding spaces and has "&amp;" decoded. The empty b element adds
  // nothing to InnerText, while the CDATA adds its content unparsed.
  EXPECT_EQ(r.children[0].value, "  x & y ");
  EXPECT_EQ(r.children[2].kind, XmlNode::Kind::CData);
  EXPECT_EQ(r.InnerText(), "  x & y <raw>");
}

TEST(XmlTree, NothingOutsideTheTextIsFetched) {
  QTemporaryDir dir;
  const QString secret = dir.filePath("secret.txt");
  ASSERT_TRUE(testsupport::WriteFile(secret, "SECRET"));
  QString error;
  const auto doc =
      ParseXml("<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>a&x;b</r>", &error);
  ASSERT_TRUE(doc) << error.toStdString();
  // The external entity expands to nothing, so the file's contents never reach the text.
  EXPECT_EQ(doc->children.back().InnerText(), "ab");
}

TEST(XmlTree, HostileDocumentsAreRefusedNotFollowed) {
  // Each entity from b to j holds ten references to the one before, so j would expand to 10^10
  // characters; the parser must refuse it instead of building that text.
  QString laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
  for (char c = 'b'; c <= 'j'; ++c)
    laughs += QStringLiteral("<!ENTITY %1 \"%2\">")
                  .arg(QChar(c))
                  .arg(QString("&%1;").arg(QChar(c - 1)).repeated(10));
  laughs += "]><r>&j;</r>";
  QString error;
  EXPECT_FALSE(ParseXml(laughs, &error));
  EXPECT_FALSE(error.isEmpty());

  // Opens 100000 elements inside one another, and the error must name the nesting.
  const QString deep = QString("<a>").repeated(100000) + QString("</a>").repeated(100000);
  EXPECT_FALSE(ParseXml(deep, &error));
  EXPECT_TRUE(error.contains("nested")) << error.toStdString();

  // Covers empty input, an unclosed element, a mismatched end tag, a repeated attribute, text with
  // no element, and an entity that was never declared.
  for (const char* broken : {"", "<a>", "<a></b>", "<a x='1' x='2'/>", "text", "<a>&undeclared;</a>"})
    EXPECT_FALSE(ParseXml(QString::fromLatin1(broken), &error)) << broken;
}
