#include "shell/qt/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace zepo::qt {

namespace {

// Beside a title the window manager puts the window's icon and up to three
// buttons (four squares, each about a title bar high) and a margin at each end.
constexpr int kTitleBarButtons = 4;
constexpr int kTitleBarButtonWidth = 26;
constexpr int kTitleBarMargins = 2 * 12;

QDialogButtonBox* buttons_of(QMessageBox& box) {
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    return ok ? qobject_cast<QDialogButtonBox*>(ok->parentWidget()) : nullptr;
}

}  // namespace

int message_box_title_width(const QString& title) {
    // The window manager draws titles in its own face, mostly bold and
    // rarely smaller than 10 points: Qt's title-bar face, made at least that.
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    if (f.pointSizeF() > 0 && f.pointSizeF() < 10) f.setPointSizeF(10);
    if (f.pixelSize() > 0 && f.pixelSize() < 13) f.setPixelSize(13);
    return QFontMetrics(f).horizontalAdvance(title) + kTitleBarButtons * kTitleBarButtonWidth + kTitleBarMargins;
}

MessageBox::MessageBox(const QString& text, const QString& title, QWidget* parent)
    : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent) {
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::ApplicationModal);
    // No icon, not even the one some styles put on OK.
    if (QAbstractButton* ok = button(QMessageBox::Ok)) ok->setIcon(QIcon());
    // Nor the parent's or the application's icon in the title bar.
    static const QIcon blank = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        return QIcon(pm);
    }();
    setWindowIcon(blank);

    // The label that shows the text (the box's only one that is not hidden).
    QLabel* label = nullptr;
    for (QLabel* l : findChildren<QLabel*>())
        if (!l->isHidden() && l->text() == text) label = l;
    QDialogButtonBox* buttons = buttons_of(*this);
    if (!label || !buttons) return;  // then Qt's own layout stays: a box all the same
    buttons->setCenterButtons(true);
    const QMargins margins = layout()->contentsMargins();
    delete layout();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margins);
    // QMessageBox fixes its size itself when shown.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->addWidget(label);
    column->addWidget(buttons);
    // Qt sizes a box for its title in the box's own face with a small
    // margin, which the window manager's title bar cuts short: a strut
    // across the box keeps it as wide as its title bar needs.
    column->addItem(new QSpacerItem(message_box_title_width(title) - margins.left() - margins.right(), 0,
                                    QSizePolicy::Fixed, QSizePolicy::Minimum));
}

void MessageBox::changeEvent(QEvent* e) {
    QMessageBox::changeEvent(e);
    // A new style brings back its own placing of the buttons.
    if (e->type() == QEvent::StyleChange)
        if (QDialogButtonBox* buttons = buttons_of(*this)) buttons->setCenterButtons(true);
}

}  // namespace zepo::qt
