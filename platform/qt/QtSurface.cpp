// Text rasterised for the core's surfaces, and surfaces as images.
#include "common/DibSurface.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

// Draws white text on a black 8-bit image, so each grey value is a pixel's coverage; coverage ends
// up as w * h bytes, top row first.
bool cQtPlatform::RenderText(const std::string& faceCp932, int charW, int charH, const std::string& cp932,
                             std::vector<uint8_t>& coverage, int& w, int& h)
{
    QFont f(QtFromCp932(faceCp932.empty() ? std::string("IPAGothic") : faceCp932));
    f.setPixelSize(charH > 0 ? charH : 12);
    // Qt's stretch is a percentage, and a width of half the height counts as 100: 8 by 16 gives 8
    // * 200 / 16 = 100, 16 by 16 gives 200.
    if (charW > 0 && charH > 0)
        f.setStretch(std::clamp(charW * 200 / charH, 1, 4000));
    QString text = QtFromCp932(cp932);
    QFontMetrics fm(f);
    // Empty text still gets one column, because a QImage of zero width is null and cannot be
    // painted on.
    w = std::max(1, fm.horizontalAdvance(text));
    h = std::max(1, fm.height());
    QImage img(w, h, QImage::Format_Grayscale8);
    img.fill(0);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(0, fm.ascent(), text);
    p.end();
    coverage.resize(size_t(w) * h);
    // QImage pads scan lines to 4 bytes while coverage is packed, so rows are copied singly: w = 5
    // takes 5 of 8 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(&coverage[size_t(y) * w], img.constScanLine(y), size_t(w));
    return true;
}

QImage DibToQImage(const cDibSurface& s)
{
    if (s.IsEmpty())
        return QImage();
    if (s.Bits() == 24) {
        QImage img(s.Width(), s.Height(), QImage::Format_RGB888);
        for (int y = 0; y < s.Height(); ++y) {
            const uint8_t* src = s.Bits8() + size_t(y) * s.Stride();
            uint8_t* dst = img.scanLine(y);
            for (int x = 0; x < s.Width(); ++x) {
                // The surface stores blue first and RGB888 red first, so the outer bytes swap.
                dst[x * 3 + 0] = src[x * 3 + 2];
                dst[x * 3 + 1] = src[x * 3 + 1];
                dst[x * 3 + 2] = src[x * 3 + 0];
            }
        }
        return img;
    }
    QImage img(s.Width(), s.Height(), QImage::Format_Indexed8);
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(s.ColorTable()[i].rgbRed, s.ColorTable()[i].rgbGreen, s.ColorTable()[i].rgbBlue);
    img.setColorTable(table);
    for (int y = 0; y < s.Height(); ++y)
        std::memcpy(img.scanLine(y), s.Bits8() + size_t(y) * s.Stride(), size_t(s.Width()));
    return img;
}
