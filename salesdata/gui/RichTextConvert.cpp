/*
 * Converts rich text between the editor's QTextDocument and the styled-text model of paragraphs
 * made of formatted runs. Block formats map to paragraph formats, with indents converted between
 * twips and pixels. Character formats map both ways, and properties a document format leaves unset
 * are filled from the document's default font. DocumentToStyledText walks blocks and their
 * fragments to build paragraphs, and InsertStyledText writes paragraphs back through a cursor.
 * LoadRtfLines and DocumentRtfLines join these to the RTF line reader and writer, so a clause's
 * Text can be shown in the editor and stored from it.
 */
#include "salesdata/gui/RichTextConvert.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

#include <cmath>

#include "library/Classes.h"

namespace ortello {

namespace {

// Indents travel in twips; the document lays out in pixels of a 96-dpi screen.
constexpr double kTwipsPerPixel = 15.0;

// Passes the explicit byte count, so the whole std::string is converted, embedded zero bytes
// included.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Each indent is divided by 15, so LeftIndent 720 twips becomes a 48-pixel margin. A negative
// FirstIndent is a first line that hangs left of the paragraph.
QTextBlockFormat ToBlockFormat(const TParaFormat& p) {
    QTextBlockFormat f;
    switch (p.Align) {
        case TParaAlign::paLeft: f.setAlignment(Qt::AlignLeft); break;
        case TParaAlign::paCenter: f.setAlignment(Qt::AlignHCenter); break;
        case TParaAlign::paRight: f.setAlignment(Qt::AlignRight); break;
        case TParaAlign::paJustify: f.setAlignment(Qt::AlignJustify); break;
    }
    f.setLeftMargin(p.LeftIndent / kTwipsPerPixel);
    f.setRightMargin(p.RightIndent / kTwipsPerPixel);
    f.setTextIndent(p.FirstIndent / kTwipsPerPixel);
    // A hanging indent's first tab goes to the indent, as the rich-text control has
    // it (the document counts tab positions from where the first line starts).
    if (p.FirstIndent < 0 && p.LeftIndent > 0)
        f.setTabPositions({QTextOption::Tab(-p.FirstIndent / kTwipsPerPixel, QTextOption::LeftTab)});
    return f;
}

// The reverse of ToBlockFormat, rounding to whole twips, so a 48.0-pixel margin gives 720. Centre
// is tested first, then justify, then right; any other alignment keeps TParaFormat's default. Tab
// positions are not read back.
TParaFormat FromBlockFormat(const QTextBlockFormat& f) {
    TParaFormat p;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) p.Align = TParaAlign::paCenter;
    else if (a & Qt::AlignJustify) p.Align = TParaAlign::paJustify;
    else if (a & Qt::AlignRight) p.Align = TParaAlign::paRight;
    p.LeftIndent = static_cast<int>(std::lround(f.leftMargin() * kTwipsPerPixel));
    p.RightIndent = static_cast<int>(std::lround(f.rightMargin() * kTwipsPerPixel));
    p.FirstIndent = static_cast<int>(std::lround(f.textIndent() * kTwipsPerPixel));
    return p;
}

// Line and paragraph separators inside a fragment become '\n', which InsertStyledText turns back
// into line separators. Object replacement characters are dropped, so a fragment holding only a
// picture yields an empty string.
std::string RunText(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) s += QLatin1Char('\n');
        else if (c == QChar::ObjectReplacementCharacter) continue;  // pictures are not kept
        else s += c;
    }
    return s.toStdString();
}

}  // namespace

// A Size of zero or below becomes 10 points. A Color of 0 sets no foreground at all, so such text
// takes the document's default colour.
QTextCharFormat ToCharFormat(const TCharFormat& format) {
    QTextCharFormat f;
    f.setFontFamilies({Q(format.FontName)});
    f.setFontPointSize(format.Size > 0 ? format.Size : 10);
    f.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.Italic);
    f.setFontUnderline(format.Underline);
    f.setFontStrikeOut(format.Strike);
    if (format.Color != 0) f.setForeground(QColor::fromRgb(format.Color));
    return f;
}

// Each property comes from the format only when the format sets it explicitly, otherwise from
// base. A weight of DemiBold or heavier counts as bold. Underline is read when either underline
// property is set. The colour is masked to its 24 RGB bits, dropping alpha; without a brush, Color
// keeps TCharFormat's default.
TCharFormat FromCharFormat(const QTextCharFormat& format, const QFont& base) {
    TCharFormat c;
    c.FontName = base.family().toStdString();
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty()) c.FontName = families.front().toStdString();
    }
    c.Size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : base.pointSizeF();
    c.Bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold : base.bold();
    c.Italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : base.italic();
    c.Underline = format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
                      ? format.fontUnderline()
                      : base.underline();
    c.Strike = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : base.strikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        c.Color = format.foreground().color().rgb() & 0xFFFFFFu;
    return c;
}

// A one-block document of length 1 or less holds only the block's end mark, so it gives no
// paragraphs rather than one empty one. Fragments that shrink to nothing in RunText add no run.
TStyledText DocumentToStyledText(const QTextDocument& document) {
    TStyledText text;
    const QFont base = document.defaultFont();
    if (document.blockCount() == 1 && document.firstBlock().length() <= 1) return text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        TStyledParagraph p;
        p.Format = FromBlockFormat(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const std::string s = RunText(fragment.text());
            if (!s.empty()) p.Append(s, FromCharFormat(fragment.charFormat(), base));
        }
        // A paragraph with text ends in its last run's format; an empty one keeps its own.
        p.MarkFormat = p.Runs.empty() ? FromCharFormat(block.charFormat(), base) : p.Runs.back().Format;
        text.Paragraphs.push_back(std::move(p));
    }
    return text;
}

// The first paragraph reformats the cursor's current block instead of inserting a new one. As a
// result, loading into a cleared document leaves no empty block at the top, and a group preview
// continues in the block left by the previous clause.
void InsertStyledText(QTextCursor& cursor, const TStyledText& text) {
    for (size_t i = 0; i < text.Paragraphs.size(); ++i) {
        const TStyledParagraph& p = text.Paragraphs[i];
        if (i == 0) {
            cursor.setBlockFormat(ToBlockFormat(p.Format));
            cursor.setBlockCharFormat(ToCharFormat(p.MarkFormat));
        } else {
            cursor.insertBlock(ToBlockFormat(p.Format), ToCharFormat(p.MarkFormat));
        }
        for (const TStyledRun& run : p.Runs) {
            QString s = Q(run.Text);
            // A '\n' inside a run goes back in as a line separator, so the line break stays inside
            // the paragraph rather than starting a new block.
            s.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
            cursor.insertText(s, ToCharFormat(run.Format));
        }
    }
}

// Clears first, so the cursor starts in the single empty block that InsertStyledText fills with
// the first paragraph.
void LoadRtfLines(QTextDocument& document, const TStrings& lines) {
    document.clear();
    QTextCursor cursor(&document);
    InsertStyledText(cursor, ReadRtfLines(lines));
}

std::vector<std::string> DocumentRtfLines(const QTextDocument& document) {
    return WriteRtfLines(DocumentToStyledText(document));
}

}  // namespace ortello
