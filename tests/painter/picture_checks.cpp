/*
 * Implements the checks declared in picture_checks.h and registers a gtest environment that keeps
 * one QGuiApplication alive for the whole run. Every scan goes through QImage::pixel, so colours
 * compare as full ARGB values. Boxes grow by uniting 1×1 rectangles with a null QRect, so they
 * stay null when nothing matches. The helpers only_inside and differs_only_inside build on where
 * and differing and turn a null box into a failure.
 */
#include "picture_checks.h"

#include <QGuiApplication>
#include <QtEndian>
#include <memory>

namespace zepo::painter::checks {

namespace {

// The lettering loads fonts, which needs an application object.
class GuiApplication : public ::testing::Environment {
public:
    // QGuiApplication keeps references to argc and argv, so both are members that live as long as
    // app_.
    void SetUp() override { app_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    // 19 bytes: the 18 letters and the NUL.
    char name_[19] = "zepo_painter_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// gtest takes ownership of the environment. It is registered during static initialisation, so the
// application exists before any test runs.
[[maybe_unused]] const auto* const gui = ::testing::AddGlobalTestEnvironment(new GuiApplication);

std::string show(QSize s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); }

}  // namespace

QRect span(int left, int top, int right, int bottom) {
    // Two corner points make both edges inclusive: span(0, 0, 52, 39) is 53 × 40.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::string show(QRect r) {
    if (r.isNull()) return "nothing";
    return "x " + std::to_string(r.left()) + " to " + std::to_string(r.right()) + ", y " +
           std::to_string(r.top()) + " to " + std::to_string(r.bottom());
}

QRect where(const QImage& image, QRgb c) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == c) box |= QRect(x, y, 1, 1);
    return box;
}

int count_in(const QImage& image, QRect region, QRgb c) {
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) count += image.pixel(x, y) == c;
    return count;
}

double share_in(const QImage& image, QRect region, QRgb c) {
    return double(count_in(image, region, c)) / (region.width() * region.height());
}

QSet<QRgb> colours_of(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours;
}

QRect differing(const QImage& base, const QImage& variant, Recolour recolour) {
    QRect box;
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x) {
            // Without a recolour function the base's pixels are compared as they are.
            const QRgb expected = recolour ? recolour(base.pixel(x, y)) : base.pixel(x, y);
            if (expected != variant.pixel(x, y)) box |= QRect(x, y, 1, 1);
        }
    return box;
}

::testing::AssertionResult only_inside(const QImage& image, QRgb c, QRect box) {
    const QRect found = where(image, c);
    if (found.isNull()) return ::testing::AssertionFailure() << "the colour is not used";
    if (!box.contains(found))
        return ::testing::AssertionFailure() << "found at " << show(found) << ", object at " << show(box);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult differs_only_inside(const QImage& base, const QImage& variant,
                                               QRect allowed, Recolour recolour) {
    // Sizes are checked first, because differing walks the base's size and reads the variant at
    // the same coordinates.
    if (base.size() != variant.size())
        return ::testing::AssertionFailure()
               << "sizes " << show(base.size()) << " and " << show(variant.size());
    const QRect changed = differing(base, variant, recolour);
    // Identical pictures fail as well, since the variant is meant to change something.
    if (changed.isNull()) return ::testing::AssertionFailure() << "the two pictures are the same";
    if (!allowed.contains(changed))
        return ::testing::AssertionFailure()
               << "differ at " << show(changed) << ", allowed " << show(allowed);
    return ::testing::AssertionSuccess();
}

quint16 u16(const QByteArray& bytes, qsizetype at) {
    // Callers check the length before reading, as in ASSERT_GE(bytes.size(), 54) before fields up
    // to offset 46.
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void PrintTo(const Placed& p, std::ostream* os) { *os << p.name; }

void PrintTo(const Sight& s, std::ostream* os) { *os << s.name; }

}  // namespace zepo::painter::checks
