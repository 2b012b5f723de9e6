#include "shell/qt/message_box.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace zepo::qt {

namespace {

// Beside a title the window manager puts the window's icon and up to three
// buttons (four squares, each about a title bar high) and a margin at each end.
constexpr int kTitleBarButtons = 4;
constexpr int kTitleBarButtonWidth = 26;
constexpr int kTitleBarMargins = 2 * 12;

Qt::TextInteractionFlags text_flags(const QWidget* box) {
    return Qt::TextInteractionFlags(box->style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, box));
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

// The window hints a desktop's message box asks for: a title, a close box
// and the window menu, no minimise or maximise button.
MessageBox::MessageBox(const QString& text, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      label_(new QLabel(text, this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    // Not the parent's or the application's icon in the title bar.
    static const QIcon blank = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        return QIcon(pm);
    }();
    setWindowIcon(blank);

    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    label_->setTextInteractionFlags(text_flags(this));
    // A button of its own: no style puts an icon on it, as some do on a
    // button box's standard buttons. In a button box all the same, which
    // sizes it as a dialog's button under every style.
    ok_->setAutoDefault(true);
    ok_->setDefault(true);
    ok_->setFocus();
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    // The box fixes its own size when shown (fit()).
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->addWidget(label_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    column->addWidget(buttons);
    // A strut across the box keeps it as wide as its title bar needs: Qt
    // sizes windows for their titles in a smaller face than window managers
    // draw them in.
    const QMargins margins = column->contentsMargins();
    column->addItem(new QSpacerItem(message_box_title_width(title) - margins.left() - margins.right(), 0,
                                    QSizePolicy::Fixed, QSizePolicy::Minimum));
}

QString MessageBox::text() const { return label_->text(); }

MessageBox* MessageBox::open_one() { return dynamic_cast<MessageBox*>(QApplication::activeModalWidget()); }

void MessageBox::reject() { ok_->click(); }

// The box is as narrow as its text on one line allows; a text wider than
// half the screen (500 pixels at most) wraps at that width. It never grows
// wider than the screen less 480 pixels (1000 at most; a screen 1024 or
// narrower, its whole width). Its height follows, and it cannot be resized.
void MessageBox::fit() {
    if (!isVisible()) return;
    const QSize screen = this->screen()->availableGeometry().size();
    const int widest = screen.width() <= 1024 ? screen.width() : std::min(screen.width() - 480, 1000);
    const int wrap_at = std::min(screen.width() / 2, 500);
    QLayout* column = layout();
    label_->setWordWrap(false);
    column->activate();
    int width = column->totalMinimumSize().width();
    if (width > wrap_at) {
        label_->setWordWrap(true);
        column->activate();
        width = std::min(std::max(wrap_at, column->totalMinimumSize().width()), widest);
    }
    column->activate();
    const int height =
        column->hasHeightForWidth() ? column->totalHeightForWidth(width) : column->totalMinimumSize().height();
    setFixedSize(width, height);
    // Its own changes asked for a new layout, which this one is.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

bool MessageBox::event(QEvent* e) {
    const bool done = QDialog::event(e);
    if (e->type() == QEvent::LayoutRequest) fit();
    return done;
}

void MessageBox::showEvent(QShowEvent* e) {
    // Sized before the dialog centres itself on its parent.
    fit();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    QDialog::showEvent(e);
}

void MessageBox::changeEvent(QEvent* e) {
    if (e->type() == QEvent::StyleChange) label_->setTextInteractionFlags(text_flags(this));
    QDialog::changeEvent(e);
}

}  // namespace zepo::qt
