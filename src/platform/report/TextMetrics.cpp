/*
 * Measures text with Qt font metrics taken on an in-memory device and breaks paragraphs into lines
 * from those figures. Measurements go through entry(), which builds one Entry per font on first
 * use and remembers the last one asked for. wrap() adds up the widths that width() gives for
 * single words, and for single characters where a word is too wide. Calls fill the caches, so one
 * TextMetrics object serves one thread at a time.
 */
#include "platform/report/TextMetrics.h"

#include <QGuiApplication>
#include <QImage>

namespace platform::report {

namespace {

constexpr double MeasureDpi = 1200;
constexpr double MmPerDot = 25.4 / MeasureDpi;
constexpr int WidthCacheLimit = 100000;  // per font; the cache starts again when full

// The paint device whose resolution the measurements use.
const QImage &measureDevice()
{
    // Dots per metre are whole numbers: 1200 / 0.0254 = 47244.09 is set as 47244, which MmPerDot
    // matches to a few parts in a million. Only the resolution counts, so one pixel is enough.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(MeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

}  // namespace

struct TextMetrics::Entry {
    explicit Entry(const FontSpec &fontSpec)
        : metrics(TextMetrics::qfont(fontSpec, fontSpec.pointSize), &measureDevice()),
          ascent(metrics.ascent() * MmPerDot), lineSpacing(metrics.lineSpacing() * MmPerDot),
          spaceWidth(metrics.horizontalAdvance(QLatin1Char(' ')) * MmPerDot)
    {
    }
    // Must stay ahead of the three figures below: members are initialised in declaration order,
    // and those are computed from it.
    QFontMetricsF metrics;
    double ascent;
    double lineSpacing;
    double spaceWidth;
    QHash<QString, double> widths;
};

TextMetrics::TextMetrics() { installFontSubstitutes(); }
TextMetrics::~TextMetrics() = default;

void TextMetrics::installFontSubstitutes()
{
    static bool done = false;
    if (done) return;
    done = true;
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

QFont TextMetrics::qfont(const FontSpec &fontSpec, double pointSize)
{
    // qfont() is static and may run before any TextMetrics exists, so it registers the
    // substitution itself.
    installFontSubstitutes();
    QFont font(fontSpec.family);
    // QFont accepts only sizes above zero; zero or less becomes 1 pt.
    font.setPointSizeF(pointSize > 0 ? pointSize : 1);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TextMetrics::Entry &TextMetrics::entry(const FontSpec &font)
{
    // m_last points to an Entry on the heap owned by m_entries, so it survives a rehash; removing
    // an entry from the hash would leave it dangling.
    if (m_last && font == m_lastFont) return *m_last;
    auto &slot = m_entries[font];
    if (!slot) slot = std::make_shared<Entry>(font);
    m_lastFont = font;
    m_last = slot.get();
    return *slot;
}

double TextMetrics::width(const FontSpec &font, const QString &text)
{
    if (text.isEmpty()) return 0;
    Entry &e = entry(font);
    auto it = e.widths.constFind(text);
    if (it != e.widths.constEnd()) return *it;
    const double w = e.metrics.horizontalAdvance(text) * MmPerDot;
    if (text.size() > 200) return w;  // long texts are seldom measured twice
    if (e.widths.size() >= WidthCacheLimit) e.widths.clear();
    e.widths.insert(text, w);
    return w;
}

double TextMetrics::ascent(const FontSpec &font) { return entry(font).ascent; }
double TextMetrics::lineSpacing(const FontSpec &font) { return entry(font).lineSpacing; }

QStringList TextMetrics::wrap(const FontSpec &font, const QString &text, double width)
{
    QStringList lines;
    if (text.isEmpty()) return lines;
    const double space = entry(font).spaceWidth;

    QString normalized = text;
    // Pairs go first; replacing '\r' before them would turn one line break into two.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalized.replace(QLatin1Char('\t'), QLatin1Char(' '));

    // The paragraphs and words are views into `normalized`, which must not change during the loop.
    for (QStringView paragraph : QStringView(normalized).split(QLatin1Char('\n'))) {
        QString line;
        double lineWidth = 0;
        bool lineHasWord = false;
        for (QStringView wordView : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QString word = wordView.toString();
            double w = this->width(font, word);
            // Blanks of the text are dropped by the split and a single one joins two words. With
            // width 20 and a blank of 1, a line of 12 takes a word of 7 (exactly 20) but not one
            // of 8.
            if (lineHasWord && lineWidth + space + w <= width) {
                line += QLatin1Char(' ') + word;
                lineWidth += space + w;
                continue;
            }
            if (lineHasWord) {
                lines.append(line);
                line.clear();
                lineWidth = 0;
                lineHasWord = false;
            }
            // A word wider than the line: as many characters as fit on each line.
            if (w > width) {
                QString piece;
                double pieceWidth = 0;
                for (qsizetype i = 0; i < word.size(); ++i) {
                    // Both halves of a surrogate pair stay on the same line.
                    const qsizetype n = word.at(i).isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
                    const QString ch = word.mid(i, n);
                    const double cw = this->width(font, ch);
                    // The first character of a piece is taken even if it is wider than the line,
                    // so no empty pieces arise and the loop ends for any width.
                    if (!piece.isEmpty() && pieceWidth + cw > width) {
                        lines.append(piece);
                        piece.clear();
                        pieceWidth = 0;
                    }
                    piece += ch;
                    pieceWidth += cw;
                    i += n - 1;
                }
                // The last piece stays open as the current line. Five characters of 4 mm in a
                // width of 10 give lines of two and two, and the remaining one can still be joined
                // by the next word.
                word = piece;
                w = pieceWidth;
            }
            line = word;
            lineWidth = w;
            lineHasWord = true;
        }
        lines.append(line);  // an empty paragraph is an empty line
    }
    // Trailing line breaks print no lines of their own.
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace platform::report
