#pragma once
// The text of an XML file written by another program. The encoding is taken from the byte-order
// mark, else from the XML declaration, else the bytes are UTF-8 when they are strictly valid UTF-8,
// else Windows-1252. A declaration that names UTF-8 over bytes that are not valid UTF-8 (a common
// fault of automation systems that write their code page) also falls back to Windows-1252.
#include <QByteArray>
#include <QString>

QString DecodeXmlText(const QByteArray& bytes);

// Plain text files: the byte-order mark names the encoding, else the bytes are Windows-1252.
QString DecodeTextWithBom(const QByteArray& bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF).
bool IsStrictUtf8(const QByteArray& bytes);
