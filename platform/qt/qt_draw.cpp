// Text on the paint surface, bitmaps from the resources, the program icon.
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "platform/qt/qt_internal.h"

namespace {

// The status strip is 15 logical pixels high: a small font that fits it.
QFont GuiFont(double pixelRatio) {
    QFont font = QApplication::font();
    font.setPixelSize(std::max(1, int(std::lround(11 * pixelRatio))));
    return font;
}

}  // namespace

void DrawSurfaceText(PaintSurface& surface, int32_t x, int32_t y, const std::string& text) {
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || text.empty()) return;
    // A view onto the caller's pixels; the painter clips to its bounds.
    QImage image(reinterpret_cast<uchar*>(surface.pixels), surface.width, surface.height, qsizetype(surface.stride) * 4,
                 QImage::Format_RGB32);
    QPainter painter(&image);
    const QFont font = GuiFont(surface.pixelRatio);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x, y + QFontMetrics(font).ascent()), ToQString(text));
}

bool LoadBitmapResource(const std::string& name, PixelImage& result) {
    QImage image(":/tiles/" + ToQString(name) + ".bmp");
    if (image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_RGB32);
    result.width = image.width();
    result.height = image.height();
    result.pixels.resize(std::size_t(result.width) * std::size_t(result.height));
    for (int row = 0; row < result.height; ++row) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(row));
        uint32_t* out = result.pixels.data() + std::size_t(row) * std::size_t(result.width);
        for (int col = 0; col < result.width; ++col) out[col] = line[col] | 0xFF000000u;
    }
    return true;
}

// The icon "KALVENTIS": a bomb on a grey tile, drawn rather than stored, at
// any size (the desktop's icon theme takes 16 to 256 pixels).
QImage DrawProgramIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(64, 64, 64), s / 16));
    p.setBrush(QColor(192, 192, 192));
    p.drawRoundedRect(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94), s * 0.12, s * 0.12);
    // Fuse and body.
    p.setPen(QPen(QColor(40, 40, 40), s / 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.62, s * 0.36), QPointF(s * 0.74, s * 0.22));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 120, 20));
    p.drawEllipse(QPointF(s * 0.77, s * 0.18), s * 0.07, s * 0.07);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(s * 0.46, s * 0.56), s * 0.28, s * 0.28);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(s * 0.37, s * 0.47), s * 0.07, s * 0.07);
    p.end();
    return image;
}

QIcon ProgramIcon() {
    QIcon icon;
    // Sharp at every size a title bar or task switcher asks for, also at 200 %.
    for (int size : {16, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
    return icon;
}

void ShowProgramIcon() {
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(ProgramIcon());
}
