#pragma once
// Text measured the same way for every device: with font metrics at a fixed resolution (1200 dpi) and
// without hinting, in millimetres. Layout uses only these figures, and the painter draws each line
// where layout put it, so the screen, the printer and the PDF break and place lines alike.
#include "platform/report/PageModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <memory>

namespace platform::report {

class TextMetrics {
public:
    TextMetrics();
    ~TextMetrics();

    // The QFont that draws a FontSpec at `pointSize` (hinting off; Arial resolves to Liberation Sans).
    static QFont qfont(const FontSpec &fontSpec, double pointSize);
    // Makes "Arial" (the font the layouts name) resolve to the metric-compatible Liberation Sans.
    static void installFontSubstitutes();

    double width(const FontSpec &font, const QString &text);  // mm
    double ascent(const FontSpec &font);                        // mm
    double lineSpacing(const FontSpec &font);                   // mm, baseline to baseline

    // Breaks text into lines no wider than `width` mm: at line breaks, then at blanks; a word wider
    // than the line is broken between characters. An empty text gives no line.
    QStringList wrap(const FontSpec &font, const QString &text, double width);

private:
    struct Entry;
    Entry &entry(const FontSpec &font);

    QHash<FontSpec, std::shared_ptr<Entry>> m_entries;
    FontSpec m_lastFont;
    Entry *m_last = nullptr;
};

}  // namespace platform::report
