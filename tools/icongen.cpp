// Writes the program's icon as one PNG per size given on the command line,
// named <size>.png in the folder given first, for the desktop's icon theme.
// The icon itself is drawn by the desktop backend, the same picture the
// window shows.
#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_internal.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> <size>...\n", argv[0]);
        return 2;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) return 1;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || !DrawProgramIcon(size).save(folder.filePath(QString::number(size) + ".png"))) return 1;
    }
    return 0;
}
