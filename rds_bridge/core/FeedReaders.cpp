/*
 * Reads a now-playing file into one FeedResult by layout number. Every XML layout goes through
 * LoadXml, which records a parse failure as EXmlParseError. Simple-parser layouts walk the child
 * elements of the root and compare names case-insensitively, and later matches overwrite earlier
 * ones. Document layouts take the first matching top-level element and look up its inner elements
 * by exact name. ReadFeed dispatches to the reader for each layout.
 */
#include "rds_bridge/core/FeedReaders.h"

#include <cmath>

#include "platform/XmlText.h"
#include "platform/XmlTree.h"
#include "rds_bridge/core/AsciiText.h"

namespace {

// The result is only partly filled here: on failure the caller returns it with just Error set.
std::optional<XmlNode> LoadXml(const QByteArray& bytes, FeedResult& result) {
  QString error;
  std::optional<XmlNode> document = ParseXml(DecodeXmlText(bytes), &error);
  if (!document) result.Error = FeedError{QStringLiteral("EXmlParseError"), error};
  return document;
}

// Takes the first element child, skipping any other nodes before it.
const XmlNode* RootElement(const XmlNode& document) {
  for (const XmlNode& node : document.children)
    if (node.IsElement()) return &node;
  return nullptr;
}

// --- the simple parser's view: any letter case, values as written ---

bool NameIs(const QString& name, const char* upperName) {
  // Only `name` is upper-cased, so `upperName` must already be given in capitals.
  return AsciiUpper(name) == QLatin1String(upperName);
}

// Only the first attribute is tested: an element whose NAME attribute comes second does not match.
bool FirstAttributeIs(const XmlNode& element, const char* upperName) {
  return !element.attributes.isEmpty() && NameIs(element.attributes.first().first, upperName);
}

// FeedParsed is set by either field alone; the command text is set even when empty and is
// upper-cased.
void ReadSong000(const XmlNode& song, FeedResult& r) {
  for (const XmlNode* child : song.Elements()) {
    if (NameIs(child->name, "ARTIST")) {
      r.FeedArtist = child->InnerText();
      r.FeedParsed = true;
    } else if (NameIs(child->name, "TITLE")) {
      r.FeedTitle = child->InnerText();
      r.FeedParsed = true;
    } else if (NameIs(child->name, "COMMANDTEXT")) {
      r.Commands = AsciiUpper(child->InnerText());
    }
  }
}

// The match is by position: an ELEMENT listing ARTIST before TITLE yields neither field.
void ReadBitOnLiveElement(const XmlNode& element, FeedResult& r) {
  const std::vector<const XmlNode*> children = element.Elements();
  if (children.size() > 0 && NameIs(children[0]->name, "TITLE")) {
    r.FeedTitle = children[0]->InnerText();
    r.FeedParsed = true;
  }
  if (children.size() > 1 && NameIs(children[1]->name, "ARTIST")) {
    r.FeedArtist = children[1]->InnerText();
    r.FeedParsed = true;
  }
}

// The loop stops only once both are found, so a second BRANO seen before any ARTISTA overwrites
// the first.
void ReadAttuale(const XmlNode& attuale, FeedResult& r) {
  bool title = false;
  bool artist = false;
  for (const XmlNode* child : attuale.Elements()) {
    if (NameIs(child->name, "BRANO") && FirstAttributeIs(*child, "NAME")) {
      r.FeedTitle = child->attributes.first().second;
      r.FeedParsed = title = true;
    } else if (NameIs(child->name, "ARTISTA") && FirstAttributeIs(*child, "NAME")) {
      r.FeedArtist = child->attributes.first().second;
      r.FeedParsed = artist = true;
    }
    if (title && artist) break;
  }
}

// The TITLE attribute holds the artist and the element text the title.
void ReadNextSong(const XmlNode& song, FeedResult& r) {
  if (!FirstAttributeIs(song, "TITLE")) return;
  r.FeedArtist = song.attributes.first().second;
  r.FeedTitle = song.InnerText();
  r.FeedParsed = true;
}

// --- the XML document's view: exact inner names, strict element text ---

const XmlNode* ChildNamed(const XmlNode& parent, const QString& name) {
  // The name must match exactly, case included; the first match wins.
  for (const XmlNode& c : parent.children)
    if (c.IsElement() && c.name == name) return &c;
  return nullptr;
}

// The text of an element that holds one text node or none; nothing when it holds more, or
// elements. White space between elements is no node of the document, as indenting writers add it.
std::optional<QString> ElementText(const XmlNode& element) {
  std::vector<const XmlNode*> nodes;
  for (const XmlNode& c : element.children)
    if (!c.IsBlankText()) nodes.push_back(&c);
  // An empty or blank-only element reads as an empty string, not as a failure; a comment beside
  // the text makes two nodes and fails.
  if (nodes.empty()) return QString();
  if (nodes.size() == 1 && (nodes[0]->kind == XmlNode::Kind::Text || nodes[0]->kind == XmlNode::Kind::CData))
    return nodes[0]->value;
  return std::nullopt;
}

// "True"/"False" in any letter case, or a number (0 false); nothing for other text.
std::optional<bool> TextToBool(const QString& text) {
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double number = text.toDouble(&ok);
  // "yes" or "inf" give nothing, so a Visible holding them leaves the item shown.
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number != 0.0;
}

// An absent element leaves both field and flag as they were. Because both calls share `parsed`,
// the later field decides it: a readable title followed by an unreadable interprete ends with
// FeedParsed false and the title kept.
void ReadTitleInto(const XmlNode* element, QString& field, bool& parsed) {
  if (!element) return;
  if (std::optional<QString> text = ElementText(*element)) {
    field = *text;
    parsed = true;
  } else {
    field.clear();
    parsed = false;
  }
}

}  // namespace

