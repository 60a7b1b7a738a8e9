#pragma once

class QWidget;

// The editors' one failure: the unit did not confirm a write. Shows the
// editor's code (a warning up to 10000, an error above) and logs it.
void showNoFeedback(QWidget *parent, int code);
