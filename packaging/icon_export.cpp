// Build tool: turns the program's 32 x 32 pixel-art icon into the files an installation and a
// Windows build need, all showing the same pixels:
//   NAME-32.png … NAME-256.png   whole-pixel enlargements for the hicolor theme
//   NAME.svg                     the same pixels as squares, for the scalable theme size
//   NAME.ico                     a 256-colour Windows icon
// Usage: icon_export ICON.xpm OUT_DIR NAME
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

bool WritePngs(const QImage& icon, const QString& base) {
    for (int size : {32, 64, 128, 256}) {
        const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!scaled.save(QStringLiteral("%1-%2.png").arg(base).arg(size), "PNG")) return false;
    }
    return true;
}

bool WriteSvg(const QImage& icon, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\""
           " shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width();) {
            const QRgb colour = icon.pixel(x, y);
            int run = 1;
            while (x + run < icon.width() && icon.pixel(x + run, y) == colour) ++run;
            out << QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                       .arg(x)
                       .arg(y)
                       .arg(run)
                       .arg(QColor(colour).name());
            x += run;
        }
    }
    out << "</svg>\n";
    return out.status() == QTextStream::Ok;
}

void Put16(QByteArray& out, int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void Put32(QByteArray& out, int v) {
    Put16(out, v & 0xFFFF);
    Put16(out, (v >> 16) & 0xFFFF);
}

bool WriteIco(const QImage& icon, const QString& path) {
    const QImage indexed = icon.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const int side = indexed.width();
    const int mask_row = 4;  // one bit a pixel, rows padded to four bytes; all clear: no transparency
    const int image_bytes = 40 + 256 * 4 + side * side + side * mask_row;

    QByteArray out;
    // clang-format off
    Put16(out, 0); Put16(out, 1); Put16(out, 1);                 // icon directory, one image
    out.append(char(side)).append(char(side)).append(char(0)).append(char(0));
    Put16(out, 1); Put16(out, 8); Put32(out, image_bytes); Put32(out, 22);
    Put32(out, 40); Put32(out, side); Put32(out, 2 * side);      // bitmap header: colour and mask rows
    Put16(out, 1); Put16(out, 8); Put32(out, 0); Put32(out, side * side + side * mask_row);
    Put32(out, 0); Put32(out, 0); Put32(out, 256); Put32(out, 0);
    // clang-format on
    for (int k = 0; k < 256; ++k) {
        const QRgb c = k < indexed.colorCount() ? indexed.color(k) : 0;
        out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    }
    for (int y = side - 1; y >= 0; --y) out.append(reinterpret_cast<const char*>(indexed.constScanLine(y)), side);
    out.append(QByteArray(side * mask_row, '\0'));

    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_export ICON.xpm OUT_DIR NAME\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.size() != QSize(32, 32) || icon.hasAlphaChannel()) {
        std::fprintf(stderr, "%s: not an opaque 32 x 32 image\n", argv[1]);
        return 1;
    }
    const QString base = QString::fromLocal8Bit(argv[2]) + '/' + QString::fromLocal8Bit(argv[3]);
    if (!WritePngs(icon, base) || !WriteSvg(icon, base + ".svg") || !WriteIco(icon, base + ".ico")) {
        std::fprintf(stderr, "cannot write the icon files under %s\n", argv[2]);
        return 1;
    }
    return 0;
}
