// The views around the bar room and the street. Every shape is placed by
// its pixel box, both ends included; outlines are laid inside each box so
// that the boxes hold for the outlined shapes too.
#include "rooms.h"

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <cmath>

#include "canvas.h"
#include "scenes/pictures.h"
#include "shapes.h"

namespace zepo::painter {

namespace {

using namespace palette;

constexpr const char* sans_narrow_bold =
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf";
constexpr const char* serif_bold = "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf";
constexpr double kEntreSpacing = 0.08;
constexpr const char* brush_bold = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";

void outlined(QPainter& painter, const Shape& shape, QRgb fill, int rim = 1) {
    paint_outlined(painter, shape, fill, room_ink, rim);
}

// A straight pen line between pixel centres.
Shape line(QPointF from, QPointF to, int width = 1) {
    QPainterPath path(from + QPointF(0.5, 0.5));
    path.lineTo(to + QPointF(0.5, 0.5));
    return Shape::stroke(path, width);
}

// The ink of `text`, filling the pixel box `box`; `spacing` (in ems) adds
// room between the letters.
Shape lettering(const char* font, const QString& text, QRect box, double spacing = 0) {
    const QPainterPath ink = united(glyph_paths(font, text, spacing));
    return Shape::fill(fit(ink.boundingRect(), box).map(ink));
}

// The ink of `text`, `scale` pixels to the font unit, centred on `centre`
// with its top at `top`.
Shape lettering_at(const char* font, const QString& text, double scale, int centre, int top) {
    const QPainterPath ink = united(glyph_paths(font, text));
    const QRectF from = ink.boundingRect();
    const int width = int(std::lround(from.width() * scale));
    const int height = int(std::lround(from.height() * scale));
    return Shape::fill(fit(from, QRect(centre - width / 2, top, width, height)).map(ink));
}

// The scale at which the ink of `text` is `height` pixels tall.
double scale_for(const char* font, const QString& text, int height) {
    return height / united(glyph_paths(font, text)).boundingRect().height();
}

// Small letters come out of the aliased fill with one-pixel stems; a
// second copy one pixel to the right makes them read as bold.
Shape emboldened(const Shape& shape) { return shape | shape.shifted(1, 0); }

// A value from 0 to 99 that looks random but is fixed for each pixel.
int speckle(int x, int y) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h ^ (h >> 16)) % 100u);
}

// --- The left side of the bar -------------------------------------------

constexpr QRect door = span(129, 47, 299, 315);
constexpr QRect door_plate = span(170, 23, 252, 46);

// An oval table top running off the right edge, its black legs under it.
void draw_side_table(QPainter& painter) {
    line({456, 240}, {456, 352}, 5).paint(painter, room_ink);
    line({489, 236}, {489, 338}, 5).paint(painter, room_ink);
    outlined(painter, Shape::ellipse(span(431, 212, 581, 252)), room_table, 2);
}

void draw_door_plate(QPainter& painter) {
    outlined(painter, Shape::box(door_plate), room_blue);
    // The red right end, set off by a slanting black line.
    const QPointF top(246, 24), bottom(239, 45);
    const Shape inside = Shape::box(door_plate.adjusted(1, 1, -1, -1));
    (Shape::polygon({top + QPointF(0.5, 0), {253, 24}, {253, 46}, bottom + QPointF(0.5, 1)}) & inside)
        .paint(painter, room_red);
    line(top, bottom).paint(painter, room_ink);

    // TOILETTE, its O a black ring about a red dot.
    const QString word = QStringLiteral("TOILETTE");
    const QRect letters = span(174, 29, 235, 39);
    const std::vector<QPainterPath> glyphs = glyph_paths(sans_narrow_bold, word, 0.05);
    const QTransform to_plate = fit(united(glyphs).boundingRect(), letters);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (word[qsizetype(i)] != QLatin1Char('O')) {
            emboldened(Shape::fill(to_plate.map(glyphs[i]))).paint(painter, room_ink);
            continue;
        }
        const QRect o = to_plate.mapRect(glyphs[i].boundingRect()).toAlignedRect();
        const QRect ring = span(o.left(), letters.top(), o.right() + 1, letters.bottom());
        Shape::ellipse(ring).edge(2).paint(painter, room_ink);
        const QPoint c = ring.center();
        Shape::ellipse(span(c.x() - 1, c.y() - 1, c.x() + 2, c.y() + 2)).paint(painter, room_red);
    }
}