FeedResult ReadSongFeed(const QByteArray& bytes, int feedType) {
  FeedResult r;
  const std::optional<XmlNode> document = LoadXml(bytes, r);
  if (!document) return r;
  const XmlNode* root = RootElement(*document);
  // With no root element, the result is empty and carries no error.
  if (!root) return r;
  for (const XmlNode* element : root->Elements()) {
    switch (feedType) {
      case ftXautomationFm:
        if (NameIs(element->name, "SONG000")) ReadSong000(*element, r);
        break;
      case ftBitOnLive:
        if (NameIs(element->name, "ELEMENT")) ReadBitOnLiveElement(*element, r);
        break;
      case ftDjPro:
        if (NameIs(element->name, "ATTUALE")) ReadAttuale(*element, r);
        break;
      case ftNext:
        if (NameIs(element->name, "SONG")) ReadNextSong(*element, r);
        break;
      default:
        break;
    }
  }
  return r;
}

FeedResult ReadPalinsestoFeed(const QByteArray& bytes) {
  FeedResult r;
  const std::optional<XmlNode> document = LoadXml(bytes, r);
  if (!document) return r;
  for (const XmlNode& node : document->children) {
    // Only the first PALINSESTO that has an onair child is read; one without onair is skipped.
    if (!node.IsElement() || !NameIs(node.name, "PALINSESTO")) continue;
    const XmlNode* onair = ChildNamed(node, QStringLiteral("onair"));
    if (!onair) continue;
    ReadTitleInto(ChildNamed(*onair, QStringLiteral("title")), r.FeedTitle, r.FeedParsed);
    ReadTitleInto(ChildNamed(*onair, QStringLiteral("interprete")), r.FeedArtist, r.FeedParsed);
    break;
  }
  return r;
}

FeedResult ReadItemFeed(const QByteArray& bytes) {
  FeedResult r;
  const std::optional<XmlNode> document = LoadXml(bytes, r);
  if (!document) return r;
  for (const XmlNode& node : document->children) {
    if (!node.IsElement() || !NameIs(node.name, "ITEM")) continue;
    ReadTitleInto(ChildNamed(node, QStringLiteral("Title")), r.FeedTitle, r.FeedParsed);
    ReadTitleInto(ChildNamed(node, QStringLiteral("Artist")), r.FeedArtist, r.FeedParsed);
    if (const XmlNode* commands = ChildNamed(node, QStringLiteral("CommandText")))
      r.Commands = ElementText(*commands).value_or(QString());
    if (const XmlNode* visible = ChildNamed(node, QStringLiteral("Visible"))) {
      const std::optional<QString> text = ElementText(*visible);
      const std::optional<bool> shown = text ? TextToBool(*text) : std::nullopt;
      // Hiding clears both fields but leaves FeedParsed as the reads set it.
      if (shown && !*shown) {
        r.FeedArtist.clear();
        r.FeedTitle.clear();
      }
    }
    break;
  }
  return r;
}
FeedResult ReadFeed(const QByteArray& bytes, int feedType, const RawTextOptions& rawOptions) {
  switch (feedType) {
    case ftXautomationFm:
    case ftBitOnLive:
    case ftDjPro:
    case ftNext:
      return ReadSongFeed(bytes, feedType);
    case ftNetworks2000:
      return ReadPalinsestoFeed(bytes);
    case ftXautomationXl:
      return ReadItemFeed(bytes);
    case ftRawText:
      return ReadRawTextFeed(bytes, rawOptions);
    default:
      // ftNone and any other number give an empty result with no error.
      return {};
  }
}
