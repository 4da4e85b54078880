// Rich text between the editor's document and the styled-text model that the
// clauses' RTF is read into and written from.
#pragma once

#include <string>
#include <vector>

#include "reports/StyledText.h"

class QFont;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace ortello {

class TStrings;

QTextCharFormat ToCharFormat(const TCharFormat& format);
// What the editor shows for a format; properties the format leaves unset come from base.
TCharFormat FromCharFormat(const QTextCharFormat& format, const QFont& base);

// One paragraph per block; a document holding nothing but one empty block has no paragraphs.
TStyledText DocumentToStyledText(const QTextDocument& document);
// Inserts at the cursor: the first paragraph goes into the cursor's block, each
// further one starts a block of its own.
void InsertStyledText(QTextCursor& cursor, const TStyledText& text);

// A clause's lines (RTF, or plain lines) replacing the document's content.
void LoadRtfLines(QTextDocument& document, const TStrings& lines);
// The document as the lines of a clause's Text.
std::vector<std::string> DocumentRtfLines(const QTextDocument& document);

}  // namespace ortello