// --- The exit -----------------------------------------------------------

constexpr QRect exit_doorway = span(137, 63, 286, 297);

// One tier of the fir: a speckled green triangle, outlined.
void draw_fir_tier(QPainter& painter, double apex_y, double base_y, double half_width) {
    constexpr double middle = 243.5;
    const Shape tier = Shape::polygon(
        {{middle, apex_y}, {middle + half_width, base_y}, {middle - half_width, base_y}});
    outlined(painter, tier, room_green);
    const Shape inside = tier - tier.edge();
    inside.where([](int x, int y) { return speckle(x, y) < 18; }).paint(painter, room_bright_green);
    inside.where([](int x, int y) { return speckle(x, y) >= 90; }).paint(painter, room_dark_green);
}

void draw_fir(QPainter& painter) {
    outlined(painter, Shape::box(span(237, 204, 249, 229)), room_brown);
    draw_fir_tier(painter, 136, 213, 45.5);
    draw_fir_tier(painter, 114, 180, 35.5);
    draw_fir_tier(painter, 98.5, 150, 28);
}

void draw_exit_sign(QPainter& painter) {
    outlined(painter, Shape::box(span(134, 7, 290, 52)), room_bright_green);
    const QRect plate = span(140, 13, 284, 46);
    outlined(painter, Shape::box(plate), room_red);
    // Blue corners at the lower left and upper right.
    outlined(painter, Shape::polygon({{140, 47}, {140, 31}, {163, 47}}), room_blue);
    outlined(painter, Shape::polygon({{285, 13}, {285, 29}, {262, 13}}), room_blue);
    const QString sortie = QStringLiteral("Sortie");
    outlined(painter, lettering_at(serif_bold, sortie, scale_for(serif_bold, sortie, 28), 212, 16),
             room_white);
}

// One arrow of the recycling mark, from `from` to the tip `to`.
void draw_arrow(QPainter& painter, QPointF from, QPointF to) {
    const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF across(-along.y(), along.x());
    const QPointF neck = to - along * 3.5;
    line(from, neck, 2).paint(painter, room_ink);
    const QPointF tip = to + QPointF(0.5, 0.5), base = neck + QPointF(0.5, 0.5);
    Shape::polygon({tip + along, base + across * 3.0, base - across * 3.0}).paint(painter, room_ink);
}

// A green recycling bin seen a little from the right and above.
void draw_bin(QPainter& painter) {
    outlined(painter, Shape::box(span(85, 253, 124, 306)), room_green);
    outlined(painter, Shape::polygon({{124, 253}, {137, 245}, {137, 299}, {124, 307}}),
             room_dark_green);
    Shape::polygon({{85, 254}, {98, 245}, {137, 245}, {124, 254}}).paint(painter, room_ink);

    // Three arrows chasing each other round a triangle.
    const QPointF centre(104, 282);
    constexpr double radius = 14, gap = 0.2;
    constexpr double pi = 3.14159265358979323846;
    for (int i = 0; i < 3; ++i) {
        const double a = -pi / 2 + i * 2 * pi / 3, b = a + 2 * pi / 3;
        const QPointF corner_a = centre + radius * QPointF(std::cos(a), std::sin(a));
        const QPointF corner_b = centre + radius * QPointF(std::cos(b), std::sin(b));
        draw_arrow(painter, corner_a + (corner_b - corner_a) * gap,
                   corner_b - (corner_b - corner_a) * gap);
    }
}

// --- The right side of the bar ------------------------------------------

constexpr QRect cabinet = span(131, 110, 293, 281);

