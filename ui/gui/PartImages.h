// The image list the part lists draw from: the window's own pictures first
// (picture, specification, two folder images), then one percent icon for each of
// 1 % to 99 %, built from a strip of digit glyphs.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QVector>

#include <functional>

namespace ortello {

// The bundled percent strip: digits 0 to 9 at 5 pixels each, then a "%" glyph,
// 55 by 10 pixels, black on white.
QImage DefaultPercentStrip();

// The 99 icons of 16 by 16 pixels for 1 % to 99 %: two digits with leading zeros
// dropped, right-aligned in a 10-pixel field at height 3, the "%" glyph at pixels
// 11 to 15. White in the strip becomes `background` (transparent by default, so
// the row's own background shows, selected or not).
QVector<QImage> BuildPercentIcons(const QImage& strip, const QColor& background = Qt::transparent);

class TVelmarImageList {
public:
    TVelmarImageList();

    // Replaces the percent icons with those built from the strip, then raises OnCreated.
    void LoadPercentStrip(const QImage& strip);
    int Count() const { return images_.size(); }
    // The image at index, or a null pixmap.
    QPixmap Image(int index) const;
    QSize ImageSize() const { return {16, 16}; }

    std::function<void()> OnCreated;

private:
    QVector<QPixmap> images_;
};

}  // namespace ortello
