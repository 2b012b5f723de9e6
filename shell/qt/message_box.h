#pragma once
// The game's message box: a plain OK box. No icon (not on its button nor in
// its title bar), the text from the left margin, OK centred under it, and
// at least as wide as its title needs beside the window manager's buttons.
// It is a QMessageBox to the rest of the program (its keys, its close box,
// what looks for the application's modal box), laid out in a column of its
// own rather than in Qt's grid, which indents the text where an icon would
// stand.
#include <QMessageBox>
#include <QString>

namespace zepo::qt {

// The width, in pixels, of a message box whose whole title shows in the
// window manager's title bar beside its buttons.
int message_box_title_width(const QString& title);

class MessageBox final : public QMessageBox {
public:
    MessageBox(const QString& text, const QString& title, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* e) override;
};

}  // namespace zepo::qt
