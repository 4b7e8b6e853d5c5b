#include "search/ColumnWidths.h"

#include <algorithm>

namespace search {

QList<int> shareByContent(const QList<int> &content, int room)
{
    QList<int> widths = content;
    int total = 0;
    for (int c : content) total += c;
    if (content.isEmpty() || total <= 0 || room <= 0) return widths;
    int given = 0;
    if (total <= room) {
        for (int i = 0; i < widths.size(); ++i) {
            widths[i] = content[i] + int(qint64(room - total) * content[i] / total);
            given += widths[i];
        }
    } else {
        // The widest width w for which the columns capped at w fill the room.
        QList<int> sorted = content;
        std::sort(sorted.begin(), sorted.end());
        int left = room, cap = sorted.last();
        for (int i = 0; i < sorted.size(); ++i) {
            const int others = int(sorted.size()) - i;
            if (qint64(sorted[i]) * others > left) {
                cap = left / others;
                break;
            }
            left -= sorted[i];
        }
        for (int i = 0; i < widths.size(); ++i) {
            widths[i] = std::min(content[i], cap);
            given += widths[i];
        }
    }
    // What rounding left over goes to the widest column.
    const auto widest = std::max_element(widths.begin(), widths.end());
    *widest += room - given;
    return widths;
}

}  // namespace search
