/*
 * Builds an in-memory tree of XmlNode values in one QXmlStreamReader pass: a stack of pointers to
 * the open nodes receives each element, text, CDATA section, comment and instruction, and the root
 * is a default-constructed XmlNode that holds the top-level nodes. Elements() and InnerText() read
 * only a node's direct children.
 */
#include "platform/XmlTree.h"

#include <QXmlStreamReader>

bool XmlNode::IsBlankText() const {
  if (kind != Kind::Text) return false;
  // Only the four XML whitespace characters count, and an empty text node is blank.
  for (QChar c : value)
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
  return true;
}

std::vector<const XmlNode*> XmlNode::Elements() const {
  std::vector<const XmlNode*> out;
  for (const XmlNode& c : children)
    if (c.IsElement()) out.push_back(&c);
  return out;
}

QString XmlNode::InnerText() const {
  QString out;
  for (const XmlNode& c : children)
    if (c.kind == Kind::Text || c.kind == Kind::CData) out += c.value;
  return out;
}

std::optional<XmlNode> ParseXml(const QString& text, QString* error) {
  QXmlStreamReader reader(text);
  reader.setNamespaceProcessing(false);  // prefixes and xmlns stay plain names and attributes

  XmlNode document;
  // Each pointer stays valid: only the innermost open node gains children, and a new sibling is
  // added only after the previous one has closed and left the stack.
  std::vector<XmlNode*> open{&document};
  auto fail = [&](const QString& message) -> std::optional<XmlNode> {
    if (error) *error = message;
    return std::nullopt;
  };

  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        // With the document counted in open, at most kMaxXmlDepth elements can be nested; the next
        // one fails and reports its line.
        if (static_cast<int>(open.size()) > kMaxXmlDepth)
          return fail(QStringLiteral("Elements nested too deeply at line %1").arg(reader.lineNumber()));
        XmlNode element;
        element.kind = XmlNode::Kind::Element;
        element.name = reader.qualifiedName().toString();
        for (const QXmlStreamAttribute& a : reader.attributes())
          element.attributes.append({a.qualifiedName().toString(), a.value().toString()});
        open.back()->children.push_back(std::move(element));
        open.push_back(&open.back()->children.back());
        break;
      }
      case QXmlStreamReader::EndElement:
        open.pop_back();
        break;
      case QXmlStreamReader::Characters: {
        XmlNode& parent = *open.back();
        // Merging applies to Text only; adjacent CDATA sections, and text that follows CDATA, stay
        // separate nodes.
        const XmlNode::Kind kind = reader.isCDATA() ? XmlNode::Kind::CData : XmlNode::Kind::Text;
        // Text interrupted by entity references arrives in pieces: one text node, as parsers keep it.
        if (kind == XmlNode::Kind::Text && !parent.children.empty() &&
            parent.children.back().kind == XmlNode::Kind::Text) {
          // Pieces "a ", "&" and " b" thus end as one node "a & b".
          parent.children.back().value += reader.text();
        } else {
          XmlNode node;
          node.kind = kind;
          node.value = reader.text().toString();
          parent.children.push_back(std::move(node));
        }
        break;
      }
      case QXmlStreamReader::Comment: {
        XmlNode node;
        node.kind = XmlNode::Kind::Comment;
        node.value = reader.text().toString();
        open.back()->children.push_back(std::move(node));
        break;
      }
      case QXmlStreamReader::ProcessingInstruction: {
        XmlNode node;
        node.kind = XmlNode::Kind::Instruction;
        node.name = reader.processingInstructionTarget().toString();
        node.value = reader.processingInstructionData().toString();
        open.back()->children.push_back(std::move(node));
        break;
      }
      default:  // document start and end, DTD, unresolved entity references
        break;
    }
  }
  // On an error the partly built tree is dropped, and only the message, with line and column,
  // reaches error when it is given.
  if (reader.hasError())
    return fail(QStringLiteral("%1 at line %2, column %3")
                    .arg(reader.errorString())
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber()));
  return document;
}