void draw_jukebox(QPainter& painter) {
    outlined(painter, Shape::box(cabinet), room_yellow);

    // The arch: a thick blue half ring over a yellow dome.
    const Shape top_half = Shape::box(span(131, 23, 293, 110));
    const Shape outer = Shape::ellipse(span(131, 23, 293, 197)) & top_half;
    const Shape dome = Shape::ellipse(span(151, 43, 273, 177)) & top_half;
    outlined(painter, outer, room_blue);
    outlined(painter, dome, room_yellow);

    // Both lines at one size, as large as fits left of the coin plate.
    const double scale = scale_for(sans_narrow_bold, QStringLiteral("MUSIC"), 30);
    lettering_at(sans_narrow_bold, QStringLiteral("MUSIC"), scale, 193, 134).paint(painter, room_ink);
    lettering_at(sans_narrow_bold, QStringLiteral("BOX"), scale, 193, 184).paint(painter, room_ink);

    // The coin plate, its slot under the price.
    outlined(painter, Shape::box(span(256, 121, 284, 164)), room_red);
    emboldened(lettering(sans_narrow_bold, QStringLiteral("25c"), span(261, 126, 278, 134)))
        .paint(painter, room_blue);
    outlined(painter, Shape::box(span(268, 143, 272, 158)), room_ink);

    // Along the foot: a thin red line, a blue band and a red band.
    Shape::box(span(132, 252, 292, 253)).paint(painter, room_red);
    Shape::box(span(132, 254, 292, 254)).paint(painter, room_ink);
    Shape::box(span(132, 255, 292, 265)).paint(painter, room_blue);
    Shape::box(span(132, 266, 292, 266)).paint(painter, room_ink);
    Shape::box(span(132, 267, 292, 280)).paint(painter, room_red);
}

void draw_small_table(QPainter& painter) {
    line({10, 256}, {10, 332}, 5).paint(painter, room_ink);
    line({33, 256}, {33, 322}, 5).paint(painter, room_ink);
    outlined(painter, Shape::ellipse(span(-40, 240, 50, 264)), room_table, 2);
}

void draw_card_table(QPainter& painter) {
    // The chair behind the table: black posts, brown rails.
    line({427, 228}, {427, 330}, 5).paint(painter, room_ink);
    line({481, 228}, {481, 330}, 5).paint(painter, room_ink);
    outlined(painter, Shape::box(span(424, 226, 484, 240)), room_brown);
    outlined(painter, Shape::box(span(430, 256, 478, 265)), room_brown);

    outlined(painter, Shape::ellipse(span(371, 291, 620, 470)), room_table, 2);

    // Two glasses of beer.
    outlined(painter, Shape::polygon({{397, 338}, {410, 338}, {409, 357}, {398, 357}}), room_yellow);
    outlined(painter, Shape::polygon({{417, 322}, {430, 322}, {429, 341}, {418, 341}}), room_yellow);
    // The pack face down, its thickness in black under it.
    Shape::box(span(441, 337, 464, 351)).paint(painter, room_ink);
    outlined(painter, Shape::box(span(440, 334, 463, 348)), room_red);
    // A card face up with a red heart.
    outlined(painter, Shape::box(span(470, 312, 488, 338)), room_white);
    const Shape heart = Shape::ellipse(span(473, 320, 479, 325)) |
                        Shape::ellipse(span(479, 320, 485, 325)) |
                        Shape::polygon({{473, 323.5}, {486, 323.5}, {479.5, 331}});
    heart.paint(painter, room_red);
}

// --- The bar's front ----------------------------------------------------

constexpr int plank_pitch = 16;
constexpr int wall_foot = 296;  // the black line under the planks

bool dark_plank(int row) { return row == 2 || row == 7 || row == 11 || row == 16; }

void draw_planks(QPainter& painter, const BarFrontColours& colours) {
    for (int row = 0; row * plank_pitch < wall_foot; ++row) {
        const int top = row * plank_pitch;
        const QRect plank = span(0, top, 499, std::min(top + plank_pitch - 2, wall_foot - 1));
        Shape::box(plank).paint(painter, dark_plank(row) ? colours.dark_wood : colours.wood);
        Shape::box(span(0, top + plank_pitch - 1, 499, top + plank_pitch - 1)).paint(painter, colours.ink);
        // Butt joints, staggered from plank to plank.
        for (int x = (row * 157 + 43) % 230; x < 500; x += 230)
            Shape::box(span(x, plank.top(), x, plank.bottom())).paint(painter, colours.ink);
    }
    Shape::box(span(0, wall_foot, 499, wall_foot)).paint(painter, colours.ink);
}

}  // namespace

