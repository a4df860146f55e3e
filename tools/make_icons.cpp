// A build tool: the program's icon (icon 3000, a 32 x 32 picture) as the desktop's icon files.
// PNG files in the sizes of the hicolor theme, and an SVG whose squares are the picture's
// pixels. Enlarged sizes repeat whole pixels, so the drawing stays sharp; 16 x 16 averages each
// square of four.
//
//   make_icons ICON.xpm OUT_DIR    writes OUT_DIR/16x16/kestal.png ... OUT_DIR/128x128/kestal.png
//                                  and OUT_DIR/scalable/kestal.svg; status 1 on failure
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128};

QString svgOf(const QImage& image) {
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << image.width() << "\" height=\"" << image.height()
        << "\" viewBox=\"0 0 " << image.width() << ' ' << image.height() << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.height(); ++y) {
        // One rectangle for each run of pixels of one colour in the row.
        for (int x = 0; x < image.width();) {
            const QRgb colour = image.pixel(x, y);
            int end = x + 1;
            while (end < image.width() && image.pixel(end, y) == colour) {
                ++end;
            }
            if (qAlpha(colour) != 0) {
                out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\""
                    << QColor(colour).name() << "\"/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    return svg;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_icons ICON.xpm OUT_DIR\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage icon = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (const int size : kSizes) {
        const Qt::TransformationMode mode = size < icon.width() ? Qt::SmoothTransformation : Qt::FastTransformation;
        const QString folder = QString("%1x%1").arg(size);
        if (!out.mkpath(folder) ||
            !icon.scaled(size, size, Qt::IgnoreAspectRatio, mode).save(out.filePath(folder + "/kestal.png"))) {
            std::fprintf(stderr, "make_icons: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    QFile svg(out.filePath("scalable/kestal.svg"));
    if (!out.mkpath("scalable") || !svg.open(QIODevice::WriteOnly) || svg.write(svgOf(icon).toUtf8()) < 0) {
        std::fputs("make_icons: cannot write the SVG icon\n", stderr);
        return 1;
    }
    return 0;
}
