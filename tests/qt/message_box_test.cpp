// Every message box the game opens, as the host lays it out: its whole
// title fits the window manager's title bar, and it is a plain OK box, with
// no icon anywhere and the button centred under the text.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QWindow>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/qt/host.h"
#include "shell/qt/message_box.h"

namespace zepo::qt {
namespace {

struct BoxCase {
    const char* text;
    const char* title;
};

// What the scenes' handlers pass to ShowMessageBox; a box without a title
// of its own is titled with the application's.
const BoxCase kBoxes[] = {
    {"un bonne bière", "Hhumm!!!"},
    {"ouff c'est 'hot' ca", "Aarrr"},
    {"la porte est barré", "Z.E.P.O"},
    {"une drôle d'odeur flotte dans l'air", "Z.E.P.O."},
    {"quand on manque de papier", "ouach"},
    {"vous trouver une veille brosse a dent", "Z.E.P.O."},
    {"une bonne piss", "haaa"},
    {"une p'tit vite asoir", "Hoho"},
    {"merci d'avoir essayer Z.E.P.O.", "Z.E.P.O"},
    {"merci de me visité", "Qel's Fenmarsh"},
    {"Prend ca trou de cul", "Ouuuu"},
    {"brule sale chien", "hahaha"},
    {"prend ca épais", "Z.E.P.O."},
    {"tu vien de te faire arrèter", "pauvre con"},
    {"envoye en de dans", "Z.E.P.O"},
};

// Some desktops' styles put a standard icon on every dialog button.
class IconsOnButtons : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }
};

struct Seen {
    std::string title, text;
    int width = 0;
    bool box_icon = true, button_icon = true;
    int button_offset = 1000;  // button's centre from the box's centre
    bool button_below_text = false;
    int text_indent = 1000;  // the text's left edge beyond the box's margin
    bool title_icon = true;
};

bool blank(const QIcon& icon) {
    const QImage img = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) return false;
    return true;
}

Seen open_box(QtHost& host, const BoxCase& c) {
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        MessageBox* box = MessageBox::open_one();
        ASSERT_NE(box, nullptr) << "no modal box open";
        QAbstractButton* ok = box->ok_button();
        QLabel* label = box->text_label();
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(label, nullptr);
        seen.title = box->windowTitle().toStdString();
        seen.text = box->text().toStdString();
        seen.width = box->width();
        seen.box_icon = false;
        for (const QLabel* l : box->findChildren<QLabel*>())
            if (!l->pixmap().isNull()) seen.box_icon = true;
        seen.button_icon = !ok->icon().isNull();
        const QRect b(ok->mapTo(box, QPoint(0, 0)), ok->size());
        seen.button_offset = std::abs(b.center().x() - box->rect().center().x());
        seen.button_below_text = label->mapTo(box, QPoint(0, label->height())).y() <= b.top();
        seen.text_indent = label->mapTo(box, QPoint(0, 0)).x() - box->layout()->contentsMargins().left();
        seen.title_icon = !blank(box->windowIcon());
        ok->click();
    });
    host.message_box(c.text, c.title);
    return seen;
}

TEST(MessageBoxes, WholeTitleAndAPlainOkBox) {
    const QString was = QApplication::style()->name();
    QApplication::setStyle(new IconsOnButtons);  // the application owns it
    // A box must not show the application's icon in its title bar either.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(red));
    QtHost host([] { return Millis(0); });
    // The title bar's face, bold, as window managers draw titles.
    QFont title_face = QApplication::font("QMdiSubWindowTitleBar");
    title_face.setBold(true);
    const QFontMetrics title_metrics(title_face);
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.title);
        const Seen seen = open_box(host, c);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.text, c.text);
        // At least the title and three buttons of 16 pixels, the smallest
        // any window manager draws.
        EXPECT_GE(seen.width, title_metrics.horizontalAdvance(QString::fromUtf8(c.title)) + 3 * 16);
        EXPECT_GE(seen.width, message_box_title_width(QString::fromUtf8(c.title)));
        EXPECT_FALSE(seen.box_icon);
        EXPECT_FALSE(seen.button_icon);
        EXPECT_LE(seen.button_offset, 1);
        EXPECT_TRUE(seen.button_below_text);
        EXPECT_LE(seen.text_indent, 4) << "the text keeps to the left margin";
        EXPECT_FALSE(seen.title_icon);
    }
    QApplication::setWindowIcon(QIcon());
    QApplication::setStyle(was);
}

// The keys that answer a box, as they did when the game used Qt's own box:
// Enter (either), Escape and Space press OK, and so does the window
// manager's close request.
struct Answer {
    const char* name;
    int key;  // 0: the close request
    Qt::KeyboardModifiers mods;
};

void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

class MessageBoxAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(MessageBoxAnswer, PressesOk) {
    const Answer& a = GetParam();
    QtHost host([] { return Millis(0); });
    bool answered = false, closed_by_hand = false;
    QTimer::singleShot(0, [&] {
        MessageBox* box = MessageBox::open_one();
        ASSERT_NE(box, nullptr) << "no modal box open";
        QObject::connect(box->ok_button(), &QAbstractButton::clicked, [&] { answered = true; });
        box->activateWindow();
        box->ok_button()->setFocus();
        if (a.key) {
            QKeyEvent press(QEvent::KeyPress, a.key, a.mods);
            QCoreApplication::sendEvent(box->windowHandle(), &press);
            QKeyEvent release(QEvent::KeyRelease, a.key, a.mods);
            QCoreApplication::sendEvent(box->windowHandle(), &release);
        } else {
            box->close();
        }
        QCoreApplication::processEvents();
        // Still open: the key did nothing; the test must not hang on it.
        if (QApplication::activeModalWidget() == box) {
            closed_by_hand = true;
            box->done(0);
        }
    });
    host.message_box("un bonne bière", "Hhumm!!!");
    EXPECT_FALSE(closed_by_hand) << "the box stayed open";
    if (a.key) {
        EXPECT_TRUE(answered) << "not by its OK";
    }
}

const Answer kAnswers[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"EnterOnTheKeypad", Qt::Key_Enter, Qt::KeypadModifier},
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"CloseRequest", 0, Qt::NoModifier},
};
INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxAnswer, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zepo::qt
