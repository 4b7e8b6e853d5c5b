#pragma once
// What laying out a band gives: its items, and how they may be split across pages.
//
// An atom is a horizontal slice that must stay on one page (a line of text, a shape, a sub-report's
// band of fixed height). A page break falls between atoms: everything whose atom starts above the
// cut stays on this page, the rest moves to the next page and up by the same amount, so items that
// stood side by side stay side by side. Items keep the order in which they were laid out (the order
// of the components), which is the order they are painted in.
#include "platform/report/PageModel.h"

namespace platform::report {

struct Atom {
    double top = 0;  // mm from the chunk's top
    double bottom = 0;
    int firstItem = 0;  // items [firstItem, firstItem + itemCount) of the chunk
    int itemCount = 0;
};

// A range that goes to the next page whole when it does not fit but would fit on an empty page.
struct KeepBlock {
    double top = 0;
    double bottom = 0;
};

// An item printed again when the band instance [bandTop, bandBottom) runs over onto the next page.
struct Reprint {
    int item = 0;
    double bandTop = 0;
    double bandBottom = 0;
};

// An outline entry that starts at `top` of the chunk; it takes the page and place where that lands.
struct OutlineMark {
    double top = 0;
    int level = 0;
    QString title;
};

}  // namespace platform::report

Q_DECLARE_TYPEINFO(platform::report::Atom, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(platform::report::KeepBlock, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(platform::report::Reprint, Q_PRIMITIVE_TYPE);

namespace platform::report {

struct Chunk {
    double height = 0;
    QList<PageItem> items;  // x in mm from the paper's left edge, y in mm from the chunk's top
    QList<Atom> atoms;
    QList<KeepBlock> keeps;
    QList<Reprint> reprints;
    QList<OutlineMark> marks;

    // Adds an atom spanning [top, bottom) holding one item, or none.
    void addAtom(double top, double bottom) { atoms.append(Atom{top, bottom, int(items.size()), 0}); }
    void addAtom(double top, double bottom, PageItem &&item)
    {
        atoms.append(Atom{top, bottom, int(items.size()), 1});
        items.append(std::move(item));
    }

    // Appends another chunk moved down by dy (its items stay after this chunk's items).
    void append(Chunk &&other, double dy)
    {
        const int base = int(items.size());
        for (PageItem &item : other.items) {
            item.rect.translate(0, dy);
            item.origin.ry() += dy;
        }
        items.append(std::move(other.items));
        for (Atom a : other.atoms) {
            a.top += dy;
            a.bottom += dy;
            a.firstItem += base;
            atoms.append(a);
        }
        for (KeepBlock k : other.keeps) keeps.append(KeepBlock{k.top + dy, k.bottom + dy});
        for (Reprint r : other.reprints) reprints.append(Reprint{r.item + base, r.bandTop + dy, r.bandBottom + dy});
        for (OutlineMark m : other.marks) {
            m.top += dy;
            marks.append(std::move(m));
        }
    }
};

}  // namespace platform::report
