// An empty Qt main window of the tool's size, the reference for the
// start-up measurement of bench/startup.py.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1150, 718);
    window.setWindowTitle(QStringLiteral("bare"));
    window.show();
    return app.exec();
}
