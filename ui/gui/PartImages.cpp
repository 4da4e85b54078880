/*
 * Builds the part lists' images in code. The window's own icons are painted with QPainter. The
 * percent icons are copied pixel by pixel from cells of a digit strip, which is either the
 * built-in one drawn from the glyph table or one loaded later. TVelmarImageList keeps the own
 * images at indices 0 to kOwnImageCount - 1 and appends the percent icons after them. Loading a
 * new strip therefore truncates back to that prefix before appending.
 */
#include "ui/gui/PartImages.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/PartTexts.h"

namespace ortello {

namespace {
// Glyphs of the strip, 5 columns each ('#' ink), rows 1 to 8 of its 10.
const char* const kGlyphs[11][8] = {
    {".##..", "#..#.", "#..#.", "#..#.", "#..#.", "#..#.", "#..#.", ".##.."},  // 0
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // 1
    {".##..", "#..#.", "...#.", "..#..", ".#...", "#....", "#....", "####."},  // 2
    {".##..", "#..#.", "...#.", "..#..", "...#.", "...#.", "#..#.", ".##.."},  // 3
    {"...#.", "..##.", ".#.#.", "#..#.", "####.", "...#.", "...#.", "...#."},  // 4
    {"####.", "#....", "###..", "...#.", "...#.", "...#.", "#..#.", ".##.."},  // 5
    {".##..", "#....", "#....", "###..", "#..#.", "#..#.", "#..#.", ".##.."},  // 6
    {"####.", "...#.", "...#.", "..#..", "..#..", ".#...", ".#...", ".#..."},  // 7
    {".##..", "#..#.", "#..#.", ".##..", "#..#.", "#..#.", "#..#.", ".##.."},  // 8
    {".##..", "#..#.", "#..#.", "#..#.", ".###.", "...#.", "...#.", ".##.."},  // 9
    {"##..#", "##..#", "...#.", "..#..", "..#..", ".#...", "#..##", "#..##"},  // %
};
// Width of one glyph cell in the strip, and also the horizontal step between digits in an icon.
constexpr int kCell = 5;
constexpr int kStripHeight = 10;
}  // namespace

QImage DefaultPercentStrip() {
    // Eleven cells of five pixels give the 55-pixel width. Glyph rows go to y 1 to 8, so the top
    // and bottom rows stay white.
    QImage strip(11 * kCell, kStripHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int g = 0; g < 11; ++g)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < kCell; ++x)
                if (kGlyphs[g][y][x] == '#') strip.setPixel(g * kCell + x, y + 1, qRgb(0, 0, 0));
    return strip;
}

QVector<QImage> BuildPercentIcons(const QImage& stripIn, const QColor& background) {
    // Converting to ARGB32 gives pixel() a known layout whatever format the caller's strip has.
    const QImage strip = stripIn.convertToFormat(QImage::Format_ARGB32);
    auto copyCell = [&](QImage& icon, int cell, int atX) {
        // Bounds checks against the strip's size let a strip smaller than 55 by 10 be used; pixels
        // it lacks simply stay background.
        for (int y = 0; y < kStripHeight && y < strip.height(); ++y)
            for (int x = 0; x < kCell; ++x) {
                const int sx = cell * kCell + x;
                if (sx >= strip.width()) continue;
                const QRgb c = strip.pixel(sx, y);
                // Only pure white, with alpha ignored, is skipped. Every other colour is copied
                // fully opaque.
                if ((c & 0xFFFFFF) == 0xFFFFFF) continue;  // white: the background shows
                // Rows are shifted down by 3, so strip row y lands on icon row y + 3, and a 10-row
                // strip ends at row 12 of 16.
                icon.setPixel(atX + x, 3 + y, c | 0xFF000000u);
            }
    };
    QVector<QImage> icons;
    icons.reserve(kPercentIconCount);
    for (int p = 1; p <= kPercentIconCount; ++p) {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(background);
        // Worked example: p = 7 draws cell 7 at x 5 to 9 and cell 10 at x 11 to 15, leaving x 0 to
        // 4 as background. p = 42 also draws cell 4 at x 0 to 4 and then cell 2 at x 5 to 9.
        if (p >= 10) copyCell(icon, p / 10, 0);
        copyCell(icon, p % 10, 5);
        copyCell(icon, 10, 11);
        icons.push_back(icon);
    }
    return icons;
}

namespace {
// Paints one own image by index. kPictureImage and kSpecificationImage get their own drawings, and
// every other index gets a folder, with the open flap added only for index 3.
QPixmap DrawOwnImage(int which) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Outlines use half-pixel coordinates, so the 1-pixel pen lines fall on pixel centres under
    // antialiasing.
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
        case kPictureImage: {  // a framed landscape
            p.setPen(QColor(70, 70, 70));
            p.setBrush(QColor(200, 230, 255));
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 150, 60));
            QPainterPath hill;
            hill.moveTo(2, 13);
            hill.lineTo(6, 7);
            hill.lineTo(9, 10);
            hill.lineTo(11, 8);
            hill.lineTo(14, 13);
            p.drawPath(hill);
            p.setBrush(QColor(240, 190, 40));
            p.drawEllipse(QPointF(11.5, 5.5), 1.6, 1.6);
            break;
        }
        case kSpecificationImage: {  // a data sheet
            p.setPen(QColor(60, 60, 110));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3.5, 1.5, 9, 13));
            p.setPen(QColor(40, 90, 180));
            // Five ruled lines at y 4.5 to 12.5; the last one stops at x 8 so it reads as a short
            // final line.
            for (int y = 4; y <= 12; y += 2) p.drawLine(QPointF(5, y + 0.5), QPointF(y == 12 ? 8 : 11, y + 0.5));
            break;
        }
        default: {  // folders, closed and open
            p.setPen(QColor(150, 110, 20));
            p.setBrush(QColor(240, 200, 90));
            p.drawRect(QRectF(1.5, 4.5, 13, 9));
            p.drawRect(QRectF(1.5, 3.5, 5, 1));
            if (which == 3) {
                p.setBrush(QColor(250, 225, 140));
                QPainterPath flap;
                flap.moveTo(3.5, 7.5);
                flap.lineTo(15.5, 7.5);
                flap.lineTo(13.5, 13.5);
                flap.lineTo(1.5, 13.5);
                flap.closeSubpath();
                p.drawPath(flap);
            }
            break;
        }
    }
    return pm;
}
}  // namespace

TVelmarImageList::TVelmarImageList() {
    for (int i = 0; i < kOwnImageCount; ++i) images_.push_back(DrawOwnImage(i));
}

void TVelmarImageList::LoadPercentStrip(const QImage& strip) {
    // Resizing drops any earlier percent icons but keeps the own images, so repeated loads never
    // grow the list beyond the own images plus one set of icons.
    images_.resize(kOwnImageCount);
    for (const QImage& icon : BuildPercentIcons(strip)) images_.push_back(QPixmap::fromImage(icon));
    // OnCreated is raised after every load, not just the first, so listeners can fetch the images
    // again.
    if (OnCreated) OnCreated();
}

QPixmap TVelmarImageList::Image(int index) const {
    // Out-of-range indices, including percent indices before any strip is loaded, give a null
    // pixmap rather than failing.
    return index >= 0 && index < images_.size() ? images_[index] : QPixmap();
}

}  // namespace ortello
