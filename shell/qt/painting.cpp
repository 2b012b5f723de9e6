#include "shell/qt/painting.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

// Outside any namespace, as Q_INIT_RESOURCE wants. The pictures sit in a
// static library, whose unreferenced objects the linker would drop.
static void init_assets() { Q_INIT_RESOURCE(zepo_assets); }

namespace zepo::qt {

namespace {

constexpr const char* kDefaultFamily = "Liberation Sans";

bool windowed(Kind k) { return k == Kind::Button || k == Kind::Frame || k == Kind::Clip; }

QString text_of(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Where an Image's picture lands: its whole rectangle when stretched, the
// picture's own size from its corner otherwise.
QRect image_target(const Scene& s, int id, const QImage& img) {
    const QRect r = to_px(s.placement_of(id));
    return s.control(id).design->stretch ? r : QRect(r.topLeft(), img.size());
}

void paint_image(QPainter& p, const Scene& s, int id, Assets& assets) {
    const ControlState& c = s.control(id);
    if (!c.picture) return;  // an Image without a picture shows nothing
    const QImage& img = assets.picture(*c.picture);
    if (img.isNull()) return;
    const QRect r = image_target(s, id, img);
    if (c.design->stretch)
        p.drawImage(r, img);
    else
        p.drawImage(r.topLeft(), img);
}

// The front-most top-level Image whose opaque picture covers all of
// `area`: what lies behind it there would be painted over. -1: none.
int covering_image(const Scene& s, const QRect& area, Assets& assets) {
    const auto& cs = s.controls();
    for (int id = 0; id < int(cs.size()); ++id) {
        const ControlState& c = cs[std::size_t(id)];
        if (c.kind() != Kind::Image || c.design->container >= 0 || !c.visible || !c.picture) continue;
        const QImage& img = assets.picture(*c.picture);
        if (img.isNull() || img.hasAlphaChannel()) continue;
        if (image_target(s, id, img).contains(area)) return id;
    }
    return -1;
}

void paint_label(QPainter& p, const Scene& s, int id, Assets& assets) {
    const ControlState& c = s.control(id);
    const QRect r = to_px(s.placement_of(id));
    p.fillRect(r, to_qcolor(c.design->back_color.value_or(kDefaultBackColor)));
    if (c.caption.empty()) return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(to_qcolor(c.fore_color.value_or(kDefaultTextColor)));
    draw_caption(p, r, text_of(c.caption), c.design->font, assets);
    p.restore();
}

void paint_line(QPainter& p, const Scene& s, int id) {
    const ControlState& c = s.control(id);
    const int w = std::max(1, c.design->border_width);
    // Flat ends: a line parked just beyond the window's edge leaves no dot.
    QPen pen(to_qcolor(c.design->border_color.value_or(kDefaultTextColor)), w, Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    p.setPen(pen);
    const double k = kTwipsPerPixel;
    QPointF offset;
    if (c.design->container >= 0) {
        const Rect f = s.placement_of(c.design->container);
        offset = QPointF(f.left / k, f.top / k);
    }
    p.drawLine(QLineF(c.x1 / k, c.y1 / k, c.x2 / k, c.y2 / k).translated(offset));
}

void paint_shape(QPainter& p, const Scene& s, int id) {
    const ControlState& c = s.control(id);
    const int w = std::max(1, c.design->border_width);
    const QRectF r = QRectF(to_px(s.placement_of(id)));
    // The outline lies inside the control's rectangle.
    const QRectF inner = r.adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    const double radius = std::min(r.width(), r.height()) / 8.0;
    p.setPen(QPen(to_qcolor(kDefaultTextColor), w));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner, radius, radius);
}

void paint_button(QPainter& p, const Scene& s, int id, const QWidget* w, Assets& assets) {
    const ControlState& c = s.control(id);
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.rect = to_px(s.placement_of(id));
    opt.text = text_of(c.caption);
    opt.state &= ~(QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_MouseOver |
                   QStyle::State_Sunken | QStyle::State_Raised);
    if (c.enabled) {
        opt.state |= QStyle::State_Enabled;
    } else {
        opt.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    opt.state |= s.pressed() == id ? QStyle::State_Sunken : QStyle::State_Raised;
    if (s.focus() == id) opt.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    const QFont& f = assets.font(c.design->font);
    p.save();
    p.setFont(f);
    opt.fontMetrics = QFontMetrics(f);
    w->style()->drawControl(QStyle::CE_PushButton, &opt, &p, w);
    p.restore();
}

void paint_frame(QPainter& p, const Scene& s, int id, const QWidget* w) {
    QStyleOptionFrame opt;
    opt.initFrom(w);
    opt.rect = to_px(s.placement_of(id));
    opt.features = QStyleOptionFrame::Flat;
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.state &= ~QStyle::State_HasFocus;
    if (!s.control(id).enabled) opt.state &= ~QStyle::State_Enabled;
    w->style()->drawPrimitive(QStyle::PE_FrameGroupBox, &opt, &p, w);
}

void paint_clip(QPainter& p, const Scene& s, int id, const QWidget* w, Assets& assets) {
    QStyleOptionFrame opt;
    opt.initFrom(w);
    opt.rect = to_px(s.placement_of(id));
    opt.state |= QStyle::State_Sunken;
    opt.lineWidth = 2;
    p.fillRect(opt.rect, w->palette().window());
    // The cached picture at its own size, cut off at the frame.
    if (const QImage* picture = assets.clip_picture ? assets.clip_picture(s, id) : nullptr) {
        const QRect inside = opt.rect.adjusted(opt.lineWidth, opt.lineWidth, -opt.lineWidth, -opt.lineWidth);
        p.save();
        p.setClipRect(inside, Qt::IntersectClip);
        p.drawImage(inside.topLeft(), *picture);
        p.restore();
    }
    w->style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, w);
}

struct Painter {
    QPainter& p;
    const Scene& s;
    QRect area;
    const QWidget* w;
    Assets& assets;

    bool meets(int id) const {
        const PixelRect b = s.pixel_bounds(id);
        return QRect(b.x, b.y, b.width, b.height).intersects(area);
    }

    // The controls held by `parent` (-1: the scene): images, labels, lines
    // and shapes first, the earlier in the list in front; then buttons and
    // frames above them, a frame with its own children. The first layer
    // starts at `bottom`: those behind it are hidden.
    void layer(int parent, int bottom = -1) {
        const auto& cs = s.controls();
        for (int id = bottom >= 0 ? bottom : int(cs.size()) - 1; id >= 0; --id) {
            const ControlState& c = cs[std::size_t(id)];
            if (c.design->container != parent || !c.visible || windowed(c.kind()) || !meets(id)) continue;
            switch (c.kind()) {
                case Kind::Image: paint_image(p, s, id, assets); break;
                case Kind::Label: paint_label(p, s, id, assets); break;
                case Kind::Line: paint_line(p, s, id); break;
                case Kind::Shape: paint_shape(p, s, id); break;
                default: break;
            }
        }
        for (int id = int(cs.size()) - 1; id >= 0; --id) {
            const ControlState& c = cs[std::size_t(id)];
            if (c.design->container != parent || !c.visible || !windowed(c.kind()) || !meets(id)) continue;
            switch (c.kind()) {
                case Kind::Button: paint_button(p, s, id, w, assets); break;
                case Kind::Clip: paint_clip(p, s, id, w, assets); break;
                case Kind::Frame:
                    paint_frame(p, s, id, w);
                    p.save();
                    p.setClipRect(to_px(s.placement_of(id)), Qt::IntersectClip);
                    layer(id);
                    p.restore();
                    break;
                default: break;
            }
        }
    }
};

}  // namespace

QImage read_plain_bmp(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    auto u16 = [b](int at) { return quint32(b[at]) | quint32(b[at + 1]) << 8; };
    auto u32 = [u16](int at) { return u16(at) | u16(at + 2) << 16; };
    constexpr int kFileHeader = 14, kInfoHeader = 40, kMaxSide = 1 << 14;
    if (size < kFileHeader + kInfoHeader || b[0] != 'B' || b[1] != 'M' || u32(14) != kInfoHeader) return {};
    const qint64 offset = u32(10);
    const qint32 width = qint32(u32(18)), height = qint32(u32(22));
    const quint32 bits = u16(28), colours = u32(46);
    if (u16(26) != 1 || u32(30) != 0 || (bits != 24 && bits != 8)) return {};
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return {};
    const int rows = height > 0 ? height : -height;  // positive: bottom row first
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    if (offset < kFileHeader + kInfoHeader || offset + stride * rows > size) return {};
    QRgb palette[256] = {};
    if (bits == 8) {
        const quint32 n = colours ? colours : 256;
        if (n > 256 || kFileHeader + kInfoHeader + qint64(n) * 4 > offset) return {};
        for (quint32 i = 0; i < n; ++i) {
            const uchar* c = b + kFileHeader + kInfoHeader + i * 4;
            palette[i] = qRgb(c[2], c[1], c[0]);
        }
    }
    QImage img(width, rows, QImage::Format_RGB32);
    if (img.isNull()) return {};
    for (int y = 0; y < rows; ++y) {
        const uchar* s = b + offset + stride * (height > 0 ? rows - 1 - y : y);
        auto* d = reinterpret_cast<QRgb*>(img.scanLine(y));
        if (bits == 24)
            for (int x = 0; x < width; ++x, s += 3) d[x] = qRgb(s[2], s[1], s[0]);
        else
            for (int x = 0; x < width; ++x) d[x] = palette[s[x]];
    }
    return img;
}

Assets::Assets() { init_assets(); }

const QImage& Assets::picture(const Picture& pic) {
    auto it = pictures_.find(pic.id);
    if (it == pictures_.end()) it = pictures_.emplace(pic.id, Decoded{}).first;
    return it->second.read ? it->second.image : read(it);
}

const QImage& Assets::read(std::map<std::string, Decoded, std::less<>>::iterator it) {
    const QString path = QStringLiteral(":/assets/") + QString::fromStdString(it->first) + QStringLiteral(".bmp");
    // The game's own bitmaps are read here: Qt's reader would first read
    // the index of its image plug-ins and set up a reader per picture.
    const QResource resource(path);
    QImage img = resource.isValid() ? read_plain_bmp(resource.uncompressedData()) : QImage();
    if (img.isNull() && resource.isValid()) {
        // Read as BMP and nothing else: a compressed resource would otherwise
        // be shown to every image plug-in (each loaded for it) first.
        QImageReader reader(path, "bmp");
        reader.setAutoDetectImageFormat(false);
        img = reader.read();
    }
    if (img.isNull())
        std::fprintf(stderr, "zepo: the picture %s is missing from the program\n", it->first.c_str());
    else
        img = img.convertToFormat(QImage::Format_RGB32);
    it->second.image = std::move(img);
    it->second.read = true;
    return it->second.image;
}

void Assets::retain(const Scene& s) {
    auto [held, fresh] = retained_.try_emplace(&s);
    if (!fresh) return;
    for (const ControlDesign& d : s.design().controls) {
        if (d.kind != Kind::Image || !d.picture) continue;
        if (std::find(held->second.begin(), held->second.end(), d.picture->id) != held->second.end()) continue;
        Decoded& p = pictures_.try_emplace(d.picture->id).first->second;
        ++p.owners;
        waiting_ = waiting_ || !p.read;
        held->second.emplace_back(d.picture->id);
    }
    for (const ControlState& c : s.controls())
        if (c.kind() == Kind::Image && c.visible && c.picture) picture(*c.picture);
}

bool Assets::read_one() {
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
        if (!it->second.read && it->second.owners > 0) {
            read(it);
            return true;
        }
    waiting_ = false;
    return false;
}

void Assets::release(const Scene& s) {
    const auto held = retained_.find(&s);
    if (held == retained_.end()) return;
    for (const std::string& id : held->second) --pictures_.find(id)->second.owners;
    retained_.erase(held);
    std::erase_if(pictures_, [](const auto& p) { return p.second.owners <= 0; });
}

QString Assets::family_for(std::string_view name) {
    if (name.empty() || name == "MS Sans Serif") return QString::fromLatin1(kDefaultFamily);
    if (name == "Comic Sans MS") return QStringLiteral("Comic Neue");
    if (name == "Playbill") return QStringLiteral("Roboto Slab");
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

const QFont& Assets::font(const Font& f) {
    const double points = f.points > 0 ? f.points : kDefaultPoints;
    auto key = std::make_tuple(std::string(f.name), points, f.bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    QString family = family_for(f.name);
    // The installed families as they are: hasFamily() would first ask
    // fontconfig for each name's substitutes (0.1 ms a name).
    if (families_.isEmpty()) families_ = QFontDatabase::families();
    if (!families_.contains(family, Qt::CaseInsensitive)) family = QString::fromLatin1(kDefaultFamily);
    QFont font(family);
    // Pixels at 96 dpi whatever the screen says, so that text keeps its
    // place in the fixed layouts.
    double pixels = points * 96.0 / 72.0;
    if (family == QLatin1String(kDefaultFamily)) {
        // The default face stands for 8-point MS Sans Serif, whose letters
        // are narrower: squeezed to its widths, the texts that the design
        // fitted to their labels in that face fit them here too.
        font.setStretch(kDefaultStretch);
    } else if (f.name == "Playbill") {
        // A tall, narrow slab. Its stand-in rides higher in its line and
        // reaches lower, so it is drawn smaller to keep to the line's
        // height, and squeezed less to keep to its length.
        pixels *= 0.85;
        font.setStretch(60);
    }
    font.setPixelSize(int(std::lround(pixels)));
    font.setBold(f.bold);
    return fonts_.emplace(std::move(key), font).first->second;
}

bool Assets::original_widths(const Font& f) {
    return (f.name.empty() || f.name == "MS Sans Serif") && !f.bold && (f.points <= 0 || f.points == kDefaultPoints);
}

std::vector<CaptionLine> caption_lines(QStringView caption, const Font& f, int width, Assets& assets) {
    const QFontMetricsF face(assets.font(f));
    const bool original = Assets::original_widths(f);
    auto missing = [&](QChar c) { return int(std::lround(face.horizontalAdvance(c))); };
    // A line ends where the original face would have ended it, so that the
    // runs of spaces typed to fill a line do, and sooner where the face
    // drawn here would not hold it.
    return break_lines(caption, [&](QStringView line) {
        return (!original || original_width(line, missing) <= width) && face.horizontalAdvance(line.toString()) <= width;
    });
}

void draw_caption(QPainter& p, const QRect& box, const QString& caption, const Font& f, Assets& assets) {
    const QFont& font = assets.font(f);
    QTextLayout layout(caption, font, p.device());
    qreal y = 0;
    layout.beginLayout();
    for (const CaptionLine& l : caption_lines(caption, f, box.width(), assets)) {
        QTextLine line = layout.createLine();
        line.setNumColumns(int(l.length));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    p.setFont(font);
    layout.draw(&p, box.topLeft());
}

void paint_scene(QPainter& p, const Scene& s, const QRect& area, const QWidget* style_widget, Assets& assets) {
    const int bottom = covering_image(s, area, assets);
    if (bottom < 0) p.fillRect(area, to_qcolor(s.back_color()));
    Painter{p, s, area, style_widget, assets}.layer(-1, bottom);
}

}  // namespace zepo::qt
