#pragma once
// Drawing a scene from the run time's model: the pictures, the fonts and
// the order in which the controls lie on one another.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/qt/caption_lines.h"
#include "shell/runtime/scene.h"

class QPainter;
class QWidget;

namespace zepo::qt {

inline QColor to_qcolor(Color c) { return QColor(red_of(c), green_of(c), blue_of(c)); }

// Twips to whole pixels, rounding toward minus infinity as the run time's
// repaint bounds do, so that a control never paints outside them.
inline int to_px(Twips t) { return t >= 0 ? t / kTwipsPerPixel : -((-t + kTwipsPerPixel - 1) / kTwipsPerPixel); }
inline QRect to_px(const Rect& r) {
    const int x = to_px(r.left), y = to_px(r.top);
    return QRect(x, y, to_px(r.left + r.width) - x, to_px(r.top + r.height) - y);
}

// A plain Windows bitmap (BITMAPINFOHEADER, uncompressed, 24 bits or 8 with
// a palette: what the game's pictures are), as RGB32; null for anything
// else, which Qt's own reader is left to read.
QImage read_plain_bmp(const QByteArray& bytes);

// The picture assets, decoded from the resources while a shown scene can
// show them, and the fonts.
class Assets {
public:
    Assets();
    // A null image when the asset is missing (reported once).
    const QImage& picture(const Picture& p);
    const QFont& font(const Font& f);

    // Takes the pictures that the scene's images can show (a frame chain
    // copies its holders' pictures into its display) until the scene lets
    // them go. Those it shows now are decoded at once, for its first frame;
    // the others wait for read_one().
    void retain(const Scene& s);
    // Drops the pictures that no retaining scene needs any more.
    void release(const Scene& s);
    // Decodes one retained picture not decoded yet; false: none was left.
    // One at a time, so that ticks due meanwhile wait for one picture at most.
    bool read_one();
    // Some retained picture may not be decoded yet.
    bool waiting() const { return waiting_; }
    bool decoded(const Picture& p) const {
        const auto it = pictures_.find(p.id);
        return it != pictures_.end() && it->second.read;
    }

    // The fonts the scenes name stand for these families here.
    static QString family_for(std::string_view name);
    static constexpr double kDefaultPoints = 8.25;
    static constexpr int kDefaultStretch = 95;  // percent
    // The face stands for 8-point MS Sans Serif, whose widths the labels'
    // lines are broken with too.
    static bool original_widths(const Font& f);

    // The cached picture of a scene's media clip; null: the clip is blank.
    std::function<const QImage*(const Scene&, int control)> clip_picture;

private:
    struct Decoded {
        QImage image;
        int owners = 0;  // retaining scenes; 0: painted outside any (kept until a release)
        bool read = false;
    };
    const QImage& read(std::map<std::string, Decoded, std::less<>>::iterator it);
    std::map<std::string, Decoded, std::less<>> pictures_;
    std::map<const Scene*, std::vector<std::string>> retained_;
    std::map<std::tuple<std::string, double, bool>, QFont> fonts_;
    QStringList families_;
    bool waiting_ = false;
};

// The lines of a label `width` pixels wide that shows `caption` in `f`.
std::vector<CaptionLine> caption_lines(QStringView caption, const Font& f, int width, Assets& assets);
// Writes a label's caption from the top left of `box` in those lines, in the
// painter's pen; nothing is clipped.
void draw_caption(QPainter& p, const QRect& box, const QString& caption, const Font& f, Assets& assets);

// Paints the part `area` of the scene, back to front. `style_widget` lends
// its style and palette to the buttons.
void paint_scene(QPainter& p, const Scene& s, const QRect& area, const QWidget* style_widget, Assets& assets);

}  // namespace zepo::qt
