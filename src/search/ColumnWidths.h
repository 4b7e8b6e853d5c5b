#pragma once
// How the multi-selection dialog shares its grid's width among few columns.
#include <QList>

namespace search {

// Widths for columns whose contents need `content` pixels, together filling `room`. More room than
// they need is shared in proportion to their contents; less is taken from the widest ones first, so
// that narrow columns (a three-letter code) keep their whole content. What rounding leaves over goes
// to the widest column. No room, no columns or no content: the contents themselves.
QList<int> shareByContent(const QList<int> &content, int room);

}  // namespace search
