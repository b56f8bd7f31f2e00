#pragma once
// A small read-only XML tree for files written by other programs: the stand-in for the simple XML
// parser and the XML document of the Windows platform. Built with QXmlStreamReader from text that
// DecodeXmlText has decoded, so the encoding declaration is not consulted again. Nothing outside
// the text is ever fetched: external entities and DTDs stay unresolved, internal entities expand
// within QXmlStreamReader's limit, and nesting deeper than kMaxXmlDepth is refused.
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

constexpr int kMaxXmlDepth = 256;

struct XmlNode {
  enum class Kind : int { Document = 0, Element = 1, Text = 2, CData = 3, Comment = 4, Instruction = 5 };

  Kind kind = Kind::Document;
  QString name;   // element or instruction name, as written (namespace prefix included)
  QString value;  // text, CDATA, comment or instruction data; entities decoded
  QList<std::pair<QString, QString>> attributes;  // in document order
  std::vector<XmlNode> children;                  // in document order

  bool IsElement() const { return kind == Kind::Element; }
  // Text made of white space only (a text node that an indenting writer adds).
  bool IsBlankText() const;
  // The element children, in order.
  std::vector<const XmlNode*> Elements() const;
  // The text and CDATA children joined, white space kept.
  QString InnerText() const;
};

// The document node of `text`, or nothing with `error` set when the text is not well-formed XML.
std::optional<XmlNode> ParseXml(const QString& text, QString* error);
