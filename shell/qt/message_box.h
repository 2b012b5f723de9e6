#pragma once
// The game's message box: a plain OK box. No icon (not on its button nor in
// its title bar), the text from the left margin, OK centred under it, and
// at least as wide as its title needs beside the window manager's buttons.
// It is a dialog of the game's own, with the keys of a desktop's message
// box: Enter, and Space on the focused OK, press OK, and so do Escape and
// the close box, for OK is the only answer.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace zepo::qt {

// The width, in pixels, of a message box whose whole title shows in the
// window manager's title bar beside its buttons.
int message_box_title_width(const QString& title);

class MessageBox final : public QDialog {
public:
    MessageBox(const QString& text, const QString& title, QWidget* parent = nullptr);

    QString text() const;
    QLabel* text_label() const { return label_; }
    QPushButton* ok_button() const { return ok_; }

    // The message box the application waits on, if its modal window is one.
    static MessageBox* open_one();

    // Escape and the close box press OK.
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void fit();

    QLabel* label_;
    QPushButton* ok_;
};

}  // namespace zepo::qt
