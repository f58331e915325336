// The yardstick for start-up: the least a Qt program does before its first
// frame is on screen (a window with one line of text).
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("A trivial window");
    label.setWindowTitle("Trivial window");
    label.resize(200, 200);
    label.show();
    return QApplication::exec();
}