void draw_door_wall(QPainter& painter) {
    Shape::box(span(0, 0, 499, 399)).paint(painter, room_white);
    outlined(painter, Shape::box(span(-1, 297, 500, 319)), room_dark_brown);
    draw_side_table(painter);
}

void draw_closed_door(QPainter& painter) {
    outlined(painter, Shape::box(door), room_brown);
    outlined(painter, Shape::ellipse(span(250, 200, 268, 214)), room_yellow);
    draw_door_plate(painter);
}

void draw_open_door(QPainter& painter) {
    Shape::box(span(147, 46, 292, 318)).paint(painter, room_ink);
    outlined(painter, Shape::box(span(128, 46, 146, 318)), room_brown);
    outlined(painter, Shape::ellipse(span(113, 180, 131, 194)), room_yellow);
    outlined(painter, Shape::ellipse(span(143, 190, 161, 204)), room_yellow);
}

void draw_exit_view(QPainter& painter) {
    Shape::box(span(0, 0, 499, 399)).paint(painter, room_white);
    outlined(painter, Shape::box(span(-1, 282, 500, 295)), room_dark_brown);
    outlined(painter, Shape::box(exit_doorway), room_white);

    QPainterPath ground(QPointF(138.5, 232.5));
    ground.quadTo(QPointF(215, 210), QPointF(285.5, 237.5));
    Shape::stroke(ground).paint(painter, room_ink);
    draw_fir(painter);

    draw_exit_sign(painter);
    draw_bin(painter);
}

void draw_jukebox_side(QPainter& painter) {
    Shape::box(span(0, 0, 499, 399)).paint(painter, room_white);
    outlined(painter, Shape::box(span(-1, 216, 500, 238)), room_brown);
    draw_small_table(painter);
    draw_jukebox(painter);
    draw_card_table(painter);
}

void draw_bar_front(QPainter& painter, const BarFrontColours& colours) {
    draw_planks(painter, colours);
    Shape::box(span(0, wall_foot + 1, 499, 399)).paint(painter, colours.street);

    const Shape sign = Shape::box(span(167, 18, 276, 42));
    paint_outlined(painter, sign, colours.dark_wood, colours.ink);
    lettering(sans_narrow_bold, QStringLiteral("bar de Bill"), span(173, 22, 270, 38))
        .paint(painter, colours.sign_letters);

    paint_outlined(painter, Shape::box(span(138, 64, 285, wall_foot)), colours.doorway, colours.ink);
    paint_outlined(painter, Shape::box(span(172, 64, 218, 115)), colours.hanging, colours.ink);
    paint_outlined(painter, Shape::box(span(186, 138, 285, 239)), colours.wood, colours.ink);

    // Spaced so that the letters stay apart once emboldened at this size.
    emboldened(lettering(brush_bold, QStringLiteral("entre"), span(77, 153, 122, 177), kEntreSpacing))
        .paint(painter, colours.painted_word);
}

QImage paint_door_closed() {
    return paint_canvas(pictures::door_closed, room_white, [](QPainter& p) {
        draw_door_wall(p);
        draw_closed_door(p);
    });
}

QImage paint_door_open() {
    return paint_canvas(pictures::door_open, room_white, [](QPainter& p) {
        draw_door_wall(p);
        draw_open_door(p);
    });
}

QImage paint_exit_view() { return paint_canvas(pictures::exit_view, room_white, draw_exit_view); }

QImage paint_jukebox_side() { return paint_canvas(pictures::jukebox_side, room_white, draw_jukebox_side); }

QImage paint_bar_front() {
    return paint_canvas(pictures::bar_front, room_white, [](QPainter& p) { draw_bar_front(p); });
}

}  // namespace zepo::painter
