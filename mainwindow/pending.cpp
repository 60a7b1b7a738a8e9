// Members that later parts of the tool fill, each in its own folder, as
// listed below. Until then they do nothing; move each definition out of
// this file when its part is built.
#include "mainwindow/mainwindow.h"

// Remote-control mapping (mapping/)
void MainWindow::onExtInCalled(uchar, uchar, uchar) {}
